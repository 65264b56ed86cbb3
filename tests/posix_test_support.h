#pragma once

// For the tests of what only POSIX systems have: other users' files.

#include <sys/types.h>

namespace quillrank::testing {

// A user with no name, for the files of someone else.
inline constexpr uid_t other_user = 4321;

} // namespace quillrank::testing

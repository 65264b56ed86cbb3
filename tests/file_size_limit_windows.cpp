/*
 * Changes no limit, so active keeps its default of false.
 */
#include "file_size_limit.h"

namespace quillrank::testing {

file_size_limit::file_size_limit(std::uint64_t) {}

file_size_limit::~file_size_limit() = default;

} // namespace quillrank::testing

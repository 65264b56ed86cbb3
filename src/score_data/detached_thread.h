#pragma once

// Work that asks the disk, on a thread that nothing ever waits for.

#include <functional>

namespace quillrank {

// Starts a copy of work on a thread of its own that nothing joins, never a pool's:
// work stuck in a folder that does not answer (a dead network mount) then holds up
// no other work and not the end of the program, which Qt's shared pool would (the
// program waits for that pool at exit). The work may outlive everything that
// started it, so it must own all it touches (shared state held by value). False,
// with nothing started, when the system has no thread to spare.
bool start_detached(const std::function<void()> &work);

} // namespace quillrank

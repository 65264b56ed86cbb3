/*
 * Hands a copy of the work to a detached std::thread, turning a failed start into false.
 */
#include "detached_thread.h"

#include <system_error>
#include <thread>

namespace quillrank {

bool start_detached(const std::function<void()> &work)
{
    try {
        std::thread(work).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace quillrank

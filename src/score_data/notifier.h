#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillrank {

// How the score data tells the user what happened, and asks before it replaces a
// file the user may still want. The program shows message boxes; tests record the
// texts instead.
class notifier {
public:
    virtual ~notifier() = default;
    virtual void show_notice(const QString &text) = 0;
    virtual void show_warning(const QString &text) = 0;
    // True when the user chose Replace; Cancel, the safe answer, is false.
    virtual bool ask_to_replace(const QString &text) = 0;

    // Runs work, which asks the disk about path and so may take as long as a folder
    // that does not answer (a dead network mount) holds it up, and tells whether it
    // ended: false when it was given up because the program is ending. Given up, the
    // work may still be running, or never end: it owns all it touches, and nothing
    // may be done with the file afterwards. Here it simply runs; the windows run it on
    // a thread of its own and keep drawing meanwhile.
    virtual bool wait_for(const QString &path, const std::function<void()> &work)
    {
        (void)path;
        work();
        return true;
    }
};

// What work gives, run through notes.wait_for; null when it was given up. The
// result lives in a slot that the work's own copy holds too, so a work that ends
// after it was given up writes to memory of its own. It is made in place, not moved.
template <typename Work>
std::shared_ptr<const std::invoke_result_t<Work &>> wait_for_result(notifier &notes,
                                                                    const QString &path, Work work)
{
    using result = std::invoke_result_t<Work &>;
    // Turns into the work's result where the slot makes it.
    struct call {
        Work &work;
        operator result() { return work(); }
    };
    auto slot = std::make_shared<std::optional<result>>();
    if (!notes.wait_for(path, [slot, work]() mutable { slot->emplace(call{work}); }) || !*slot)
        return nullptr;
    return {slot, &**slot};
}

} // namespace quillrank

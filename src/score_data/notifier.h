#pragma once

#include <QString>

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
};

} // namespace quillrank

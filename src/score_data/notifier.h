#pragma once

#include <QString>

namespace quillrank {

// How the score data tells the user what happened. The program shows message
// boxes; tests record the texts instead.
class notifier {
public:
    virtual ~notifier() = default;
    virtual void show_notice(const QString &text) = 0;
    virtual void show_warning(const QString &text) = 0;
};

} // namespace quillrank

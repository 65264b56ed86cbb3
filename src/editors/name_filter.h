#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace quillrank {

// Keeps a name cell to what a score file can store. New text is composed first (a
// letter and its accent arrive as two characters from some systems), then
// characters outside the code page, and control characters, are dropped, and only
// then is the name cut to its 12 characters: typed, pasted, dropped or inserted
// alike, so dropped characters take no room. What the cell held when the filter was
// put on (a name read from a file) stays as it is.
class name_filter final : public QValidator {
public:
    explicit name_filter(QLineEdit *box);

    State validate(QString &text, int &pos) const override;

private:
    // The cell's text as last accepted, to tell new characters from old.
    mutable QString accepted_;
};

// Puts a name_filter on the cell; call it after the cell shows its loaded name.
void filter_name_box(QLineEdit *box);

} // namespace quillrank

#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace quillrank {

// Keeps a name cell to what a score file can store: characters outside its code
// page, and control characters, are dropped as they are typed, pasted or dropped
// in. Only new text is filtered; what the cell held when the filter was put on (a
// name read from a file) stays as it is. A paste by keyboard is filtered before
// the cell's 12-character limit cuts it, so dropped characters take no room.
class name_filter final : public QValidator {
public:
    explicit name_filter(QLineEdit *box);

    State validate(QString &text, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *box_;
    // The cell's text as last accepted, to tell new characters from old.
    mutable QString accepted_;
};

// Puts a name_filter on the cell; call it after the cell shows its loaded name.
void filter_name_box(QLineEdit *box);

} // namespace quillrank

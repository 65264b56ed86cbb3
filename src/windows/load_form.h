#pragma once

#include "window_design.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace quillrank {

struct app_context;

extern const window_design load_form_design;

// The load window: choose an episode, type the path of its score file and load it
// into the episode's editor.
class load_form : public QWidget {
    Q_OBJECT

public:
    explicit load_form(app_context &ctx);

    // Takes a file given at start-up as a user would: its path in file_path, its
    // episode chosen (choice 0 when its name points to none) and the focus on Load;
    // Load is pressed once the window shows if the name is an episode's score file's
    // (Load does nothing where no file is).
    void take_file(const QString &path);

private:
    void on_load();
    void on_load_button_click();
    void on_file_drop(const QString &path);
    void on_main_button_click();

    app_context &ctx_;
    QButtonGroup *keen_option_;
    QLineEdit *file_path_;
    QPushButton *load_button_;
    QPushButton *main_button_;
};

} // namespace quillrank

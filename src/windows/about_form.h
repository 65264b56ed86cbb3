#pragma once

#include "window_design.h"

#include <QDialog>

class QPushButton;

namespace quillrank {

struct app_context;

extern const window_design about_form_design;

// Where the user guide, readme.txt, is: installed beside the program's share folder
// (or beside the program, where the install puts it there), and in the build tree
// the same place under build/. Named, never opened.
QString readme_path();

// The about box: the program's name and version, shown modally over the main window.
class about_form : public QDialog {
    Q_OBJECT

public:
    about_form(const app_context &ctx, QWidget *main_window);

private:
    void on_ok_button_click();

    QPushButton *ok_button_;
};

} // namespace quillrank

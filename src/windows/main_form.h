#pragma once

#include "window_design.h"

#include <QWidget>

class QButtonGroup;
class QPushButton;

namespace quillrank {

struct app_context;

extern const window_design main_form_design;

// The main window: choose an episode and start a new table, go to the load
// window, open the about box, or quit.
class main_form : public QWidget {
    Q_OBJECT

public:
    explicit main_form(app_context &ctx);

private:
    void on_load();
    void on_new_button_click();
    void on_load_button_click();
    void on_about_button_click();
    void on_exit_button_click();

    app_context &ctx_;
    QButtonGroup *keen_option_;
    QPushButton *new_button_;
    QPushButton *load_button_;
    QPushButton *about_button_;
    QPushButton *exit_button_;
};

} // namespace quillrank

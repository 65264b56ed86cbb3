#pragma once

#include "window_design.h"

#include <QCheckBox>
#include <QList>
#include <QRadioButton>
#include <QSize>

#include <span>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace quillrank {

// A check box that toggles on a click anywhere on its area, not only on its box
// and caption.
class area_check_box : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// An option button that is selected by a click anywhere on its area. The options
// stand in one column, so Left and Right move the selection as Up and Down do.
class area_option_button : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent *event) override;
};

// Makes Esc do nothing in a dialog, which would otherwise close on it; the close
// box still closes it.
void ignore_escape(QDialog *dialog);

// Builders of the controls of a design: each control gets its design name, place,
// size and caption, and a name a screen reader can speak. Buttons press on
// Return, Enter and Space while they have the focus, and are never a default.
QGroupBox *make_frame(const app_context &ctx, QWidget *container, const control_design &design);
QPushButton *make_button(const app_context &ctx, QWidget *container, const control_design &design);
QLabel *make_label(const app_context &ctx, QWidget *container, const control_design &design,
                   int index = 0);
QLineEdit *make_text_box(const app_context &ctx, QWidget *container, const control_design &design,
                         int index, const QString &accessible_name);
area_option_button *make_option(const app_context &ctx, QWidget *container,
                                const control_design &design, int index, const QString &caption);
area_check_box *make_check_box(const app_context &ctx, QWidget *container,
                               const control_design &design, int index);
QScrollBar *make_scroll_bar(const app_context &ctx, QWidget *container,
                            const control_design &design, int index,
                            const QString &accessible_name);

// Makes Tab move through the controls in this order, and keeps the order on their
// window as the one it declares.
void set_tab_order(std::span<QWidget *const> chain);

// Tells a screen reader a text without moving its focus: an unseen object of the
// notification role, a child of owner named by the text, is shown, which orca speaks
// once it is idle. A change of a control's name or description would not do: Qt 6.4
// sends it without the new text.
void announce_to_reader(QWidget *owner, const QString &text);

// The Tab order a window declared through set_tab_order; empty if it declared none.
QList<QWidget *> declared_tab_order(const QWidget *window);

// The conventions every window but the about box shares: caption "Quillrank",
// the client size from the design (see set_design_size), minimise and close but no maximise,
// centred on the screen, discarded when it closes.
void set_up_window(QWidget *window, const app_context &ctx, const window_design &design);

// True on a Wayland compositor, which places and sizes the windows itself.
bool on_wayland();

// Gives a window the client size of its design. On X11 the size is fixed, as the
// window manager honours it. A Wayland compositor may maximise or tile any window
// whatever its hints, and ends a client whose window then keeps a smaller size: there
// the design size is only the least, and the controls keep their design places as one
// block centred in whatever size the window is given.
void set_design_size(QWidget *window, QSize size);

// Gives a window that its layout sizes (which it must have) the size that layout asks
// for, as set_design_size gives a design's: fixed on X11, following the layout as the
// contents change; on Wayland that size is only the least, and the laid-out controls
// stand as one block centred in whatever larger size the window is given.
void set_layout_size(QWidget *window);

// Puts a window's client area in the middle of the primary screen.
void centre_on_screen(QWidget *window);

} // namespace quillrank

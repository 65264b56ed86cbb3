#include "controls.h"

#include "app_context.h"
#include "contrast_style.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVariant>

namespace quillrank {

QString translated_caption(const char *caption)
{
    if (!caption)
        return {};
    return QCoreApplication::translate("window_design", caption);
}

namespace {

QString caption_of(const control_design &design)
{
    return translated_caption(design.caption);
}

// Eats the Esc key that reaches a dialog.
class escape_filter final : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter sits on the dialog alone, so a focused child still gets Esc first. Returning true
    // ends the event here, before QDialog's own key handling can reject the dialog.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Keeps a window's controls, placed for its design size, centred as one block in a
// larger client area, and back in their places when the window returns to that size.
class centred_design final : public QObject {
public:
    centred_design(QWidget *window, QSize design) : QObject(window), design_(design)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched->isWidgetType())
            on_window_resize(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    // Moves the children only by the difference from the last offset, so their design places need
    // not be stored. With a design of 400x240, a window of 1000x700 gives an offset of (300, 230);
    // narrowed to 800x700 it gives (200, 230), a shift of (-100, 0). Children have to be placed
    // while the offset is zero, since a later one would miss the shift already made.
    void on_window_resize(QWidget *window)
    {
        // A window smaller than the design counts as having no spare room, so the offset never
        // goes negative.
        const QSize spare = (window->size() - design_).expandedTo(QSize(0, 0));
        const QPoint offset(spare.width() / 2, spare.height() / 2);
        const QPoint shift = offset - offset_;
        offset_ = offset;
        if (shift.isNull())
            return;
        // Direct children only: what stands in a frame moves with the frame and would otherwise be
        // shifted twice.
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A dialog opened over the window is its child too, but its position is on the screen,
            // not in the window.
            if (!child->isWindow())
                child->move(child->pos() + shift);
        }
    }

    QSize design_;
    // The shift the children already have from their design places.
    QPoint offset_;
};

// Keeps a window at the size its layout asks for, as the layout's SetFixedSize would,
// but with no greatest size: a window at that size follows its layout as the contents
// change; a larger one (maximised, or made larger by the user) keeps its size, and the
// layout takes its own size in the middle of it, the rest kept as margins round it.
// Maximised or full screen, the size is the compositor's: the least may not pass it.
class fitted_to_layout final : public QObject {
public:
    explicit fitted_to_layout(QWidget *window)
        : QObject(window), own_margins_(window->contentsMargins())
    {
        window->installEventFilter(this);
    }

protected:
    // Called after the window's layout has seen the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            fit(window, true);
            break;
        case QEvent::LayoutRequest:
            fit(window, false);
            break;
        case QEvent::Resize:
            centre(window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // What the layout asks for, whatever margins centre it now.
    QSize wanted(const QWidget *window) const
    {
        const QLayout *layout = window->layout();
        QSize size = layout->sizeHint();
        if (layout->hasHeightForWidth())
            size.setHeight(layout->heightForWidth(size.width()));
        return size + QSize(own_margins_.left() + own_margins_.right(),
                            own_margins_.top() + own_margins_.bottom());
    }

    void fit(QWidget *window, bool showing)
    {
        if (!window->layout())
            return;
        const QSize size = wanted(window);
        const bool given = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        window->setMinimumSize(given ? size.boundedTo(window->size()) : size);
        if (!given && (showing || window->size() == fitted_))
            window->resize(size);
        fitted_ = size;
        centre(window);
    }

    void centre(QWidget *window)
    {
        if (!fitted_.isValid())
            return;
        const QSize spare = (window->size() - fitted_).expandedTo(QSize(0, 0));
        window->setContentsMargins(own_margins_ + QMargins(spare.width() / 2, spare.height() / 2,
                                                           spare.width() - spare.width() / 2,
                                                           spare.height() - spare.height() / 2));
    }

    QMargins own_margins_;
    QSize fitted_;
};

} // namespace

bool on_wayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Call it once for a window: on Wayland each call adds a filter, and two of them would shift the
// controls twice.
void set_design_size(QWidget *window, QSize size)
{
    if (!on_wayland()) {
        window->setFixedSize(size);
        return;
    }
    window->setMinimumSize(size);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    // The window is the filter's parent and deletes it.
    new centred_design(window, size);
}

void set_layout_size(QWidget *window)
{
    QLayout *layout = window->layout();
    if (!on_wayland()) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    new fitted_to_layout(window);
}

void area_option_button::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return QRadioButton::keyPressEvent(event);
    QKeyEvent vertical(event->type(), key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                       event->modifiers(), event->text(), event->isAutoRepeat());
    QRadioButton::keyPressEvent(&vertical);
    // Passes the verdict back, so that a key the base class ignored still travels on to the parent
    // widget.
    event->setAccepted(vertical.isAccepted());
}

void ignore_escape(QDialog *dialog)
{
    dialog->installEventFilter(new escape_filter(dialog));
}

// Places a control relative to its parent. A repeated control goes one step lower for each index:
// top 240, step 240 and index 3 give 240 + 240 * 3 = 960 design units, converted to pixels as one
// sum.
void place(QWidget *control, const app_context &ctx, const control_design &design, int index)
{
    control->setGeometry(ctx.px(design.left), ctx.px(design.top + design.step * index),
                         ctx.px(design.width), ctx.px(design.height));
}

void name_control(QWidget *control, const control_design &design, int index,
                  const QString &accessible_name)
{
    control->setObjectName(QString::fromLatin1(design.name));
    // Repeated controls share one object name, so the index is what tells them apart.
    if (design.count > 1)
        control->setProperty("index", index);
    control->setAccessibleName(accessible_name);
}

QGroupBox *make_frame(const app_context &ctx, QWidget *container, const control_design &design)
{
    auto *frame = new QGroupBox(caption_of(design), container);
    name_control(frame, design, 0, caption_of(design));
    place(frame, ctx, design);
    return frame;
}

QPushButton *make_button(const app_context &ctx, QWidget *container, const control_design &design)
{
    auto *button = new QPushButton(caption_of(design), container);
    name_control(button, design, 0, caption_of(design));
    // Outside a dialog a push button ignores Return unless it is auto-default.
    button->setAutoDefault(true);
    place(button, ctx, design);
    return button;
}

// The label takes its size from its text, not from the design, so a longer translation is not cut
// off.
QLabel *make_label(const app_context &ctx, QWidget *container, const control_design &design,
                   int index)
{
    auto *label = new QLabel(caption_of(design), container);
    name_control(label, design, index, caption_of(design));
    // Set before the size is taken, as the format decides how the text is laid out; markup in a
    // caption shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->move(ctx.px(design.left), ctx.px(design.top + design.step * index));
    label->adjustSize();
    return label;
}

QLineEdit *make_text_box(const app_context &ctx, QWidget *container, const control_design &design,
                         int index, const QString &accessible_name)
{
    auto *box = new QLineEdit(container);
    name_control(box, design, index, accessible_name);
    place(box, ctx, design, index);
    // A new box's caret has never been placed, so the first focus would place it and
    // tell a screen reader the caret moved before telling it of the focus; the reader
    // then counts the focus as already announced and says nothing. Placed now, it
    // stays put.
    box->setCursorPosition(0);
    return box;
}

// The caption comes from the caller, because one design serves a whole column of options with
// different captions.
area_option_button *make_option(const app_context &ctx, QWidget *container,
                                const control_design &design, int index, const QString &caption)
{
    auto *option = new area_option_button(caption, container);
    name_control(option, design, index, caption);
    outline_indicator(option);
    place(option, ctx, design, index);
    return option;
}

area_check_box *make_check_box(const app_context &ctx, QWidget *container,
                               const control_design &design, int index)
{
    auto *box = new area_check_box(caption_of(design), container);
    outline_indicator(box);
    // Boxes of a column share their caption, so the spoken name adds the row, counted from 1:
    // index 0 is row 1.
    name_control(box, design, index,
                 QCoreApplication::translate("controls", "%1, row %2")
                     .arg(caption_of(design))
                     .arg(index + 1));
    place(box, ctx, design, index);
    return box;
}

QScrollBar *make_scroll_bar(const app_context &ctx, QWidget *container,
                            const control_design &design, int index, const QString &accessible_name)
{
    auto *bar = new QScrollBar(Qt::Horizontal, container);
    name_control(bar, design, index, accessible_name);
    place(bar, ctx, design, index);
    outline_scroll_bar(bar);
    return bar;
}

namespace {

constexpr auto tab_order_property = "quillrank_tab_order";

} // namespace

namespace {

constexpr auto announcer_name = "reader_announcer";

QAccessibleInterface *announcer_interface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->objectName() == QLatin1String(announcer_name))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void announce_to_reader(QWidget *owner, const QString &text)
{
    static const bool factory_installed = [] {
        QAccessible::installFactory(announcer_interface);
        return true;
    }();
    (void)factory_installed;
    if (!QAccessible::isActive())
        return;
    auto *announcer =
        owner->findChild<QWidget *>(QLatin1String(announcer_name), Qt::FindDirectChildrenOnly);
    if (!announcer) {
        // Named before it has a parent, so that its interface is the announcer's.
        announcer = new QWidget;
        announcer->setObjectName(QLatin1String(announcer_name));
        announcer->setParent(owner);
        announcer->hide();
    }
    announcer->setAccessibleName(text);
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// Links neighbours from front to back: a, b, c become (a, b) and (b, c). The controls must be
// non-null and in one window. A single control needs no link but is still declared; an empty chain
// leaves any earlier declaration as it was. The stored list holds plain pointers and owns nothing.
void set_tab_order(std::span<QWidget *const> chain)
{
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty()) {
        chain.front()->window()->setProperty(
            tab_order_property, QVariant::fromValue(QList<QWidget *>(chain.begin(), chain.end())));
    }
}

// A window without the property yields an invalid QVariant, whose value is an empty list.
QList<QWidget *> declared_tab_order(const QWidget *window)
{
    return window->property(tab_order_property).value<QList<QWidget *>>();
}

// Needs the window's final size. In an available area of 1920x1040 at the origin, a 400x240 client
// lands at (760, 400). Without a screen the window stays where it is.
void centre_on_screen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect client(QPoint(), window->size());
    client.moveCenter(screen->availableGeometry().center());
    // setGeometry places the client area; move() would place the frame.
    window->setGeometry(client);
}

void set_up_window(QWidget *window, const app_context &ctx, const window_design &design)
{
    window->setObjectName(QString::fromLatin1(design.name));
    window->setWindowTitle(QStringLiteral("Quillrank"));
    // CustomizeWindowHint turns off the default title bar hints, so the maximise button is absent
    // because it is not listed.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    // The window has to be created with new, and pointers to it end with its closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    set_design_size(window, QSize(ctx.px(design.width), ctx.px(design.height)));
    centre_on_screen(window);
}

} // namespace quillrank

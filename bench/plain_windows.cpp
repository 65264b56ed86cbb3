#include "plain_windows.h"

#include "about_form.h"
#include "episode_choices.h"
#include "keen1_form.h"
#include "keen2_form.h"
#include "keen3_form.h"
#include "load_form.h"
#include "main_form.h"
#include "window_design.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quillrank::bench {

namespace {

// Twips to pixels at the program's factor.
struct scale {
    double px_per_twip;

    int operator()(int twips) const { return qRound(twips * px_per_twip); }
    QRect rect(const control_design &c, int index) const
    {
        return {(*this)(c.left), (*this)(c.top + c.step * index), (*this)(c.width),
                (*this)(c.height)};
    }
};

// The widgets made for each entry of a design, in its order; control i of an array
// is widgets[i].
struct made_control {
    const control_design *design;
    std::vector<QWidget *> widgets;
};

class made_controls {
public:
    explicit made_controls(std::size_t entries) { made_.reserve(entries); }

    made_control &add(const control_design &design)
    {
        made_.push_back({&design, {}});
        made_.back().widgets.reserve(std::size_t(design.count));
        return made_.back();
    }

    template <typename T = QWidget> T *at(std::string_view name, int index = 0) const
    {
        for (const made_control &made : made_) {
            if (name == made.design->name)
                return static_cast<T *>(made.widgets[std::size_t(index)]);
        }
        return nullptr;
    }

private:
    std::vector<made_control> made_;
};

void centre_on_screen(QWidget *window)
{
    QRect client(QPoint(), window->size());
    client.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window->setGeometry(client);
}

void set_up_window(QWidget *window, const scale &px, const window_design &design)
{
    window->setWindowTitle(QStringLiteral("Quillrank"));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(px(design.width), px(design.height));
    centre_on_screen(window);
}

// One control of an entry, made directly: the Qt class of its kind, its caption, its
// place. Labels size themselves to their text.
QWidget *make_control(const control_design &c, int index, QWidget *parent, const scale &px)
{
    const QString caption = QString::fromLatin1(c.caption);
    QWidget *made = nullptr;
    switch (c.kind) {
    case control_kind::frame:
        made = new QGroupBox(caption, parent);
        break;
    case control_kind::option_button:
        made = new QRadioButton(c.caption ? caption : QString::fromLatin1(episode_captions[index]),
                                parent);
        break;
    case control_kind::command_button: {
        auto *button = new QPushButton(caption, parent);
        button->setAutoDefault(true);
        made = button;
        break;
    }
    case control_kind::check_box:
        made = new QCheckBox(caption, parent);
        break;
    case control_kind::text_box:
        made = new QLineEdit(parent);
        break;
    case control_kind::label: {
        auto *label = new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        label->move(px(c.left), px(c.top + c.step * index));
        label->adjustSize();
        return label;
    }
    case control_kind::scroll_bar:
        made = new QScrollBar(Qt::Horizontal, parent);
        break;
    }
    made->setGeometry(px.rect(c, index));
    return made;
}

// Every control of a design, in the order of its table, each on the window or in
// the frame the design puts it in; an array of option buttons in an area of its own
// at its container's origin, as tall and wide as the options need. The arrays named
// in `rows_together` are made row by row, control i of each before control i + 1.
made_controls make_controls(QWidget *window, const window_design &design, const scale &px,
                            std::initializer_list<std::string_view> rows_together = {})
{
    made_controls made(design.controls.size());
    auto container_of = [&](const control_design &c) {
        for (const framed_control &entry : design.framed) {
            if (std::string_view(entry.control) == c.name)
                return made.at(entry.frame);
        }
        return window;
    };
    auto together = [&](const control_design &c) {
        return std::find(rows_together.begin(), rows_together.end(), c.name) != rows_together.end();
    };
    bool rows_made = false;
    for (const control_design &c : design.controls) {
        if (together(c)) {
            if (rows_made)
                continue;
            rows_made = true;
            std::vector<made_control *> columns;
            for (const control_design &column : design.controls) {
                if (together(column))
                    columns.push_back(&made.add(column));
            }
            for (int row = 0; row < c.count; ++row) {
                for (made_control *column : columns) {
                    column->widgets.push_back(
                        make_control(*column->design, row, container_of(*column->design), px));
                }
            }
            continue;
        }
        made_control &entry = made.add(c);
        QWidget *container = container_of(c);
        if (c.kind == control_kind::option_button) {
            auto *area = new QWidget(container);
            QRect covered;
            for (int i = 0; i < c.count; ++i) {
                entry.widgets.push_back(make_control(c, i, area, px));
                covered |= entry.widgets.back()->geometry();
            }
            area->resize(covered.right() + 1, covered.bottom() + 1);
            continue;
        }
        for (int i = 0; i < c.count; ++i)
            entry.widgets.push_back(make_control(c, i, container, px));
    }
    return made;
}

// The cells every editor has, filled from the sample table.
void fill_editor_cells(const made_controls &made)
{
    for (int row = 0; row < 7; ++row) {
        auto *name = made.at<QLineEdit>("name_box", row);
        name->setMaxLength(12);
        name->setText(sample_name(row));
        made.at<QLineEdit>("score_box", row)->setText(QString::number(sample_score(row)));
    }
}

} // namespace

QWidget *plain_main_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, main_form_design);
    const made_controls made = make_controls(window, main_form_design, px);
    made.at<QRadioButton>("keen_option", 0)->setChecked(true);
    made.at("new_button")->setFocus();
    return window;
}

QWidget *plain_load_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, load_form_design);
    const made_controls made = make_controls(window, load_form_design, px);
    auto *chosen = made.at<QRadioButton>("keen_option", 0);
    chosen->setChecked(true);
    chosen->setFocus();
    return window;
}

QWidget *plain_about_form(double px_per_twip, QWidget *main_window)
{
    const scale px{px_per_twip};
    auto *box = new QDialog(main_window);
    box->setWindowTitle(QStringLiteral("Quillrank"));
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box->setModal(true);
    box->setFixedSize(px(about_form_design.width), px(about_form_design.height));
    centre_on_screen(box);
    const made_controls made = make_controls(box, about_form_design, px);
    // The readme's place, cut to the box's width as the box cuts it.
    auto *where = made.at<QLabel>("label5");
    const QString readme = QDir::toNativeSeparators(readme_path());
    where->setText(
        where->fontMetrics().elidedText(readme, Qt::ElideMiddle, box->width() - 2 * where->x()));
    where->adjustSize();
    made.at("ok_button")->setFocus();
    return box;
}

QWidget *plain_keen1_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, keen1_form_design);
    const made_controls made = make_controls(window, keen1_form_design, px);
    fill_editor_cells(made);
    const char *const parts[] = {"item1_check", "item2_check", "item3_check", "item4_check"};
    for (int part = 0; part < 4; ++part) {
        for (int row = 0; row < 7; ++row)
            made.at<QCheckBox>(parts[part], row)->setChecked(sample_part(part, row));
    }
    made.at("item1_check")->setFocus();
    return window;
}

QWidget *plain_keen2_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, keen2_form_design);
    const made_controls made =
        make_controls(window, keen2_form_design, px, {"cities_scroll", "cities_label"});
    fill_editor_cells(made);
    for (int row = 0; row < 7; ++row) {
        auto *bar = made.at<QScrollBar>("cities_scroll", row);
        bar->setRange(0, 8);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(false);
        bar->setInvertedControls(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setValue(sample_cities(row));
        // The number stands level with the middle of the bar, where its knob is.
        auto *number = made.at<QLabel>("cities_label", row);
        number->setText(QString::number(sample_cities(row)));
        number->adjustSize();
        const int top = bar->geometry().center().y() - number->height() / 2 - number->y();
        number->setContentsMargins(0, std::max(0, top), 0, 0);
        number->adjustSize();
    }
    made.at("name_box")->setFocus();
    return window;
}

QWidget *plain_keen3_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, keen3_form_design);
    const made_controls made = make_controls(window, keen3_form_design, px);
    fill_editor_cells(made);
    made.at("name_box")->setFocus();
    return window;
}

} // namespace quillrank::bench

#include "plain_windows.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace quillrank::bench {

namespace {

// Twips to pixels at the program's factor.
struct scale {
    double px_per_twip;

    int operator()(int twips) const { return qRound(twips * px_per_twip); }
    QRect rect(int left, int top, int width, int height) const
    {
        return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
    }
};

void centre_on_screen(QWidget *window)
{
    QRect client(QPoint(), window->size());
    client.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window->setGeometry(client);
}

void set_up_window(QWidget *window, const scale &px, int width, int height)
{
    window->setWindowTitle(QStringLiteral("Quillrank"));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(px(width), px(height));
    centre_on_screen(window);
}

QPushButton *push_button(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(true);
    button->setGeometry(geometry);
    return button;
}

QLabel *label(const QString &text, QWidget *parent, const QPoint &at)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

QLineEdit *text_box(QWidget *parent, const QRect &geometry)
{
    auto *box = new QLineEdit(parent);
    box->setGeometry(geometry);
    return box;
}

// The seven episode choices in a column, the first one chosen.
QRadioButton *episode_options(QWidget *frame, const scale &px)
{
    static const char *const captions[] = {
        "Commander Keen 1", "Commander Keen 2", "Commander Keen 3", "Keen Dreams",
        "Commander Keen 4", "Commander Keen 5", "Commander Keen 6",
    };
    // In an area of their own at the frame's origin, as tall and wide as they need.
    auto *area = new QWidget(frame);
    QRadioButton *first = nullptr;
    QRect covered;
    for (int i = 0; i < 7; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(captions[i]), area);
        option->setGeometry(px.rect(120, 240 + 240 * i, 2055, 255));
        covered |= option->geometry();
        if (i == 0)
            first = option;
    }
    area->resize(covered.right() + 1, covered.bottom() + 1);
    first->setChecked(true);
    return first;
}

// The columns every editor has, filled from the sample table; returns the first
// name box.
QLineEdit *editor_columns(QWidget *window, const scale &px, int width, int file_path_width,
                          int main_button_left)
{
    set_up_window(window, px, width, 4095);
    label(QStringLiteral("NAME"), window, {px(120), px(120)});
    label(QStringLiteral("SCORE"), window, {px(2040), px(120)});
    std::array<QLineEdit *, 7> names{};
    for (int row = 0; row < 7; ++row) {
        names[row] = text_box(window, px.rect(120, 360 + 360 * row, 1815, 285));
        names[row]->setMaxLength(12);
        names[row]->setText(sample_name(row));
    }
    for (int row = 0; row < 7; ++row) {
        QLineEdit *score = text_box(window, px.rect(2040, 360 + 360 * row, 1575, 285));
        score->setText(QString::number(sample_score(row)));
    }
    label(QStringLiteral("High score file saving path:"), window, {px(120), px(3000)});
    text_box(window, px.rect(120, 3240, file_path_width, 285));
    push_button(QStringLiteral("Save"), window, px.rect(120, 3600, 1455, 375));
    push_button(QStringLiteral("Main"), window, px.rect(main_button_left, 3600, 1095, 375));
    push_button(QStringLiteral("Preview"), window, px.rect(1695, 3600, 1455, 375));
    return names[0];
}

} // namespace

QWidget *plain_main_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, 6135, 3615);
    auto *frame1 = new QGroupBox(QStringLiteral("Make a new high score file"), window);
    frame1->setGeometry(px.rect(120, 120, 5895, 2055));
    episode_options(frame1, px);
    QPushButton *new_button =
        push_button(QStringLiteral("New"), frame1, px.rect(4560, 1560, 1215, 375));
    auto *frame2 = new QGroupBox(QStringLiteral("Load an existing high score file"), window);
    frame2->setGeometry(px.rect(120, 2280, 5895, 735));
    push_button(QStringLiteral("Load"), frame2, px.rect(4560, 240, 1215, 375));
    push_button(QStringLiteral("About"), window, px.rect(3360, 3120, 1215, 375));
    push_button(QStringLiteral("Exit"), window, px.rect(4680, 3120, 1215, 375));
    new_button->setFocus();
    return window;
}

QWidget *plain_load_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    set_up_window(window, px, 6135, 3855);
    auto *frame1 = new QGroupBox(QStringLiteral("Load existing high score file"), window);
    frame1->setGeometry(px.rect(120, 120, 5895, 3135));
    QRadioButton *chosen = episode_options(frame1, px);
    label(QStringLiteral("The file path of high score file to load:"), frame1, {px(120), px(2040)});
    text_box(frame1, px.rect(120, 2280, 5655, 285));
    push_button(QStringLiteral("Load"), frame1, px.rect(4560, 2640, 1215, 375));
    push_button(QStringLiteral("Main"), window, px.rect(120, 3360, 1095, 375));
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
    box->setFixedSize(px(4935), px(2055));
    centre_on_screen(box);
    label(QStringLiteral("Quillrank (version " QUILLRANK_VERSION ")"), box, {px(120), px(120)});
    label(QStringLiteral("\"Every high score, exactly as you earned it.\""), box,
          {px(120), px(360)});
    label(QStringLiteral("Made by the Quillrank developers."), box, {px(120), px(720)});
    label(QStringLiteral("Please read readme.txt!"), box, {px(120), px(1080)});
    push_button(QStringLiteral("Ok"), box, px.rect(3600, 1560, 1215, 375))->setFocus();
    return box;
}

QWidget *plain_keen1_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    editor_columns(window, px, 9015, 7095, 7800);
    label(QStringLiteral("PARTS"), window, {px(3720), px(120)});
    const char *const captions[] = {"joystick", "car battery", "vacuum cleaner", "everclear"};
    const int lefts[] = {3720, 4920, 6120, 7800};
    const int widths[] = {1095, 1095, 1575, 1095};
    QCheckBox *first = nullptr;
    for (int part = 0; part < 4; ++part) {
        for (int row = 0; row < 7; ++row) {
            auto *box = new QCheckBox(QString::fromLatin1(captions[part]), window);
            box->setGeometry(px.rect(lefts[part], 360 + 360 * row, widths[part], 255));
            box->setChecked(sample_part(part, row));
            if (!first)
                first = box;
        }
    }
    first->setFocus();
    return window;
}

QWidget *plain_keen2_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    QLineEdit *first_name = editor_columns(window, px, 5655, 5415, 4440);
    label(QStringLiteral("CITIES SAVED"), window, {px(3720), px(120)});
    for (int row = 0; row < 7; ++row) {
        auto *bar = new QScrollBar(Qt::Horizontal, window);
        bar->setGeometry(px.rect(3720, 360 + 360 * row, 1575, 255));
        bar->setRange(0, 8);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(false);
        bar->setInvertedControls(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setValue(sample_cities(row));
        // The number stands level with the middle of the bar, where its knob is.
        QLabel *number =
            label(QString::number(sample_cities(row)), window, {px(5400), px(360 + 360 * row)});
        const int top = bar->geometry().center().y() - number->height() / 2 - number->y();
        number->setContentsMargins(0, std::max(0, top), 0, 0);
        number->adjustSize();
    }
    first_name->setFocus();
    return window;
}

QWidget *plain_keen3_form(double px_per_twip)
{
    const scale px{px_per_twip};
    auto *window = new QWidget;
    editor_columns(window, px, 4935, 4695, 3720)->setFocus();
    return window;
}

} // namespace quillrank::bench

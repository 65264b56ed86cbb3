#include "window_design.h"

#include "about_form.h"
#include "episode_choices.h"
#include "keen1_form.h"
#include "keen2_form.h"
#include "keen3_form.h"
#include "load_form.h"
#include "main_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace quillrank {

namespace {

constexpr double design_px_per_twip = 1.0 / 15;

// The natural size of a control of this kind with this caption in this font.
QSize natural_size(control_kind kind, const QString &caption, const QFont &font)
{
    auto measure = [&](auto &&widget) {
        widget.setFont(font);
        return widget.sizeHint();
    };
    switch (kind) {
    case control_kind::frame: {
        QGroupBox frame(caption);
        frame.setFont(font);
        return {frame.minimumSizeHint().width(), 0};
    }
    case control_kind::option_button:
        return measure(QRadioButton(caption));
    case control_kind::command_button:
        return measure(QPushButton(caption));
    case control_kind::check_box:
        return measure(QCheckBox(caption));
    case control_kind::text_box:
        return {0, measure(QLineEdit()).height()};
    case control_kind::scroll_bar:
        return {0, measure(QScrollBar(Qt::Horizontal)).height()};
    case control_kind::label:
        break; // labels size themselves to their text
    }
    return {};
}

double needed_scale(const control_design &design, const QString &caption, const QFont &font)
{
    const QSize size = natural_size(design.kind, caption, font);
    return std::max(double(size.width()) / design.width, double(size.height()) / design.height);
}

} // namespace

std::span<const window_design *const> all_window_designs()
{
    static const window_design *const designs[] = {
        &main_form_design,  &load_form_design,  &about_form_design,
        &keen1_form_design, &keen2_form_design, &keen3_form_design,
    };
    return designs;
}

double choose_twips_scale(const QFont &font)
{
    double scale = design_px_per_twip;
    for (const window_design *window : all_window_designs()) {
        for (const control_design &design : window->controls) {
            if (design.kind == control_kind::option_button && !design.caption) {
                for (const char *caption : episode_captions)
                    scale =
                        std::max(scale, needed_scale(design, QString::fromLatin1(caption), font));
            } else {
                scale = std::max(scale,
                                 needed_scale(design, QString::fromLatin1(design.caption), font));
            }
        }
    }
    return scale;
}

const control_design &design_of(const window_design &window, const char *name)
{
    const auto found =
        std::find_if(window.controls.begin(), window.controls.end(),
                     [&](const control_design &d) { return !std::strcmp(d.name, name); });
    Q_ASSERT(found != window.controls.end());
    return *found;
}

} // namespace quillrank

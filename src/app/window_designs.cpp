/*
 * Finds the one scale, in pixels per twip, at which the captions of the listed windows fit their
 * controls. choose_twips_scale walks the designs, asks a caption_measure what scale each control
 * needs in the given font, and keeps the largest answer. The measuring is done with real widgets
 * that are never shown, so a QApplication must exist first.
 */
#include "window_designs.h"

#include "about_form.h"
#include "episode_choices.h"
#include "keen1_form.h"
#include "keen2_form.h"
#include "keen3_form.h"
#include "load_form.h"
#include "main_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>

namespace quillrank {

namespace {

// The natural sizes of captions in one font. One widget of each kind measures every
// caption of its kind: building a widget costs far more than changing its caption,
// and the size comes out the same.
class caption_measure {
public:
    explicit caption_measure(const QFont &font)
    {
        for (QWidget *widget : std::initializer_list<QWidget *>{&frame_, &option_, &button_,
                                                                &check_, &text_box_, &scroll_bar_})
            widget->setFont(font);
    }

    // A 0 in the result makes no demand in that direction: a frame asks only for width, a text box
    // or scroll bar only for height, and a label for nothing.
    QSize natural_size(control_kind kind, const QString &caption)
    {
        switch (kind) {
        case control_kind::frame:
            frame_.setTitle(caption);
            return {frame_.minimumSizeHint().width(), 0};
        case control_kind::option_button:
            return size_with_text(option_, caption);
        case control_kind::command_button:
            return size_with_text(button_, caption);
        case control_kind::check_box:
            return size_with_text(check_, caption);
        case control_kind::text_box:
            return {0, text_box_.sizeHint().height()};
        case control_kind::scroll_bar:
            return {0, scroll_bar_.sizeHint().height()};
        case control_kind::label:
            break; // labels size themselves to their text
        }
        return {};
    }

    // The tighter direction decides. A button that needs 90 by 25 pixels, designed as 1200 by 300
    // twips, gives 0.075 across and 0.083 down, so the result is 0.083.
    double needed_scale(const control_design &design, const QString &caption)
    {
        const QSize size = natural_size(design.kind, caption);
        return std::max(double(size.width()) / design.width, double(size.height()) / design.height);
    }

private:
    static QSize size_with_text(QAbstractButton &button, const QString &caption)
    {
        button.setText(caption);
        return button.sizeHint();
    }

    QGroupBox frame_;
    QRadioButton option_;
    QPushButton button_;
    QCheckBox check_;
    QLineEdit text_box_;
    QScrollBar scroll_bar_{Qt::Horizontal};
};

} // namespace

std::span<const window_design *const> all_window_designs()
{
    // Static, because the returned span only points at this array and must outlive the call.
    static const window_design *const designs[] = {
        &main_form_design,  &load_form_design,  &about_form_design,
        &keen1_form_design, &keen2_form_design, &keen3_form_design,
    };
    return designs;
}

double choose_twips_scale(const QFont &font)
{
    caption_measure measure(font);
    // Starting here makes the design's own scale the lower limit, as std::max can only raise it.
    double scale = design_px_per_twip;
    for (const window_design *window : all_window_designs()) {
        for (const control_design &design : window->controls) {
            // An option button with no caption in its design is measured with each episode caption
            // in turn, so the longest one sets the scale.
            if (design.kind == control_kind::option_button && !design.caption) {
                for (const char *caption : episode_captions)
                    scale =
                        std::max(scale, measure.needed_scale(design, QString::fromLatin1(caption)));
            } else {
                scale = std::max(scale,
                                 measure.needed_scale(design, translated_caption(design.caption)));
            }
        }
    }
    return scale;
}

} // namespace quillrank

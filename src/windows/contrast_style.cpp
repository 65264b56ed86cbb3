#include "contrast_style.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>

#include <cmath>
#include <map>

namespace quillrank {

namespace {

double luminance(const QColor &colour)
{
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// A little above 3:1, so that the edges smoothing leaves lighter still reach it.
constexpr double outline_contrast = 3.5;

QStyleOptionSlider bar_option(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return option;
}

// One style per base for all the controls that use it, gone with the application.
QStyle *shared_style(const QString &base_key)
{
    static std::map<QString, QPointer<contrast_style>> styles;
    QPointer<contrast_style> &style = styles[base_key.toLower()];
    if (!style) {
        style = new contrast_style(base_key);
        style->setParent(qApp);
    }
    return style;
}

} // namespace

double contrast_ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool is_dark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window)) <
           luminance(palette.color(QPalette::WindowText));
}

QColor outline_colour(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window).toRgb();
    const QColor text = palette.color(QPalette::WindowText).toRgb();
    for (int step = 1; step < 20; ++step) {
        const float t = float(step) / 20;
        const QColor mixed =
            QColor::fromRgbF(window.redF() + t * (text.redF() - window.redF()),
                             window.greenF() + t * (text.greenF() - window.greenF()),
                             window.blueF() + t * (text.blueF() - window.blueF()));
        if (contrast_ratio(mixed, window) >= outline_contrast)
            return mixed;
    }
    return text;
}

contrast_style::contrast_style(const QString &base_key) : QProxyStyle(base_key) {}

void contrast_style::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element != PE_IndicatorRadioButton && element != PE_IndicatorCheckBox) ||
        !is_dark(option->palette))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline_colour(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(edge);
    else
        painter->drawRect(edge);
    painter->restore();
}

void contrast_style::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar || !is_dark(option->palette))
        return;
    painter->save();
    painter->setPen(QPen(outline_colour(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarGroove, SC_ScrollBarAddLine}) {
        const QRect rect = subControlRect(control, option, part, widget);
        if (!rect.isEmpty())
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void outline_indicator(QWidget *control)
{
    control->setStyle(shared_style(QApplication::style()->name()));
}

void outline_scroll_bar(QScrollBar *bar)
{
    // A style that draws a bare knob, as GNOME's do, leaves a number with no scale
    // beside it and no arrows to step it by.
    const QStyleOptionSlider option = bar_option(bar);
    QStyle *app = QApplication::style();
    const bool arrows =
        !app->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
             .isEmpty();
    bar->setStyle(shared_style(arrows ? app->name() : QStringLiteral("Fusion")));
}

QRect knob_rect(const QScrollBar *bar)
{
    const QStyleOptionSlider option = bar_option(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        bar);
}

} // namespace quillrank

#pragma once

#include <QColor>
#include <QProxyStyle>

class QPalette;
class QScrollBar;
class QWidget;

namespace quillrank {

// The contrast of two colours as WCAG measures it, 1 to 21; controls need 3 against
// what they stand on.
double contrast_ratio(const QColor &a, const QColor &b);

// Whether the palette draws light on dark.
bool is_dark(const QPalette &palette);

// The palette's own colour for an outline that stands out from its window at 3:1 or
// more: the window's colour taken towards its text's just as far as that needs.
QColor outline_colour(const QPalette &palette);

// A style that draws as another one does, and where the palette is dark, outlines what
// that style leaves nearly the colour of the window: the indicators of option buttons and
// check boxes, and the track and arrows of a scroll bar.
class contrast_style final : public QProxyStyle {
public:
    explicit contrast_style(const QString &base_key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

// Gives an option button or check box the application's style with its indicator outlined.
void outline_indicator(QWidget *control);

// Gives a scroll bar a track and arrow buttons that can be seen: the application's style
// where it draws them, else Fusion's, outlined on a dark palette either way.
void outline_scroll_bar(QScrollBar *bar);

// Where the bar's style draws its knob, in the bar.
QRect knob_rect(const QScrollBar *bar);

} // namespace quillrank

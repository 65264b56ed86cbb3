#include "episode_options.h"

#include "controls.h"
#include "episode_choices.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QRect>
#include <QWidget>

namespace quillrank {

namespace {

constexpr auto area_name = "keen_options";

// Qt names a control right inside a frame after the frame's caption; the options' area
// has no name of its own, so that the caption is heard once, for the frame.
class unnamed_area final : public QAccessibleWidget {
public:
    explicit unnamed_area(QWidget *area) : QAccessibleWidget(area) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *area_interface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->objectName() == QLatin1String(area_name))
        return new unnamed_area(widget);
    return nullptr;
}

} // namespace

QButtonGroup *make_episode_options(const app_context &ctx, QWidget *container,
                                   const control_design &design)
{
    auto *group = new QButtonGroup(container);
    group->setExclusive(true);
    // A frame's caption labels each control right inside it to a screen reader, and orca
    // says a labelled option's label besides the frame it enters: the caption twice. In
    // a plain area of their own, at the frame's origin, the options are only in the frame.
    static const bool factory_installed = [] {
        QAccessible::installFactory(area_interface);
        return true;
    }();
    (void)factory_installed;
    // Named before it has a parent, so that its accessible interface is the area's from
    // the first.
    auto *area = new QWidget;
    area->setObjectName(QLatin1String(area_name));
    area->setParent(container);
    QRect covered;
    for (int i = 0; i < choice_count; ++i) {
        auto *option = make_option(ctx, area, design, i, QString::fromLatin1(episode_captions[i]));
        covered |= option->geometry();
        // Only the selected choice is a Tab stop; see below.
        option->setFocusPolicy(Qt::ClickFocus);
        group->addButton(option, i);
    }
    area->resize(covered.right() + 1, covered.bottom() + 1);
    // Qt's Tab would land on the first button of the group, whatever is selected.
    QObject::connect(group, &QButtonGroup::idToggled, container, [group](int id, bool checked) {
        group->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return group;
}

} // namespace quillrank

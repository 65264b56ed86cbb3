#include "episode_options.h"

#include "controls.h"
#include "episode_choices.h"

#include <QButtonGroup>

namespace quillrank {

QButtonGroup *make_episode_options(const app_context &ctx, QWidget *container,
                                   const control_design &design)
{
    auto *group = new QButtonGroup(container);
    group->setExclusive(true);
    for (int i = 0; i < choice_count; ++i) {
        auto *option =
            make_option(ctx, container, design, i, QString::fromLatin1(episode_captions[i]));
        // Only the selected choice is a Tab stop; see below.
        option->setFocusPolicy(Qt::ClickFocus);
        group->addButton(option, i);
    }
    // Qt's Tab would land on the first button of the group, whatever is selected.
    QObject::connect(group, &QButtonGroup::idToggled, container, [group](int id, bool checked) {
        group->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return group;
}

} // namespace quillrank

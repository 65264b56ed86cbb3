#include "about_form.h"

#include "app_context.h"
#include "controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace quillrank {

namespace {

constexpr control_design controls[] = {
    {"label1", control_kind::label, "Quillrank (version " QUILLRANK_VERSION ")", 120, 120, 2715,
     195},
    {"label2", control_kind::label,
     QT_TRANSLATE_NOOP("window_design", "\"Every high score, exactly as you earned it.\""), 120,
     360, 3600, 195},
    {"label3", control_kind::label,
     QT_TRANSLATE_NOOP("window_design", "Made by the Quillrank developers."), 120, 720, 3405, 195},
    {"label4", control_kind::label, QT_TRANSLATE_NOOP("window_design", "Please read readme.txt!"),
     120, 1080, 1665, 195},
    // Where readme.txt is: its text is set when the box is made.
    {"label5", control_kind::label, nullptr, 120, 1320, 3405, 195},
    {"ok_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Ok"), 3600,
     1560, 1215, 375},
};

} // namespace

QString readme_path()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" QUILLRANK_README_FROM_PROGRAM));
}

const window_design about_form_design{"about_form", 4935, 2055, controls};

about_form::about_form(const app_context &ctx, QWidget *main_window) : QDialog(main_window)
{
    const window_design &d = about_form_design;
    setObjectName(QString::fromLatin1(d.name));
    setWindowTitle(QStringLiteral("Quillrank"));
    // A dialog with only a close box: no minimise, no maximise, no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    ignore_escape(this);
    set_design_size(this, QSize(ctx.px(d.width), ctx.px(d.height)));
    // Centred on the screen, not on the main window.
    centre_on_screen(this);

    QLabel *name = make_label(ctx, this, design_of(controls, "label1"));
    // The version is no part of the text a translator sees.
    name->setText(tr("Quillrank (version %1)").arg(QStringLiteral(QUILLRANK_VERSION)));
    name->setAccessibleName(name->text());
    name->adjustSize();
    for (const control_design *label :
         {&design_of(controls, "label2"), &design_of(controls, "label3"),
          &design_of(controls, "label4")})
        make_label(ctx, this, *label);
    QLabel *where = make_label(ctx, this, design_of(controls, "label5"));
    const QString readme = QDir::toNativeSeparators(readme_path());
    // A long path is cut in the middle to the box's width; the screen reader and the
    // tool tip have all of it.
    where->setText(
        where->fontMetrics().elidedText(readme, Qt::ElideMiddle, width() - 2 * where->x()));
    where->setAccessibleName(readme);
    where->setToolTip(readme);
    where->adjustSize();
    ok_button_ = make_button(ctx, this, design_of(controls, "ok_button"));
    connect(ok_button_, &QPushButton::clicked, this, &about_form::on_ok_button_click);
    ok_button_->setFocus();
}

void about_form::on_ok_button_click()
{
    accept();
}

} // namespace quillrank

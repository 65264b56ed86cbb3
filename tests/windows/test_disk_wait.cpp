// Waiting for work that asks the disk: the window goes on drawing but takes no input,
// says after a while that the folder does not answer, and a close of the window gives
// the wait up. The work here waits for the test instead of a folder.

#include "gui_test_support.h"

#include "disk_wait.h"
#include "window_flow.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A folder that answers when the test says so, or after 30 s at the latest.
struct held_folder {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
    bool work_ended = false;

    void answer()
    {
        const std::lock_guard lock(mutex);
        answered = true;
        changed.notify_all();
    }
    bool ended()
    {
        const std::lock_guard lock(mutex);
        return work_ended;
    }
};

// Work that waits for the folder; it holds its own share of it.
std::function<void()> work_on(const std::shared_ptr<held_folder> &folder)
{
    return [folder] {
        std::unique_lock lock(folder->mutex);
        folder->changed.wait_for(lock, std::chrono::seconds(30), [&] { return folder->answered; });
        folder->work_ended = true;
    };
}

QMessageBox *notice_box()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"passing_notice")
            return qobject_cast<QMessageBox *>(w);
    }
    return nullptr;
}

QString truth(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

int paints_of(QWidget *window)
{
    return window->property("paints").toInt();
}

// Counts the paint events of a window's controls in its "paints" property.
class paint_counter final : public QObject {
public:
    explicit paint_counter(QWidget *window) : window_(window)
    {
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && window_)
            window_->setProperty("paints", paints_of(window_) + 1);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// Runs step every 20 ms while the wait runs, until it returns true; after 20 s the
// folder answers anyway, so that a failing test ends.
void while_waiting(const std::shared_ptr<held_folder> &folder, std::function<bool()> step)
{
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, folder, step] {
        if (step() || clock->elapsed() > 20000) {
            timer->deleteLater();
            if (clock->elapsed() > 20000)
                folder->answer();
        }
    });
    timer->start(20);
}

} // namespace

class test_disk_wait : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void work_that_ends_at_once_shows_nothing();
    void a_late_folder_is_named_and_the_window_takes_no_input();
    void closing_the_window_gives_the_wait_up();
};

void test_disk_wait::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_disk_wait::work_that_ends_at_once_shows_nothing()
{
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QVERIFY(wait_for_work(w, u"/somewhere/SCORES.CK1"_s, [ran] { *ran = true; }));
    QVERIFY(*ran);
    QVERIFY(!notice_box());
    w->close();
}

// While the folder does not answer, the window is drawn but a key in its path box and
// a click on Main do nothing; after a second a box over it, not modal, names the
// folder, and it takes its own keys. Once the folder answers, the box goes, the wait
// returns, and the window takes keys again.
void test_disk_wait::a_late_folder_is_named_and_the_window_takes_no_input()
{
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(w, "file_path");
    box->setFocus();
    const paint_counter counter(w);
    auto folder = std::make_shared<held_folder>();

    QStringList seen;
    int paints_before = -1;
    QElapsedTimer clock;
    clock.start();
    while_waiting(folder, [&] {
        if (paints_before < 0) {
            QTest::keyClicks(box, u"typed"_s);
            click(w, "main_button");
            seen << u"after input: %1 %2"_s.arg(box->text(), describe(only_open_window()));
            paints_before = paints_of(w);
            w->update();
            return false;
        }
        QMessageBox *notice = notice_box();
        if (!notice || !notice->isVisible())
            return false;
        seen << u"painted: "_s + truth(paints_of(w) > paints_before);
        seen << u"notice after a second: "_s + truth(clock.elapsed() >= 900);
        seen << notice->text();
        seen << u"over the window, not modal: "_s + truth(notice->parentWidget() == w &&
                                                          !notice->isModal() &&
                                                          !QApplication::activeModalWidget());
        // The box takes its keys: Return presses its OK, which only hides it.
        QTest::keyClick(notice, Qt::Key_Return);
        seen << u"hidden by OK: "_s + truth(!notice->isVisible());
        folder->answer();
        return true;
    });
    QVERIFY(wait_for_work(w, u"/far/away/SCORES.CK1"_s, work_on(folder)));
    QVERIFY(folder->ended());
    QCOMPARE(seen, (QStringList{u"after input:  load_form"_s, u"painted: true"_s,
                                u"notice after a second: true"_s,
                                no_answer_text(QFileInfo(u"/far/away"_s).absoluteFilePath()),
                                u"over the window, not modal: true"_s, u"hidden by OK: true"_s}));
    QVERIFY(!notice_box());
    QTest::keyClicks(box, u"typed"_s);
    QCOMPARE(box->text(), u"typed"_s);
    w->close();
}

// Closed while the folder does not answer, as by its close box, the window gives the
// wait up: it returns false at once, and the window goes. The work, still waiting,
// holds only what it owns, and ends later on its own.
void test_disk_wait::closing_the_window_gives_the_wait_up()
{
    gui_fixture f;
    QPointer<QWidget> w = build_shown(f, window_id::load);
    auto folder = std::make_shared<held_folder>();
    while_waiting(folder, [&] {
        if (!notice_box())
            return false;
        w->windowHandle()->close();
        return true;
    });
    QVERIFY(!wait_for_work(w, u"/far/away/SCORES.CK1"_s, work_on(folder)));
    QVERIFY(!folder->ended());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QVERIFY(!notice_box());

    folder->answer();
    QVERIFY(QTest::qWaitFor([&] { return folder->ended(); }, 10000));
}

QTEST_MAIN(test_disk_wait)
#include "test_disk_wait.moc"

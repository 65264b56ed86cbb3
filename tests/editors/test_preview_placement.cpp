// Where the preview opens beside its editor, and at what zoom, as a rule of
// rectangles: screens a user has, the editor where it opens and at the screen's edges.

#include "preview_placement.h"

#include <QTest>

#include <vector>

using namespace quillrank;

namespace {

// An episode 1 editor's frame at the application font under openbox, and the
// rectangle round its controls inside it.
constexpr QSize editor_frame(759, 370);
constexpr QMargins around_controls(11, 35, 11, 11);

// The preview's frame at each zoom up to the largest the screen allows: the picture's
// 320 × 200 game pixels, then the buttons, the notes and the margins round them.
std::vector<QSize> frames_up_to(int largest)
{
    std::vector<QSize> frames;
    for (int zoom = least_zoom; zoom <= largest; ++zoom)
        frames.emplace_back(320 * zoom + 28, 200 * zoom + 102);
    return frames;
}

} // namespace

class test_preview_placement : public QObject {
    Q_OBJECT

private slots:
    void preview_opens_beside_or_covers_the_least_data();
    void preview_opens_beside_or_covers_the_least();
};

void test_preview_placement::preview_opens_beside_or_covers_the_least_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("editor");   // where the editor's frame stands
    QTest::addColumn<int>("largest");     // the largest zoom the screen allows
    QTest::addColumn<QPoint>("expected"); // where the preview's frame stands
    QTest::addColumn<int>("zoom");

    // Editors open in the middle of the screen: there, on these screens, no side has
    // room even at zoom 2 (668 × 502), so the preview covers the least of the
    // controls it can, in a corner of the screen.
    QTest::newRow("1280 x 1024, the editor in the middle")
        << QRect(0, 0, 1280, 1024) << QPoint(260, 327) << 2 << QPoint(612, 0) << 2;
    QTest::newRow("1920 x 1080, the editor in the middle")
        << QRect(0, 0, 1920, 1080) << QPoint(580, 355) << 3 << QPoint(1252, 0) << 2;
    QTest::newRow("1024 x 768, the editor in the middle")
        << QRect(0, 0, 1024, 768) << QPoint(132, 199) << 2 << QPoint(356, 0) << 2;
    // Lower than the preview: it keeps to the screen's top.
    QTest::newRow("800 x 480, lower than the preview")
        << QRect(0, 0, 800, 480) << QPoint(20, 55) << 2 << QPoint(132, 0) << 2;

    // Right first, a gap away and level with the editor's top, at the largest zoom
    // that fits there.
    QTest::newRow("1920 x 1080, the editor at the left edge")
        << QRect(0, 0, 1920, 1080) << QPoint(0, 0) << 3 << QPoint(767, 0) << 3;
    QTest::newRow("2560 x 1440, room on the right for zoom 2 only")
        << QRect(0, 0, 2560, 1440) << QPoint(900, 535) << 4 << QPoint(1667, 535) << 2;
    // Level with the editor as near as the screen allows.
    QTest::newRow("1920 x 1080, the editor at the left edge, low")
        << QRect(0, 0, 1920, 1080) << QPoint(0, 600) << 3 << QPoint(767, 378) << 3;
    // Then left, then below.
    QTest::newRow("1920 x 1080, the editor at the right edge")
        << QRect(0, 0, 1920, 1080) << QPoint(1161, 0) << 3 << QPoint(165, 0) << 3;
    QTest::newRow("1280 x 1024, the editor at the top")
        << QRect(0, 0, 1280, 1024) << QPoint(260, 0) << 2 << QPoint(260, 378) << 2;
    QTest::newRow("1280 x 1024, the editor at the top right")
        << QRect(0, 0, 1280, 1024) << QPoint(521, 0) << 2 << QPoint(521, 378) << 2;
    // A screen whose free area does not start at 0, 0 (a panel on the left and top).
    QTest::newRow("1920 x 1080 beside a panel, the editor at the left edge")
        << QRect(64, 32, 1856, 1048) << QPoint(64, 32) << 3 << QPoint(831, 32) << 3;

    // No room a gap away: over the editor's frame, but over none of its controls.
    QTest::newRow("1425 x 900, the editor at the left edge")
        << QRect(0, 0, 1425, 900) << QPoint(0, 265) << 2 << QPoint(757, 265) << 2;
    QTest::newRow("1280 x 1024, the editor at the left edge")
        << QRect(0, 0, 1280, 1024) << QPoint(0, 327) << 2 << QPoint(612, 0) << 2;
}

void test_preview_placement::preview_opens_beside_or_covers_the_least()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, editor);
    QFETCH(int, largest);
    QFETCH(QPoint, expected);
    QFETCH(int, zoom);
    const QRect frame(editor, editor_frame);
    const QRect controls = frame.marginsRemoved(around_controls);
    const std::vector<QSize> frames = frames_up_to(largest);

    const preview_place place = place_preview(screen, frame, controls, frames);
    QCOMPARE(place.frame_top_left, expected);
    QCOMPARE(place.zoom, zoom);

    const QRect preview(place.frame_top_left, frames[std::size_t(place.zoom - least_zoom)]);
    const QRect on_screen = preview.intersected(screen);
    QVERIFY2(on_screen == preview || on_screen.height() == screen.height(),
             "the preview leaves the screen though it fits");
}

QTEST_APPLESS_MAIN(test_preview_placement)

#include "test_preview_placement.moc"

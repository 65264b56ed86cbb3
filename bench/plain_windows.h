#pragma once

// Plain copies of Quillrank's windows: the floor of the window and start-up
// benchmarks. Each is made from the window's own design table, the way a plain Qt
// program makes a window: for every control of the table the Qt widget class of its
// kind (the program's option buttons and check boxes are thin subclasses of them),
// made directly in the same order and container, its caption and place set, and the
// same texts, check states, scroll values and initial focus. The program's own
// building code is not used. The copies leave out what the program does on top
// (object and accessible names, Tab order, the name filter, the Esc filter, button
// groups), so that work counts against the program.
//
// Places and sizes are the tables' twips, turned into pixels by the same factor the
// program chose for the font, so that the two windows match pixel for pixel.

#include <QString>

class QWidget;

namespace quillrank::bench {

// The table the editors show in the window benchmark, every cell filled.
inline QString sample_name(int row)
{
    return QStringLiteral("Player %1").arg(row + 1);
}
inline int sample_score(int row)
{
    return 100000 - 1000 * row;
}
// Part 0 to 3: joystick, car battery, vacuum cleaner, everclear.
inline bool sample_part(int part, int row)
{
    const bool parts[] = {row % 2 == 0, row % 3 == 0, true, false};
    return parts[part];
}
inline int sample_cities(int row)
{
    return row;
}

QWidget *plain_main_form(double px_per_twip);
QWidget *plain_load_form(double px_per_twip);
QWidget *plain_about_form(double px_per_twip, QWidget *main_window);
// The editors showing the sample table.
QWidget *plain_keen1_form(double px_per_twip);
QWidget *plain_keen2_form(double px_per_twip);
QWidget *plain_keen3_form(double px_per_twip);

} // namespace quillrank::bench

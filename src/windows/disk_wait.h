#pragma once

// Waiting for work that asks the disk, with the windows still drawing.

#include <QString>

#include <functional>

class QWidget;

namespace quillrank {

// How long work may take before the window says that its folder does not answer.
inline constexpr int no_answer_after_ms = 1000;

// What the window then says, naming the folder.
QString no_answer_text(const QString &folder);

// Runs work on a thread of its own (start_detached) and waits for it in an event
// loop of its own, so that every window goes on drawing and its close box works.
// While it waits, no window takes the user's keys, clicks, wheel or drops: nothing
// else can start, and nothing being saved can change. After no_answer_after_ms a box
// over the window of `over`, not modal, says that the folder of path does not answer,
// and goes once the work ends. True once the work has ended; false, with the work
// given up, when the program ends first (its last window closed) or the window of
// `over` is closed: the caller then does nothing more with the file or the window.
bool wait_for_work(QWidget *over, const QString &path, const std::function<void()> &work);

} // namespace quillrank

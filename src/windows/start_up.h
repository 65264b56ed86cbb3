#pragma once

class QApplication;

namespace quillrank {

// Gives the application its name and its icon, which every window shows.
void set_up_application(QApplication &app);

} // namespace quillrank

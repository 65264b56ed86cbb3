// The first-list child to compare with: a plain Qt program that shows the plain copy
// of the load window (plain_windows.h) at the pixels per twip Quillrank chooses (the
// second argument), its path box completed by the tuned QCompleter of
// completion_peer.h, with the folder (the first argument) in it, and times its first
// list. With --no-icons as the third argument the list shows the names alone. After
// the list's line it writes the nanoseconds the list spent fetching its icons.

#include "completion_peer.h"
#include "first_list.h"
#include "plain_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const double px_per_twip = std::strtod(argv[2], nullptr);
    const bool icons = argc < 4 || std::strcmp(argv[3], "--no-icons") != 0;
    QApplication app(argc, argv);
    QWidget *window = quillrank::bench::plain_load_form(px_per_twip);
    auto *box = window->findChild<QLineEdit *>();
    if (!box)
        return 1;
    const auto *peer = new quillrank::bench::peer_completion(box, icons);
    const int status = quillrank::bench::time_first_list(window, box, folder);
    if (status == 0)
        std::printf("%lld\n", peer->model().icon_fetch_ns);
    return status;
}

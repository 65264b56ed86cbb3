// The --screen-png child to compare with: a headless Qt process that does the same
// work the plain way. It reads the episode 1 game files and the score file with bare
// system calls, decodes and draws them with the plain loops of plain_screen.h, and
// writes the 320 × 200 picture as a PNG with the same flushes as the program: a
// temporary file written, flushed and renamed over the picture, and its folder
// flushed.
//
// Usage: bench_screen_png_plain OUT GAME_FOLDER SCORES

#include "plain_screen.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillrank;

namespace {

QByteArray read_all(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    const ssize_t got = ::read(fd, bytes.data(), std::size_t(bytes.size()));
    ::close(fd);
    bytes.truncate(got < 0 ? 0 : qsizetype(got));
    return bytes;
}

bool write_flushed(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray temporary = path + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() &&
              ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), path.constData()) == 0;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.first(slash) : QByteArrayLiteral(".");
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    const QByteArray folder = argv[2];
    const QByteArray head = read_all(folder + "/EGAHEAD.CK1");
    const QByteArray latch = read_all(folder + "/EGALATCH.CK1");
    const QByteArray level = read_all(folder + "/LEVEL90.CK1");
    const QByteArray scores = read_all(argv[3]);
    if (head.isEmpty() || latch.isEmpty() || level.isEmpty() || scores.size() < 204)
        return 1;
    const game_graphics graphics = bench::plain_decode(head, latch, level);
    const QImage screen = bench::plain_screen(graphics, scores, bench::pictures_of(graphics));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!screen.save(&buffer, "PNG"))
        return 1;
    return write_flushed(argv[1], png) ? 0 : 1;
}

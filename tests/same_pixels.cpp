// Tells whether two pictures show the same pixels, whatever their formats: exit 0
// when they do, 1 naming the first pixel that differs, 2 when one cannot be read.
// QtGui's own image readers need no application object.
//
// Usage: quillrank_same_pixels PICTURE EXPECTED

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: quillrank_same_pixels PICTURE EXPECTED\n", stderr);
        return 2;
    }
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        if (!pictures[i].load(QString::fromLocal8Bit(argv[i + 1]))) {
            std::fprintf(stderr, "%s cannot be read as a picture\n", argv[i + 1]);
            return 2;
        }
        pictures[i] = pictures[i].convertToFormat(QImage::Format_RGB32);
    }
    const QImage &picture = pictures[0];
    const QImage &expected = pictures[1];
    if (picture.size() != expected.size()) {
        std::fprintf(stderr, "%s is %d x %d, not %d x %d\n", argv[1], picture.width(),
                     picture.height(), expected.width(), expected.height());
        return 1;
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != expected.pixel(x, y)) {
                std::fprintf(stderr, "%s differs at (%d, %d): #%06x, not #%06x\n", argv[1], x, y,
                             picture.pixel(x, y) & 0xffffffu, expected.pixel(x, y) & 0xffffffu);
                return 1;
            }
        }
    }
    return 0;
}

// The one reader of files: what a read gives of a file shorter or longer than its
// buffer, reads that go on where the last one ended, and the descriptors' reads at
// an offset, which leave the descriptor where it stood.

#include "file_access.h"
#include "file_access_posix.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace quillrank;

class test_file_access : public QObject {
    Q_OBJECT

private slots:
    void read_start_fills_the_buffer_or_reads_all_data();
    void read_start_fills_the_buffer_or_reads_all();
    void reads_go_on_where_the_last_ended();
    void a_read_at_an_offset_leaves_the_descriptor();
};

namespace {

QByteArray numbered(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void test_file_access::read_start_fills_the_buffer_or_reads_all_data()
{
    QTest::addColumn<int>("file_size");
    QTest::addColumn<int>("buffer_size");
    QTest::newRow("empty") << 0 << 204;
    QTest::newRow("shorter") << 100 << 204;
    QTest::newRow("exactly") << 204 << 204;
    QTest::newRow("longer") << 205 << 204;
    // More than one read of a pipe's or the system's usual size.
    QTest::newRow("large") << 300000 << 200000;
}

void test_file_access::read_start_fills_the_buffer_or_reads_all()
{
    QFETCH(int, file_size);
    QFETCH(int, buffer_size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray bytes = numbered(file_size);
    QVERIFY(write_file(path, bytes));
    QByteArray buffer(buffer_size, '\xEE');
    QString reason;
    const qsizetype got = read_start(path, buffer, reason);
    QCOMPARE(got, std::min<qsizetype>(file_size, buffer_size));
    QCOMPARE(buffer.first(got), bytes.first(got));
    QVERIFY(reason.isEmpty());
}

void test_file_access::reads_go_on_where_the_last_ended()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray bytes = numbered(1000);
    QVERIFY(write_file(path, bytes));
    auto opened = readable_file::open(path);
    QVERIFY(std::holds_alternative<readable_file>(opened));
    readable_file &file = std::get<readable_file>(opened);
    QCOMPARE(file.size(), 1000);
    QByteArray first(300, '\0');
    QByteArray rest(1000, '\0');
    QString reason;
    QCOMPARE(file.read(first, reason), 300);
    QCOMPARE(file.read(rest, reason), 700);
    QCOMPARE(first + rest.first(700), bytes);
    QCOMPARE(file.read(rest, reason), 0);
}

void test_file_access::a_read_at_an_offset_leaves_the_descriptor()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray bytes = numbered(500);
    QVERIFY(write_file(path, bytes));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::lseek(fd, 10, SEEK_SET), off_t(10));
    QByteArray buffer(600, '\0');
    int error = 0;
    QCOMPARE(read_fully(fd, buffer, 100, error), 400);
    QCOMPARE(buffer.first(400), bytes.sliced(100));
    QCOMPARE(::lseek(fd, 0, SEEK_CUR), off_t(10));
    QCOMPARE(read_fully(fd, buffer, std::nullopt, error), 490);
    QCOMPARE(buffer.first(490), bytes.sliced(10));
    ::close(fd);
    // A descriptor that cannot read gives the system's error.
    QCOMPARE(read_fully(fd, buffer, 0, error), -1);
    QCOMPARE(error, EBADF);
}

QTEST_GUILESS_MAIN(test_file_access)
#include "test_file_access.moc"

// The score data against the bytes of real score files: the layout, the reader, the
// writer, and what a failed load or save leaves behind.
//
// When QUILLRANK_FUZZ_SEEDS names a folder, every byte fixture built here is also
// written there, as seeds for the fuzz target.

#include "code_page.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A score file built byte by byte. Offsets are spelled out here rather than taken
// from the program, so a wrong offset there cannot hide behind the same one here.
struct image {
    QByteArray bytes;

    explicit image(qsizetype length = 204) : bytes(length, '\0') {}

    image &put(qsizetype at, QByteArrayView data)
    {
        for (qsizetype i = 0; i < data.size(); ++i)
            bytes[at + i] = data[i];
        return *this;
    }
    image &byte(qsizetype at, int value) { return put(at, QByteArray(1, char(value))); }
    image &score(int row, std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        const char le[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return put(4 * row, QByteArrayView(le, 4));
    }
    // The raw name field of a row: the name's bytes and whatever the game left after them.
    image &name(int row, QByteArrayView field) { return put(112 + 13 * row, field); }
    image &slot(int group_at, int row, int first, int second = 0)
    {
        return byte(group_at + 2 * row, first).byte(group_at + 2 * row + 1, second);
    }

    operator QByteArray() const { return bytes; }
};

// The four part groups as the file orders them, with the flag each one lands in.
struct part_group {
    const char *label;
    int at;
    part which;
};
constexpr part_group part_groups[] = {
    {"joystick", 28, joystick},
    {"car battery", 42, car_battery},
    {"everclear", 56, everclear},
    {"vacuum cleaner", 70, vacuum_cleaner},
};

void set_flags(score_table &table, const part_states &parts)
{
    for (int r = 0; r < row_count; ++r) {
        table.item1_flags[r] = parts[r][joystick];
        table.item2_flags[r] = parts[r][car_battery];
        table.item3_flags[r] = parts[r][vacuum_cleaner];
        table.item4_flags[r] = parts[r][everclear];
    }
}

// The item flags as parts, read here rather than through the program's own helper.
part_states flags_of(const score_table &table)
{
    part_states parts{};
    for (int r = 0; r < row_count; ++r) {
        parts[r] = {table.item1_flags[r], table.item2_flags[r], table.item3_flags[r],
                    table.item4_flags[r]};
    }
    return parts;
}

// Empty when the two are equal, else where they first differ.
QString byte_difference(const QByteArray &actual, const QByteArray &expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            return QStringLiteral("offset %1: %2, expected %3")
                .arg(i)
                .arg(quint8(actual[i]), 2, 16, QChar(u'0'))
                .arg(quint8(expected[i]), 2, 16, QChar(u'0'));
        }
    }
    if (actual.size() != expected.size())
        return QStringLiteral("length %1, expected %2").arg(actual.size()).arg(expected.size());
    return {};
}

#define COMPARE_BYTES(actual, expected)                                                            \
    do {                                                                                           \
        const QString diff_ = byte_difference((actual), (expected));                               \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)

// The name a game meant: the bytes before the first zero.
QByteArray before_zero(const QByteArray &field)
{
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hands a fixture to the fuzz target's seed corpus when one is being gathered.
void offer_seed(const QString &label, const QByteArray &bytes)
{
    const QString folder = qEnvironmentVariable("QUILLRANK_FUZZ_SEEDS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QString file = label;
    for (QChar &c : file) {
        if (!c.isLetterOrNumber())
            c = u'-';
    }
    write_file(folder + u'/' + file, bytes);
}

// Every entry below a folder with what it holds, to show what a call touched.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString key = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries[key] = "<link> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[key] = "<folder>";
        else if (info.isFile())
            entries[key] = read_file(info.filePath());
        else
            entries[key] = "<other>";
    }
    return entries;
}

// A table no load makes, so that whatever a load leaves alone shows.
score_table sentinel_table()
{
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("old %1").arg(r);
        table.scores[r] = 7000 + r;
        table.item1_flags[r] = r % 2 == 0;
        table.item2_flags[r] = r % 3 == 0;
        table.item3_flags[r] = r % 2 == 1;
        table.item4_flags[r] = r % 3 != 0;
        table.cities_saved[r] = std::uint8_t(40 + r);
    }
    table.new_table = true;
    return table;
}

// Whether row r of busy_k1_file has the part of group g (in file order): each group
// and each row with its own pattern, so that no two can be mixed up unseen.
bool busy_part(int row, int group)
{
    constexpr int held[row_count] = {0b0001, 0b0010, 0b0100, 0b1000, 0b0011, 0b0110, 0b1101};
    return (held[row] >> group) & 1;
}

// A file as a game leaves it after a few rounds: every field holds something.
QByteArray busy_k1_file()
{
    image file;
    for (int r = 0; r < row_count; ++r) {
        file.score(r, 90000 - 1000 * r).name(r, QByteArray("Row") + char('0' + r));
        for (int g = 0; g < part_count; ++g)
            file.slot(part_groups[g].at, r, busy_part(r, g) ? 1 : 0);
        file.slot(84, r, 200 + r, 9); // not a k1 field, but a reader of k2 would see it
    }
    return file;
}

// Characters the code page holds, from each of its ranges.
const QString storable_pool = QStringLiteral("ABCXYZabcxyz0189 !\"#~\x7F\x01\x1F") +
                              QStringLiteral(u"\u00A0\u00E9\u00FF\u00C6\u00DF") +
                              QStringLiteral(u"\u20AC\u0160\u0178\u2122\u201E\u02DC\u0192") +
                              QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D");

score_table random_table(quint32 seed, part_states &parts)
{
    QRandomGenerator random(seed);
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        const int length = random.bounded(13);
        for (int i = 0; i < length; ++i)
            table.names[r].append(storable_pool[random.bounded(int(storable_pool.size()))]);
        table.scores[r] = static_cast<std::int32_t>(random.generate());
        table.cities_saved[r] = std::uint8_t(random.bounded(256));
        for (int p = 0; p < part_count; ++p)
            parts[r][p] = random.bounded(2) == 1;
    }
    return table;
}

// The table a load of this kind makes from a table saved as that kind.
score_table as_loaded(score_table table, game_kind kind, const part_states &parts,
                      const score_table &before)
{
    set_flags(table, kind == game_kind::k1 ? parts : flags_of(before));
    if (kind != game_kind::k2)
        table.cities_saved = before.cities_saved;
    table.new_table = before.new_table;
    return table;
}

// Lowers the file-size limit for this process; the old limit comes back on scope exit.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_limit);
        old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_limit;
        lowered.rlim_cur = bytes;
        active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~file_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
    }
    file_size_limit(const file_size_limit &) = delete;
    file_size_limit &operator=(const file_size_limit &) = delete;
    bool active = false;

private:
    rlimit old_limit{};
    void (*old_handler)(int) = SIG_DFL;
};

class working_folder {
public:
    explicit working_folder(const QString &path) : old(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~working_folder() { QDir::setCurrent(old); }
    working_folder(const working_folder &) = delete;
    working_folder &operator=(const working_folder &) = delete;

private:
    QString old;
};

QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sets a file's modification time, to the nanosecond.
bool set_modified(const QString &path, std::int64_t ns)
{
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

std::int64_t modified_of(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The ways another program (the game, a copy) changes a score file behind the
// editor's back, each touching one part of the stamp only where it can.
enum class outside_change {
    none,
    in_place_new_time,
    renamed_over,
    grown_same_time,
    to_no_score_file
};

// Changes the file at path as `how` says, to hold bytes; false if that failed.
bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes)
{
    const std::int64_t was = modified_of(path);
    switch (how) {
    case outside_change::none:
        return true;
    case outside_change::in_place_new_time: {
        // The same file and length, written where it stands, a second later.
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() &&
               file.resize(bytes.size()) && (file.close(), set_modified(path, was + 1'000'000'000));
    }
    case outside_change::renamed_over: {
        // A new file of the same length and time, moved into place: only its inode is new.
        const QString temporary = path + u".new"_s;
        return write_file(temporary, bytes) && set_modified(temporary, was) &&
               ::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) == 0;
    }
    case outside_change::grown_same_time:
    case outside_change::to_no_score_file: {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size() &&
               (file.close(), set_modified(path, was));
    }
    }
    return false;
}

// ---- Saves as other users, in processes of their own

// Users and groups with no names, for the files of someone else.
constexpr uid_t other_user = 4321;
constexpr gid_t shared_group = 4242;  // one the saver is a member of
constexpr gid_t foreign_group = 4243; // one the saver is not

// Who a save in a child process runs as, and what that process may do.
struct child_setup {
    bool as_nobody = false;
    std::vector<gid_t> groups; // beside nobody's own
    rlim_t size_limit = RLIM_INFINITY;
    bool private_creation = false; // a file others could open may not be made
    bool no_unnamed_files = false; // O_TMPFILE is refused, as on some file systems
};

child_setup as_nobody()
{
    child_setup setup;
    setup.as_nobody = true;
    return setup;
}

child_setup creating_privately()
{
    child_setup setup;
    setup.private_creation = true;
    return setup;
}

struct child_report {
    bool saved = false;
    QStringList notices;
    QStringList warnings;
};

#if defined(__x86_64__)
// Makes every open whose flags hold one of flags and whose mode one of modes fail
// with error, for the rest of the process.
bool refuse_opens(__u32 flags, __u32 modes, int error)
{
    constexpr __u32 flags_at = offsetof(seccomp_data, args) + 2 * sizeof(__u64);
    constexpr __u32 mode_at = offsetof(seccomp_data, args) + 3 * sizeof(__u64);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags_at),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flags, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, mode_at),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, modes, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | __u32(error)),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

constexpr __u32 unnamed_flag = O_TMPFILE & ~O_DIRECTORY;

// Refuses every open that makes a file with any permission beyond the user's, so a
// file the save makes is never open to others, not even for a moment.
bool refuse_open_creation()
{
    if (!refuse_opens(O_CREAT | unnamed_flag, 077, EPERM))
        return false;
    // The filter must bite where the program's own opens go.
    errno = 0;
    return ::open("/nowhere/probe", O_WRONLY | O_CREAT, 0644) < 0 && errno == EPERM;
}

// As on a file system that makes no unnamed files.
bool refuse_unnamed_files()
{
    return refuse_opens(unnamed_flag, 07777, EOPNOTSUPP);
}
#endif

// Runs save in a child process set up as asked, and gives what it reported, or
// nullopt (with a failed check) if the child could not be set up or report.
std::optional<child_report> in_child(const child_setup &setup,
                                     const std::function<bool(notifier &)> &save)
{
    const passwd *nobody = ::getpwnam("nobody");
    if (setup.as_nobody && !nobody) {
        qWarning("there is no user \"nobody\"");
        return std::nullopt;
    }
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        if (setup.as_nobody && (::setgroups(setup.groups.size(), setup.groups.data()) != 0 ||
                                ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(3);
        if (setup.size_limit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{setup.size_limit, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(5);
        }
#if defined(__x86_64__)
        if ((setup.private_creation && !refuse_open_creation()) ||
            (setup.no_unnamed_files && !refuse_unnamed_files()))
            ::_exit(6);
#else
        if (setup.private_creation || setup.no_unnamed_files)
            ::_exit(6);
#endif
        // These saves are about how a file is replaced: the user has said Replace to
        // any question before it.
        recording_notifier notes;
        notes.replace = true;
        const bool saved = save(notes);
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        out << saved << notes.notices << notes.warnings;
        const bool sent = ::write(channel[1], report.constData(), size_t(report.size())) ==
                          ssize_t(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        qWarning("the child ended with status %d", status);
        return std::nullopt;
    }
    child_report got;
    QDataStream in(report);
    in >> got.saved >> got.notices >> got.warnings;
    return got;
}

// What a save must keep of a file: its mode, owner, group, names and extended
// attributes (its ACL among them).
struct file_facts {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t names = 0;
    QMap<QByteArray, QByteArray> attributes;
    bool operator==(const file_facts &) const = default;
};

char *toString(const file_facts &facts)
{
    QStringList attributes;
    for (auto it = facts.attributes.begin(); it != facts.attributes.end(); ++it)
        attributes << QString::fromLatin1(it.key() + '=' + it.value().toHex());
    return qstrdup(QStringLiteral("mode %1 owner %2 group %3 names %4 attributes {%5}")
                       .arg(facts.mode, 0, 8)
                       .arg(facts.owner)
                       .arg(facts.group)
                       .arg(facts.names)
                       .arg(attributes.join(u", "))
                       .toUtf8()
                       .constData());
}

file_facts facts_of(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    file_facts facts;
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return facts;
    facts = {info.st_mode & 07777, info.st_uid, info.st_gid, info.st_nlink, {}};
    char names[4096];
    const ssize_t length = ::listxattr(native.constData(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t size = ::getxattr(native.constData(), names + at, value, sizeof value);
        facts.attributes[names + at] = size < 0 ? "<unreadable>" : QByteArray(value, size);
    }
    return facts;
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access or _default:
// entries of tag, permissions and user or group.
QByteArray posix_acl(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray acl;
    QDataStream out(&acl, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(2); // the format's version
    for (const auto &[tag, permissions, id] : entries)
        out << quint16(tag) << quint16(permissions) << id;
    return acl;
}
constexpr quint32 acl_user_obj = 0x01, acl_user = 0x02, acl_group_obj = 0x04, acl_mask = 0x10,
                  acl_other = 0x20, acl_no_id = 0xFFFFFFFF;

bool set_attribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

bool set_owner(const QString &path, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::lchown(native.constData(), owner, group) == 0 &&
           ::chmod(native.constData(), mode) == 0;
}

// Undoes a bind mount, or an append-only flag, when the test ends.
class mounted {
public:
    explicit mounted(const QString &source, const QString &at) : at(QFile::encodeName(at))
    {
        active = ::mount(QFile::encodeName(source).constData(), this->at.constData(), nullptr,
                         MS_BIND, nullptr) == 0;
    }
    ~mounted()
    {
        if (active)
            ::umount2(at.constData(), MNT_DETACH);
    }
    mounted(const mounted &) = delete;
    mounted &operator=(const mounted &) = delete;
    bool active = false;

private:
    QByteArray at;
};

class append_only {
public:
    explicit append_only(const QString &folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags |= FS_APPEND_FL;
        active = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~append_only()
    {
        int flags = 0;
        if (active && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_APPEND_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    append_only(const append_only &) = delete;
    append_only &operator=(const append_only &) = delete;
    bool active = false;

private:
    int fd;
};

// What a link says, or nothing for an entry that is no link.
QString link_text(const QString &path)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, length));
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

class score_data_test : public QObject {
    Q_OBJECT

private slots:
    void layout_worked_example();
    void lengths_and_zero_regions_data();
    void lengths_and_zero_regions();
    void score_bytes_data();
    void score_bytes();
    void part_groups_both_ways();
    void part_slot_values_data();
    void part_slot_values();
    void cities_slot_data();
    void cities_slot();
    void name_fields_data();
    void name_fields();
    void short_and_long_files_data();
    void short_and_long_files();
    void writer_name_rules_data();
    void writer_name_rules();
    void game_like_files_data();
    void game_like_files();
    void random_table_round_trip_data();
    void random_table_round_trip();
    void tool_file_round_trip_data();
    void tool_file_round_trip();
    void every_name_byte_round_trips();
    void load_replaces_only_its_kind_data();
    void load_replaces_only_its_kind();
    void load_failure_data();
    void load_failure();
    void save_failure_data();
    void save_failure();
    void save_replaces_every_time_data();
    void save_replaces_every_time();
    void save_warns_when_the_folder_is_not_flushed();
    void save_keeps_what_the_file_had_data();
    void save_keeps_what_the_file_had();
    void save_follows_only_trusted_links_data();
    void save_follows_only_trusted_links();
    void save_makes_nothing_others_could_open_data();
    void save_makes_nothing_others_could_open();
    void save_in_an_append_only_folder_data();
    void save_in_an_append_only_folder();
    void next_save_clears_what_a_killed_save_left();
    void save_says_why_it_cannot_data();
    void save_says_why_it_cannot();
    void file_exists_cases_data();
    void file_exists_cases();
    void literal_path_touches_one_file_data();
    void literal_path_touches_one_file();
    void a_path_holding_a_zero_is_refused_data();
    void a_path_holding_a_zero_is_refused();
    void save_asks_before_replacing_what_is_no_score_file_data();
    void save_asks_before_replacing_what_is_no_score_file();
    void save_asks_when_the_file_changed_since_loaded_data();
    void save_asks_when_the_file_changed_since_loaded();
    void a_save_elsewhere_remembers_the_new_file();
    void a_refused_save_asks_nothing();

private:
    QTemporaryDir exists_dir;
};

// Row 2 of an episode 1 file: "ABC", 500, the joystick and the everclear. Item flags
// and cities in the table must not leak into the file.
void score_data_test::layout_worked_example()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    score_table table;
    table.names[2] = QStringLiteral("ABC");
    table.scores[2] = 500;
    table.item2_flags.fill(true);
    table.item3_flags.fill(true);
    table.cities_saved.fill(5);
    part_states parts{};
    parts[2][joystick] = true;
    parts[2][everclear] = true;

    const QString path = dir.filePath(QStringLiteral("worked.ck1"));
    recording_notifier notes;
    QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
    QCOMPARE(notes.notices, QStringList{data_saved_text});
    QVERIFY(notes.warnings.isEmpty());

    image expected;
    expected.put(8, "\xF4\x01\x00\x00"_ba)
        .put(32, "\x01\x00"_ba)
        .put(46, "\x00\x00"_ba)
        .put(60, "\x01\x00"_ba)
        .put(74, "\x00\x00"_ba)
        .put(88, "\x00\x00"_ba)
        .put(138, "ABC\0\0\0\0\0\0\0\0\0\0"_ba);
    const QByteArray written = read_file(path);
    COMPARE_BYTES(written, expected.bytes);
    offer_seed(QStringLiteral("worked-example-k1"), written);

    score_table loaded;
    QVERIFY(load_scores(loaded, path, game_kind::k1, notes));
    QCOMPARE(loaded.names[2], QStringLiteral("ABC"));
    QCOMPARE(loaded.scores[2], 500);
    QCOMPARE(flags_of(loaded), parts);
    QCOMPARE(notes.notices.last(), data_loaded_text);
}

void score_data_test::lengths_and_zero_regions_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<int>("length");
    QTest::newRow("k1") << game_kind::k1 << 204;
    QTest::newRow("k2") << game_kind::k2 << 204;
    QTest::newRow("k3") << game_kind::k3 << 203;
}

// Every field as full as it gets, saved over a longer file: whatever a kind does not
// carry, the padding, the 13th name bytes and the second slot bytes come out zero.
void score_data_test::lengths_and_zero_regions()
{
    QFETCH(game_kind, kind);
    QFETCH(int, length);

    score_table table;
    part_states parts{};
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("ABCDEFGHIJKL");
        table.scores[r] = -1;
        table.cities_saved[r] = 255;
        parts[r].fill(true);
    }
    set_flags(table, parts);

    image expected(length);
    for (int r = 0; r < row_count; ++r) {
        expected.score(r, -1).name(r, "ABCDEFGHIJKL");
        if (kind == game_kind::k1) {
            for (const part_group &g : part_groups)
                expected.slot(g.at, r, 1);
        }
        if (kind == game_kind::k2)
            expected.slot(84, r, 255);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full"));
    QVERIFY(write_file(path, QByteArray(1000, '\xAA')));
    recording_notifier notes;
    notes.replace = true; // a longer file is no score file: the user is asked first
    QVERIFY(save_scores(table, path, kind, parts, notes));
    QCOMPARE(notes.questions, QStringList{not_a_score_file_question(path, 1000)});
    const QByteArray written = read_file(path);
    QCOMPARE(written.size(), length);
    COMPARE_BYTES(written, expected.bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("full")});
}

void score_data_test::score_bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("score");
    QTest::newRow("-1") << "\xFF\xFF\xFF\xFF"_ba << -1;
    QTest::newRow("1000") << "\xE8\x03\x00\x00"_ba << 1000;
    QTest::newRow("lowest") << "\x00\x00\x00\x80"_ba << std::numeric_limits<int>::min();
    QTest::newRow("highest") << "\xFF\xFF\xFF\x7F"_ba << std::numeric_limits<int>::max();
    QTest::newRow("byte order") << "\x01\x02\x03\x04"_ba << 0x04030201;
}

// Each score both ways, in every row, beside other rows' scores.
void score_data_test::score_bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, score);
    for (int row = 0; row < row_count; ++row) {
        image file;
        for (int r = 0; r < row_count; ++r)
            file.score(r, r == row ? 0 : 11 * (r + 1));
        file.put(4 * row, bytes);
        offer_seed(QStringLiteral("score-%1-row%2").arg(QTest::currentDataTag()).arg(row), file);

        score_table table;
        decode_scores(file.bytes, game_kind::k3, table);
        for (int r = 0; r < row_count; ++r)
            QCOMPARE(table.scores[r], r == row ? score : 11 * (r + 1));
        COMPARE_BYTES(encode_scores(table, game_kind::k1, {}).left(28), file.bytes.left(28));
    }
}

// The file keeps the everclear before the vacuum cleaner. Each slot of each group,
// alone, in both directions.
void score_data_test::part_groups_both_ways()
{
    for (const part_group &g : part_groups) {
        for (int row = 0; row < row_count; ++row) {
            const QString where = QStringLiteral("%1, row %2").arg(g.label).arg(row);
            part_states parts{};
            parts[row][g.which] = true;
            const QByteArray expected = image().slot(g.at, row, 1);
            const QString diff = byte_difference(encode_scores({}, game_kind::k1, parts), expected);
            QVERIFY2(diff.isEmpty(), qPrintable(where + u": "_s + diff));

            score_table table;
            decode_scores(expected, game_kind::k1, table);
            QVERIFY2(flags_of(table) == parts, qPrintable(where));
        }
    }
}

void score_data_test::part_slot_values_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("present");
    QTest::newRow("00 00") << 0x00 << 0x00 << false;
    QTest::newRow("01 00") << 0x01 << 0x00 << true;
    QTest::newRow("02 00") << 0x02 << 0x00 << false;
    QTest::newRow("FF 00") << 0xFF << 0x00 << false;
    QTest::newRow("01 05") << 0x01 << 0x05 << true;
    QTest::newRow("00 01") << 0x00 << 0x01 << false;
}

// Only a first byte of exactly 1 means the part; the second byte means nothing.
void score_data_test::part_slot_values()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, present);
    image file;
    for (const part_group &g : part_groups) {
        for (int r = 0; r < row_count; ++r)
            file.slot(g.at, r, first, second);
    }
    offer_seed(QStringLiteral("slots-%1").arg(QTest::currentDataTag()), file);
    score_table table;
    decode_scores(file.bytes, game_kind::k1, table);
    part_states expected;
    for (auto &row : expected)
        row.fill(present);
    QCOMPARE(flags_of(table), expected);
}

void score_data_test::cities_slot_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cities");
    QTest::newRow("8 in row 3") << 3 << 8;
    QTest::newRow("200 in row 0") << 0 << 200;
    QTest::newRow("255 in row 6") << 6 << 255;
}

// Cities pass unchanged both ways; the slot's second byte is neither read nor written.
void score_data_test::cities_slot()
{
    QFETCH(int, row);
    QFETCH(int, cities);
    score_table table;
    table.cities_saved[row] = std::uint8_t(cities);
    const QByteArray expected = image().slot(84, row, cities);
    COMPARE_BYTES(encode_scores(table, game_kind::k2, {}), expected);

    const QByteArray file = image().slot(84, row, cities, 0x33);
    offer_seed(QStringLiteral("cities-%1").arg(QTest::currentDataTag()), file);
    score_table loaded;
    decode_scores(file, game_kind::k2, loaded);
    for (int r = 0; r < row_count; ++r)
        QCOMPARE(int(loaded.cities_saved[r]), r == row ? cities : 0);
}

void score_data_test::name_fields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero first, old letters after") << "\0ORTENSIA\0\0\0\0"_ba << QString();
    QTest::newRow("41 42 00 43 44") << "AB\0CD\0\0\0\0\0\0\0\0"_ba << QStringLiteral("AB");
    QTest::newRow("leftover tail") << "JUNE\0HOLT\0\0\0\0"_ba << QStringLiteral("JUNE");
    QTest::newRow("12 letters, zero 13th") << "FREDERICKSON\0"_ba << QStringLiteral("FREDERICKSON");
    QTest::newRow("12 letters, letter 13th")
        << "ABCDEFGHIJKLM"_ba << QStringLiteral("ABCDEFGHIJKL");
    QTest::newRow("13 bytes FF") << QByteArray(13, '\xFF') << QString(12, QChar(0xFF));
    QTest::newRow("one letter") << "Q\0\0\0\0\0\0\0\0\0\0\0\0"_ba << QStringLiteral("Q");
    QTest::newRow("code page")
        << "\x80\x81\x8D\x8F\x90\x9D\x9F\xE9\x01 \x7F\0\0"_ba
        << QStringLiteral(u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00E9\u0001 \u007F");
}

// A field's bytes, put in every row in turn, with every other row holding a
// 12-letter name right up to its 13th byte.
void score_data_test::name_fields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    for (int row = 0; row < row_count; ++row) {
        image file;
        for (int r = 0; r < row_count; ++r)
            file.name(r, "MNOPQRSTUVWX\x01");
        file.name(row, field);
        offer_seed(QStringLiteral("name-%1-row%2").arg(QTest::currentDataTag()).arg(row), file);

        score_table table = sentinel_table();
        decode_scores(file.bytes, game_kind::k3, table);
        for (int r = 0; r < row_count; ++r) {
            QCOMPARE(table.names[r], r == row ? name : QStringLiteral("MNOPQRSTUVWX"));
            QVERIFY(!table.names[r].contains(QChar(0)));
        }
    }
}

void score_data_test::short_and_long_files_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("same_as");

    const QByteArray full = image().score(0, 1234).name(0, "ALPHA").name(6, "OMEGALONGEST");
    QTest::newRow("empty") << QByteArray() << image().bytes;
    QTest::newRow("half a score") << "\x10\x27"_ba << image().score(0, 10000).bytes;
    QTest::newRow("cut inside a name")
        << full.left(114) << image().score(0, 1234).name(0, "AL").bytes;
    QTest::newRow("ends after the last read byte") << full.left(202) << full;
    QTest::newRow("k3 length") << full.left(203) << full;
    QTest::newRow("long tail of junk") << full + QByteArray(1 << 16, '\x7A') << full;
}

// Missing bytes count as zero, and nothing past the last name byte is read.
void score_data_test::short_and_long_files()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, same_as);
    offer_seed(QStringLiteral("length-%1").arg(QTest::currentDataTag()), file.left(4096));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scores"));
    QVERIFY(write_file(path, file));
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        score_table loaded = sentinel_table();
        score_table expected = sentinel_table();
        decode_scores(same_as, kind, expected);
        recording_notifier notes;
        QVERIFY(load_scores(loaded, path, kind, notes));
        QCOMPARE(loaded, expected);
        QCOMPARE(notes.notices, QStringList{data_loaded_text});
    }
}

void score_data_test::writer_name_rules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("empty") << QString() << QByteArray(13, '\0');
    QTest::newRow("12 letters") << QStringLiteral("ABCDEFGHIJKL") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("too long") << QStringLiteral("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("no code") << QStringLiteral(u"a\u4E2Db\u0080") << "a?b?\0\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("outside the BMP")
        << QStringLiteral(u"x\U0001F600y") << "x?y\0\0\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("13 characters, last outside the BMP")
        << QStringLiteral(u"ABCDEFGHIJKL\U0001F600") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("zero character")
        << QStringLiteral(u"ab") + QChar(0) + u"cd"_s << "ab?cd\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("code page") << QStringLiteral(u"\u20AC\u0178\u00E9\u2122\u0090")
                               << "\x80\x9F\xE9\x99\x90\0\0\0\0\0\0\0\0"_ba;
}

// A name takes at most 12 bytes, never a zero byte, and '?' where the code page
// has no code; the field's other bytes stay zero.
void score_data_test::writer_name_rules()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    score_table table;
    table.names[5] = name;
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        const QByteArray bytes = encode_scores(table, kind, {});
        COMPARE_BYTES(bytes.mid(112 + 13 * 5, 13), field);
        COMPARE_BYTES(bytes.mid(112 + 13 * 6), QByteArray(bytes.size() - 190, '\0'));
    }
}

void score_data_test::game_like_files_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<score_table>("table");
    QTest::addColumn<QByteArray>("saved");

    {
        // The table a game makes when there is no score file: one score, names repeating.
        const char *names[] = {"Ada", "Bertrand", "Cy!", "Ada", "Bertrand", "Cy!", "Ada"};
        image file(203);
        score_table table;
        for (int r = 0; r < row_count; ++r) {
            file.score(r, 100).name(r, names[r]);
            table.names[r] = QString::fromLatin1(names[r]);
            table.scores[r] = 100;
        }
        QTest::newRow("k3 fresh table") << game_kind::k3 << file.bytes << table << file.bytes;
    }
    {
        // Rows pushed down by a zero-terminated copy: an empty name over "SOLDE", and
        // "ISOLDE" over the tail of an older, longer name.
        const std::int32_t scores[] = {250000, 120500, 99000, 98000, 65000, 43000, 12000};
        const QByteArray fields[] = {"ISOLDE"_ba, "ISOLDE"_ba, "\0SOLDE"_ba,      "ISOLDE"_ba,
                                     "ISOLDE"_ba, "ISOLDE"_ba, "ISOLDE\0INGER"_ba};
        image file, saved;
        score_table table;
        part_states parts{};
        for (int r = 0; r < row_count; ++r) {
            const QByteArray name = before_zero(fields[r]);
            file.score(r, scores[r]).name(r, fields[r]);
            saved.score(r, scores[r]).name(r, name);
            table.scores[r] = scores[r];
            table.names[r] = QString::fromLatin1(name);
            for (const part_group &g : part_groups) {
                parts[r][g.which] = (r * 5 + g.at) % 4 < 2;
                file.slot(g.at, r, parts[r][g.which]);
                saved.slot(g.at, r, parts[r][g.which]);
            }
        }
        set_flags(table, parts);
        QTest::newRow("k1 parts and leftovers")
            << game_kind::k1 << file.bytes << table << saved.bytes;
    }
    {
        // 12-letter names up to the 13th byte, a cities count, letters after a zero.
        image file, saved;
        score_table table;
        const QByteArray fields[] = {"LONGESTNAMES"_ba, "ANOTHERTWELV"_ba, "SHORT\0e"_ba,
                                     "Ada\0e"_ba,       "Bertrand"_ba,     "Cy!"_ba,
                                     "Ada\0e"_ba};
        const std::int32_t scores[] = {148000, 41100, 4600, 100, 100, 100, 100};
        for (int r = 0; r < row_count; ++r) {
            const QByteArray name = before_zero(fields[r]);
            file.score(r, scores[r]).name(r, fields[r]);
            saved.score(r, scores[r]).name(r, name);
            table.scores[r] = scores[r];
            table.names[r] = QString::fromLatin1(name);
        }
        file.slot(84, 0, 2);
        saved.slot(84, 0, 2);
        table.cities_saved[0] = 2;
        QTest::newRow("k2 long names and cities")
            << game_kind::k2 << file.bytes << table << saved.bytes;
    }
}

// Files shaped like the games' own: they read as the game meant them, and saving
// them again writes the same rows with the leftovers cleared.
void score_data_test::game_like_files()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(score_table, table);
    QFETCH(QByteArray, saved);
    offer_seed(QStringLiteral("game-like-%1").arg(QTest::currentDataTag()), file);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GAME.CKx"));
    QVERIFY(write_file(path, file));
    recording_notifier notes;
    score_table loaded;
    QVERIFY(file_exists(path));
    QVERIFY(load_scores(loaded, path, kind, notes));
    QCOMPARE(loaded, table);

    QVERIFY(save_scores(loaded, path, kind, parts_from_flags(loaded), notes));
    COMPARE_BYTES(read_file(path), saved);
    QCOMPARE(notes.notices, (QStringList{data_loaded_text, data_saved_text}));
    QVERIFY(notes.warnings.isEmpty());
}

void score_data_test::random_table_round_trip_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("k1") << game_kind::k1 << 0x6b31u;
    QTest::newRow("k2") << game_kind::k2 << 0x6b32u;
    QTest::newRow("k3") << game_kind::k3 << 0x6b33u;
}

// A table saved and loaded comes back as it was, in the fields the kind carries.
void score_data_test::random_table_round_trip()
{
    QFETCH(game_kind, kind);
    QFETCH(quint32, seed);
    part_states parts{};
    const score_table table = random_table(seed, parts);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random"));
    recording_notifier notes;
    QVERIFY(save_scores(table, path, kind, parts, notes));
    offer_seed(QStringLiteral("random-%1").arg(QTest::currentDataTag()), read_file(path));

    const score_table before = sentinel_table();
    score_table loaded = before;
    QVERIFY(load_scores(loaded, path, kind, notes));
    QCOMPARE(loaded, as_loaded(table, kind, parts, before));
}

void score_data_test::tool_file_round_trip_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::newRow("k1") << game_kind::k1;
    QTest::newRow("k2") << game_kind::k2;
    QTest::newRow("k3") << game_kind::k3;
}

// A file this program wrote, loaded and saved again (episode 1 with the boxes the
// editor would show after the load), is the same file byte for byte.
void score_data_test::tool_file_round_trip()
{
    QFETCH(game_kind, kind);
    part_states parts{};
    const score_table table = random_table(0x5eedu + quint32(kind), parts);

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    recording_notifier notes;
    QVERIFY(save_scores(table, first, kind, parts, notes));

    score_table loaded = sentinel_table();
    QVERIFY(load_scores(loaded, first, kind, notes));
    const part_states shown = kind == game_kind::k1 ? parts_from_flags(loaded) : part_states{};
    QVERIFY(save_scores(loaded, second, kind, shown, notes));
    COMPARE_BYTES(read_file(second), read_file(first));
}

// Every byte 1 to 255 reads as one character and is written back as that byte.
void score_data_test::every_name_byte_round_trips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes"));
    for (int first = 1; first <= 255; first += row_count * 12) {
        image file(203);
        int next = first;
        for (int r = 0; r < row_count && next <= 255; ++r) {
            QByteArray field;
            for (int i = 0; i < 12 && next <= 255; ++i)
                field.append(char(next++));
            file.name(r, field);
        }
        offer_seed(QStringLiteral("name-bytes-from-%1").arg(first), file);
        QVERIFY(write_file(path, file));

        recording_notifier notes;
        score_table table;
        QVERIFY(load_scores(table, path, game_kind::k3, notes));
        int characters = 0;
        for (const QString &name : table.names) {
            characters += int(name.size());
            for (const QChar c : name)
                QVERIFY2(code_page::can_store(c.unicode()),
                         qPrintable(QString::number(c.unicode())));
        }
        QCOMPARE(characters, next - first);
        QVERIFY(save_scores(table, path, game_kind::k3, {}, notes));
        COMPARE_BYTES(read_file(path), file.bytes);
    }
}

void score_data_test::load_replaces_only_its_kind_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::newRow("k1") << game_kind::k1;
    QTest::newRow("k2") << game_kind::k2;
    QTest::newRow("k3 (an episode 1 file)") << game_kind::k3;
}

// Names and scores always; the parts only for k1, the cities only for k2; never
// new_table. The file holds parts and cities, both unlike those of the old table.
void score_data_test::load_replaces_only_its_kind()
{
    QFETCH(game_kind, kind);
    const QByteArray file = busy_k1_file();
    offer_seed(QStringLiteral("busy-k1"), file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.ck1"));
    QVERIFY(write_file(path, file));

    const score_table before = sentinel_table();
    score_table expected = before;
    part_states file_parts{};
    for (int r = 0; r < row_count; ++r) {
        expected.names[r] = QStringLiteral("Row%1").arg(r);
        expected.scores[r] = 90000 - 1000 * r;
        if (kind == game_kind::k2)
            expected.cities_saved[r] = std::uint8_t(200 + r);
        for (int g = 0; g < part_count; ++g)
            file_parts[r][part_groups[g].which] = busy_part(r, g);
    }
    QVERIFY(file_parts != flags_of(before));
    if (kind == game_kind::k1)
        set_flags(expected, file_parts);

    for (bool new_table : {true, false}) {
        score_table loaded = before;
        loaded.new_table = new_table;
        expected.new_table = new_table;
        recording_notifier notes;
        QVERIFY(load_scores(loaded, path, kind, notes));
        QCOMPARE(loaded, expected);
        QCOMPARE(notes.notices, QStringList{data_loaded_text});
        QVERIFY(notes.warnings.isEmpty());
    }
}

enum class load_blocker { nothing, folder, pipe };

void score_data_test::load_failure_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<load_blocker>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("vanished") << u"gone.ck1"_s << load_blocker::nothing << system_reason(ENOENT);
    QTest::newRow("a folder") << u"folder.ck1"_s << load_blocker::folder << system_reason(EISDIR);
    QTest::newRow("under a file") << u"plain/scores.ck1"_s << load_blocker::nothing
                                  << system_reason(ENOTDIR);
    // Put where the file was after file_exists, or handed straight to the loader: read
    // as an empty file, it would wipe the table. A pipe with no writer must not hold
    // the program up either.
    QTest::newRow("a pipe") << u"pipe"_s << load_blocker::pipe << u"This is not a regular file."_s;
    QTest::newRow("a device") << u"/dev/null"_s << load_blocker::nothing
                              << u"This is not a regular file."_s;
}

// A load that cannot read leaves the table exactly as it was and says why.
void score_data_test::load_failure()
{
    QFETCH(QString, entry);
    QFETCH(load_blocker, what);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath(QStringLiteral("plain")), busy_k1_file()));
    const QString path = entry.startsWith(u'/') ? entry : dir.filePath(entry);
    if (what == load_blocker::folder)
        QVERIFY(QDir().mkpath(path));
    if (what == load_blocker::pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(!file_exists(path));

    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        score_table table = sentinel_table();
        recording_notifier notes;
        QVERIFY(!load_scores(table, path, kind, notes));
        QCOMPARE(table, sentinel_table());
        QVERIFY(notes.notices.isEmpty());
        QCOMPARE(notes.warnings,
                 QStringList{u"The file could not be read:\n%1\n\n%2"_s.arg(path, reason)});
    }
}

enum class blocker {
    folder_at_path,
    pipe_at_path,
    missing_folder,
    under_a_file,
    cut_short,
    name_too_long
};

void score_data_test::save_failure_data()
{
    QTest::addColumn<blocker>("what");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("reason");
    QTest::newRow("a folder at the path")
        << blocker::folder_at_path << QStringLiteral("taken.ck1") << 0;
    // Replacing a pipe or device with a score file would do harm; writing into it
    // would lose the table.
    QTest::newRow("a pipe at the path") << blocker::pipe_at_path << QStringLiteral("pipe.ck1") << 0;
    QTest::newRow("missing folder")
        << blocker::missing_folder << QStringLiteral("nowhere/new.ck1") << ENOENT;
    QTest::newRow("under a regular file")
        << blocker::under_a_file << QStringLiteral("old.ck1/new.ck1") << ENOTDIR;
    QTest::newRow("write cut short") << blocker::cut_short << QStringLiteral("old.ck1") << EFBIG;
    QTest::newRow("name too long for a folder entry")
        << blocker::name_too_long << QString(256, u'n') << ENAMETOOLONG;
}

// A save that fails says so, with the path and the system's reason, and leaves the
// folder exactly as it was: old file intact, no temporary file.
void score_data_test::save_failure()
{
    QFETCH(blocker, what);
    QFETCH(QString, entry);
    QFETCH(int, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old_file = busy_k1_file();
    QVERIFY(write_file(dir.filePath(QStringLiteral("old.ck1")), old_file));
    const QString path = dir.filePath(entry);
    if (what == blocker::folder_at_path) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(write_file(path + u"/inside"_s, "kept"));
    }
    if (what == blocker::pipe_at_path)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const auto before = snapshot(dir.path());

    part_states parts{};
    const score_table table = random_table(17, parts);
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        recording_notifier notes;
        bool saved = true;
        {
            // The limit sits below the file's length, so the write is cut in the middle.
            std::optional<file_size_limit> limit;
            if (what == blocker::cut_short) {
                limit.emplace(100);
                QVERIFY(limit->active);
            }
            saved = save_scores(table, path, kind, parts, notes);
        }
        QVERIFY(!saved);
        QVERIFY2(!notes.notices.contains(data_saved_text), qPrintable(notes.notices.join(u',')));
        QCOMPARE(notes.warnings.size(), 1);
        const QString warning = notes.warnings[0];
        QVERIFY2(warning.contains(path), qPrintable(warning));
        if (reason != 0)
            QVERIFY2(warning.contains(system_reason(reason)), qPrintable(warning));
        QVERIFY2(!warning.contains(u"Unknown error"_s), qPrintable(warning));
        QCOMPARE(snapshot(dir.path()), before);
    }
    COMPARE_BYTES(read_file(dir.filePath(QStringLiteral("old.ck1"))), old_file);
}

enum class old_entry { none, file, link_to_file };

void score_data_test::save_replaces_every_time_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<old_entry>("old");
    QTest::addColumn<int>("mode"); // of the old file; -1: a new file's
    QTest::newRow("new file") << QStringLiteral("SCORES.CK1") << old_entry::none << -1;
    QTest::newRow("old file") << QStringLiteral("SCORES.CK1") << old_entry::file << 0644;
    QTest::newRow("old file's permissions kept")
        << QStringLiteral("SCORES.CK1") << old_entry::file << 0640;
    QTest::newRow("old file kept from others") << QStringLiteral("x") << old_entry::file << 0600;
    // A temporary name made from names this long would be too long for a folder entry.
    QTest::newRow("name of 249 bytes") << QString(249, u'a') << old_entry::file << 0644;
    QTest::newRow("name of 255 bytes, new") << QString(255, u'b') << old_entry::none << -1;
    QTest::newRow("name of 255 bytes, old") << QString(255, u'b') << old_entry::file << 0644;
    QTest::newRow("name of 255 bytes in letters of two")
        << QString(127, u'\u00E9') + u'c' << old_entry::file << 0644;
    QTest::newRow("link to the file")
        << QStringLiteral("link.ck1") << old_entry::link_to_file << 0644;
}

// Saving again and again over the same path replaces the file each time, keeps its
// permissions and leaves nothing else in the folder; a link is written through.
void score_data_test::save_replaces_every_time()
{
    QFETCH(QString, name);
    QFETCH(old_entry, old);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QString file = path; // where the bytes land
    if (old == old_entry::link_to_file) {
        file = dir.filePath(QStringLiteral("target.ck1"));
        QVERIFY(QFile::link(file, path));
    }
    if (old != old_entry::none) {
        QVERIFY(write_file(file, busy_k1_file()));
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = int(0666 & ~mask);
    }

    for (int round = 0; round < 3; ++round) {
        for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
            part_states parts{};
            const score_table table = random_table(quint32(round * 3 + int(kind)), parts);
            recording_notifier notes;
            QVERIFY2(save_scores(table, path, kind, parts, notes),
                     qPrintable(notes.warnings.join(u'\n')));
            QCOMPARE(notes.notices, QStringList{data_saved_text});
            COMPARE_BYTES(read_file(file), encode_scores(table, kind, parts));

            QStringList entries{QFileInfo(path).fileName()};
            if (old == old_entry::link_to_file)
                entries << QStringLiteral("target.ck1");
            entries.sort();
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot,
                                    QDir::Name),
                     entries);
            if (old == old_entry::link_to_file)
                QCOMPARE(QFileInfo(path).symLinkTarget(), file);
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), mode);
        }
    }
}

// The new file is complete, but its folder could not be flushed, so a power cut now
// could still bring back the old file: the user is told so instead of "Data saved!".
// A folder that may be written but not read is one whose entries cannot be flushed.
void score_data_test::save_warns_when_the_folder_is_not_flushed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK3"));
    part_states parts{};
    const score_table table = random_table(5, parts);
    const QByteArray folder = QFile::encodeName(dir.path());

    // Root reads any folder, so the save runs as nobody in a process of its own.
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody)
        QSKIP("running as root, and there is no user \"nobody\" to save as");
    if (::geteuid() == 0)
        QCOMPARE(::chown(folder.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QCOMPARE(::chmod(folder.constData(), 0300), 0);

    child_setup setup;
    setup.as_nobody = ::geteuid() == 0;
    const auto report = in_child(setup, [&](notifier &notes) {
        return save_scores(table, path, game_kind::k3, parts, notes);
    });
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    QVERIFY(report);
    const auto &[saved, notices, warnings] = *report;
    QVERIFY(!saved);
    QCOMPARE(notices, QStringList());
    QCOMPARE(
        warnings,
        QStringList{u"The file was written, but it may not be safely on disk yet:\n%1\n\n%2"_s.arg(
            path, system_reason(EACCES))});
    COMPARE_BYTES(read_file(path), encode_scores(table, game_kind::k3, parts));
}

enum class keeping {
    group_of_the_saver,
    owner_for_root,
    acl,
    no_acl_in_a_default_acl_folder,
    user_attributes,
    hard_link,
    foreign_group,
    other_owner_in_a_sticky_folder,
    folder_of_root,
    bind_mount
};

void score_data_test::save_keeps_what_the_file_had_data()
{
    QTest::addColumn<keeping>("setting");
    QTest::addColumn<bool>("cut");    // the write is cut short by a file-size limit
    QTest::addColumn<QString>("why"); // why the file is written in place; %1 its folder
    const struct {
        const char *name;
        keeping setting;
        const char *why;
    } cases[] = {
        {"the group, one of the saver's", keeping::group_of_the_saver, ""},
        {"another user's file, saved by root", keeping::owner_for_root, ""},
        {"an ACL", keeping::acl, ""},
        {"no ACL, in a folder with a default ACL", keeping::no_acl_in_a_default_acl_folder, ""},
        {"user attributes", keeping::user_attributes, ""},
        {"hard links", keeping::hard_link,
         "The file has 2 names (hard links), and a new file would have only one of them"},
        {"a group not the saver's", keeping::foreign_group,
         "The file's group 4243 is not one of yours, and a new file would have another group"},
        {"another user's file in a sticky folder", keeping::other_owner_in_a_sticky_folder,
         "The file belongs to root, and in the folder %1 only a file's owner may replace it"},
        {"a writable file in a folder of root's", keeping::folder_of_root,
         "You may not write in the folder %1"},
        {"a bind-mounted file", keeping::bind_mount,
         "The file is mounted at this path from another place (a bind mount), and a mounted file "
         "cannot be replaced by a new one"},
    };
    for (const auto &c : cases) {
        QTest::newRow(c.name) << c.setting << false << QString::fromUtf8(c.why);
        QTest::addRow("%s, write cut short", c.name)
            << c.setting << true << QString::fromUtf8(c.why);
    }
}

// A save keeps the mode, owner, group, ACL, extended attributes and names of the
// file it replaces. Where a new file cannot have them all, the file is written in
// place, and a write in place that fails puts the old bytes back and says why the
// file was written in place.
void score_data_test::save_keeps_what_the_file_had()
{
    QFETCH(keeping, setting);
    QFETCH(bool, cut);
    QFETCH(QString, why);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can make the files of other users here, as \"nobody\"");
    const uid_t saver = nobody->pw_uid;
    const gid_t saver_group = nobody->pw_gid;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QStringList names{u"SCORES.CK1"_s};
    QVERIFY(write_file(path, busy_k1_file()));
    child_setup setup;
    std::optional<mounted> mount;
    switch (setting) {
    case keeping::group_of_the_saver:
        setup.as_nobody = true;
        setup.groups = {shared_group};
        QVERIFY(set_owner(folder, saver, saver_group, 0755));
        QVERIFY(set_owner(path, saver, shared_group, 0640));
        break;
    case keeping::owner_for_root:
        QVERIFY(set_owner(path, saver, saver_group, 0604));
        break;
    case keeping::acl:
        QVERIFY(set_attribute(path, "system.posix_acl_access",
                              posix_acl({{acl_user_obj, 6, acl_no_id},
                                         {acl_user, 6, saver},
                                         {acl_group_obj, 4, acl_no_id},
                                         {acl_mask, 6, acl_no_id},
                                         {acl_other, 0, acl_no_id}})));
        break;
    case keeping::no_acl_in_a_default_acl_folder:
        QVERIFY(set_attribute(folder, "system.posix_acl_default",
                              posix_acl({{acl_user_obj, 7, acl_no_id},
                                         {acl_user, 7, saver},
                                         {acl_group_obj, 5, acl_no_id},
                                         {acl_mask, 7, acl_no_id},
                                         {acl_other, 5, acl_no_id}})));
        break;
    case keeping::user_attributes:
        setup.as_nobody = true;
        QVERIFY(set_owner(folder, saver, saver_group, 0755));
        QVERIFY(set_owner(path, saver, saver_group, 0644));
        QVERIFY(set_attribute(path, "user.origin", "keen"));
        QVERIFY(set_attribute(path, "user.empty", {}));
        break;
    case keeping::hard_link:
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(dir.filePath(u"OTHER.CK1"_s)).constData()),
                 0);
        names << u"OTHER.CK1"_s;
        break;
    case keeping::foreign_group:
        setup.as_nobody = true;
        QVERIFY(set_owner(folder, saver, saver_group, 0755));
        QVERIFY(set_owner(path, saver, foreign_group, 0664));
        break;
    case keeping::other_owner_in_a_sticky_folder:
        setup.as_nobody = true;
        QVERIFY(set_owner(folder, 0, 0, 01777));
        QVERIFY(set_owner(path, 0, 0, 0666));
        break;
    case keeping::folder_of_root:
        setup.as_nobody = true;
        QVERIFY(set_owner(folder, 0, 0, 0755));
        QVERIFY(set_owner(path, saver, saver_group, 0644));
        break;
    case keeping::bind_mount:
        QVERIFY(QDir(folder).mkdir(u"elsewhere"_s));
        QVERIFY(write_file(dir.filePath(u"elsewhere/SCORES.CK1"_s), busy_k1_file()));
        mount.emplace(dir.filePath(u"elsewhere/SCORES.CK1"_s), path);
        if (!mount->active)
            QSKIP("a bind mount is refused here");
        names << u"elsewhere/SCORES.CK1"_s;
        break;
    }
    const file_facts before = facts_of(path);
    auto expected = snapshot(folder);
    if (cut)
        setup.size_limit = 100; // below the file's length, so the write stops in the middle

    part_states parts{};
    const score_table table = random_table(23, parts);
    const auto report = in_child(setup, [&](notifier &notes) {
        return save_scores(table, path, game_kind::k1, parts, notes);
    });
    QVERIFY(report);
    if (!cut) {
        QVERIFY2(report->saved, qPrintable(report->warnings.join(u'\n')));
        QCOMPARE(report->notices, QStringList{data_saved_text});
        QCOMPARE(report->warnings, QStringList());
        for (const QString &name : names)
            expected[name] = encode_scores(table, game_kind::k1, parts);
    } else {
        QVERIFY(!report->saved);
        QCOMPARE(report->notices, QStringList());
        QCOMPARE(report->warnings.size(), 1);
        const QString &warning = report->warnings[0];
        QVERIFY2(warning.startsWith(u"The file could not be saved:\n%1\n\n"_s.arg(path)),
                 qPrintable(warning));
        QVERIFY2(warning.contains(system_reason(EFBIG)), qPrintable(warning));
        if (!why.isEmpty()) {
            QVERIFY2(warning.contains(QString(why).replace(u"%1"_s, folder) +
                                      u", so Quillrank wrote it in place."_s),
                     qPrintable(warning));
            QVERIFY2(warning.endsWith(u"The old contents were put back."_s), qPrintable(warning));
        }
    }
    QCOMPARE(snapshot(folder), expected);
    QCOMPARE(facts_of(path), before);
}

enum class link_owner { saver, root, other };
enum class link_to { notes, another_users_link, nothing_relative, nothing_absolute };

void score_data_test::save_follows_only_trusted_links_data()
{
    QTest::addColumn<link_owner>("owner");
    QTest::addColumn<bool>("folder_of_the_other"); // else root's, like /tmp
    QTest::addColumn<link_to>("target");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link") << link_owner::other << false << link_to::notes << false;
    QTest::newRow("the saver's link") << link_owner::saver << false << link_to::notes << true;
    QTest::newRow("root's link") << link_owner::root << false << link_to::notes << true;
    QTest::newRow("the link of the folder's owner")
        << link_owner::other << true << link_to::notes << true;
    QTest::newRow("the saver's link to another user's link")
        << link_owner::saver << false << link_to::another_users_link << false;
    QTest::newRow("a dangling link, relative")
        << link_owner::saver << false << link_to::nothing_relative << true;
    QTest::newRow("a dangling link, absolute")
        << link_owner::saver << false << link_to::nothing_absolute << true;
    QTest::newRow("another user's dangling link")
        << link_owner::other << false << link_to::nothing_absolute << false;
}

// In a shared folder, a link at the save path that another user put there is not
// followed, so it cannot make a save replace one of the saver's own files; a link
// of the saver's, of root's or of the folder's owner is, and a dangling one gets
// its file made, the link staying a link.
void score_data_test::save_follows_only_trusted_links()
{
    QFETCH(link_owner, owner);
    QFETCH(bool, folder_of_the_other);
    QFETCH(link_to, target);
    QFETCH(bool, followed);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can make the links of other users here, as \"nobody\"");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(set_owner(dir.path(), 0, 0, 0755));
    const QDir top(dir.path());
    QVERIFY(top.mkdir(u"shared"_s) && top.mkdir(u"home"_s));
    QVERIFY(set_owner(top.filePath(u"shared"_s), folder_of_the_other ? other_user : 0, 0, 01777));
    QVERIFY(set_owner(top.filePath(u"home"_s), nobody->pw_uid, nobody->pw_gid, 0755));
    const QString notes_path = top.filePath(u"home/notes.txt"_s);
    QVERIFY(write_file(notes_path, "my notes"));
    QVERIFY(set_owner(notes_path, nobody->pw_uid, nobody->pw_gid, 0644));

    const QString path = top.filePath(u"shared/SCORES.CK2"_s);
    const QString relay = top.filePath(u"shared/relay"_s);
    QString written = notes_path; // where the bytes land when the link is followed
    QString link_target = notes_path;
    QString refused = path; // the link named when it is not
    switch (target) {
    case link_to::notes:
        break;
    case link_to::another_users_link:
        QCOMPARE(::symlink(QFile::encodeName(notes_path).constData(),
                           QFile::encodeName(relay).constData()),
                 0);
        QCOMPARE(::lchown(QFile::encodeName(relay).constData(), other_user, 0), 0);
        link_target = u"relay"_s;
        refused = relay;
        break;
    case link_to::nothing_relative:
        link_target = u"../home/new.ck2"_s;
        written = top.filePath(u"home/new.ck2"_s);
        break;
    case link_to::nothing_absolute:
        written = link_target = top.filePath(u"home/new.ck2"_s);
        break;
    }
    QCOMPARE(
        ::symlink(QFile::encodeName(link_target).constData(), QFile::encodeName(path).constData()),
        0);
    const uid_t link_uid = owner == link_owner::saver  ? nobody->pw_uid
                           : owner == link_owner::root ? 0
                                                       : other_user;
    QCOMPARE(::lchown(QFile::encodeName(path).constData(), link_uid, 0), 0);
    auto expected = snapshot(dir.path());

    part_states parts{};
    const score_table table = random_table(29, parts);
    const auto report = in_child(as_nobody(), [&](notifier &notes) {
        return save_scores(table, path, game_kind::k2, parts, notes);
    });
    QVERIFY(report);
    if (followed) {
        QVERIFY2(report->saved, qPrintable(report->warnings.join(u'\n')));
        QCOMPARE(report->notices, QStringList{data_saved_text});
        expected[top.relativeFilePath(written)] = encode_scores(table, game_kind::k2, parts);
    } else {
        QVERIFY(!report->saved);
        QCOMPARE(report->notices, QStringList());
        QCOMPARE(report->warnings,
                 QStringList{u"The file could not be saved:\n%1\n\nThe link %2 belongs to the user "
                             "%3. Quillrank follows a link only when it belongs to you, to the "
                             "owner of its folder or to root, since another user's link could lead "
                             "to any of your files. Nothing was written."_s.arg(path, refused)
                                 .arg(other_user)});
    }
    QCOMPARE(snapshot(dir.path()), expected);
    QCOMPARE(link_text(path), link_target);
    if (followed && written != notes_path)
        QCOMPARE(facts_of(written).mode, new_file_mode());
}

void score_data_test::save_makes_nothing_others_could_open_data()
{
    QTest::addColumn<int>("mode");     // of the old file; -1: none
    QTest::addColumn<bool>("unnamed"); // the file system makes unnamed files
    for (const bool unnamed : {true, false}) {
        const char *where = unnamed ? "" : ", without unnamed files";
        QTest::addRow("a file of the user's alone%s", where) << 0600 << unnamed;
        QTest::addRow("a file the group may read%s", where) << 0640 << unnamed;
        QTest::addRow("a new file%s", where) << -1 << unnamed;
    }
}

// The new file is made readable by the user alone, and is given the old file's
// mode only then: at no moment could another user open it, and hold it open to
// read the scores written later. The child's opens are refused any wider mode.
void score_data_test::save_makes_nothing_others_could_open()
{
    QFETCH(int, mode);
    QFETCH(bool, unnamed);
#if !defined(__x86_64__)
    QSKIP("the filter of opens is written for x86-64");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK3"_s);
    if (mode >= 0) {
        QVERIFY(write_file(path, busy_k1_file()));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    } else {
        mode = int(new_file_mode());
    }
    part_states parts{};
    const score_table table = random_table(31, parts);
    child_setup setup = creating_privately();
    setup.no_unnamed_files = !unnamed;
    const auto report = in_child(setup, [&](notifier &notes) {
        return save_scores(table, path, game_kind::k3, parts, notes);
    });
    QVERIFY(report);
    QVERIFY2(report->saved, qPrintable(report->warnings.join(u'\n')));
    COMPARE_BYTES(read_file(path), encode_scores(table, game_kind::k3, parts));
    QCOMPARE(facts_of(path).mode, mode_t(mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"SCORES.CK3"_s});
}

void score_data_test::save_in_an_append_only_folder_data()
{
    QTest::addColumn<bool>("old"); // a file is there before
    QTest::addColumn<bool>("cut"); // the write is cut short by a file-size limit
    QTest::newRow("new file") << false << false;
    QTest::newRow("new file, write cut short") << false << true;
    QTest::newRow("old file") << true << false;
    QTest::newRow("old file, write cut short") << true << true;
}

// An append-only folder lets a file be added but no entry be removed or replaced:
// a new file is made there, an old one is written in place, and a failed save
// leaves no temporary file, which could not be removed.
void score_data_test::save_in_an_append_only_folder()
{
    QFETCH(bool, old);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    if (old)
        QVERIFY(write_file(path, busy_k1_file()));
    auto expected = snapshot(dir.path());
    const append_only flag(dir.path());
    if (!flag.active)
        QSKIP("the file system (or the user) refuses to make a folder append-only");

    child_setup setup;
    if (cut)
        setup.size_limit = 100;
    part_states parts{};
    const score_table table = random_table(37, parts);
    const auto report = in_child(setup, [&](notifier &notes) {
        return save_scores(table, path, game_kind::k1, parts, notes);
    });
    QVERIFY(report);
    QCOMPARE(report->saved, !cut);
    if (!cut) {
        QCOMPARE(report->warnings, QStringList());
        expected[u"SCORES.CK1"_s] = encode_scores(table, game_kind::k1, parts);
    } else {
        QCOMPARE(report->warnings.size(), 1);
        QVERIFY2(report->warnings[0].contains(system_reason(EFBIG)),
                 qPrintable(report->warnings[0]));
        if (old) {
            QVERIFY2(
                report->warnings[0].contains(u"The folder %1 is append-only"_s.arg(dir.path())),
                qPrintable(report->warnings[0]));
            QVERIFY2(report->warnings[0].endsWith(u"The old contents were put back."_s),
                     qPrintable(report->warnings[0]));
        }
    }
    QCOMPARE(snapshot(dir.path()), expected);
}

void score_data_test::save_says_why_it_cannot_data()
{
    QTest::addColumn<qsizetype>("old_size"); // -1: no file there
    QTest::addColumn<QString>("reason");     // %1: the folder
    QTest::newRow("a new file in a folder of root's")
        << qsizetype(-1) << u"You may not write in the folder %1."_s;
    QTest::newRow("a large file, only writable in place")
        << qsizetype(2 * 1024 * 1024)
        << u"You may not write in the folder %1, so it could only be written in place, which "
           "Quillrank does only for a file of up to 1 MiB; this one holds 2097152 bytes. Nothing "
           "was written."_s;
}

// Where the system's reason would point at the file, the warning names the cause.
void score_data_test::save_says_why_it_cannot()
{
    QFETCH(qsizetype, old_size);
    QFETCH(QString, reason);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can make a folder of root's with a file of another user's in it");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(set_owner(dir.path(), 0, 0, 0755));
    const QString path = dir.filePath(u"SCORES.CK2"_s);
    if (old_size >= 0) {
        QVERIFY(write_file(path, QByteArray(old_size, 'x')));
        QVERIFY(set_owner(path, nobody->pw_uid, nobody->pw_gid, 0644));
    }
    const auto expected = snapshot(dir.path());
    part_states parts{};
    const score_table table = random_table(41, parts);
    const auto report = in_child(as_nobody(), [&](notifier &notes) {
        return save_scores(table, path, game_kind::k2, parts, notes);
    });
    QVERIFY(report);
    QVERIFY(!report->saved);
    QCOMPARE(report->warnings, QStringList{u"The file could not be saved:\n%1\n\n%2"_s.arg(
                                   path, reason.arg(dir.path()))});
    QCOMPARE(snapshot(dir.path()), expected);
}

void score_data_test::file_exists_cases_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QVERIFY(exists_dir.isValid());
    const QDir dir(exists_dir.path());
    const auto file = [&](const QString &name) {
        QVERIFY(write_file(dir.filePath(name), busy_k1_file()));
    };
    file(QStringLiteral("plain.ck1"));
    file(QStringLiteral("a1b"));
    file(QStringLiteral("axb"));
    file(QStringLiteral("lit*er?al"));
    QVERIFY(write_file(dir.filePath(QStringLiteral("empty")), {}));
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plain.ck1")),
                        dir.filePath(QStringLiteral("to-file"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")),
                        dir.filePath(QStringLiteral("to-folder"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                        dir.filePath(QStringLiteral("dangling"))));

    QTest::newRow("regular file") << dir.filePath(QStringLiteral("plain.ck1")) << true;
    QTest::newRow("empty file") << dir.filePath(QStringLiteral("empty")) << true;
    QTest::newRow("link to a file") << dir.filePath(QStringLiteral("to-file")) << true;
    QTest::newRow("nothing there") << dir.filePath(QStringLiteral("gone")) << false;
    QTest::newRow("folder") << dir.filePath(QStringLiteral("folder")) << false;
    QTest::newRow("folder, trailing slash") << dir.filePath(QStringLiteral("folder/")) << false;
    QTest::newRow("link to a folder") << dir.filePath(QStringLiteral("to-folder")) << false;
    QTest::newRow("dangling link") << dir.filePath(QStringLiteral("dangling")) << false;
    QTest::newRow("pipe") << dir.filePath(QStringLiteral("pipe")) << false;
    QTest::newRow("device") << QStringLiteral("/dev/null") << false;
    QTest::newRow("empty path") << QString() << false;
    QTest::newRow("* matching a file") << dir.filePath(QStringLiteral("a*b")) << false;
    QTest::newRow("? matching a file") << dir.filePath(QStringLiteral("a?b")) << false;
    QTest::newRow("* and ? in a real name") << dir.filePath(QStringLiteral("lit*er?al")) << true;
    QTest::newRow("file name after a file") << dir.filePath(QStringLiteral("plain.ck1/x")) << false;
}

void score_data_test::file_exists_cases()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QCOMPARE(file_exists(path), exists);
}

void score_data_test::literal_path_touches_one_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << QStringLiteral("my scores.ck1");
    QTest::newRow("blanks around") << QStringLiteral("  padded  ");
    QTest::newRow("*") << QStringLiteral("*");
    QTest::newRow("?") << QStringLiteral("?");
    QTest::newRow("* and ?") << QStringLiteral("a*b?.ck1");
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Pokal für Jürgen ✓ 得分.ck2");
    QTest::newRow("all at once") << QStringLiteral(u"  nöël *? ");
    QTest::newRow("leading colon") << QStringLiteral(":scores.ck1");
    QTest::newRow("leading tilde") << QStringLiteral("~");
}

// Saving, finding and loading a path with blanks, wildcards or letters beyond ASCII
// involves that one file and no other, whether it is new or replaced.
void score_data_test::literal_path_touches_one_file()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Files a pattern, a trim or a change of case would reach instead.
    const QStringList decoys = {QStringLiteral("my"),
                                QStringLiteral("scores.ck1"),
                                QStringLiteral("padded"),
                                QStringLiteral("axbz.ck1"),
                                QStringLiteral("ab.ck1"),
                                QStringLiteral("x"),
                                QStringLiteral("Pokal fur Jurgen.ck2"),
                                QStringLiteral("nöël"),
                                QStringLiteral("  NÖËL *? ")};
    for (const QString &decoy : decoys)
        QVERIFY(write_file(dir.filePath(decoy), "decoy " + decoy.toUtf8()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    // Through the working folder too, where a path is as bare as the user typed it.
    const working_folder in(dir.path());
    const QString full = dir.path() + u'/' + name; // filePath() reads ":..." as a resource
    for (const QString &path : {full, name}) {
        for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
            auto expected = snapshot(dir.path());
            part_states parts{};
            const score_table table = random_table(quint32(kind) * 31 + 5, parts);
            recording_notifier notes;
            QVERIFY(save_scores(table, path, kind, parts, notes));
            expected[name] = encode_scores(table, kind, parts);
            QCOMPARE(snapshot(dir.path()), expected);

            QVERIFY(file_exists(path));
            score_table loaded;
            QVERIFY(load_scores(loaded, path, kind, notes));
            QCOMPARE(loaded, as_loaded(table, kind, parts, score_table{}));
            QCOMPARE(snapshot(dir.path()), expected);
            QCOMPARE(notes.notices, (QStringList{data_saved_text, data_loaded_text}));
            QVERIFY2(notes.warnings.isEmpty(), qPrintable(notes.warnings.join(u'\n')));
        }
        QVERIFY(QFile::remove(full));
    }
}

void score_data_test::a_path_holding_a_zero_is_refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("after the name") << u"SCORES.CK1\u0000.bak"_s;
    QTest::newRow("at the end") << u"SCORES.CK1\u0000"_s;
    QTest::newRow("a folder's name cut short") << u"SCORES.CK1\u0000/x"_s;
    QTest::newRow("twice") << u"SCORES.CK1\u0000a\u0000b"_s;
}

// The system calls would cut the path at the zero and so reach SCORES.CK1, a
// different file: a save must not replace it, a load must not read it.
void score_data_test::a_path_holding_a_zero_is_refused()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old_file = busy_k1_file();
    QVERIFY(write_file(dir.filePath(u"SCORES.CK1"_s), old_file));
    const QString path = dir.path() + u'/' + name;
    const auto before = snapshot(dir.path());

    QVERIFY(!stamp_of(path));
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        part_states parts{};
        const score_table table = random_table(23, parts);
        recording_notifier notes;
        known_file remembered{dir.filePath(u"SCORES.CK1"_s), {}};
        QVERIFY(!save_scores(table, path, kind, parts, notes, remembered));
        QCOMPARE(notes.warnings, QStringList{unnameable_path_text});
        QCOMPARE(notes.notices, QStringList());
        QCOMPARE(notes.questions, QStringList());
        QCOMPARE(snapshot(dir.path()), before);

        score_table loaded = sentinel_table();
        recording_notifier load_notes;
        QVERIFY(!load_scores(loaded, path, kind, load_notes, remembered));
        QCOMPARE(loaded, sentinel_table());
        QCOMPARE(load_notes.warnings, QStringList{unnameable_path_text});
        QCOMPARE(load_notes.notices, QStringList());
        QCOMPARE(remembered.canonical_path, dir.filePath(u"SCORES.CK1"_s));
    }
}

enum class at_path { nothing, file, link_to_file, dangling_link };

void score_data_test::save_asks_before_replacing_what_is_no_score_file_data()
{
    QTest::addColumn<at_path>("what");
    QTest::addColumn<int>("length"); // of the file there
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing there") << at_path::nothing << 0 << false;
    QTest::newRow("a dangling link") << at_path::dangling_link << 0 << false;
    QTest::newRow("203 bytes") << at_path::file << 203 << false;
    QTest::newRow("204 bytes") << at_path::file << 204 << false;
    QTest::newRow("an empty file") << at_path::file << 0 << true;
    QTest::newRow("202 bytes") << at_path::file << 202 << true;
    QTest::newRow("205 bytes") << at_path::file << 205 << true;
    QTest::newRow("a document") << at_path::file << 40000 << true;
    QTest::newRow("a link to 204 bytes") << at_path::link_to_file << 204 << false;
    QTest::newRow("a link to 5 bytes") << at_path::link_to_file << 5 << true;
}

// A file of neither score file length is something else the user may need: the
// save asks first. Cancel leaves the folder exactly as it was and shows nothing
// more; Replace saves as ever. A score file is replaced without a question.
void score_data_test::save_asks_before_replacing_what_is_no_score_file()
{
    QFETCH(at_path, what);
    QFETCH(int, length);
    QFETCH(bool, asks);
    for (const bool replace : {false, true}) {
        for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // A "%1" in the name must stay as it is in the question.
            const QString path = dir.filePath(u"SCORES%1.CK"_s);
            const QString target = dir.filePath(u"target"_s);
            const QByteArray old_file(length, '\x42');
            if (what == at_path::file)
                QVERIFY(write_file(path, old_file));
            if (what == at_path::link_to_file)
                QVERIFY(write_file(target, old_file));
            if (what == at_path::link_to_file || what == at_path::dangling_link)
                QVERIFY(QFile::link(target, path));
            const auto before = snapshot(dir.path());

            part_states parts{};
            const score_table table = random_table(quint32(kind) + 40, parts);
            recording_notifier notes;
            notes.replace = replace;
            const bool saved = save_scores(table, path, kind, parts, notes);
            QCOMPARE(notes.questions,
                     asks ? QStringList{path + u" is not a high score file ("_s +
                                        QString::number(length) + u" bytes). Replace it?"_s}
                          : QStringList());
            QVERIFY2(notes.warnings.isEmpty(), qPrintable(notes.warnings.join(u'\n')));
            const bool writes = !asks || replace;
            QCOMPARE(saved, writes);
            QCOMPARE(notes.notices, writes ? QStringList{data_saved_text} : QStringList());
            // Where a dangling link's bytes land is the replace's business, not the question's.
            if (writes && what != at_path::dangling_link)
                COMPARE_BYTES(read_file(what == at_path::link_to_file ? target : path),
                              encode_scores(table, kind, parts));
            if (!writes)
                QCOMPARE(snapshot(dir.path()), before);
        }
    }
}

void score_data_test::save_asks_when_the_file_changed_since_loaded_data()
{
    QTest::addColumn<outside_change>("change");
    QTest::addColumn<QString>("loaded_as");
    QTest::addColumn<QString>("saved_as");
    QTest::addColumn<bool>("asks");
    const QString name = u"SCORES.CK1"_s;
    QTest::newRow("no change: the program's own saves")
        << outside_change::none << name << name << false;
    QTest::newRow("rewritten in place, a new time")
        << outside_change::in_place_new_time << name << name << true;
    QTest::newRow("renamed over, a new inode")
        << outside_change::renamed_over << name << name << true;
    QTest::newRow("grown in place, the same time")
        << outside_change::grown_same_time << name << name << true;
    QTest::newRow("loaded bare, saved through ./")
        << outside_change::in_place_new_time << name << u"./SCORES.CK1"_s << true;
    QTest::newRow("loaded through a link, saved bare")
        << outside_change::in_place_new_time << u"link"_s << name << true;
    QTest::newRow("saved through ./, no change")
        << outside_change::none << name << u"./SCORES.CK1"_s << false;
    // Changed and no longer of a score file's length: the change is asked about, alone.
    QTest::newRow("grown to no score file")
        << outside_change::to_no_score_file << name << name << true;
}

// The file loaded, or saved last, is stamped; when another program has written it
// since (the game keeping a new high score), Save asks before it replaces the file.
// Cancel keeps the other program's file; Replace saves, and the save after that
// does not ask again. The program's own saves never count as a change.
void score_data_test::save_asks_when_the_file_changed_since_loaded()
{
    QFETCH(outside_change, change);
    QFETCH(QString, loaded_as);
    QFETCH(QString, saved_as);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const working_folder in(dir.path());
    QVERIFY(write_file(u"SCORES.CK1"_s, busy_k1_file()));
    QVERIFY(QFile::link(u"SCORES.CK1"_s, u"link"_s));

    known_file remembered;
    score_table table;
    recording_notifier load_notes;
    QVERIFY(load_scores(table, loaded_as, game_kind::k1, load_notes, remembered));
    QCOMPARE(remembered.canonical_path, QFileInfo(u"SCORES.CK1"_s).canonicalFilePath());
    QCOMPARE(std::optional(remembered.stamp), stamp_of(u"SCORES.CK1"_s));

    part_states parts{};
    table = random_table(3, parts);
    for (int own = 0; own < 2; ++own) {
        recording_notifier notes;
        QVERIFY(save_scores(table, saved_as, game_kind::k1, parts, notes, remembered));
        QCOMPARE(notes.questions, QStringList());
        QCOMPARE(std::optional(remembered.stamp), stamp_of(u"SCORES.CK1"_s));
    }

    QByteArray theirs = encode_scores(random_table(4, parts), game_kind::k1, parts);
    if (change == outside_change::grown_same_time)
        theirs = "x";
    if (change == outside_change::to_no_score_file)
        theirs = QByteArray(300, 'y');
    QVERIFY(change_behind_our_back(u"SCORES.CK1"_s, change, theirs));
    const QByteArray changed = read_file(u"SCORES.CK1"_s);
    const QString question = changed_since_loaded_question(saved_as);
    QCOMPARE(question,
             saved_as + u" has changed since it was loaded, perhaps by the game. Replace it?"_s);

    const score_table ours = random_table(5, parts);
    recording_notifier cancelled;
    QCOMPARE(save_scores(ours, saved_as, game_kind::k1, parts, cancelled, remembered), !asks);
    QCOMPARE(cancelled.questions, asks ? QStringList{question} : QStringList());
    if (asks) {
        QCOMPARE(cancelled.notices, QStringList());
        QCOMPARE(cancelled.warnings, QStringList());
        COMPARE_BYTES(read_file(u"SCORES.CK1"_s), changed);
        QVERIFY(std::optional(remembered.stamp) != stamp_of(u"SCORES.CK1"_s));

        recording_notifier replaced;
        replaced.replace = true;
        QVERIFY(save_scores(ours, saved_as, game_kind::k1, parts, replaced, remembered));
        QCOMPARE(replaced.questions, QStringList{question});
        QCOMPARE(replaced.notices, QStringList{data_saved_text});
    }
    COMPARE_BYTES(read_file(u"SCORES.CK1"_s), encode_scores(ours, game_kind::k1, parts));
    recording_notifier again;
    QVERIFY(save_scores(ours, saved_as, game_kind::k1, parts, again, remembered));
    QCOMPARE(again.questions, QStringList());
}

// A save to another path asks nothing about the file loaded, and from then on the
// new file is the one remembered. A table with no file asks nothing either.
void score_data_test::a_save_elsewhere_remembers_the_new_file()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(u"SCORES.CK3"_s);
    const QString second = dir.filePath(u"COPY.CK3"_s);
    QVERIFY(write_file(first, encode_scores(loaded_table(), game_kind::k3, {})));
    QVERIFY(write_file(second, encode_scores(loaded_table(), game_kind::k3, {})));

    known_file remembered;
    score_table table;
    recording_notifier notes;
    QVERIFY(load_scores(table, first, game_kind::k3, notes, remembered));
    const QByteArray theirs = encode_scores(sentinel_table(), game_kind::k3, {});
    QVERIFY(change_behind_our_back(first, outside_change::in_place_new_time, theirs));
    QVERIFY(save_scores(table, second, game_kind::k3, {}, notes, remembered));
    QCOMPARE(remembered.canonical_path, second);

    // The first file is no longer the one remembered; the second is.
    QVERIFY(change_behind_our_back(second, outside_change::in_place_new_time, theirs));
    QVERIFY(save_scores(table, first, game_kind::k3, {}, notes, remembered));
    QCOMPARE(notes.questions, QStringList());
    QVERIFY(change_behind_our_back(first, outside_change::renamed_over, theirs));
    QVERIFY(!save_scores(table, first, game_kind::k3, {}, notes, remembered));
    QCOMPARE(notes.questions, QStringList{changed_since_loaded_question(first)});

    known_file none;
    recording_notifier fresh;
    QVERIFY(save_scores(table, first, game_kind::k3, {}, fresh, none));
    QCOMPARE(fresh.questions, QStringList());
    QCOMPARE(none.canonical_path, first);
}

// Another user's link to a file of any length is refused at once: the user is not
// asked whether to replace a file that no answer would let the save replace.
void score_data_test::a_refused_save_asks_nothing()
{
    if (::geteuid() != 0)
        QSKIP("a link of another user's is made by root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString notes_path = dir.filePath(u"notes.txt"_s);
    const QByteArray notes_bytes = QByteArrayLiteral("the victim's notes\n");
    QVERIFY(write_file(notes_path, notes_bytes));
    const QString link = dir.filePath(u"SCORES.CK2"_s);
    QVERIFY(QFile::link(notes_path, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), other_user, other_user), 0);

    recording_notifier notes;
    notes.replace = true;
    QVERIFY(!save_scores(loaded_table(), link, game_kind::k2, {}, notes));
    QCOMPARE(notes.questions, QStringList());
    QCOMPARE(notes.warnings.size(), 1);
    QVERIFY(notes.warnings.first().contains(u"belongs to the user"_s));
    QCOMPARE(read_file(notes_path), notes_bytes);
}

namespace {

QStringList hidden_entries(const QString &folder)
{
    return QDir(folder).entryList({u".quillrank-*"_s}, QDir::Files | QDir::Hidden | QDir::System);
}

void make_old(const QString &path, std::int64_t seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - time_t(seconds), 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
             0);
}

} // namespace

// A save killed between naming its new file and the rename leaves that name behind
// (a few system calls wide). The real thing is made by killing saving children until
// one leaves it; the next save of that file clears it once it is old enough that no
// save can still be using it, and leaves alone what is not plainly such a leftover.
void score_data_test::next_save_clears_what_a_killed_save_left()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    const score_table table = loaded_table();
    const part_states parts{};
    QVERIFY(write_file(path, encode_scores(table, game_kind::k1, parts)));

    QString left;
    for (int attempt = 0; attempt < 5000 && left.isEmpty(); ++attempt) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            recording_notifier notes;
            for (;;)
                save_scores(table, path, game_kind::k1, parts, notes);
        }
        // Kills spread over a save's length, a millisecond or so.
        const timespec pause{0, long(QRandomGenerator::global()->bounded(3'000'000))};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QStringList entries = hidden_entries(dir.path());
        QVERIFY2(entries.size() <= 1, qPrintable(entries.join(u' ')));
        if (!entries.isEmpty())
            left = dir.filePath(entries.first());
    }
    QVERIFY2(!left.isEmpty(), "no killed save left its name behind");
    QCOMPARE(read_file(left), encode_scores(table, game_kind::k1, parts));

    // Fresh, it may still be a save in progress: kept, and the save works beside it.
    recording_notifier notes;
    QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
    QVERIFY(QFile::exists(left));
    // Another name for it, or another owner: not plainly a leftover of this user's.
    const QString other_name = dir.filePath(u"kept"_s);
    QCOMPARE(::link(QFile::encodeName(left).constData(), QFile::encodeName(other_name).constData()),
             0);
    make_old(left, 120);
    QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
    QVERIFY(QFile::exists(left));
    QVERIFY(QFile::remove(other_name));
    if (::geteuid() == 0) {
        QCOMPARE(::lchown(QFile::encodeName(left).constData(), other_user, other_user), 0);
        QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
        QVERIFY(QFile::exists(left));
        QCOMPARE(::lchown(QFile::encodeName(left).constData(), 0, 0), 0);
    }
    // Old, the user's own and of one name: cleared by the next save of that file.
    make_old(left, 120);
    QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
    QCOMPARE(hidden_entries(dir.path()), QStringList());
    QCOMPARE(read_file(path), encode_scores(table, game_kind::k1, parts));
    QCOMPARE(notes.warnings, QStringList());
}

QTEST_GUILESS_MAIN(score_data_test)
#include "test_score_data.moc"

// How a save puts its bytes in place of the file at a path: what it replaces, what
// it keeps of the old file (mode, owner, group, names, ACL and attributes), which
// links it follows, what others could open meanwhile, what a killed save leaves,
// and what a failed save says and leaves behind.

#include "file_size_limit.h"
#include "posix_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <cstddef>
#include <functional>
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

// ---- Saves as other users, in processes of their own

// Groups with no names, for the files of someone else (other_user is the user).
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

class test_file_replace : public QObject {
    Q_OBJECT

private slots:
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
    void save_clears_every_left_over_data();
    void save_clears_every_left_over();
    void save_stays_in_the_folder_it_found_data();
    void save_stays_in_the_folder_it_found();
    void save_follows_no_folder_link_of_another_data();
    void save_follows_no_folder_link_of_another();
    void save_says_why_it_cannot_data();
    void save_says_why_it_cannot();
};

enum class blocker {
    folder_at_path,
    pipe_at_path,
    missing_folder,
    under_a_file,
    cut_short,
    name_too_long
};

void test_file_replace::save_failure_data()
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
void test_file_replace::save_failure()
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

void test_file_replace::save_replaces_every_time_data()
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
void test_file_replace::save_replaces_every_time()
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
void test_file_replace::save_warns_when_the_folder_is_not_flushed()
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

void test_file_replace::save_keeps_what_the_file_had_data()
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
void test_file_replace::save_keeps_what_the_file_had()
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

void test_file_replace::save_follows_only_trusted_links_data()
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
void test_file_replace::save_follows_only_trusted_links()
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

void test_file_replace::save_makes_nothing_others_could_open_data()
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
void test_file_replace::save_makes_nothing_others_could_open()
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

void test_file_replace::save_in_an_append_only_folder_data()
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
void test_file_replace::save_in_an_append_only_folder()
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

void test_file_replace::save_says_why_it_cannot_data()
{
    QTest::addColumn<qsizetype>("old_size"); // -1: no file there
    QTest::addColumn<QString>("reason");     // %1: the folder
    QTest::addColumn<mode_t>("mode");
    QTest::newRow("a new file in a folder of root's")
        << qsizetype(-1) << u"You may not write in the folder %1."_s << mode_t(0644);
    QTest::newRow("a large file, only writable in place")
        << qsizetype(2 * 1024 * 1024)
        << u"You may not write in the folder %1, so it could only be written in place, which "
           "Quillrank does only for a file of up to 1 MiB; this one holds 2097152 bytes. Nothing "
           "was written."_s
        << mode_t(0644);
    // The system would say only "Permission denied".
    QTest::newRow("a file of one's own made read-only")
        << qsizetype(204)
        << u"The file is read-only: its permissions do not let you change it. Nothing was "
           "written."_s
        << mode_t(0444);
}

// Where the system's reason would point at the file, the warning names the cause.
void test_file_replace::save_says_why_it_cannot()
{
    QFETCH(qsizetype, old_size);
    QFETCH(QString, reason);
    QFETCH(mode_t, mode);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can make a folder of root's with a file of another user's in it");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(set_owner(dir.path(), 0, 0, 0755));
    const QString path = dir.filePath(u"SCORES.CK2"_s);
    if (old_size >= 0) {
        QVERIFY(write_file(path, QByteArray(old_size, 'x')));
        QVERIFY(set_owner(path, nobody->pw_uid, nobody->pw_gid, mode));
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
    QCOMPARE(facts_of(path).mode, old_size < 0 ? mode_t(0) : mode);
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
void test_file_replace::next_save_clears_what_a_killed_save_left()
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

enum class left_over { file, second_name, other_owner, folder, link };

void test_file_replace::save_clears_every_left_over_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<left_over>("what");
    QTest::addColumn<int>("age_s");
    QTest::addColumn<bool>("new_file"); // the save makes its file, else replaces it
    QTest::addColumn<bool>("cleared");
    QTest::newRow("another save's, old")
        << u".quillrank-AbCd1234"_s << left_over::file << 120 << false << true;
    QTest::newRow("another save's, old, saving a new file")
        << u".quillrank-00000000"_s << left_over::file << 61 << true << true;
    QTest::newRow("fresh: a save may still be using it")
        << u".quillrank-AbCd1234"_s << left_over::file << 10 << false << false;
    QTest::newRow("seven letters")
        << u".quillrank-AbCd123"_s << left_over::file << 120 << false << false;
    QTest::newRow("nine letters") << u".quillrank-AbCd12345"_s << left_over::file << 120 << false
                                  << false;
    QTest::newRow("not a letter") << u".quillrank-AbCd-234"_s << left_over::file << 120 << false
                                  << false;
    QTest::newRow("a file of another name too")
        << u".quillrank-AbCd1234"_s << left_over::second_name << 120 << false << false;
    QTest::newRow("another user's")
        << u".quillrank-AbCd1234"_s << left_over::other_owner << 120 << false << false;
    QTest::newRow("a folder") << u".quillrank-AbCd1234"_s << left_over::folder << 120 << false
                              << false;
    QTest::newRow("a link") << u".quillrank-AbCd1234"_s << left_over::link << 120 << false << false;
}

// Killed saves of any file in the folder, with names of chance, each leave a
// complete copy of a table: any save in that folder clears what is plainly such a
// leftover of the user's, once no save can still be using it.
void test_file_replace::save_clears_every_left_over()
{
    QFETCH(QString, name);
    QFETCH(left_over, what);
    QFETCH(int, age_s);
    QFETCH(bool, new_file);
    QFETCH(bool, cleared);
    if (what == left_over::other_owner && ::geteuid() != 0)
        QSKIP("only root can make a file of another user's here");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK2"_s);
    part_states parts{};
    const score_table table = random_table(53, parts);
    if (!new_file)
        QVERIFY(write_file(path, encode_scores(random_table(54, parts), game_kind::k2, parts)));
    const QString left = dir.filePath(name);
    const QByteArray native = QFile::encodeName(left);
    switch (what) {
    case left_over::folder:
        QVERIFY(QDir(dir.path()).mkdir(name));
        break;
    case left_over::link:
        QCOMPARE(::symlink("SCORES.CK2", native.constData()), 0);
        break;
    default:
        QVERIFY(write_file(left, encode_scores(table, game_kind::k2, parts)));
    }
    const QString other_name = dir.filePath(u"kept.ck2"_s);
    if (what == left_over::second_name)
        QCOMPARE(::link(native.constData(), QFile::encodeName(other_name).constData()), 0);
    if (what == left_over::other_owner)
        QCOMPARE(::lchown(native.constData(), other_user, other_user), 0);
    make_old(left, age_s);

    recording_notifier notes;
    QVERIFY2(save_scores(table, path, game_kind::k2, parts, notes),
             qPrintable(notes.warnings.join(u'\n')));
    QCOMPARE(read_file(path), encode_scores(table, game_kind::k2, parts));
    struct stat entry {};
    QCOMPARE(::lstat(native.constData(), &entry) == 0, !cleared);
    QStringList expected{u"SCORES.CK2"_s};
    if (!cleared)
        expected << name;
    if (what == left_over::second_name)
        expected << u"kept.ck2"_s;
    expected.sort();
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
}

namespace {

// Asks as the notifier given does, and does something else first: the moment a
// save waits for the user is a moment in which anything may change on the disk.
struct meddling_notifier : notifier {
    notifier &inner;
    std::function<void()> meddle;
    meddling_notifier(notifier &inner, std::function<void()> meddle)
        : inner(inner), meddle(std::move(meddle))
    {
    }
    void show_notice(const QString &text) override { inner.show_notice(text); }
    void show_warning(const QString &text) override { inner.show_warning(text); }
    bool ask_to_replace(const QString &text) override
    {
        meddle();
        return inner.ask_to_replace(text);
    }
};

} // namespace

enum class kept_by { new_unnamed_file, new_named_file, writing_in_place };

void test_file_replace::save_stays_in_the_folder_it_found_data()
{
    QTest::addColumn<kept_by>("how");
    QTest::newRow("an unnamed new file") << kept_by::new_unnamed_file;
    QTest::newRow("a new file named from the start") << kept_by::new_named_file;
    QTest::newRow("the file written in place") << kept_by::writing_in_place;
}

// The folder a save found is the folder it writes in: swapped for a link to another
// folder while the save waits for the user's answer, it still gets the new file, and
// nothing lands in, or is left in, the folder the link leads to.
void test_file_replace::save_stays_in_the_folder_it_found()
{
    QFETCH(kept_by, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir top(dir.path());
    QVERIFY(top.mkdir(u"keen"_s) && top.mkdir(u"elsewhere"_s));
    // Not of a score file's length, so the save asks before replacing it.
    QVERIFY(write_file(top.filePath(u"keen/SCORES.CK1"_s), "too short"));
    if (how == kept_by::writing_in_place)
        QCOMPARE(::link(QFile::encodeName(top.filePath(u"keen/SCORES.CK1"_s)).constData(),
                        QFile::encodeName(top.filePath(u"keen/backup"_s)).constData()),
                 0);
    part_states parts{};
    QVERIFY(write_file(top.filePath(u"elsewhere/SCORES.CK1"_s),
                       encode_scores(random_table(61, parts), game_kind::k1, parts)));
    const auto elsewhere = snapshot(top.filePath(u"elsewhere"_s));

    const score_table table = random_table(62, parts);
    const QString path = top.filePath(u"keen/SCORES.CK1"_s);
    child_setup setup;
    setup.no_unnamed_files = how == kept_by::new_named_file;
#if !defined(__x86_64__)
    if (setup.no_unnamed_files)
        QSKIP("the filter of opens is written for x86-64");
#endif
    const auto report = in_child(setup, [&](notifier &notes) {
        meddling_notifier swapping(notes, [&] {
            if (!QDir(dir.path()).rename(u"keen"_s, u"keen-moved"_s) ||
                ::symlink("elsewhere", QFile::encodeName(top.filePath(u"keen"_s)).constData()) != 0)
                ::_exit(7);
        });
        return save_scores(table, path, game_kind::k1, parts, swapping);
    });
    QVERIFY(report);
    QVERIFY2(report->saved, qPrintable(report->warnings.join(u'\n')));
    QCOMPARE(report->notices, QStringList{data_saved_text});
    QCOMPARE(link_text(top.filePath(u"keen"_s)), u"elsewhere"_s);
    QCOMPARE(snapshot(top.filePath(u"elsewhere"_s)), elsewhere);
    auto moved = snapshot(top.filePath(u"keen-moved"_s));
    const QStringList names = how == kept_by::writing_in_place
                                  ? QStringList{u"SCORES.CK1"_s, u"backup"_s}
                                  : QStringList{u"SCORES.CK1"_s};
    QCOMPARE(moved.keys(), names);
    QCOMPARE(moved[u"SCORES.CK1"_s], encode_scores(table, game_kind::k1, parts));
}

void test_file_replace::save_follows_no_folder_link_of_another_data()
{
    QTest::addColumn<bool>("link_of_the_folder_owner");
    QTest::newRow("another member's link in a shared folder") << false;
    QTest::newRow("the shared folder's owner's link") << true;
}

// In a folder that a group shares (setgid, not sticky), another member can swap the
// saver's game folder for a link to a folder of the saver's own. The save does not
// follow that member's link; the link of the shared folder's owner it does follow,
// and asks before it replaces a file other than the one it loaded.
void test_file_replace::save_follows_no_folder_link_of_another()
{
    QFETCH(bool, link_of_the_folder_owner);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can make the folders and links of other users here, as \"nobody\"");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(set_owner(dir.path(), 0, 0, 0755));
    const QDir top(dir.path());
    QVERIFY(top.mkpath(u"shared/keen"_s) && top.mkdir(u"private"_s));
    QVERIFY(set_owner(top.filePath(u"shared"_s), link_of_the_folder_owner ? other_user : 0,
                      shared_group, 02775));
    QVERIFY(set_owner(top.filePath(u"shared/keen"_s), nobody->pw_uid, shared_group, 02775));
    QVERIFY(set_owner(top.filePath(u"private"_s), nobody->pw_uid, nobody->pw_gid, 0700));
    part_states parts{};
    for (const QString &name : {u"shared/keen/SCORES.CK1"_s, u"private/SCORES.CK1"_s}) {
        QVERIFY(write_file(top.filePath(name),
                           encode_scores(random_table(name.size(), parts), game_kind::k1, parts)));
        QVERIFY(set_owner(top.filePath(name), nobody->pw_uid, nobody->pw_gid, 0644));
    }
    const QString path = top.filePath(u"shared/keen/SCORES.CK1"_s);
    score_table table;
    known_file loaded;
    recording_notifier load_notes;
    QVERIFY(load_scores(table, path, game_kind::k1, load_notes, loaded));

    // The other member's swap: the saver's folder aside, a link in its place.
    QVERIFY(QDir(dir.path()).rename(u"shared/keen"_s, u"shared/keen-aside"_s));
    const QByteArray link = QFile::encodeName(top.filePath(u"shared/keen"_s));
    QCOMPARE(::symlink("../private", link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), other_user, shared_group), 0);
    const auto expected = snapshot(dir.path());

    table.scores[0] = 999;
    child_setup setup = as_nobody();
    setup.groups = {shared_group};
    const auto report = in_child(setup, [&](notifier &notes) {
        auto &answers = static_cast<recording_notifier &>(notes);
        answers.replace = false;
        const bool saved = save_scores(table, path, game_kind::k1, parts, notes, loaded);
        if (!answers.questions.isEmpty())
            notes.show_warning(u"asked: "_s + answers.questions.join(u'\n'));
        return saved;
    });
    QVERIFY(report);
    QVERIFY(!report->saved);
    QCOMPARE(report->notices, QStringList());
    if (link_of_the_folder_owner)
        QCOMPARE(report->warnings, QStringList{u"asked: "_s + changed_since_loaded_question(path)});
    else
        QCOMPARE(report->warnings,
                 QStringList{u"The file could not be saved:\n%1\n\nThe link %2 belongs to the user "
                             "%3. Quillrank follows a link only when it belongs to you, to the "
                             "owner of its folder or to root, since another user's link could lead "
                             "to any of your files. Nothing was written."_s
                                 .arg(path, QFile::decodeName(link))
                                 .arg(other_user)});
    QCOMPARE(snapshot(dir.path()), expected);
}

QTEST_GUILESS_MAIN(test_file_replace)
#include "test_file_replace.moc"

#include "file_replace.h"

#include "file_access_posix.h"
#include "system_calls.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#endif

namespace quillrank {

namespace {

// An old file is read before it is written in place, to be put back if the write
// fails. A score file has about 200 bytes; a file far larger than that is not read.
constexpr qint64 in_place_limit = 1024 * 1024;

// A descriptor that is closed when it goes out of scope.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd(fd) {}
    ~descriptor() { close(); }
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;
    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    void reset(int opened)
    {
        close();
        fd = opened;
    }
    // Closes now, for the error a close can report.
    int close()
    {
        const int result = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return result;
    }

private:
    int fd;
};

QString shown_path(const QByteArray &native)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(native)));
}

QString user_name(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString group_name(gid_t gid)
{
    const group *found = ::getgrgid(gid);
    return found ? QString::fromLocal8Bit(found->gr_name) : QString::number(gid);
}

// A write may stop short without an error (a full disk, a size limit); the rest is
// written again, so that the call that fails says why. done counts what was written.
bool write_all(int fd, const QByteArray &bytes, off_t at, qsizetype &done)
{
    done = 0;
    while (done < bytes.size()) {
        const ssize_t written = retry([&] {
            return ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                            at + off_t(done));
        });
        if (written < 0)
            return false;
        done += written;
    }
    return true;
}

bool write_and_flush(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    return write_all(fd, bytes, 0, done) && retry([&] { return ::fsync(fd); }) == 0;
}

// The folder itself, opened for reading through the handle the save holds: the
// handle only finds it, and flushing or listing it needs it open.
int open_for_reading(int folder)
{
    return retry([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
bool flush_folder(int readable)
{
    return readable >= 0 && ::fsync(readable) == 0;
}

// Calls found with the name of every entry of a folder open for reading.
template <typename Found> void for_each_entry(int readable, Found found)
{
#ifdef Q_OS_LINUX
    // Straight from the system: a directory stream would look the folder up again.
    alignas(dirent64) char buffer[16384];
    for (;;) {
        const ssize_t got = retry([&] { return ::getdents64(readable, buffer, sizeof buffer); });
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            found(entry->d_name);
            at += entry->d_reclen;
        }
    }
#else
    DIR *entries = ::fdopendir(::dup(readable));
    if (!entries)
        return;
    while (const dirent *entry = ::readdir(entries))
        found(entry->d_name);
    ::closedir(entries);
#endif
}

constexpr char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr QByteArrayView temporary_prefix = ".quillrank-";
constexpr qsizetype temporary_letters = 8;

// A short name of our own beside the target: a name derived from the target's could
// be too long for a folder entry.
QByteArray temporary_name()
{
    QByteArray name = temporary_prefix.toByteArray();
    for (int i = 0; i < temporary_letters; ++i)
        name += name_letters[QRandomGenerator::global()->bounded(int(sizeof name_letters) - 1)];
    return name;
}

// The temporary name a save of this target tries first: the same every time, so that
// a killed save of it leaves at most that one name behind.
QByteArray own_temporary_name(const QByteArray &target)
{
    const QByteArray digest = QCryptographicHash::hash(target, QCryptographicHash::Sha1);
    QByteArray name = temporary_prefix.toByteArray();
    for (int i = 0; i < temporary_letters; ++i)
        name += name_letters[uchar(digest[i]) % (sizeof name_letters - 1)];
    return name;
}

bool is_temporary_name(QByteArrayView name)
{
    if (name.size() != temporary_prefix.size() + temporary_letters ||
        !name.startsWith(temporary_prefix))
        return false;
    const QByteArrayView letters = name.sliced(temporary_prefix.size());
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A kill between naming the new file and renaming it over the old one leaves the
// name behind: a complete copy of that save. Every save clears such names from its
// folder, whichever file they were saves of, once they are a minute old (a save in
// progress holds its name for microseconds), and only regular files of the user's
// own with no other name. A folder that cannot be listed keeps them.
void clear_left_overs(int folder, int readable)
{
    constexpr std::int64_t stale_after_s = 60;
    if (readable < 0)
        return;
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    for_each_entry(readable, [&](const char *name) {
        if (!is_temporary_name(name))
            return;
        struct stat entry {};
        if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode) &&
            entry.st_uid == ::geteuid() && entry.st_nlink == 1 &&
            now - std::int64_t(entry.st_mtim.tv_sec) >= stale_after_s)
            ::unlinkat(folder, name, 0);
    });
}

// The new file, readable by the user alone until it is given the mode it will keep.
// Where the file system allows, it has no name until it is complete, so that
// nothing is left behind whenever the save stops.
struct temporary {
    explicit temporary(int folder) : folder(folder) {}
    ~temporary()
    {
        if (!name.isEmpty())
            ::unlinkat(folder, name.constData(), 0);
    }
    temporary(const temporary &) = delete;
    temporary &operator=(const temporary &) = delete;

    int folder; // the save's open folder, which outlives this
    descriptor fd;
    QByteArray name; // empty while the file has none
};

bool open_temporary(const QByteArray &own, temporary &file)
{
#ifdef O_TMPFILE
    // Naming an unnamed file goes through /proc (see give_name).
    static const bool namable = ::access("/proc/self/fd", X_OK) == 0;
    int unnamed = -1;
    errno = EOPNOTSUPP;
    if (namable) {
        unnamed = retry(
            [&] { return ::openat(file.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
    }
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        file.fd.reset(unnamed);
        return unnamed >= 0;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = attempt == 0 ? own : temporary_name();
        const int fd = retry([&] {
            return ::openat(file.folder, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (fd >= 0) {
            file.fd.reset(fd);
            file.name = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Gives an unnamed file the name given, or a temporary one when name is empty: own
// first, then random ones. Through /proc, since linking a descriptor by itself
// needs privileges.
bool give_name(temporary &file, const QByteArray &name, const QByteArray &own = {})
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray wanted = !name.isEmpty() ? name : (attempt == 0 ? own : temporary_name());
        if (::linkat(AT_FDCWD, self.constData(), file.folder, wanted.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            file.name = wanted;
            return true;
        }
        if (errno != EEXIST || !name.isEmpty())
            return false;
    }
    return false;
}

// The mode a new file gets: 0666 under the umask, read where that changes nothing.
mode_t new_file_mode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool read = false;
                const uint mask = line.mid(6).trimmed().toUInt(&read, 8);
                if (read)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// ---- Finding the place: every link on the way

QString foreign_link_reason(const QByteArray &link, uid_t owner)
{
    return QCoreApplication::translate(
               "file_replace",
               "The link %1 belongs to the user %2. Quillrank follows a link only when "
               "it belongs to you, to the owner of its folder or to root, since "
               "another user's link could lead to any of your files. Nothing was "
               "written.")
        .arg(shown_path(link), user_name(owner));
}

QString read_only_reason()
{
    return QCoreApplication::translate(
        "file_replace", "The file is read-only: its permissions do not let you change it. "
                        "Nothing was written.");
}

// A file of the user's own that the user has made read-only is kept as it is, as
// other programs do; a replace by rename would not ask.
bool made_read_only(const struct stat &file)
{
    return file.st_uid == ::geteuid() && ::geteuid() != 0 && (file.st_mode & S_IWUSR) == 0;
}

file_stamp stamp_of(const struct stat &info)
{
    return file_stamp{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino),
                      std::int64_t(info.st_size),
                      std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

} // namespace

struct save_place::state {
    descriptor folder;       // found only (O_PATH where there is one)
    QByteArray shown_folder; // its path as the links led there, for messages
    QByteArray name;         // of the file in it, never a link
    bool exists = false;
    // The file as the folder was found, until the save changes it.
    std::optional<std::optional<file_stamp>> found;
    // The folder opened for reading, for listing and flushing it, once asked for.
    mutable descriptor readable;

    QByteArray shown() const { return shown_folder + '/' + name; }
    int opened_for_reading() const
    {
        if (!readable.valid())
            readable.reset(open_for_reading(folder.get()));
        return readable.get();
    }
};

namespace {

#ifdef O_PATH
constexpr int find_only = O_PATH;
#else
constexpr int find_only = O_RDONLY;
#endif

int open_folder(int at, const char *name)
{
    return retry(
        [&] { return ::openat(at, name, find_only | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
}

// Opens the folder at path if no name on the way is a link; false where one is, or
// where the system cannot tell.
bool open_without_links(const QByteArray &folder, descriptor &opened)
{
#if defined(Q_OS_LINUX) && defined(SYS_openat2)
    open_how how{};
    how.flags = find_only | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray name = folder; // a path of its own, ending in a zero
    const int fd = int(retry(
        [&] { return ::syscall(SYS_openat2, AT_FDCWD, name.constData(), &how, sizeof how); }));
    if (fd < 0)
        return false;
    opened.reset(fd);
    return true;
#else
    (void)folder;
    (void)opened;
    return false;
#endif
}

QList<QByteArray> parts_of(const QByteArray &path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    parts.removeAll(QByteArrayLiteral("."));
    return parts;
}

// Walks path a name at a time from the folder it starts in, each folder opened by
// itself relative to the one before. A link is never followed by the system: where
// one stands, its owner is checked and its text walked in its place.
bool find_place(const QByteArray &path, save_place::state &place, QString &reason)
{
    const auto failed = [&](int error) {
        reason = system_reason(error);
        return false;
    };
    // A path that ends in a slash, or in nothing but dots, names a folder.
    if (path.endsWith('/') || path.endsWith("/.") || path.endsWith("/..") || path == "." ||
        path == "..") {
        reason = not_a_file_reason(true);
        return false;
    }
    QList<QByteArray> left = parts_of(path);
    const bool from_top = path.startsWith('/');
    const qsizetype slash = path.lastIndexOf('/');
    // Most paths have no link on the way: their folder opens in one call that
    // refuses every link, and only a path with one is walked a name at a time.
    if (slash > 0 && open_without_links(path.first(slash), place.folder)) {
        place.shown_folder = from_top ? path.first(slash) : "./" + path.first(slash);
        left = {left.last()};
    } else {
        place.folder.reset(open_folder(AT_FDCWD, from_top ? "/" : "."));
        place.shown_folder = from_top ? QByteArray() : QByteArrayLiteral(".");
        if (!place.folder.valid())
            return failed(errno);
    }
    int links = 0;
    while (!left.isEmpty()) {
        const QByteArray name = left.takeFirst();
        const QByteArray shown = place.shown_folder + '/' + name;
        const bool last = left.isEmpty();
        if (!last) {
            const int next = open_folder(place.folder.get(), name.constData());
            if (next >= 0) {
                place.folder.reset(next);
                place.shown_folder = shown;
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP)
                return failed(errno);
        }
        struct stat entry {};
        if (::fstatat(place.folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!last || errno != ENOENT)
                return failed(errno);
            place.name = name;
            place.exists = false;
            place.found.emplace();
            return true;
        }
        if (!S_ISLNK(entry.st_mode)) {
            if (!last)
                return failed(ENOTDIR);
            // A pipe, a device or a socket is no score file: replacing it with one (a
            // typo of /dev/null, say) would do harm, and writing into it would lose
            // the table.
            if (!S_ISREG(entry.st_mode)) {
                reason = not_a_file_reason(S_ISDIR(entry.st_mode));
                return false;
            }
            if (made_read_only(entry)) {
                reason = read_only_reason();
                return false;
            }
            place.name = name;
            place.exists = true;
            place.found.emplace(stamp_of(entry));
            return true;
        }
        if (++links > 40)
            return failed(ELOOP);
        // Followed only if its owner may be trusted: the user, root or the owner of
        // the link's folder, the rule the kernel applies to links in shared folders,
        // here in every folder.
        struct stat holder {};
        if (::fstat(place.folder.get(), &holder) != 0)
            return failed(errno);
        if (entry.st_uid != ::geteuid() && entry.st_uid != 0 && entry.st_uid != holder.st_uid) {
            reason = foreign_link_reason(shown, entry.st_uid);
            return false;
        }
        QByteArray target(qsizetype(std::max<off_t>(entry.st_size, 255)) + 1, '\0');
        const ssize_t length = ::readlinkat(place.folder.get(), name.constData(), target.data(),
                                            size_t(target.size()));
        if (length < 0 || length == target.size())
            return failed(length < 0 ? errno : ENAMETOOLONG);
        target.truncate(length);
        if (target.isEmpty())
            return failed(ENOENT);
        // A link that ends in a slash leads to a folder, as a last name too.
        if (last && target.endsWith('/')) {
            reason = not_a_file_reason(true);
            return false;
        }
        if (target.startsWith('/')) {
            place.folder.reset(open_folder(AT_FDCWD, "/"));
            place.shown_folder.clear();
            if (!place.folder.valid())
                return failed(errno);
        }
        const QList<QByteArray> walked = parts_of(target);
        if (last && (walked.isEmpty() || walked.last() == "..")) {
            reason = not_a_file_reason(true);
            return false;
        }
        left = walked + left;
    }
    reason = not_a_file_reason(true);
    return false;
}

// ---- What the old file has that a new one must be given

#ifdef Q_OS_LINUX
const QByteArray access_acl = QByteArrayLiteral("system.posix_acl_access");

// The names of the extended attributes of a file, or nullopt where they cannot be
// listed. A file system without them has none.
std::optional<QList<QByteArray>> attribute_names(int fd)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::make_optional(QList<QByteArray>()) : std::nullopt;
        if (size == 0)
            return QList<QByteArray>();
        QByteArray list(size, '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), size_t(list.size()));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        list.truncate(got);
        QList<QByteArray> names = list.split('\0');
        names.removeAll(QByteArray());
        return names;
    }
    return std::nullopt;
}

std::optional<QByteArray> attribute(int fd, const QByteArray &name)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t got = ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// Gives the new file the old one's extended attributes, its ACL among them, and no
// ACL it did not have (a folder's default ACL gives every new file one). Empty
// when all were given, else the name of one that could not be.
QString copy_attributes(int from, int to)
{
    const auto names = attribute_names(from);
    if (!names)
        return QCoreApplication::translate("file_replace", "(the list of them could not be read)");
    for (const QByteArray &name : *names) {
        const auto value = attribute(from, name);
        if (!value) {
            if (errno == ENODATA)
                continue;
            return QString::fromLocal8Bit(name);
        }
        // Setting a value that is there already can still be refused (a security
        // label, say): what is equal is left alone.
        if (attribute(to, name) == value)
            continue;
        if (::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return QString::fromLocal8Bit(name);
    }
    if (!names->contains(access_acl) && ::fremovexattr(to, access_acl.constData()) != 0 &&
        errno != ENODATA && errno != ENOTSUP)
        return QString::fromLocal8Bit(access_acl);
    return {};
}
#endif

// ---- Writing in place

// Writes the old file over with the new bytes, for where a new file could not take
// its place with all it has. The old bytes are read first and put back on failure.
replace_outcome write_in_place(int fd, bool readable, const QByteArray &bytes, const QString &why,
                               QString &reason)
{
    struct stat old {};
    if (::fstat(fd, &old) != 0) {
        reason = system_reason(errno);
        return replace_outcome::failed;
    }
    if (old.st_size > in_place_limit) {
        reason =
            QCoreApplication::translate(
                "file_replace", "%1, so it could only be written in place, which Quillrank does "
                                "only for a file of up to 1 MiB; this one holds %2 bytes. Nothing "
                                "was written.")
                .arg(why)
                .arg(old.st_size);
        return replace_outcome::failed;
    }
    QByteArray kept(qsizetype(old.st_size) + 1, '\0');
    int error = readable ? 0 : EACCES;
    const qsizetype length = readable ? read_fully(fd, kept, 0, error) : -1;
    if (error == 0 && length == kept.size())
        error = EBUSY; // it grows while it is read
    if (error != 0) {
        reason =
            QCoreApplication::translate(
                "file_replace", "%1, so it could only be written in place, and its contents could "
                                "not be read first, to be put back if the write failed: %2. "
                                "Nothing was written.")
                .arg(why, system_reason(error));
        return replace_outcome::failed;
    }
    kept.truncate(length);

    qsizetype written = 0;
    if (write_all(fd, bytes, 0, written) &&
        retry([&] { return ::ftruncate(fd, off_t(bytes.size())); }) == 0 &&
        retry([&] { return ::fsync(fd); }) == 0)
        return replace_outcome::replaced;
    error = errno;
    // What the write reached is put back; after a whole write, all of it, since the
    // file may have been cut to the new length.
    const qsizetype touched = written < bytes.size() ? written : kept.size();
    qsizetype put_back = 0;
    const bool restored = write_all(fd, kept.first(std::min(touched, kept.size())), 0, put_back) &&
                          retry([&] { return ::ftruncate(fd, off_t(kept.size())); }) == 0 &&
                          retry([&] { return ::fsync(fd); }) == 0;
    const QString outcome =
        restored
            ? QCoreApplication::translate("file_replace", "The old contents were put back.")
            : QCoreApplication::translate(
                  "file_replace", "The old contents could not be put back (%1): the file may be "
                                  "damaged.")
                  .arg(system_reason(errno));
    reason = QCoreApplication::translate("file_replace",
                                         "%1, so Quillrank wrote it in place. That failed: %2. %3")
                 .arg(why, system_reason(error), outcome);
    return replace_outcome::failed;
}

// ---- Replacing by a rename

// Why a new file in the folder could not take the old one's place with all it has,
// as far as can be told before one is made; empty if nothing tells.
QString in_place_cause(const save_place::state &to, int fd, const struct stat &old)
{
    if (::faccessat(to.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return QCoreApplication::translate("file_replace", "You may not write in the folder %1")
            .arg(shown_path(to.shown_folder));
#if defined(Q_OS_LINUX) && defined(STATX_ATTR_APPEND)
    struct statx holder {};
    if (::statx(to.folder.get(), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &holder) == 0 &&
        (holder.stx_attributes & holder.stx_attributes_mask & STATX_ATTR_APPEND) != 0)
        return QCoreApplication::translate(
                   "file_replace",
                   "The folder %1 is append-only: files may be added to it, but not "
                   "replaced")
            .arg(shown_path(to.shown_folder));
#endif
#if defined(Q_OS_LINUX) && defined(STATX_ATTR_MOUNT_ROOT)
    struct statx file {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &file) == 0 &&
        (file.stx_attributes & file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return QCoreApplication::translate(
            "file_replace", "The file is mounted at this path from another place (a bind "
                            "mount), and a mounted file cannot be replaced by a new one");
#else
    (void)fd;
#endif
    if (old.st_nlink > 1)
        return QCoreApplication::translate(
                   "file_replace",
                   "The file has %1 names (hard links), and a new file would have only "
                   "one of them")
            .arg(old.st_nlink);
    if (old.st_uid != ::geteuid() && ::geteuid() != 0) {
        struct stat holder {};
        if (::fstat(to.folder.get(), &holder) == 0 && (holder.st_mode & S_ISVTX) != 0 &&
            holder.st_uid != ::geteuid())
            return QCoreApplication::translate(
                       "file_replace", "The file belongs to %1, and in the folder %2 only a file's "
                                       "owner may replace it")
                .arg(user_name(old.st_uid), shown_path(to.shown_folder));
        return QCoreApplication::translate(
                   "file_replace", "The file belongs to %1, and a new file would belong to you")
            .arg(user_name(old.st_uid));
    }
    return {};
}

// Gives the new file what the old one has: owner and group (the change of owner
// first, as it clears the set-id bits), the attributes, then the mode. Empty when
// all was given, else why not.
QString make_like(int fd, int old_fd, const struct stat &old)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return system_reason(errno);
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, made.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                 made.st_gid == old.st_gid ? gid_t(-1) : old.st_gid) != 0) {
        if (made.st_uid != old.st_uid)
            return QCoreApplication::translate(
                       "file_replace", "The file belongs to %1, and a new file would belong to you")
                .arg(user_name(old.st_uid));
        return QCoreApplication::translate(
                   "file_replace", "The file's group %1 is not one of yours, and a new file would "
                                   "have another group")
            .arg(group_name(old.st_gid));
    }
#ifdef Q_OS_LINUX
    const QString attribute = copy_attributes(old_fd, fd);
    if (!attribute.isEmpty())
        return QCoreApplication::translate(
                   "file_replace", "A new file could not be given the file's extended attribute %1")
            .arg(attribute);
#else
    (void)old_fd;
#endif
    const mode_t mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0 || (made.st_mode & 07777) != mode)
        return QCoreApplication::translate("file_replace",
                                           "A new file could not be given the file's permissions");
    return {};
}

enum class rename_result { done, failed, in_place };

// Makes the new file beside the old one and renames it over it. in_place when a
// new file cannot keep what the old one has and the old one can be written in place
// instead; why then says what could not be kept.
rename_result replace_by_rename(const save_place::state &to, int old_fd, const struct stat &old,
                                bool in_place_possible, const QByteArray &bytes, QString &why,
                                replace_outcome &outcome, QString &reason)
{
    const auto failed = [&](int error) {
        reason = system_reason(error);
        outcome = replace_outcome::failed;
        return rename_result::failed;
    };
    const QByteArray own = own_temporary_name(to.shown());
    temporary file(to.folder.get());
    if (!open_temporary(own, file))
        return failed(errno);
    why = make_like(file.fd.get(), old_fd, old);
    // What cannot be kept is let go only where the old file cannot be written in
    // place (too large to be read first).
    if (!why.isEmpty() && in_place_possible)
        return rename_result::in_place;
    if (!write_and_flush(file.fd.get(), bytes))
        return failed(errno);
    // A kill between the naming and the rename would leave the name behind, so
    // nothing else happens between the two: the file is closed only after.
    if (file.name.isEmpty() && !give_name(file, {}, own))
        return failed(errno);
    if (retry([&] {
            return ::renameat(to.folder.get(), file.name.constData(), to.folder.get(),
                              to.name.constData());
        }) != 0) {
        const int error = errno;
        // A rule the checks before could not see (a security module, say).
        if (in_place_possible && (error == EPERM || error == EACCES || error == EBUSY)) {
            why = QCoreApplication::translate("file_replace",
                                              "The file could not be replaced by a new one (%1)")
                      .arg(system_reason(error));
            return rename_result::in_place;
        }
        return failed(error);
    }
    file.name.clear();
    // The bytes were flushed before the rename; a close that still fails (a network
    // file system) leaves them in doubt.
    const bool closed = file.fd.close() == 0;
    outcome = closed && flush_folder(to.opened_for_reading()) ? replace_outcome::replaced
                                                              : replace_outcome::not_flushed;
    if (outcome == replace_outcome::not_flushed)
        reason = system_reason(errno);
    return rename_result::done;
}

// Makes a new file where there is none: complete and flushed before it has its name.
replace_outcome create_file(const save_place::state &to, const QByteArray &bytes, QString &reason)
{
    const auto failed = [&](int error) {
        reason =
            error == EACCES && ::faccessat(to.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0
                ? QCoreApplication::translate("file_replace", "You may not write in the folder %1.")
                      .arg(shown_path(to.shown_folder))
                : system_reason(error);
        return replace_outcome::failed;
    };
    temporary file(to.folder.get());
    if (!open_temporary(own_temporary_name(to.shown()), file))
        return failed(errno);
    // The mode is a courtesy; a file system without modes (FAT on a memory stick)
    // must not stop the save.
    ::fchmod(file.fd.get(), new_file_mode());
    if (!write_and_flush(file.fd.get(), bytes))
        return failed(errno);
    if (file.name.isEmpty()) {
        // Named straight away: a file that appeared meanwhile is not replaced. The
        // bytes are on disk, so the close that follows has nothing left to report.
        if (!give_name(file, to.name))
            return failed(errno);
        file.name.clear();
    } else {
        if (file.fd.close() != 0 || retry([&] {
                                        return ::renameat(to.folder.get(), file.name.constData(),
                                                          to.folder.get(), to.name.constData());
                                    }) != 0)
            return failed(errno);
        file.name.clear();
    }
    if (!flush_folder(to.opened_for_reading())) {
        reason = system_reason(errno);
        return replace_outcome::not_flushed;
    }
    return replace_outcome::replaced;
}

} // namespace

save_place::save_place() : d(std::make_unique<state>()) {}
save_place::~save_place() = default;
save_place::save_place(save_place &&) noexcept = default;
save_place &save_place::operator=(save_place &&) noexcept = default;

std::optional<file_stamp> save_place::stamp() const
{
    if (d->found)
        return *d->found;
    struct stat info {};
    if (!d->folder.valid() ||
        ::fstatat(d->folder.get(), d->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
        return std::nullopt;
    return stamp_of(info);
}

QString save_place::canonical_path() const
{
    // The open folder's own path, as the system knows it now.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(d->folder.get());
    QByteArray folder(4096, '\0');
    const ssize_t length = ::readlink(self.constData(), folder.data(), size_t(folder.size()));
    if (length <= 0 || length == folder.size() || folder[0] != '/')
        return QFileInfo(shown_path(d->shown())).canonicalFilePath();
    folder.truncate(length);
    return QFile::decodeName(folder == "/" ? folder + d->name : folder + '/' + d->name);
}

std::optional<file_stamp> stamp_at(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stamp_of(info);
}

std::variant<save_place, QString> find_save_place(const QString &path)
{
    save_place place;
    QString reason;
    if (!find_place(QFile::encodeName(path), *place.d, reason))
        return reason;
    return place;
}

replace_outcome replace_file(save_place &place, const QByteArray &bytes, QString &reason)
{
    const save_place::state &to = *place.d;
    // From here on, the file there is the save's to change.
    place.d->found.reset();
    clear_left_overs(to.folder.get(), to.opened_for_reading());
    if (!to.exists)
        return create_file(to, bytes, reason);

    // Opened for writing: a file kept from being written to is not replaced either,
    // though a rename over it would not ask. O_NONBLOCK keeps a pipe that took its
    // place from holding up the program.
    const auto open_as = [&](int mode) {
        return retry([&] {
            return ::openat(to.folder.get(), to.name.constData(),
                            mode | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        });
    };
    bool readable = true;
    int opened = open_as(O_RDWR);
    if (opened < 0 && errno == EACCES) {
        readable = false;
        opened = open_as(O_WRONLY);
        if (opened < 0)
            errno = EACCES;
    }
    const descriptor fd(opened);
    struct stat old {};
    if (!fd.valid() || ::fstat(fd.get(), &old) != 0) {
        reason = system_reason(errno);
        return replace_outcome::failed;
    }
    if (!S_ISREG(old.st_mode)) {
        reason = not_a_file_reason(S_ISDIR(old.st_mode));
        return replace_outcome::failed;
    }

    QString why = in_place_cause(to, fd.get(), old);
    if (why.isEmpty()) {
        replace_outcome outcome = replace_outcome::failed;
        const bool in_place_possible = readable && old.st_size <= in_place_limit;
        if (replace_by_rename(to, fd.get(), old, in_place_possible, bytes, why, outcome, reason) !=
            rename_result::in_place)
            return outcome;
    }
    return write_in_place(fd.get(), readable, bytes, why, reason);
}

} // namespace quillrank

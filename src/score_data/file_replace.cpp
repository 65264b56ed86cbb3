#include "file_replace.h"

#include "system_calls.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace quillrank {

namespace {

#ifdef Q_OS_UNIX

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

QByteArray folder_of(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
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

// Flushes a folder's entries, so that a rename in it survives a power cut.
bool flush_folder(const QByteArray &folder)
{
    const descriptor fd(
        retry([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

// A short name of our own beside the target: a name derived from the target's could
// be too long for a folder entry.
QByteArray temporary_name(const QByteArray &folder)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = folder + "/.quillrank-";
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// The temporary name a save of this target tries first: the same every time, so that
// the next save of the target finds the name a killed save left behind.
QByteArray own_temporary_name(const QByteArray &folder, const QByteArray &target)
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray digest = QCryptographicHash::hash(target, QCryptographicHash::Sha1);
    QByteArray name = folder + "/.quillrank-";
    for (int i = 0; i < 8; ++i)
        name += letters[uchar(digest[i]) % (sizeof letters - 1)];
    return name;
}

// A kill between naming the new file and renaming it over the old one leaves the
// name behind: a complete copy of that save. A save of the same target removes it
// once it is a minute old (a save in progress holds its name for microseconds), and
// only a regular file of the user's own with no other name.
void remove_left_over(const QByteArray &name)
{
    constexpr std::int64_t stale_after_s = 60;
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) ||
        entry.st_uid != ::geteuid() || entry.st_nlink != 1)
        return;
    if (QDateTime::currentSecsSinceEpoch() - std::int64_t(entry.st_mtim.tv_sec) >= stale_after_s)
        ::unlink(name.constData());
}

// The new file, readable by the user alone until it is given the mode it will keep.
// Where the file system allows, it has no name until it is complete, so that
// nothing is left behind whenever the save stops.
struct temporary {
    descriptor fd;
    QByteArray name; // empty while the file has none

    ~temporary()
    {
        if (!name.isEmpty())
            ::unlink(name.constData());
    }
};

bool open_temporary(const QByteArray &folder, const QByteArray &own, temporary &file)
{
#ifdef O_TMPFILE
    // Naming an unnamed file goes through /proc (see give_name).
    static const bool namable = ::access("/proc/self/fd", X_OK) == 0;
    int unnamed = -1;
    errno = EOPNOTSUPP;
    if (namable) {
        unnamed = retry(
            [&] { return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
    }
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        file.fd.reset(unnamed);
        return unnamed >= 0;
    }
#endif
    remove_left_over(own);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = attempt == 0 ? own : temporary_name(folder);
        const int fd = retry([&] {
            return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
bool give_name(temporary &file, const QByteArray &folder, const QByteArray &name,
               const QByteArray &own = {})
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd.get());
    if (name.isEmpty())
        remove_left_over(own);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray wanted =
            !name.isEmpty() ? name : (attempt == 0 ? own : temporary_name(folder));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, wanted.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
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

// ---- Links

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

struct destination {
    QByteArray path; // of the file the bytes go to
    QByteArray folder;
    bool exists = false;
};

// Follows the links at the end of path, each only if its owner may be trusted: the
// user, root or the owner of the link's folder, the rule the kernel applies to
// links in shared folders, here in every folder.
bool find_destination(QByteArray path, destination &found, QString &reason)
{
    for (int links = 0;; ++links) {
        struct stat entry {};
        if (::lstat(path.constData(), &entry) != 0) {
            if (errno != ENOENT) {
                reason = system_reason(errno);
                return false;
            }
            found = {path, folder_of(path), false};
            return true;
        }
        if (!S_ISLNK(entry.st_mode)) {
            // A pipe, a device or a socket is no score file: replacing it with one (a
            // typo of /dev/null, say) would do harm, and writing into it would lose
            // the table.
            if (!S_ISREG(entry.st_mode)) {
                reason = not_a_file_reason(S_ISDIR(entry.st_mode));
                return false;
            }
            found = {path, folder_of(path), true};
            return true;
        }
        if (links == 40) {
            reason = system_reason(ELOOP);
            return false;
        }
        const QByteArray folder = folder_of(path);
        struct stat holder {};
        if (::stat(folder.constData(), &holder) != 0) {
            reason = system_reason(errno);
            return false;
        }
        if (entry.st_uid != ::geteuid() && entry.st_uid != 0 && entry.st_uid != holder.st_uid) {
            reason = foreign_link_reason(path, entry.st_uid);
            return false;
        }
        QByteArray target(qsizetype(std::max<off_t>(entry.st_size, 255)) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length == target.size()) {
            reason = system_reason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : folder + '/' + target;
    }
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
    qsizetype length = 0;
    int error = readable ? 0 : EACCES;
    while (error == 0 && length < kept.size()) {
        const ssize_t got = retry([&] {
            return ::pread(fd, kept.data() + length, size_t(kept.size() - length), off_t(length));
        });
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        length += got;
    }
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
QString in_place_cause(const destination &to, int fd, const struct stat &old)
{
    if (::faccessat(AT_FDCWD, to.folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QCoreApplication::translate("file_replace", "You may not write in the folder %1")
            .arg(shown_path(to.folder));
#if defined(Q_OS_LINUX) && defined(STATX_ATTR_APPEND)
    struct statx holder {};
    if (::statx(AT_FDCWD, to.folder.constData(), 0, STATX_BASIC_STATS, &holder) == 0 &&
        (holder.stx_attributes & holder.stx_attributes_mask & STATX_ATTR_APPEND) != 0)
        return QCoreApplication::translate(
                   "file_replace",
                   "The folder %1 is append-only: files may be added to it, but not "
                   "replaced")
            .arg(shown_path(to.folder));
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
        if (::stat(to.folder.constData(), &holder) == 0 && (holder.st_mode & S_ISVTX) != 0 &&
            holder.st_uid != ::geteuid())
            return QCoreApplication::translate(
                       "file_replace", "The file belongs to %1, and in the folder %2 only a file's "
                                       "owner may replace it")
                .arg(user_name(old.st_uid), shown_path(to.folder));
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
rename_result replace_by_rename(const destination &to, int old_fd, const struct stat &old,
                                bool in_place_possible, const QByteArray &bytes, QString &why,
                                replace_outcome &outcome, QString &reason)
{
    const auto failed = [&](int error) {
        reason = system_reason(error);
        outcome = replace_outcome::failed;
        return rename_result::failed;
    };
    const QByteArray own = own_temporary_name(to.folder, to.path);
    temporary file;
    if (!open_temporary(to.folder, own, file))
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
    if (file.name.isEmpty() && !give_name(file, to.folder, {}, own))
        return failed(errno);
    if (retry([&] { return ::rename(file.name.constData(), to.path.constData()); }) != 0) {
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
    outcome = closed && flush_folder(to.folder) ? replace_outcome::replaced
                                                : replace_outcome::not_flushed;
    if (outcome == replace_outcome::not_flushed)
        reason = system_reason(errno);
    return rename_result::done;
}

// Makes a new file where there is none: complete and flushed before it has its name.
replace_outcome create_file(const destination &to, const QByteArray &bytes, QString &reason)
{
    const auto failed = [&](int error) {
        reason =
            error == EACCES &&
                    ::faccessat(AT_FDCWD, to.folder.constData(), W_OK | X_OK, AT_EACCESS) != 0
                ? QCoreApplication::translate("file_replace", "You may not write in the folder %1.")
                      .arg(shown_path(to.folder))
                : system_reason(error);
        return replace_outcome::failed;
    };
    temporary file;
    if (!open_temporary(to.folder, own_temporary_name(to.folder, to.path), file))
        return failed(errno);
    // The mode is a courtesy; a file system without modes (FAT on a memory stick)
    // must not stop the save.
    ::fchmod(file.fd.get(), new_file_mode());
    if (!write_and_flush(file.fd.get(), bytes))
        return failed(errno);
    if (file.name.isEmpty()) {
        // Named straight away: a file that appeared meanwhile is not replaced. The
        // bytes are on disk, so the close that follows has nothing left to report.
        if (!give_name(file, to.folder, to.path))
            return failed(errno);
        file.name.clear();
    } else {
        if (file.fd.close() != 0 ||
            retry([&] { return ::rename(file.name.constData(), to.path.constData()); }) != 0)
            return failed(errno);
        file.name.clear();
    }
    if (!flush_folder(to.folder)) {
        reason = system_reason(errno);
        return replace_outcome::not_flushed;
    }
    return replace_outcome::replaced;
}

#endif

} // namespace

#ifdef Q_OS_UNIX

replace_outcome replace_file(const QString &path, const QByteArray &bytes, QString &reason)
{
    destination to;
    if (!find_destination(QFile::encodeName(path), to, reason))
        return replace_outcome::failed;
    if (!to.exists)
        return create_file(to, bytes, reason);

    // Opened for writing: a file kept from being written to is not replaced either,
    // though a rename over it would not ask. O_NONBLOCK keeps a pipe that took its
    // place from holding up the program.
    bool readable = true;
    int opened = retry(
        [&] { return ::open(to.path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
    if (opened < 0 && errno == EACCES) {
        readable = false;
        opened = retry([&] {
            return ::open(to.path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        });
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

std::optional<QString> reason_to_refuse(const QString &path)
{
    destination to;
    QString reason;
    if (!find_destination(QFile::encodeName(path), to, reason))
        return reason;
    return std::nullopt;
}

#else

std::optional<QString> reason_to_refuse(const QString &path)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return translated("system_calls", not_regular_text);
    return std::nullopt;
}

replace_outcome replace_file(const QString &path, const QByteArray &bytes, QString &reason)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        reason = translated("system_calls", not_regular_text);
        return replace_outcome::failed;
    }
    // The new file is written beside the old one and replaces it only once it is
    // complete. A short write can still let commit() succeed, hence the explicit
    // error check before it.
    QSaveFile file(target.filePath());
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() &&
                         file.error() == QFileDevice::NoError;
    if (!written || !file.commit()) {
        reason = file.errorString();
        file.cancelWriting();
        return replace_outcome::failed;
    }
    return replace_outcome::replaced;
}

#endif

} // namespace quillrank

#include "file_replace.h"

#include "system_calls.h"
#include "windows_paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <iterator>

#include <windows.h>

namespace quillrank {

namespace {

// A handle that is closed when it goes out of scope.
class handle {
public:
    explicit handle(HANDLE h = INVALID_HANDLE_VALUE) : h(h) {}
    ~handle() { close(); }
    handle(const handle &) = delete;
    handle &operator=(const handle &) = delete;
    HANDLE get() const { return h; }
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
    void reset(HANDLE opened)
    {
        close();
        h = opened;
    }
    bool close()
    {
        const bool closed = !valid() || CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h;
};

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// The system's own words for an error of Windows.
QString windows_reason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason =
        length > 0 ? QString::fromWCharArray(text, length).trimmed()
                   : QCoreApplication::translate("file_replace", "Windows error %1").arg(error);
    LocalFree(text);
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// The path Windows' own calls are given: absolute, with "\", and in the long form
// (\\?\ or \\?\UNC\), which has no 260-character limit and is taken as it is.
QString system_path(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.startsWith(u"\\\\?\\"))
        return native;
    if (native.startsWith(u"\\\\"))
        return QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    return QStringLiteral("\\\\?\\") + native;
}

// The path as the user writes it, for messages.
QString shown_path(const QString &system)
{
    if (system.startsWith(u"\\\\?\\UNC\\"))
        return QStringLiteral("\\\\") + system.mid(8);
    if (system.startsWith(u"\\\\?\\"))
        return system.mid(4);
    return system;
}

constexpr char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr QStringView temporary_prefix = u".quillrank-";
constexpr qsizetype temporary_letters = 8;

QString temporary_name()
{
    QString name = temporary_prefix.toString();
    for (int i = 0; i < temporary_letters; ++i)
        name += QLatin1Char(
            name_letters[QRandomGenerator::global()->bounded(int(sizeof name_letters) - 1)]);
    return name;
}

// The temporary name a save of this target tries first: the same every time, so that
// a killed save of it leaves at most that one name behind. Letter case aside, as
// Windows compares names.
QString own_temporary_name(const QString &target)
{
    const QByteArray digest =
        QCryptographicHash::hash(target.toCaseFolded().toUtf8(), QCryptographicHash::Sha1);
    QString name = temporary_prefix.toString();
    for (int i = 0; i < temporary_letters; ++i)
        name += QLatin1Char(name_letters[uchar(digest[i]) % (sizeof name_letters - 1)]);
    return name;
}

bool is_temporary_name(QStringView name)
{
    if (name.size() != temporary_prefix.size() + temporary_letters ||
        !name.startsWith(temporary_prefix))
        return false;
    const QStringView letters = name.sliced(temporary_prefix.size());
    return std::all_of(letters.begin(), letters.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

std::int64_t file_time_ns(const FILETIME &time)
{
    // 100 ns steps since 1601.
    const std::int64_t steps = (std::int64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (steps - 116'444'736'000'000'000) * 100;
}

file_stamp stamp_of(const BY_HANDLE_FILE_INFORMATION &info)
{
    return file_stamp{std::uint64_t(info.dwVolumeSerialNumber),
                      (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                      (std::int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                      file_time_ns(info.ftLastWriteTime)};
}

// Opened to look at, not to read or write: every other program may go on with it.
HANDLE open_to_look(const QString &system)
{
    return CreateFileW(wide(system), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<file_stamp> stamp_of_path(const QString &system)
{
    const handle look(open_to_look(system));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!look.valid() || !GetFileInformationByHandle(look.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return stamp_of(info);
}

// The path a user gave, relative to the working folder or not, with either separator.
QString absolute_system_path(const QString &path)
{
    return system_path(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(path)));
}

QString read_only_reason()
{
    return QCoreApplication::translate(
        "file_replace", "The file is read-only: its Read-only attribute is set. Nothing was "
                        "written.");
}

QString in_use_reason()
{
    return QCoreApplication::translate(
        "file_replace", "The file is in use by another program, which does not let it be "
                        "changed. Close it there and save again. Nothing was written.");
}

bool in_use(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_USER_MAPPED_FILE;
}

// Another program holding the file open usually lets it go soon (a virus scanner, a
// backup, the game's own DOSBox reading it): a call refused for that is made again for
// up to a second.
template <typename Call> bool retried_while_in_use(Call call, DWORD &error)
{
    const QDeadlineTimer deadline(1000);
    for (;;) {
        if (call())
            return true;
        error = GetLastError();
        if (!in_use(error) || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

// A kill between making the temporary file and its rename leaves it behind: the
// next save clears such names from its folder, whichever file they were saves of,
// once they are a minute old, and only files with no other name.
void clear_left_overs(const QString &folder)
{
    constexpr std::int64_t stale_after_ns = 60'000'000'000;
    WIN32_FIND_DATAW found{};
    const QString pattern = folder + temporary_prefix.toString() + u'*';
    const HANDLE search = FindFirstFileW(wide(pattern), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now_time{};
    GetSystemTimeAsFileTime(&now_time);
    const std::int64_t now = file_time_ns(now_time);
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (!is_temporary_name(name) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_READONLY)) != 0 ||
            now - file_time_ns(found.ftLastWriteTime) < stale_after_ns)
            continue;
        const QString path = folder + name;
        BY_HANDLE_FILE_INFORMATION info{};
        handle look(open_to_look(path));
        if (look.valid() && GetFileInformationByHandle(look.get(), &info) &&
            info.nNumberOfLinks == 1) {
            look.close();
            DeleteFileW(wide(path));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The new file, named in the target's folder from the start: removed again unless it
// took the target's place.
struct temporary {
    ~temporary()
    {
        file.close();
        if (!path.isEmpty())
            DeleteFileW(wide(path));
    }

    handle file;
    QString path; // empty once it has taken the target's place
};

bool make_temporary(const QString &folder, const QString &own, temporary &made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + (attempt == 0 ? own : temporary_name());
        const HANDLE file = CreateFileW(wide(path), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            made.file.reset(file);
            made.path = path;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// A write may stop short without an error; the rest is written again, so that the
// call that fails says why.
bool write_and_flush(HANDLE file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.constData() + done, DWORD(bytes.size() - done), &written,
                       nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return FlushFileBuffers(file);
}

} // namespace

struct save_place::state {
    QString path;   // of the file, in the long form, every link on the way resolved
    QString folder; // the same, of its folder, with its last "\" ("\\?\C:\" at a root)
    bool exists = false;
    // The file as it was found, until the save changes it.
    std::optional<std::optional<file_stamp>> found;
};

save_place::save_place() : d(std::make_unique<state>()) {}
save_place::~save_place() = default;
save_place::save_place(save_place &&) noexcept = default;
save_place &save_place::operator=(save_place &&) noexcept = default;

std::optional<file_stamp> save_place::stamp() const
{
    if (d->found)
        return *d->found;
    return stamp_of_path(d->path);
}

std::optional<file_stamp> stamp_at(const QString &path)
{
    return stamp_of_path(absolute_system_path(path));
}

QString save_place::canonical_path() const
{
    return QDir::fromNativeSeparators(shown_path(d->path));
}

std::variant<save_place, QString> find_save_place(const QString &path)
{
    const QString refusal = windows_path_refusal(path);
    if (!refusal.isEmpty())
        return refusal;
    save_place place;
    save_place::state &to = *place.d;
    to.path = absolute_system_path(path);
    const handle look(open_to_look(to.path));
    if (!look.valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return windows_reason(error);
        to.folder = to.path.left(to.path.lastIndexOf(u'\\') + 1);
        const DWORD folder = GetFileAttributesW(wide(to.folder));
        if (folder == INVALID_FILE_ATTRIBUTES)
            return windows_reason(GetLastError());
        if ((folder & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return windows_reason(ERROR_PATH_NOT_FOUND);
        to.found.emplace();
        return place;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(look.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(look.get(), &info))
        return translated("system_calls", not_regular_text);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return not_a_file_reason(true);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return read_only_reason();
    // A link is followed: the file it leads to is the one replaced, in its own folder.
    wchar_t final_path[32768];
    const DWORD length =
        GetFinalPathNameByHandleW(look.get(), final_path, DWORD(std::size(final_path)),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length > 0 && length < std::size(final_path))
        to.path = QString::fromWCharArray(final_path, int(length));
    to.folder = to.path.left(to.path.lastIndexOf(u'\\') + 1);
    to.exists = true;
    to.found.emplace(stamp_of(info));
    return place;
}

// Replaces the file with a new one, complete and flushed before it takes the old one's
// name: ReplaceFileW keeps the old file's security descriptor, attributes and
// creation time; a new file is moved to its name with MOVEFILE_WRITE_THROUGH, which
// returns only once the move is on disk. Nothing is left behind on a failure.
replace_outcome replace_file(save_place &place, const QByteArray &bytes, QString &reason)
{
    const save_place::state &to = *place.d;
    place.d->found.reset();
    const auto failed = [&](DWORD error) {
        reason = windows_reason(error);
        return replace_outcome::failed;
    };
    clear_left_overs(to.folder);

    // Why a file there now cannot be changed, in words for the two causes the user
    // can mend.
    const auto refused = [&](DWORD error) {
        const DWORD now = GetFileAttributesW(wide(to.path));
        if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY) != 0)
            reason = read_only_reason();
        else
            reason = in_use(error) ? in_use_reason() : windows_reason(error);
        return replace_outcome::failed;
    };

    FILE_BASIC_INFO old{};
    if (to.exists) {
        // Opened for writing first, as a replace would not ask: a file made read-only or
        // held by another program meanwhile is kept as it is.
        DWORD error = 0;
        handle check;
        if (!retried_while_in_use(
                [&] {
                    check.reset(CreateFileW(wide(to.path), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
                    return check.valid();
                },
                error))
            return refused(error);
        if (!GetFileInformationByHandleEx(check.get(), FileBasicInfo, &old, sizeof old))
            return failed(GetLastError());
        // An administrator may open a read-only file for writing.
        if ((old.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
            return refused(ERROR_ACCESS_DENIED);
    }

    temporary file;
    if (!make_temporary(to.folder, own_temporary_name(to.path), file))
        return failed(GetLastError());
    if (to.exists) {
        // ReplaceFileW gives the new file the old one's creation time and attributes;
        // given here too, so that they hold where a replace does not (a file system
        // that only emulates it).
        FILE_BASIC_INFO like{};
        like.CreationTime = old.CreationTime;
        like.FileAttributes = old.FileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
        SetFileInformationByHandle(file.file.get(), FileBasicInfo, &like, sizeof like);
    }
    if (!write_and_flush(file.file.get(), bytes))
        return failed(GetLastError());
    if (!file.file.close())
        return failed(GetLastError());

    DWORD error = 0;
    if (to.exists) {
        if (!retried_while_in_use(
                [&] {
                    return ReplaceFileW(wide(to.path), wide(file.path), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
                },
                error)) {
            // The old file keeps its name on every failure without a backup file.
            return refused(error);
        }
    } else if (!MoveFileExW(wide(file.path), wide(to.path), MOVEFILE_WRITE_THROUGH)) {
        return failed(GetLastError());
    }
    file.path.clear();
    return replace_outcome::replaced;
}

} // namespace quillrank

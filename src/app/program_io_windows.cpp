#include "program_io.h"

#include <string>

#include <windows.h>

#include <shellapi.h>

namespace quillrank {

program_arguments arguments_of(int, char *[])
{
    // argv holds the arguments in the ANSI code page, where "日本" is "??": the
    // command line itself is UTF-16.
    program_arguments arguments;
    int count = 0;
    if (wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.text << QString::fromWCharArray(words[i]);
        LocalFree(words);
    }
    return arguments;
}

namespace {

// A program of the windows subsystem started from cmd.exe or PowerShell has no
// standard handles unless they were redirected: it then writes to the console of
// the program that started it.
HANDLE parent_console()
{
    static const HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

HANDLE output_handle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        GetFileType(handle) != FILE_TYPE_UNKNOWN)
        return handle;
    return parent_console();
}

void print_to(DWORD which, const QString &text)
{
    if (text.isEmpty())
        return;
    const HANDLE handle = output_handle(which);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 as it is, whatever its code page.
        const std::wstring wide = text.toStdWString();
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + at, DWORD(wide.size() - at), &written,
                               nullptr) ||
                written == 0)
                return;
            at += written;
        }
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype at = 0; at < utf8.size();) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.constData() + at, DWORD(utf8.size() - at), &written, nullptr) ||
            written == 0)
            return;
        at += written;
    }
}

} // namespace

void print_out(const QString &text)
{
    print_to(STD_OUTPUT_HANDLE, text);
}

void print_err(const QString &text)
{
    print_to(STD_ERROR_HANDLE, text);
}

} // namespace quillrank

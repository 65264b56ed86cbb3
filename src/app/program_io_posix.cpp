#include "program_io.h"

#include <cstdio>

namespace quillrank {

program_arguments arguments_of(int argc, char *argv[])
{
    program_arguments arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.bytes << QByteArray(argv[i]);
        // As QCoreApplication::arguments() reads them.
        arguments.text << QString::fromLocal8Bit(arguments.bytes.back());
    }
    return arguments;
}

void print_out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void print_err(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

} // namespace quillrank

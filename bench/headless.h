#pragma once

// Shared by the benchmarks that build windows.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace quillrank::bench {

// Takes Google Benchmark's options from the command line, and runs the windows
// headless unless the platform is set: figures from a desktop and from CI then
// compare. False when an option is not known.
inline bool initialize_headless(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace quillrank::bench

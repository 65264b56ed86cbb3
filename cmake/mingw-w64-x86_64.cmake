# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the posix thread
# model, which std::thread and Qt need), against the Qt that scripts/windows-qt builds
# into the user's cache. Qt's tools (moc, rcc, uic, lrelease) are the host's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quillrank_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${quillrank_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quillrank_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quillrank_mingw}-windres)

# Where the cross-built Qt is: the cache folder of scripts/windows-qt unless given.
if(NOT QUILLRANK_WINDOWS_QT)
    if(DEFINED ENV{QUILLRANK_WINDOWS_QT})
        set(QUILLRANK_WINDOWS_QT "$ENV{QUILLRANK_WINDOWS_QT}")
    else()
        if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
            set(quillrank_cache "$ENV{XDG_CACHE_HOME}")
        else()
            set(quillrank_cache "$ENV{HOME}/.cache")
        endif()
        set(QUILLRANK_WINDOWS_QT "${quillrank_cache}/quillrank/qtbase-6.4.2-${quillrank_mingw}")
    endif()
endif()
set(QUILLRANK_WINDOWS_QT "${QUILLRANK_WINDOWS_QT}" CACHE PATH "The Qt built for Windows")
# try_compile projects get the toolchain file but not the cache: hand the folder on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLRANK_WINDOWS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/${quillrank_mingw} "${QUILLRANK_WINDOWS_QT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The host's Qt provides the tools the build runs.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the build runs")
endif()

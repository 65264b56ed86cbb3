# The documents that go with the program, made from the files kept by hand: the
# licence (LICENSE) as a copyright file in Debian's machine-readable format, the
# changelog (CHANGELOG.md) in Debian's changelog format, and the manual page
# (data/quillrank.1.in). Debian wants the changelog and the manual page gzipped.
#
# Sets QUILLRANK_RELEASE_DATE: the date CHANGELOG.md gives the project's version.
# Needs QUILLRANK_PACKAGE_MAINTAINER, who signs the changelog's entries.

set(quillrank_changelog_md "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set(quillrank_license "${PROJECT_SOURCE_DIR}/LICENSE")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${quillrank_changelog_md}" "${quillrank_license}")
set(quillrank_docs "${CMAKE_CURRENT_BINARY_DIR}/docs")

# Writes a file only when its text changes, so that what is made from it is not
# made again at every configure.
function(quillrank_write_if_changed path text)
    file(WRITE "${path}.new" "${text}")
    configure_file("${path}.new" "${path}" COPYONLY)
    file(REMOVE "${path}.new")
endfunction()

# "2026-12-22" as Debian's changelog dates it: "Tue, 22 Dec 2026 00:00:00 +0000".
function(quillrank_changelog_date iso out_var)
    if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "CHANGELOG.md: \"${iso}\" is not a date (YYYY-MM-DD)")
    endif()
    set(year_text "${CMAKE_MATCH_1}")
    set(month_text "${CMAKE_MATCH_2}")
    set(day "${CMAKE_MATCH_3}")
    math(EXPR year "${year_text}")
    string(REGEX REPLACE "^0" "" month "${month_text}")
    string(REGEX REPLACE "^0" "" day_number "${day}")
    # The day of the week by Sakamoto's method, Sunday first.
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR weekday
         "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day_number}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    set(${out_var} "${weekday_name}, ${day} ${month_name} ${year_text} 00:00:00 +0000"
        PARENT_SCOPE)
endfunction()

# --- The changelog -----------------------------------------------------------

# The entries from the project's version down, as Debian's changelog: a package of
# this version holds none of a later one, which is not released yet.
file(READ "${quillrank_changelog_md}" quillrank_text)
# Kept out of the list the lines become: its separator and its brackets.
string(REPLACE ";" "@semicolon@" quillrank_text "${quillrank_text}")
string(REPLACE "[" "@open@" quillrank_text "${quillrank_text}")
string(REPLACE "]" "@close@" quillrank_text "${quillrank_text}")
string(REPLACE "\n" ";" quillrank_lines "${quillrank_text}")

set(quillrank_debian_changelog "")
set(quillrank_entry_end "")
unset(QUILLRANK_RELEASE_DATE)
foreach(line IN LISTS quillrank_lines)
    if(line MATCHES "^## ")
        if(NOT line MATCHES "^## ([0-9][0-9.]*) \\(([^)]+)\\)$")
            message(FATAL_ERROR "CHANGELOG.md: a heading not of the form \"## VERSION (DATE)\": ${line}")
        endif()
        set(version "${CMAKE_MATCH_1}")
        set(date "${CMAKE_MATCH_2}")
        string(APPEND quillrank_debian_changelog "${quillrank_entry_end}")
        set(quillrank_entry_end "")
        if(version STREQUAL PROJECT_VERSION)
            if(date STREQUAL "unreleased")
                message(FATAL_ERROR "CHANGELOG.md: the version ${version} has no release date")
            endif()
            set(QUILLRANK_RELEASE_DATE "${date}")
        endif()
        if(DEFINED QUILLRANK_RELEASE_DATE)
            quillrank_changelog_date("${date}" changelog_date)
            if(NOT quillrank_debian_changelog STREQUAL "")
                string(APPEND quillrank_debian_changelog "\n")
            endif()
            string(APPEND quillrank_debian_changelog
                   "quillrank (${version}) unstable; urgency=medium\n\n")
            set(quillrank_entry_end
                "\n -- ${QUILLRANK_PACKAGE_MAINTAINER}  ${changelog_date}\n")
        endif()
    elseif(NOT DEFINED QUILLRANK_RELEASE_DATE)
        continue()
    elseif(line MATCHES "^- (.*)$")
        string(APPEND quillrank_debian_changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.*)$")
        string(APPEND quillrank_debian_changelog "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "CHANGELOG.md: not an item of a version's list: ${line}")
    endif()
endforeach()
string(APPEND quillrank_debian_changelog "${quillrank_entry_end}")
if(NOT DEFINED QUILLRANK_RELEASE_DATE)
    message(FATAL_ERROR "CHANGELOG.md has no entry for the version ${PROJECT_VERSION}")
endif()
string(REPLACE "@semicolon@" ";" quillrank_debian_changelog "${quillrank_debian_changelog}")
string(REPLACE "@open@" "[" quillrank_debian_changelog "${quillrank_debian_changelog}")
string(REPLACE "@close@" "]" quillrank_debian_changelog "${quillrank_debian_changelog}")

if(NOT UNIX OR APPLE)
    return()
endif()

quillrank_write_if_changed("${quillrank_docs}/changelog" "${quillrank_debian_changelog}")

# --- The copyright file --------------------------------------------------------

# Debian calls the MIT licence "Expat". Its text is LICENSE's, below the
# copyright line, each line indented by one space and a blank line written " .".
file(READ "${quillrank_license}" quillrank_text)
if(NOT quillrank_text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.*)$")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the licence")
endif()
set(quillrank_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" quillrank_text)
string(REPLACE "\n\n" "\n.\n" quillrank_text "${quillrank_text}")
string(REPLACE "\n" "\n " quillrank_text "${quillrank_text}")
quillrank_write_if_changed("${quillrank_docs}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quillrank

Files: *
Copyright: ${quillrank_holder}
License: Expat
Comment: The MIT licence (SPDX identifier MIT), the file LICENSE of the sources.

License: Expat
 ${quillrank_text}
")

# --- The manual page, and gzip for the two that Debian wants compressed --------

configure_file("${quillrank_data}/quillrank.1.in" "${quillrank_docs}/quillrank.1" @ONLY)

find_program(QUILLRANK_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY "${quillrank_docs}/gz")
set(quillrank_gzipped "")
foreach(name IN ITEMS changelog quillrank.1)
    # Compressed at the highest level and without a time stamp, as Debian wants.
    add_custom_command(
        OUTPUT "${quillrank_docs}/gz/${name}.gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${quillrank_docs}/${name}" "${quillrank_docs}/gz/${name}"
        COMMAND "${QUILLRANK_GZIP}" -9nf "${quillrank_docs}/gz/${name}"
        DEPENDS "${quillrank_docs}/${name}"
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND quillrank_gzipped "${quillrank_docs}/gz/${name}.gz")
endforeach()
add_custom_target(quillrank_docs ALL DEPENDS ${quillrank_gzipped})

install(FILES "${quillrank_docs}/copyright" "${quillrank_docs}/gz/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${quillrank_docs}/gz/quillrank.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

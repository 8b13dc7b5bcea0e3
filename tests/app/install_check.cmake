# Installs the build BUILD_DIR into a fresh prefix under WORK_DIR and checks the layout: the program
# and a registry.ini naming the installed data folder in bin/, every file of the build's data
# folder, the settings defaults from SOURCE_DIR/data, the desktop entry and the icons; then starts
# the installed program from an empty folder. Installing again keeps the user's entries in
# registry.ini. A second install staged with DESTDIR must name the final prefix, not the staging
# folder.

cmake_minimum_required(VERSION 3.25)

function(fail what)
    message(FATAL_ERROR "${what}")
endfunction()

function(install_into prefix)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        fail("cmake --install failed (${rc}):\n${out}${err}")
    endif()
endfunction()

function(expect_registry root prefix)
    set(ini "${root}/bin/registry.ini")
    if(NOT EXISTS "${ini}")
        fail("no ${ini}")
    endif()
    file(STRINGS "${ini}" lines)
    if(NOT "InstallLocation=${prefix}/share/mivelta" IN_LIST lines)
        file(READ "${ini}" text)
        fail("${ini} does not name ${prefix}/share/mivelta:\n${text}")
    endif()
endfunction()

# A PNG file of the given side, read from its header.
function(expect_png path side)
    if(NOT EXISTS "${path}")
        fail("no ${path}")
    endif()
    file(READ "${path}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 16 size)
    math(EXPR hex_side "${side}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex_side}" 2 -1 digits)
    string(LENGTH "${digits}" n)
    while(n LESS 8)
        string(PREPEND digits "0")
        math(EXPR n "${n} + 1")
    endwhile()
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "${digits}${digits}")
        fail("${path} is not a ${side} x ${side} PNG (header ${head})")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
install_into("${prefix}")

# The program and its registry.
if(NOT EXISTS "${prefix}/bin/mivelta" OR IS_DIRECTORY "${prefix}/bin/mivelta")
    fail("no ${prefix}/bin/mivelta")
endif()
expect_registry("${prefix}" "${prefix}")

# Every file of the build's data folder, under the same relative name.
file(GLOB_RECURSE built RELATIVE "${BUILD_DIR}/share/mivelta" "${BUILD_DIR}/share/mivelta/*")
list(LENGTH built count)
if(count LESS 60)
    fail("the build's data folder holds only ${count} files")
endif()
foreach(name ${built})
    if(NOT EXISTS "${prefix}/share/mivelta/${name}")
        fail("share/mivelta/${name} was not installed")
    endif()
endforeach()
# The settings files are the shipped defaults, whatever a run of the built program saved.
foreach(name config.txt cost.txt)
    file(READ "${SOURCE_DIR}/data/${name}" want)
    file(READ "${prefix}/share/mivelta/${name}" got)
    if(NOT got STREQUAL want)
        fail("share/mivelta/${name} is not the default from data/")
    endif()
endforeach()

# The desktop entry and its icon.
set(desktop "${prefix}/share/applications/mivelta.desktop")
if(NOT EXISTS "${desktop}")
    fail("no ${desktop}")
endif()
file(STRINGS "${desktop}" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Mivelta" "Exec=mivelta %f" "Icon=mivelta"
        "Categories=Graphics;Engineering;")
    if(NOT line IN_LIST entry)
        fail("${desktop} lacks \"${line}\"")
    endif()
endforeach()
expect_png("${prefix}/share/icons/hicolor/32x32/apps/mivelta.png" 32)
expect_png("${prefix}/share/icons/hicolor/48x48/apps/mivelta.png" 48)

# The installed program starts with its installed data, from a folder holding nothing.
file(MAKE_DIRECTORY "${WORK_DIR}/empty")
execute_process(COMMAND "${CMAKE_COMMAND}" -DPROGRAM=${prefix}/bin/mivelta
        -P "${CMAKE_CURRENT_LIST_DIR}/smoke.cmake"
    WORKING_DIRECTORY "${WORK_DIR}/empty"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("the installed program did not start:\n${out}${err}")
endif()

# Installing again keeps what the user added to registry.ini (the lathe switch).
file(APPEND "${prefix}/bin/registry.ini" "LatheMode=0\n")
install_into("${prefix}")
expect_registry("${prefix}" "${prefix}")
file(STRINGS "${prefix}/bin/registry.ini" lines)
if(NOT "LatheMode=0" IN_LIST lines)
    fail("installing again dropped the LatheMode entry of bin/registry.ini")
endif()

# Staged install: files land under DESTDIR, the registry names the final prefix.
set(final "/nonexistent-mivelta-prefix")
set(ENV{DESTDIR} "${WORK_DIR}/stage")
install_into("${final}")
unset(ENV{DESTDIR})
expect_registry("${WORK_DIR}/stage${final}" "${final}")
if(NOT EXISTS "${WORK_DIR}/stage${final}/share/mivelta/mvlogo.ico" OR EXISTS "${final}")
    fail("the staged install did not stay under DESTDIR")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install layout checked")

# Run after each link of a test program: asks the program for its tests (--mivelta_list_tests:
# one line "<source file><tab><Suite>.<Test>" each) and writes the CTest file that registers every
# test to run in a process of its own, with the common settings. SETTINGS names the file written
# at configure time with PROGRAM, PREFIX, FOLDER, TEST_ENV, LAUNCHER, WORKING_DIR and OUTPUT.
include(${SETTINGS})

execute_process(COMMAND "${PROGRAM}" --mivelta_list_tests
    RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
if(NOT rc EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${rc}):\n${listing}${errors}")
endif()

# A program whose tests need an X server runs each through the launcher, one at a time.
set(launcher "")
set(lock "")
if(LAUNCHER)
    set(launcher "[==[${LAUNCHER}]==] ")
    set(lock " RESOURCE_LOCK xvfb")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^\t]+)\t([^\t]+)$")
        continue()
    endif()
    set(test "${CMAKE_MATCH_2}")
    if(PREFIX)
        set(name "${PREFIX}.${test}")
    else()
        get_filename_component(source "${CMAKE_MATCH_1}" NAME_WE)
        set(name "${FOLDER}_${source}.${test}")
    endif()
    string(APPEND script "add_test([==[${name}]==] ${launcher}[==[${PROGRAM}]==] [==[--gtest_filter=${test}]==])
set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]
    ENVIRONMENT [==[${TEST_ENV}]==] TIMEOUT 300 SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]${lock})
")
    math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} lists no tests:\n${listing}${errors}")
endif()
file(WRITE "${OUTPUT}" "${script}")

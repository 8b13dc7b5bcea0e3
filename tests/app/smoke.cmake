# Runs the program PROGRAM with MIVELTA_SMOKE_QUIT=1 (it quits on its first timer tick) and checks
# that it exits 0 and names its main window "Mivelta". PLATFORM picks the Qt platform (default
# offscreen).
if(NOT PLATFORM)
    set(PLATFORM offscreen)
endif()
set(ENV{QT_QPA_PLATFORM} ${PLATFORM})
set(ENV{MIVELTA_SMOKE_QUIT} 1)
execute_process(COMMAND "${PROGRAM}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program exited with '${rc}'; output:\n${out}${err}")
endif()
if(NOT out MATCHES "window: Mivelta\n")
    message(FATAL_ERROR "the program did not name its window 'Mivelta'; output:\n${out}${err}")
endif()
message(STATUS "${PLATFORM}: ${out}")

# Runs PROGRAM with ARG and passes only when it exits with a failure code AND prints a report
# matching EXPECT: a sanitizer that only warns, or does not notice, fails this check.
execute_process(COMMAND "${PROGRAM}" "${ARG}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "'${ARG}' exited 0; output:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "'${ARG}' exited ${rc} without the report '${EXPECT}'; output:\n${out}${err}")
endif()
message(STATUS "'${ARG}' reported and failed (exit ${rc}) as expected")

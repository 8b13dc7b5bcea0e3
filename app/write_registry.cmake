# Writes the program's registry.ini (REGISTRY_FILE) whose install location is DATA_DIR: the
# build writes one beside the built program, `cmake --install` one beside the installed one.
set(key "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta")
set(content "[${key}]\nInstallLocation=${DATA_DIR}\n")
if(EXISTS "${REGISTRY_FILE}")
    file(READ "${REGISTRY_FILE}" old)
endif()
if(NOT "${old}" STREQUAL "${content}")
    file(WRITE "${REGISTRY_FILE}" "${content}")
endif()

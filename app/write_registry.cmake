# Writes the program's registry.ini (REGISTRY_FILE) whose install location is DATA_DIR: the
# build writes one beside the built program, `cmake --install` one beside the installed one.
# Entries the user added (LatheMode=0) stay: only the InstallLocation line is replaced.
set(key "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta")
set(header "[${key}]")
set(location "InstallLocation=${DATA_DIR}")
set(old "")
if(EXISTS "${REGISTRY_FILE}")
    file(READ "${REGISTRY_FILE}" old)
endif()

# The text before the program's section, and the section's lines after its header without the
# old install location (sections compare without regard to case, as the registry does).
string(TOLOWER "${old}" lowered)
string(TOLOWER "${header}" loweredheader)
string(FIND "${lowered}" "${loweredheader}" at)
if(at EQUAL -1)
    set(before "${old}")
    set(after "")
else()
    string(SUBSTRING "${old}" 0 ${at} before)
    string(LENGTH "${header}" headerlength)
    math(EXPR rest "${at} + ${headerlength}")
    string(SUBSTRING "${old}" ${rest} -1 after)
    string(REGEX REPLACE "\n[ \t]*[Ii][Nn][Ss][Tt][Aa][Ll][Ll][Ll][Oo][Cc][Aa][Tt][Ii][Oo][Nn][ \t]*=[^\n]*"
        "" after "${after}")
endif()
if(NOT before STREQUAL "" AND NOT before MATCHES "\n$")
    string(APPEND before "\n")
endif()
string(REGEX REPLACE "^\r?\n" "" after "${after}")
set(content "${before}${header}\n${location}\n${after}")

if(NOT "${old}" STREQUAL "${content}")
    file(WRITE "${REGISTRY_FILE}" "${content}")
endif()

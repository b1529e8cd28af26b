# SPDX-License-Identifier: MIT
# cmake -P script: stages what the zip and the installer hold in DIR, with Windows line ends
# in the texts, fixed modes, and every time at SOURCE_DATE_EPOCH if set, else at EPOCH (the
# release date), so that two builds give the same archives.
# Given: EXE, LICENSE, README (the configured README.txt), NOTICES (the zip's third-party
# notices), INSTALLER_NOTICES (the installed folder's, staged in DIR/installer), DIR, EPOCH.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
if(NOT EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no time for the staged files: SOURCE_DATE_EPOCH=\"${EPOCH}\"")
endif()

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/installer)
file(COPY_FILE ${EXE} ${DIR}/brywen.exe)
set(texts LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt installer/THIRD-PARTY-NOTICES.txt)
foreach(pair "${LICENSE}=LICENSE.txt" "${README}=README.txt" "${NOTICES}=THIRD-PARTY-NOTICES.txt"
        "${INSTALLER_NOTICES}=installer/THIRD-PARTY-NOTICES.txt")
    string(REGEX REPLACE "=.*" "" from "${pair}")
    string(REGEX REPLACE ".*=" "" to "${pair}")
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${DIR}/${to} "${text}")
endforeach()
file(CHMOD ${DIR}/brywen.exe PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
list(TRANSFORM texts PREPEND ${DIR}/)
file(CHMOD ${texts} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND touch -d @${EPOCH} ${DIR}/brywen.exe ${texts}
                COMMAND_ERROR_IS_FATAL ANY)

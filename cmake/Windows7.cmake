# SPDX-License-Identifier: MIT
# The oldest Windows the program runs on is Windows 7 SP1: what it calls of anything newer
# (the DPI functions of Windows 10) it looks up at run time. So its code is compiled against
# the Windows 7 API, where the headers declare nothing newer and a direct call of a newer
# function fails to compile, and its PE header names 6.1 as the oldest system that loads it.
# tests/windows/ImportTest.sh checks the linked program.

# brywen_windows_7(EXECUTABLE [LIBRARY...]): the executable linked for Windows 7 SP1 on, it
# and the libraries compiled for it. A version a library names of its own gives way.
function(brywen_windows_7 executable)
    set(version 0x0601)
    foreach(target ${executable} ${ARGN})
        foreach(property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
            get_target_property(definitions ${target} ${property})
            if(definitions)
                list(FILTER definitions EXCLUDE REGEX "^(_WIN32_WINNT|WINVER|NTDDI_VERSION)(=|$)")
                set_property(TARGET ${target} PROPERTY ${property} ${definitions})
            endif()
        endforeach()
        target_compile_definitions(${target} PRIVATE _WIN32_WINNT=${version} WINVER=${version})
    endforeach()
    target_link_options(${executable} PRIVATE LINKER:--major-subsystem-version,6,--minor-subsystem-version,1
                        LINKER:--major-os-version,6,--minor-os-version,1)
endfunction()

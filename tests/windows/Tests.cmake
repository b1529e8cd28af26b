# The Windows program under Wine, through tests/windows/run.sh: the core's tables above, what the
# program file imports, and the program used through its window.
add_executable(Driver ${CMAKE_CURRENT_LIST_DIR}/Driver.cpp)
add_library(DriverHook SHARED ${CMAKE_CURRENT_LIST_DIR}/DriverHook.cpp)
# The driver loads the hook by this name, and the program's process loads it too: no lib
# prefix, and no DLL of the compiler's beside it.
set_target_properties(DriverHook PROPERTIES PREFIX "")
target_link_libraries(DriverHook PRIVATE gdi32 oleacc ole32 oleaut32)
target_link_options(DriverHook PRIVATE -static)
add_dependencies(Driver DriverHook)
# The controls' IDs and the accessibility annotations are the back-end's own.
target_include_directories(Driver PRIVATE ${PROJECT_SOURCE_DIR}/vcl/win32)
target_include_directories(DriverHook PRIVATE ${PROJECT_SOURCE_DIR}/vcl/win32)

# The peers of the real form with an annotation service of the test's own, which the program
# obtains through COM as it obtains the system's: what Wine's own service refuses to keep is
# checked as the program's calls. Also the shared input table, tests/cases/Input.tsv.
add_executable(Win32PeersTest ${CMAKE_CURRENT_LIST_DIR}/Win32PeersTest.cpp)
target_link_libraries(Win32PeersTest PRIVATE Unit1 vcl::backend GTest::gtest_main uuid)
target_include_directories(Win32PeersTest PRIVATE ${PROJECT_SOURCE_DIR}/tests/core)
target_compile_definitions(Win32PeersTest PRIVATE BRYWEN_CASES_DIR="${CMAKE_CURRENT_LIST_DIR}/../cases")
add_test(NAME Win32PeersTest COMMAND Win32PeersTest)

add_test(NAME ImportTest COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ImportTest.sh $<TARGET_FILE:brywen>)

add_test(NAME GuiTest
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/GuiTest.py ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh
            $<TARGET_FILE:brywen> $<TARGET_FILE:Driver> ${CMAKE_CURRENT_LIST_DIR}/../cases ${BRYWEN_FORM_FACTS}
            $<TARGET_FILE:brywen-misbound>)
set_tests_properties(GuiTest PROPERTIES TIMEOUT 300)

# The import test can fail: a program linked like brywen.exe that imports GetDpiForWindow
# (Windows 10) directly is refused, by name.
add_executable(NewerImport WIN32 ${CMAKE_CURRENT_LIST_DIR}/NewerImport.cpp)
target_compile_definitions(NewerImport PRIVATE UNICODE _UNICODE)
target_link_options(NewerImport PRIVATE -municode)
target_link_options(NewerImport PRIVATE LINKER:--major-subsystem-version,6,--minor-subsystem-version,1
                    LINKER:--major-os-version,6,--minor-os-version,1)
add_test(NAME ImportTestRefusesNewer
    COMMAND bash -c [[out=$(bash "$0" "$1"); code=$?; printf '%s\n' "$out"; [ "$code" -ne 0 ] &&
                      grep -qxF 'FAIL: imports GetDpiForWindow from USER32.dll, newer than Windows 7' <<<"$out"]]
            ${CMAKE_CURRENT_LIST_DIR}/ImportTest.sh $<TARGET_FILE:NewerImport>)

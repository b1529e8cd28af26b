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
# The controls' IDs follow the back-end's one rule.
target_include_directories(Driver PRIVATE ${PROJECT_SOURCE_DIR}/vcl/win32)
target_include_directories(DriverHook PRIVATE ${PROJECT_SOURCE_DIR}/vcl/win32)

add_test(NAME ImportTest COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ImportTest.sh $<TARGET_FILE:brywen>)

add_test(NAME GuiTest
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/GuiTest.py ${CMAKE_CURRENT_LIST_DIR}/wine.sh
            $<TARGET_FILE:brywen> $<TARGET_FILE:Driver> ${CMAKE_CURRENT_LIST_DIR}/../cases ${BRYWEN_FORM_FACTS}
            $<TARGET_FILE:brywen-misbound>)
set_tests_properties(GuiTest PROPERTIES TIMEOUT 300)

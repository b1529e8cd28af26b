# The core's tables: they link the core alone, no toolkit, and run on every platform.
foreach(name SysUtilsTest ZelbrinCalcTest FormsTest ErrorBoxTest)
    add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE Unit1 GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE BRYWEN_CASES_DIR="${CMAKE_CURRENT_LIST_DIR}/../cases"
                                               BRYWEN_FORM_FACTS="${BRYWEN_FORM_FACTS}")
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    endif()
endforeach()

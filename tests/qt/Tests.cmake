# The Qt program: its widgets in process, the real window under X11, Wayland and AT-SPI,
# and its desktop integration.
find_package(Qt6 REQUIRED COMPONENTS Test)

foreach(name Form1Test EnduranceTest HiDpiTest)
    qt_add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE Unit1 vcl::backend Qt6::Test)
    target_compile_definitions(${name} PRIVATE BRYWEN_CASES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/cases")
endforeach()
foreach(name Form1Test EnduranceTest)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
foreach(ratio 1 2)
    add_test(NAME HiDpiTest.${ratio} COMMAND HiDpiTest)
    set_tests_properties(HiDpiTest.${ratio} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${ratio}")
endforeach()

add_test(NAME WindowTest COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11/WindowTest.sh $<TARGET_FILE:brywen>)
set_tests_properties(WindowTest PROPERTIES TIMEOUT 120)
add_test(NAME AtSpiTest COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/a11y/AtSpiTest.sh $<TARGET_FILE:brywen>)
set_tests_properties(AtSpiTest PROPERTIES TIMEOUT 120)
add_test(NAME WaylandTest COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/WaylandTest.sh $<TARGET_FILE:brywen>)
set_tests_properties(WaylandTest PROPERTIES TIMEOUT 60)

# Desktop integration: the entry and the metadata pass their validators; the install tree
# holds what a desktop looks for.
set(app ${PROJECT_SOURCE_DIR}/app/${BRYWEN_APP_ID})
add_test(NAME DesktopEntryTest COMMAND desktop-file-validate ${app}.desktop)
add_test(NAME AppStreamTest COMMAND appstreamcli validate --no-net ${app}.metainfo.xml)
add_test(NAME InstallTest COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop/InstallTest.sh ${PROJECT_BINARY_DIR} ${BRYWEN_APP_ID})

# The form compiler refuses what it would otherwise drop without a word.
add_test(NAME FormCompilerRefusesTheUnknown
         COMMAND bash -c "out=$(\"$0\" \"$1\" Unit1.h Unknown.ui.cpp 2>&1) && exit 1; echo \"$out\"; grep -q 'Edit1: property maxLength is not understood' <<<\"$out\""
                 $<TARGET_FILE:FormCompiler> ${CMAKE_CURRENT_SOURCE_DIR}/forms/Unknown.ui)

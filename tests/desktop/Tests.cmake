# The real Linux program on a desktop: X11 with a window manager, AT-SPI, Wayland, and its
# desktop integration.
set(desktop ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME WindowTest COMMAND bash ${desktop}/WindowTest.sh $<TARGET_FILE:brywen> ${BRYWEN_FORM_FACTS})
set_tests_properties(WindowTest PROPERTIES TIMEOUT 120)
add_test(NAME AtSpiTest COMMAND bash ${desktop}/AtSpiTest.sh $<TARGET_FILE:brywen> ${BRYWEN_FORM_FACTS}
                                $<TARGET_FILE:brywen-misbound>)
set_tests_properties(AtSpiTest PROPERTIES TIMEOUT 120)
add_test(NAME WaylandTest COMMAND bash ${desktop}/WaylandTest.sh $<TARGET_FILE:brywen> ${BRYWEN_FORM_FACTS})
set_tests_properties(WaylandTest PROPERTIES TIMEOUT 60)
if(BRYWEN_SANITIZE)
    # Mesa's EGL driver, which Qt's Wayland client loads, keeps an allocation and is unloaded
    # before the leak check: only the slow unwinder's whole stack names Mesa for its
    # suppression (tests/lsan.supp).
    set_tests_properties(WaylandTest PROPERTIES ENVIRONMENT_MODIFICATION
                         "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
endif()
add_test(NAME NoDisplayTest COMMAND bash ${desktop}/NoDisplayTest.sh $<TARGET_FILE:brywen>)

# The entry and the metadata pass their validators; the install tree holds what a desktop
# looks for.
set(app ${PROJECT_SOURCE_DIR}/app/${BRYWEN_APP_ID})
add_test(NAME DesktopEntryTest COMMAND desktop-file-validate ${app}.desktop)
add_test(NAME AppStreamTest COMMAND appstreamcli validate --no-net ${app}.metainfo.xml)
add_test(NAME InstallTest COMMAND bash ${desktop}/InstallTest.sh ${PROJECT_BINARY_DIR} ${BRYWEN_APP_ID})

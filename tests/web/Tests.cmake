# The page in three engines, each from Debian's packages and served from 127.0.0.1: Chromium,
# Firefox ESR and WebKitGTK, on a display and an accessibility bus of their own. The shared
# case tables and the form's facts against the real page; axe-core from tests/web's
# node_modules (npm ci there). One engine at a time: each starts its own browsers.
foreach(engine chromium firefox webkit)
    add_test(NAME PageTest.${engine}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PageTest.sh ${engine} ${BRYWEN_WEB_DIR} ${BRYWEN_FORM_FACTS}
                     ${CMAKE_CURRENT_LIST_DIR}/../cases)
    set_tests_properties(PageTest.${engine} PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
endforeach()
# Nothing of the machine it was built on: the same folder serves from anywhere.
add_test(NAME PageHasNoBuildPaths
         COMMAND bash -c "test -f \"$2/index.html\" && ! grep -rlF -e \"$0\" -e \"$1\" \"$2\"" ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 ${BRYWEN_WEB_DIR})

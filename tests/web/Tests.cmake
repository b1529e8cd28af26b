# The page in Debian's headless Chromium, served from 127.0.0.1: the shared case tables and
# the form's facts against the real page.
add_test(NAME PageTest
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/PageTest.py --web ${BRYWEN_WEB_DIR}
                 --facts ${BRYWEN_FORM_FACTS}
                 --cases ${CMAKE_CURRENT_LIST_DIR}/../cases)
# Nothing of the machine it was built on: the same folder serves from anywhere.
add_test(NAME PageHasNoBuildPaths
         COMMAND bash -c "test -f \"$2/index.html\" && ! grep -rlF -e \"$0\" -e \"$1\" \"$2\"" ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 ${BRYWEN_WEB_DIR})

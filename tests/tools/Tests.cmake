# The form compiler refuses what it would otherwise drop without a word.
add_test(NAME FormCompilerRefusesTheUnknown
         COMMAND bash -c "out=$(\"$0\" \"$1\" Unit1.h Unknown.ui.cpp 2>&1) && exit 1; echo \"$out\"; grep -q 'Edit1: property maxLength is not understood' <<<\"$out\""
                 $<TARGET_FILE:FormCompiler> ${CMAKE_CURRENT_LIST_DIR}/forms/Unknown.ui)

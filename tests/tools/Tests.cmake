# The form compiler: what it makes of a description, and each kind of description it refuses.
add_test(NAME FormCompilerTest COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/FormCompilerTest.sh $<TARGET_FILE:FormCompiler>)

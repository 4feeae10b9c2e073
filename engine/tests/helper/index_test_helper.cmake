# The index helper program for the index sharing tests. Included at the end of
# engine/CMakeLists.txt, after the engine_tests target:
#   include(${CMAKE_CURRENT_SOURCE_DIR}/tests/helper/index_test_helper.cmake OPTIONAL)
# Without it the tests run the helper's commands in a fresh run of engine_tests itself.
add_executable(index_test_helper ${CMAKE_CURRENT_LIST_DIR}/index_test_helper.cpp)
target_link_libraries(index_test_helper PRIVATE engine)
if(TARGET engine_tests)
  target_compile_definitions(engine_tests PRIVATE ZELKO_INDEX_TEST_HELPER="$<TARGET_FILE:index_test_helper>")
  add_dependencies(engine_tests index_test_helper)
endif()

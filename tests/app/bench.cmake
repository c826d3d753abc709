# The test bench opens directly by its scene path and runs without an error line, showing the
# panel's corner button.
add_test(NAME Tarvik.BenchOpensByItsScenePath
  COMMAND tarvik --headless --frames=120 --ui-dump --scene=scenes/bench/bench)
set_tests_properties(Tarvik.BenchOpensByItsScenePath PROPERTIES
  PASS_REGULAR_EXPRESSION "UiDump: Button \"Bench\"" FAIL_REGULAR_EXPRESSION "ERROR"
  ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")

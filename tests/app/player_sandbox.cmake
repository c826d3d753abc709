# The soldier sandbox opens and runs through the game's command line without an error line.
add_test(NAME Tarvik.PlayerSandboxRunsWithoutErrors
  COMMAND tarvik --headless --frames=180 --scene=scenes/test/player_sandbox)
set_tests_properties(Tarvik.PlayerSandboxRunsWithoutErrors PROPERTIES
  FAIL_REGULAR_EXPRESSION "ERROR"
  ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")

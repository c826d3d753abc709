# Each built level opens and runs ten seconds headless without an error line.
foreach(level level1 level2 level3)
  add_test(NAME Tarvik.${level}RunsWithoutErrors
    COMMAND tarvik --headless --frames=600 --scene=levels/${level}/${level})
  set_tests_properties(Tarvik.${level}RunsWithoutErrors PROPERTIES
    FAIL_REGULAR_EXPRESSION "ERROR" TIMEOUT 120
    ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
endforeach()

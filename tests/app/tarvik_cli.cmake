# The game's command line, run as a real process.
add_test(NAME Tarvik.HeadlessRunQuitsAfterFrames
  COMMAND tarvik --headless --frames=5)
add_test(NAME Tarvik.OpensASceneByPath
  COMMAND tarvik --headless --frames=2 --scene=scenes/test/empty)
add_test(NAME Tarvik.MissingSceneFailsWithAnError
  COMMAND tarvik --headless --frames=2 --scene=scenes/test/no_such_scene)
set_tests_properties(Tarvik.MissingSceneFailsWithAnError PROPERTIES
  WILL_FAIL FALSE PASS_REGULAR_EXPRESSION "cannot open scene scenes/test/no_such_scene")
add_test(NAME Tarvik.HostileScenePathIsRefused
  COMMAND tarvik --headless --frames=2 --scene=../../etc/passwd)
set_tests_properties(Tarvik.HostileScenePathIsRefused PROPERTIES
  PASS_REGULAR_EXPRESSION "cannot open scene")
set_tests_properties(Tarvik.HeadlessRunQuitsAfterFrames Tarvik.OpensASceneByPath
  Tarvik.MissingSceneFailsWithAnError Tarvik.HostileScenePathIsRefused
  PROPERTIES ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
# SIGTERM turns into a clean quit with exit code 0.
add_test(NAME Tarvik.SigtermQuitsCleanly
  COMMAND sh -c "\"$<TARGET_FILE:tarvik>\" --headless & pid=$!; sleep 1; kill -TERM $pid; wait $pid")
set_tests_properties(Tarvik.SigtermQuitsCleanly PROPERTIES TIMEOUT 20
  ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
# A normal start opens the title screen, which draws under SDL's offscreen driver (skipped, as
# the screenshot suites skip, on a machine with no GL ES 2 at all).
add_test(NAME Tarvik.StartsOnTheTitleScreen
  COMMAND tarvik --frames=120 --screenshot=${CMAKE_BINARY_DIR}/test_title.png)
set_tests_properties(Tarvik.StartsOnTheTitleScreen PROPERTIES
  PASS_REGULAR_EXPRESSION "wrote .*test_title.png \\(480x270\\)" FAIL_REGULAR_EXPRESSION "ERROR"
  SKIP_REGULAR_EXPRESSION "cannot load the GL library|cannot make a GL ES 2 context"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
# Options are checked before anything starts: a missing, empty or malformed value exits with
# code 2 and one line that shows control bytes escaped.
set(refused_cases
  "EmptyFrameCount|--frames needs a value|--headless|--frames="
  "MalformedFrameCount|--frames wants a whole number from 1 to|--headless|--frames=12x"
  "EmptyScene|--scene needs a value|--headless|--frames=2|--scene="
  "FlagWithAValue|--headless takes no value|--headless=1|--frames=2"
  "ControlBytesAreEscaped|not \"\\x1bX\\x07\"|--headless|--frames=\\033X\\a")
foreach(case IN LISTS refused_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name expected)
  add_test(NAME Tarvik.Refuses${name}
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/app/refused_option.sh" "$<TARGET_FILE:tarvik>"
            "${expected}" ${fields})
  set_tests_properties(Tarvik.Refuses${name} PROPERTIES TIMEOUT 20
    ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
endforeach()
# A pipe in the save file's place is not opened, so the run still ends.
add_test(NAME Tarvik.PipeInPlaceOfTheSaveDoesNotHang
  COMMAND sh -c "dir=\"${CMAKE_BINARY_DIR}/test_user_fifo\"; rm -rf \"$dir\"; mkdir -p \"$dir\" && mkfifo \"$dir/save.json\" && TARVIK_USER_DIR=\"$dir\" \"$<TARGET_FILE:tarvik>\" --headless --frames=3")
set_tests_properties(Tarvik.PipeInPlaceOfTheSaveDoesNotHang PROPERTIES TIMEOUT 20
  ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR}")

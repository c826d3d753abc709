# What a start loads, from the dynamic loader's own account: LD_DEBUG=files names every library
# it maps, linked or opened later. The line after the program's own tells that it ran to the end.
#
# tarvik_start_up_test(<name> <program> <forbidden regex> <options>...)
function(tarvik_start_up_test name program forbidden)
  add_test(NAME ${name}
    COMMAND sh -c "LD_DEBUG=files \"$0\" \"$@\" 2>&1 && echo 'start-up finished'"
            "$<TARGET_FILE:${program}>" ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 30
    PASS_REGULAR_EXPRESSION "file=libc\\.so\\.6.*start-up finished"
    FAIL_REGULAR_EXPRESSION "${forbidden}"
    ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
endfunction()

# A headless run opens no window, so SDL and the window systems and sound servers behind it stay
# out of it.
set(window_libraries "SDL2|X11|xcb|wayland|pulse|asound|dbus")
tarvik_start_up_test(Tarvik.HeadlessStartLoadsNoWindowLibrary tarvik
  "file=lib(${window_libraries})" --headless --frames=1)
# The room server maps no window, GL or sound library at all.
if(TARGET tarvik-server)
  tarvik_start_up_test(TarvikServer.LoadsNoWindowGlOrSoundLibrary tarvik-server
    "file=lib(${window_libraries}|GLESv2|GLdispatch|EGL|openal)" --frames=1)
endif()

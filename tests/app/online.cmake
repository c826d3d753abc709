# Online co-op end to end with real processes (tests/app/online_e2e.py): the gateway starts the
# room server, two test clients join through it with the autopilot, the host starts the level,
# the guest drops its connection once and comes back.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET tarvik-gateway AND TARGET tarvik-server)
  set(online_script ${CMAKE_CURRENT_SOURCE_DIR}/app/online_e2e.py
    --gateway=$<TARGET_FILE:tarvik-gateway> --game=$<TARGET_FILE:tarvik>
    --room-program=$<TARGET_FILE:tarvik-server>)
  set(online_env
    "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user_online")
  add_test(NAME Tarvik.OnlineRoomThroughTheGateway
    COMMAND ${Python3_EXECUTABLE} ${online_script} --seconds=8)
  # The same through a delaying proxy (80 +- 20 ms each way, 2 % of the chunks held back as
  # lost): the figures of prediction are printed, and few acks may correct the own soldier.
  add_test(NAME Tarvik.OnlineRoomThroughADelayingLink
    COMMAND ${Python3_EXECUTABLE} ${online_script} --seconds=20
      --proxy=$<TARGET_FILE:tarvik-netproxy>)
  # The same over TLS: the gateway with a certificate made for the run, the players trusting it
  # with --net-ca, and a client that does not trust it refusing to go on.
  add_test(NAME Tarvik.OnlineRoomOverTls
    COMMAND ${Python3_EXECUTABLE} ${online_script} --seconds=4 --tls)
  # Two players with windows play level 1 for a minute and keep a picture of the same moment.
  add_test(NAME Tarvik.OnlineLevelOneWithWindows
    COMMAND ${Python3_EXECUTABLE} ${online_script} --seconds=60 --level=level1 --windowed
      --shots=${CMAKE_BINARY_DIR}/online_shots)
  set_tests_properties(Tarvik.OnlineRoomThroughTheGateway Tarvik.OnlineRoomThroughADelayingLink
    Tarvik.OnlineRoomOverTls Tarvik.OnlineLevelOneWithWindows PROPERTIES TIMEOUT 240 ENVIRONMENT "${online_env}")
  set_tests_properties(Tarvik.OnlineLevelOneWithWindows PROPERTIES
    ENVIRONMENT "${online_env};SDL_VIDEODRIVER=offscreen"
    SKIP_REGULAR_EXPRESSION "cannot load the GL library|cannot make a GL ES 2 context")
endif()

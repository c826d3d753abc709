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
  # 400 sockets that never log in, through the gateway and straight at the room, do not keep the
  # guest from coming back with its token; the gateway holds back a source that tries codes.
  add_test(NAME Tarvik.OnlineSeatsAgainstSilentStrangers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/app/online_seats_e2e.py
      --gateway=$<TARGET_FILE:tarvik-gateway> --game=$<TARGET_FILE:tarvik>
      --room-program=$<TARGET_FILE:tarvik-server>)
  set_tests_properties(Tarvik.OnlineRoomThroughTheGateway Tarvik.OnlineRoomThroughADelayingLink
    Tarvik.OnlineRoomOverTls Tarvik.OnlineLevelOneWithWindows Tarvik.OnlineSeatsAgainstSilentStrangers
    PROPERTIES TIMEOUT 240 ENVIRONMENT "${online_env}")
  set_tests_properties(Tarvik.OnlineLevelOneWithWindows PROPERTIES
    ENVIRONMENT "${online_env};SDL_VIDEODRIVER=offscreen"
    SKIP_REGULAR_EXPRESSION "cannot load the GL library|cannot make a GL ES 2 context")
endif()
# A link that fails while the level runs (tests/app/online_liveness.py): the room and the client
# each notice a dark link within their silence limit, the player comes back into its slot, and
# a client that stops reading is skipped at once and dropped if it never reads again, while the
# other player's snapshots never stop.
if(Python3_Interpreter_FOUND AND TARGET tarvik-server AND TARGET tarvik-netproxy)
  set(liveness_script ${CMAKE_CURRENT_SOURCE_DIR}/app/online_liveness.py
    --server=$<TARGET_FILE:tarvik-server> --game=$<TARGET_FILE:tarvik>
    --proxy=$<TARGET_FILE:tarvik-netproxy>)
  set(liveness_cases
    "OnlineDarkLinkDropsThePlayerAndTakesItBack|blackout|20000"
    "OnlineStalledReaderIsSkippedAndReadsAgain|stall|3000"
    "OnlineStalledReaderIsDropped|stall|15000")
  foreach(case IN LISTS liveness_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields name mode hold)
    add_test(NAME Tarvik.${name}
      COMMAND ${Python3_EXECUTABLE} ${liveness_script} --mode=${mode} --hold-ms=${hold})
    set_tests_properties(Tarvik.${name} PROPERTIES TIMEOUT 180 ENVIRONMENT
      "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user_${name}")
  endforeach()
endif()

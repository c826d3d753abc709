# The room server as a real process, as the gateway starts it: the game with --headless
# --server, and the dedicated build with no option at all.
set(room_server_cases
  "ReadyLineHeartbeatAndSigterm|ready|room TEST listening on PORT (max 2 players)"
  "RoomNamedAsTyped|ready|room abcd listening on PORT (max 2 players)|--room=abcd"
  "FirstLineNamesPlayersBeforeClamping|ready|room TEST listening on PORT (max 3 players)|--max-players=3"
  "ClampsMaxPlayersWithAWarning|warns|--max-players=3 is outside 1..2|--max-players=3"
  "RefusesPortZero|refused|--port=0 is not a port|--port=0"
  "RefusesPortTooHigh|refused|--port=65536 is not a port|--port=65536"
  "RefusesPortThatIsNoNumber|refused|--port=http is not a port|--port=http"
  "RefusesRoomCodeOutsideTheAlphabet|refused|--room=ab/d is not a room code|--room=ab/d"
  "PortInUseExitsWithOne|port-in-use|room TEST: cannot listen on PORT (")
set(room_server_programs "Tarvik|tarvik|--headless|--server")
if(TARGET tarvik-server)
  list(APPEND room_server_programs "TarvikServer|tarvik-server")
endif()
foreach(program_entry IN LISTS room_server_programs)
  string(REPLACE "|" ";" program_fields "${program_entry}")
  list(POP_FRONT program_fields prefix target)
  foreach(case IN LISTS room_server_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields name mode expected)
    add_test(NAME RoomServer.${prefix}.${name}
      COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/app/room_server.sh" "$<TARGET_FILE:${target}>"
              ${mode} "${expected}" ${program_fields} ${fields})
    set_tests_properties(RoomServer.${prefix}.${name} PROPERTIES TIMEOUT 30
      ENVIRONMENT "TARVIK_DATA_DIR=${TARVIK_DATA_DIR};TARVIK_USER_DIR=${CMAKE_BINARY_DIR}/test_user")
  endforeach()
endforeach()

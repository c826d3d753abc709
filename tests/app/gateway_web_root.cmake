# The gateway program's web root under real use (tests/app/gateway_web_root.py): validators,
# 304 and gzip; bounded memory with clients that never read; no spinning and an answer when
# its file descriptors run out.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET tarvik-gateway AND TARGET tarvik_stand_in_room)
  set(web_root_script ${CMAKE_CURRENT_SOURCE_DIR}/app/gateway_web_root.py
    --gateway=$<TARGET_FILE:tarvik-gateway> --room-program=$<TARGET_FILE:tarvik_stand_in_room>)
  set(web_root_cases files memory descriptors)
  if(TARVIK_SANITIZE)
    # The sanitizers' own memory counts towards the bound, and their checks need descriptors
    # of their own (see the script).
    list(APPEND web_root_script --sanitized)
    list(REMOVE_ITEM web_root_cases descriptors)
  endif()
  foreach(web_root_case ${web_root_cases})
    add_test(NAME Tarvik.GatewayWebRoot.${web_root_case}
      COMMAND ${Python3_EXECUTABLE} ${web_root_script} --case=${web_root_case})
    set_tests_properties(Tarvik.GatewayWebRoot.${web_root_case} PROPERTIES TIMEOUT 120)
  endforeach()
endif()

# Fails unless the dynamic symbol table of LIBRARY defines exactly the eight
# q7_* exports.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] +([^ ]+)$")
    set(name "${CMAKE_MATCH_1}")
    # Version nodes of the map are absolute symbols, not exports.
    if(line MATCHES " A ")
      continue()
    endif()
    list(APPEND found "${name}")
  endif()
endforeach()
list(SORT found)
set(expected q7_buffer_free q7_last_error q7_session_execute_json q7_session_free q7_session_handshake q7_session_new
             q7_session_open q7_session_save)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports differ:\n  found: ${found}\n  expected: ${expected}")
endif()

# Runs scripted "penlark-cli serve" sessions as a host would (requests piped
# to standard input) and compares what comes back with the committed
# transcripts, after masking what changes from run to run: elapsed times, open
# timings and the process id in session ids.
#   cmake -DPROGRAM=<penlark-cli> -DDATA=<testdata/session> -DWORK=<scratch dir>
#         [-DUPDATE=ON] -P serve_transcript.cmake
# With UPDATE the transcripts are rewritten instead of compared.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

# Runs serve in WORK on `script` with the environment settings in ARGN;
# leaves the masked standard output in `out`, standard error in `err` and the
# exit status in `code`.
function(serve script)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=J3_SERVE_TEST_PANIC_CMD ${ARGN} ${PROGRAM} serve
                  INPUT_FILE ${DATA}/${script} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE raw ERROR_VARIABLE error RESULT_VARIABLE status)
  string(REGEX REPLACE "\"elapsed_ms\":[0-9]+" "\"elapsed_ms\":0" raw "${raw}")
  string(REGEX REPLACE "\"(document_model_construction|ooxml_parse)\":[-+.0-9eE]+" "\"\\1\":0" raw "${raw}")
  string(REGEX REPLACE "penlark-session-[0-9]+-" "penlark-session-PID-" raw "${raw}")
  set(out "${raw}" PARENT_SCOPE)
  set(err "${error}" PARENT_SCOPE)
  set(code "${status}" PARENT_SCOPE)
endfunction()

function(check_transcript name text)
  if(UPDATE)
    file(WRITE ${DATA}/${name} "${text}")
    return()
  endif()
  file(READ ${DATA}/${name} expected)
  if(NOT text STREQUAL expected)
    file(WRITE ${WORK}/${name} "${text}")
    fail("${name} differs; this run's transcript is ${WORK}/${name}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATA}/signed.docx ${DATA}/notes.txt DESTINATION ${WORK})

# The main script: refusals, open, the views, two saves, unbuilt commands,
# then shutdown with more input waiting.
serve(script.jsonl)
if(NOT code EQUAL 0)
  fail("serve exited with ${code}: ${err}")
endif()
if(NOT err STREQUAL "warning: 'signed.docx' carries a digital signature; editing and saving will invalidate it\n")
  fail("unexpected standard error: ${err}")
endif()
check_transcript(transcript.jsonl "${out}")
file(SHA256 ${DATA}/signed.docx original)
file(SHA256 ${WORK}/saved.docx saved)
file(SHA256 ${WORK}/signed.docx resaved)
if(NOT saved STREQUAL original OR NOT resaved STREQUAL original)
  fail("a save of the unedited document differs from the file it was opened from")
endif()
file(GLOB left RELATIVE ${WORK} ${WORK}/.*)
if(left)
  fail("temporary files left behind: ${left}")
endif()

# A fault injected into "status": contained, then normal service.
serve(panic.jsonl J3_SERVE_TEST_PANIC_CMD=status)
if(NOT code EQUAL 0 OR NOT err STREQUAL "")
  fail("panic run: exit ${code}, standard error: ${err}")
endif()
check_transcript(panic-transcript.jsonl "${out}")

# A line that is not UTF-8 ends the session with one diagnostic; what
# follows is not read.
serve(bad-utf8.jsonl)
if(NOT code EQUAL 1 OR NOT err STREQUAL "session stdin read error: stream did not contain valid UTF-8\n")
  fail("bad UTF-8 run: exit ${code}, standard error: ${err}")
endif()
string(REGEX MATCHALL "\n" line_feeds "${out}")
list(LENGTH line_feeds lines)
if(NOT lines EQUAL 2)
  fail("bad UTF-8 run wrote ${lines} lines")
endif()

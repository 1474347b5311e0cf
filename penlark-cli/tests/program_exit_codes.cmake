# Runs the penlark-cli program as a process and checks its exit statuses and
# what it writes to standard output and standard error.
#   cmake -DPROGRAM=<penlark-cli> -DSAMPLE=<a .docx> -P program_exit_codes.cmake

# Runs the program with ARGN; fails unless it exits with `expected_code`.
# Leaves standard output in `out` and standard error in `err`.
function(run_program expected_code)
  execute_process(COMMAND ${PROGRAM} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "penlark-cli ${ARGN}: exit ${code}, expected ${expected_code}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(count_lines text result)
  string(REGEX MATCHALL "\n" line_feeds "${text}")
  list(LENGTH line_feeds lines)
  set(${result} ${lines} PARENT_SCOPE)
endfunction()

# No command, and a word that names no command: the usage text on standard
# error, nothing on standard output.
foreach(arguments IN ITEMS "" "--help")
  run_program(2 ${arguments})
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "usage went to standard output")
  endif()
  count_lines("${err}" lines)
  if(NOT lines EQUAL 115)
    message(FATAL_ERROR "usage text has ${lines} lines")
  endif()
  string(FIND "${err}" "Usage: penlark-cli model-odt <path-to-odt> [--format json|text]\n" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "usage text does not start with its first line")
  endif()
endforeach()

# A file that is not there: one line, exit 1.
run_program(1 model-docx "${SAMPLE}.absent" --format json)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a failed model-docx wrote to standard output")
endif()
string(FIND "${err}" "unable to analyze DOCX package: I/O error while opening DOCX package: " at)
count_lines("${err}" lines)
if(NOT at EQUAL 0 OR NOT lines EQUAL 1)
  message(FATAL_ERROR "unexpected error text: ${err}")
endif()

# Compact output without JSON: one line, exit 2, no usage text.
run_program(2 model-docx "${SAMPLE}" --compact-json)
if(NOT err STREQUAL "--compact-json requires --format json\n")
  message(FATAL_ERROR "unexpected error text: ${err}")
endif()

# The sample document: the model on standard output, nothing on standard error.
run_program(0 model-docx "${SAMPLE}")
string(FIND "${out}" "Penlark D1 Canonical Document\n" at)
if(NOT at EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected text report: ${err}")
endif()
run_program(0 model-docx "${SAMPLE}" --format json --compact-json)
count_lines("${out}" lines)
string(FIND "${out}" "{\"model_version\":" at)
if(NOT at EQUAL 0 OR NOT lines EQUAL 1 OR NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected compact model: ${err}")
endif()

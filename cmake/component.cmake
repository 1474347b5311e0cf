# Components and their sub-libraries.
#
# A component is a top folder with public headers under include/<component>/,
# sources under src/ and tests under tests/. Its code is split into
# sub-libraries by role: one folder of src/ (and of include/<component>/) each,
# with the dependencies it may use named explicitly. scripts/check-layers
# reads the list written below and fails when a file includes a header of a
# sub-library that is not among its dependencies, or when the dependencies
# form a cycle.
#
#   penlark_library(<target> DIR <folder under src/>... [DEPS ...] [PRIVATE_DEPS ...])
#   penlark_umbrella(<target> DEPS ...)        one name for several sub-libraries
#   penlark_tests(<target> [DEPS ...])        every tests/**/*.cpp of the component
#   penlark_write_layers()                     once, after every component

set_property(GLOBAL PROPERTY PENLARK_LAYERS "")

function(penlark_library name)
  cmake_parse_arguments(ARG "" "" "DIR;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ".")
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIR)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.S)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
  file(RELATIVE_PATH component ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," deps "${ARG_DEPS};${ARG_PRIVATE_DEPS}")
  string(REPLACE ";" "," dirs "${ARG_DIR}")
  set_property(GLOBAL APPEND PROPERTY PENLARK_LAYERS "${name} ${component} ${dirs} ${deps}")
endfunction()

function(penlark_umbrella name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  file(RELATIVE_PATH component ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," deps "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY PENLARK_LAYERS "${name} ${component} - ${deps}")
endfunction()

function(penlark_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT PENLARK_TESTS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PENLARK_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# One line per sub-library: "<target> <component folder> <src folder,...> <dep,dep,...>",
# and the test that checks them.
function(penlark_write_layers)
  get_property(layers GLOBAL PROPERTY PENLARK_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${text}\n")
  if(PENLARK_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME layers.one-way
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-layers
                     ${CMAKE_BINARY_DIR}/layers.txt ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# Run by ctest with -DNINJA=... -DBUILD_DIR=... -DSOURCE_DIR=...: the
# `programs` target, what a first start builds, reaches no test or benchmark
# source, object, library or target.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs programs
                OUTPUT_VARIABLE inputs ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja cannot list the inputs of `programs`: ${errors}")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")
# Without the workstation's own main() the list is not what it claims to be.
if(NOT "${SOURCE_DIR}/workstation/main.cpp" IN_LIST inputs)
  message(FATAL_ERROR "the inputs of `programs` do not hold workstation/main.cpp:\n${inputs}")
endif()

string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" source "${SOURCE_DIR}")
string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" build "${BUILD_DIR}")
set(offending)
foreach(input IN LISTS inputs)
  if(input MATCHES "^(${source}/|${build}/)?(tests|benchmarks)/"
     OR input MATCHES "lib(gtest|gmock|benchmark)[^/]*$"
     OR input MATCHES "_(tests?|benchmarks?)$")
    list(APPEND offending "${input}")
  endif()
endforeach()
if(offending)
  list(JOIN offending "\n  " shown)
  message(FATAL_ERROR "`programs` builds test or benchmark parts:\n  ${shown}")
endif()

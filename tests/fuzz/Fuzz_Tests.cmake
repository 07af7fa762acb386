# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer, UBSan) as a
# project of their own, and runs each under CTest for a bounded number of inputs from its seed
# corpus. Left out, with a note, where no clang is installed.
find_program(UXMAR_FUZZ_COMPILER NAMES clang++-14 clang++)
if(NOT UXMAR_FUZZ_COMPILER)
  message(STATUS "Fuzz tests left out: no clang++ (tools/setup-debian.sh installs clang-14)")
  return()
endif()

include(ExternalProject)
set(UXMAR_FUZZ_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
ExternalProject_Add(uxmar_fuzzers
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
  BINARY_DIR ${UXMAR_FUZZ_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${UXMAR_FUZZ_COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DUXMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}/src
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD OFF)

# uxmar_add_fuzz_test(<target> <runs> <seed folders or files...>)
function(uxmar_add_fuzz_test target runs)
  string(REPLACE ";" "|" seeds "${ARGN}")
  add_test(NAME ${target}
    COMMAND ${CMAKE_COMMAND}
      -DFUZZER=${UXMAR_FUZZ_BINARY_DIR}/${target}
      -DWORK_DIR=${UXMAR_FUZZ_BINARY_DIR}/${target}_work
      -DRUNS=${runs}
      "-DSEEDS=${seeds}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Run_Fuzzer.cmake)
  set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS fuzz ${UXMAR_TEST_ASAN_OPTIONS})
endfunction()

uxmar_add_fuzz_test(version_block_fuzzer 1000000 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/version_block_corpus)
uxmar_add_fuzz_test(elf_file_fuzzer 500000 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/elf_file_corpus
  $<TARGET_FILE:version_fixture_program_fixed> $<TARGET_FILE:version_fixture_library>)

# Runs one fuzz target for a bounded number of inputs, starting from its seeds, in a fresh work
# folder (libFuzzer adds what it finds to the first corpus folder; the seeds stay as they are).
#   cmake -DFUZZER=<program> -DWORK_DIR=<folder> -DRUNS=<n> -DSEEDS=<folder|file|...> -P Run_Fuzzer.cmake
string(REPLACE "|" ";" SEEDS "${SEEDS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
foreach(seed IN LISTS SEEDS)
  if(IS_DIRECTORY ${seed})
    file(GLOB seed_files ${seed}/*)
    file(COPY ${seed_files} DESTINATION ${WORK_DIR}/corpus)
  else()
    file(COPY ${seed} DESTINATION ${WORK_DIR}/corpus)
  endif()
endforeach()

string(TIMESTAMP started "%s")
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_total_time=300 -print_final_stats=1
          ${WORK_DIR}/corpus
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result)
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message("${FUZZER}: ${RUNS} runs asked, ${seconds} s")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzzer failed (${result}); the crashing input is in ${WORK_DIR}")
endif()

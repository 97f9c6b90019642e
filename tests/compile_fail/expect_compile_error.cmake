# Builds one target that must not compile and checks the compiler's reason.
# Run with -DBUILD_DIR=... -DTARGET=... -DEXPECTED=text1|text2|...
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, yet it must not")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(text IN LISTS expected)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed without naming '${text}':\n${output}")
  endif()
endforeach()
message("${TARGET} does not compile, and the compiler says why")

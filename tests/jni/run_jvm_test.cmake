# Runs the JVM test of the JNI library. It passes only when the JVM exits
# with status 0 (the native exit path) after reporting no failed check.
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -cp ${CLASSES} ${MAIN_CLASS} ${ASSETS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}")
if(errors)
  message("${errors}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "JVM test exited with ${result}")
endif()
if(NOT output MATCHES "[1-9][0-9]* passed, 0 failed")
  message(FATAL_ERROR "JVM test did not report its checks")
endif()
if("${output}${errors}" MATCHES "WARNING in native method")
  message(FATAL_ERROR "the JVM's JNI checks reported a misuse")
endif()

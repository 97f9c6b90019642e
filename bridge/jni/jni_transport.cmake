# The JNI transport: the host calls over JNI and the exports of the entry
# points, compiled once for the Android program's library (android/native/),
# which also makes the JVM test's copy of it. JNI headers come from the
# includer: the NDK's on Android, the JDK's elsewhere.

# JNI mangling of a class path: '_' -> "_1", '$' -> "_00024", '/' -> '_'.
function(joyful_jni_prefix out class_path)
  if(NOT class_path MATCHES "^[A-Za-z0-9_/$]+$")
    message(FATAL_ERROR "JNI class path '${class_path}' holds characters the build cannot mangle")
  endif()
  string(REPLACE "_" "_1" mangled "${class_path}")
  string(REPLACE "$" "_00024" mangled "${mangled}")
  string(REPLACE "/" "_" mangled "${mangled}")
  set(${out} "Java_${mangled}" PARENT_SCOPE)
endfunction()

# joyful_jni_transport(JNI_INCLUDE_DIRS...): the transport's objects, to be
# linked into the one shared library the host activity loads (an object
# library, so that no export is dropped as unreferenced).
function(joyful_jni_transport)
  joyful_jni_prefix(JOYFUL_JNI_HOST_PREFIX "${JOYFUL_HOST_CLASS}")
  set(generated ${CMAKE_BINARY_DIR}/bridge/jni/generated)
  configure_file(${PROJECT_SOURCE_DIR}/bridge/jni/jni_names.h.in ${generated}/jni_names.h @ONLY)
  add_library(joyful_jni_transport OBJECT
    ${PROJECT_SOURCE_DIR}/bridge/jni/jni_host_calls.cpp
    ${PROJECT_SOURCE_DIR}/bridge/jni/jni_exports.cpp)
  target_include_directories(joyful_jni_transport PRIVATE ${generated} ${ARGN})
  target_include_directories(joyful_jni_transport PUBLIC ${ARGN})
  target_link_libraries(joyful_jni_transport PUBLIC joyful_bridge)
endfunction()

# joyful_folder_library(TARGET FOLDER [RECURSE] [EXCLUDE regex...] [DEPENDS lib...])
#
# One static library for the C++ files of one folder, linked to the
# libraries of the folders below it that it includes (cmake/layers.py holds
# the floors). EXCLUDE leaves out the files whose path matches.
function(joyful_folder_library target folder)
  cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE;DEPENDS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# The browser build (emcmake): the libraries come from the prefix that
# scripts/web-deps.sh builds from Debian's sources (JOYFUL_WEB_PREFIX); they
# are linked by path, since "-lSDL2" would make emcc reach for its own
# downloading port. The page is web/index.html with web/host.js; emcc emits
# only the script, the wasm and the packed assets.
#
# joyful_web_libraries() makes the imported targets the engine links;
# joyful_web_page() adds the page target once the game's libraries exist.

set(JOYFUL_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly SDL2, SDL2_image, SDL2_mixer, zlib and pugixml")
set(JOYFUL_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is assembled")

function(joyful_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARGN})
    set(file "${JOYFUL_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps.sh and pass its prefix as JOYFUL_WEB_PREFIX")
    endif()
    list(APPEND files "${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${JOYFUL_WEB_PREFIX}/include;${JOYFUL_WEB_PREFIX}/include/SDL2")
endfunction()

macro(joyful_web_libraries)
  if(NOT JOYFUL_WEB_PREFIX)
    message(FATAL_ERROR "the browser build wants -DJOYFUL_WEB_PREFIX=... (scripts/web.sh passes it)")
  endif()
  # SDL2_image and SDL2_mixer come first: they use SDL2.
  joyful_web_library(joyful_sdl2 SDL2_image SDL2_mixer SDL2)
  joyful_web_library(pugixml::pugixml pugixml)
  joyful_web_library(ZLIB::ZLIB z)
  add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
  # Lean code: optimised, no debug information.
  add_compile_options(-O2 -g0)
  set(JOYFUL_TESTS OFF CACHE BOOL "" FORCE)
  set(JOYFUL_BENCH OFF CACHE BOOL "" FORCE)
  set(JOYFUL_JNI OFF CACHE BOOL "" FORCE)
endmacro()

function(joyful_web_page)
  if(NOT JOYFUL_PREBUILT_ASSETS)
    message(FATAL_ERROR "the browser build packs the assets of a normal build: pass -DJOYFUL_PREBUILT_ASSETS=DIR")
  endif()
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/web)
  add_executable(joyfulday_web ${src}/main.cpp)
  target_link_libraries(joyfulday_web PRIVATE joyful_driver joyful_page_host joyful_web_options)
  set_target_properties(joyfulday_web PROPERTIES OUTPUT_NAME joyfulday SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${JOYFUL_WEB_OUT})
  target_link_options(joyfulday_web PRIVATE
    -O2 -g0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMAXIMUM_MEMORY=536870912
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_FUNCTIONS=['_main','_joyful_host_report']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall','cwrap','addRunDependency','removeRunDependency']"
    --preload-file "${JOYFUL_PREBUILT_ASSETS}@/assets"
    --exclude-file "*.stamp")
  # SDL 2.26's audio calls these library functions by name. Set as a plain
  # string: CMake would escape the dollar signs of a link option.
  set_property(TARGET joyfulday_web APPEND_STRING PROPERTY LINK_FLAGS
    " -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]")
  # emcc's JavaScript optimizer loads acorn from Debian's node modules, which
  # a node from elsewhere does not search.
  set_property(TARGET joyfulday_web PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
  set(page_files index.html host.js)
  set(copied)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${JOYFUL_WEB_OUT}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${src}/${f} ${JOYFUL_WEB_OUT}/${f}
      DEPENDS ${src}/${f})
    list(APPEND copied ${JOYFUL_WEB_OUT}/${f})
  endforeach()
  add_custom_target(joyfulday_web_page ALL DEPENDS ${copied})
  add_dependencies(joyfulday_web joyfulday_web_page)
endfunction()

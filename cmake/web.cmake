# The browser build (emcmake): the libraries come from the prefix that
# scripts/web-deps.sh builds from Debian's sources (JOYFUL_WEB_PREFIX); they
# are linked by path, since "-lSDL2" would make emcc reach for its own
# downloading port. emcc emits only the script and the wasm; web/page.py
# assembles the page around them (web/index.html, web/host.js, web/sw.js)
# with the game's files in packs.
#
# joyful_web_libraries() makes the imported targets the engine links;
# joyful_web_page() adds the page target once the game's libraries exist.

set(JOYFUL_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly SDL2, SDL2_image, SDL2_mixer, zlib and pugixml")
set(JOYFUL_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is assembled")
set(JOYFUL_WEB_ASSET_ORDER "" CACHE FILEPATH "Which files each step of the playthrough reads first (joyful_asset_order)")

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
  if(NOT JOYFUL_WEB_ASSET_ORDER)
    message(FATAL_ERROR "the browser build packs the assets in the order the game reads them: pass "
                        "-DJOYFUL_WEB_ASSET_ORDER=FILE (joyful_asset_order of the normal build writes it)")
  endif()
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/web)
  set(emitted ${CMAKE_BINARY_DIR}/emitted)
  add_executable(joyfulday_web ${src}/main.cpp ${src}/page_assets.cpp)
  target_link_libraries(joyfulday_web PRIVATE joyful_driver joyful_page_host joyful_web_options)
  set_target_properties(joyfulday_web PROPERTIES OUTPUT_NAME joyfulday SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${emitted})
  # No packed data: the page fetches the game's files in packs itself.
  target_link_options(joyfulday_web PRIVATE
    -O2 -g0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMAXIMUM_MEMORY=536870912
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    "-sEXPORTED_FUNCTIONS=['_main','_joyful_host_report','_joyful_page_background','_joyful_page_back','_joyful_page_room']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall','cwrap','addRunDependency','removeRunDependency']")
  # SDL 2.26's audio calls these library functions by name. Set as a plain
  # string: CMake would escape the dollar signs of a link option.
  set_property(TARGET joyfulday_web APPEND_STRING PROPERTY LINK_FLAGS
    " -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]")
  # emcc's JavaScript optimizer loads acorn from Debian's node modules, which
  # a node from elsewhere does not search.
  set_property(TARGET joyfulday_web PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")
  # The page (web/page.py): the packs, files named after their contents,
  # the manifest and the service worker. Run on every build: it is quick,
  # and the assets it packs are not a dependency CMake can see.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_target(joyfulday_web_page ALL
    COMMAND Python3::Interpreter ${src}/page.py --emitted ${emitted} --assets ${JOYFUL_PREBUILT_ASSETS}
            --order ${JOYFUL_WEB_ASSET_ORDER} --source ${src} --po ${PROJECT_SOURCE_DIR}/po --out ${JOYFUL_WEB_OUT}
    DEPENDS ${src}/page.py ${src}/index.html ${src}/host.js ${src}/sw.js ${JOYFUL_WEB_ASSET_ORDER}
    COMMENT "Assembling the page"
    VERBATIM)
  add_dependencies(joyfulday_web_page joyfulday_web)
endfunction()

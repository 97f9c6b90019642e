# Android builds (the NDK's toolchain file sets ANDROID): SDL2, SDL_image,
# SDL_mixer and pugixml are built from source folders given as cache
# variables, and become the targets joyful_sdl2 and pugixml::pugixml.
# zlib and the threads library come with the NDK.
set(JOYFUL_SDL2_SOURCE_DIR "" CACHE PATH "SDL2 source folder (2.26 or later)")
set(JOYFUL_SDL2_IMAGE_SOURCE_DIR "" CACHE PATH "SDL2_image source folder (2.6 or later)")
set(JOYFUL_SDL2_MIXER_SOURCE_DIR "" CACHE PATH "SDL2_mixer source folder (2.6 or later)")
set(JOYFUL_PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml source folder (1.11 or later)")

foreach(folder JOYFUL_SDL2_SOURCE_DIR JOYFUL_SDL2_IMAGE_SOURCE_DIR JOYFUL_SDL2_MIXER_SOURCE_DIR)
  if(NOT EXISTS "${${folder}}/CMakeLists.txt")
    message(FATAL_ERROR "Android build: set ${folder} to a source folder with a CMakeLists.txt "
                        "(now '${${folder}}'); docs/android.md lists the versions")
  endif()
endforeach()
if(NOT EXISTS "${JOYFUL_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
  message(FATAL_ERROR "Android build: set JOYFUL_PUGIXML_SOURCE_DIR to a pugixml source folder "
                      "(now '${JOYFUL_PUGIXML_SOURCE_DIR}')")
endif()

# SDL2 stays a shared library of its own, libSDL2.so: SDL's Java activity
# loads it by that name, and it carries SDL's own JNI_OnLoad.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_CMAKE_DEBUG_POSTFIX "" CACHE STRING "" FORCE)
add_subdirectory(${JOYFUL_SDL2_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/SDL2 EXCLUDE_FROM_ALL)

# SDL_image and SDL_mixer are linked into the game's library, each with only
# its built-in decoders: PNG pictures and MP3 sounds need no other library.
set(BUILD_SHARED_LIBS OFF)
set(SDL2IMAGE_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
foreach(format AVIF JXL TIF WEBP)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${JOYFUL_SDL2_IMAGE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/SDL2_image EXCLUDE_FROM_ALL)

set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
foreach(format FLAC GME MOD MIDI OPUS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
add_subdirectory(${JOYFUL_SDL2_MIXER_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/SDL2_mixer EXCLUDE_FROM_ALL)

add_library(joyful_sdl2 INTERFACE)
target_link_libraries(joyful_sdl2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)

# pugixml is one source file.
add_library(joyful_pugixml STATIC ${JOYFUL_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(joyful_pugixml PUBLIC ${JOYFUL_PUGIXML_SOURCE_DIR}/src)
add_library(pugixml::pugixml ALIAS joyful_pugixml)

# Only the game's library is built for the device.
set(JOYFUL_TESTS OFF CACHE BOOL "" FORCE)
set(JOYFUL_BENCH OFF CACHE BOOL "" FORCE)
set(JOYFUL_FUZZ OFF CACHE BOOL "" FORCE)

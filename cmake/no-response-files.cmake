# Read after CMake's own rules for a compiler (as CMAKE_USER_MAKE_RULES_OVERRIDE:
# the MinGW toolchain file names it, tools/build-web.sh passes it for
# Emscripten, and the Allegro built from source gets it too). Those rules
# pass include folders, objects and libraries to the compiler in response
# files, and CMake writes make's escapes into them ("\$$", "\`"), which the
# compiler does not undo: a folder such as "Cours d'info $1" is then not
# found. On a Linux build machine the command line is long enough for all
# of them.
foreach(lang C CXX)
  set(CMAKE_${lang}_USE_RESPONSE_FILE_FOR_INCLUDES 0)
  set(CMAKE_${lang}_USE_RESPONSE_FILE_FOR_OBJECTS 0)
  set(CMAKE_${lang}_USE_RESPONSE_FILE_FOR_LIBRARIES 0)
endforeach()

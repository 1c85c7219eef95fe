# Finds Allegro through pkg-config and gives the one-line way to declare a
# program:
#
#   allegro_program(<name> [ADDONS image primitives ...] [WINDOWED] [DATA <target> ...])
#
# The sources are every .cpp file in programs/<name>/. Every program links the
# shared fatal_error routine (common/), the core library and the native dialog
# addon; ADDONS adds more (image, primitives). WINDOWED builds a program that
# has no console where the platform tells the two apart. DATA names build
# targets that make the files the program reads, so they are made first.

include(${CMAKE_CURRENT_LIST_DIR}/AllegroFromSource.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Messages.cmake)
find_package(PkgConfig REQUIRED)

# lessons_pkg_module(<var> <module> <pkg_check_modules option ...>): the
# target PkgConfig::<var> for a module that pkg-config knows, as
# pkg_check_modules(<var> <option ...> IMPORTED_TARGET GLOBAL <module>)
# makes it, from two questions to pkg-config (its compile flags, its link
# flags) where pkg_check_modules asks some twenty: 50 ms a module, a third
# of a first configure on two cores. A module that pkg-config cannot give
# goes to pkg_check_modules itself, with its options (QUIET, REQUIRED), so
# that what it says and sets is the same as without this.
function(lessons_pkg_module var module)
  # ("allegro-5>=5.2.7" as pkg-config takes it: "allegro-5 >= 5.2.7".)
  string(REGEX REPLACE "^([^<>=]+)([<>=]+)(.+)$" "\\1 \\2 \\3" asked "${module}")
  execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --cflags "${asked}" RESULT_VARIABLE failed
                  OUTPUT_VARIABLE cflags ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed)
    execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --libs "${asked}" RESULT_VARIABLE failed
                    OUTPUT_VARIABLE libs ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  # Only for libraries in the linker's own folders (no -L: pkg-config leaves
  # the system's out), as Debian's Allegro, Xlib and GLib are. An Allegro
  # installed elsewhere (built from its source, in the build folder) goes to
  # pkg_check_modules, which names each library by its full path, so that
  # CMake gives the programs the run-time path to find it there; and a
  # folder whose name holds a blank or a quote comes with backslashes or
  # quotes, which pkg_check_modules reads.
  if(failed OR "${libs}" MATCHES "(^| )-L" OR "${cflags} ${libs}" MATCHES "[\\'\"]")
    pkg_check_modules(${var} ${ARGN} IMPORTED_TARGET GLOBAL "${module}")
    set(${var}_FOUND ${${var}_FOUND} PARENT_SCOPE)
    return()
  endif()
  # The folders of -I are the target's include folders, which CMake names
  # to the compiler as the system's (-isystem), as pkg_check_modules does:
  # the warnings of the build stay out of the library's headers.
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(includes "")
  set(options "")
  foreach(flag IN LISTS cflags)
    if(flag MATCHES "^-I(.+)$")
      list(APPEND includes "${CMAKE_MATCH_1}")
    else()
      list(APPEND options "${flag}")
    endif()
  endforeach()
  add_library(PkgConfig::${var} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${var} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_OPTIONS "${options}"
    INTERFACE_LINK_LIBRARIES "${libs}")
  set(${var}_FOUND TRUE PARENT_SCOPE)
endfunction()

# One Allegro module, as the target PkgConfig::<var>. A static Allegro (the
# Windows build from source) has modules of their own name, allegro-static-5
# and so on, and a program linked with it needs the library's own system
# libraries, ALLEGRO_STATICLINK and a static link.
#
# A module that pkg-config cannot find stops the configure step with its
# name and the Debian package that has it, on standard error: the scripts
# keep CMake's ordinary output (standard output) out of sight.
function(allegro_module_missing module)
  if(LESSONS_ALLEGRO_STATIC)
    lessons_message(FATAL_ERROR
      "pkg-config finds no ${module} (5.2.7 or later) in the Allegro built from source \
(${LESSONS_ALLEGRO_PREFIX}): that build has only the core, image, primitives, native dialog and main modules."
      "pkg-config ne trouve pas ${module} (5.2.7 ou plus récent) dans l'Allegro construit depuis ses sources \
(${LESSONS_ALLEGRO_PREFIX}) : cette construction n'a que les modules core, image, primitives, native dialog et main.")
  endif()
  # The core's package holds the modules that need no other library.
  if(module MATCHES "^allegro(_primitives|_main|_color|_font|_memfile)?-5$")
    set(package liballegro5-dev)
  else()
    string(REGEX REPLACE "^allegro_(.*)-5$" "liballegro-\\15-dev" package "${module}")
  endif()
  lessons_message(FATAL_ERROR
    "pkg-config finds no ${module} (Allegro 5.2.7 or later), which the build needs. On Debian \
or Ubuntu it comes with the package ${package}: apt-get install ${package} (tools/run.sh installs it for you)."
    "pkg-config ne trouve pas ${module} (Allegro 5.2.7 ou plus récent), dont la construction a besoin. \
Sous Debian ou Ubuntu, il vient avec le paquet ${package} : apt-get install ${package} \
(tools/run.sh l'installe pour vous).")
endfunction()

function(allegro_module var module)
  if(LESSONS_ALLEGRO_STATIC)
    string(REPLACE "-5" "-static-5" module "${module}")
    pkg_check_modules(${var} QUIET ${module}>=5.2.7)
    if(NOT ${var}_FOUND)
      allegro_module_missing(${module})
    endif()
    # The folders are the installation's own (it is ours, built from
    # source), not the ones pkg-config prints: CMake splits those at an
    # apostrophe, as in "Cours d'info". Only the libraries' names come from
    # pkg-config.
    add_library(PkgConfig::${var} INTERFACE IMPORTED GLOBAL)
    set(directories "${LESSONS_ALLEGRO_PREFIX}/lib")
    if(EMSCRIPTEN)
      # Allegro names SDL2 as -lSDL2: it is the browser build's own.
      list(APPEND directories "${LESSONS_SDL_PREFIX}/lib")
    endif()
    set_target_properties(PkgConfig::${var} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${LESSONS_ALLEGRO_PREFIX}/include"
      INTERFACE_COMPILE_DEFINITIONS ALLEGRO_STATICLINK
      INTERFACE_LINK_DIRECTORIES "${directories}"
      INTERFACE_LINK_LIBRARIES "${${var}_STATIC_LIBRARIES}"
      INTERFACE_LINK_OPTIONS -static)
  else()
    lessons_pkg_module(${var} ${module}>=5.2.7 QUIET)
    if(NOT ${var}_FOUND)
      allegro_module_missing(${module})
    endif()
  endif()
endfunction()

allegro_module(ALLEGRO allegro-5)
if(EMSCRIPTEN)
  # In a browser the page draws the dialogs, and the state reads yield to
  # it: common/web/web_shim.cpp stands in for the dialog addon.
  # It holds the page's main() too, which calls the program's, built as
  # lesson_main: so it goes into each program itself, not a library.
  add_library(web_shim OBJECT ${PROJECT_SOURCE_DIR}/common/web/web_shim.cpp)
  lesson_flags(web_shim)
  target_link_libraries(web_shim PUBLIC PkgConfig::ALLEGRO)
  add_library(PkgConfig::ALLEGRO_DIALOG INTERFACE IMPORTED GLOBAL)
  # Emscripten's own SDL is not used (the library is built on ours); the
  # loops are paused and resumed by ASYNCIFY; a program's end is reported
  # to the page (EXIT_RUNTIME). EM_JS_DEPS is newer than Debian's
  # Emscripten, so the two functions SDL names with it are asked for here,
  # from a file: their names start with "$", which no shell leaves alone.
  # Only the functions that can be on the stack when a program pauses are
  # rewritten for ASYNCIFY (common/web/asyncify_only.json): the pages are
  # far lighter than with every function rewritten. The web tests run every
  # program's pausing paths (its loop, the box, al_rest, its end).
  # The files the link reads (the two lists, Closure's externs, the data)
  # are named relative to the folder the link runs in, lesson_web_link_options()
  # below: CMake writes a link option's "$" as make's "$$" even where no
  # make reads it, so a folder such as "Mes jeux $1" would not be found.
  # The link's optimiser works for size (-Oz, after the build type's -Os),
  # and Emscripten's GL layer keeps no record of the errors it finds itself
  # (GL_TRACK_ERRORS=0: glGetError still gives WebGL's own): both make the
  # page lighter. So do three more, about 6.5 KB with gzip on a page:
  # - the link-time optimiser (-flto, here for the programs' own code, in
  #   AllegroFromSource.cmake and SdlFromSource.cmake for the libraries):
  #   SDL2, Allegro and the program optimised as one;
  # - two more passes of the wasm optimiser after its ASYNCIFY rewrite
  #   (BINARYEN_EXTRA_PASSES), which emcc runs in the same call as its own
  #   -Oz: the rewritten functions come out shorter (not with the runtime's
  #   checks, below);
  # - 64-bit integers handed between the wasm and its script as they are
  #   (WASM_BIGINT, every browser since 2021), not split in two by glue code.
  add_compile_options(-flto)
  set(LESSON_WEB_LINK_OPTIONS
      -sUSE_SDL=0 -sFULL_ES2=1 -sALLOW_MEMORY_GROWTH=1 -sASYNCIFY -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sMALLOC=emmalloc
      -sEXPORTED_RUNTIME_METHODS=FS -Oz -sGL_TRACK_ERRORS=0 -flto -sWASM_BIGINT)
  # The runtime's own checks (Emscripten's ASSERTIONS), as a debug build
  # has them, on the optimised build: a program that pauses where the
  # runtime cannot (after it has ended) is stopped with the reason. The
  # program's code is optimised as above (-Oz and -flto: the same functions
  # inlined, the same ones rewritten for ASYNCIFY); what only makes the page
  # smaller afterwards, the extra passes and the Closure compiler, is left
  # out: it changes nothing the checks see, and took a third of each link.
  option(LESSONS_WEB_ASSERTIONS "Link the web programs with Emscripten's runtime checks (-sASSERTIONS=1)" OFF)
  if(LESSONS_WEB_ASSERTIONS)
    list(APPEND LESSON_WEB_LINK_OPTIONS -sASSERTIONS=1)
  else()
    list(APPEND LESSON_WEB_LINK_OPTIONS -sBINARYEN_EXTRA_PASSES=-Oz,-Oz)
  endif()
  # The Closure compiler shortens the program's script (the names the page
  # and the shim share are kept: common/web/closure_externs.js).
  # tools/build-web.sh installs it from npm, names it in EM_CLOSURE_COMPILER
  # and turns this on.
  option(LESSONS_WEB_CLOSURE "Shorten the web programs' scripts with the Closure compiler (EM_CLOSURE_COMPILER)" OFF)
  if(LESSONS_WEB_CLOSURE AND NOT LESSONS_WEB_ASSERTIONS)
    list(APPEND LESSON_WEB_LINK_OPTIONS --closure 1)
  endif()
else()
  allegro_module(ALLEGRO_DIALOG allegro_dialog-5)
endif()
if(APPLE)
  # On macOS the library must own the process's main thread.
  allegro_module(ALLEGRO_MAIN allegro_main-5)
endif()

# The teaching code passes whole-pixel ints where the library takes floats,
# and small ints where it takes bytes, as the library's own examples do: the
# conversion warnings, which would ask for a cast at each such call, are off
# for the programs' sources (and kept for everything else).
if(MSVC)
  set(LESSON_PROGRAM_WARNINGS /wd4244 /wd4267)
else()
  set(LESSON_PROGRAM_WARNINGS -Wno-conversion)
endif()

# The link options above, with the files they name, for a web target: the
# lessons' and the web benchmark's bare SDL2 page (bench/web/).
function(lesson_web_link_options name)
  file(RELATIVE_PATH web "${CMAKE_CURRENT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}/common/web")
  target_link_options(${name} PRIVATE ${LESSON_WEB_LINK_OPTIONS}
                      "-sASYNCIFY_ONLY=@${web}/asyncify_only.json"
                      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json")
  if(LESSONS_WEB_CLOSURE AND NOT LESSONS_WEB_ASSERTIONS)
    # emcc splits --closure-args as a shell would: the path goes in single
    # quotes, each of its own as '"'"'.
    string(REPLACE "'" "'\"'\"'" externs "${web}/closure_externs.js")
    target_link_options(${name} PRIVATE "--closure-args=--externs='${externs}'")
  endif()
  # The lists the link reads from files: a change relinks.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/common/web/asyncify_only.json ${PROJECT_SOURCE_DIR}/common/web/library_functions.json
               ${PROJECT_SOURCE_DIR}/common/web/closure_externs.js)
endfunction()

# A program for the web: the page's main() and the shim built in, the
# program's main() renamed for it, the state reads, exit() and the
# display's end wrapped by the shim, and the link options above.
function(lesson_web_program name)
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:web_shim>)
  target_compile_definitions(${name} PRIVATE main=lesson_main)
  target_link_options(${name} PRIVATE
                      "-Wl,--wrap=al_get_keyboard_state,--wrap=al_get_mouse_state,--wrap=exit,--wrap=al_destroy_display")
  lesson_web_link_options(${name})
endfunction()

function(allegro_addon addon)
  string(TOUPPER "${addon}" upper)
  if(NOT TARGET PkgConfig::ALLEGRO_${upper})
    allegro_module(ALLEGRO_${upper} allegro_${addon}-5)
  endif()
endfunction()

function(allegro_program name)
  cmake_parse_arguments(PROG "WINDOWED" "" "ADDONS;DATA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/${name}/*.cpp)
  if(PROG_WINDOWED)
    add_executable(${name} WIN32 ${sources})
    if(MSVC)
      # A windowed program still starts at main(), not at WinMain().
      target_link_options(${name} PRIVATE /ENTRY:mainCRTStartup)
    endif()
  else()
    add_executable(${name} ${sources})
  endif()
  lesson_flags(${name})
  target_compile_options(${name} PRIVATE ${LESSON_PROGRAM_WARNINGS})
  target_link_libraries(${name} PRIVATE common PkgConfig::ALLEGRO PkgConfig::ALLEGRO_DIALOG)
  if(APPLE)
    target_link_libraries(${name} PRIVATE PkgConfig::ALLEGRO_MAIN)
  endif()
  foreach(addon IN LISTS PROG_ADDONS)
    allegro_addon(${addon})
    string(TOUPPER "${addon}" upper)
    target_link_libraries(${name} PRIVATE PkgConfig::ALLEGRO_${upper})
  endforeach()
  foreach(data IN LISTS PROG_DATA)
    add_dependencies(${name} ${data})
    if(EMSCRIPTEN)
      # A page reads no files of its own: the data goes into the program's
      # .data package, at the root of its file system, where it starts.
      string(REGEX REPLACE "^data\\." "" file "${data}")
      # One word (--preload-file=...), so that CMake quotes it whole, and
      # relative, as the link's other files are.
      file(RELATIVE_PATH data "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${file}")
      target_link_options(${name} PRIVATE "--preload-file=${data}@/${file}")
    endif()
  endforeach()
  if(EMSCRIPTEN)
    lesson_web_program(${name})
  endif()
  # Started from Visual Studio, the program runs where its data is.
  set_target_properties(${name} PROPERTIES VS_DEBUGGER_WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endfunction()

# Builds Allegro from its source, as a choice at configure time:
#
#   cmake -S . -B build/<name> -DLESSONS_ALLEGRO_SOURCE=<archive or folder>
#
# builds the parts of the library the programs use (core, image, primitives,
# font, color, memfile, native dialog, main) from a release's source archive (.tar.gz) or an
# unpacked source folder, installs them inside the build folder, and points
# pkg-config at that installation alone, so the rest of the build finds this
# Allegro exactly as it finds an installed one. The library is built once per
# build folder and archive, then reused.
set(LESSONS_ALLEGRO_SOURCE "" CACHE STRING
    "An Allegro source archive (.tar.gz) or folder to build Allegro from, instead of the installed one")

# The compilers' flags of the desktop's Release build of Allegro (C and
# C++): empty, Allegro's own (-O3), as a learner's build has it. The
# `version` preset (tools/test.sh, for each archive) names -O1: about half of
# -O3's build time, and the same library calls for the tests. Built with
# other flags, Allegro has a folder of its own, named by their digest.
set(LESSONS_ALLEGRO_SOURCE_FLAGS "" CACHE STRING
    "The C and C++ flags of Allegro's Release build from its source, on the desktop (default: Allegro's own)")

# Built for Windows, the library is static, so that the programs need no
# Allegro DLL beside them; built for the web (Emscripten) it can only be.
set(LESSONS_ALLEGRO_STATIC OFF)
if(LESSONS_ALLEGRO_SOURCE AND (WIN32 OR EMSCRIPTEN))
  set(LESSONS_ALLEGRO_STATIC ON)
endif()
# The addons of programs.list that this build of Allegro makes (the options
# below turn the others off): programs/CMakeLists.txt refuses, by its line, a
# program that names another in the browser and Windows builds.
set(LESSONS_ALLEGRO_SOURCE_ADDONS image primitives font color memfile)

# lessons_extract(<archive> <folder> <result variable>): unpacks an archive
# into a folder with CMake's own tool, under a UTF-8 character type. The
# tool converts every path through the locale's character set: in the POSIX
# locale (no LANG: a minimal system, a container) an archive whose path holds
# an accent extracts nothing, and the tool still reports success. C.UTF-8
# comes with the C library on Debian and Ubuntu; where a system lacks it,
# nothing changes, and the check of what was unpacked says so.
function(lessons_extract archive folder result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${CMAKE_COMMAND} -E tar xzf "${archive}"
                  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
  set(${result} "${failed}" PARENT_SCOPE)
endfunction()

# lessons_source_step(<step> <source tree> <build folder> <log> <result variable>
#                     [LAUNCHER <command ...>] [OPTIONS <configure option ...>]):
# runs one step of a CMake project built from its source (Allegro's,
# SDL2's): "configure" with the options, "build" on every core, or
# "install" (into the prefix the options named), its output in <log>; the
# result is set when the step failed. A launcher (cmake -E env ...) runs
# the configure and the build, whose compiles it reaches.
function(lessons_source_step step tree build log result)
  cmake_parse_arguments(PARSE_ARGV 5 arg "" "" "LAUNCHER;OPTIONS")
  if(step STREQUAL "configure")
    set(command ${arg_LAUNCHER} ${CMAKE_COMMAND} -S "${tree}" -B "${build}" ${arg_OPTIONS})
  elseif(step STREQUAL "build")
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    set(command ${arg_LAUNCHER} ${CMAKE_COMMAND} --build "${build}" --parallel ${cores})
  else()
    set(command ${CMAKE_COMMAND} --install "${build}")
  endif()
  execute_process(COMMAND ${command} OUTPUT_FILE "${log}" ERROR_FILE "${log}" RESULT_VARIABLE failed)
  set(${result} "${failed}" PARENT_SCOPE)
endfunction()

# The results of a configure step's checks, kept for one archive, compiler
# and set of settings, so that a fresh build skips them: on Emscripten each
# check runs the compiler and its linker, and SDL2's 171 took minutes,
# Allegro's 35 a minute, on two cores (SdlFromSource.cmake and below).
#
# lessons_checks_stamp(<variable> <archive> <settings>): what names one such
# set: the archive's sha256, the compiler's version line and a digest of the
# settings (a list: the configure options that are not paths); empty for a
# source folder, whose files can change under the same name.
function(lessons_checks_stamp variable archive settings)
  set(stamp "")
  if(NOT IS_DIRECTORY "${archive}")
    file(SHA256 "${archive}" archive_sum)
    execute_process(COMMAND "${CMAKE_C_COMPILER}" --version OUTPUT_VARIABLE compiler
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "\n.*" "" compiler "${compiler}")
    string(SHA256 settings_sum "${settings};")
    string(SUBSTRING "${settings_sum}" 0 16 settings_sum)
    set(stamp "${archive_sum} ${compiler} ${settings_sum}")
  endif()
  set(${variable} "${stamp}" PARENT_SCOPE)
endfunction()

# lessons_checks_seed(<variable> <file> <stamp>): "-C <file>", the configure
# option that reads the kept results, when the file's first line names that
# stamp; nothing otherwise (the checks then run).
function(lessons_checks_seed variable file stamp)
  set(seed "")
  if(stamp AND EXISTS "${file}")
    file(STRINGS "${file}" first LIMIT_COUNT 1)
    if(first STREQUAL "# stamp: ${stamp}")
      set(seed -C "${file}")
    endif()
  endif()
  set(${variable} "${seed}" PARENT_SCOPE)
endfunction()

# lessons_checks_keep(<cache> <names> <stamp> <library> <writer> <file> [<log>]):
# writes the checks' results from a configured build's cache (its INTERNAL
# entries whose names start as the regular expression <names> says) to a
# file that lessons_checks_seed takes, headed by the stamp. A project may
# take a failed check out of its cache (Allegro's run_c_compile_test does,
# so that it runs again next time): the configure step's <log> names it,
# and it is kept as failed (empty), which that project reads the same way.
function(lessons_checks_keep cache names stamp library writer file)
  file(STRINGS "${cache}" results REGEX "^${names}[A-Za-z0-9_]*:INTERNAL=")
  set(text "# stamp: ${stamp}\n")
  string(APPEND text "# The results of ${library}'s configure checks, for that archive (sha256), compiler and settings;\n")
  string(APPEND text "# written by cmake/${writer}, which uses them only for the same three.\n")
  set(kept "")
  foreach(line IN LISTS results)
    string(REGEX REPLACE ":INTERNAL=.*$" "" name "${line}")
    list(APPEND kept "${name}")
    string(REGEX REPLACE "^([^:]*):INTERNAL=(.*)$" "set(\\1 \"\\2\" CACHE INTERNAL \"\")" line "${line}")
    string(APPEND text "${line}\n")
  endforeach()
  if(ARGC GREATER 6)
    file(STRINGS "${ARGV6}" failures REGEX "^-- Performing Test ${names}[A-Za-z0-9_]* - Failed$")
    foreach(line IN LISTS failures)
      string(REGEX REPLACE "^-- Performing Test ([A-Za-z0-9_]+) - Failed$" "\\1" name "${line}")
      if(NOT name IN_LIST kept)
        string(APPEND text "set(${name} \"\" CACHE INTERNAL \"\")\n")
      endif()
    endforeach()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

# Where the libraries built from source are kept (an allegro/ and an sdl/
# folder, one build each per archive and settings): this build folder, or
# another build folder's, named here, whose builds are then used as they
# are (tools/build-web.sh --assertions links the programs against the web
# build's own).
set(LESSONS_SOURCE_BUILDS "" CACHE PATH "A build folder whose Allegro and SDL2 built from source this one uses (default: its own)")
set(lessons_source_builds "${CMAKE_BINARY_DIR}")
if(LESSONS_SOURCE_BUILDS)
  get_filename_component(lessons_source_builds "${LESSONS_SOURCE_BUILDS}" ABSOLUTE)
endif()

# The web build runs on the library's SDL2 port, over an SDL2 built for the
# browser: built from its source archive by SdlFromSource.cmake
# (-DLESSONS_SDL_SOURCE, as tools/build-web.sh gives it), or one installed
# before, named here.
set(LESSONS_SDL_PREFIX "" CACHE PATH "Where an SDL2 built for the web is installed (web builds only)")
include(${CMAKE_CURRENT_LIST_DIR}/SdlFromSource.cmake)
if(EMSCRIPTEN AND NOT LESSONS_ALLEGRO_SOURCE)
  message(FATAL_ERROR "The web build needs Allegro built from its source: -DLESSONS_ALLEGRO_SOURCE=<archive> "
                      "(tools/build-web.sh sets it)")
endif()
if(EMSCRIPTEN AND NOT EXISTS "${LESSONS_SDL_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs an SDL2 built for the web: -DLESSONS_SDL_SOURCE=<archive> "
                      "(tools/build-web.sh sets it) or LESSONS_SDL_PREFIX")
endif()

if(LESSONS_ALLEGRO_SOURCE)
  get_filename_component(source "${LESSONS_ALLEGRO_SOURCE}" ABSOLUTE)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "LESSONS_ALLEGRO_SOURCE: no such archive or folder: ${source}")
  endif()
  get_filename_component(key "${source}" NAME)
  string(REGEX REPLACE "\\.(tar\\.gz|tgz)$" "" key "${key}")
  if(EMSCRIPTEN)
    # The SDL2 port, with no dialog addon (the page draws the dialogs:
    # common/web/). al_wait_for_event sleeps, so that it yields to the
    # browser. Compiled for size, as a page downloads it, and without the
    # library's log (WANT_RELEASE_LOGGING, on by default in its release
    # builds: a page has no allegro.log to write, and its texts and calls
    # weigh), and for the link-time optimiser (-flto), as SDL2 and the
    # programs are.
    set(web_options -DALLEGRO_SDL=on -DWANT_NATIVE_DIALOG=off -DWANT_WAIT_EVENT_SLEEP=on -DWANT_RELEASE_LOGGING=off
        "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG -flto" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG -flto")
    # Built with other settings, on that SDL2: a folder of its own, named by
    # a digest of both.
    string(SHA256 digest "${web_options};${LESSONS_SDL_PREFIX}")
    string(SUBSTRING "${digest}" 0 8 digest)
    string(APPEND key "-small-${digest}")
  endif()
  if(LESSONS_ALLEGRO_SOURCE_FLAGS AND NOT EMSCRIPTEN AND NOT WIN32)
    string(SHA256 digest "${LESSONS_ALLEGRO_SOURCE_FLAGS}")
    string(SUBSTRING "${digest}" 0 8 digest)
    string(APPEND key "-flags-${digest}")
  endif()
  set(allegro_base "${lessons_source_builds}/allegro/${key}")
  set(allegro_prefix "${allegro_base}/install")

  # Built already when the library and each addon above are installed (a
  # folder built before an addon was added to them is built again).
  set(allegro_built TRUE)
  foreach(part allegro ${LESSONS_ALLEGRO_SOURCE_ADDONS})
    if(NOT part STREQUAL "allegro")
      set(part "allegro_${part}")
    endif()
    if(NOT EXISTS "${allegro_prefix}/lib/pkgconfig/${part}-5.pc"
       AND NOT EXISTS "${allegro_prefix}/lib/pkgconfig/${part}-static-5.pc")
      set(allegro_built FALSE)
    endif()
  endforeach()
  if(NOT allegro_built)
    message(STATUS "Building Allegro from ${source} (once for this build folder)")
    set(tree "${source}")
    if(NOT IS_DIRECTORY "${source}")
      file(REMOVE_RECURSE "${allegro_base}/source")
      file(MAKE_DIRECTORY "${allegro_base}/source")
      lessons_extract("${source}" "${allegro_base}/source" failed)
      file(GLOB tree LIST_DIRECTORIES true "${allegro_base}/source/*")
      list(LENGTH tree count)
      if(failed OR NOT count EQUAL 1)
        message(FATAL_ERROR "LESSONS_ALLEGRO_SOURCE: ${source} is not an archive holding one source folder")
      endif()
    endif()
    # Only what the programs use: no examples, demos, docs or tests (the
    # release archives for the tests do not carry them), and only the addons
    # written in plain C with no library of their own (the builtin and bitmap
    # fonts, colours, memory files): no TrueType, audio, video or extra file
    # systems, which need libraries the cross builds lack; the image addon
    # reads BMP by itself.
    set(options
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=${allegro_prefix}" -DCMAKE_INSTALL_LIBDIR=lib
        -DWANT_DOCS=off -DWANT_EXAMPLES=off -DWANT_DEMO=off -DWANT_TESTS=off
        -DWANT_AUDIO=off -DWANT_ACODEC_DYNAMIC_LOAD=off -DWANT_TTF=off
        -DWANT_PHYSFS=off -DWANT_VIDEO=off
        -DWANT_IMAGE_JPG=off -DWANT_IMAGE_PNG=off -DWANT_IMAGE_FREEIMAGE=off -DWANT_IMAGE_WEBP=off)
    if(CMAKE_TOOLCHAIN_FILE)
      list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
    endif()
    if(CMAKE_USER_MAKE_RULES_OVERRIDE)
      list(APPEND options "-DCMAKE_USER_MAKE_RULES_OVERRIDE=${CMAKE_USER_MAKE_RULES_OVERRIDE}")
    endif()
    if(LESSONS_ALLEGRO_STATIC)
      list(APPEND options -DSHARED=off)
    endif()
    if(NOT EMSCRIPTEN AND NOT WIN32)
      # On the desktop, Ninja builds Allegro where it is installed: its
      # configure and build take two thirds of make's time. A folder that
      # the other generator began (a build cut short, Ninja installed or
      # removed since) is begun again, as a folder's generator cannot change.
      if(CMAKE_GENERATOR STREQUAL "Ninja")
        set(ninja "${CMAKE_MAKE_PROGRAM}")
      else()
        find_program(ninja NAMES ninja ninja-build NO_CACHE)
      endif()
      set(generator "Unix Makefiles")
      if(ninja)
        set(generator Ninja)
        list(APPEND options "-DCMAKE_MAKE_PROGRAM=${ninja}")
      endif()
      list(APPEND options -G "${generator}")
      if(EXISTS "${allegro_base}/build/CMakeCache.txt")
        file(STRINGS "${allegro_base}/build/CMakeCache.txt" made_with REGEX "^CMAKE_GENERATOR:INTERNAL=")
        if(NOT made_with STREQUAL "CMAKE_GENERATOR:INTERNAL=${generator}")
          file(REMOVE_RECURSE "${allegro_base}/build")
        endif()
      endif()
      if(LESSONS_ALLEGRO_SOURCE_FLAGS)
        list(APPEND options "-DCMAKE_C_FLAGS_RELEASE=${LESSONS_ALLEGRO_SOURCE_FLAGS}"
             "-DCMAKE_CXX_FLAGS_RELEASE=${LESSONS_ALLEGRO_SOURCE_FLAGS}")
      endif()
    endif()
    if(EMSCRIPTEN)
      list(APPEND options ${web_options}
           "-DSDL2_INCLUDE_DIR=${LESSONS_SDL_PREFIX}/include/SDL2" "-DSDL2_LIBRARY=${LESSONS_SDL_PREFIX}/lib/libSDL2.a")
    endif()
    # For the browser, the results of its configure checks are kept as
    # SDL2's are (common/web/allegro-checks.cmake), for the same archive,
    # compiler and settings: the options that name no folder.
    set(seed "")
    set(stamp "")
    if(EMSCRIPTEN)
      set(settings ${options})
      list(FILTER settings EXCLUDE REGEX "^-D(CMAKE_INSTALL_PREFIX|CMAKE_TOOLCHAIN_FILE|CMAKE_USER_MAKE_RULES_OVERRIDE|SDL2_[A-Z_]+)=")
      lessons_checks_stamp(stamp "${source}" "${settings}")
      lessons_checks_seed(seed "${PROJECT_SOURCE_DIR}/common/web/allegro-checks.cmake" "${stamp}")
      if(seed)
        message(STATUS "  Allegro's configure checks: from common/web/allegro-checks.cmake")
      endif()
    endif()
    set(log "${allegro_base}/build.log")
    foreach(step configure build install)
      lessons_source_step(${step} "${tree}" "${allegro_base}/build" "${log}.${step}" failed OPTIONS ${seed} ${options})
      if(failed)
        message(FATAL_ERROR "Building Allegro from ${source} failed at its ${step} step; see ${log}.${step}")
      endif()
      if(step STREQUAL "configure" AND stamp AND NOT seed)
        # Kept for next time: copied to common/web/, a fresh machine skips them.
        lessons_checks_keep("${allegro_base}/build/CMakeCache.txt" "(ALLEGRO_HAVE_|HAVE_|CMAKE_HAVE_)" "${stamp}"
                            Allegro AllegroFromSource.cmake "${allegro_base}/checks.cmake" "${log}.configure")
        set(said "  Allegro's configure checks are in ${allegro_base}/checks.cmake (copy it to common/web/allegro-checks.cmake to skip them next time)")
        lessons_sdl_text(said allegro_checks_written "${said}" "${allegro_base}/checks.cmake")
        message(NOTICE "${said}")
      endif()
    endforeach()
    # pkg-config splits what it reads at blanks and quotes: in a folder such
    # as "Cours d'info" the installed files' prefix line is written with a
    # backslash before each such character, so that it reads as one path.
    string(REGEX REPLACE "([] \t'\"\\\\$`()&;|<>*?[#~])" "\\\\\\1" escaped "${allegro_prefix}")
    file(GLOB pc_files "${allegro_prefix}/lib/pkgconfig/*.pc")
    foreach(pc IN LISTS pc_files)
      file(READ "${pc}" pc_text)
      string(REGEX MATCH "(^|\n)prefix=[^\n]*" line "${pc_text}")
      if(line)
        string(REGEX REPLACE "prefix=.*" "" lead "${line}")
        string(REPLACE "${line}" "${lead}prefix=${escaped}" pc_text "${pc_text}")
        file(WRITE "${pc}" "${pc_text}")
      endif()
    endforeach()
    if(EMSCRIPTEN)
      # The dialog addon's header, for the web's own form of its functions.
      file(COPY "${tree}/addons/native_dialog/allegro5/allegro_native_dialog.h"
           DESTINATION "${allegro_prefix}/include/allegro5")
    endif()
  endif()
  set(LESSONS_ALLEGRO_PREFIX "${allegro_prefix}")
  if(CMAKE_CROSSCOMPILING)
    # pkg-config sees this installation and nothing else: the machine's own
    # packages are not the target's.
    set(ENV{PKG_CONFIG_LIBDIR} "${allegro_prefix}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
  else()
    # pkg-config finds this Allegro before any installed one, and the
    # machine's other packages (GLib, which the programs' guards use) still.
    set(ENV{PKG_CONFIG_PATH} "${allegro_prefix}/lib/pkgconfig")
  endif()
endif()

# pkg_check_modules keeps what it found in the cache (and each library's
# file, pkgcfg_lib_<module>_<library>), and asks pkg-config again only when
# its own arguments change: when this folder's Allegro is
# another (another archive or other flags, as each archive's lane of
# tools/test.sh configures the same folder, or the installed one again),
# what it found of the one before is forgotten, or the programs would be
# built on that one still.
if(NOT "${LESSONS_ALLEGRO_PREFIX}" STREQUAL "${LESSONS_ALLEGRO_FOUND_IN}")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(name IN LISTS cached)
    if(name MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)ALLEGRO")
      unset(${name} CACHE)
    endif()
  endforeach()
  set(LESSONS_ALLEGRO_FOUND_IN "${LESSONS_ALLEGRO_PREFIX}" CACHE INTERNAL
      "The Allegro whose modules pkg_check_modules found (empty: the installed one)")
endif()

# Builds SDL2 for the browser from its source, as a choice at configure time
# of the web build (Emscripten):
#
#   cmake ... -DLESSONS_SDL_SOURCE=<SDL2 source archive>   (tools/build-web.sh gives it)
#
# builds a small static SDL2 with the web build's own compiler, installs it
# inside the build folder (or the one LESSONS_SOURCE_BUILDS names) and sets
# LESSONS_SDL_PREFIX to that installation, which the library's SDL2 port is
# then built on (AllegroFromSource.cmake).
# SDL2 is built once per build folder, archive and settings, then reused.
set(LESSONS_SDL_SOURCE "" CACHE FILEPATH "An SDL2 source archive (.tar.gz) to build SDL2 for the web from (web builds only)")

# The settings, part of the folder's name (a digest of them): other
# settings, another build. Small: compiled for size, and without the parts
# of SDL that Allegro does not use on a page (its 2D renderer, haptic
# feedback, HID joysticks, power, locale, URLs, the dummy and disk drivers).
# Allegro starts every other subsystem (audio, joystick and sensor too), so
# those stay. SDL_LEAN_AND_MEAN, SDL's own switch, leaves out its surface
# blitters between pixel formats, RLE and YUV: Allegro's port draws
# through OpenGL ES, and hands SDL surfaces only for a window icon or a
# mouse cursor, in the format SDL keeps them in (a plain copy, which stays).
# Compiled for the link-time optimiser too (-flto), as Allegro and the
# programs are: the link then optimises SDL, Allegro and the program as one,
# and drops what none of them reaches (3.7 KB with gzip off a page).
set(lessons_sdl_options
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG -DSDL_LEAN_AND_MEAN=1 -flto"
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
    -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF)
string(SHA256 lessons_sdl_key_suffix "${lessons_sdl_options};")
string(SUBSTRING "${lessons_sdl_key_suffix}" 0 8 lessons_sdl_key_suffix)
set(lessons_sdl_key_suffix "-small-${lessons_sdl_key_suffix}")

# The results of SDL2's configure checks, kept for one archive, compiler and
# set of settings (named on the file's first line): the configure step runs
# the compiler once for each of its 171 checks, which takes minutes.
set(lessons_sdl_checks "${PROJECT_SOURCE_DIR}/common/web/sdl-checks.cmake")

# lessons_sdl_text(<variable> <message key> <English> [argument ...]): a text
# in the learner's language, from the commands' table of messages
# (tools/lib/messages.sh), as the web build's command says its own; in
# English where no bash runs.
function(lessons_sdl_text variable key english)
  set(said "")
  find_program(LESSONS_BASH bash)
  if(LESSONS_BASH)
    execute_process(COMMAND "${LESSONS_BASH}" -c ". \"$1\" && shift && message \"$@\""
                            bash "${PROJECT_SOURCE_DIR}/tools/lib/messages.sh" ${key} ${ARGN}
                    OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT said)
    set(said "${english}")
  endif()
  set(${variable} "${said}" PARENT_SCOPE)
endfunction()

if(EMSCRIPTEN AND LESSONS_SDL_SOURCE)
  get_filename_component(sdl_source "${LESSONS_SDL_SOURCE}" ABSOLUTE)
  if(NOT EXISTS "${sdl_source}" OR IS_DIRECTORY "${sdl_source}")
    message(FATAL_ERROR "LESSONS_SDL_SOURCE: no such archive: ${sdl_source}")
  endif()
  get_filename_component(sdl_key "${sdl_source}" NAME)
  string(REGEX REPLACE "\\.(tar\\.gz|tgz)$" "" sdl_key "${sdl_key}")
  string(APPEND sdl_key "${lessons_sdl_key_suffix}")
  set(sdl_dir "${lessons_source_builds}/sdl/${sdl_key}")

  if(NOT EXISTS "${sdl_dir}/install/lib/libSDL2.a")
    lessons_sdl_text(said building_sdl "Building ${sdl_key} for the browser (once; several minutes)" "${sdl_key}")
    message(NOTICE "${said}")
    file(REMOVE_RECURSE "${sdl_dir}")
    file(MAKE_DIRECTORY "${sdl_dir}")
    # The stamp of the archive, the compiler and the settings, as written on
    # the first line of the kept checks (AllegroFromSource.cmake).
    lessons_checks_stamp(sdl_stamp "${sdl_source}" "${lessons_sdl_options}")
    lessons_checks_seed(sdl_seed "${lessons_sdl_checks}" "${sdl_stamp}")
    if(sdl_seed)
      lessons_sdl_text(said sdl_checks_kept_here
                       "  SDL2's configure checks: from common/web/sdl-checks.cmake (the same archive, compiler and settings)")
      message(NOTICE "${said}")
    endif()

    # SDL's own build runs its paths through the shell unquoted (a backtick
    # in the folder's name would run): it is built in a folder of plain name
    # under /tmp, and what it installs is copied here.
    execute_process(COMMAND mktemp -d /tmp/lesson-sdl-XXXXXX OUTPUT_VARIABLE sdl_tmp
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "No scratch folder for SDL2's build under /tmp")
    endif()
    file(MAKE_DIRECTORY "${sdl_tmp}/unpacked")
    lessons_extract("${sdl_source}" "${sdl_tmp}/unpacked" failed)
    file(GLOB sdl_tree LIST_DIRECTORIES true "${sdl_tmp}/unpacked/*")
    list(LENGTH sdl_tree count)
    if(failed OR NOT count EQUAL 1 OR NOT EXISTS "${sdl_tree}/CMakeLists.txt")
      file(REMOVE_RECURSE "${sdl_tmp}")
      message(FATAL_ERROR "LESSONS_SDL_SOURCE: ${sdl_source} is not an archive holding one source folder")
    endif()

    # SDL 2.30 marks the JavaScript its functions need with EM_JS_DEPS,
    # newer than Debian's Emscripten 3.1.6; the macro is defined away for
    # every compile of SDL's (EMCC_CFLAGS: emcc adds it itself, so no shell
    # and no path comes between, and the configure checks get it too), and
    # the link asks for those functions instead (common/web/).
    set(sdl_env ${CMAKE_COMMAND} -E env "EMCC_CFLAGS=-DEM_JS_DEPS(tag,deps)=")
    # The archive carries no autoconf macro file, which the install copies.
    if(NOT EXISTS "${sdl_tree}/sdl2.m4")
      file(WRITE "${sdl_tree}/sdl2.m4" "")
    endif()
    foreach(step configure build install)
      lessons_source_step(${step} "${sdl_tree}" "${sdl_tmp}/build" "${sdl_dir}/${step}.log" failed
        LAUNCHER ${sdl_env}
        OPTIONS ${sdl_seed} "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}" "-DCMAKE_INSTALL_PREFIX=${sdl_tmp}/install"
                -DCMAKE_INSTALL_LIBDIR=lib ${lessons_sdl_options})
      if(failed)
        file(REMOVE_RECURSE "${sdl_tmp}")
        set(said "SDL2's ${step} step failed: ${sdl_dir}/${step}.log")
        if(step STREQUAL "configure")
          lessons_sdl_text(said sdl_configure_failed "${said}" "${sdl_dir}/${step}.log")
        elseif(step STREQUAL "build")
          lessons_sdl_text(said sdl_build_failed "${said}" "${sdl_dir}/${step}.log")
        endif()
        message(FATAL_ERROR "${said}")
      endif()
      if(step STREQUAL "configure" AND NOT sdl_seed)
        # Kept for next time: copied to common/web/, a fresh machine skips them.
        lessons_checks_keep("${sdl_tmp}/build/CMakeCache.txt" "(HAVE_|LIBC_|COMPILER_|ICONV_|CHECK_|STDC_|LIBUNWIND_HAS)"
                            "${sdl_stamp}" SDL2 SdlFromSource.cmake "${sdl_dir}/checks.cmake")
        set(said "  SDL2's configure checks are in ${sdl_dir}/checks.cmake (copy it to common/web/sdl-checks.cmake to skip them next time)")
        lessons_sdl_text(said sdl_checks_written "${said}" "${sdl_dir}/checks.cmake")
        message(NOTICE "${said}")
      endif()
    endforeach()
    file(COPY "${sdl_tmp}/install" DESTINATION "${sdl_dir}")
    file(REMOVE_RECURSE "${sdl_tmp}")
  endif()
  set(LESSONS_SDL_PREFIX "${sdl_dir}/install")
endif()

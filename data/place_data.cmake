# Puts a data file the build made where the programs read it, without ever
# writing over a file the build did not put there itself (a learner's own
# sprite sheet, say):
#
#   cmake -DMADE=<file the build made> -DPLACE=<where the programs read it>
#         -DRECORD=<copy of what was last placed> -P data/place_data.cmake
#
# The file is placed when there is none yet, or when the one there is still
# the build's own (identical to the record of what it placed last, or to
# the file it has just made). Otherwise the file there is somebody's own,
# and it stays as it is; so does a symbolic link of that name, even one that
# points nowhere (yet): the build never makes one.
#
# Each file is written whole under a temporary name and then renamed, which
# replaces the old one in one step: a full disk or an interrupted build
# leaves the old file or none, never half of one that the next build would
# take for somebody's own. The placed file goes first and its record
# second, so that between the two the placed file still matches the made one.
cmake_minimum_required(VERSION 3.21)
get_filename_component(name "${PLACE}" NAME)

# say(<key> <default>): one line for the person building, in their
# language, from the commands' table of messages (tools/lib/messages.sh),
# its two %s filled with the path and the file's name; <default> where no
# bash runs it (an IDE on Windows).
function(say key default)
  set(said "")
  find_program(PLACE_DATA_BASH bash)
  if(PLACE_DATA_BASH)
    execute_process(COMMAND "${PLACE_DATA_BASH}" -c ". \"$1\" && message \"$2\" \"$3\" \"$4\""
                            bash "${CMAKE_CURRENT_LIST_DIR}/../tools/lib/messages.sh" "${key}" "${PLACE}" "${name}"
                    OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT said)
    set(said "${default}")
  endif()
  message(STATUS "${said}")
endfunction()

# Something that is no file may lie there: a folder, or a named pipe, whose
# checksum below would wait for ever for somebody to write into it. It is
# nobody's sheet and no program can read it: it stays, and is said. CMake
# tells a folder; "test -f" the rest (only Unix has pipes, and has test).
# Through a link, what it points to counts.
if(EXISTS "${PLACE}")
  set(regular TRUE)
  if(IS_DIRECTORY "${PLACE}")
    set(regular FALSE)
  else()
    find_program(PLACE_DATA_TEST test)
    if(PLACE_DATA_TEST)
      execute_process(COMMAND "${PLACE_DATA_TEST}" -f "${PLACE}" RESULT_VARIABLE not_regular)
      if(NOT not_regular EQUAL 0)
        set(regular FALSE)
      endif()
    endif()
  endif()
  if(NOT regular)
    say(not_a_file "${PLACE} is no ordinary file (a folder, a pipe?) and no program can read it: delete it to get the drawn ${name} back")
    return()
  endif()
endif()

file(SHA256 "${MADE}" made_hash)
set(ours FALSE)
if(IS_SYMLINK "${PLACE}")
  # somebody's own
elseif(NOT EXISTS "${PLACE}")
  set(ours TRUE)
else()
  file(SHA256 "${PLACE}" placed_hash)
  if(placed_hash STREQUAL made_hash)
    set(ours TRUE)
  elseif(EXISTS "${RECORD}")
    file(SHA256 "${RECORD}" record_hash)
    if(placed_hash STREQUAL record_hash)
      set(ours TRUE)
    endif()
  endif()
endif()

# copy_whole(<from> <to>): <to> becomes a copy of <from> in one step.
function(copy_whole from to)
  file(REMOVE "${to}.part")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${to}.part" RESULT_VARIABLE failed)
  if(NOT failed)
    file(SHA256 "${to}.part" copied_hash)
    if(NOT copied_hash STREQUAL made_hash)
      set(failed "a short copy")
    endif()
  endif()
  if(failed)
    file(REMOVE "${to}.part")
    message(FATAL_ERROR "Could not write ${to} (is the disk full?); nothing was left half-written.")
  endif()
  file(RENAME "${to}.part" "${to}")
endfunction()

if(ours)
  if(NOT EXISTS "${PLACE}" OR NOT made_hash STREQUAL placed_hash)
    copy_whole("${MADE}" "${PLACE}")
  endif()
  set(recorded FALSE)
  if(EXISTS "${RECORD}")
    file(SHA256 "${RECORD}" record_hash)
    if(record_hash STREQUAL made_hash)
      set(recorded TRUE)
    endif()
  endif()
  if(NOT recorded)
    get_filename_component(record_dir "${RECORD}" DIRECTORY)
    file(MAKE_DIRECTORY "${record_dir}")
    copy_whole("${MADE}" "${RECORD}")
  endif()
else()
  say(keeping_own "Keeping your own ${PLACE} (delete it to get the drawn ${name} back)")
endif()

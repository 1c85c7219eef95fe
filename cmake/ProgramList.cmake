# Reads programs/programs.list, the one list of the programs:
#
#   read_program_list(<file>)
#
# sets PROGRAM_NAMES (in the list's order) and, for each name,
# PROGRAM_<name>_KIND, _ADDONS, _DATA (CMake lists), _SHOWS, _CONTROLS, _TRY,
# _CAPTION, _GALLERY, and the French _SHOWS_FR, _CONTROLS_FR and _TRY_FR; a
# malformed line stops with a message naming it.
# Used by the build (programs/CMakeLists.txt) and by tools/programs.cmake;
# tools/lib/programs.sh reads the same list for the shell scripts.
function(read_program_list file)
  file(STRINGS "${file}" lines REGEX "^[a-z]" ENCODING UTF-8)
  set(names "")
  set(field_names name kind addons data shows controls try caption gallery shows_fr controls_fr try_fr)
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" fields "${line}")
    list(TRANSFORM fields STRIP)
    list(LENGTH fields count)
    if(count LESS 12)
      list(SUBLIST field_names ${count} -1 missing)
      list(JOIN missing ", " missing)
      list(JOIN field_names " | " all)
      message(FATAL_ERROR "programs.list: '${line}' has ${count} fields, not 12: it lacks ${missing} "
                          "(the fields, in order: ${all})")
    elseif(count GREATER 12)
      message(FATAL_ERROR "programs.list: '${line}' has ${count} fields, not 12: a \"|\" too many?")
    endif()
    list(GET fields 0 name)
    list(APPEND names ${name})
    set(i 1)
    foreach(key KIND ADDONS DATA SHOWS CONTROLS TRY CAPTION GALLERY SHOWS_FR CONTROLS_FR TRY_FR)
      list(GET fields ${i} value)
      if(key STREQUAL "ADDONS" OR key STREQUAL "DATA")
        string(REPLACE " " ";" value "${value}")
      endif()
      set(PROGRAM_${name}_${key} "${value}" PARENT_SCOPE)
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set(PROGRAM_NAMES ${names} PARENT_SCOPE)
endfunction()

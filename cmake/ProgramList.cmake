# Reads programs/programs.list, the one list of the programs:
#
#   read_program_list(<file>)
#
# sets PROGRAM_NAMES (in the list's order) and, for each name,
# PROGRAM_<name>_KIND, _ADDONS, _DATA (CMake lists), _SHOWS, _CONTROLS, _TRY,
# _CAPTION, _GALLERY, and the French _SHOWS_FR, _CONTROLS_FR and _TRY_FR; a
# malformed line stops with a message naming it: a field missing, a kind
# other than console or windowed, an addon that is none of PROGRAM_ADDONS.
# Used by the build (programs/CMakeLists.txt) and by tools/programs.cmake;
# tools/lib/programs.sh reads the same list for the shell scripts.
include(${CMAKE_CURRENT_LIST_DIR}/Messages.cmake)

# The addons a program can name, each with what it brings. Every program has
# the core library (the window, the keyboard and the mouse, bitmaps,
# al_clear_to_color, al_draw_bitmap) and the native dialogs without naming
# them; these are the other modules that every build here (Debian's Allegro,
# Allegro built from its source, Windows, the web) provides.
set(PROGRAM_ADDONS image primitives)
set(PROGRAM_ADDON_image "al_load_bitmap reads BMP pictures, after al_init_image_addon()")
set(PROGRAM_ADDON_primitives "the al_draw_* shapes (al_draw_line, al_draw_filled_rectangle, al_draw_filled_circle, al_draw_filled_triangle...), after al_init_primitives_addon()")
# The same in French, for the messages (Messages.cmake).
set(PROGRAM_ADDON_image_fr "al_load_bitmap lit les images BMP, après al_init_image_addon()")
set(PROGRAM_ADDON_primitives_fr "les formes al_draw_* (al_draw_line, al_draw_filled_rectangle, al_draw_filled_circle, al_draw_filled_triangle…), après al_init_primitives_addon()")

# The fields of a line, in order.
set(PROGRAM_FIELDS name kind addons data shows controls try caption gallery shows_fr controls_fr try_fr)

function(read_program_list file)
  file(STRINGS "${file}" lines REGEX "^[a-z]" ENCODING UTF-8)
  set(names "")
  set(field_names ${PROGRAM_FIELDS})
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" fields "${line}")
    list(TRANSFORM fields STRIP)
    list(LENGTH fields count)
    if(count LESS 12)
      list(SUBLIST field_names ${count} -1 missing)
      list(JOIN missing ", " missing)
      list(JOIN field_names " | " all)
      lessons_message(FATAL_ERROR
        "programs.list: '${line}' has ${count} fields, not 12: it lacks ${missing} (the fields, in order: ${all})"
        "programs.list : « ${line} » a ${count} champs, pas 12 : il lui manque ${missing} \
(les champs, dans l'ordre : ${all})")
    elseif(count GREATER 12)
      lessons_message(FATAL_ERROR "programs.list: '${line}' has ${count} fields, not 12: a \"|\" too many?"
                      "programs.list : « ${line} » a ${count} champs, pas 12 : un « | » de trop ?")
    endif()
    list(GET fields 0 name)
    if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
      lessons_message(FATAL_ERROR
        "programs.list: '${name}' cannot name a program: lower-case letters, digits and \"_\" only"
        "programs.list : « ${name} » ne peut pas nommer un programme : des minuscules, des chiffres et \
« _ » seulement")
    elseif(name IN_LIST names)
      lessons_message(FATAL_ERROR "programs.list: two lines name the program ${name}"
                      "programs.list : deux lignes nomment le programme ${name}")
    endif()
    list(APPEND names ${name})
    list(GET fields 1 kind)
    if(NOT kind MATCHES "^(console|windowed)$")
      lessons_message(FATAL_ERROR "programs.list: ${name} is of kind '${kind}': the kinds are console and windowed"
                      "programs.list : ${name} est du genre « ${kind} » : les genres sont console et windowed")
    endif()
    list(GET fields 2 addons)
    string(REPLACE " " ";" addons "${addons}")
    foreach(addon IN LISTS addons)
      if(NOT addon IN_LIST PROGRAM_ADDONS)
        set(known "")
        set(known_fr "")
        set(guess "")
        set(guess_fr "")
        foreach(valid IN LISTS PROGRAM_ADDONS)
          string(APPEND known "\n  ${valid}: ${PROGRAM_ADDON_${valid}}")
          string(APPEND known_fr "\n  ${valid} : ${PROGRAM_ADDON_${valid}_fr}")
          string(FIND "${valid}" "${addon}" at)
          if(at EQUAL 0)
            set(guess " (${valid}?)")
            set(guess_fr " (${valid} ?)")
          endif()
        endforeach()
        lessons_message(FATAL_ERROR
          "programs.list: ${name} names the addon '${addon}'${guess}, which is none of the addons. \
Name them separated by blanks, from:${known}
(every program has the core library and the native dialogs without naming them)"
          "programs.list : ${name} nomme le module « ${addon} »${guess_fr}, qui n'est aucun des modules. \
Nommez-les séparés par des espaces, parmi :${known_fr}
(chaque programme a le cœur de la bibliothèque et les dialogues natifs sans les nommer)")
      endif()
    endforeach()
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

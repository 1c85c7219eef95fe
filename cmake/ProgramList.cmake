# Reads programs/programs.list, the one list of the programs, and
# programs/startup.list beside it (each program's error title and checked
# start-up steps). This file is the only reader of both: it writes what it
# read for everything else, so that no other part parses the list again.
#
#   read_program_list(<file>)
#
# sets PROGRAM_NAMES (in the list's order) and, for each name,
# PROGRAM_<name>_KIND, _ADDONS, _DATA (CMake lists), _SHOWS, _CONTROLS, _TRY,
# _CAPTION, _GALLERY, and the French _SHOWS_FR, _CONTROLS_FR and _TRY_FR; from
# the gallery's steps _WINDOW (its window's name) and _LOOP (ON or OFF); from
# the "Loop:" line of its main.cpp's header _PACED (ON when it begins with
# "paced": the loop rests in each pass, some 60 passes a second); from
# startup.list _ERROR_TITLE and _STEPS (the numbers of its steps, each in
# PROGRAM_STEP_<n>_CALL, _TEXT and _OWNER). A malformed line stops with a
# message naming it: a field missing, a kind other than console or windowed,
# an addon that is none of PROGRAM_ADDONS, a step of no listed program.
#
#   write_program_files(<folder>)
#
# writes what was read into <folder>: programs.json (for the web pages and
# their tests), programs.sh (for the shell commands, through
# tools/lib/programs.sh) and programs.h (for the C++ tests and the gallery).
# A file whose text is unchanged is left as it is, and a new one replaces the
# old at once, so that a command reading it never sees half a file.
#
#   cmake -DOUT=<folder> -P cmake/ProgramList.cmake
#
# does both, with no build: tools/lib/programs.sh runs it.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.16) # the policies of the build, run as a script
endif()

# The marks of main's sections, in the order they come: every program and
# the template mark them the same way ("    // Loop -------"). A program
# without a loop has "Draw and show" in place of "Loop".
set(PROGRAM_SECTIONS "Start-up" "Loop" "Draw and show" "Teardown")
# A mark line, as a regular expression: four blanks, "// ", the section's
# name, a blank and dashes to the end of the line. (CMake's and
# JavaScript's regular expressions both read it; @SECTION@ is one name or
# several separated by "|".)
set(PROGRAM_SECTION_MARK "^    // (@SECTION@) -+$")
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
  get_filename_component(file "${file}" ABSOLUTE)
  get_filename_component(programs_folder "${file}" DIRECTORY)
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
    # The window's name is its title if the gallery's steps set one, the
    # program's name otherwise; "no-loop" says it ends by itself.
    list(GET fields 8 gallery)
    set(window "${name}")
    set(loop ON)
    string(REPLACE ", " ";" steps "${gallery}")
    foreach(step IN LISTS steps)
      if(step STREQUAL "no-loop")
        set(loop OFF)
      elseif(step MATCHES "^title (.+)$")
        set(window "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    set(PROGRAM_${name}_WINDOW "${window}" PARENT_SCOPE)
    set(PROGRAM_${name}_LOOP ${loop} PARENT_SCOPE)
    # Its pace, as its header says it ("// Loop:    paced by al_rest(...)").
    set(paced OFF)
    if(EXISTS "${programs_folder}/${name}/main.cpp")
      file(STRINGS "${programs_folder}/${name}/main.cpp" pace REGEX "^// Loop: +paced" ENCODING UTF-8)
      if(pace)
        set(paced ON)
      endif()
    endif()
    set(PROGRAM_${name}_PACED ${paced} PARENT_SCOPE)
  endforeach()
  set(PROGRAM_NAMES ${names} PARENT_SCOPE)

  # Each program's start-up, from startup.list beside the list.
  get_filename_component(folder "${file}" DIRECTORY)
  set(PROGRAM_STARTUP_LIST "${folder}/startup.list" PARENT_SCOPE)
  set(steps "")
  if(EXISTS "${folder}/startup.list")
    file(STRINGS "${folder}/startup.list" step_lines REGEX "^[a-z]" ENCODING UTF-8)
  else()
    set(step_lines "")
  endif()
  set(n 0)
  foreach(line IN LISTS step_lines)
    string(REPLACE "|" ";" fields "${line}")
    list(TRANSFORM fields STRIP)
    list(LENGTH fields count)
    if(NOT count EQUAL 5)
      lessons_message(FATAL_ERROR
        "startup.list: '${line}' has ${count} fields, not 5 (the fields, in order: name | error title | call | text | owner)"
        "startup.list : « ${line} » a ${count} champs, pas 5 (les champs, dans l'ordre : nom | titre d'erreur | appel | texte | propriétaire)")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 title)
    list(GET fields 2 call)
    list(GET fields 3 text)
    list(GET fields 4 owner)
    if(NOT name IN_LIST names)
      lessons_message(FATAL_ERROR "startup.list: '${name}' is no program of programs.list"
                      "startup.list : « ${name} » n'est aucun programme de programs.list")
    endif()
    if(NOT owner MATCHES "^(window|none)$")
      lessons_message(FATAL_ERROR
        "startup.list: ${name}'s step '${text}' has the owner '${owner}': the owners are window and none"
        "startup.list : l'étape « ${text} » de ${name} a le propriétaire « ${owner} » : les propriétaires sont window et none")
    endif()
    if(NOT call MATCHES "^(-|[A-Za-z_][A-Za-z0-9_]*(:[0-9]+)?)$")
      lessons_message(FATAL_ERROR
        "startup.list: ${name}'s step '${text}' names the call '${call}': a function's name, name:N, or -"
        "startup.list : l'étape « ${text} » de ${name} nomme l'appel « ${call} » : un nom de fonction, nom:N, ou -")
    endif()
    if(DEFINED title_${name} AND NOT title_${name} STREQUAL title)
      lessons_message(FATAL_ERROR
        "startup.list: ${name}'s lines give two error titles, '${title_${name}}' and '${title}'"
        "startup.list : les lignes de ${name} donnent deux titres d'erreur, « ${title_${name}} » et « ${title} »")
    endif()
    set(title_${name} "${title}")
    math(EXPR n "${n} + 1")
    list(APPEND steps_${name} ${n})
    set(PROGRAM_STEP_${n}_CALL "${call}" PARENT_SCOPE)
    set(PROGRAM_STEP_${n}_TEXT "${text}" PARENT_SCOPE)
    set(PROGRAM_STEP_${n}_OWNER "${owner}" PARENT_SCOPE)
  endforeach()
  foreach(name IN LISTS names)
    set(PROGRAM_${name}_ERROR_TITLE "${title_${name}}" PARENT_SCOPE)
    set(PROGRAM_${name}_STEPS "${steps_${name}}" PARENT_SCOPE)
  endforeach()
endfunction()

# A text as each language writes it between double quotes (JSON, C++), or
# between single quotes (the shell).
function(program_quoted language text out)
  if(language STREQUAL "sh")
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A CMake list as a JSON array of texts.
function(program_json_array out)
  set(items "")
  foreach(item IN LISTS ARGN)
    program_quoted(json "${item}" q)
    list(APPEND items "${q}")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

# Writes <file> with <text> unless it holds that already; the new file is
# written beside it and then renamed over it.
function(program_write file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  string(RANDOM LENGTH 8 tag)
  file(WRITE "${file}.${tag}.new" "${text}")
  file(RENAME "${file}.${tag}.new" "${file}")
endfunction()

function(write_program_files folder)
  file(MAKE_DIRECTORY "${folder}")
  set(banner "Written by cmake/ProgramList.cmake from programs/programs.list and programs/startup.list: edit those, not this")
  list(JOIN PROGRAM_SECTIONS "|" any_section)
  string(REPLACE "@SECTION@" "${any_section}" any_mark "${PROGRAM_SECTION_MARK}")

  # JSON, for the page generator and the web tests.
  program_json_array(fields ${PROGRAM_FIELDS})
  program_json_array(sections ${PROGRAM_SECTIONS})
  program_quoted(json "${any_mark}" mark)
  set(json "{\n  \"written_by\": \"${banner}\",\n  \"fields\": ${fields},\n")
  string(APPEND json "  \"sections\": ${sections},\n  \"section_mark\": ${mark},\n  \"programs\": [")
  set(sh "# ${banner}.\n")
  list(JOIN PROGRAM_NAMES " " names)
  string(APPEND sh "program_list=(${names})\ndeclare -gA program_fields=(\n")
  set(h "// ${banner}.\n#ifndef PROGRAMS_H\n#define PROGRAMS_H\n\n#include <ostream>\n#include <string_view>\n\n")
  string(APPEND h "namespace programs\n{\n\n// One checked step of a program's start-up (programs/startup.list).\n")
  string(APPEND h "struct Step {\n    std::string_view program;\n    std::string_view call; // as main.cpp writes it; \"-\" for a check of its own\n")
  string(APPEND h "    std::string_view text; // what it passes to fatal_error\n    bool owned;            // the program's window owns the box\n};\n\n")
  string(APPEND h "// One program of programs/programs.list.\nstruct Program {\n    std::string_view name, kind;\n")
  string(APPEND h "    bool data;                     // it reads data files, which the build puts beside it\n")
  string(APPEND h "    std::string_view window;       // its window's name: its title, or its own name\n")
  string(APPEND h "    bool loop;                     // it has a loop, which Escape ends\n")
  string(APPEND h "    bool paced;                    // its loop rests each pass (its header: \"Loop:    paced ...\")\n")
  string(APPEND h "    std::string_view error_title;  // the title of its error box\n")
  string(APPEND h "    std::string_view gallery;      // the gallery's steps\n};\n\n")
  set(h_programs "inline constexpr Program list[] = {\n")
  set(h_steps "inline constexpr Step steps[] = {\n")
  set(separator "")
  foreach(name IN LISTS PROGRAM_NAMES)
    string(APPEND json "${separator}\n    {\"name\": \"${name}\"")
    set(separator ",")
    set(i 1)
    foreach(key KIND ADDONS DATA SHOWS CONTROLS TRY CAPTION GALLERY SHOWS_FR CONTROLS_FR TRY_FR)
      list(GET PROGRAM_FIELDS ${i} field)
      math(EXPR i "${i} + 1")
      set(value "${PROGRAM_${name}_${key}}")
      if(key STREQUAL "ADDONS" OR key STREQUAL "DATA")
        program_json_array(q ${value})
        list(JOIN value " " value)
      else()
        program_quoted(json "${value}" q)
      endif()
      string(APPEND json ", \"${field}\": ${q}")
      program_quoted(sh "${value}" q)
      string(APPEND sh "  [${name}.${field}]=${q}\n")
    endforeach()
    if(PROGRAM_${name}_LOOP)
      set(loop true)
    else()
      set(loop false)
    endif()
    program_quoted(json "${PROGRAM_${name}_WINDOW}" window)
    program_quoted(json "${PROGRAM_${name}_ERROR_TITLE}" title)
    string(APPEND json ",\n     \"window\": ${window}, \"loop\": ${loop}, \"error_title\": ${title}, \"startup\": [")
    program_quoted(sh "${PROGRAM_${name}_WINDOW}" q)
    string(APPEND sh "  [${name}.window]=${q}\n")
    program_quoted(sh "${PROGRAM_${name}_ERROR_TITLE}" q)
    string(APPEND sh "  [${name}.error_title]=${q}\n")
    if(PROGRAM_${name}_DATA)
      set(data true)
    else()
      set(data false)
    endif()
    if(PROGRAM_${name}_PACED)
      set(paced true)
    else()
      set(paced false)
    endif()
    program_quoted(cpp "${PROGRAM_${name}_WINDOW}" window)
    program_quoted(cpp "${PROGRAM_${name}_GALLERY}" gallery)
    string(APPEND h_programs "    {\"${name}\", \"${PROGRAM_${name}_KIND}\", ${data}, ${window}, ${loop}, ${paced}, ${title}, ${gallery}},\n")
    set(step_separator "")
    foreach(n IN LISTS PROGRAM_${name}_STEPS)
      program_quoted(json "${PROGRAM_STEP_${n}_CALL}" call)
      program_quoted(json "${PROGRAM_STEP_${n}_TEXT}" text)
      if(PROGRAM_STEP_${n}_OWNER STREQUAL "window")
        set(owned true)
      else()
        set(owned false)
      endif()
      string(APPEND json "${step_separator}\n       {\"call\": ${call}, \"text\": ${text}, \"owned\": ${owned}}")
      set(step_separator ",")
      program_quoted(cpp "${PROGRAM_STEP_${n}_TEXT}" text)
      string(APPEND h_steps "    {\"${name}\", ${call}, ${text}, ${owned}},\n")
    endforeach()
    string(APPEND json "]}")
  endforeach()
  string(APPEND json "\n  ]\n}\n")
  string(APPEND sh ")\n")
  string(APPEND h "${h_programs}};\n\n${h_steps}};\n\n")
  string(APPEND h "// The program of that name, or none.\ninline constexpr const Program *find(std::string_view name)\n{\n")
  string(APPEND h "    for (const Program &p : list)\n        if (p.name == name)\n            return &p;\n    return nullptr;\n}\n\n")
  string(APPEND h "// That program's step that checks that call (as startup.list names it), or none.\n")
  string(APPEND h "inline constexpr const Step *find_step(std::string_view program, std::string_view call)\n{\n")
  string(APPEND h "    for (const Step &s : steps)\n        if (s.program == program && s.call == call)\n            return &s;\n    return nullptr;\n}\n\n")
  string(APPEND h "// A test's case is named by its program (and its step).\n")
  string(APPEND h "inline std::ostream &operator<<(std::ostream &out, const Program &p)\n{\n    return out << p.name;\n}\n")
  string(APPEND h "inline std::ostream &operator<<(std::ostream &out, const Step &s)\n{\n    return out << s.program << \" / \" << s.call;\n}\n\n")
  string(APPEND h "} // namespace programs\n\n#endif\n")
  program_write("${folder}/programs.json" "${json}")
  program_write("${folder}/programs.sh" "${sh}")
  program_write("${folder}/programs.h" "${h}")
endfunction()

# Run as a script: read the list beside this file's folder, write into OUT.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT OUT)
    lessons_message(FATAL_ERROR "usage: cmake -DOUT=<folder> -P cmake/ProgramList.cmake"
                    "utilisation : cmake -DOUT=<dossier> -P cmake/ProgramList.cmake")
  endif()
  get_filename_component(program_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  read_program_list("${program_root}/programs/programs.list")
  write_program_files("${OUT}")
endif()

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
# its main.cpp _WINDOW (its window's name: the title al_set_window_title
# gives it, or the program's name) and _LOOP (ON when main has a loop);
# from
# its code _KEYS (the keys it reads: ArrowUp... Enter, Escape), _POINTER
# (ON when it reads the mouse's state, al_get_mouse_state) and _BUTTONS (ON
# when it tests a mouse button, al_mouse_button_down) and from
# its main.cpp _PACED (ON when its loop calls al_rest(): it rests in each
# pass, some 60 passes a second); from
# startup.list _ERROR_TITLE and _STEPS (the numbers of its steps, each in
# PROGRAM_STEP_<n>_CALL, _TEXT and _OWNER), and _LINE, its line's number.
# Every line that is not blank or a comment is read, each as its own text.
# A wrong line stops with one sentence naming its number and what to
# change: a file that is not UTF-8, a name that cannot be a program's (with
# one that would do), a name without its folder under programs/, fields
# missing (named as the READMEs name them) or too many, a kind other than
# console or windowed, an addon that is none of PROGRAM_ADDONS, a step of no
# listed program. (A data file that no rule makes is named by
# programs/CMakeLists.txt, which knows the build's targets.)
#
#   write_program_files(<folder>)
#
# writes what was read into <folder>: programs.json (for the web pages and
# their tests), programs.sh (for the shell commands, through
# tools/lib/programs.sh) and programs.def (for the C++ tests and the gallery:
# its rows, which tools/lib/programs.h reads).
# A file whose text is unchanged is left as it is, and a new one replaces the
# old at once, so that a command reading it never sees half a file.
#
#   cmake -DOUT=<folder> -P cmake/ProgramList.cmake
#
# does both, with no build: tools/lib/programs.sh runs it.
#
#   cmake -DNEW_NAME=<name> [-DNEW_ADDONS="<addon> ..."] -P cmake/ProgramList.cmake
#
# answers, by the rules the reader applies to a line, a name or an addon a
# new program cannot take, writing nothing: tools/program.sh asks it first.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.21) # the policies of the build, run as a script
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

# The addons a program can name, each with what it brings, and the Debian
# package that has it (tools/run.sh installs the packages of the addons the
# list names). Every program has the core library (the window, the keyboard
# and the mouse, bitmaps, al_clear_to_color, al_draw_bitmap) and the native
# dialogs without naming them; these are the library's other modules, as
# Debian packages them. Each addon's header is allegro5/allegro_<addon>.h.
# The Allegro that the browser and Windows builds make from its source has
# image, primitives, font, color and memfile only (LESSONS_ALLEGRO_SOURCE_ADDONS,
# cmake/AllegroFromSource.cmake).
set(PROGRAM_ADDONS image primitives font ttf color audio acodec memfile physfs video)
set(PROGRAM_ADDON_primitives "the al_draw_* shapes (al_draw_line, al_draw_filled_rectangle, al_draw_filled_circle, al_draw_filled_triangle...), after al_init_primitives_addon()")
set(PROGRAM_ADDON_image "al_load_bitmap reads BMP pictures, after al_init_image_addon()")
set(PROGRAM_ADDON_font "text: al_create_builtin_font, al_draw_text, al_draw_textf, al_load_font for bitmap fonts, after al_init_font_addon()")
set(PROGRAM_ADDON_ttf "TrueType fonts: al_load_ttf_font (with font), after al_init_ttf_addon()")
set(PROGRAM_ADDON_color "colours by name or by hue: al_color_name, al_color_hsv, al_color_html")
set(PROGRAM_ADDON_audio "sound: al_install_audio, al_reserve_samples, al_play_sample, streams")
set(PROGRAM_ADDON_acodec "al_load_sample reads WAV, FLAC, Ogg Vorbis files (with audio), after al_init_acodec_addon()")
set(PROGRAM_ADDON_memfile "a block of memory opened as a file: al_open_memfile")
set(PROGRAM_ADDON_physfs "files read from inside a .zip archive, through PhysicsFS: al_set_physfs_file_interface")
set(PROGRAM_ADDON_video "video files (Ogg Theora): al_open_video, al_start_video (with audio), after al_init_video_addon()")
# The same in French, for the messages (Messages.cmake).
set(PROGRAM_ADDON_primitives_fr "les formes al_draw_* (al_draw_line, al_draw_filled_rectangle, al_draw_filled_circle, al_draw_filled_triangle…), après al_init_primitives_addon()")
set(PROGRAM_ADDON_image_fr "al_load_bitmap lit les images BMP, après al_init_image_addon()")
set(PROGRAM_ADDON_font_fr "le texte : al_create_builtin_font, al_draw_text, al_draw_textf, al_load_font pour les polices bitmap, après al_init_font_addon()")
set(PROGRAM_ADDON_ttf_fr "les polices TrueType : al_load_ttf_font (avec font), après al_init_ttf_addon()")
set(PROGRAM_ADDON_color_fr "les couleurs par leur nom ou leur teinte : al_color_name, al_color_hsv, al_color_html")
set(PROGRAM_ADDON_audio_fr "le son : al_install_audio, al_reserve_samples, al_play_sample, les flux")
set(PROGRAM_ADDON_acodec_fr "al_load_sample lit les fichiers WAV, FLAC, Ogg Vorbis (avec audio), après al_init_acodec_addon()")
set(PROGRAM_ADDON_memfile_fr "un bloc de mémoire ouvert comme un fichier : al_open_memfile")
set(PROGRAM_ADDON_physfs_fr "des fichiers lus dans une archive .zip, par PhysicsFS : al_set_physfs_file_interface")
set(PROGRAM_ADDON_video_fr "les fichiers vidéo (Ogg Theora) : al_open_video, al_start_video (avec audio), après al_init_video_addon()")
# The Debian package of each: the core's holds the modules that need no
# other library.
foreach(addon IN LISTS PROGRAM_ADDONS)
  if(addon MATCHES "^(primitives|font|color|memfile)$")
    set(PROGRAM_ADDON_${addon}_PACKAGE liballegro5-dev)
  else()
    set(PROGRAM_ADDON_${addon}_PACKAGE liballegro-${addon}5-dev)
  endif()
endforeach()

# The fields of a line, in order, and how the READMEs name them (README.md
# in English, README.fr.md in French): a refusal names a field as the
# learner read it there.
set(PROGRAM_FIELDS name kind addons data shows controls try caption gallery shows_fr controls_fr try_fr)
set(PROGRAM_FIELD_EN_name "the name")
set(PROGRAM_FIELD_EN_kind "console or windowed")
set(PROGRAM_FIELD_EN_addons "its addons")
set(PROGRAM_FIELD_EN_data "its data files")
set(PROGRAM_FIELD_EN_shows "what it shows")
set(PROGRAM_FIELD_EN_controls "its controls")
set(PROGRAM_FIELD_EN_try "what to try")
set(PROGRAM_FIELD_EN_caption "the gallery's caption")
set(PROGRAM_FIELD_EN_gallery "the gallery's steps")
set(PROGRAM_FIELD_EN_shows_fr "what it shows in French")
set(PROGRAM_FIELD_EN_controls_fr "its controls in French")
set(PROGRAM_FIELD_EN_try_fr "what to try in French")
set(PROGRAM_FIELD_FR_name "le nom")
set(PROGRAM_FIELD_FR_kind "console ou fenêtré")
set(PROGRAM_FIELD_FR_addons "ses modules")
set(PROGRAM_FIELD_FR_data "ses fichiers de données")
set(PROGRAM_FIELD_FR_shows "ce qu'il montre")
set(PROGRAM_FIELD_FR_controls "ses commandes")
set(PROGRAM_FIELD_FR_try "quoi essayer")
set(PROGRAM_FIELD_FR_caption "la légende de la galerie")
set(PROGRAM_FIELD_FR_gallery "les étapes de la galerie")
set(PROGRAM_FIELD_FR_shows_fr "ce qu'il montre en français")
set(PROGRAM_FIELD_FR_controls_fr "ses commandes en français")
set(PROGRAM_FIELD_FR_try_fr "quoi essayer en français")

# What tools/program.sh writes in each text of a new program's line, for
# the learner to replace: the English texts, then the French ones. The
# completeness check (tools/programs.cmake) names each text still to write.
set(PROGRAM_TO_WRITE "(to write)")
set(PROGRAM_TO_WRITE_FR "(à écrire)")

# Names a program cannot take, as each would be a second build target of
# that name: CMake's and make's own (all, clean, help...), and this
# project's (its library, its tools, the template, the tests' helpers). A
# name ending in "_test" is kept for the tests (tests/<lesson>_test.cpp,
# and program_<name> for each program).
set(PROGRAM_RESERVED_NAMES
    all clean help install test package package_source edit_cache rebuild_cache list_install_components depend
    preinstall common common_guard make_sprite_sheet program_template template gallery bench harness web_shim
    wintool bare_first_frame_dialog bare_sprite_dialog)

# Takes what comes before the first <separator> of the text in the variable
# <text> into <piece>, and leaves in <text> what comes after it; the whole
# text, leaving it empty, when it holds no <separator>.
function(program_take program_take_text program_take_separator program_take_piece)
  # (Names of their own: the caller's variable is read through its name.)
  set(program_take_all "${${program_take_text}}")
  string(FIND "${program_take_all}" "${program_take_separator}" program_take_at)
  if(program_take_at LESS 0)
    set(${program_take_piece} "${program_take_all}" PARENT_SCOPE)
    set(${program_take_text} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${program_take_all}" 0 ${program_take_at} program_take_before)
    string(LENGTH "${program_take_separator}" program_take_skip)
    math(EXPR program_take_at "${program_take_at} + ${program_take_skip}")
    string(SUBSTRING "${program_take_all}" ${program_take_at} -1 program_take_after)
    set(${program_take_piece} "${program_take_before}" PARENT_SCOPE)
    set(${program_take_text} "${program_take_after}" PARENT_SCOPE)
  endif()
endfunction()

# The list's lines, each as its own text: <prefix>_COUNT lines that are
# neither blank nor comments (their first character other than a blank is
# "#"), each in <prefix>_<i> with its line's number in <prefix>_<i>_LINE.
# No line goes through a CMake list, so a "[", "]", "\" or ";" is a
# character of its text like any other. A file that is not UTF-8 (Latin-1,
# as older editors on Windows save it) is refused, naming its first line
# that is not; a byte-order mark and Windows line ends are taken as UTF-8.
function(program_lines file prefix)
  get_filename_component(shown "${file}" NAME)
  file(READ "${file}" content)
  program_utf8("${content}" valid)
  if(NOT CMAKE_VERSION VERSION_LESS 3.18)
    string(SUBSTRING "${content}" 0 3 head)
    string(HEX "${head}" head)
    if(head STREQUAL "efbbbf") # the byte-order mark
      string(SUBSTRING "${content}" 3 -1 content)
    endif()
  endif()
  set(count 0)
  set(number 0)
  while(NOT content STREQUAL "")
    # (program_take's work, written out: it runs once a line.)
    string(FIND "${content}" "\n" at)
    if(at LESS 0)
      set(line "${content}")
      set(content "")
    else()
      string(SUBSTRING "${content}" 0 ${at} line)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${content}" ${at} -1 content)
    endif()
    math(EXPR number "${number} + 1")
    if(NOT valid)
      program_utf8("${line}" line_valid)
      if(NOT line_valid)
        lessons_message(FATAL_ERROR
          "${shown}, line ${number}: the file is not UTF-8 (an older editor saved it as Latin-1 or Windows-1252): \
save it again as UTF-8 (the encoding its editor's \"Save as\" offers)."
          "${shown}, ligne ${number} : le fichier n'est pas en UTF-8 (un éditeur ancien l'a enregistré en Latin-1 \
ou Windows-1252) : enregistrez-le à nouveau en UTF-8 (le codage que propose « Enregistrer sous » de son éditeur).")
      endif()
    endif()
    string(REGEX REPLACE "\r$" "" line "${line}")
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "" OR stripped MATCHES "^#")
      continue()
    endif()
    math(EXPR count "${count} + 1")
    set(${prefix}_${count} "${line}" PARENT_SCOPE)
    set(${prefix}_${count}_LINE ${number} PARENT_SCOPE)
  endwhile()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# Sets <out> to TRUE when <text> is UTF-8: each byte as two hex digits and
# a blank, the well-formed characters taken out, nothing may be left.
# (Each run of plain ASCII characters first becomes one blank: whether the
# other bytes make characters does not change, and the list's text, most
# of it ASCII, is checked in a tenth of the time.)
function(program_utf8 text out)
  if(CMAKE_VERSION VERSION_LESS 3.18) # (no string(HEX) before it: taken as UTF-8)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  string(ASCII 1 first)
  string(ASCII 127 last)
  string(REGEX REPLACE "[${first}-${last}]+" " " text "${text}")
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(tail "[89ab][0-9a-f] ")
  string(REGEX REPLACE
    "([0-7][0-9a-f] |c[2-9a-f] ${tail}|d[0-9a-f] ${tail}|e[0-9a-f] ${tail}${tail}|f[0-4] ${tail}${tail}${tail})"
    "" left "${hex}")
  if(left STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Splits a line into its fields: <prefix>_COUNT of them, each in
# <prefix>_<i> (from 0) without the blanks around it. A "|" with a blank or
# the line's end on each side separates two fields; every other character,
# a "|" between two letters too, is the field's.
function(program_split_fields line prefix)
  # (With a blank added at each end, every separator is a " | ": the
  # blanks around the fields go anyway.)
  string(REPLACE "\t" " " line " ${line} ")
  set(count 0)
  while(TRUE)
    string(FIND "${line}" " | " at)
    if(at LESS 0)
      break()
    endif()
    string(SUBSTRING "${line}" 0 ${at} field)
    string(STRIP "${field}" field)
    set(${prefix}_${count} "${field}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
    # (From the blank after the "|", which may begin the next " | ".)
    math(EXPR at "${at} + 2")
    string(SUBSTRING "${line}" ${at} -1 line)
  endwhile()
  string(STRIP "${line}" field)
  set(${prefix}_${count} "${field}" PARENT_SCOPE)
  math(EXPR count "${count} + 1")
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# Splits <text> at each <separator> (", ", or " " for words separated by
# blanks): <prefix>_COUNT pieces, none empty, each in <prefix>_<i> (from 0).
function(program_split text separator prefix)
  set(count 0)
  while(NOT text STREQUAL "")
    program_take(text "${separator}" piece)
    string(STRIP "${piece}" piece)
    if(NOT piece STREQUAL "")
      set(${prefix}_${count} "${piece}" PARENT_SCOPE)
      math(EXPR count "${count} + 1")
    endif()
  endwhile()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# How the texts are set and the numbers written in words
# (tools/lib/words.list): PROGRAM_TYPESET_COUNT rules, each in
# PROGRAM_TYPESET_<i>_LANGUAGE ("every" or a language), _PATTERN and
# _REPLACEMENT (kept out of CMake lists: a pattern may hold a ";"), and
# PROGRAM_NUMBERS_en and PROGRAM_NUMBERS_fr, the words from one to twenty.
set(PROGRAM_WORDS_FILE "${CMAKE_CURRENT_LIST_DIR}/../tools/lib/words.list")
function(program_read_words)
  program_lines("${PROGRAM_WORDS_FILE}" line)
  set(count 0)
  foreach(i RANGE 1 ${line_COUNT})
    if(i GREATER line_COUNT)
      break()
    endif()
    program_split_fields("${line_${i}}" field)
    if(field_0 STREQUAL "typeset" AND field_COUNT EQUAL 4)
      math(EXPR count "${count} + 1")
      set(PROGRAM_TYPESET_${count}_LANGUAGE "${field_1}" PARENT_SCOPE)
      set(PROGRAM_TYPESET_${count}_PATTERN "${field_2}" PARENT_SCOPE)
      set(PROGRAM_TYPESET_${count}_REPLACEMENT "${field_3}" PARENT_SCOPE)
    elseif(field_0 STREQUAL "number" AND field_COUNT EQUAL 3)
      separate_arguments(words UNIX_COMMAND "${field_2}")
      set(PROGRAM_NUMBERS_${field_1} ${words} PARENT_SCOPE)
    else()
      message(FATAL_ERROR "words.list, line ${line_${i}_LINE}: neither a typeset rule nor numbers")
    endif()
  endforeach()
  set(PROGRAM_TYPESET_COUNT ${count} PARENT_SCOPE)
endfunction()
program_read_words()

# <text> set as <language> sets it (the rules of tools/lib/words.list), in <out>.
function(program_typeset text language out)
  foreach(i RANGE 1 ${PROGRAM_TYPESET_COUNT}) # (one at least: the file has rules)
    if(PROGRAM_TYPESET_${i}_LANGUAGE STREQUAL "every" OR PROGRAM_TYPESET_${i}_LANGUAGE STREQUAL language)
      string(REGEX REPLACE "${PROGRAM_TYPESET_${i}_PATTERN}" "${PROGRAM_TYPESET_${i}_REPLACEMENT}" text "${text}")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# <number> in words in <language> ("Eight", "Huit") up to twenty, in
# figures past it, in <out>.
function(program_number_word number language out)
  set(word ${number})
  if(number GREATER 0 AND number LESS_EQUAL 20)
    math(EXPR i "${number} - 1")
    list(GET PROGRAM_NUMBERS_${language} ${i} word)
  endif()
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

# A name that would do for one that cannot be a program's: accents off,
# "MaBalle" as "ma_balle", blanks and other marks as "_", the digits it
# starts with at its end, and a build target's name or a test's made
# another.
function(program_name_suggestion name out)
  set(s "${name}")
  foreach(pair "à|a" "â|a" "ä|a" "á|a" "À|A" "Â|A" "Ä|A" "ç|c" "Ç|C" "é|e" "è|e" "ê|e" "ë|e" "É|E" "È|E" "Ê|E"
               "Ë|E" "î|i" "ï|i" "í|i" "Î|I" "Ï|I" "ô|o" "ö|o" "ó|o" "Ô|O" "Ö|O" "ù|u" "û|u" "ü|u" "ú|u" "Ù|U"
               "Û|U" "Ü|U" "ÿ|y" "ñ|n" "œ|oe" "Œ|OE" "æ|ae" "Æ|AE")
    string(FIND "${pair}" "|" bar)
    string(SUBSTRING "${pair}" 0 ${bar} from)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${pair}" ${bar} -1 to)
    string(REPLACE "${from}" "${to}" s "${s}")
  endforeach()
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" s "${s}")
  string(TOLOWER "${s}" s)
  string(REGEX REPLACE "[^a-z0-9_]+" "_" s "${s}")
  string(REGEX REPLACE "__+" "_" s "${s}")
  string(REGEX REPLACE "^_+|_+$" "" s "${s}")
  if(s MATCHES "^([0-9_]+)([a-z].*)$")
    set(rest "${CMAKE_MATCH_2}")
    string(REPLACE "_" "" digits "${CMAKE_MATCH_1}")
    set(s "${rest}${digits}")
  elseif(s MATCHES "^[0-9_]+$")
    set(s "program_${s}")
  elseif(s STREQUAL "")
    set(s "my_program")
  endif()
  if(s MATCHES "_test$")
    string(REGEX REPLACE "_test$" "_demo" s "${s}")
  endif()
  if(s IN_LIST PROGRAM_RESERVED_NAMES OR s MATCHES "^cmake_")
    set(s "my_${s}")
  endif()
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# Why <name> cannot name a program, as the list's reader and
# tools/program.sh say it: "'MaBalle' cannot name a program (the rule):
# 'ma_balle' would do" in <out>, in French in <out>_fr, and the name that
# would do in <out>_better; <out> empty when the name can be a program's.
# The rule: lower-case letters without accents, digits and "_", a letter
# first, no build target's name, no test's.
function(program_name_refusal name out)
  set(en "")
  set(fr "")
  # (A name that will do, as every name of the list should, is let through
  # at once: the suggestion, some two hundred steps, is for a refusal.)
  if(name MATCHES "^[a-z][a-z0-9_]*$" AND NOT name IN_LIST PROGRAM_RESERVED_NAMES AND NOT name MATCHES "^cmake_|_test$")
    set(${out} "" PARENT_SCOPE)
    set(${out}_fr "" PARENT_SCOPE)
    set(${out}_better "${name}" PARENT_SCOPE)
    return()
  endif()
  program_name_suggestion("${name}" better)
  if(NOT name MATCHES "^[a-z][a-z0-9_]*$")
    set(en "'${name}' cannot name a program (a name is lower-case letters without accents, digits and \"_\", \
and begins with a letter): '${better}' would do")
    set(fr "« ${name} » ne peut pas nommer un programme (un nom s'écrit en minuscules sans accents, chiffres \
et « _ », et commence par une lettre) : « ${better} » irait")
  elseif(name IN_LIST PROGRAM_RESERVED_NAMES OR name MATCHES "^cmake_")
    set(en "'${name}' cannot name a program, as the build already has a target of that name: '${better}' would do")
    set(fr "« ${name} » ne peut pas nommer un programme, car la construction a déjà une cible de ce nom : \
« ${better} » irait")
  elseif(name MATCHES "_test$")
    set(en "'${name}' cannot name a program, as a name ending in \"_test\" is kept for the tests: '${better}' would do")
    set(fr "« ${name} » ne peut pas nommer un programme, car un nom finissant par « _test » est gardé pour \
les tests : « ${better} » irait")
  endif()
  set(${out} "${en}" PARENT_SCOPE)
  set(${out}_fr "${fr}" PARENT_SCOPE)
  set(${out}_better "${better}" PARENT_SCOPE)
endfunction()

# Why <addon> is none of the addons, as the list's reader and
# tools/program.sh say it: "names the addon 'x' (y?), which is none of the
# addons. Name them..." in <out> and <out>_fr, empty when it is one.
function(program_addon_refusal addon out)
  set(${out} "" PARENT_SCOPE)
  set(${out}_fr "" PARENT_SCOPE)
  if(addon IN_LIST PROGRAM_ADDONS)
    return()
  endif()
  set(known "")
  set(known_fr "")
  set(guess "")
  set(guess_fr "")
  foreach(valid IN LISTS PROGRAM_ADDONS)
    string(APPEND known "\n  ${valid}: ${PROGRAM_ADDON_${valid}}")
    string(APPEND known_fr "\n  ${valid} : ${PROGRAM_ADDON_${valid}_fr}")
    string(FIND "${valid}" "${addon}" found)
    if(found EQUAL 0)
      set(guess " (${valid}?)")
      set(guess_fr " (${valid} ?)")
    endif()
  endforeach()
  set(${out} "names the addon '${addon}'${guess}, which is none of the addons. \
Name them separated by blanks, from:${known}
(every program has the core library and the native dialogs without naming them)" PARENT_SCOPE)
  set(${out}_fr "nomme le module « ${addon} »${guess_fr}, qui n'est aucun des modules. \
Nommez-les séparés par des espaces, parmi :${known_fr}
(chaque programme a le cœur de la bibliothèque et les dialogues natifs sans les nommer)" PARENT_SCOPE)
endfunction()

# The fields named as the READMEs name them: "a, b and c" in <out> (English)
# and <out>_fr (French).
function(program_field_words out)
  set(en "")
  set(fr "")
  list(LENGTH ARGN count)
  set(i 0)
  foreach(field IN LISTS ARGN)
    math(EXPR i "${i} + 1")
    if(i EQUAL 1)
      set(en_join "")
      set(fr_join "")
    elseif(i EQUAL count)
      set(en_join " and ")
      set(fr_join " et ")
    else()
      set(en_join ", ")
      set(fr_join ", ")
    endif()
    string(APPEND en "${en_join}${PROGRAM_FIELD_EN_${field}}")
    string(APPEND fr "${fr_join}${PROGRAM_FIELD_FR_${field}}")
  endforeach()
  set(${out} "${en}" PARENT_SCOPE)
  set(${out}_fr "${fr}" PARENT_SCOPE)
endfunction()

function(read_program_list file)
  get_filename_component(file "${file}" ABSOLUTE)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(list_name "${file}" NAME)
  program_lines("${file}" line)
  # The folders under programs/ that no line names yet, for a name that
  # has no folder (a misspelt one, a folder renamed).
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
  set(folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${folder}/${entry}" AND NOT entry STREQUAL "template")
      list(APPEND folders "${entry}")
    endif()
  endforeach()
  set(names "")
  set(field_names ${PROGRAM_FIELDS})
  list(LENGTH field_names field_count)
  # First every name, so that a folder left over can be told from one of a
  # later line.
  foreach(i RANGE 1 ${line_COUNT})
    if(i GREATER line_COUNT) # (RANGE 1 0 counts down: no line)
      break()
    endif()
    set(at "${list_name}, line ${line_${i}_LINE}")
    set(at_fr "${list_name}, ligne ${line_${i}_LINE}")
    program_split_fields("${line_${i}}" field)
    set(name "${field_0}")
    if(name STREQUAL "")
      lessons_message(FATAL_ERROR
        "${at} has no name (its first field is empty): begin it with the program's name, the name of its folder under programs/."
        "${at_fr} n'a pas de nom (son premier champ est vide) : commencez-la par le nom du programme, celui de son dossier dans programs/.")
    else()
      program_name_refusal("${name}" refusal)
      if(refusal)
        lessons_message(FATAL_ERROR
          "${at}: ${refusal}, for the line and for its folder programs/${refusal_better}/."
          "${at_fr} : ${refusal_fr}, pour la ligne et pour son dossier programs/${refusal_better}/.")
      endif()
    endif()
    if(name IN_LIST names)
      lessons_message(FATAL_ERROR
        "${list_name}, lines ${line_of_${name}} and ${line_${i}_LINE} both name the program ${name}: keep one of the two."
        "${list_name}, lignes ${line_of_${name}} et ${line_${i}_LINE} : les deux nomment le programme ${name} ; gardez-en une.")
    endif()
    list(APPEND names ${name})
    set(line_of_${name} ${line_${i}_LINE})
    list(REMOVE_ITEM folders "${name}")
  endforeach()
  foreach(i RANGE 1 ${line_COUNT})
    if(i GREATER line_COUNT) # (RANGE 1 0 counts down: no line)
      break()
    endif()
    program_split_fields("${line_${i}}" field)
    set(name "${field_0}")
    set(at "${list_name}, line ${line_${i}_LINE} (${name})")
    set(at_fr "${list_name}, ligne ${line_${i}_LINE} (${name})")
    set(count ${field_COUNT})
    if(count LESS field_count)
      list(SUBLIST field_names ${count} -1 missing)
      program_field_words(missing ${missing})
      lessons_message(FATAL_ERROR
        "${at} has ${count} fields, not ${field_count}: it lacks ${missing}; add them at its end, each after a \" | \" \
(an empty field keeps its \" | \")."
        "${at_fr} a ${count} champs, pas ${field_count} : il lui manque ${missing_fr} ; ajoutez-les à sa fin, chacun \
après un « | » (un champ vide garde son « | »).")
    elseif(count GREATER field_count)
      lessons_message(FATAL_ERROR
        "${at} has ${count} fields, not ${field_count}: a \"|\" with a blank on each side separates two fields, so \
one of them is too many (inside a text, write it without the blanks: a|b)."
        "${at_fr} a ${count} champs, pas ${field_count} : un « | » entouré d'espaces sépare deux champs, il y en a \
donc un de trop (dans un texte, écrivez-le sans les espaces : a|b).")
    endif()
    # Its folder, with its sources: without one the build would make a
    # program of no code and stop at the link ("undefined reference to main").
    if(NOT IS_DIRECTORY "${folder}/${name}")
      if(folders)
        list(JOIN folders ", " left)
        lessons_message(FATAL_ERROR
          "${at}: there is no folder programs/${name}/: rename the folder, or the name on the line, so that the two \
are the same (these folders under programs/ have no line: ${left})."
          "${at_fr} : il n'y a pas de dossier programs/${name}/ : renommez le dossier, ou le nom sur la ligne, pour \
que les deux soient les mêmes (ces dossiers de programs/ n'ont pas de ligne : ${left}).")
      endif()
      lessons_message(FATAL_ERROR
        "${at}: there is no folder programs/${name}/: make it as a copy of programs/template/, or write on the line \
the name of the program's folder."
        "${at_fr} : il n'y a pas de dossier programs/${name}/ : faites-le en copiant programs/template/, ou écrivez \
sur la ligne le nom du dossier du programme.")
    endif()
    file(GLOB sources "${folder}/${name}/*.cpp")
    if(NOT sources)
      lessons_message(FATAL_ERROR
        "${at}: programs/${name}/ holds no .cpp file, so the program would have no main(): copy \
programs/template/main.cpp into it."
        "${at_fr} : programs/${name}/ ne contient aucun fichier .cpp, le programme n'aurait donc pas de main() : \
copiez-y programs/template/main.cpp.")
    endif()
    set(kind "${field_1}")
    if(NOT kind MATCHES "^(console|windowed)$")
      lessons_message(FATAL_ERROR "${at} is of kind '${kind}': the kinds are console and windowed"
                      "${at_fr} est du genre « ${kind} » : les genres sont console et windowed")
    endif()
    program_split("${field_2}" " " word)
    set(addons "")
    foreach(w RANGE 0 ${word_COUNT})
      if(w EQUAL word_COUNT)
        break()
      endif()
      set(addon "${word_${w}}")
      program_addon_refusal("${addon}" refusal)
      if(refusal)
        lessons_message(FATAL_ERROR "${at} ${refusal}" "${at_fr} ${refusal_fr}")
      endif()
      list(APPEND addons "${addon}")
    endforeach()
    program_split("${field_3}" " " word)
    set(data "")
    foreach(w RANGE 0 ${word_COUNT})
      if(w EQUAL word_COUNT)
        break()
      endif()
      set(file_name "${word_${w}}")
      if(NOT file_name MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.+-]*$")
        lessons_message(FATAL_ERROR
          "${at} names the data file '${file_name}': a data file's name is letters without accents, digits, \".\", \
\"_\", \"+\" and \"-\", and the names are separated by blanks."
          "${at_fr} nomme le fichier de données « ${file_name} » : le nom d'un fichier de données s'écrit en lettres \
sans accents, chiffres, « . », « _ », « + » et « - », et les noms sont séparés par des espaces.")
      endif()
      list(APPEND data "${file_name}")
    endforeach()
    set(PROGRAM_${name}_LINE ${line_${i}_LINE} PARENT_SCOPE)
    set(PROGRAM_${name}_ADDONS "${addons}" PARENT_SCOPE)
    set(PROGRAM_${name}_DATA "${data}" PARENT_SCOPE)
    set(n 1)
    foreach(key KIND ADDONS DATA SHOWS CONTROLS TRY CAPTION GALLERY SHOWS_FR CONTROLS_FR TRY_FR)
      if(NOT key MATCHES "^(ADDONS|DATA)$")
        set(PROGRAM_${name}_${key} "${field_${n}}" PARENT_SCOPE)
      endif()
      math(EXPR n "${n} + 1")
    endforeach()
    # The window's name is its title if the gallery's steps set one, the
    # program's name otherwise; "no-loop" says it ends by itself (for a
    # program whose folder is not there yet).
    program_split("${field_8}" ", " step)
    set(window "${name}")
    set(loop ON)
    foreach(s RANGE 0 ${step_COUNT})
      if(s EQUAL step_COUNT)
        break()
      endif()
      if(step_${s} STREQUAL "no-loop")
        set(loop OFF)
      elseif(step_${s} MATCHES "^title (.+)$")
        set(window "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    # What its code says wins: the title it gives its window
    # (al_set_window_title(display, "...")) and whether main has a loop.
    if(EXISTS "${folder}/${name}/main.cpp")
      file(READ "${folder}/${name}/main.cpp" code)
      string(REGEX REPLACE "//[^\n]*" "" code "${code}")
      if(code MATCHES "al_set_window_title\\([^,;]*, *\"(([^\"\\\\]|\\\\.)*)\"\\)")
        set(window "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "\\\\(.)" "\\1" window "${window}")
      endif()
      string(FIND "${code}" "for (;;)" loop_at)
      if(loop_at LESS 0)
        set(loop OFF)
      else()
        set(loop ON)
      endif()
    endif()
    set(PROGRAM_${name}_WINDOW "${window}" PARENT_SCOPE)
    set(PROGRAM_${name}_LOOP ${loop} PARENT_SCOPE)
    # The keys it reads, as its code names them, in that order (its web
    # page gives a touch screen a button for each): those a page can offer.
    set(keys "")
    set(pointer OFF)
    set(buttons OFF)
    set(sources "")
    if(EXISTS "${folder}/${name}/main.cpp")
      file(GLOB sources "${folder}/${name}/*.cpp" "${folder}/${name}/*.h")
      list(REMOVE_ITEM sources "${folder}/${name}/main.cpp")
      list(INSERT sources 0 "${folder}/${name}/main.cpp")
    endif()
    foreach(source IN LISTS sources)
      file(READ "${source}" text)
      string(REGEX REPLACE "//[^\n]*" "" text "${text}")
      # Whether it reads the pointer, and its buttons (its web page then
      # lets the keys, and on a touch screen buttons, drive them).
      if(text MATCHES "al_get_mouse_state *\\(")
        set(pointer ON)
      endif()
      if(text MATCHES "al_mouse_button_down *\\(")
        set(buttons ON)
      endif()
      string(REGEX MATCHALL "ALLEGRO_KEY_(UP|DOWN|LEFT|RIGHT|ENTER|ESCAPE)[^A-Z0-9_]" found "${text}")
      foreach(key IN LISTS found)
        string(REGEX REPLACE "^ALLEGRO_KEY_([A-Z]+).*$" "\\1" key "${key}")
        if(key MATCHES "^(UP|DOWN|LEFT|RIGHT)$")
          string(SUBSTRING "${key}" 0 1 first)
          string(SUBSTRING "${key}" 1 -1 rest)
          string(TOLOWER "${rest}" rest)
          set(key "Arrow${first}${rest}")
        elseif(key STREQUAL "ENTER")
          set(key Enter)
        else()
          set(key Escape)
        endif()
        if(NOT key IN_LIST keys)
          list(APPEND keys "${key}")
        endif()
      endforeach()
    endforeach()
    set(PROGRAM_${name}_KEYS "${keys}" PARENT_SCOPE)
    set(PROGRAM_${name}_POINTER ${pointer} PARENT_SCOPE)
    set(PROGRAM_${name}_BUTTONS ${buttons} PARENT_SCOPE)
    # Its pace, as its code sets it: a loop ("for (;;)") that calls
    # al_rest() rests in each pass, some 60 passes a second.
    set(paced OFF)
    if(EXISTS "${folder}/${name}/main.cpp")
      file(READ "${folder}/${name}/main.cpp" code)
      string(FIND "${code}" "for (;;)" loop_at)
      if(loop_at GREATER_EQUAL 0)
        string(SUBSTRING "${code}" ${loop_at} -1 code)
        string(FIND "${code}" "al_rest(" rest_at)
        if(rest_at GREATER_EQUAL 0)
          set(paced ON)
        endif()
      endif()
    endif()
    set(PROGRAM_${name}_PACED ${paced} PARENT_SCOPE)
  endforeach()
  set(PROGRAM_NAMES ${names} PARENT_SCOPE)

  # Each program's start-up, from startup.list beside the list.
  set(PROGRAM_STARTUP_LIST "${folder}/startup.list" PARENT_SCOPE)
  set(step_COUNT 0)
  if(EXISTS "${folder}/startup.list")
    program_lines("${folder}/startup.list" step)
  endif()
  set(n 0)
  foreach(i RANGE 1 ${step_COUNT})
    if(i GREATER step_COUNT) # (RANGE 1 0 counts down: no line)
      break()
    endif()
    set(at "startup.list, line ${step_${i}_LINE}")
    set(at_fr "startup.list, ligne ${step_${i}_LINE}")
    program_split_fields("${step_${i}}" field)
    if(NOT field_COUNT EQUAL 5)
      lessons_message(FATAL_ERROR
        "${at} has ${field_COUNT} fields, not 5 (the fields, in order: name | error title | call | text | owner)"
        "${at_fr} a ${field_COUNT} champs, pas 5 (les champs, dans l'ordre : nom | titre d'erreur | appel | texte | propriétaire)")
    endif()
    set(name "${field_0}")
    set(title "${field_1}")
    set(call "${field_2}")
    set(text "${field_3}")
    set(owner "${field_4}")
    if(NOT name IN_LIST names)
      lessons_message(FATAL_ERROR "${at}: '${name}' is no program of programs.list"
                      "${at_fr} : « ${name} » n'est aucun programme de programs.list")
    endif()
    if(NOT owner MATCHES "^(window|none)$")
      lessons_message(FATAL_ERROR
        "${at}: ${name}'s step '${text}' has the owner '${owner}': the owners are window and none"
        "${at_fr} : l'étape « ${text} » de ${name} a le propriétaire « ${owner} » : les propriétaires sont window et none")
    endif()
    if(NOT call MATCHES "^(-|[A-Za-z_][A-Za-z0-9_]*(:[0-9]+)?)$")
      lessons_message(FATAL_ERROR
        "${at}: ${name}'s step '${text}' names the call '${call}': a function's name, name:N, or -"
        "${at_fr} : l'étape « ${text} » de ${name} nomme l'appel « ${call} » : un nom de fonction, nom:N, ou -")
    endif()
    if(DEFINED title_${name} AND NOT title_${name} STREQUAL title)
      lessons_message(FATAL_ERROR
        "${at}: ${name}'s lines give two error titles, '${title_${name}}' and '${title}'"
        "${at_fr} : les lignes de ${name} donnent deux titres d'erreur, « ${title_${name}} » et « ${title} »")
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
  string(APPEND json "  \"sections\": ${sections},\n  \"section_mark\": ${mark},\n")
  # How the texts are set and the numbers written (tools/lib/words.list).
  set(rules "")
  foreach(i RANGE 1 ${PROGRAM_TYPESET_COUNT})
    program_quoted(json "${PROGRAM_TYPESET_${i}_LANGUAGE}" language)
    program_quoted(json "${PROGRAM_TYPESET_${i}_PATTERN}" pattern)
    program_quoted(json "${PROGRAM_TYPESET_${i}_REPLACEMENT}" replacement)
    list(APPEND rules "\n    {\"language\": ${language}, \"pattern\": ${pattern}, \"replacement\": ${replacement}}")
  endforeach()
  list(JOIN rules "," rules)
  program_json_array(numbers_en ${PROGRAM_NUMBERS_en})
  program_json_array(numbers_fr ${PROGRAM_NUMBERS_fr})
  string(APPEND json "  \"typesetting\": [${rules}],\n  \"numbers\": {\"en\": ${numbers_en}, \"fr\": ${numbers_fr}},\n")
  string(APPEND json "  \"programs\": [")
  set(sh "# ${banner}.\n")
  list(JOIN PROGRAM_NAMES " " names)
  string(APPEND sh "program_list=(${names})\n")
  # How many, in words ("eight"), as the commands write it in a sentence.
  list(LENGTH PROGRAM_NAMES count)
  program_number_word(${count} en count_word)
  string(TOLOWER "${count_word}" count_word)
  string(APPEND sh "program_count_word=${count_word}\n")
  # The Debian packages of the addons the list names, which the build needs
  # to be configured (tools/run.sh installs them).
  set(packages "")
  foreach(name IN LISTS PROGRAM_NAMES)
    foreach(addon IN LISTS PROGRAM_${name}_ADDONS)
      list(APPEND packages ${PROGRAM_ADDON_${addon}_PACKAGE})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages " " packages)
  program_quoted(sh "${PROGRAM_TO_WRITE}" to_write)
  program_quoted(sh "${PROGRAM_TO_WRITE_FR}" to_write_fr)
  string(APPEND sh "program_packages=(${packages})\nprogram_to_write=${to_write}\nprogram_to_write_fr=${to_write_fr}\n")
  string(APPEND sh "declare -gA program_fields=(\n")
  # The C++ rows, one PROGRAM or STEP a line, that tools/lib/programs.h
  # reads (an X-macro file: the header defines what each row makes).
  set(def "// ${banner}.\n// PROGRAM(name, kind, data, window, loop, paced, error_title, gallery)\n")
  string(APPEND def "// STEP(program, call, text, owned)\n")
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
    program_json_array(keys ${PROGRAM_${name}_KEYS})
    foreach(read POINTER BUTTONS)
      if(PROGRAM_${name}_${read})
        set(${read} true)
      else()
        set(${read} false)
      endif()
    endforeach()
    string(APPEND json ",\n     \"window\": ${window}, \"loop\": ${loop}, \"keys\": ${keys}, \"pointer\": ${POINTER}, \"buttons\": ${BUTTONS}, \"error_title\": ${title}, \"startup\": [")
    program_quoted(sh "${PROGRAM_${name}_WINDOW}" q)
    string(APPEND sh "  [${name}.window]=${q}\n")
    program_quoted(sh "${PROGRAM_${name}_ERROR_TITLE}" q)
    string(APPEND sh "  [${name}.error_title]=${q}\n")
    string(APPEND sh "  [${name}.line]=${PROGRAM_${name}_LINE}\n")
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
    string(APPEND def "PROGRAM(\"${name}\", \"${PROGRAM_${name}_KIND}\", ${data}, ${window}, ${loop}, ${paced}, ${title}, ${gallery})\n")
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
      string(APPEND def "STEP(\"${name}\", ${call}, ${text}, ${owned})\n")
    endforeach()
    string(APPEND json "]}")
  endforeach()
  string(APPEND json "\n  ]\n}\n")
  string(APPEND sh ")\n")
  program_write("${folder}/programs.json" "${json}")
  program_write("${folder}/programs.sh" "${sh}")
  program_write("${folder}/programs.def" "${def}")
endfunction()

# Run as a script: read the list beside this file's folder, write into OUT.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # cmake -DNEW_NAME=<name> [-DNEW_ADDONS=<addon ...>] -P cmake/ProgramList.cmake
  # checks a new program's name and addons by the list's rules, writing
  # nothing: tools/program.sh asks it before it writes.
  if(DEFINED NEW_NAME)
    program_name_refusal("${NEW_NAME}" refusal)
    if(refusal)
      lessons_message(FATAL_ERROR "${refusal}." "${refusal_fr}.")
    endif()
    separate_arguments(addons UNIX_COMMAND "${NEW_ADDONS}")
    foreach(addon IN LISTS addons)
      program_addon_refusal("${addon}" refusal)
      if(refusal)
        lessons_message(FATAL_ERROR "${NEW_NAME} ${refusal}" "${NEW_NAME} ${refusal_fr}")
      endif()
    endforeach()
    return()
  endif()
  if(NOT OUT)
    lessons_message(FATAL_ERROR "usage: cmake -DOUT=<folder> -P cmake/ProgramList.cmake"
                    "utilisation : cmake -DOUT=<dossier> -P cmake/ProgramList.cmake")
  endif()
  get_filename_component(program_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  read_program_list("${program_root}/programs/programs.list")
  write_program_files("${OUT}")
endif()

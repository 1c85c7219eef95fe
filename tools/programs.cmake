# Writes the READMEs' tables of programs and their galleries from
# programs/programs.list, or checks that every program is complete.
#
#   cmake -P tools/programs.cmake                 rewrite README.md and README.fr.md,
#                                                 and say what was written
#   cmake -DCHECK=ON [-DBIN_DIR=<dir>] [-DTEST_DIR=<dir>] -P tools/programs.cmake
#       fail unless both READMEs are up to date and every program is in
#       every place it must be, each missing place named: its texts in
#       English and French, its folder, its header comment and sections,
#       its start-up in programs/startup.list as main.cpp does it, its
#       pictures in docs/, (with BIN_DIR) its built binary, (with TEST_DIR,
#       the build's tests folder) its test program_<name>, and, for a lesson
#       with tests of its own (tests/<name>_test.cpp), that test in
#       tests/CMakeLists.txt and its case in tests/web/lessons.test.mjs
#   cmake -DSTARTUP_OF=<name> -P tools/programs.cmake
#       only that program's start-up steps against programs/startup.list
cmake_minimum_required(VERSION 3.21)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${root}/cmake/ProgramList.cmake")
read_program_list("${root}/programs/programs.list")

# A problem found, in the person's language (cmake/Messages.cmake), one a
# line of "problems".
macro(add_problem english french)
  lessons_text(problem "${english}" "${french}")
  string(APPEND problems "${problem}\n")
endmacro()

# Every program, and the template, has the same form: the header comment's
# five fields, and main's sections marked the same way, in order: start-up,
# the loop (its input first) or, without a loop, its drawing, and teardown.
function(check_program_form name text)
  foreach(field "Shows:" "Keys:" "Watch:" "Files:" "Loop:" "Common:")
    string(FIND "${text}" "// ${field}" at)
    if(at LESS 0)
      add_problem("${name}: the header comment has no '${field}'"
                  "${name} : le commentaire d'en-tête n'a pas de « ${field} »")
    endif()
  endforeach()
  string(FIND "${text}" "for (;;)" loop)
  if(loop LESS 0)
    set(sections "Start-up" "Draw and show" "Teardown")
  else()
    set(sections "Start-up" "Loop" "Teardown")
  endif()
  set(previous -1)
  foreach(section IN LISTS sections)
    # The one mark pattern (cmake/ProgramList.cmake), its line's start and
    # end as the newlines around it.
    string(REPLACE "@SECTION@" "${section}" pattern "${PROGRAM_SECTION_MARK}")
    string(REGEX REPLACE "^\\^(.*)\\$$" "\n\\1\n" pattern "${pattern}")
    string(REGEX MATCH "${pattern}" mark "${text}")
    string(FIND "${text}" "${mark}" at)
    if(NOT mark OR at LESS previous)
      add_problem("${name}: main has no '// ${section} ---' mark after the one before"
                  "${name} : main n'a pas de marque « // ${section} --- » après la précédente")
    endif()
    set(previous ${at})
  endforeach()
  if(loop GREATER -1)
    string(FIND "${text}" "        // Input: " input)
    if(input LESS loop)
      add_problem("${name}: the loop does not begin with its '// Input: ' part"
                  "${name} : la boucle ne commence pas par sa partie « // Input:  »")
    endif()
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The program's lines in programs/startup.list are what its sources do: the
# error title main.cpp defines, and one line for each fatal_error text.
function(check_program_startup name)
  set(where "programs/startup.list")
  if(NOT PROGRAM_${name}_STEPS)
    add_problem("${name}: no lines in ${where} (its error title and start-up steps; its header shows the template's)"
                "${name} : aucune ligne dans ${where} (son titre d'erreur et les étapes de son démarrage ; son en-tête montre celles du modèle)")
  endif()
  file(GLOB sources "${root}/programs/${name}/*.cpp" "${root}/programs/${name}/*.h")
  set(code "")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(APPEND code "${text}\n")
  endforeach()
  if(code AND PROGRAM_${name}_STEPS)
    # The texts as C++ writes them between double quotes.
    program_quoted(cpp "${PROGRAM_${name}_ERROR_TITLE}" title)
    string(FIND "${code}" "fatal_error_title[] = ${title};" at)
    if(at LESS 0)
      add_problem("${name}: ${where} gives the error title '${PROGRAM_${name}_ERROR_TITLE}', which main.cpp does not define (const char fatal_error_title[] = \"...\";)"
                  "${name} : ${where} donne le titre d'erreur « ${PROGRAM_${name}_ERROR_TITLE} », que main.cpp ne définit pas (const char fatal_error_title[] = \"...\";)")
    endif()
    set(listed "")
    foreach(n IN LISTS PROGRAM_${name}_STEPS)
      program_quoted(cpp "${PROGRAM_STEP_${n}_TEXT}" text)
      list(APPEND listed "fatal_error(${text})")
      string(FIND "${code}" "fatal_error(${text})" at)
      if(at LESS 0)
        add_problem("${name}: ${where} has the step '${PROGRAM_STEP_${n}_TEXT}', but no fatal_error(${text}) is in programs/${name}/"
                    "${name} : ${where} a l'étape « ${PROGRAM_STEP_${n}_TEXT} », mais aucun fatal_error(${text}) n'est dans programs/${name}/")
      endif()
    endforeach()
    # The calls in the code, not in its comments (the template shows one).
    string(REGEX REPLACE "//[^\n]*" "" uncommented "${code}")
    string(REGEX MATCHALL "fatal_error\\(\"([^\"\\\\]|\\\\.)*\"\\)" calls "${uncommented}")
    string(FIND "${uncommented}" "al_create_display(" display_at)
    foreach(call IN LISTS calls)
      if(NOT call IN_LIST listed)
        # The line to add: the call the text names ("al_install_mouse()"
        # is al_install_mouse's), and "window" once the display exists.
        string(REGEX REPLACE "^fatal_error\\(\"(.*)\"\\)$" "\\1" text "${call}")
        string(REPLACE "\\\"" "\"" text "${text}")
        set(function "...")
        if(text MATCHES "^([A-Za-z_][A-Za-z_0-9]*)\\(\\)$")
          set(function "${CMAKE_MATCH_1}")
        endif()
        string(FIND "${uncommented}" "${call}" call_at)
        set(owner none)
        if(display_at GREATER -1 AND call_at GREATER display_at)
          set(owner window)
        endif()
        set(line "${name} | ${PROGRAM_${name}_ERROR_TITLE} | ${function} | ${text} | ${owner}")
        add_problem("${name}: ${call} has no line in ${where}: add one, in the order main runs the steps: ${line}"
                    "${name} : ${call} n'a pas de ligne dans ${where} : ajoutez-en une, dans l'ordre où main fait les étapes : ${line}")
      endif()
    endforeach()
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

#   cmake -DSTARTUP_OF=<name> -P tools/programs.cmake
# checks only that program's start-up against startup.list and writes each
# problem on a line of standard error (tools/run.sh asks it before it runs
# a program whose sources changed).
if(STARTUP_OF)
  set(problems "")
  check_program_startup("${STARTUP_OF}")
  if(problems)
    string(REGEX REPLACE "\n$" "" problems "${problems}")
    message(NOTICE "${problems}")
  endif()
  return()
endif()

# Where a program's tests must name it: the build's test of every listed
# program, and a lesson's own desktop test and web case.
function(check_program_tests name)
  if(TEST_DIR)
    set(ctest_file "${TEST_DIR}/CTestTestfile.cmake")
    if(EXISTS "${ctest_file}")
      file(READ "${ctest_file}" text)
    else()
      set(text "")
    endif()
    if(NOT text MATCHES "add_test\\((\\[=*\\[)?program_${name}[] ]")
      add_problem("${name}: the build has no test program_${name} (tests/CMakeLists.txt makes one for each program of the list when the build is configured: configure it again)"
                  "${name} : la construction n'a pas de test program_${name} (tests/CMakeLists.txt en fait un pour chaque programme de la liste quand la construction est configurée : configurez-la à nouveau)")
    endif()
  endif()
  if(EXISTS "${root}/tests/${name}_test.cpp")
    file(READ "${root}/tests/CMakeLists.txt" text)
    if(NOT text MATCHES "\ndesktop_test\\(${name}_test\\)")
      add_problem("${name}: tests/${name}_test.cpp is not built: tests/CMakeLists.txt has no desktop_test(${name}_test)"
                  "${name} : tests/${name}_test.cpp n'est pas construit : tests/CMakeLists.txt n'a pas de desktop_test(${name}_test)")
    endif()
    # A case is a method of the object of cases of the lessons' web tests.
    file(READ "${root}/tests/web/lessons.test.mjs" text)
    string(FIND "${text}" "\ncases({" at)
    if(at GREATER -1)
      string(SUBSTRING "${text}" ${at} -1 text)
    endif()
    if(at LESS 0 OR NOT text MATCHES "\n  async ${name}\\(\\)")
      add_problem("${name}: no web case in tests/web/lessons.test.mjs (async ${name}() among its cases)"
                  "${name} : aucun cas web dans tests/web/lessons.test.mjs (async ${name}() parmi ses cas)")
    endif()
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

set(table "| # | Program | File | What it shows | Controls | What to try |\n|---|---|---|---|---|---|\n")
set(table_fr "| # | Programme | Fichier | Ce qu'il montre | Commandes | À essayer |\n|---|---|---|---|---|---|\n")
set(gallery "")
set(gallery_fr "")
set(problems "")
set(n 0)
foreach(name IN LISTS PROGRAM_NAMES)
  math(EXPR n "${n} + 1")
  set(kind "${PROGRAM_${name}_KIND}")
  if(kind STREQUAL "windowed")
    set(kind_fr "fenêtré")
  else()
    set(kind_fr "${kind}")
  endif()
  set(file "[`programs/${name}/main.cpp`](programs/${name}/main.cpp)")
  string(APPEND table "| ${n} | `${name}` (${kind}) | ${file} | ${PROGRAM_${name}_SHOWS} | ${PROGRAM_${name}_CONTROLS} | ${PROGRAM_${name}_TRY} |\n")
  # The French texts set as French sets them (tools/lib/words.list); the
  # English ones stand as the list writes them.
  program_typeset("${PROGRAM_${name}_SHOWS_FR}" fr shows_fr)
  program_typeset("${PROGRAM_${name}_CONTROLS_FR}" fr controls_fr)
  program_typeset("${PROGRAM_${name}_TRY_FR}" fr try_fr)
  string(APPEND table_fr "| ${n} | `${name}` (${kind_fr}) | ${file} | ${shows_fr} | ${controls_fr} | ${try_fr} |\n")
  # The pictures hold no words: the English caption describes the picture
  # for those who cannot see it.
  string(APPEND gallery "**${n}. `${name}`**: ${PROGRAM_${name}_TRY}\n\n![${name}: ${PROGRAM_${name}_CAPTION}](docs/${name}.png)\n\n")
  string(APPEND gallery_fr "**${n}. `${name}`** : ${try_fr}\n\n![${name}](docs/${name}.png)\n\n")
  # The pictures the gallery's steps ask for besides the window's.
  set(pictures "${name}.png")
  string(REPLACE ", " ";" steps "${PROGRAM_${name}_GALLERY}")
  if("motion" IN_LIST steps)
    string(APPEND gallery "In motion:\n\n![${name} in motion](docs/${name}.gif)\n\n")
    string(APPEND gallery_fr "En mouvement :\n\n![${name} en mouvement](docs/${name}.gif)\n\n")
    list(APPEND pictures "${name}.gif")
  endif()
  if("without-data" IN_LIST steps)
    string(APPEND gallery "Started without its data:\n\n![${name} without its data](docs/${name}_error.png)\n\n")
    string(APPEND gallery_fr "Lancé sans ses données :\n\n![${name} sans ses données](docs/${name}_error.png)\n\n")
    list(APPEND pictures "${name}_error.png")
  endif()

  if(CHECK)
    # The texts tools/program.sh left to write, named together.
    set(to_write "")
    foreach(field SHOWS CONTROLS TRY CAPTION SHOWS_FR CONTROLS_FR TRY_FR)
      if(PROGRAM_${name}_${field} STREQUAL PROGRAM_TO_WRITE OR PROGRAM_${name}_${field} STREQUAL PROGRAM_TO_WRITE_FR)
        string(TOLOWER "${field}" field_name)
        list(APPEND to_write ${field_name})
      endif()
    endforeach()
    if(to_write)
      program_field_words(words ${to_write})
      add_problem("${name}: its line in programs.list (line ${PROGRAM_${name}_LINE}) still has ${words} to write, in place of '${PROGRAM_TO_WRITE}' and '${PROGRAM_TO_WRITE_FR}'"
                  "${name} : sa ligne de programs.list (ligne ${PROGRAM_${name}_LINE}) a encore ${words_fr} à écrire, à la place de « ${PROGRAM_TO_WRITE} » et « ${PROGRAM_TO_WRITE_FR} »")
    endif()
    foreach(field SHOWS CONTROLS TRY CAPTION SHOWS_FR CONTROLS_FR TRY_FR)
      if(PROGRAM_${name}_${field} STREQUAL "")
        string(TOLOWER "${field}" field_name)
        # The field as the READMEs name it.
        add_problem("${name}: its line in programs.list (line ${PROGRAM_${name}_LINE}) leaves ${PROGRAM_FIELD_EN_${field_name}} empty"
                    "${name} : sa ligne de programs.list (ligne ${PROGRAM_${name}_LINE}) laisse vide « ${PROGRAM_FIELD_FR_${field_name}} »")
      endif()
    endforeach()
    set(source "${root}/programs/${name}/main.cpp")
    if(NOT EXISTS "${source}")
      add_problem("${name}: no programs/${name}/main.cpp" "${name} : pas de programs/${name}/main.cpp")
    else()
      file(READ "${source}" text)
      check_program_form("${name}" "${text}")
    endif()
    foreach(picture IN LISTS pictures)
      if(NOT EXISTS "${root}/docs/${picture}")
        add_problem("${name}: no picture docs/${picture} (run tools/gallery.sh ${name})"
                    "${name} : pas d'image docs/${picture} (lancez tools/gallery.sh ${name})")
      endif()
    endforeach()
    if(BIN_DIR AND NOT EXISTS "${BIN_DIR}/${name}")
      add_problem("${name}: not built in ${BIN_DIR}" "${name} : pas construit dans ${BIN_DIR}")
    endif()
    check_program_startup("${name}")
    check_program_tests("${name}")
  endif()
endforeach()
if(CHECK)
  file(READ "${root}/programs/template/main.cpp" text)
  check_program_form("programs/template" "${text}")
endif()

# The template and both READMEs tell a learner how many fields a line has.
if(CHECK)
  list(LENGTH PROGRAM_FIELDS field_count)
  foreach(where "programs/template/main.cpp|en|fields" "README.md|en|fields" "README.fr.md|fr|champs")
    string(REPLACE "|" ";" where "${where}")
    list(GET where 0 file)
    list(GET where 1 language)
    list(GET where 2 noun)
    program_number_word(${field_count} ${language} word)
    string(TOLOWER "${word} ${noun}" words)
    file(READ "${root}/${file}" text)
    string(REGEX REPLACE "(//)?[ \n]+" " " text "${text}")
    string(FIND "${text}" "${words}" at)
    if(at LESS 0)
      add_problem("${file} does not say that a line of programs.list has ${words}"
                  "${file} ne dit pas qu'une ligne de programs.list a ${words}")
    endif()
  endforeach()
endif()

# The opening sentence of each README counts the programs of the list.
function(count_programs text language count out)
  if(language STREQUAL "en")
    set(phrase "small, independent teaching programs")
  else()
    set(phrase "petits programmes d'apprentissage")
  endif()
  program_number_word(${count} ${language} word)
  string(REGEX MATCH "\n[A-Za-z0-9-]+ ${phrase}" old "${text}")
  if(NOT old)
    lessons_message(FATAL_ERROR "The README of language ${language} has no opening '<number> ${phrase}'"
                    "Le README de la langue ${language} ne commence pas par « <nombre> ${phrase} »")
  endif()
  string(REPLACE "${old}" "\n${word} ${phrase}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Replaces what lies between two marker lines of the README.
function(replace_between text begin end content out)
  string(FIND "${text}" "${begin}\n" a)
  string(FIND "${text}" "${end}" b)
  if(a LESS 0 OR b LESS 0)
    lessons_message(FATAL_ERROR "${readme_file} has no ${begin} ... ${end} markers"
                    "${readme_file} n'a pas les marques ${begin} … ${end}")
  endif()
  string(LENGTH "${begin}\n" skip)
  math(EXPR a "${a} + ${skip}")
  string(SUBSTRING "${text}" 0 ${a} head)
  string(SUBSTRING "${text}" ${b} -1 tail)
  set(${out} "${head}${content}${tail}" PARENT_SCOPE)
endfunction()

# Each README, its table and gallery made anew from the list; what differs
# from the file is a problem when checking, and is written otherwise.
set(readmes "")
foreach(readme_file README.md README.fr.md)
  if(readme_file STREQUAL "README.md")
    set(t "${table}")
    set(g "${gallery}")
    set(language en)
  else()
    set(t "${table_fr}")
    set(g "${gallery_fr}")
    set(language fr)
  endif()
  file(READ "${root}/${readme_file}" readme)
  replace_between("${readme}" "<!-- programs:begin -->" "<!-- programs:end -->" "${t}" updated)
  replace_between("${updated}" "<!-- gallery:begin -->" "<!-- gallery:end -->" "${g}" updated)
  count_programs("${updated}" ${language} ${n} updated)
  if(NOT updated STREQUAL readme)
    if(CHECK)
      add_problem("${readme_file}: the count, the table or the gallery differs from programs.list (run cmake -P tools/programs.cmake)"
                  "${readme_file} : le nombre, le tableau ou la galerie diffère de programs.list (lancez cmake -P tools/programs.cmake)")
    else()
      list(APPEND readmes "${readme_file}")
      set(new_${readme_file} "${updated}")
    endif()
  endif()
endforeach()

if(problems)
  lessons_message(FATAL_ERROR "Incomplete programs:\n${problems}" "Programmes incomplets :\n${problems}")
endif()
if(CHECK)
  lessons_message(STATUS "All ${n} programs are complete." "Les ${n} programmes sont complets.")
else()
  foreach(readme_file IN LISTS readmes)
    file(WRITE "${root}/${readme_file}" "${new_${readme_file}}")
  endforeach()
  # What was done, so that a learner sees it worked.
  if(readmes)
    list(JOIN readmes " and " written)
    list(JOIN readmes " et " written_fr)
    list(LENGTH readmes count)
    if(count EQUAL 1)
      string(APPEND written_fr " réécrit")
    else()
      string(APPEND written_fr " réécrits")
    endif()
    lessons_message(STATUS
      "Wrote ${written} from programs/programs.list: the count, the table and the gallery of its ${n} programs."
      "${written_fr} d'après programs/programs.list : le nombre, le tableau et la galerie de ses ${n} programmes.")
  else()
    lessons_message(STATUS
      "README.md and README.fr.md already agree with programs/programs.list (${n} programs): nothing to write."
      "README.md et README.fr.md s'accordent déjà avec programs/programs.list (${n} programmes) : rien à écrire.")
  endif()
endif()

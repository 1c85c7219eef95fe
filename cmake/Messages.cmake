# The language of the lines the build writes for a person (its refusals of
# a wrong line of programs.list or of a missing package, and the READMEs'
# rewrite, tools/programs.cmake): French or English, by the same rule as the
# commands that start it (lessons_french in tools/lib/messages.sh), read
# from the environment CMake runs in. Each text is written where it is used,
# in both languages side by side:
#
#   lessons_message(FATAL_ERROR "English text" "texte français")
#   lessons_text(<variable> "English text" "texte français")
#
# French puts a narrow no-break space (U+202F) before ":" ";" "!" "?" and
# inside « », as tools/lib/messages.sh does. CMake frames a FATAL_ERROR with
# lines of its own, in English ("CMake Error at ...", "Call Stack ..."):
# tools/lib/configure.sh shows the refusals of this file without them.
include_guard(GLOBAL)

# Sets <out> to TRUE when the messages are French: when the locale the person
# chose (the first set of LC_ALL, LC_MESSAGES and LANG) is not the plain C
# one and either LANGUAGE, the list of languages a desktop may set
# ("fr:en"), names French before English, or the locale starts with "fr".
function(lessons_french out)
  set(locale "$ENV{LC_ALL}")
  if(locale STREQUAL "")
    set(locale "$ENV{LC_MESSAGES}")
  endif()
  if(locale STREQUAL "")
    set(locale "$ENV{LANG}")
  endif()
  set(french FALSE)
  # No locale, or the plain C one, asks for the untranslated texts, whatever
  # LANGUAGE says (as gettext does).
  if(NOT locale MATCHES "^(|C|C\\..*|POSIX)$")
    set(decided FALSE)
    string(REPLACE ":" ";" languages "$ENV{LANGUAGE}")
    foreach(language IN LISTS languages)
      if(language MATCHES "^fr")
        set(french TRUE)
        set(decided TRUE)
        break()
      elseif(language MATCHES "^en")
        set(decided TRUE)
        break()
      endif()
    endforeach()
    if(NOT decided AND locale MATCHES "^fr")
      set(french TRUE)
    endif()
  endif()
  set(${out} ${french} PARENT_SCOPE)
endfunction()

# Sets <out> to the text in the person's language.
function(lessons_text out english french)
  lessons_french(is_french)
  if(is_french)
    set(${out} "${french}" PARENT_SCOPE)
  else()
    set(${out} "${english}" PARENT_SCOPE)
  endif()
endfunction()

# message(<mode> ...) with the text in the person's language.
function(lessons_message mode english french)
  lessons_text(text "${english}" "${french}")
  message(${mode} "${text}")
endfunction()

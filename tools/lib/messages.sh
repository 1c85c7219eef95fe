# Every line the commands write for a person, in English and in French: the
# language is French when the locale the person chose says so (LC_ALL, else
# LC_MESSAGES, else LANG, starting with "fr"; or LANGUAGE, the list of
# languages a desktop may set, starting with "fr"), English otherwise.
# Sourced by the commands.
#
#   say KEY [ARG ...]       the message KEY on standard error, its %s filled
#                           from the arguments, as printf does
#   message KEY [ARG ...]   the same on standard output
#   lessons_french          true when the messages are French
#
# Each message is two lines of the tables below, side by side: its English
# text in en[KEY], its French one in fr[KEY]. A message is added to both.
# French puts a narrow no-break space (U+202F) before ":" ";" "!" "?" and
# inside « », as the README does.

lessons_french() {
    local locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
    case $locale in fr*) return 0 ;; esac
    case ${LANGUAGE:-} in fr*) return 0 ;; esac
    return 1
}

declare -gA en fr

message() {
    local key=$1 text
    shift
    if lessons_french; then text=${fr[$key]:-}; else text=${en[$key]:-}; fi
    if [ -z "$text" ]; then
        echo "messages.sh: no message '$key'" >&2
        return 2
    fi
    # shellcheck disable=SC2059 # the table's text is the format, on purpose
    printf "$text\n" "$@"
}
say() {
    message "$@" >&2
}

# --- Usage, for every command ---------------------------------------------
en[unknown_option]="unknown option '%s'"
fr[unknown_option]="option inconnue « %s »"
en[unexpected_argument]="unexpected argument '%s'"
fr[unexpected_argument]="argument en trop « %s »"

# archive <cmake -E tar arguments>: CMake's archive tool (tar, zip), run
# under a UTF-8 character type. CMake's archive library converts every path
# it reads through the locale's character set: in the POSIX locale (no LANG,
# as on a minimal system or in a container), an archive whose path holds an
# accent ("… été …") lists and extracts nothing, and the tool still exits
# with 0. C.UTF-8 comes with the C library itself on Debian and Ubuntu
# (no locale package needed); where it is missing, another UTF-8 locale the
# machine has is taken. Only the tool's own environment changes: the
# language of the commands' messages is still the user's. Sourced by the
# scripts that pack or unpack.
archive_locale() {
    local name
    for name in C.UTF-8 $(locale -a 2>/dev/null | grep -i 'utf-\?8$'); do
        if [ "$(LC_ALL=$name locale charmap 2>/dev/null)" = UTF-8 ]; then
            echo "$name"
            return 0
        fi
    done
    return 1
}
archive() {
    local name
    if name=$(archive_locale); then
        LC_ALL=$name cmake -E tar "$@"
    else
        cmake -E tar "$@"
    fi
}

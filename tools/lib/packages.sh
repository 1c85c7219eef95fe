# Installs the Debian/Ubuntu packages that a command needs, if some are
# missing. Sourced by the commands.
#
#   need_packages [--no-recommends] --for <what for> <package> ...
#                 [[--no-recommends] --for <what for> <package> ...] ...
#                 [--later [--no-recommends] --for <what for> <package> ...] ...
#   packages_wait               waits for the groups given after --later
#   packages_wait_elsewhere     the same, in a subshell of the command
#   packages_later_failed [--again]
#                               says that their installation failed
#   packages_left               says that it goes on, if it does
#
# "What for" is a message of messages.sh (for_build), said in the learner's
# language. Several groups, each with its own purpose, are asked for in one
# go: as root it runs apt-get (once for the groups with their recommended
# packages, once for those without); with sudo it asks sudo; otherwise it
# prints the one line to type, for every group at once, and stops, so that
# a command that needs several kinds of packages asks only once. It says in
# one line per group what it installs and why; apt-get's own output goes to
# a log file (build/packages.log), shown if the installation fails. When
# another installation holds the package database (two commands at once), it
# waits for it.
#
# The groups given after --later are for later: as root or with sudo, they
# are installed in the background once the others are, while the command
# goes on with what needs only those (tools/test.sh: the first lane builds
# and runs its tests while the packages of the lanes after it go in).
# packages_wait waits for that installation and fails if it failed;
# packages_later_failed then says so, with the end of the log (--again: the
# line alone, the end was shown before). Without root, the one line to type
# names them with the others, as if no group were for later.
#
# dpkg writes the packages' files without waiting for each to reach the
# disk (--force-unsafe-io), for these installations only: on a fresh
# machine they take about a third less time. What it risks: if the machine
# crashes or loses its power during the installation or just after it,
# files of the packages just installed or upgraded may be found empty, and
# those packages must then be installed again (apt-get install --reinstall).
. "${BASH_SOURCE[0]%/*}/messages.sh"

# The packages of each kind of work, one array each (a package a word).
build_packages=(cmake make g++ pkg-config liballegro5-dev liballegro-dialog5-dev liballegro-image5-dev)
# (xdotool: modules_test finds a program's window and presses its keys with
# it; without it, on a fresh machine, that test waited for ever. shellcheck
# and clang-format: the linters the test run passes the tree through.
# ninja-build: the test builds, and each Allegro built from an archive, are
# made for Ninja when it is there, as the README advises for a learner's
# own builds; without it a fresh machine built them all with make, slower.)
test_packages=(xvfb libgl1-mesa-dri libx11-dev libxtst-dev libgtest-dev imagemagick fonts-dejavu-core xdotool shellcheck clang-format ninja-build)
# GNOME's compositor alone, for the Wayland tests: its recommendations would
# bring most of a GNOME desktop.
wayland_packages=(mutter xwayland dbus)
# A small window manager for the gallery's pictures, also without its
# recommendations (a settings program and its toolkit).
window_manager_packages=(openbox)
# The Windows build (MinGW-w64) and Wine to run it, also without
# recommendations (fonts, sound and printing for Wine).
windows_packages=(g++-mingw-w64-x86-64)
wine_packages=(wine wine64 "${windows_packages[@]}")
# The web build (Emscripten). The browsers its tests drive, each with its
# packages: tests/web/engines.list, read by engines.sh (engine_needs).
web_packages=(emscripten)
. "${BASH_SOURCE[0]%/*}/engines.sh"

need_packages() {
    # The groups: what each is for, its apt-get options, its packages, then
    # those of them that are missing.
    local whys=() options=() wanted=() missing=() whens=()
    local group=-1 no_recommends="" when=now p
    while [ $# -gt 0 ]; do
        case $1 in
        --no-recommends) no_recommends=--no-install-recommends ;;
        --later) when=later ;;
        --for)
            group=$((group + 1))
            whys[group]=$2 options[group]=$no_recommends wanted[group]="" missing[group]="" whens[group]=$when
            no_recommends=""
            shift ;;
        *)
            if [ $group -lt 0 ] || [ -n "$no_recommends" ] || [ "${whens[group]}" != "$when" ]; then
                group=$((group + 1))
                whys[group]=for_command options[group]=$no_recommends wanted[group]="" missing[group]="" whens[group]=$when
                no_recommends=""
            fi
            wanted[group]+=" $1" ;;
        esac
        shift
    done
    # One question to the package database for all of them (one dpkg-query
    # a package took half a second a run; it fails when one of them is not
    # even known); a package named by two groups is asked for by the first.
    local installed asked=" " g
    # shellcheck disable=SC2048,SC2086 # each group a list of names, one a word
    installed=" $(dpkg-query -W -f='${Package} ${Status}\n' ${wanted[*]} 2>/dev/null |
        sed -n 's/^\([^ ]*\) .* ok installed$/\1/p' | tr '\n' ' ' || true)"
    for g in "${!wanted[@]}"; do
        for p in ${wanted[g]}; do
            [[ $installed == *" $p "* || $asked == *" $p "* ]] && continue
            asked+="$p "
            missing[g]+="${missing[g]:+ }$p"
        done
    done
    local all=""
    for g in "${!missing[@]}"; do
        all+="${missing[g]:+${all:+ }}${missing[g]}"
    done
    [ -n "$all" ] || return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        say packages_missing_elsewhere "$all"
        exit 1
    fi
    local sudo=""
    # One apt-get call for the groups installed with their recommendations,
    # one for those without, in the order they come: each call reads the
    # package database and runs the triggers (the linker's cache, icons,
    # fonts, man pages) once, not once a group.
    local classes=() class
    for g in "${!missing[@]}"; do
        [ -n "${missing[g]}" ] || continue
        case " ${classes[*]} " in *" ${options[g]:-with} "*) ;; *) classes+=("${options[g]:-with}") ;; esac
    done
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            local line="apt-get update" some
            for class in "${classes[@]}"; do
                some=""
                [ "$class" = with ] || some=" $class"
                for g in "${!missing[@]}"; do
                    [ -z "${missing[g]}" ] || [ "${options[g]:-with}" != "$class" ] || some+=" ${missing[g]}"
                done
                line+=" && apt-get install -y$some"
            done
            say packages_ask_root "$line"
            exit 1
        fi
    fi
    local top log
    top=$(cd "${BASH_SOURCE[0]%/*}/../.." && pwd)
    mkdir -p "$top/build"
    log="$top/build/packages.log"
    # Those needed now, one apt-get call a class as in the line above, each
    # group said on its line as its call starts; then those for later, all
    # said, in the background.
    local calls=() why packages
    for when in now later; do
        for class in "${classes[@]}"; do
            packages=""
            for g in "${!missing[@]}"; do
                [ -n "${missing[g]}" ] && [ "${options[g]:-with}" = "$class" ] && [ "${whens[g]}" = "$when" ] || continue
                # A purpose from the tables, or one given as a text.
                why=${whys[g]}
                [ -z "${en[$why]:-}" ] || why=$(message "$why")
                say installing "$why" "${missing[g]}" "$log"
                packages+="${packages:+ }${missing[g]}"
            done
            [ -n "$packages" ] || continue
            if [ $when = later ]; then
                calls+=("$class $packages")
                continue
            fi
            packages_apt "$sudo" "$log" "$class $packages" || {
                tail -n 30 "$log" >&2
                say install_failed "$packages" "$log"
                exit 1
            }
        done
    done
    [ ${#calls[@]} -gt 0 ] || return 0
    packages_later="" packages_log=$log packages_later_status=""
    for packages in "${calls[@]}"; do
        packages_later+="${packages_later:+ }${packages#* }"
    done
    # sudo asks for the password now, if it must, not in the middle of what
    # comes next; the background's sudo then asks nothing (-n).
    if [ -n "$sudo" ] && ! sudo -v; then
        say install_failed "$packages_later" "$log"
        exit 1
    fi
    # (Ctrl-C or a closed terminal stops the command, not apt-get in the
    # middle of its work: it goes on to its end.) Its status goes into a
    # file too, for the command's own background jobs, which cannot wait for
    # it (packages_wait_elsewhere).
    packages_later_done="$log.status"
    rm -f "$packages_later_done"
    (
        trap - EXIT
        trap '' INT HUP
        code=0
        packages_apt "${sudo:+sudo -n}" "$log" "${calls[@]}" || code=$?
        echo "$code" >"$packages_later_done.new" && mv -f "$packages_later_done.new" "$packages_later_done"
        exit "$code"
    ) </dev/null >/dev/null 2>&1 &
    packages_later_pid=$!
}

# packages_apt <sudo, or ""> <log> <class and its packages> ...: one
# apt-get call for each class ("with" its recommended packages, or
# apt-get's option), its output added to the log; after the package lists,
# once per script (a fresh image has none). A failure stops at once.
packages_apt() {
    local sudo=$1 log=$2 call class option packages
    shift 2
    for call in "$@"; do
        class=${call%% *}
        read -ra packages <<<"${call#* }"
        option=""
        [ "$class" = with ] || option=$class
        {
            if [ -z "${packages_updated:-}" ]; then
                $sudo apt-get update -o DPkg::Lock::Timeout=900 && packages_updated=1
            fi &&
                DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=900 \
                    -o DPkg::Options::=--force-unsafe-io ${option:+"$option"} "${packages[@]}"
        } >>"$log" 2>&1 || return 1
    done
}

packages_wait() {
    if [ -n "${packages_later_pid:-}" ]; then
        ! kill -0 "$packages_later_pid" 2>/dev/null || say install_waiting "$packages_later" "$packages_log"
        packages_later_status=0
        wait "$packages_later_pid" || packages_later_status=$?
        packages_later_pid=""
    fi
    return "${packages_later_status:-0}"
}

# packages_wait_elsewhere: packages_wait for a background job of the
# command (a subshell cannot wait for its parent's children): until that
# installation has written its status; says nothing.
packages_wait_elsewhere() {
    [ -n "${packages_later_pid:-}" ] || return 0
    while [ ! -e "$packages_later_done" ] && kill -0 "$packages_later_pid" 2>/dev/null; do
        sleep 0.2
    done
    local code=1
    read -r code 2>/dev/null <"$packages_later_done" || code=1
    return "$code"
}

packages_later_failed() {
    [ "${1:-}" = --again ] || tail -n 30 "$packages_log" >&2
    say install_failed "$packages_later" "$packages_log"
}

# packages_left: said when the command stops before the installation for
# later has ended (it goes on).
packages_left() {
    [ -z "${packages_later_pid:-}" ] || ! kill -0 "$packages_later_pid" 2>/dev/null ||
        say install_goes_on "$packages_later" "$packages_log"
}

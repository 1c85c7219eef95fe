# Installs the Debian/Ubuntu packages that a command needs, if some are
# missing. Sourced by the commands.
#
#   need_packages [--no-recommends] --for <what they are for> <package> ...
#
# As root it runs apt-get; with sudo it asks sudo; otherwise it prints the
# exact line to type and stops. It says in one line what it installs and
# why; apt-get's own output goes to a log file (build/packages.log), shown
# if the installation fails. When another installation holds the package
# database (two commands at once), it waits for it.

build_packages="cmake make g++ pkg-config liballegro5-dev liballegro-dialog5-dev liballegro-image5-dev"
test_packages="xvfb libgl1-mesa-dri libx11-dev libxtst-dev libgtest-dev imagemagick fonts-dejavu-core"
# GNOME's compositor alone, for the Wayland tests: its recommendations would
# bring most of a GNOME desktop.
wayland_packages="mutter xwayland dbus"
# A small window manager for the gallery's pictures, also without its
# recommendations (a settings program and its toolkit).
window_manager_packages="openbox"
# The Windows build (MinGW-w64) and Wine to run it, also without
# recommendations (fonts, sound and printing for Wine).
windows_packages="g++-mingw-w64-x86-64"
wine_packages="wine wine64 $windows_packages"
# The web build (Emscripten), and the browser its tests drive.
web_packages="emscripten"
browser_packages="chromium"

need_packages() {
    local missing=()
    local p
    local apt_options=()
    local why="this command"
    if [ "${1:-}" = --no-recommends ]; then
        apt_options=(--no-install-recommends)
        shift
    fi
    if [ "${1:-}" = --for ]; then
        why=$2
        shift 2
    fi
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "This script installs them on Debian or Ubuntu only; see README.md for other systems." >&2
        exit 1
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These packages are missing; install them as root (su asks for root's password):" >&2
            echo "  su -c 'apt-get update && apt-get install -y ${apt_options[*]} ${missing[*]}'" >&2
            exit 1
        fi
    fi
    local top log
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    mkdir -p "$top/build"
    log="$top/build/packages.log"
    echo "Installing for $why: ${missing[*]} (details in $log)" >&2
    {
        # The package lists once per script: a fresh image has none.
        if [ -z "${packages_updated:-}" ]; then
            $sudo apt-get update -o DPkg::Lock::Timeout=900 && packages_updated=1
        fi &&
            DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=900 "${apt_options[@]}" "${missing[@]}"
    } >>"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "Installing ${missing[*]} failed; apt-get's output is in $log (its end above)." >&2
        exit 1
    }
}

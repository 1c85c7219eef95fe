# Starts a private Wayland desktop with no screen: GNOME's own compositor
# (mutter), with its own runtime folder, Wayland name and session bus, and
# the Xwayland server through which the programs' windows go. Sets
# wayland_env to the settings a program needs to run on it (use it as
# env "${wayland_env[@]}" command), and stops the compositor, its Xwayland
# and the bus when the calling script exits, whatever happens (or earlier,
# with stop_wayland).
# Sourced by test.sh.
. "$(dirname "${BASH_SOURCE[0]}")/at_exit.sh"
. "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
. "$(dirname "${BASH_SOURCE[0]}")/x_servers.sh"
wayland_dir=$(mktemp -d /tmp/lesson-wayland-XXXXXX) # mode 700, as the runtime folder must be
wayland_pid=""
# The X display locks that exist before the compositor starts: mutter makes
# the lock files and sockets of its Xwayland's displays itself, and leaves
# them behind when it is stopped.
wayland_locks_before=$(ls /tmp/.X*-lock 2>/dev/null || true)
stop_wayland() {
    if [ -n "$wayland_pid" ]; then
        kill -TERM -- "-$wayland_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 -- "-$wayland_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$wayland_pid" 2>/dev/null || true
        wayland_pid=""
    fi
    # Each lock made since then whose process has ended, and its socket.
    local lock number owner
    for lock in /tmp/.X*-lock; do
        [ -f "$lock" ] || continue
        grep -qxF "$lock" <<<"$wayland_locks_before" && continue
        owner=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
        [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null && continue
        number=${lock#/tmp/.X}
        number=${number%-lock}
        rm -f "$lock" "/tmp/.X11-unix/X$number"
    done
    rm -rf "$wayland_dir"
}
at_exit stop_wayland

# Xwayland puts its socket in /tmp/.X11-unix, and mutter will not start it
# unless that folder is world-writable with the sticky bit, as on a desktop.
if [ "$(stat -c %a /tmp/.X11-unix 2>/dev/null)" != 1777 ]; then
    if ! { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; } 2>/dev/null; then
        say x11_folder_mode
        exit 1
    fi
fi

wayland_name="lesson-wayland-$$"
# setsid: the compositor, its Xwayland and the bus form one process group,
# stopped together.
XDG_RUNTIME_DIR="$wayland_dir" setsid dbus-run-session -- \
    mutter --headless --wayland --wayland-display="$wayland_name" --virtual-monitor 1024x768 \
    </dev/null >"$wayland_dir/mutter.log" 2>&1 &
wayland_pid=$!

# mutter names its X display once Xwayland is ready for it.
wayland_x=""
for _ in $(seq 300); do
    wayland_x=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$wayland_dir/mutter.log" | head -n 1)
    [ -n "$wayland_x" ] && break
    kill -0 "$wayland_pid" 2>/dev/null || break
    sleep 0.1
done
wayland_auths=("$wayland_dir"/.mutter-Xwaylandauth.*)
wayland_auth=${wayland_auths[0]}
[ -e "$wayland_auth" ] || wayland_auth=""
if [ -z "$wayland_x" ] || [ -z "$wayland_auth" ]; then
    say mutter_failed
    cat "$wayland_dir/mutter.log" >&2
    exit 1
fi
# The lock files of Xwayland's displays carry mutter's own pid.
x_server_started "$(tr -dc '0-9' <"/tmp/.X${wayland_x#:}-lock" 2>/dev/null || true)"
wayland_env=(XDG_RUNTIME_DIR="$wayland_dir" WAYLAND_DISPLAY="$wayland_name" DISPLAY="$wayland_x"
             XAUTHORITY="$wayland_auth" NO_AT_BRIDGE=1)

# Run as a command, "bash wayland.sh --hold" (by the tests that stop a
# compositor of their own, as a logout does): writes the settings above, one
# a line, then "MUTTER_PID=<mutter's process id>" and an empty line, and
# keeps the compositor until its standard input ends.
if [ "${BASH_SOURCE[0]}" = "$0" ] && [ "${1:-}" = --hold ]; then
    # mutter is the process of the compositor's group named so.
    mutter_pid=""
    for stat in /proc/[0-9]*/stat; do
        read -r line <"$stat" 2>/dev/null || continue
        if [[ $line =~ ^([0-9]+)\ \(mutter\)\ .\ [0-9]+\ ([0-9]+)\  ]] &&
            [ "${BASH_REMATCH[2]}" = "$wayland_pid" ]; then
            mutter_pid=${BASH_REMATCH[1]}
        fi
    done
    printf '%s\n' "${wayland_env[@]}" "MUTTER_PID=$mutter_pid" ""
    cat >/dev/null
    exit 0
fi

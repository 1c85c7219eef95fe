# Starts a private virtual X server on a free display number, exports
# DISPLAY, and stops the server when the calling script exits, whatever
# happens. Its screen is 1024 x 768 unless XVFB_SCREEN says otherwise. Sourced by gallery.sh and bench.sh.
. "${BASH_SOURCE[0]%/*}/at_exit.sh"
. "${BASH_SOURCE[0]%/*}/messages.sh"
. "${BASH_SOURCE[0]%/*}/x_servers.sh"
xvfb_pid=""
xvfb_fifo=$(mktemp -u /tmp/lesson-xvfb-XXXXXX)
mkfifo -m 600 "$xvfb_fifo"
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$xvfb_fifo"
}
at_exit stop_xvfb
# Xvfb writes the number it chose on the descriptor given to -displayfd once
# it accepts connections; -noreset keeps it from resetting between clients.
# The number comes through a pipe of its own; if Xvfb dies first, the pipe
# closes empty.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$xvfb_fifo" 2>/dev/null &
xvfb_pid=$!
x_server_started "$xvfb_pid"
if ! read -r xvfb_number <"$xvfb_fifo" || [ -z "$xvfb_number" ]; then
    say xvfb_failed
    exit 1
fi
export DISPLAY=":$xvfb_number"
# GTK would otherwise look for an accessibility bus and warn on standard error.
export NO_AT_BRIDGE=1

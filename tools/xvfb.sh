# Starts a private virtual X server on a free display number, exports
# DISPLAY, and stops the server when the calling script exits, whatever
# happens. Sourced by test.sh, gallery.sh and bench.sh.
xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
# Xvfb writes the number it chose on the descriptor given to -displayfd once
# it accepts connections; -noreset keeps it from resetting between clients.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
if ! read -r xvfb_number <&3; then
    echo "The virtual X server (Xvfb) did not start." >&2
    exit 1
fi
export DISPLAY=":$xvfb_number"
# GTK would otherwise look for an accessibility bus and warn on standard error.
export NO_AT_BRIDGE=1

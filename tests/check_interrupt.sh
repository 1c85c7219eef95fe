#!/usr/bin/env bash
# A test run that is cut short leaves nothing behind: no program, no X
# server, no lock file or socket of a dead X server, no scratch folder of
# the harness (lesson-test-*). A test program of the suite
# (skeleton_test) is started under ctest, and once a program it started
# runs, the run is ended three ways: Ctrl-C (SIGINT to the whole process
# group), a timeout (SIGTERM to the group), and ctest's own timeout (SIGKILL
# to the test program alone). tools/gallery.sh, taking its pictures, is
# ended with Ctrl-C too, and with a TERM or a HUP to it alone (an editor's
# Stop button, a closed terminal): it ends with 130, 143 or 129, as a
# command so ended does, its picture never written.
#
#
# Before them, the check of what a run left counts only the run's own X
# servers (known by their process ids), not another job's.
#
# Then under tools/test.sh itself, with the cmake and ctest it runs replaced
# by ones that build nothing and run that same test program through the real
# ctest: Ctrl-C (SIGINT to test.sh's process group, as a terminal sends it)
# must end the whole command at once with status 130, no lane after it
# starting; a TERM to test.sh alone must end it with 143 and leave no ctest
# running.
#
# Last, tools/run.sh in a scratch copy of the tree, under a virtual X server
# of this script's own: a TERM, HUP or INT to run.sh alone, while the
# program's window is open or while it builds, ends it with 128 + the
# signal and leaves nothing running (and a HUP to build-windows.sh while
# it builds, where MinGW-w64 is installed); a program that crashes gets one line
# naming the signal, the program and the README's section, its status kept;
# a desktop that goes away during the run leaves the program's own line
# alone, without run.sh's advice for a machine with no desktop; under
# --gdb a crash shows the calls down to the lesson's line. A tiny
# preloaded library (written below) marks the window open, or raises the
# signal once it is.
#
#   check_interrupt.sh <build folder>
set -euo pipefail
. "$(dirname "$0")/lib/check.sh"
build=$(cd "$1" && pwd)
bin="$build/bin"
failed=""
fail() { echo "FAIL: $*"; status=1; failed=1; }
. "$root/tools/lib/x_servers.sh"
scratch=$(mktemp -d /tmp/lesson-interrupt-XXXXXX)

# The harness makes its programs' folders in a folder of this script's
# own, and that setting, in the environment of everything the cases start,
# marks their processes: the tests that run beside this one start the same
# programs, and make folders of their own in /tmp, which do not count.
export LESSONS_TEST_TMPDIR="$scratch/folders"
mkdir "$LESSONS_TEST_TMPDIR"
# The processes whose executable is one of the build's programs, and that
# this script's cases started, one "pid name" a line.
# (find matches the link's target against a pattern: the folder's own
# pattern characters are escaped.)
bin_pattern="$(printf '%s' "$bin" | sed 's/[][*?\\]/\\&/g')/*"
ours() {
    local pid name
    find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$bin_pattern" -printf '%h %l\n' 2>/dev/null |
        sed 's#^/proc/\([0-9]*\) .*/#\1 #' | while read -r pid name; do
            tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "LESSONS_TEST_TMPDIR=$LESSONS_TEST_TMPDIR" &&
                echo "$pid $name"
        done
}

# The X servers this script's runs started, by the process ids they wrote
# into each case's own file (tools/lib/x_servers.sh), so that other jobs'
# servers do not count: "running PID" for one still running, "stale LOCK"
# for the lock file of one that has ended.
new_case() {
    LESSONS_X_SERVERS=$(mktemp "$scratch/servers-XXXXXX")
    export LESSONS_X_SERVERS
}
servers() {
    x_servers_left
}

# The harness's scratch folders made since `marker` for this build's
# programs (each run's folder holds a link to the build's call hook).
folders() {
    local dir
    for dir in "$LESSONS_TEST_TMPDIR"/lesson-test-*/; do
        dir=${dir%/}
        [ -d "$dir" ] && [ "$dir" -nt "$marker" ] || continue
        case $(readlink "$dir/hook.so" 2>/dev/null) in "$build"/*) echo "folder $dir" ;; esac
    done
}

# The ctest processes this script started (through the replaced ctest, whose
# command line names this run's scratch folder), one pid a line.
our_ctests() {
    pgrep -f -- "--test-dir $scratch/" || true
}

# wait_for_program <what>: until a program of the build runs (30 s at most);
# sets started.
wait_for_program() {
    started=""
    for _ in $(seq 600); do
        started=$(ours | grep -v ' skeleton_test$' | head -n 1 || true)
        [ -n "$started" ] && return 0
        sleep 0.05
    done
    fail "$1: no program started within 30 s"
    return 1
}
# check_left <what> <group>: whatever is left gets 20 s to end by itself;
# then nothing of ours may run, and no lock of our servers may be left.
check_left() {
    local how=$1 group=$2 left="" locks p
    for _ in $(seq 400); do
        left=$(ours; our_ctests; x_servers_left | grep '^running' || true)
        [ -z "$left" ] && break
        sleep 0.05
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    [ -z "$left" ] || fail "$how: still running 20 s after: ${left//$'\n'/ }"
    locks=$(x_servers_left | grep '^stale' || true)
    [ -z "$locks" ] || fail "$how: lock files of ended X servers left: ${locks//$'\n'/ }"
    # Clean up after a failure, so that the next case starts clean.
    for p in $(ours | cut -d' ' -f1) $(our_ctests); do kill -KILL "$p" 2>/dev/null || true; done
    [ -z "$left$locks" ]
}

# --- What counts as left behind ---------------------------------------------------
# Only the servers a run started: another job's server that ends during the
# run, leaving its lock, is none of the run's business. Two servers, one
# recorded as the run's, one not; both end without removing their locks
# (SIGKILL).
new_case
# A server on a display number of its own choosing writes a lock file (as
# mutter's Xwayland does); -displayfd makes none. Sets server_pid and
# server_number once its lock is there.
start_server() {
    local number pid
    for number in $(seq $((800 + RANDOM % 100)) 999); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
    done
    Xvfb ":$number" -screen 0 64x64x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
        [ "$({ tr -dc '0-9' <"/tmp/.X$number-lock"; } 2>/dev/null)" = "$pid" ] && break
        sleep 0.05
    done
    server_pid=$pid
    server_number=$number
}
start_server
mine=$server_pid mine_number=$server_number
start_server
other=$server_pid other_number=$server_number
x_server_started "$mine"
seen_running=$(x_servers_left)
kill -KILL "$mine" "$other" 2>/dev/null || true
wait "$mine" "$other" 2>/dev/null || true
seen_stale=$(x_servers_left)
rm -f "/tmp/.X$mine_number-lock" "/tmp/.X11-unix/X$mine_number" "/tmp/.X$other_number-lock" "/tmp/.X11-unix/X$other_number"
if [ "$seen_running" != "running $mine" ]; then
    fail "while both servers ran, the check saw: ${seen_running//$'\n'/ } (the run's is :$mine_number)"
elif [ "$seen_stale" != "stale /tmp/.X$mine_number-lock" ]; then
    fail "once both had ended, the check saw: ${seen_stale//$'\n'/ } (the run's is :$mine_number, the other's :$other_number)"
else
    echo "ok the run's own servers only: :$mine_number seen running, then its lock left; :$other_number not counted"
fi

# --- Under ctest, and gallery.sh -------------------------------------------------
out=$(mktemp -d /tmp/lesson-interrupt-pictures-XXXXXX)
# (The X servers of the run.sh cases below are stopped too.)
own_servers=""
trap 'kill $own_servers 2>/dev/null; rm -rf "$out" "$scratch"' EXIT
# case | signal | sent to (group: the whole group; test: the test program
# alone) | the status the command must end with ("any" for ctest's)
while IFS='|' read -r case how whom wanted; do
    marker=$(mktemp /tmp/lesson-interrupt-XXXXXX)
    new_case
    failed=""
    # Its own process group, as a terminal gives a command.
    case $case in
    ctest*) (cd "$build" && exec setsid ctest -R '^skeleton_test$' >/dev/null 2>&1) & ;;
    gallery*) (exec setsid "$root/tools/gallery.sh" --binary "$bin/gallery" --out "$out" sprite_bounce >/dev/null 2>&1) & ;;
    esac
    group=$!
    # Wait until the test program has started a program of the build.
    started=""
    for _ in $(seq 600); do
        started=$(ours | grep -v -e ' skeleton_test$' -e ' gallery$' | head -n 1 || true)
        [ -n "$started" ] && break
        sleep 0.05
    done
    if [ -z "$started" ]; then
        fail "$case: no program started within 30 s"
    elif [ "$whom" = test ]; then
        pkill "-$how" -x skeleton_test -g "$group" || true
    elif [ "$whom" = alone ]; then
        kill "-$how" "$group" 2>/dev/null || true # the command's own pid (setsid execs it)
    else
        kill "-$how" -- "-$group" 2>/dev/null || true
    fi
    # Whatever is left gets 20 s to end by itself.
    left=""
    for _ in $(seq 400); do
        left=$(ours; servers | grep '^running'; pgrep -g "$group" | sed 's/^/in its group /'; folders || true)
        [ -z "$left" ] && break
        sleep 0.05
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    code=0
    wait "$group" 2>/dev/null || code=$?
    [ -z "$left" ] || fail "$case: still there 20 s after: ${left//$'\n'/ }"
    locks=$(servers | grep '^stale' || true)
    [ -z "$locks" ] || fail "$case: lock files of ended X servers left: ${locks//$'\n'/ }"
    if [ "$wanted" != any ] && [ "$code" != "$wanted" ]; then
        fail "$case: ended with $code, not $wanted"
    fi
    # Stopped, not waited for: the picture it was taking was never written.
    if [ "$whom" = alone ] && [ -e "$out/sprite_bounce.png" ]; then
        fail "$case: the gallery went on to write its picture before gallery.sh ended"
    fi
    rm -f "$out/sprite_bounce.png"
    [ -n "$failed" ] || echo "ok $case: nothing left behind ($started had started), status $code"
    # Clean up after a failure, so that the next case starts clean.
    for p in $(ours | cut -d' ' -f1) $(servers | sed -n 's/^running //p'); do kill -KILL "$p" 2>/dev/null || true; done
    folders | cut -d' ' -f2- | xargs -r rm -rf
    rm -f "$marker"
done <<'CASES'
ctest, Ctrl-C|INT|group|any
ctest, a timeout|TERM|group|any
ctest's own timeout|KILL|test|any
gallery.sh, Ctrl-C|INT|group|130
gallery.sh, a TERM to it alone|TERM|alone|143
gallery.sh, a HUP to it alone|HUP|alone|129
CASES

# --- Under tools/test.sh --------------------------------------------------------
# The cmake and ctest that test.sh runs: cmake builds nothing (the build is
# there), ctest runs skeleton_test in this build with the real ctest and
# writes each call into a log. --test-dir names this run's folder, so that
# our_ctests finds them.
real_ctest=$(command -v ctest)
mkdir -p "$scratch/bin" "$scratch/tests"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
cat >"$scratch/bin/ctest" <<EOF
#!/bin/sh
echo "ctest \$*" >>'$scratch/ctest.log'
exec '$real_ctest' --test-dir '$scratch/tests/' -R '^skeleton_test\$'
EOF
chmod +x "$scratch/bin/cmake" "$scratch/bin/ctest"
# The test folder is the build's own, by a link whose name is in the
# scratch folder.
rmdir "$scratch/tests"
ln -s "$build" "$scratch/tests"

for how in INT TERM; do
    new_case
    : >"$scratch/ctest.log"
    # --fast: the normal build's lane, then the Wayland one, which must not
    # start. No archives: no other lane.
    env -u ALLEGRO_SOURCES -u SDL_SOURCE PATH="$scratch/bin:$PATH" \
        env --default-signal=INT setsid "$root/tools/test.sh" --fast >"$scratch/test.log" 2>&1 &
    group=$!
    code=""
    if wait_for_program "test.sh, $how"; then
        if [ "$how" = INT ]; then
            kill -INT -- "-$group" 2>/dev/null || true # Ctrl-C
        else
            kill -TERM "$group" 2>/dev/null || true # test.sh alone
        fi
        # test.sh itself must end within 20 s.
        for _ in $(seq 400); do
            kill -0 "$group" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$group" 2>/dev/null; then
            fail "test.sh, $how: still running 20 s after"
        fi
    fi
    kill -KILL -- "-$group" 2>/dev/null || true
    wait "$group" && code=0 || code=$?
    want=130
    [ "$how" = TERM ] && want=143
    [ "$code" = "$want" ] || { fail "test.sh, $how: status $code, not $want"; sed 's/^/    /' "$scratch/test.log"; }
    calls=$(grep -c '^ctest' "$scratch/ctest.log" || true)
    [ "$calls" -eq 1 ] || fail "test.sh, $how: ctest ran $calls times: a lane after the interrupted one started"
    # At once: the running tests were stopped, not waited for.
    waited=$(grep -c 'tests passed, .* failed out of' "$scratch/test.log" || true)
    [ "$waited" -eq 0 ] || fail "test.sh, $how: the tests ran to their end before test.sh ended"
    if check_left "test.sh, $how" "$group" && [ "$code" = "$want" ] && [ "$calls" -eq 1 ] && [ "$waited" -eq 0 ]; then
        echo "ok test.sh, $how: status $code, no lane after, nothing left behind ($started had started)"
    fi
done
# A build started ahead, in the background (the Windows lane's, with an
# archive named), is stopped with the run: in a copy of the tree whose
# tools/build-windows.sh writes its priority and its process id, then waits.
# Every package counts as installed (the first lane must not wait for the
# later lanes' packages).
ahead_tree="$scratch/ahead tree"
mkdir -p "$ahead_tree"
check_copy_tree "$ahead_tree"
cat >"$ahead_tree/tools/build-windows.sh" <<STUB
#!/bin/sh
echo "\$(nice) \$\$" >'$scratch/ahead.mark'
exec sleep 1000
STUB
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
for p; do case $p in -*) ;; *) echo "$p install ok installed" ;; esac; done
STUB
chmod +x "$ahead_tree/tools/build-windows.sh" "$scratch/bin/dpkg-query"
: >"$scratch/allegro-5.2.11.3.tar.gz"
new_case
: >"$scratch/ctest.log"
niceness="" ahead=""
env -u SDL_SOURCE PATH="$scratch/bin:$PATH" ALLEGRO_SOURCES="$scratch/allegro-5.2.11.3.tar.gz" \
    env --default-signal=INT setsid "$ahead_tree/tools/test.sh" >"$scratch/test.log" 2>&1 &
group=$!
code=""
if wait_for_program "test.sh with a build ahead"; then
    for _ in $(seq 600); do
        [ -s "$scratch/ahead.mark" ] && break
        sleep 0.05
    done
    read -r niceness ahead <"$scratch/ahead.mark" 2>/dev/null || true
    kill -INT -- "-$group" 2>/dev/null || true # Ctrl-C
    for _ in $(seq 400); do
        kill -0 "$group" 2>/dev/null || break
        sleep 0.05
    done
fi
kill -KILL -- "-$group" 2>/dev/null || true
wait "$group" && code=0 || code=$?
if [ -z "$ahead" ]; then
    fail "test.sh with a build ahead: the Windows build did not start while the first lane ran"
    sed 's/^/    /' "$scratch/test.log"
elif [ "$niceness" != 19 ]; then
    fail "test.sh with a build ahead: the Windows build ran at priority $niceness, not 19 (the lowest)"
elif kill -0 "$ahead" 2>/dev/null; then
    fail "test.sh with a build ahead: the Windows build ($ahead) still runs after Ctrl-C"
    kill -KILL "$ahead" 2>/dev/null || true
elif [ "$code" != 130 ]; then
    fail "test.sh with a build ahead: status $code, not 130"
    sed 's/^/    /' "$scratch/test.log"
elif check_left "test.sh with a build ahead" "$group"; then
    echo "ok test.sh with a build ahead: it ran at the lowest priority while the first lane ran, and Ctrl-C stopped it"
fi
# --- tools/run.sh, in a scratch copy of the tree ----------------------------
tree="$scratch/tree"
mkdir -p "$tree"
check_copy_tree "$tree"
tree_bin="$tree/build/run/bin"
# The preloaded library: once the program's display is made, it creates the
# file RUN_ENDS_MARK names, and raises the signal RUN_ENDS_RAISE names
# (SEGV, ABRT...). Only the programs make a display: bash, CMake and the
# build ignore it.
cat >"$scratch/ends.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
typedef struct ALLEGRO_DISPLAY ALLEGRO_DISPLAY;
ALLEGRO_DISPLAY *al_create_display(int w, int h)
{
    ALLEGRO_DISPLAY *(*real)(int, int) = (ALLEGRO_DISPLAY * (*)(int, int)) dlsym(RTLD_NEXT, "al_create_display");
    ALLEGRO_DISPLAY *display = real(w, h);
    const char *mark = getenv("RUN_ENDS_MARK"), *name = getenv("RUN_ENDS_RAISE");
    if (display && mark)
        fclose(fopen(mark, "w"));
    for (int s = 1; display && name && s < NSIG; s++)
        if (sigabbrev_np(s) && strcmp(sigabbrev_np(s), name) == 0)
            raise(s);
    return display;
}
C
cc -shared -fPIC -o "$scratch/ends.so" "$scratch/ends.c" -ldl
# The compiler launcher of the scratch build: while the file "hold" exists,
# a compile writes its pid into "held" and never ends, as a long build.
printf '#!/bin/sh\nif [ -e "%s/hold" ]; then echo $$ >"%s/held"; exec tail -f /dev/null; fi\nexec "$@"\n' \
    "$scratch" "$scratch" >"$scratch/launcher"
chmod +x "$scratch/launcher"
# Built once, with no desktop (the program then ends at once).
env -u DISPLAY CMAKE_CXX_COMPILER_LAUNCHER="$scratch/launcher" "$tree/tools/run.sh" skeleton >"$scratch/build.log" 2>&1 || true
[ -x "$tree_bin/skeleton" ] || { fail "run.sh did not build skeleton:"; sed 's/^/    /' "$scratch/build.log"; exit 1; }

# start_x: a virtual X server of this script's own; sets x_pid and x_display.
start_x() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
    x_pid=$!
    own_servers+=" $x_pid"
    for _ in $(seq 600); do
        [ -s "$scratch/display" ] && break
        sleep 0.05
    done
    x_display=":$(tr -dc '0-9' <"$scratch/display")"
}
# The processes of the scratch build's programs, and the held compile.
tree_left() {
    find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$(printf '%s' "$tree_bin" | sed 's/[][*?\\]/\\&/g')/*" \
        -printf '%h\n' 2>/dev/null
    if [ -s "$scratch/held" ] && kill -0 "$(cat "$scratch/held")" 2>/dev/null; then
        echo "the held compile"
    fi
}
start_x
# An archive for build-windows.sh (empty: the build is stopped before
# Allegro is unpacked), which runs only where MinGW-w64 is installed already.
tar -czf "$scratch/allegro-5.2.11.3.tar.gz" -T /dev/null
windows=""
dpkg-query -W -f='${Status}' g++-mingw-w64-x86-64 2>/dev/null | grep -q "ok installed" && windows=yes
# what | signal to the command alone | while (window: the program's window
# is open; build: a compile runs) | status | the command and its arguments
# (@archive: the one above; the sheet tool, which build-windows.sh builds
# first for this machine, is the compile held)
while IFS='|' read -r what how during wanted command; do
    [ -n "$what" ] || continue
    read -ra words <<<"${command//@archive/$scratch/allegro-5.2.11.3.tar.gz}"
    if [[ $command == *build-windows* ]] && [ -z "$windows" ]; then
        echo "skipped $what: MinGW-w64 is not installed"
        continue
    fi
    failed=""
    rm -f "$scratch/mark" "$scratch/held" "$scratch/hold"
    if [ "$during" = build ]; then
        touch "$scratch/hold" "$tree/programs/skeleton/main.cpp" "$tree/data/make_sprite_sheet.cpp"
        ready="$scratch/held"
    else
        ready="$scratch/mark"
    fi
    (exec setsid env --default-signal=INT DISPLAY="$x_display" LD_PRELOAD="$scratch/ends.so" \
        RUN_ENDS_MARK="$scratch/mark" "$tree/${words[0]}" "${words[@]:1}" >"$scratch/run.log" 2>&1) &
    pid=$!
    for _ in $(seq 1200); do
        # (The mark is an empty file; "held" is written after it is made.)
        [ -s "$ready" ] || { [ "$during" = window ] && [ -e "$ready" ]; } && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -s "$ready" ] || { [ "$during" = window ] && [ -e "$ready" ]; }; then
        kill "-$how" "$pid" || true
        # run.sh itself must end within 20 s.
        for _ in $(seq 400); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -0 "$pid" 2>/dev/null && fail "$what: still running 20 s after"
    else
        fail "$what: no $during within 60 s; run.sh wrote:"
        sed 's/^/    /' "$scratch/run.log"
    fi
    rm -f "$scratch/hold"
    left=""
    for _ in $(seq 100); do
        left=$(tree_left)
        [ -z "$left" ] && break
        sleep 0.05
    done
    # shellcheck disable=SC2046 # one pid a word
    kill -KILL -- "-$pid" $(tree_left | grep -v held | sed 's#/proc/##') 2>/dev/null || true
    [ ! -s "$scratch/held" ] || kill -KILL "$(cat "$scratch/held")" 2>/dev/null || true
    code=0
    wait "$pid" || code=$?
    [ -z "$left" ] || fail "$what: left running: ${left//$'\n'/ }"
    [ "$code" = "$wanted" ] || fail "$what: status $code, not $wanted"
    [ -n "$failed" ] || echo "ok $what: status $code, nothing left running"
done <<'CASES'
run.sh, a TERM to it alone, window open|TERM|window|143|tools/run.sh skeleton
run.sh, a HUP to it alone, window open|HUP|window|129|tools/run.sh skeleton
run.sh, an INT to it alone, window open|INT|window|130|tools/run.sh skeleton
run.sh, a TERM to it alone, building|TERM|build|143|tools/run.sh skeleton
build-windows.sh, a HUP to it alone, building|HUP|build|129|tools/build-windows.sh @archive
CASES
# The build that was cut short, finished.
env -u DISPLAY "$tree/tools/run.sh" skeleton >"$scratch/build.log" 2>&1 || true

# How run.sh ends, in both languages (LC_MESSAGES: GTK would warn of a LANG
# this machine lacks): its standard error must be these lines exactly.
#   how: a signal the program raises once its window is open, or "lost": the
#   X server stops then. @display is the server's name.
# how | LC_MESSAGES | status | the lines
while IFS='|' read -r how language wanted says; do
    [ -n "$how" ] || continue
    failed=""
    rm -f "$scratch/mark"
    settings=(DISPLAY="$x_display" LD_PRELOAD="$scratch/ends.so" LANG=C.UTF-8 LC_MESSAGES="$language")
    if [ "$how" = lost ]; then
        start_x
        settings=(DISPLAY="$x_display" LD_PRELOAD="$scratch/ends.so" RUN_ENDS_MARK="$scratch/mark"
                  LANG=C.UTF-8 LC_MESSAGES="$language")
    else
        settings+=(RUN_ENDS_RAISE="$how")
    fi
    env "${settings[@]}" "$tree/tools/run.sh" skeleton >/dev/null 2>"$scratch/err" &
    pid=$!
    if [ "$how" = lost ]; then
        for _ in $(seq 1200); do
            [ -e "$scratch/mark" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        [ -e "$scratch/mark" ] || fail "$how ($language): no window within 60 s"
        kill "$x_pid" || true
    fi
    for _ in $(seq 1200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    code=0
    wait "$pid" || code=$?
    says=${says//@display/$x_display}
    if [ "$code" != "$wanted" ] || [ "$(grep -v 'Gtk-WARNING' "$scratch/err")" != "$says" ]; then
        fail "$how, LC_MESSAGES=$language: status $code (not $wanted), or not the lines wanted:"
        echo "    wanted: $says"
        sed 's/^/    said:   /' "$scratch/err"
    fi
    [ -n "$failed" ] || echo "ok $how, LC_MESSAGES=$language: status $code, $(head -c 90 "$scratch/err")..."
done <<'CASES'
SEGV|C.UTF-8|139|skeleton ended on signal SIGSEGV: a segmentation fault, a read or a write outside the program's memory (a null or dangling pointer, an index out of bounds). See "When a program crashes" in README.md.
SEGV|fr_FR.UTF-8|139|skeleton s'est arrêté sur le signal SIGSEGV : une erreur de segmentation, une lecture ou une écriture hors de la mémoire du programme (un pointeur nul ou périmé, un indice hors limites). Voir « Quand un programme plante » dans README.fr.md.
ABRT|fr_FR.UTF-8|134|skeleton s'est arrêté sur le signal SIGABRT : abandon (une assertion fausse, ou abort()). Voir « Quand un programme plante » dans README.fr.md.
FPE|C.UTF-8|136|skeleton ended on signal SIGFPE: an arithmetic error (an integer division by zero). See "When a program crashes" in README.md.
lost|C.UTF-8|1|ERREUR: connexion perdue avec l'affichage @display
lost|fr_FR.UTF-8|1|ERREUR: connexion perdue avec l'affichage @display
CASES

# Under gdb (--gdb): the same line and status, after the calls that led to
# the crash, down to the line of the lesson.
start_x
env DISPLAY="$x_display" LD_PRELOAD="$scratch/ends.so" RUN_ENDS_RAISE=SEGV LANG=C.UTF-8 \
    "$tree/tools/run.sh" --gdb skeleton >"$scratch/out" 2>"$scratch/err" </dev/null && code=0 || code=$?
if [ "$code" = 139 ] && grep -q "^#.* in main[ (].* at .*/programs/skeleton/main\.cpp:[0-9]" "$scratch/out" &&
    grep -q "^skeleton ended on signal SIGSEGV: a segmentation fault" "$scratch/err"; then
    echo "ok run.sh --gdb: status 139, the calls down to $(grep -o 'programs/skeleton/main\.cpp:[0-9]*' "$scratch/out" | head -n 1)"
else
    fail "run.sh --gdb: status $code (not 139), or no frame in programs/skeleton/main.cpp, or not the crash's line:"
    tail -n 5 "$scratch/out" "$scratch/err" | sed 's/^/    /'
fi
exit "$status"

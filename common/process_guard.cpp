// Two guards every program gets from common/, without a line of its own:
// they run before main(), from the initialiser at the bottom of this file.
//
// 1. Standard streams that are closed. A program started as
//    "./key_limiter >&-" has no descriptor 1. The next file or socket it
//    opens takes the lowest free number, 1: on Linux that is the library's
//    connection to the X server, and printf() would then write into it and
//    hang the program. So descriptors 0, 1 and 2 that are closed are opened
//    on /dev/null first: output goes nowhere, and nothing else takes them.
//
// 2. The X server going away (logging out, Xwayland stopping). The library
//    sets no handler for a lost connection, so Xlib's own runs: it calls
//    exit() from whichever thread noticed, and the library's shutdown then
//    races the main loop, which is still polling (assertions, crashes,
//    threads waiting for each other for ever). Here the handler writes one
//    line, "<error title>: connexion perdue avec l'affichage :0", and ends
//    the process at once with status 1, without the library's shutdown:
//    with no display left there is nothing to release.
#include "fatal_error.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(ALLEGRO_WITH_XWINDOWS)
#include <allegro5/allegro_native_dialog.h>
#include <X11/Xlib.h>
#endif

#if !defined(_WIN32)
static void open_closed_streams()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1)
            continue; // open: leave it alone
        // open() returns the lowest free descriptor, which is fd itself.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened != -1)
            close(opened);
    }
}
#endif

#if defined(ALLEGRO_WITH_XWINDOWS)
static int display_lost(Display *display)
{
    // Two threads (the program's and the library's event thread) may notice
    // the loss together: the first writes the line and ends the process,
    // the other waits for that end.
    static std::atomic_flag reported = ATOMIC_FLAG_INIT;
    if (reported.test_and_set()) {
        for (;;)
            pause();
    }
    const char *name = display ? DisplayString(display) : "";
    char line[256];
    int length = std::snprintf(line, sizeof line, "%s: connexion perdue avec l'affichage %s\n",
                               fatal_error_title, name);
    if (length > 0) {
        // snprintf cut a longer line to fit: write what it kept.
        size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        ssize_t written = write(2, line, size);
        (void)written; // nothing more can be done if standard error fails
    }
    // _exit(), not exit(): exit() would run the library's shutdown, which
    // talks to the server that is gone and waits for the library's threads.
    _exit(1);
}

static void guard_display_connection()
{
    XSetIOErrorHandler(display_lost);
}

// GTK, which draws the native dialogs, puts its own handler in place when the
// dialog addon starts it (it prints a message and ends the process). The
// build routes the programs' calls of al_init_native_dialog_addon() through
// here (the linker's --wrap), so that ours is put back afterwards.
extern "C" bool __real_al_init_native_dialog_addon(void);
extern "C" bool __wrap_al_init_native_dialog_addon(void)
{
    bool started = __real_al_init_native_dialog_addon();
    guard_display_connection();
    return started;
}
#else
static void guard_display_connection() {}
#endif

static bool guard_process()
{
#if !defined(_WIN32)
    open_closed_streams();
#endif
    guard_display_connection();
    return true;
}

// Runs before main(): the initialiser of a variable at file scope.
[[maybe_unused]] static const bool process_guarded = guard_process();

// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "fatal_error.h"

#include <allegro5/allegro_native_dialog.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

static void ignore_closed_pipes()
{
#if defined(SIGPIPE) // not on Windows, which has no such signal
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void fatal_error(const char *message)
{
    // The box belongs to the program's window when there is one, so that it
    // shows above it. Before al_init() has succeeded the library has no
    // state to ask, and before the display exists no display is current:
    // the box then has no owner.
    ALLEGRO_DISPLAY *owner = NULL;
    if (al_is_system_installed())
        owner = al_get_current_display();

    // A box needs a desktop. Where none can be reached (no X server, a
    // remote shell) the box cannot show, so the failure also goes to the
    // terminal, first.
    //
    // Standard error may be a pipe that nobody reads any more
    // ("program 2>&1 | true"): writing into it would raise SIGPIPE, which
    // ends the process before the box. Ignored, it only makes the write fail.
    ignore_closed_pipes();
    std::fprintf(stderr, "%s: %s\n", fatal_error_title, message);
    std::fflush(stderr);

    // The box is drawn by a toolkit (GTK on Linux) that has to use the same
    // kind of window as the program's display, and initialising the dialog
    // addon is what tells it so. Without it, on a Wayland desktop GTK starts
    // on Wayland, and a box owned by the display (an X11 window) crashes the
    // program. If it fails, the box is still tried: the line above is out.
    if (al_is_system_installed())
        al_init_native_dialog_addon();

    // The message is the box's heading and its only text. The body text is
    // "" rather than NULL: some builds of the library assert on NULL.
    // No button list (a single OK) and flags 0 (a plain informative box:
    // on Windows the library asks for the information icon, an "i", where
    // ALLEGRO_MESSAGEBOX_ERROR would ask for the error one).
    al_show_native_message_box(owner, fatal_error_title, message, "", NULL, 0);

    // exit() runs the library's shutdown, registered by al_init(): it
    // releases the display and everything else set up before the failure.
    std::exit(1);
}

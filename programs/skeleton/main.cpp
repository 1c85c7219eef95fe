// skeleton: the frame that every interactive program here follows.
//
// Shows:   start the library, install the keyboard, open an 800 x 600
//          window, poll the keyboard until Escape, close the window.
// Keys:    Escape ends the program. Nothing else has any effect, and the
//          window's close button does nothing: the program reads no events.
// Watch:   the window stays black (or whatever a new window shows): nothing
//          is drawn. Press other keys, click the close button: it goes on.
// Files:   none.
// Loop:    no pause: the loop spins and keeps one processor core busy; that
//          is the price of polling without a rest.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include "fatal_error.h"

const char fatal_error_title[] = "ERREUR";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    // Every step is checked as soon as it returns: a failed one goes to
    // fatal_error, which says which step failed and ends the program.
    if (!al_init()) // starts the library, which shuts itself down at exit
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");

    // Loop ------------------------------------------------------------------
    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        // Input: a snapshot of the whole keyboard, taken once per pass. It
        // says which keys are down now, not which were pressed since.
        al_get_keyboard_state(&keyboard);

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    // Destroy what we made. The keyboard and the library itself are shut
    // down by the exit hook that al_init() registered.
    al_destroy_display(display);
    return 0;
}

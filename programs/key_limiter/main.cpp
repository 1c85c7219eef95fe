// key_limiter: report a held key a limited number of times per press.
//
// Shows:   polling the keyboard state gives "is it down now?", once per
//          pass, thousands of times a second. key_down_limited turns that
//          into "report it at most N times per press", with a counter per
//          key that starts again when the key is seen up.
// Keys:    hold an arrow key and watch the terminal: Up is reported once per
//          press, Right twice, Down three times, Left ten times. Release and
//          press again for more. Escape quits.
// Watch:   however long you hold a key, its lines stop at its limit, and all
//          of them appear at once: they come on consecutive passes. The
//          window stays empty: it is only there to take the keyboard.
// Files:   none; writes to standard output.
// Loop:    no pause: the loop spins and keeps one processor core busy.
#include <allegro5/allegro.h>

#include <cstdio>

#include "fatal_error.h"
#include "key_down_limited.h"

const char fatal_error_title[] = "Erreur";

const int display_width = 800;
const int display_height = 600;

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("install keyboard");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("display");

    // Loop ------------------------------------------------------------------
    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        // Input: one snapshot, which every test of this pass reads.
        al_get_keyboard_state(&keyboard);

        // Update: each arrow key with its own limit of reports per press; a
        // report is one line on the terminal.
        if (key_down_limited(&keyboard, ALLEGRO_KEY_UP, 1))
            printf("touche UP pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_RIGHT, 2))
            printf("touche RIGHT pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_DOWN, 3))
            printf("touche DOWN pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_LEFT, 10))
            printf("touche LEFT pressee\n");

        // Escape goes through the same routine: its first report ends the loop.
        if (key_down_limited(&keyboard, ALLEGRO_KEY_ESCAPE, 1))
            break;
    }

    // Teardown --------------------------------------------------------------
    al_destroy_display(display);
    return 0;
}

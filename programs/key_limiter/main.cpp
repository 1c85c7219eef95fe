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
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include <cstdio>

#include "fatal_error.h"
#include "key_down_limited.h"

const char fatal_error_title[] = "Erreur";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// How many times one press of each key is reported, at most.
constexpr int up_limit = 1;
constexpr int right_limit = 2;
constexpr int down_limit = 3;
constexpr int left_limit = 10;
constexpr int escape_limit = 1; // its first report ends the program

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    if (!al_init()) // starts the library, which shuts itself down at exit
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
        if (key_down_limited(&keyboard, ALLEGRO_KEY_UP, up_limit))
            printf("touche UP pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_RIGHT, right_limit))
            printf("touche RIGHT pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_DOWN, down_limit))
            printf("touche DOWN pressee\n");
        if (key_down_limited(&keyboard, ALLEGRO_KEY_LEFT, left_limit))
            printf("touche LEFT pressee\n");

        // Escape goes through the same routine: its first report ends the loop.
        if (key_down_limited(&keyboard, ALLEGRO_KEY_ESCAPE, escape_limit))
            break;
    }

    // Teardown --------------------------------------------------------------
    al_destroy_display(display);
    return 0;
}

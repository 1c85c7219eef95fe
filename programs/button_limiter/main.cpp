// button_limiter: report a held mouse button a limited number of times per
// press, when the number of buttons is known only at run time.
//
// Shows:   asking the library how many buttons the mouse has, and a table of
//          counters sized from that answer, made on first use and freed at
//          the end.
// Keys:    hold any mouse button over the window and watch the terminal: each
//          button is reported twice per press, with its number (1 left,
//          2 right, 3 middle, then the extra buttons). Hold several at once.
//          Escape quits.
// Watch:   both lines of one press appear at once: they come on two
//          consecutive passes. A button pressed outside the window is not
//          seen.
// Files:   none; writes to standard output.
// Loop:    no pause: the loop spins and keeps one processor core busy.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>

#include "fatal_error.h"
#include "mouse_button_down_limited.h"

const char fatal_error_title[] = "Erreur";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// How many times one press of a button is reported, at most.
constexpr int button_limit = 2;

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    // This program installs the mouse before the keyboard.
    if (!al_init()) // starts the library, which shuts itself down at exit
        fatal_error("allegro init");
    if (!al_install_mouse())
        fatal_error("install mouse");
    if (!al_install_keyboard())
        fatal_error("install clavier");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("display");
    int button_count = al_get_mouse_num_buttons();

    // Loop ------------------------------------------------------------------
    ALLEGRO_MOUSE_STATE mouse;
    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        // Input: the mouse first; its buttons are numbered from 1.
        al_get_mouse_state(&mouse);

        // Update: every button, in order, at most button_limit times per
        // press; a report is one line on the terminal.
        for (int i = 1; i <= button_count; i++)
            if (mouse_button_down_limited(&mouse, i, button_limit))
                printf("boutons %d presse\n", i);

        // Then the keyboard: Escape, by a plain test, ends the loop.
        al_get_keyboard_state(&keyboard);
        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    // The display, then the routine's table of counters. free(NULL) does
    // nothing, so this is right even if no button was ever tested.
    al_destroy_display(display);
    free(button_repeat_counts);
    return 0;
}

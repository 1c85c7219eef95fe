// my_program: one line on the technique this program shows.
//
// Shows:   what a learner sees and which library calls do it.
// Keys:    the controls, and Escape quits.
// Watch:   what to look at, and what to try.
// Files:   none, or the files it reads from the folder it is started in.
// Loop:    no pause (it keeps one core busy), or paced by al_rest().
//
// To start a program from this template: copy this folder to
// programs/<name>/, rename my_program above, and add its line to
// programs/programs.list (name, console or windowed, addons, data files,
// what it shows, controls, what to try).
#include <allegro5/allegro.h>

#include "fatal_error.h"

// The title of this program's error box.
const char fatal_error_title[] = "ERREUR";

const int display_width = 800;
const int display_height = 600;

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    // Check each step as soon as it returns.
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");

    // Loop ------------------------------------------------------------------
    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        // Input: one snapshot of each device for the whole pass.
        al_get_keyboard_state(&keyboard);

        // Update: the program's state, from the snapshots.

        // Draw and show: the whole picture, then one flip.
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_flip_display();

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    // What we made, in reverse order; the library shuts itself down at exit.
    al_destroy_display(display);
    return 0;
}

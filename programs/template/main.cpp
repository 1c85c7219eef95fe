// my_program: one line on the technique this program shows.
//
// Shows:   what a learner sees and which library calls do it.
// Keys:    the controls, and Escape quits.
// Watch:   what to look at, and what to try.
// Files:   none, or the files it reads from the folder it is started in.
// Loop:    no pause (it keeps one core busy), or paced by al_rest().
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// To start a program from this template: tools/program.sh new <name>
// [addon ...] copies this folder to programs/<name>/, puts the name in
// place of my_program above, and adds its line to programs/programs.list:
// twelve fields, separated by " | ": the name, console or windowed, its
// addons (primitives for the al_draw_* shapes, image for al_load_bitmap,
// font for text...), its data files, what it shows, its controls, what to
// try, the gallery's caption, the gallery's steps, and in French what it
// shows, its controls and what to try, each text left "(to write)" for you
// to write. The list's header explains each field. Each step you check
// gets its line in programs/startup.list (its header shows this template's
// three, which the command adds). "Changing a program" in README.md, and
// "Modifier un programme" in README.fr.md, say the rest.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include "fatal_error.h"

// The title of this program's error box.
const char fatal_error_title[] = "ERREUR";

// The window's size, in pixels. Name every size, limit, colour and speed
// here, at the top, so that each can be changed in one place.
constexpr int display_width = 800;
constexpr int display_height = 600;

// A colour as al_map_rgb takes it: red, green and blue, each from 0 (none)
// to 255 (full).
struct rgb {
    int red, green, blue;
};
constexpr rgb background_colour = {0, 0, 0}; // black

// The library's colour for one of ours. al_map_rgb works once al_init() has
// started the library, so colours are made where they are drawn.
static ALLEGRO_COLOR map_rgb(rgb colour)
{
    return al_map_rgb(colour.red, colour.green, colour.blue);
}

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    // Check each step as soon as it returns.
    if (!al_init()) // starts the library, which shuts itself down at exit
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    // An addon named in the program's line starts here, checked the same
    // way, for example (with #include <allegro5/allegro_primitives.h>):
    //     if (!al_init_primitives_addon())
    //         fatal_error("al_init_primitives_addon()");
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
        al_clear_to_color(map_rgb(background_colour));
        al_flip_display();

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    // What we made, in reverse order; the library shuts itself down at exit.
    al_destroy_display(display);
    return 0;
}

// hello_window: the first visible program.
//
// Shows:   open an 800 x 600 window, give it a title, paint it red, show
//          it for five seconds, close it.
// Keys:    none. No input device is installed and no event is read, so keys,
//          buttons and the window's close button change nothing: the program
//          always ends by itself after five seconds.
// Watch:   the title "Premier programme !" in the window's title bar, and
//          the red picture, drawn and shown once before the program sleeps.
// Files:   none.
// Loop:    none: one picture, one flip, then al_rest(5.0); the processor is
//          idle while the program sleeps.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include "fatal_error.h"

const char fatal_error_title[] = "ERREUR";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// A colour as al_map_rgb takes it: red, green and blue, each from 0 (none)
// to 255 (full).
struct rgb {
    int red, green, blue;
};
constexpr rgb window_colour = {255, 0, 0}; // red

// How long the picture stays on the screen, in seconds.
constexpr double show_seconds = 5.0;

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
    if (!al_init()) // starts the library, which shuts itself down at exit
        fatal_error("al_init()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("creation display");
    // A title needs the window, so it comes after al_create_display.
    al_set_window_title(display, "Premier programme !");

    // Draw and show ---------------------------------------------------------
    // Drawing goes to a hidden back buffer, which al_create_display made the
    // target. al_flip_display shows it: paint all of it, then flip once.
    al_clear_to_color(map_rgb(window_colour));
    al_flip_display();

    // The window keeps showing the picture while the program sleeps.
    al_rest(show_seconds);

    // Teardown --------------------------------------------------------------
    al_destroy_display(display);
    return 0;
}

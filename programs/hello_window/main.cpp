// hello_window: the first visible program.
//
// Shows:   open an 800 x 600 window, give it a title, paint it red, show
//          it for five seconds, close it.
// Keys:    none. No input device is installed and no event is read, so keys,
//          buttons and the window's close button change nothing: the program
//          always ends by itself after five seconds.
// Watch:   the title "Premier programme !"; the picture is drawn and shown
//          once (one flip), then the program sleeps.
// Files:   none.
// Loop:    none: one picture, one flip, then al_rest(5.0); the processor is
//          idle while the program sleeps.
#include <allegro5/allegro.h>

#include "fatal_error.h"

const char fatal_error_title[] = "ERREUR";

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up.
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        fatal_error("creation display");

    // The title is set on the window once it exists.
    al_set_window_title(display, "Premier programme !");

    // Right after al_create_display the drawing target is the new window's
    // back buffer: paint all of it red, then show it with one flip.
    al_clear_to_color(al_map_rgb(255, 0, 0));
    al_flip_display();

    // Sleep five seconds; the window keeps showing the red picture.
    al_rest(5.0);

    // Teardown.
    al_destroy_display(display);
    return 0;
}

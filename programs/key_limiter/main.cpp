// key_limiter: report a held key a limited number of times per press.
//
// Shows:   polling the keyboard state gives "is it down now?", once per
//          pass, thousands of times a second. key_down_limited turns that
//          into "report it at most N times per press", with a counter per
//          key that starts again when the key is seen up.
// Keys:    hold an arrow key and watch the terminal: Up is reported once per
//          press, Right twice, Down three times, Left ten times. Release and
//          press again for more. Escape quits.
// Watch:   the lines of one press come on consecutive passes, so they all
//          appear at once. The window stays empty: it is only there to take
//          the keyboard.
// Files:   none; writes to standard output.
// Loop:    no pause: the loop spins and keeps one processor core busy.
#include <allegro5/allegro.h>

#include <cstdio>

#include "fatal_error.h"
#include "key_down_limited.h"

const char fatal_error_title[] = "Erreur";

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up.
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("install keyboard");
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        fatal_error("display");

    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        al_get_keyboard_state(&keyboard);

        // Each arrow key with its own limit of reports per press.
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

    // Teardown.
    al_destroy_display(display);
    return 0;
}

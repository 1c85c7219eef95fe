// box_overlap: does a square overlap a rectangle?
//
// Shows:   the overlap test of two boxes (four comparisons), and drawing
//          only when something changed.
// Keys:    move the pointer: a 40 x 40 square follows it, red while it
//          overlaps the blue rectangle (edges that touch count), green
//          otherwise. Escape quits.
// Watch:   bring the square's edge exactly onto the rectangle's edge: red;
//          one pixel away: green. The rectangle is the same on every run:
//          the random generator is never seeded. Rest the pointer: nothing
//          is drawn until it moves again.
// Files:   none.
// Loop:    no pause: the loop spins and keeps one processor core busy, but
//          draws and flips only in passes where the pointer moved.
#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <cstdlib>

#include "boxes_overlap.h"
#include "fatal_error.h"

const char fatal_error_title[] = "Erreur";

const int display_width = 800;
const int display_height = 600;
const int square_side = 40;

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    if (!al_install_mouse())
        fatal_error("al_install_mouse()");
    if (!al_init_primitives_addon()) // al_draw_filled_rectangle
        fatal_error("al_init_primitives_addon()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");

    // The rectangle: 100 to 299 pixels a side, wholly inside the display.
    int rect_w = rand() % 200 + 100;
    int rect_h = rand() % 200 + 100;
    int rect_x = rand() % (display_width - rect_w);
    int rect_y = rand() % (display_height - rect_h);

    // Loop ------------------------------------------------------------------
    // Where the pointer was at the last drawing; -1 is "never drawn".
    int last_mx = -1;
    int last_my = -1;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    for (;;) {
        // Input: one snapshot of each device for the whole pass.
        al_get_keyboard_state(&keyboard);
        al_get_mouse_state(&mouse);
        int mx = mouse.x;
        int my = mouse.y;

        // Update, draw and show, only when the pointer has moved since the
        // last drawing: the square's colour from the test, the rectangle,
        // the square on top, then one flip.
        if (mx != last_mx || my != last_my) {
            last_mx = mx;
            last_my = my;
            al_clear_to_color(al_map_rgb(0, 0, 0));
            ALLEGRO_COLOR square_colour = boxes_overlap(mx, my, square_side, rect_x, rect_y, rect_w, rect_h)
                                              ? al_map_rgb(255, 0, 0)  // overlapping: red
                                              : al_map_rgb(0, 255, 0); // apart: green
            al_draw_filled_rectangle(rect_x, rect_y, rect_x + rect_w, rect_y + rect_h, al_map_rgb(0, 0, 255));
            al_draw_filled_rectangle(mx, my, mx + square_side, my + square_side, square_colour);
            al_flip_display();
        }

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    al_destroy_display(display);
    return 0;
}

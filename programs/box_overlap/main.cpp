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
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <cstdlib>

#include "boxes_overlap.h"
#include "fatal_error.h"

const char fatal_error_title[] = "Erreur";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// The square that follows the pointer, and the rectangle's sides: from
// rect_min_side to rect_min_side + rect_side_range - 1 pixels (100 to 299).
constexpr int square_side = 40;
constexpr int rect_min_side = 100;
constexpr int rect_side_range = 200;

// A colour as al_map_rgb takes it: red, green and blue, each from 0 (none)
// to 255 (full).
struct rgb {
    int red, green, blue;
};
constexpr rgb background_colour = {0, 0, 0};  // black
constexpr rgb rectangle_colour = {0, 0, 255}; // blue
constexpr rgb apart_colour = {0, 255, 0};     // green: the square is apart
constexpr rgb overlap_colour = {255, 0, 0};   // red: the two overlap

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
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    if (!al_install_mouse())
        fatal_error("al_install_mouse()");
    if (!al_init_primitives_addon()) // al_draw_filled_rectangle
        fatal_error("al_init_primitives_addon()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");

    // The rectangle: a random size and place, wholly inside the display.
    int rect_w = rand() % rect_side_range + rect_min_side;
    int rect_h = rand() % rect_side_range + rect_min_side;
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
            al_clear_to_color(map_rgb(background_colour));
            rgb square =
                boxes_overlap(mx, my, square_side, rect_x, rect_y, rect_w, rect_h) ? overlap_colour : apart_colour;
            ALLEGRO_COLOR square_colour = map_rgb(square);
            al_draw_filled_rectangle(rect_x, rect_y, rect_x + rect_w, rect_y + rect_h, map_rgb(rectangle_colour));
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

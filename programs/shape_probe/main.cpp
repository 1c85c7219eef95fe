// shape_probe: is the mouse pointer inside a triangle?
//
// Shows:   a point-in-triangle test by the signs of three edge cross
//          products, run on every pass against the pointer's position.
// Keys:    move the pointer over the triangle: while it is inside (edges and
//          corners count) the triangle flickers through random colours; when
//          it leaves, it keeps the last one. Enter draws a new random
//          triangle (hold it for a new one on every pass). Escape quits.
// Watch:   every run starts with the same triangle: the random generator is
//          never seeded. Put the pointer exactly on an edge or a corner: it
//          counts as inside. Press Enter a few times: the corners come in
//          either order around the triangle, and the test works for both.
// Files:   none.
// Loop:    no pause: the loop spins and keeps one processor core busy. The
//          whole picture is drawn again before every flip, because the back
//          buffer is not promised to survive a flip.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <cstdlib>

#include "fatal_error.h"
#include "point_in_triangle.h"

const char fatal_error_title[] = "Erreur";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// A colour as al_map_rgb takes it: red, green and blue, each from 0 (none)
// to 255 (full). The triangle's colours are random: each part one of
// colour_levels values, 0 to 255.
struct rgb {
    int red, green, blue;
};
constexpr rgb background_colour = {0, 0, 0}; // black
constexpr int colour_levels = 256;

// The library's colour for one of ours. al_map_rgb works once al_init() has
// started the library, so colours are made where they are drawn.
static ALLEGRO_COLOR map_rgb(rgb colour)
{
    return al_map_rgb(colour.red, colour.green, colour.blue);
}

// A random colour: three draws, in the order blue, green, red.
static ALLEGRO_COLOR random_colour()
{
    int blue = rand() % colour_levels;
    int green = rand() % colour_levels;
    int red = rand() % colour_levels;
    return al_map_rgb(red, green, blue);
}

// Picks a new random triangle and a random colour, which it hands back: nine
// draws of rand() in all. The first corner lies in the lower left quarter,
// the second in the lower right one, the third anywhere in the upper half.
//
// It also clears the display and draws the triangle. The loop draws the
// whole picture again before every flip anyway, so a program of your own
// can leave those two calls out; this one keeps them, as its first form did.
static void new_triangle(int *x1, int *y1, int *x2, int *y2, int *x3, int *y3, ALLEGRO_COLOR *colour)
{
    al_clear_to_color(map_rgb(background_colour));
    *x1 = (rand() % display_width) / 2;                       // 0 to 399
    *y1 = (rand() % display_height) / 2 + display_height / 2; // 300 to 599
    *x2 = (rand() % display_width) / 2 + display_width / 2;   // 400 to 799
    *y2 = (rand() % display_height) / 2 + display_height / 2; // 300 to 599
    *x3 = rand() % display_width;                             // 0 to 799
    *y3 = (rand() % display_height) / 2;                      // 0 to 299
    *colour = random_colour();
    al_draw_filled_triangle(*x1, *y1, *x2, *y2, *x3, *y3, *colour);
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
    if (!al_init_primitives_addon()) // al_draw_filled_triangle
        fatal_error("al_init_primitives_addon()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");

    // The picture: the triangle's corners and its current colour.
    int x1, y1, x2, y2, x3, y3;
    ALLEGRO_COLOR colour;
    new_triangle(&x1, &y1, &x2, &y2, &x3, &y3, &colour);

    // Loop ------------------------------------------------------------------
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    for (;;) {
        // Input: one snapshot of each device for the whole pass.
        al_get_keyboard_state(&keyboard);
        al_get_mouse_state(&mouse);

        // Update: Enter gives a new triangle; a pointer inside, a new colour.
        if (al_key_down(&keyboard, ALLEGRO_KEY_ENTER))
            new_triangle(&x1, &y1, &x2, &y2, &x3, &y3, &colour);
        if (point_in_triangle(mouse.x, mouse.y, x1, y1, x2, y2, x3, y3))
            colour = random_colour();

        // Draw and show: the whole picture, then one flip.
        al_clear_to_color(map_rgb(background_colour));
        al_draw_filled_triangle(x1, y1, x2, y2, x3, y3, colour);
        al_flip_display();

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    al_destroy_display(display);
    return 0;
}

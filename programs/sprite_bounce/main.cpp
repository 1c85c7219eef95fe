// sprite_bounce: cut a sprite sheet into frames, then animate one sprite
// that bounces off the edges of the window.
//
// Shows:   slicing a sheet into 32 frames of 64 x 64 pixels, each with its
//          own background colour made transparent; a sprite record on the
//          heap; an animation that steps one frame every few passes; moving
//          at a speed per axis and bouncing off the four walls.
// Keys:    Escape ends the program (hold it until the next pass sees it).
// Watch:   every bounce picks a new speed for the axis that hit the wall
//          (always away from it) and a new animation rate and direction, so
//          the coin spins faster, slower, or the other way. Start it in a
//          folder without the sheet: the error box names al_load_bitmap().
// Files:   reads "all_sprites.bmp" from the folder it is started in: a BMP
//          of at least 512 x 256 pixels, 8 cells of 64 x 64 across and 4
//          down; the top-left pixel of each cell is its background colour.
//          At most 4096 x 4096: the library makes the whole picture in
//          memory, 4 bytes a pixel (64 MB there), before it reads a pixel,
//          so a larger size in the header is refused before loading, as is
//          a file cut short or anything but a file (sheet_check.h).
// Loop:    paced by al_rest(1.0 / passes_per_second), 1/60 s, after each
//          flip: each pass takes its drawing time plus 1/60 s, so it runs a
//          little under 60 passes a second (about 54 under a virtual X
//          server here) and leaves the processor mostly idle.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <cstdlib>
#include <ctime>

#include "fatal_error.h"
#include "sheet_check.h"

const char fatal_error_title[] = "ERREUR";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

// The sprite sheet and its frames.
constexpr int frame_size = 64;                               // a frame, and a cell of the sheet, is 64 x 64
constexpr int frames_per_row = 8;                            // cells across the sheet
constexpr int frame_total = 32;                              // 4 rows of 8 cells
constexpr int sheet_min_width = frames_per_row * frame_size; // 512
constexpr int sheet_min_height = (frame_total / frames_per_row) * frame_size; // 256

// The speeds: the sprite moves at most max_speed pixels per pass along each
// axis; its animation steps one frame every 1 to max_frame_delay passes; the
// loop rests 1 / passes_per_second after each pass.
constexpr float max_speed = 3.0f;
constexpr int max_frame_delay = 3;
constexpr double passes_per_second = 60.0;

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

// The sprite: where it is, how it moves, and where it is in its animation.
struct sprite_record {
    float x, y;          // top-left corner on the display, in pixels
    float dx, dy;        // displacement per pass; positive is right, down
    int width, height;   // used by the wall tests
    int current_frame;   // index into frames of the frame drawn
    int frame_count;     // frames in the cycle
    int frame_tick;      // passes counted towards the next frame step
    int frame_delay;     // passes per frame step, 1 to 3
    int frame_direction; // -1 plays backwards, +1 forwards
};

// A random fraction from 0 to 1, in single precision. The cast makes the
// division one of floats: rand() / RAND_MAX alone would divide integers and
// give 0 almost every time.
static float random_fraction()
{
    return rand() / static_cast<float>(RAND_MAX);
}

// Cuts the sheet into frame_total frames of frame_size x frame_size pixels.
// Frame i is the cell in column i % 8 and row i / 8. The top-left pixel of
// each cell is its background colour, which becomes transparent in that
// frame only. Returns false as soon as a frame cannot be created.
static bool recup_sprite(ALLEGRO_BITMAP *sheet, ALLEGRO_BITMAP *frames[])
{
    for (int i = 0; i < frame_total; i++) {
        ALLEGRO_BITMAP *frame = al_create_bitmap(frame_size, frame_size);
        if (!frame)
            return false;

        // Draw into the new frame: copy cell i of the sheet over all of it.
        al_set_target_bitmap(frame);
        int sx = (i % frames_per_row) * frame_size;
        int sy = (i / frames_per_row) * frame_size;
        al_draw_bitmap_region(sheet, sx, sy, frame_size, frame_size, 0, 0, 0);
        frames[i] = frame;

        // Every pixel of the cell's background colour becomes transparent.
        ALLEGRO_COLOR mask = al_get_pixel(frame, 0, 0);
        al_convert_mask_to_alpha(frame, mask);
    }
    return true; // the target is still the last frame; the caller resets it
}

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up --------------------------------------------------------------
    // A new seed on every run, so every run moves differently.
    srand(time(NULL));
    if (!al_init()) // starts the library, which shuts itself down at exit
        fatal_error("al_init()");
    if (!al_init_image_addon()) // lets al_load_bitmap read BMP files
        fatal_error("al_init_image_addon()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
    if (!display)
        fatal_error("al_create_display()");
    // The library is handed only a sheet it can read whole, without waiting
    // on a pipe or making a huge picture first (sheet_check.h).
    switch (check_sheet("all_sprites.bmp")) {
    case sheet_not_a_file:
        fatal_error("al_load_bitmap()");
    case sheet_too_large:
        fatal_error("all_sprites.bmp : image trop grande (4096 x 4096 maximum)");
    case sheet_cut_short:
        fatal_error("all_sprites.bmp : fichier incomplet (pixels manquants)");
    case sheet_readable:
        break;
    }
    ALLEGRO_BITMAP *sheet = al_load_bitmap("all_sprites.bmp");
    if (!sheet)
        fatal_error("al_load_bitmap()");
    // A smaller sheet would leave cells partly outside it: say so plainly.
    if (al_get_bitmap_width(sheet) < sheet_min_width || al_get_bitmap_height(sheet) < sheet_min_height)
        fatal_error("all_sprites.bmp : image trop petite (512 x 256 minimum)");
    ALLEGRO_BITMAP *frames[frame_total];
    if (!recup_sprite(sheet, frames))
        fatal_error("recup_sprite()");
    al_set_target_backbuffer(display); // draw on the window again
    // The sheet is no longer needed, but this program leaves it to the
    // library's shutdown at exit. In a program of your own, destroy it here
    // with al_destroy_bitmap(sheet) to give its memory back at once.

    // The sprite record, filled with six random draws in this order:
    // position, speed, then animation rate and direction.
    sprite_record *sprite = static_cast<sprite_record *>(malloc(sizeof *sprite));
    if (!sprite)
        fatal_error("malloc()");
    sprite->x = rand() % (display_width - frame_size);            // 0 to 735
    sprite->y = rand() % (display_height - frame_size);           // 0 to 535
    sprite->dx = random_fraction() * (2 * max_speed) - max_speed; // -3 to 3
    sprite->dy = random_fraction() * (2 * max_speed) - max_speed;
    sprite->width = frame_size;
    sprite->height = frame_size;
    sprite->current_frame = 0;
    sprite->frame_count = frame_total;
    sprite->frame_tick = 0;
    sprite->frame_delay = rand() % max_frame_delay + 1; // 1 to 3
    sprite->frame_direction = (rand() % 2) * 2 - 1;     // -1 or +1

    // Loop ------------------------------------------------------------------
    // One pass, then a rest of 1 / passes_per_second (1/60 s).
    ALLEGRO_KEYBOARD_STATE keyboard;
    for (;;) {
        // Input: one snapshot of the keyboard for the whole pass.
        al_get_keyboard_state(&keyboard);

        // Update: the animation steps one frame every frame_delay passes.
        // Adding frame_count before the % keeps the operand positive, so
        // frame 0 steps back to frame 31.
        sprite->frame_tick = (sprite->frame_tick + 1) % sprite->frame_delay;
        if (sprite->frame_tick == 0)
            sprite->current_frame =
                (sprite->current_frame + sprite->frame_count + sprite->frame_direction) % sprite->frame_count;

        // Move, then bounce. A sprite exactly on a wall has not crossed it.
        sprite->y += sprite->dy;
        sprite->x += sprite->dx;
        bool bounced = false;
        if (sprite->x < 0) {
            sprite->x = 0;
            sprite->dx = random_fraction() * max_speed; // 0 to 3: to the right
            bounced = true;
        } else if (sprite->x + sprite->width > display_width) {
            sprite->x = display_width - sprite->width;
            sprite->dx = random_fraction() * -max_speed; // -3 to 0: to the left
            bounced = true;
        }
        if (sprite->y < 0) {
            sprite->y = 0;
            sprite->dy = random_fraction() * max_speed; // downwards
            bounced = true;
        } else if (sprite->y + sprite->height > display_height) {
            sprite->y = display_height - sprite->height;
            sprite->dy = random_fraction() * -max_speed; // upwards
            bounced = true;
        }
        // Any bounce, on one wall or two, picks one new animation.
        if (bounced) {
            sprite->frame_delay = rand() % max_frame_delay + 1;
            sprite->frame_direction = (rand() % 2) * 2 - 1;
        }

        // Draw and show: black background, then the frame, whose
        // transparent pixels let the black show through; then the rest.
        al_clear_to_color(map_rgb(background_colour));
        al_draw_bitmap(frames[sprite->current_frame], sprite->x, sprite->y, 0);
        al_flip_display();
        al_rest(1.0 / passes_per_second);

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown --------------------------------------------------------------
    // The frames before the display they belong to, then the record.
    for (int i = 0; i < frame_total; i++)
        al_destroy_bitmap(frames[i]);
    al_destroy_display(display);
    free(sprite);
    return 0;
}

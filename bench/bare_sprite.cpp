// Baseline for sprite_bounce: the same library calls in the same order
// (load, 32 frames cut and masked, then clear, draw, flip and rest per
// pass), with the sprite moving in a plain line. Built linked with what
// sprite_bounce links (bench/CMakeLists.txt).
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

int main()
{
    if (!al_init() || !al_init_image_addon() || !al_install_keyboard())
        return 1;
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    ALLEGRO_BITMAP *sheet = display ? al_load_bitmap("all_sprites.bmp") : nullptr;
    if (!sheet)
        return 1;
    ALLEGRO_BITMAP *frames[32];
    for (int i = 0; i < 32; i++) {
        frames[i] = al_create_bitmap(64, 64);
        if (!frames[i])
            return 1;
        al_set_target_bitmap(frames[i]);
        al_draw_bitmap_region(sheet, static_cast<float>((i % 8) * 64), static_cast<float>((i / 8) * 64), 64, 64, 0, 0,
                              0);
        al_convert_mask_to_alpha(frames[i], al_get_pixel(frames[i], 0, 0));
    }
    al_set_target_backbuffer(display);
    ALLEGRO_KEYBOARD_STATE keyboard;
    float x = 0;
    for (int pass = 0;; pass++) {
        al_get_keyboard_state(&keyboard);
        x = x + 2 > 736 ? 0 : x + 2;
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_draw_bitmap(frames[pass % 32], x, 100, 0);
        al_flip_display();
        al_rest(1.0 / 60.0);
        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }
    for (auto *frame : frames)
        al_destroy_bitmap(frame);
    al_destroy_display(display);
    return 0;
}

// Baselines for box_overlap and shape_probe: read the same two states and
// draw the same shapes, without the collision test. Built once for each,
// linked with what that lesson links (bench/CMakeLists.txt).
//
//   bare_draw box        square and rectangle, drawn when the pointer moved
//   bare_draw triangle   the triangle, every pass, in a colour that follows
//                        the pointer
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <cstring>

int main(int argc, char **argv)
{
    bool box = argc > 1 && std::strcmp(argv[1], "box") == 0;
    if (!al_init() || !al_install_keyboard() || !al_install_mouse() || !al_init_primitives_addon())
        return 1;
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        return 1;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    int last_x = -1, last_y = -1;
    for (;;) {
        al_get_keyboard_state(&keyboard);
        al_get_mouse_state(&mouse);
        if (box) {
            if (mouse.x != last_x || mouse.y != last_y) {
                last_x = mouse.x;
                last_y = mouse.y;
                al_clear_to_color(al_map_rgb(0, 0, 0));
                al_draw_filled_rectangle(300, 200, 500, 350, al_map_rgb(0, 0, 255));
                al_draw_filled_rectangle(static_cast<float>(mouse.x), static_cast<float>(mouse.y),
                                         static_cast<float>(mouse.x + 40), static_cast<float>(mouse.y + 40),
                                         al_map_rgb(0, 255, 0));
                al_flip_display();
            }
        } else {
            al_clear_to_color(al_map_rgb(0, 0, 0));
            al_draw_filled_triangle(
                291, 443, 788, 357, 593, 267,
                al_map_rgb(static_cast<unsigned char>(mouse.x), static_cast<unsigned char>(mouse.y), 100));
            al_flip_display();
        }
        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }
    al_destroy_display(display);
    return 0;
}

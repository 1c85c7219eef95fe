// Baselines for the polling loops: read the state and test keys or buttons
// with the library alone. Built once for each lesson it stands beside,
// linked with what that lesson links (bench/CMakeLists.txt).
//
//   bare_poll keys         the four arrows and Escape; prints an arrow's line
//                          on the pass that first sees it down
//   bare_poll buttons      every button of the mouse, then Escape
//   bare_poll buttons_ask  the same, asking for the button count for every button
//   bare_poll rest         both states, then Escape (box_overlap at rest)
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // The mode is read once: the lessons' loops test nothing of the kind on
    // each pass, and up to three string comparisons a pass slowed the baseline's
    // loop by a good part of what it costs.
    const char *name = argc > 1 ? argv[1] : "keys";
    enum {
        keys,
        buttons,
        buttons_ask,
        rest
    } mode = std::strcmp(name, "keys") == 0          ? keys
             : std::strcmp(name, "buttons") == 0     ? buttons
             : std::strcmp(name, "buttons_ask") == 0 ? buttons_ask
                                                     : rest;
    if (!al_init() || !al_install_keyboard() || !al_install_mouse())
        return 1;
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        return 1;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    const int arrows[4] = {ALLEGRO_KEY_UP, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT};
    const char *names[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
    bool was_down[4] = {false, false, false, false};
    int button_count = static_cast<int>(al_get_mouse_num_buttons());
    long seen = 0;
    for (;;) {
        if (mode == keys) {
            al_get_keyboard_state(&keyboard);
            for (int i = 0; i < 4; i++) {
                bool down = al_key_down(&keyboard, arrows[i]);
                if (down && !was_down[i])
                    std::printf("touche %s pressee\n", names[i]);
                was_down[i] = down;
            }
        } else if (mode == buttons || mode == buttons_ask) {
            al_get_mouse_state(&mouse);
            for (int b = 1; b <= button_count; b++) {
                if (mode == buttons_ask) // once per button tested, as a routine asking on every call would
                    seen += al_get_mouse_num_buttons() == 0;
                seen += al_mouse_button_down(&mouse, b);
            }
            al_get_keyboard_state(&keyboard);
        } else {
            al_get_keyboard_state(&keyboard);
            al_get_mouse_state(&mouse);
        }
        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }
    al_destroy_display(display);
    return seen < 0;
}

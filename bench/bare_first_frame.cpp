// Baseline for hello_window: the same display, cleared red and shown once,
// with no title and no error handling beyond a bare exit. Built linked with
// what hello_window links (bench/CMakeLists.txt), and with the core library
// alone, to show what loading the lessons' libraries costs.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>

int main()
{
    if (!al_init())
        return 1;
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        return 1;
    al_clear_to_color(al_map_rgb(255, 0, 0));
    al_flip_display();
    al_rest(5.0);
    al_destroy_display(display);
    return 0;
}

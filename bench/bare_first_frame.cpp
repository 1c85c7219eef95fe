// Baseline for hello_window: the same display, cleared red and shown once,
// with no title and no error handling beyond a bare exit. Built twice: bare,
// and linked with the native dialog addon (as every lesson is, for its error
// box), to show what loading that addon costs.
#include <allegro5/allegro.h>
#ifdef WITH_DIALOG
#include <allegro5/allegro_native_dialog.h>
#endif

int main()
{
#ifdef WITH_DIALOG
    if (al_get_allegro_native_dialog_version() == 0) // keeps the addon linked
        return 1;
#endif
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

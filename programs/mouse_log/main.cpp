// mouse_log: write text into a native log window.
//
// Shows:   a program without a console can still write text: it opens a
//          text-log window of the desktop, "Ma console", and appends a line
//          each time the pointer's position changes.
// Keys:    move the pointer over the program's window (the log opens on top
//          of its top-left corner; move it aside or use the uncovered part).
//          Enter closes the log; the program goes on, silent. Escape quits.
// Watch:   a pointer at rest writes nothing, however many passes run: the
//          position is compared with the last one written. The log's own
//          close button does not stop the writing: the program reads no
//          events, only Enter closes the log from its side.
// Files:   none. Built as a windowed program: no console on systems that
//          tell the two apart.
// Loop:    no pause: the loop spins and keeps one processor core busy.
#include <allegro5/allegro.h>
#include <allegro5/allegro_native_dialog.h>

#include "fatal_error.h"

const char fatal_error_title[] = "ERREUR";

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;

    // Start-up.
    if (!al_init()) // al_install_system(ALLEGRO_VERSION_INT, atexit)
        fatal_error("al_init()");
    if (!al_install_keyboard())
        fatal_error("al_install_keyboard()");
    if (!al_install_mouse())
        fatal_error("al_install_mouse()");
    ALLEGRO_DISPLAY *display = al_create_display(800, 600);
    if (!display)
        fatal_error("al_create_display()");
    // The log is a window of the dialog addon's toolkit (GTK on Linux).
    // Initialising the addon first puts that toolkit on the same kind of
    // window as the display; on a Wayland desktop it would otherwise open
    // the log elsewhere, apart from the program's window.
    if (!al_init_native_dialog_addon())
        fatal_error("al_init_native_dialog_addon()");
    // Flags 0: the log keeps its close button and the ordinary font.
    ALLEGRO_TEXTLOG *log = al_open_native_text_log("Ma console", 0);
    if (!log)
        fatal_error("al_open_native_text_log(\"Ma console\", 0)");

    // The position of the last line written.
    int previous_x = 0;
    int previous_y = 0;

    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    for (;;) {
        al_get_keyboard_state(&keyboard);
        al_get_mouse_state(&mouse);

        // A line only when the pointer is somewhere new, and only while the
        // log is open.
        if (log != NULL && (mouse.x != previous_x || mouse.y != previous_y)) {
            previous_x = mouse.x;
            previous_y = mouse.y;
            al_append_native_text_log(log, "position souris : %d, %d\n", mouse.x, mouse.y);
        }

        // Enter closes the log. Closing no log (NULL) does nothing, so a
        // held Enter is harmless.
        if (al_key_down(&keyboard, ALLEGRO_KEY_ENTER)) {
            al_close_native_text_log(log);
            log = NULL;
        }

        if (al_key_down(&keyboard, ALLEGRO_KEY_ESCAPE))
            break;
    }

    // Teardown. A log still open is closed by the library's shutdown.
    al_destroy_display(display);
    return 0;
}

// mouse_log: write text into a native log window.
//
// Shows:   a program without a console can still write text: it opens a
//          text-log window of the desktop, "Ma console", and appends a line
//          each time the pointer's position changes.
// Keys:    move the pointer over the program's window (the log may open on
//          top of it; move the log aside or use the uncovered part). Enter
//          closes the log; the program goes on, silent. Escape quits.
// Watch:   rest the pointer: no lines, however many passes run, because the
//          position is compared with the last one written. Close the log
//          with its own close button and move again: the program does not
//          know, since it reads no events; only Enter closes the log from
//          its side.
// Files:   none. Built as a windowed program: no console on systems that
//          tell the two apart.
// Loop:    no pause: the loop spins and keeps one processor core busy.
//          The log keeps every line it is given (the library has no call
//          that drops old ones), about 145 bytes a line: at 94 moves a
//          second the program grew 0.5 MB a minute here, under a flood of
//          13,000 moves a second from 92 to 201 MB in 60 s, and closing the
//          log with Enter gave none of it back.
// Common:  common/ adds fatal_error and, before main(), process_guard.cpp's guards.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_native_dialog.h>

#include "fatal_error.h"

const char fatal_error_title[] = "ERREUR";

// The window's size, in pixels.
constexpr int display_width = 800;
constexpr int display_height = 600;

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
    ALLEGRO_DISPLAY *display = al_create_display(display_width, display_height);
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

    // Loop ------------------------------------------------------------------
    // The position of the last line written, (0, 0) before the first.
    int previous_x = 0;
    int previous_y = 0;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    for (;;) {
        // Input: one snapshot of each device for the whole pass.
        al_get_keyboard_state(&keyboard);
        al_get_mouse_state(&mouse);

        // Update: a line only when the pointer is somewhere new, and only
        // while the log is open.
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

    // Teardown --------------------------------------------------------------
    // A log still open is closed by the library's shutdown at exit.
    al_destroy_display(display);
    return 0;
}

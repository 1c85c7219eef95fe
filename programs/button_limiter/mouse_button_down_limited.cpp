// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "mouse_button_down_limited.h"

#include <cstdlib>

#include "fatal_error.h"

int *button_repeat_counts = NULL;
static int button_table_size = 0; // entries in button_repeat_counts

bool mouse_button_down_limited(const ALLEGRO_MOUSE_STATE *state, int button, int limit)
{
    // The first call asks the library how many buttons the mouse has, and
    // makes the table: one counter per button, plus entry 0, which no button
    // uses, so that button b is simply entry b.
    //
    // The count is asked for once, not on every call: on X11, asking
    // thousands of times a second while buttons are pressed can deadlock the
    // library (the call waits on the X server while holding a lock that the
    // library's event thread needs).
    if (button_repeat_counts == NULL) {
        int button_count = al_get_mouse_num_buttons();
        // calloc gives a table of zeros: no button has been reported yet.
        button_repeat_counts = static_cast<int *>(calloc(button_count + 1, sizeof(int)));
        if (button_repeat_counts == NULL)
            fatal_error("calloc()");
        button_table_size = button_count + 1;
    }

    // A number past the last button stands for the last button, and one
    // below 1 for button 1, so the index never leaves the table. A mouse
    // without buttons has none to report.
    int highest = button_table_size - 1;
    if (highest < 1)
        return false;
    if (button > highest)
        button = highest;
    if (button < 1)
        button = 1;

    // Ask the snapshot once, so that the two tests below agree.
    bool down = al_mouse_button_down(state, button);
    if (down && button_repeat_counts[button] < limit) {
        button_repeat_counts[button]++;
        return true;
    }
    // Seen up: the press is over, and the next one is reported afresh.
    if (!down)
        button_repeat_counts[button] = 0;
    return false;
}

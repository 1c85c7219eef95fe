// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "key_down_limited.h"

// One counter per key code: how many times the key has been reported since
// it was last seen up. static: it keeps its values from one call (one pass)
// to the next, and no other file can reach it.
static int key_repeat_counts[ALLEGRO_KEY_MAX];

bool key_down_limited(const ALLEGRO_KEYBOARD_STATE *state, int keycode, int limit)
{
    // Ask the snapshot once, so that the two tests below agree.
    bool down = al_key_down(state, keycode);

    if (down && key_repeat_counts[keycode] < limit) {
        key_repeat_counts[keycode]++;
        return true;
    }
    // Seen up: the press is over, and the next one is reported afresh.
    if (!down)
        key_repeat_counts[keycode] = 0;
    return false;
}

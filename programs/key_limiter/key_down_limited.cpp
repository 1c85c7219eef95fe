#include "key_down_limited.h"

// One counter per key code of the library: how many times the key has been
// reported since it was last seen up. Only this file can reach it.
static int key_repeat_counts[ALLEGRO_KEY_MAX];

bool key_down_limited(const ALLEGRO_KEYBOARD_STATE *state, int keycode, int limit)
{
    bool down = al_key_down(state, keycode); // one question to the snapshot

    // Down, and reported fewer times than the limit: report it once more.
    if (down && key_repeat_counts[keycode] < limit) {
        key_repeat_counts[keycode]++;
        return true;
    }
    // Up: the press is over, the next press starts from 0.
    if (!down)
        key_repeat_counts[keycode] = 0;
    // Up, or still held after its last report: stay silent.
    return false;
}

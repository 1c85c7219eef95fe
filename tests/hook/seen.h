// What the program's own code last read from the keyboard and the mouse,
// kept by the call hook in a small file shared with the test (HOOK_SEEN).
// A test waits on it instead of guessing how long a key must be held: a
// key the program's last snapshot shows down has been seen, whatever the
// machine's load.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef HOOK_SEEN_H
#define HOOK_SEEN_H

#include <cstdint>

struct hook_seen {
    uint64_t keyboard_reads; // al_get_keyboard_state calls by the program
    uint64_t mouse_reads;    // al_get_mouse_state calls by the program
    uint32_t keys[8];        // the last keyboard snapshot, a bit per key code
    int32_t mouse_x, mouse_y;
    uint32_t buttons; // the last mouse snapshot's buttons, bit 0 for button 1
};

inline bool hook_seen_key(const hook_seen &s, int keycode)
{
    return (s.keys[keycode / 32] >> (keycode % 32)) & 1u;
}

#endif

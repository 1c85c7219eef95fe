// mouse_button_down_limited: report a held mouse button at most `limit`
// times per press, for however many buttons the mouse has.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef MOUSE_BUTTON_DOWN_LIMITED_H
#define MOUSE_BUTTON_DOWN_LIMITED_H

#include <allegro5/allegro.h>

// One counter per button, made by the first call of the routine (entry b for
// button b, from 1). The program frees it with free() at the end; it stays
// null if the routine was never called.
extern int *button_repeat_counts;

// True while `button` (numbered from 1) is down in `state` and has been
// reported fewer than `limit` times since this routine last saw it up. A
// number above the mouse's button count (as the library gave it at the
// first call) stands for its highest button, and one below 1 for button 1.
bool mouse_button_down_limited(const ALLEGRO_MOUSE_STATE *state, int button, int limit);

#endif

// key_down_limited: report a held key at most `limit` times per press.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef KEY_DOWN_LIMITED_H
#define KEY_DOWN_LIMITED_H

#include <allegro5/allegro.h>

// True while `keycode` is down in `state` and has been reported fewer than
// `limit` times since this routine last saw it up. Each true answer counts
// as one report. A limit of 0 or less never reports.
bool key_down_limited(const ALLEGRO_KEYBOARD_STATE *state, int keycode, int limit);

#endif

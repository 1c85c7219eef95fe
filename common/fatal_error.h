// fatal_error: the one way these programs report a failed start-up step.
//
// Each program defines its own box title once, at file scope:
//
//     const char fatal_error_title[] = "ERREUR";
//
// and then calls fatal_error("al_create_display()") when a step fails.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef FATAL_ERROR_H
#define FATAL_ERROR_H

#include <allegro5/allegro.h>

// The programs rely on behaviour of the 5.2 line from release 5.2.7 on.
#if ALLEGRO_VERSION_INT < ((5 << 24) | (2 << 16) | (7 << 8))
#error "These programs need the Allegro headers of version 5.2.7 or later."
#endif

// The title of the error box; each program defines it with its own text.
extern const char fatal_error_title[];

// Writes "<title>: <message>" on standard error, shows the message in a native
// message box under the program's title (owned by the program's window when
// one is current), waits until the user closes it, then ends the process with
// exit status 1. It never returns.
[[noreturn]] void fatal_error(const char *message);

#endif

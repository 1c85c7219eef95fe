// Guards every program gets from common/, without a line of its own: they
// run before main(), from the initialiser at the bottom of this file.
// A build configured with -DLESSONS_PROCESS_GUARD=OFF leaves this file out
// of the programs: debugging a crash, no handler of ours comes in between.
//
// 1. Standard streams that are closed. A program started as
//    "./key_limiter >&-" has no descriptor 1. The next file or socket it
//    opens takes the lowest free number, 1: on Linux that is the library's
//    connection to the X server, and printf() would then write into it and
//    hang the program. So descriptors 0, 1 and 2 that are closed are opened
//    on /dev/null first: output goes nowhere, and nothing else takes them.
//
// 2. The X server going away (logging out, Xwayland stopping), at any
//    moment, start-up included. Left alone, Xlib's own handlers run: they
//    print and call exit() from whichever thread noticed, and the library's
//    shutdown then races the main loop, which is still polling (assertions,
//    crashes, threads waiting for each other for ever). Here every way the
//    loss shows ends the process the same way: one line,
//    "<error title>: connexion perdue avec l'affichage :0", and status 1 at
//    once, without the library's shutdown: with no display left there is
//    nothing to release. The loss shows in four ways, each guarded below:
//    the connection breaks (Xlib's I/O error handler); a request names a
//    window that has gone, as when the compositor takes its frames off the
//    windows at a logout (Xlib's error handler); the toolkit that draws the
//    boxes (GTK) sees its window destroyed or such an error on its own
//    connection (GLib's log); or, before Xlib has noticed the loss, a
//    library crashes on the broken connection (OpenGL's start-up, GTK's
//    start) or writes into it (SIGPIPE).
//
// 3. A server that refuses the program (another user's desktop, no
//    authorisation): Xlib prints the server's reason itself, before the
//    program's own line says which step failed. The guard keeps that quiet.
//
// 4. Standard error into a pipe that nobody reads any more
//    ("sprite_bounce 2>&1 | true"): writing the line must not end the
//    program (SIGPIPE) before it has shown its box or its status. The line's
//    writers ignore SIGPIPE, so that the write only fails.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "fatal_error.h"

#include <cstring>

#if !defined(_WIN32)
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(ALLEGRO_WITH_XWINDOWS)
#include <X11/Xlib.h>
#include <cstdlib>
#include <dlfcn.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#endif

#if !defined(_WIN32)
static void open_closed_streams()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1)
            continue; // open: leave it alone
        // open() returns the lowest free descriptor, which is fd itself.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened != -1)
            close(opened);
    }
}
#endif

#if defined(ALLEGRO_WITH_XWINDOWS)
// The display the program was started on, kept before main() for the
// crash guard, which cannot ask Xlib.
static char display_name[128];
// Where the line goes: the standard error the program started with, kept on
// a descriptor of its own, since descriptor 2 points to /dev/null for a
// moment while a connection opens (XOpenDisplay below), and the loss may
// come right then.
static int line_output = 2;

// Appends text to a line being built, cutting it if it is full. Plain copies
// rather than snprintf(): this also runs inside a signal handler.
static size_t append(char *line, size_t used, size_t size, const char *text)
{
    size_t length = std::strlen(text);
    if (length > size - 1 - used)
        length = size - 1 - used;
    std::memcpy(line + used, text, length);
    return used + length;
}

// Writes "<title>: connexion perdue avec l'affichage <name>" and ends the
// process with status 1.
[[noreturn]] static void end_display_lost(const char *name)
{
    // Several threads (the program's, the library's event thread, GTK's)
    // may see the loss together: the first writes the line and ends the
    // process, the others wait for that end. (GLib's atomic exchange, which
    // is safe in a signal handler too: the C++ header <atomic> would take
    // longer to compile than the rest of this file.)
    static gint reported = 0;
    if (!g_atomic_int_compare_and_exchange(&reported, 0, 1)) {
        for (;;)
            pause();
    }
    char line[256];
    size_t used = append(line, 0, sizeof line, fatal_error_title);
    used = append(line, used, sizeof line, ": connexion perdue avec l'affichage ");
    used = append(line, used, sizeof line, name ? name : "");
    used = append(line, used, sizeof line, "\n");
    // A closed pipe makes the write fail instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    ssize_t written = write(line_output, line, used);
    (void)written; // nothing more can be done if standard error fails
    // _exit(), not exit(): exit() would run the library's shutdown, which
    // talks to the server that is gone and waits for the library's threads.
    _exit(1);
}

// --- The connection breaks --------------------------------------------------

static int display_lost(Display *display)
{
    end_display_lost(display ? DisplayString(display) : display_name);
}

// Xlib keeps one handler for a broken connection, for the whole process, and
// GTK sets its own (it prints a message and ends the process) when it starts,
// which the dialog addon does from within the library, at a moment the
// program does not choose. So the program defines XSetIOErrorHandler itself:
// the dynamic linker looks a name up in the executable first, so the calls
// of every shared library (GTK's too) come here, and ours stays in place
// whatever they ask for. The real function is Xlib's, the next definition of
// the name after the executable (RTLD_NEXT).
extern "C" XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler)
{
    (void)handler; // whoever asks, ours stays
    using Setter = XIOErrorHandler (*)(XIOErrorHandler);
    static Setter xlib_setter = reinterpret_cast<Setter>(dlsym(RTLD_NEXT, "XSetIOErrorHandler"));
    return xlib_setter ? xlib_setter(display_lost) : nullptr;
}

// --- A window that has gone -------------------------------------------------

// A request that fails (a window that does not exist any more, BadWindow)
// comes to this handler. The library's own requests do not fail while its
// window lives: at a logout the compositor takes its frames off the windows
// and stops, and the library's event thread then asks about a window that has
// gone. Xlib's default handler would print the request and call exit().
// Libraries that expect an error of their own (OpenGL's, probing the server)
// put their handler in place for that request and then put this one back.
static int window_gone(Display *display, XErrorEvent *)
{
    end_display_lost(DisplayString(display));
}

// GTK handles its own connection (the boxes', the text log's) and tells of
// the same two events in warnings: a window destroyed by somebody else ("...
// unexpectedly destroyed", the text log's at a logout) and an error it did
// not expect, after which it ends the process, with no line of the
// program's. Its warnings pass through GLib's log writer, which a program
// may set once, before anything is logged: these two end the program with
// its line, and every other message is written as GLib would.
static const char *log_field(const GLogField *fields, gsize count, const char *key)
{
    for (gsize i = 0; i < count; i++) {
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].length < 0) // < 0: a text ending in '\0'
            return static_cast<const char *>(fields[i].value);
    }
    return "";
}

static GLogWriterOutput log_writer(GLogLevelFlags level, const GLogField *fields, gsize count, gpointer data)
{
    const char *message = log_field(fields, count, "MESSAGE");
    if (std::strcmp(log_field(fields, count, "GLIB_DOMAIN"), "Gdk") == 0 &&
        (std::strstr(message, "received an X Window System error") || std::strstr(message, "unexpectedly destroyed")))
        end_display_lost(display_name);
    return g_log_writer_default(level, fields, count, data);
}

// --- A crash, or a write, on the broken connection ----------------------------

// True when one of the process's connections to an X server has been closed
// by the server. Each open descriptor is looked at: a socket whose peer is an
// X server (a local one, /tmp/.X11-unix/X<n>, or TCP port 6000 + n) and that
// the peer has hung up. Only calls that are safe in a signal handler.
static bool x_connection_closed()
{
    for (int fd = 3; fd < 1024; fd++) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0)
            continue; // closed, or not a connected socket
        bool x_server = false;
        if (peer.ss_family == AF_UNIX) {
            const sockaddr_un *local = reinterpret_cast<const sockaddr_un *>(&peer);
            // An abstract address starts with a zero byte: its name follows.
            const char *path = local->sun_path[0] == '\0' ? local->sun_path + 1 : local->sun_path;
            x_server = std::strstr(path, ".X11-unix/X") != nullptr;
        } else if (peer.ss_family == AF_INET || peer.ss_family == AF_INET6) {
            in_port_t port = peer.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in *>(&peer)->sin_port
                                                       : reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port;
            x_server = ntohs(port) >= 6000 && ntohs(port) < 6100;
        }
        if (!x_server)
            continue;
        pollfd state = {fd, POLLRDHUP, 0};
        if (poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return true;
    }
    return false;
}

// The handlers that were in place before ours (the default, or a
// sanitizer's), for a signal that is not the lost display's.
static const int guarded_signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGPIPE};
constexpr int guarded_count = sizeof guarded_signals / sizeof guarded_signals[0];
static struct sigaction before_guard[guarded_count];

// When the server closes the connection under a library before Xlib has
// reported it, the library can crash (OpenGL's start, Mesa's, and GTK's),
// an assertion of the library can fail, or the next request written into
// the closed socket raises SIGPIPE. Any of these after an X connection was
// closed is the lost display's: the line and status 1. Any other stays what
// it is: the earlier handler is put back and takes it (a fault happens again
// as soon as this returns; a signal that was sent is sent again), so that a
// real crash still shows as one, and a program writing into a closed pipe
// ends as it always did.
static void on_fatal_signal(int signal_number, siginfo_t *info, void *)
{
    if (x_connection_closed())
        end_display_lost(display_name);
    for (int i = 0; i < guarded_count; i++) {
        if (guarded_signals[i] == signal_number)
            sigaction(signal_number, &before_guard[i], nullptr);
    }
    if (info->si_code <= 0) // sent (raise, abort, kill, a write into a closed pipe), not a fault
        raise(signal_number);
}

// --- A server that refuses the program --------------------------------------

// When the server refuses the connection, Xlib prints the reason the server
// gave ("Authorization required, ...") and an empty line on standard error,
// each time the library or GTK tries. Like XSetIOErrorHandler above, the
// program's own XOpenDisplay is the one every library calls: it calls Xlib's
// with standard error sent to /dev/null meanwhile. Xlib prints nothing
// else there; the step that then fails says so in the program's line.
extern "C" Display *XOpenDisplay(const char *name)
{
    using Opener = Display *(*)(const char *);
    static Opener xlib_open = reinterpret_cast<Opener>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    if (!xlib_open)
        return nullptr;
    int saved = dup(2);
    int quiet = open("/dev/null", O_WRONLY);
    if (saved != -1 && quiet != -1)
        dup2(quiet, 2);
    Display *display = xlib_open(name);
    if (saved != -1 && quiet != -1)
        dup2(saved, 2);
    if (quiet != -1)
        close(quiet);
    if (saved != -1)
        close(saved);
    return display;
}

static void guard_display_connection()
{
    const char *name = std::getenv("DISPLAY");
    append(display_name, 0, sizeof display_name, name ? name : "");
    // Above 2, so that no standard stream takes it; closed in the programs
    // this one starts (none does).
    int copy = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (copy != -1)
        line_output = copy;
    XSetIOErrorHandler(display_lost);
    XSetErrorHandler(window_gone);
    g_log_set_writer_func(log_writer, nullptr, nullptr);
    struct sigaction guard = {};
    guard.sa_sigaction = on_fatal_signal;
    guard.sa_flags = SA_SIGINFO;
    sigemptyset(&guard.sa_mask);
    for (int i = 0; i < guarded_count; i++)
        sigaction(guarded_signals[i], &guard, &before_guard[i]);
}
#else
static void guard_display_connection() {}
#endif

static bool guard_process()
{
#if !defined(_WIN32)
    open_closed_streams();
#endif
    guard_display_connection();
    return true;
}

// Runs before main(): the initialiser of a variable at file scope.
[[maybe_unused]] static const bool process_guarded = guard_process();

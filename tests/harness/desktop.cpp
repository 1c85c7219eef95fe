// The harness (harness.h), the desktop: windows found, input sent through
// XTEST, pixels read back.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace harness
{

// --- The desktop ---------------------------------------------------------

int Image::count(const Rgb &c) const
{
    int n = 0;
    for (const auto &p : pixels)
        n += p == c;
    return n;
}

Image::Region Image::region(const std::function<bool(const Rgb &)> &which) const
{
    // The bounds start inside out, so the first match sets both ends. With matches at (3, 5) and
    // (7, 2) the result is count 2, minimum (3, 2), maximum (7, 5); the maximum is inclusive, so
    // the region is 7 - 3 + 1 = 5 wide. With no match, count is 0 and the bounds stay inverted
    // (minimum at width and height, maximum at -1), so check count first.
    Region r{0, width, height, -1, -1};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (which(at(x, y))) {
                r.count++;
                r.min_x = std::min(r.min_x, x), r.max_x = std::max(r.max_x, x);
                r.min_y = std::min(r.min_y, y), r.max_y = std::max(r.max_y, y);
            }
    return r;
}

// Writes a binary PPM: a text header, then three bytes a pixel in the order in which they are
// stored. The 255 in the header is the highest channel value, so one byte holds a channel.
void Image::save_ppm(const std::string &path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const auto &p : pixels)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

Desktop::Desktop(const std::string &display_name)
{
    // A server that has just lost its last client may be resetting for a
    // moment: try for a while before giving up.
    for (int attempt = 0; attempt < 100 && !dpy_; attempt++) {
        // A null name makes Xlib take the display from the DISPLAY variable. A hundred tries, 0.05
        // s apart, give the server about five seconds.
        dpy_ = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
        if (!dpy_)
            sleep_for(0.05);
    }
    if (!dpy_)
        throw std::runtime_error("cannot open the X display " + display_name);
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    // A server with no window at all ignores pointer motion: keep a 1 x 1
    // window of ours in the bottom-right corner, so that the pointer can be
    // placed before a program's window appears.
    XSetWindowAttributes attributes;
    // Override-redirect keeps a window manager from framing, moving or focusing this window.
    attributes.override_redirect = True;
    int width = DisplayWidth(dpy_, DefaultScreen(dpy_)), height = DisplayHeight(dpy_, DefaultScreen(dpy_));
    Window anchor = XCreateWindow(dpy_, DefaultRootWindow(dpy_), width - 1, height - 1, 1, 1, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(dpy_, anchor);
    // The window must be mapped on the server before the constructor returns, or a first
    // move_pointer could still come too early.
    XSync(dpy_, False);
}

Desktop::~Desktop()
{
    // Closing the connection also destroys the corner window, which nothing else does.
    if (dpy_)
        XCloseDisplay(dpy_);
}

std::string Desktop::name_of(Window w)
{
    // The UTF-8 name that toolkits set, or else the classic WM_NAME.
    Atom net_wm_name = XInternAtom(dpy_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string name;
    // The length is in 32-bit units, so 1024 reads up to 4096 bytes of name. A property that is
    // absent or not of type UTF8_STRING gives no text, and the classic name is tried next.
    if (XGetWindowProperty(dpy_, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        if (!name.empty())
            return name;
    }
    char *classic = nullptr;
    if (XFetchName(dpy_, w, &classic) && classic) {
        name = classic;
        XFree(classic);
    }
    return name;
}

// Walks the tree depth first, a window before its children. A window that has vanished makes
// XQueryTree return 0, and its branch is skipped; that needs ignore_x_errors installed, as
// find_window does.
static void each_window(::Display *dpy, Window w, const std::function<void(Window)> &f)
{
    f(w);
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; i++)
            each_window(dpy, children[i], f);
        if (children)
            XFree(children);
    }
}

// Xlib's default handler ends the process on an X error. With this one installed, a query about a
// vanished window just returns zero. The handler belongs to the whole process, so each method that
// installs it puts the old one back before it returns.
static int ignore_x_errors(::Display *, XErrorEvent *)
{
    return 0; // windows may vanish while we look at them
}

// Returns the first viewable window whose name is exactly `name`, in the order of each_window. The
// tree is searched at least once, even with `seconds` at 0, and window_gone relies on that.
std::optional<Window> Desktop::find_window(const std::string &name, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    auto old = XSetErrorHandler(ignore_x_errors);
    std::optional<Window> found;
    do {
        each_window(dpy_, DefaultRootWindow(dpy_), [&](Window w) {
            // each_window cannot be stopped early, so once a window is found the rest are passed
            // over without asking the server about them.
            if (found)
                return;
            XWindowAttributes a;
            // IsViewable means that the window and all its ancestors are mapped; a mapped window
            // inside an unmapped parent does not count.
            if (XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable && name_of(w) == name)
                found = w;
        });
        if (!found)
            sleep_for(0.02);
    } while (!found && since(start) < seconds);
    XSetErrorHandler(old);
    return found;
}

// "Gone" means that find_window no longer sees it: a window that was unmapped or renamed counts as
// well as one destroyed.
bool Desktop::window_gone(const std::string &name, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    do {
        if (!find_window(name, 0))
            return true;
        sleep_for(0.02);
    } while (since(start) < seconds);
    return false;
}

// Position on the screen and size without the border. All zeros mean that the window has gone; no
// live X window has width 0, so callers test the width.
Desktop::Geometry Desktop::geometry(Window w)
{
    auto old = XSetErrorHandler(ignore_x_errors);
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child;
    Geometry g{0, 0, 0, 0};
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root: at (4, 28) inside a frame at
    // (100, 50), it gives (104, 78).
    if (XGetWindowAttributes(dpy_, w, &a) &&
        XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child))
        g = {x, y, a.width, a.height};
    XSetErrorHandler(old);
    return g;
}

std::pair<int, int> Desktop::pointer()
{
    Window root, child;
    int root_x = 0, root_y = 0, x, y;
    unsigned int mask;
    XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return {root_x, root_y};
}

// Climbs from parent to parent until the next one up is the root, so under a window manager that
// adds frames the result is the frame. The root itself comes back unchanged, and if a window
// vanishes on the way the last one reached is returned.
Window Desktop::toplevel(Window w)
{
    auto old = XSetErrorHandler(ignore_x_errors);
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &children, &n))
            break;
        // The list of children is allocated at each step although only the parent is wanted, so it
        // is freed each time.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        w = parent;
    }
    XSetErrorHandler(old);
    return w;
}

// Compares positions only: a window lying on top of `w` makes no difference. For a width of 640, x
// from 0 to 639 is inside. If the window goes between the two queries, geometry gives size 0 and
// the answer is false.
bool Desktop::pointer_in(Window w)
{
    Window root, child;
    int root_x, root_y, x, y;
    unsigned int mask;
    auto old = XSetErrorHandler(ignore_x_errors);
    bool same_screen = XQueryPointer(dpy_, w, &root, &child, &root_x, &root_y, &x, &y, &mask);
    XSetErrorHandler(old);
    Geometry g = geometry(w);
    return same_screen && x >= 0 && y >= 0 && x < g.width && y < g.height;
}

static Image to_image(XImage *xi, int w, int h)
{
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.reserve(static_cast<size_t>(w * h));
    // Moves a channel's bits down to bit 0, with the mask telling where they are. Mask 0xff0000
    // becomes shift 16 and mask 0xff, so pixel 0x336699 gives red 0x33, or 51. Values are not
    // scaled: a five-bit channel would run from 0 to 31. The test for a zero mask keeps the loop
    // from running for ever.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return static_cast<int>((pixel >> shift) & mask);
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            unsigned long p = XGetPixel(xi, x, y);
            img.pixels.push_back({channel(p, xi->red_mask), channel(p, xi->green_mask), channel(p, xi->blue_mask)});
        }
    return img;
}

// The window must be viewable and wholly on the screen, or XGetImage raises an X error. The size
// is read first, because the request must not reach outside the window.
Image Desktop::capture(Window w)
{
    Geometry g = geometry(w);
    if (g.width == 0)
        throw std::runtime_error("the window to capture has gone");
    XImage *xi =
        XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
    if (!xi)
        throw std::runtime_error("XGetImage failed");
    // The pixels are copied out here, since XDestroyImage frees the image's data along with it.
    Image img = to_image(xi, g.width, g.height);
    XDestroyImage(xi);
    return img;
}

Image Desktop::capture_screen()
{
    // An image of the root takes in the windows visible on it, so this shows the screen as a
    // person would see it.
    return capture(DefaultRootWindow(dpy_));
}

Window wait_for_window(Desktop &desktop, const Process &program, const std::string &name, double seconds)
{
    auto w = desktop.find_window(name, seconds);
    if (!w)
        throw std::runtime_error("no window named \"" + name + "\"; the program wrote:\n" + program.err());
    return *w;
}

// The key goes in by its X name and is looked for in the program's snapshot by its Allegro code.
// True means that the program itself saw the change, not just the server. After a press the key
// stays down until it is released, even when the wait fails.
bool key_seen(Desktop &desktop, const Process &program, const char *keysym_name, int allegro_keycode, bool down,
              double seconds)
{
    desktop.key(keysym_name, down);
    return program.wait_seen([&](const hook_seen &s) { return hook_seen_key(s, allegro_keycode) == down; }, seconds);
}

void Desktop::move_pointer(int screen_x, int screen_y)
{
    // Screen -1 is the one that the pointer is on, and the last 0 asks for no delay. XSync returns
    // once the server has handled the motion; the program may not have read it yet.
    XTestFakeMotionEvent(dpy_, -1, screen_x, screen_y, 0);
    XSync(dpy_, False);
}

void Desktop::point_into(Window w, int x, int y)
{
    // Window coordinates become screen coordinates: (10, 20) in a window at (100, 50) goes to
    // (110, 70).
    Geometry g = geometry(w);
    move_pointer(g.x + x, g.y + y);
}

// Takes X keysym names such as "Return" or "Escape". The result is a physical key without its
// modifiers, so a capital letter's name does not hold Shift down.
unsigned char Desktop::keycode(const char *keysym_name)
{
    KeySym sym = XStringToKeysym(keysym_name);
    if (sym == NoSymbol)
        throw std::runtime_error(std::string("unknown key ") + keysym_name);
    return XKeysymToKeycode(dpy_, sym);
}

void Desktop::key(const char *keysym_name, bool down)
{
    XTestFakeKeyEvent(dpy_, keycode(keysym_name), down ? True : False, 0);
    XSync(dpy_, False);
}

// The events are only queued in the loop and go to the server together, so the keys change as
// nearly at once as possible.
void Desktop::keys(const std::vector<const char *> &keysym_names, bool down)
{
    for (const char *name : keysym_names)
        XTestFakeKeyEvent(dpy_, keycode(name), down ? True : False, 0);
    XSync(dpy_, False);
}

void Desktop::tap(const char *keysym_name, double hold_seconds)
{
    key(keysym_name, true);
    // A program that polls the keyboard could miss a press released at once, so the key is held
    // for a while.
    sleep_for(hold_seconds);
    key(keysym_name, false);
}

// Buttons are numbered as X does: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
void Desktop::button(int x_button, bool down)
{
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(x_button), down ? True : False, 0);
    XSync(dpy_, False);
}

void Desktop::sync()
{
    XSync(dpy_, False);
}

// A client message about window `about` of type `type`, sent to `to`.
static void send_client_message(::Display *dpy, Window to, Window about, const char *type, long first, long mask)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = XInternAtom(dpy, type, False);
    // Format 32 makes Xlib read the data as an array of long, even where a long has 64 bits. The
    // entries not set below stay zero from the memset.
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, to, False, mask, &e);
    XSync(dpy, False);
}

// Asks the program to close its window, as a window manager's close button does; the program
// decides what follows. With no event mask, the server delivers the message to the client that
// created the window.
void Desktop::send_close_request(Window w)
{
    send_client_message(dpy_, w, w, "WM_PROTOCOLS", static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False)),
                        NoEventMask);
}

static std::optional<unsigned long> root_window_property(::Display *dpy, const char *name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands back items of format 32 as unsigned long, whatever a long's size, hence the
        // cast below. An absent or empty property leaves the result without a value.
        if (count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long *>(data);
        XFree(data);
    }
    return value;
}

bool Desktop::window_manager()
{
    return root_window_property(dpy_, "_NET_SUPPORTING_WM_CHECK").has_value();
}

// Both waits, for the window manager's property and then for a shown window, share the one limit
// of `seconds`.
bool Desktop::window_manager_ready(double seconds)
{
    auto start = std::chrono::steady_clock::now();
    while (!window_manager()) {
        if (since(start) >= seconds)
            return false;
        sleep_for(0.02);
    }
    // A small window of the harness's own, mapped as a program maps its
    // window: once the window manager shows one, it is past its start. One
    // asked for before then may be left unshown for good, so each try gets
    // a second, then a new window.
    auto old = XSetErrorHandler(ignore_x_errors);
    bool shown = false;
    while (!shown && since(start) < seconds) {
        // Unlike the constructor's corner window, this one is not override-redirect, so mapping it
        // goes through the window manager, which is what is being tested.
        Window probe = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 16, 16, 0, 0, 0);
        XMapWindow(dpy_, probe);
        XSync(dpy_, False);
        auto tried = std::chrono::steady_clock::now();
        while (!shown && since(tried) < 1.0 && since(start) < seconds) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(dpy_, probe, &a) && a.map_state == IsViewable;
            if (!shown)
                sleep_for(0.02);
        }
        XDestroyWindow(dpy_, probe);
        // Errors arrive late, so the server must be done with the window before the old handler is
        // back.
        XSync(dpy_, False);
    }
    XSetErrorHandler(old);
    return shown;
}

// Without a window manager, raises and focuses the window directly and reports true without
// checking. With one, true means that the root's _NET_ACTIVE_WINDOW names `w`, so pass the
// program's own window, not the frame that toplevel may return.
bool Desktop::activate(Window w, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    auto old = XSetErrorHandler(ignore_x_errors);
    bool done = false;
    if (!window_manager()) {
        XRaiseWindow(dpy_, w);
        XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
        done = true;
    }
    while (!done && since(start) < seconds) {
        // Ask as a pager does (source 2): window managers grant that at once.
        send_client_message(dpy_, DefaultRootWindow(dpy_), w, "_NET_ACTIVE_WINDOW", 2,
                            SubstructureRedirectMask | SubstructureNotifyMask);
        // Waits up to 25 x 0.02 = 0.5 s for the answer before asking again. The time limit is
        // checked only between requests, so it can be overrun by about that much.
        for (int i = 0; i < 25 && !done; i++) {
            done = root_window_property(dpy_, "_NET_ACTIVE_WINDOW") == w;
            if (!done)
                sleep_for(0.02);
        }
    }
    XSetErrorHandler(old);
    return done;
}

// False means that the box never appeared or outlasted fifty presses. The box is followed by its
// window id in geometry and by its title in window_gone.
bool Desktop::close_message_box(const std::string &title, double seconds)
{
    auto box = find_window(title, seconds);
    if (!box)
        return false;
    // Give the box the keyboard, then press Return: its default button is OK.
    // Keep pressing until it goes, in case the first press came before the
    // toolkit was ready for keys.
    for (int attempt = 0; attempt < 50; attempt++) {
        Geometry g = geometry(*box);
        if (g.width == 0)
            return true; // it went between two tries
        move_pointer(g.x + g.width / 2, g.y + g.height / 2);
        // The result is not needed: Return is pressed either way, and the loop tries again if it
        // had no effect.
        activate(*box, 1.0);
        sleep_for(0.05);
        tap("Return");
        if (window_gone(title, 0.3))
            return true;
    }
    return false;
}

// Returns the program's exit status, or 128 plus the signal that ended it. Neither can be
// negative, so -1 is left to mean that it did not stop in time and was killed.
int quit_with_escape(Desktop &desktop, Process &program, Window window, double seconds)
{
    if (!desktop.pointer_in(window)) {
        Desktop::Geometry g = desktop.geometry(window);
        // Ten pixels in from the bottom-right corner: (630, 470) for a 640 x 480 window at the
        // origin.
        desktop.move_pointer(g.x + g.width - 10, g.y + g.height - 10);
    }
    if (desktop.window_manager())
        desktop.activate(window);
    // Escape stays down during the whole wait, so a program that polls the keyboard cannot miss
    // it. It is released even after a timeout, or the server would keep it down for the next
    // program.
    desktop.key("Escape", true);
    auto status = program.wait(seconds);
    desktop.key("Escape", false);
    if (!status) {
        program.kill();
        return -1;
    }
    return *status;
}

// Makes an identifier of free words: "Cours d'info" becomes "Cours_d_info". Different words can
// give the same name, as "a b" and "a-b" do.
std::string test_name(const char *words)
{
    std::string n;
    // The cast matters because isalnum is undefined for negative values, which bytes outside ASCII
    // can have as plain char.
    for (const char *c = words; *c; c++)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

bool hook_can_fail(const std::string &call)
{
#ifdef LESSONS_SANITIZE
    return call != "malloc" && call != "calloc";
#else
    (void)call;
    return true;
#endif
}

std::string created_display(const Process &program)
{
    // Exactly one call must be logged, or the result is empty. The value is what follows the
    // arrow: a line ending in "-> 0x55" gives "0x55".
    auto displays = program.log("al_create_display");
    if (displays.size() != 1 || displays[0].find("-> ") == std::string::npos)
        return "";
    return displays[0].substr(displays[0].find("-> ") + 3);
}

// The key goes down before the program starts, so the program never sees the press happen. The
// wait ends when the program does or when `seconds` are over, so the process handed back may still
// be running, with the key already released.
std::unique_ptr<Process> started_with_key_held(const std::string &program, const char *keysym_name, double seconds)
{
    Desktop desktop;
    desktop.move_pointer(400, 300);
    desktop.key(keysym_name, true);
    auto p = std::make_unique<Process>(program);
    p->wait(seconds);
    desktop.key(keysym_name, false);
    return p;
}

} // namespace harness

// The lessons in a web browser (Emscripten, on the library's SDL2 port):
// what a desktop gives the programs and a web page does not. The programs'
// code is the same on every platform; this file is linked into their web
// build only.
//
// 1. A page runs one thing at a time. A loop that never returns (six of
//    the programs poll in one) would freeze it: no picture, no keys. The
//    build wraps the two state reads (the linker's --wrap), and each read
//    hands the page its turn, about once a frame (16 ms). Emscripten's
//    ASYNCIFY lets the program stop in the middle of its loop and go on
//    where it was. (sprite_bounce rests with al_rest, which yields too.)
// 2. The native dialog addon has no web form: the page draws the message
//    box and the text log, and the functions below ask it to.
// 3. A desktop gives the keys to the window that has the focus: here the
//    library's SDL2 port is asked to listen on the canvas alone, so the
//    keys reach the program only while its canvas has the focus, and the
//    page keeps the program's last picture when it closes its window.
//
// Each time it yields, the shim also puts what the program last read on
// the page (Module.lessonSeen): the web tests use it to know that the
// program saw a key or the pointer. And it moves the program's pointer where
// the page asks (Module.lessonPointerTo): a learner without a mouse moves it
// with the keys, to any window pixel.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_native_dialog.h>
#include <emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

double keyboard_reads = 0, mouse_reads = 0;
ALLEGRO_KEYBOARD_STATE last_keyboard;
ALLEGRO_MOUSE_STATE last_mouse;

EM_JS(void, publish_seen, (double keyboard, double mouse, const int *keys, int key_count, int x, int y, int buttons), {
    Module.lessonSeen = {
        keyboardReads : keyboard,
        mouseReads : mouse,
        keys : Array.from(HEAP32.subarray(keys >> 2, (keys >> 2) + key_count)),
        x : x,
        y : y,
        buttons : buttons
    };
});

// Where the page wants the program's pointer, in window pixels, packed as
// x * 65536 + y; -1 when it has not asked since the last time.
EM_JS(int, page_pointer_wanted, (), {
    var to = Module.lessonPointerTo;
    Module.lessonPointerTo = null;
    return to ? to[0] * 65536 + to[1] : -1;
});

} // namespace

// SDL's own (its headers are not on the programs' include path): the
// window the library draws in, and SDL's way of telling itself that the
// pointer moved. The page's own mouse events reach SDL in whole page pixels,
// which on a canvas shown smaller than 800 x 600 skip window pixels: this
// puts the pointer on the very pixel asked, as a move of the mouse does.
extern "C" {
struct SDL_Window;
SDL_Window *SDL_GL_GetCurrentWindow(void);
int SDL_SendMouseMotion(SDL_Window *window, unsigned int mouse_id, int relative, int x, int y);
}

namespace
{

void move_pointer_where_the_page_asks()
{
    int wanted = page_pointer_wanted();
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    if (wanted < 0 || !window)
        return;
    SDL_SendMouseMotion(window, 0, 0, wanted / 65536, wanted % 65536);
}

// Gives the page its turn when a frame's time has passed since the last.
void yield_to_the_page()
{
    static double last = 0;
    double now = emscripten_get_now();
    if (now - last < 16)
        return;
    last = now;
    std::vector<int> keys;
    for (int k = 1; k < ALLEGRO_KEY_MAX; k++)
        if (al_key_down(&last_keyboard, k))
            keys.push_back(k);
    publish_seen(keyboard_reads, mouse_reads, keys.data(), static_cast<int>(keys.size()), last_mouse.x, last_mouse.y,
                 last_mouse.buttons);
    emscripten_sleep(0);
    move_pointer_where_the_page_asks();
}

} // namespace

extern "C" {

void __real_al_get_keyboard_state(ALLEGRO_KEYBOARD_STATE *state);
void __real_al_get_mouse_state(ALLEGRO_MOUSE_STATE *state);

void __wrap_al_get_keyboard_state(ALLEGRO_KEYBOARD_STATE *state)
{
    yield_to_the_page();
    __real_al_get_keyboard_state(state);
    last_keyboard = *state;
    keyboard_reads++;
}

void __wrap_al_get_mouse_state(ALLEGRO_MOUSE_STATE *state)
{
    yield_to_the_page();
    __real_al_get_mouse_state(state);
    last_mouse = *state;
    mouse_reads++;
}

// A program's end. On a page exit() only ends a program when nothing else
// keeps it alive, which the library's SDL2 port always does: every exit()
// of the program's (fatal_error's, and main's below) ends it for good here.
// The page hears of it first: the library's shutdown, which al_init()
// registered, pauses for the browser on its way, and the page's own end of
// a program (Module.onExit) never comes after such a pause.
EM_JS(void, page_ended, (int status), { Module.lessonPage.ended(status); });

void __wrap_exit(int status)
{
    page_ended(status);
    // The library's shutdown pauses (it joins its event thread with
    // al_rest), and a pause can only happen while the runtime runs: it is
    // run here, before the runtime ends. At exit it then finds nothing left
    // to do (the library allows it twice).
    if (al_is_system_installed())
        al_uninstall_system();
    emscripten_force_exit(status);
}

// The window's last picture stays on the page once it closes.
EM_JS(void, page_closing, (), { Module.lessonPage.closing(); });
void __real_al_destroy_display(ALLEGRO_DISPLAY *display);
void __wrap_al_destroy_display(ALLEGRO_DISPLAY *display)
{
    page_closing();
    __real_al_destroy_display(display);
}

// SDL's own (its header is not on the programs' include path).
int SDL_SetHint(const char *name, const char *value);

} // extern "C"

// The program's own main() is built under the name lesson_main. A return
// from it, after the program has yielded, returns to nobody (the page
// started it long before), so its status goes to exit() here, as a
// desktop's start-up code does.
int lesson_main(int argc, char **argv);
int main(int argc, char **argv)
{
    SDL_SetHint("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT", "#canvas");
    std::exit(lesson_main(argc, argv));
}

// --- The dialogs, drawn by the page --------------------------------------

struct ALLEGRO_TEXTLOG {
    int id;
};

EM_JS(void, page_show_box, (const char *title, const char *heading, const char *text),
      { Module.lessonPage.showBox(UTF8ToString(title), UTF8ToString(heading), UTF8ToString(text)); });
EM_JS(int, page_box_open, (), { return Module.lessonPage.boxOpen() ? 1 : 0; });
EM_JS(void, page_open_log, (int id, const char *title), { Module.lessonPage.openLog(id, UTF8ToString(title)); });
EM_JS(void, page_append_log, (int id, const char *text), { Module.lessonPage.appendLog(id, UTF8ToString(text)); });
EM_JS(void, page_close_log, (int id), { Module.lessonPage.closeLog(id); });

bool al_init_native_dialog_addon(void)
{
    return true;
}

// The box, with its OK button, stays until OK is pressed, as on a desktop:
// the program waits here, and the page goes on meanwhile.
int al_show_native_message_box(ALLEGRO_DISPLAY *display, const char *title, const char *heading, const char *text,
                               const char *buttons, int flags)
{
    (void)display;
    (void)buttons;
    (void)flags;
    page_show_box(title, heading, text);
    while (page_box_open())
        emscripten_sleep(50);
    return 1; // OK
}

ALLEGRO_TEXTLOG *al_open_native_text_log(const char *title, int flags)
{
    (void)flags;
    static int next_id = 1;
    ALLEGRO_TEXTLOG *log = static_cast<ALLEGRO_TEXTLOG *>(std::malloc(sizeof(ALLEGRO_TEXTLOG)));
    if (!log)
        return NULL;
    log->id = next_id++;
    page_open_log(log->id, title);
    return log;
}

void al_append_native_text_log(ALLEGRO_TEXTLOG *log, const char *format, ...)
{
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    char small[256];
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < sizeof small) {
        page_append_log(log->id, small);
        return;
    }
    std::vector<char> big(static_cast<size_t>(length) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    page_append_log(log->id, big.data());
}

void al_close_native_text_log(ALLEGRO_TEXTLOG *log)
{
    if (!log)
        return;
    page_close_log(log->id);
    std::free(log);
}

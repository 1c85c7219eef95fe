// A test-only library, loaded into a program with LD_PRELOAD, that stands
// between the program and a few library calls (the start-up steps of the
// lessons, and of the addons a learner's program may check). It can
//   - make a named call fail, on its Nth call by the program (HOOK_FAIL),
//   - record the arguments and results of calls (HOOK_LOG, HOOK_TRACE),
//   - fix what rand(), time() and al_get_mouse_num_buttons() return
//     (HOOK_RAND, HOOK_TIME, HOOK_MOUSE_BUTTONS),
//   - write out each sprite frame after its mask has been applied
//     (HOOK_DUMP_DIR).
// Every other call goes on to the real function, so the program runs for
// real: a message box still shows and has to be closed by the test.
//
// Only calls made by the program's own code count: the library calls itself
// through the same names (the image loader creates bitmaps, for one), and
// those calls are passed through untouched.
//
// Settings, all optional:
//   HOOK_LOG=file           append one line per recorded call to file
//   HOOK_TRACE=a,b,...      names of the calls to record (the message box and
//                           the failures made are always recorded)
//   HOOK_FAIL=name[:N],...  the Nth call (1 by default) of name fails; malloc
//                           and calloc too, except in the sanitizer build,
//                           whose runtime owns the allocator
//   HOOK_RAND=v,v,...       rand() returns these first, then the real values
//   HOOK_TIME=t             time() returns t
//   HOOK_MOUSE_BUTTONS=n,.. al_get_mouse_num_buttons() returns these in turn,
//                           the last one from then on
//   HOOK_MOUSE_FIRST=x,y    al_get_mouse_state() reports (x, y) until the
//                           pointer moves from where it was first read
//   HOOK_DUMP_DIR=dir       after each al_convert_mask_to_alpha(), write the
//                           bitmap as dir/frame_<k>.rgba (64 x 64 x RGBA)
//   HOOK_SEEN=file          keep in file what the program last read from the
//                           keyboard and the mouse (seen.h), for the test
// and, in the benchmark's build of the hook (HOOK_BENCH) only:
//   HOOK_TIMESTAMPS=1       begin every record with "t=<seconds> " (a
//                           monotonic clock, the same for every process)
//   HOOK_COUNT=a,b,...      count these calls without recording each one,
//                           and record "count <name> <calls> <first> <last>"
//                           (times of the first and last call) at exit
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_native_dialog.h>
#include <allegro5/allegro_primitives.h>

#include "seen.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

struct Range {
    uintptr_t begin, end;
};

struct Settings {
    int log_fd = -1;
    std::set<std::string> trace;
    std::map<std::string, long> fail_at; // name -> call number that fails
    std::map<std::string, long> calls;   // name -> calls made so far
    std::vector<long> rand_values;
    size_t rand_next = 0;
    bool time_fixed = false;
    long time_value = 0;
    std::vector<long> mouse_buttons;
    size_t mouse_buttons_next = 0;
    bool mouse_first = false;
    int mouse_first_x = 0, mouse_first_y = 0;
    bool mouse_seen = false;
    int mouse_real_x = 0, mouse_real_y = 0;
    std::string dump_dir;
    long dumps = 0;
#ifdef HOOK_BENCH
    bool timestamps = false;
    struct Count {
        long calls = 0;
        double first = 0, last = 0;
    };
    std::map<std::string, Count> counts;
#endif
    hook_seen *seen = nullptr;  // shared with the test, HOOK_SEEN
    std::vector<Range> program; // where the program's own code is loaded
    std::mutex lock;
};

std::vector<long> parse_numbers(const char *text)
{
    std::vector<long> out;
    while (text && *text) {
        char *end = nullptr;
        out.push_back(std::strtol(text, &end, 10));
        text = (*end == ',') ? end + 1 : end;
        if (end == text && *end) // not a number: stop
            break;
    }
    return out;
}

// The non-empty items of a comma-separated setting ("" when it is unset).
std::vector<std::string> items(const char *text)
{
    std::vector<std::string> out;
    std::string all = text ? text : "";
    size_t pos = 0;
    while (pos < all.size()) {
        size_t comma = all.find(',', pos);
        if (comma == std::string::npos)
            comma = all.size();
        if (comma > pos)
            out.push_back(all.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return out;
}

int find_program(struct dl_phdr_info *info, size_t, void *data)
{
    // The first object in the list is the program itself.
    auto *ranges = static_cast<std::vector<Range> *>(data);
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const auto &ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD)
            ranges->push_back({info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz});
    }
    return 1;
}

// The hook's own files stay off descriptors 0, 1 and 2: a program started
// with a standard stream closed must find it closed, as it would without
// the hook.
int off_streams(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

Settings &settings()
{
    static Settings *s = [] {
        auto *st = new Settings;
        if (const char *log = std::getenv("HOOK_LOG"))
            st->log_fd = off_streams(open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        for (const auto &name : items(std::getenv("HOOK_TRACE")))
            st->trace.insert(name);
        for (const auto &item : items(std::getenv("HOOK_FAIL"))) {
            size_t colon = item.find(':');
            long n = colon == std::string::npos ? 1 : std::strtol(item.c_str() + colon + 1, nullptr, 10);
            st->fail_at[item.substr(0, colon)] = n;
        }
        st->rand_values = parse_numbers(std::getenv("HOOK_RAND"));
        if (const char *t = std::getenv("HOOK_TIME")) {
            st->time_fixed = true;
            st->time_value = std::strtol(t, nullptr, 10);
        }
        st->mouse_buttons = parse_numbers(std::getenv("HOOK_MOUSE_BUTTONS"));
        if (const char *m = std::getenv("HOOK_MOUSE_FIRST")) {
            auto xy = parse_numbers(m);
            if (xy.size() == 2) {
                st->mouse_first = true;
                st->mouse_first_x = static_cast<int>(xy[0]);
                st->mouse_first_y = static_cast<int>(xy[1]);
            }
        }
        if (const char *d = std::getenv("HOOK_DUMP_DIR"))
            st->dump_dir = d;
#ifdef HOOK_BENCH
        st->timestamps = std::getenv("HOOK_TIMESTAMPS") != nullptr;
        for (const auto &name : items(std::getenv("HOOK_COUNT")))
            st->counts[name] = {};
#endif
        if (const char *path = std::getenv("HOOK_SEEN")) {
            int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0 && ftruncate(fd, sizeof(hook_seen)) == 0) {
                void *m = mmap(nullptr, sizeof(hook_seen), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (m != MAP_FAILED)
                    st->seen = static_cast<hook_seen *>(m);
            }
            if (fd >= 0)
                close(fd);
        }
        dl_iterate_phdr(find_program, &st->program);
        return st;
    }();
    return *s;
}

bool from_program(const void *caller)
{
    auto address = reinterpret_cast<uintptr_t>(caller);
    for (const auto &r : settings().program)
        if (address >= r.begin && address < r.end)
            return true;
    return false;
}

#ifdef HOOK_BENCH
double now()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
#endif

void write_line(const char *format, ...) __attribute__((format(printf, 1, 2)));
void write_line(const char *format, ...)
{
    Settings &s = settings();
    if (s.log_fd < 0)
        return;
    char line[4096];
#ifdef HOOK_BENCH
    int start = s.timestamps ? std::snprintf(line, sizeof line, "t=%.6f ", now()) : 0;
#else
    int start = 0;
#endif
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line + start, sizeof line - 1 - static_cast<size_t>(start), format, args);
    va_end(args);
    if (n < 0)
        return;
    size_t len = std::min(static_cast<size_t>(n + start), sizeof line - 2);
    line[len++] = '\n';
    // One write per line, on a file opened for appending: lines stay whole
    // and are on disk even if the process is killed right after.
    ssize_t written = write(s.log_fd, line, len);
    (void)written;
}

// Says whether the call is to be recorded (and, for the benchmark, counts
// it if it is counted).
bool traced(const char *name)
{
    Settings &s = settings();
#ifdef HOOK_BENCH
    if (!s.counts.empty()) {
        auto it = s.counts.find(name);
        if (it != s.counts.end()) {
            double t = now();
            if (it->second.calls++ == 0)
                it->second.first = t;
            it->second.last = t;
        }
    }
#endif
    return s.trace.count(name) != 0;
}

#ifdef HOOK_BENCH
__attribute__((destructor)) void write_counts()
{
    for (const auto &[name, c] : settings().counts)
        write_line("count %s %ld %.6f %.6f", name.c_str(), c.calls, c.first, c.last);
}
#endif

// Counts a call by the program and says whether this one is to fail.
bool fails(const char *name)
{
    Settings &s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    long n = ++s.calls[name];
    auto it = s.fail_at.find(name);
    if (it == s.fail_at.end() || it->second != n)
        return false;
    write_line("fail %s %ld", name, n);
    return true;
}

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A quoted text for the log, with newlines, quotes and backslashes escaped.
std::string quoted(const char *text)
{
    if (!text)
        return "NULL";
    std::string out = "\"";
    for (const char *p = text; *p; p++) {
        if (*p == '\n')
            out += "\\n";
        else if (*p == '"' || *p == '\\')
            out += std::string("\\") + *p;
        else
            out += *p;
    }
    return out + "\"";
}

} // namespace

#define CALLER __builtin_return_address(0)

// Calls that start something and report failure by false.
#define BOOL_CALL(name, params, args)                                                                                  \
    extern "C" bool name params                                                                                        \
    {                                                                                                                  \
        static auto next = real<bool(*) params>(#name);                                                                \
        if (from_program(CALLER) && fails(#name))                                                                      \
            return false;                                                                                              \
        bool ok = next args;                                                                                           \
        if (traced(#name))                                                                                             \
            write_line("%s -> %d", #name, ok ? 1 : 0);                                                                 \
        return ok;                                                                                                     \
    }

BOOL_CALL(al_install_system, (int version, int (*atexit_ptr)(void (*)(void))), (version, atexit_ptr))
BOOL_CALL(al_install_keyboard, (void), ())
BOOL_CALL(al_install_mouse, (void), ())
BOOL_CALL(al_init_image_addon, (void), ())
BOOL_CALL(al_init_primitives_addon, (void), ())
BOOL_CALL(al_init_native_dialog_addon, (void), ())
// The other addons' start-up steps, which a learner's own program checks
// (their headers are not included here: the hook is built without them,
// and finds each call in the library the program links).
BOOL_CALL(al_init_font_addon, (void), ())
BOOL_CALL(al_init_ttf_addon, (void), ())
BOOL_CALL(al_install_audio, (void), ())
BOOL_CALL(al_init_acodec_addon, (void), ())
BOOL_CALL(al_init_video_addon, (void), ())
BOOL_CALL(al_reserve_samples, (int samples), (samples))

// Calls that make something and report failure by a null pointer: the
// failure is the null, whatever the type (void * for the addons' types,
// whose headers are not included). The line traced is the call's name,
// what the format makes of the arguments after it, and what it made.
#define POINTER_CALL(type, name, params, args, format, ...)                                                            \
    extern "C" type name params                                                                                        \
    {                                                                                                                  \
        static auto next = real<type(*) params>(#name);                                                                \
        bool mine = from_program(CALLER);                                                                              \
        if (mine && fails(#name))                                                                                      \
            return nullptr;                                                                                            \
        type made = next args;                                                                                         \
        if (mine && traced(#name))                                                                                     \
            write_line("%s" format " -> %p", #name __VA_OPT__(, ) __VA_ARGS__, static_cast<void *>(made));             \
        return made;                                                                                                   \
    }

POINTER_CALL(void *, al_create_builtin_font, (void), (), "")
POINTER_CALL(void *, al_load_font, (const char *path, int size, int flags), (path, size, flags), "")
POINTER_CALL(void *, al_load_ttf_font, (const char *path, int size, int flags), (path, size, flags), "")
POINTER_CALL(void *, al_load_sample, (const char *path), (path), "")
POINTER_CALL(ALLEGRO_FILE *, al_fopen, (const char *path, const char *mode), (path, mode), "")
POINTER_CALL(ALLEGRO_DISPLAY *, al_create_display, (int w, int h), (w, h), " %d %d", w, h)
POINTER_CALL(ALLEGRO_BITMAP *, al_load_bitmap, (const char *path), (path), " %s", quoted(path).c_str())
POINTER_CALL(ALLEGRO_BITMAP *, al_create_bitmap, (int w, int h), (w, h), " %d %d", w, h)
POINTER_CALL(ALLEGRO_TEXTLOG *, al_open_native_text_log, (const char *title, int flags), (title, flags), " %s %d",
             quoted(title).c_str(), flags)

extern "C" int al_show_native_message_box(ALLEGRO_DISPLAY *display, const char *title, const char *heading,
                                          const char *text, const char *buttons, int flags)
{
    static auto next = real<int (*)(ALLEGRO_DISPLAY *, const char *, const char *, const char *, const char *, int)>(
        "al_show_native_message_box");
    // Recorded before the box shows: the call blocks until it is closed.
    write_line("al_show_native_message_box owner=%p title=%s heading=%s text=%s buttons=%s flags=%d",
               static_cast<void *>(display), quoted(title).c_str(), quoted(heading).c_str(), quoted(text).c_str(),
               quoted(buttons).c_str(), flags);
    int pressed = next(display, title, heading, text, buttons, flags);
    write_line("al_show_native_message_box -> %d", pressed);
    return pressed;
}

// Calls that are only recorded.
#define VOID_TRACE(name, params, args, format, ...)                                                                    \
    extern "C" void name params                                                                                        \
    {                                                                                                                  \
        static auto next = real<void(*) params>(#name);                                                                \
        if (from_program(CALLER) && traced(#name))                                                                     \
            write_line("%s" format, #name, __VA_ARGS__);                                                               \
        next args;                                                                                                     \
    }

VOID_TRACE(al_destroy_display, (ALLEGRO_DISPLAY * d), (d), " %p", static_cast<void *>(d))
VOID_TRACE(al_destroy_bitmap, (ALLEGRO_BITMAP * b), (b), " %p", static_cast<void *>(b))
VOID_TRACE(al_set_window_title, (ALLEGRO_DISPLAY * d, const char *t), (d, t), " %p %s", static_cast<void *>(d),
           quoted(t).c_str())
VOID_TRACE(al_rest, (double s), (s), " %.17g", s)
VOID_TRACE(al_draw_bitmap, (ALLEGRO_BITMAP * b, float x, float y, int f), (b, x, y, f), " %p %.9g %.9g %d",
           static_cast<void *>(b), static_cast<double>(x), static_cast<double>(y), f)
VOID_TRACE(al_set_target_bitmap, (ALLEGRO_BITMAP * b), (b), " %p", static_cast<void *>(b))
VOID_TRACE(al_set_target_backbuffer, (ALLEGRO_DISPLAY * d), (d), " %p", static_cast<void *>(d))
VOID_TRACE(al_draw_bitmap_region,
           (ALLEGRO_BITMAP * b, float sx, float sy, float sw, float sh, float dx, float dy, int f),
           (b, sx, sy, sw, sh, dx, dy, f), " %p %g %g %g %g %g %g %d", static_cast<void *>(b), static_cast<double>(sx),
           static_cast<double>(sy), static_cast<double>(sw), static_cast<double>(sh), static_cast<double>(dx),
           static_cast<double>(dy), f)
VOID_TRACE(al_clear_to_color, (ALLEGRO_COLOR c), (c), " %g %g %g %g", static_cast<double>(c.r),
           static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a))
VOID_TRACE(al_draw_filled_triangle, (float x1, float y1, float x2, float y2, float x3, float y3, ALLEGRO_COLOR c),
           (x1, y1, x2, y2, x3, y3, c), " %g %g %g %g %g %g %g %g %g", static_cast<double>(x1), static_cast<double>(y1),
           static_cast<double>(x2), static_cast<double>(y2), static_cast<double>(x3), static_cast<double>(y3),
           static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b))
VOID_TRACE(al_draw_filled_rectangle, (float x1, float y1, float x2, float y2, ALLEGRO_COLOR c), (x1, y1, x2, y2, c),
           " %g %g %g %g %g %g %g", static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
           static_cast<double>(y2), static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b))
VOID_TRACE(al_close_native_text_log, (ALLEGRO_TEXTLOG * l), (l), " %p", static_cast<void *>(l))

extern "C" void al_flip_display(void)
{
    static auto next = real<void (*)(void)>("al_flip_display");
    bool log = from_program(CALLER) && traced("al_flip_display");
    next();
    if (log)
        write_line("al_flip_display");
}

extern "C" void al_get_keyboard_state(ALLEGRO_KEYBOARD_STATE *state)
{
    static auto next = real<void (*)(ALLEGRO_KEYBOARD_STATE *)>("al_get_keyboard_state");
    next(state);
    if (!from_program(CALLER))
        return;
    if (hook_seen *seen = settings().seen) {
        static_assert(sizeof state->__key_down__internal__ <= sizeof seen->keys);
        std::memcpy(seen->keys, state->__key_down__internal__, sizeof state->__key_down__internal__);
        __atomic_add_fetch(&seen->keyboard_reads, 1, __ATOMIC_RELEASE);
    }
    if (traced("al_get_keyboard_state"))
        write_line("al_get_keyboard_state");
}

extern "C" void al_get_mouse_state(ALLEGRO_MOUSE_STATE *state)
{
    static auto next = real<void (*)(ALLEGRO_MOUSE_STATE *)>("al_get_mouse_state");
    next(state);
    if (!from_program(CALLER))
        return;
    Settings &s = settings();
    if (s.mouse_first) {
        if (!s.mouse_seen) {
            s.mouse_seen = true;
            s.mouse_real_x = state->x;
            s.mouse_real_y = state->y;
        }
        if (state->x == s.mouse_real_x && state->y == s.mouse_real_y) {
            state->x = s.mouse_first_x;
            state->y = s.mouse_first_y;
        } else {
            s.mouse_first = false; // the pointer moved: report it as it is
        }
    }
    if (hook_seen *seen = s.seen) {
        seen->mouse_x = state->x;
        seen->mouse_y = state->y;
        seen->buttons = static_cast<uint32_t>(state->buttons);
        __atomic_add_fetch(&seen->mouse_reads, 1, __ATOMIC_RELEASE);
    }
    if (traced("al_get_mouse_state"))
        write_line("al_get_mouse_state %d %d", state->x, state->y);
}

extern "C" unsigned int al_get_mouse_num_buttons(void)
{
    static auto next = real<unsigned int (*)(void)>("al_get_mouse_num_buttons");
    unsigned int n = next();
    Settings &s = settings();
    if (from_program(CALLER) && !s.mouse_buttons.empty()) {
        n = static_cast<unsigned int>(s.mouse_buttons[s.mouse_buttons_next]);
        if (s.mouse_buttons_next + 1 < s.mouse_buttons.size())
            s.mouse_buttons_next++;
    }
    if (from_program(CALLER) && traced("al_get_mouse_num_buttons"))
        write_line("al_get_mouse_num_buttons -> %u", n);
    return n;
}

extern "C" void al_append_native_text_log(ALLEGRO_TEXTLOG *log, const char *format, ...)
{
    static auto next = real<void (*)(ALLEGRO_TEXTLOG *, const char *, ...)>("al_append_native_text_log");
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (from_program(CALLER) && traced("al_append_native_text_log"))
        write_line("al_append_native_text_log %p %s", static_cast<void *>(log), quoted(text).c_str());
    next(log, "%s", text);
}

extern "C" ALLEGRO_COLOR al_get_pixel(ALLEGRO_BITMAP *b, int x, int y)
{
    static auto next = real<ALLEGRO_COLOR (*)(ALLEGRO_BITMAP *, int, int)>("al_get_pixel");
    ALLEGRO_COLOR c = next(b, x, y);
    if (from_program(CALLER) && traced("al_get_pixel"))
        write_line("al_get_pixel %p %d %d -> %g %g %g %g", static_cast<void *>(b), x, y, static_cast<double>(c.r),
                   static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    return c;
}

extern "C" void al_convert_mask_to_alpha(ALLEGRO_BITMAP *b, ALLEGRO_COLOR mask)
{
    static auto next = real<void (*)(ALLEGRO_BITMAP *, ALLEGRO_COLOR)>("al_convert_mask_to_alpha");
    next(b, mask);
    Settings &s = settings();
    if (!from_program(CALLER))
        return;
    if (traced("al_convert_mask_to_alpha"))
        write_line("al_convert_mask_to_alpha %p", static_cast<void *>(b));
    if (s.dump_dir.empty())
        return;
    // Read the frame back as 8-bit RGBA, row by row, top row first.
    int w = al_get_bitmap_width(b), h = al_get_bitmap_height(b);
    ALLEGRO_LOCKED_REGION *region = al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region)
        return;
    std::string path = s.dump_dir + "/frame_" + std::to_string(s.dumps++) + ".rgba";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        for (int row = 0; row < h; row++)
            std::fwrite(static_cast<const char *>(region->data) + row * region->pitch, 4, static_cast<size_t>(w), f);
        std::fclose(f);
    }
    al_unlock_bitmap(b);
}

#ifndef HOOK_NO_ALLOCATOR
// The allocator: the program's own malloc() and calloc() can be made to
// fail. Everything else, the hook's own allocations included, goes straight
// to the C library's allocator.
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);

namespace
{
thread_local bool in_allocator = false; // the hook's own work allocates too

bool allocation_fails(const char *name, const void *caller)
{
    if (in_allocator)
        return false;
    in_allocator = true;
    bool fail = from_program(caller) && fails(name);
    in_allocator = false;
    return fail;
}
} // namespace

extern "C" void *malloc(size_t size)
{
    if (allocation_fails("malloc", CALLER))
        return nullptr;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    if (allocation_fails("calloc", CALLER))
        return nullptr;
    return __libc_calloc(count, size);
}
#endif

extern "C" int rand(void)
{
    static auto next = real<int (*)(void)>("rand");
    if (!from_program(CALLER))
        return next();
    Settings &s = settings();
    int value;
    if (s.rand_next < s.rand_values.size())
        value = static_cast<int>(s.rand_values[s.rand_next++]);
    else
        value = next();
    if (traced("rand"))
        write_line("rand -> %d", value);
    return value;
}

extern "C" void srand(unsigned int seed)
{
    static auto next = real<void (*)(unsigned int)>("srand");
    if (from_program(CALLER) && traced("srand"))
        write_line("srand %u", seed);
    next(seed);
}

extern "C" time_t time(time_t *out)
{
    static auto next = real<time_t (*)(time_t *)>("time");
    Settings &s = settings();
    if (!s.time_fixed || !from_program(CALLER))
        return next(out);
    if (out)
        *out = static_cast<time_t>(s.time_value);
    return static_cast<time_t>(s.time_value);
}

// Libraries stay loaded until the process ends. OpenGL drivers are unloaded
// at shutdown, and a leak report would then show their frames as "unknown
// module", which no suppression can name.
extern "C" int dlclose(void *)
{
    return 0;
}

// The test harness: runs the real programs under an X server, drives them
// through XTEST the way a user would, and reads back what they showed.
// Each part below is defined in a file of its own beside this one:
// files.cpp, processes.cpp, x_server.cpp, compositor.cpp, desktop.cpp and
// lesson.cpp, and test_environment.cpp gives every test program its own X
// server and one locale.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef HARNESS_H
#define HARNESS_H

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bmp.h"
#include "seen.h"

struct _XDisplay;

namespace harness
{

using Window = unsigned long; // an X window id

// --- Files ---------------------------------------------------------------

// A fresh folder under /tmp (or the folder LESSONS_TEST_TMPDIR names),
// removed with everything in it at the end.
// With KEEP_TEST_FILES set in the environment (to anything), it is kept
// instead: the way to read what a failing test's program wrote (see
// tests/NOTES.md).
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const
    {
        return path_;
    }
    std::string file(const std::string &name) const
    {
        return path_ + "/" + name;
    }

  private:
    std::string path_;
};

std::string read_file(const std::string &path);
// The text up to and with its first newline ("" when there is none). A
// program's own line to standard error comes first; the desktop's libraries
// may add warnings of their own after it.
std::string first_line(const std::string &text);
void write_file(const std::string &path, const std::string &bytes);
// The text as one word of a shell command line, whatever it holds (blanks,
// an apostrophe, a "$", a backtick).
std::string shell_quoted(const std::string &text);

// Where the built programs and the call hook are: this build's, or those
// that LESSONS_PROGRAM_DIR and LESSONS_HOOK_LIBRARY name (the build of an
// Allegro archive's lane runs the test build's test programs on its own
// programs and hook: tests/CMakeLists.txt, LESSONS_TEST_PROGRAMS_FROM).
std::string program_dir();
std::string program_path(const std::string &name);
std::string hook_path();

// --- Processes -----------------------------------------------------------

struct Options {
    std::vector<std::string> env;   // "NAME=value" added to (or replacing in) the environment
    std::vector<std::string> unset; // names removed from the environment
    std::vector<std::string> args;  // arguments (the lesson programs take none)
    std::string cwd;                // working folder; a temporary one when empty
    bool hook = true;               // load the call hook with LD_PRELOAD
    std::string hook_library;       // that hook's file; the tests' own when empty
    bool terminal = false;          // standard output to a terminal (line-buffered), read with terminal_output()
    // A command that runs the program (looked up on PATH), the program's
    // path its first argument: {"wine"} for a Windows executable.
    std::vector<std::string> launcher;
    // Standard streams (0, 1, 2) the program starts with closed, as after
    // "program >&-" in a shell.
    std::vector<int> closed;
    // Standard streams the program starts with on a pipe whose reading end
    // has already gone, as after "program 2>&1 | true" once true has ended:
    // a write into them raises SIGPIPE.
    std::vector<int> broken;
};

// One run of a program. Standard output and standard error go to files; the
// hook, when loaded, writes its records into log(). When the test that ran
// it fails, what the program wrote (its standard error, which holds a
// sanitizer's report, then its standard output) is printed in the test's
// own output, whether the program still runs or has ended and its files
// have gone: a failure that does not come back leaves its cause in the log.
class Process
{
  public:
    Process(const std::string &program, Options options = {});
    ~Process(); // kills the process if it still runs
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The exit status (128 + signal number for a signal), or nothing if the
    // process is still running after `seconds`.
    std::optional<int> wait(double seconds);
    bool running();
    void kill();

    // What the program wrote, as a failed test prints it: its name, its
    // process id and its status, then each stream that holds something.
    std::string what_it_wrote();

    std::string out() const;              // everything written to standard output
    std::string terminal_output();        // what reached the terminal so far (Options::terminal)
    std::string err() const;              // everything written to standard error
    std::vector<std::string> log() const; // the hook's records, one per line
    // The hook's records that start with `call` followed by a blank or the end.
    std::vector<std::string> log(const std::string &call) const;
    // A sanitizer's report in standard error, or "" when there is none.
    std::string sanitizer_report() const;

    // What the program's own code last read from the keyboard and the mouse
    // (the hook keeps it; all zero before the first read).
    hook_seen seen() const;
    // Waits up to `seconds` until what the program has read satisfies
    // `condition`; false if it never did.
    bool wait_seen(const std::function<bool(const hook_seen &)> &condition, double seconds = 30.0) const;
    // Waits until the program's loop has read the keyboard `passes` more
    // times than now.
    bool wait_passes(uint64_t passes, double seconds = 30.0) const;

    int pid() const
    {
        return pid_;
    }
    const std::string &cwd() const
    {
        return cwd_;
    }
    std::chrono::steady_clock::time_point started() const
    {
        return started_;
    }

  private:
    TempDir dir_;
    std::string program_;
    std::string cwd_;
    int pid_ = -1;
    int terminal_ = -1;
    std::string terminal_text_;
    std::optional<int> status_;
    std::chrono::steady_clock::time_point started_;
};

// --- A private X server --------------------------------------------------

// Starts Xvfb on a free display number with the given extra arguments, and
// stops it at the end.
class Xvfb
{
  public:
    explicit Xvfb(const std::vector<std::string> &extra = {});
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;
    const std::string &name() const
    {
        return name_;
    } // ":N"
    // Stops the server now, as at the end of a desktop session (SIGTERM),
    // and waits until it has gone.
    void stop();

  private:
    int pid_ = -1;
    std::string name_;
};

// --- A private GNOME compositor -------------------------------------------

// Starts GNOME's compositor (mutter) with its Xwayland, through
// tools/lib/wayland.sh, for a test that stops it under a running program (a
// logout); the script stops what is left of it at the end.
class Compositor
{
  public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor &) = delete;
    Compositor &operator=(const Compositor &) = delete;
    // The settings a program needs to run on it ("NAME=value").
    const std::vector<std::string> &env() const
    {
        return env_;
    }
    const std::string &display() const
    {
        return display_;
    } // its Xwayland's ":N"
    // Stops mutter as the session does at a logout (SIGTERM): it closes its
    // windows and its Xwayland.
    void logout();

  private:
    int pid_ = -1;    // the script
    int hold_ = -1;   // the script's standard input: it keeps the compositor until that closes
    int mutter_ = -1; // mutter itself
    std::vector<std::string> env_;
    std::string display_;
};

// --- The desktop ---------------------------------------------------------

// A pixel's colour, 0 to 255 a channel: the sheet tool's own (data/bmp.h),
// so that a pixel read back and a sheet's compare as they are.
using Rgb = bmp_rgb;

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // row by row, top row first
    Rgb at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y * width + x)];
    }
    int count(const Rgb &c) const;
    // The pixels for which `which` holds: how many, and the smallest
    // rectangle around them (max_x and max_y -1 when there are none).
    struct Region {
        int count = 0, min_x = 0, min_y = 0, max_x = -1, max_y = -1;
    };
    Region region(const std::function<bool(const Rgb &)> &which) const;
    void save_ppm(const std::string &path) const;
};

// A connection to the X server (DISPLAY, or the one named), with XTEST input.
class Desktop
{
  public:
    explicit Desktop(const std::string &display_name = "");
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // A viewable window of that name, waiting up to `seconds` for it.
    std::optional<Window> find_window(const std::string &name, double seconds = 30.0);
    // True if no viewable window of that name exists within `seconds`.
    bool window_gone(const std::string &name, double seconds = 30.0);
    std::string name_of(Window w);
    struct Geometry {
        int x, y, width, height;
    };
    // Position on the screen and size; all zero for a window that has gone.
    Geometry geometry(Window w);
    // True while the pointer lies over the window.
    bool pointer_in(Window w);
    // Where the pointer is on the screen.
    std::pair<int, int> pointer();
    // The window as the screen shows it: the window manager's frame around
    // it where one runs, else the window itself.
    Window toplevel(Window w);

    Image capture(Window w);
    Image capture_screen();

    // Input, injected through XTEST as if by a user. A key goes to the window
    // under the pointer, so point at it first.
    void move_pointer(int screen_x, int screen_y);
    void point_into(Window w, int x, int y); // window coordinates
    void key(const char *keysym_name, bool down);
    void tap(const char *keysym_name, double hold_seconds = 0.05);
    // Several keys pressed (or released) in one go, in this order, with no
    // wait between them.
    void keys(const std::vector<const char *> &keysym_names, bool down);
    void button(int x_button, bool down);
    void sync();

    // Gives the window the keyboard: through the window manager where one
    // runs (which raises it too), else directly. False if it did not take
    // the keyboard within `seconds`.
    bool activate(Window w, double seconds = 30.0);
    // True when a window manager runs on this display.
    bool window_manager();
    // True once a window manager runs here and has put a window of its own
    // on the screen: a window manager that has only just started may have
    // named itself while it is still starting, and a window mapped then
    // may never be shown. False if none did within `seconds`.
    bool window_manager_ready(double seconds = 30.0);

    // Asks the window to close, as a window manager's close button does.
    void send_close_request(Window w);
    // Closes the message box titled `title` with its OK button (Return).
    // Returns false if no such box showed within `seconds`.
    bool close_message_box(const std::string &title, double seconds = 30.0);

  private:
    unsigned char keycode(const char *keysym_name);
    _XDisplay *dpy_ = nullptr;
};

// The library's key codes of the keys the programs read.
namespace allegro_key
{
constexpr int escape = 59, enter = 67, left = 82, right = 83, up = 84, down = 85;
}

// Presses (or releases) the key and waits until the program's loop has read
// a keyboard snapshot that shows it so; false if none did within `seconds`.
bool key_seen(Desktop &desktop, const Process &program, const char *keysym_name, int allegro_keycode, bool down,
              double seconds = 30.0);

// The viewable window of that name, waiting up to `seconds` for it; throws,
// with what the program wrote on standard error, if it never shows.
Window wait_for_window(Desktop &desktop, const Process &program, const std::string &name, double seconds = 30.0);

// Ends a program as a user does: the pointer into its window (where keys go
// on a desktop without a window manager), Escape held until the program has
// ended, then released. The exit status, or -1 if it still ran after
// `seconds` (it is then killed).
int quit_with_escape(Desktop &desktop, Process &program, Window window, double seconds = 30.0);

// A test's name made from a table row's words: letters and digits kept,
// everything else "_" (gtest accepts nothing else).
std::string test_name(const char *words);

// True where the hook can make `call` fail: everywhere but malloc and
// calloc in the sanitizer build, whose runtime owns the allocator.
bool hook_can_fail(const std::string &call);

// The display the program created, as the hook recorded it (HOOK_TRACE must
// name al_create_display): the address it returned, or "" unless exactly one
// was made.
std::string created_display(const Process &program);

// Starts the program with the key already held over the place where its
// window opens, waits up to `seconds` for it to end, then releases the key.
std::unique_ptr<Process> started_with_key_held(const std::string &program, const char *keysym_name,
                                               double seconds = 30.0);

// --- One program under test ----------------------------------------------

struct Start {
    std::string window;                   // its window's name; the program's name when empty
    int pointer_x = 1010, pointer_y = 10; // where the pointer waits (screen), outside the window
    bool loop = true;                     // wait for the first pass of its loop (hello_window has none)
    double seconds = 30.0;                // how long to wait for the window and the first pass
};

// A program started the way a user would start it and driven by waiting for
// what it has seen, never for a fixed time: the pointer parked first, then
// the program, its window and the first pass of its loop. Throws, with what
// the program wrote on standard error, if the window or the pass never come.
// Every wait below is bounded by its `seconds`, which only limits a failure.
class Lesson
{
  public:
    explicit Lesson(const std::string &program, Options options = {}, Start start = {});
    Desktop desktop;
    Window window = 0;
    Process &p()
    {
        return *process_;
    }

    // Waits until the loop has run `n` more passes (keyboard reads).
    bool passes(uint64_t n, double seconds = 30.0);
    // Moves the pointer to (x, y) of the window, waits until the loop has
    // read it there, then for two more passes, so that the pass that saw it
    // has drawn and shown its picture. (For a program that does not read
    // the mouse, only the two passes.)
    bool point(int x, int y, double seconds = 30.0);
    // Presses the keys (or the X buttons) together and waits until the loop
    // has seen them all down; releases them and waits until it has seen them
    // up.
    bool press(const std::vector<const char *> &keysym_names, double seconds = 30.0);
    bool release(const std::vector<const char *> &keysym_names, double seconds = 30.0);
    bool press_buttons(const std::vector<int> &x_buttons, double seconds = 30.0);
    bool release_buttons(const std::vector<int> &x_buttons, double seconds = 30.0);
    // Pictures of the window until `ready` holds for one; that one, or the
    // last one taken when `seconds` ran out.
    Image capture_when(const std::function<bool(const Image &)> &ready, double seconds = 30.0);
    // Ends the program with Escape (quit_with_escape); its exit status.
    int quit(double seconds = 30.0)
    {
        return quit_with_escape(desktop, *process_, window, seconds);
    }

  private:
    std::unique_ptr<Process> process_;
    int keys_before_ = 0, buttons_before_ = 0;
};

void sleep_for(double seconds);

} // namespace harness

#endif

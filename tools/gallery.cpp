// Takes the gallery's pictures: runs each program under the X server named by
// DISPLAY with the input that shows its technique, and writes
// <out>/<name>.png for every program in programs.list, plus
// sprite_bounce.gif (the sprite in motion) and sprite_bounce_error.png (the
// error box without the sheet). ImageMagick's convert makes the files.
//
//   gallery <out folder>
#include "harness.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace harness;

namespace
{

// Empty until main() fills it from argv[1]; save() and the GIF step build their output paths from
// it, so it has to be set before either runs.
std::string out_dir;
TempDir scratch;

// Runs a command from a list of arguments (no shell), and says if it worked.
bool run(const std::vector<std::string> &args)
{
    // The child turns into the command while the parent waits for it, so commands run one at a
    // time and the output file is complete when run() returns true.
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        // The pointers refer to the strings in args, which stay alive until execvp() replaces the
        // process; the null after them marks the end of the list.
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp() fails, for example when convert is not installed. _exit()
        // skips static destructors and stdio flushing, which belong to the parent: exit() would
        // destroy the child's copy of scratch.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A command ended by a signal has no exit code and counts as failed, as does any code but 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The window's picture with a caption strip under it, and the lines the
// program wrote on its terminal, if any, under that.
bool save(const std::string &name, const Image &shot, const std::string &caption, const std::string &terminal = "")
{
    std::string ppm = scratch.file(name + ".ppm");
    shot.save_ppm(ppm);
    // With no shell, the parentheses are plain arguments and need no quoting. A size such as
    // "800x" fixes the width only, so the caption wraps and its strip grows as tall as the text
    // needs.
    std::vector<std::string> args = {"convert",
                                     ppm,
                                     "(",
                                     "-size",
                                     std::to_string(shot.width) + "x",
                                     "-background",
                                     "#1e1e1e",
                                     "-fill",
                                     "#f0f0f0",
                                     "-font",
                                     "DejaVu-Sans",
                                     "-pointsize",
                                     "18",
                                     "caption:" + caption,
                                     ")"};
    if (!terminal.empty()) {
        std::string text = "terminal:\n" + terminal;
        // Trailing newlines would add blank rows to the strip. The heading ends in text, so output
        // of just "\n" leaves "terminal:".
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        args.insert(args.end(), {"(", "-size", std::to_string(shot.width) + "x", "-background", "black", "-fill",
                                 "#b0ffb0", "-font", "DejaVu-Sans-Mono", "-pointsize", "15", "caption:" + text, ")"});
    }
    // -append stacks the images from top to bottom in argument order: picture, caption, then
    // terminal text.
    args.insert(args.end(), {"-append", out_dir + "/" + name + ".png"});
    bool ok = run(args);
    std::fprintf(stderr, "%s %s.png\n", ok ? "wrote" : "FAILED", name.c_str());
    return ok;
}

Image crop(const Image &img, int w, int h)
{
    Image out;
    out.width = w;
    out.height = h;
    // Rows form the outer loop because pixels are appended in order: (5, 2) in an 800-wide crop
    // lands at index 2 * 800 + 5 = 1605. Nothing clamps w and h, so they must fit in img.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out.pixels.push_back(img.at(x, y));
    return out;
}

// The program's window with whatever lies over it (the log window, a box).
Image screen_area(Desktop &d)
{
    // The crop starts at the screen's top left corner, so it shows a program's window only where
    // that window covers this area.
    return crop(d.capture_screen(), 800, 600);
}

struct Shot {
    const char *name;
    std::function<bool(Desktop &, Process &, Window)> drive; // false: no picture
};

void hold(Desktop &d, const char *key, double seconds)
{
    d.key(key, true);
    sleep_for(seconds);
    d.key(key, false);
    sleep_for(0.05);
}

// True if the program ended within the wait; on false the caller decides whether to kill it.
bool quit(Desktop &d, Window w, Process &p)
{
    d.point_into(w, 790, 590);
    d.tap("Escape", 0.1);
    return p.wait(10).has_value();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    out_dir = argv[1];
    int failures = 0;

    auto simple = [&](const char *name, const char *window, const std::string &caption,
                      std::function<void(Desktop &, Window)> input, bool prints, Options options = {}) {
        // Each call gets its own Desktop, declared before the Process so that the program is
        // destroyed first.
        Desktop d;
        d.move_pointer(790, 590);
        options.hook = false;
        Process p(name, options);
        auto w = d.find_window(window);
        if (!w) {
            std::fprintf(stderr, "FAILED %s: no window\n", name);
            failures++;
            return;
        }
        sleep_for(0.3);
        input(d, *w);
        // Taken while the window still exists; quit() below moves the pointer and closes the
        // program.
        Image shot = screen_area(d);
        bool ended = quit(d, *w, p);
        if (!ended)
            p.kill();
        // Read after the program has ended, so that its last lines are included. save() returning
        // false adds 1 to failures, true adds 0.
        failures += !save(name, shot, caption, prints ? p.out() : "");
    };

    simple(
        "skeleton", "skeleton", "1. skeleton: an empty 800 x 600 window, polled until Escape.",
        [](Desktop &, Window) {}, false);

    {
        Desktop d;
        // No Escape is sent here: by its caption the window lasts five seconds, and the picture is
        // taken well within that.
        Process p("hello_window", {.hook = false});
        auto w = d.find_window("Premier programme !");
        if (w) {
            sleep_for(0.3);
            failures += !save("hello_window", screen_area(d),
                              "2. hello_window: \"Premier programme !\", red for five seconds.");
        } else {
            failures++;
        }
    }

    simple(
        "key_limiter", "key_limiter", "3. key_limiter: arrows held, each reported up to its own limit per press.",
        [](Desktop &d, Window w) {
            d.point_into(w, 400, 300);
            for (const char *key : {"Up", "Right", "Down", "Left"})
                hold(d, key, 0.2);
        },
        true);

    simple(
        "button_limiter", "button_limiter", "4. button_limiter: left, right and middle buttons held, twice each.",
        [](Desktop &d, Window w) {
            d.point_into(w, 400, 300);
            // X numbers the buttons 1 left, 2 middle, 3 right, so this order gives left, right,
            // middle.
            for (int b : {1, 3, 2}) {
                d.button(b, true);
                sleep_for(0.2);
                d.button(b, false);
                sleep_for(0.05);
            }
        },
        true);

    simple(
        "mouse_log", "mouse_log", "5. mouse_log: the native log \"Ma console\" follows the pointer.",
        [](Desktop &d, Window w) {
            // Eight steps from (660, 500) to (765, 570), all inside the 800 x 600 window.
            for (int i = 0; i < 8; i++) {
                d.point_into(w, 660 + 15 * i, 500 + 10 * i);
                sleep_for(0.05);
            }
            sleep_for(0.4); // the log shows new text within about 100 ms
        },
        false);

    simple(
        "shape_probe", "shape_probe",
        "6. shape_probe: the pointer is inside, so the triangle changes colour on every pass.",
        [](Desktop &d, Window w) {
            d.point_into(w, 557, 355);
            sleep_for(0.2);
        },
        false);

    simple(
        "box_overlap", "box_overlap",
        "7. box_overlap: the square's left edge lies on the rectangle's right edge: they touch, red.",
        [](Desktop &d, Window w) {
            d.point_into(w, 630, 100);
            sleep_for(0.2);
        },
        false);

    {
        // The sprite: one picture, then frames for the animation.
        Desktop d;
        d.move_pointer(790, 590);
        // Started in PROGRAM_DIR to find its sheet; the error case below starts the same program
        // in an empty folder.
        Process p("sprite_bounce", {.env = {"HOOK_TIME=1700000000"}, .cwd = PROGRAM_DIR});
        auto w = d.find_window("sprite_bounce");
        if (w) {
            sleep_for(0.5);
            failures += !save("sprite_bounce", screen_area(d),
                              "8. sprite_bounce: a coin cut from the sheet, bouncing and spinning.");
            std::vector<std::string> frames;
            for (int i = 0; i < 60; i++) {
                std::string f = scratch.file("frame_" + std::to_string(100 + i) + ".ppm");
                screen_area(d).save_ppm(f);
                frames.push_back(f);
                // The GIF shows each frame for 5 hundredths of a second, so 60 frames last 3
                // seconds. Sleeping 0.04 leaves about 0.01 for capturing and saving, which keeps
                // playback near real speed.
                sleep_for(0.04);
            }
            // -delay and -loop come before the frames because they apply to images read after
            // them; -resize and -layers work on the frames already read, so they follow.
            std::vector<std::string> args = {"convert", "-delay", "5", "-loop", "0"};
            args.insert(args.end(), frames.begin(), frames.end());
            args.insert(args.end(), {"-resize", "50%", "-layers", "Optimize", out_dir + "/sprite_bounce.gif"});
            bool ok = run(args);
            std::fprintf(stderr, "%s sprite_bounce.gif\n", ok ? "wrote" : "FAILED");
            failures += !ok;
            quit(d, *w, p);
        } else {
            failures++;
        }
    }

    {
        // Without its sheet: the error box over the window.
        Desktop d;
        d.move_pointer(790, 590);
        // Declared before p, so the folder outlives the program running in it.
        TempDir empty;
        Process p("sprite_bounce", {.cwd = empty.path(), .hook = false});
        if (d.find_window("ERREUR")) {
            sleep_for(0.5);
            failures += !save("sprite_bounce_error", screen_area(d),
                              "sprite_bounce without all_sprites.bmp: the box names the failed step.");
            // The box is closed before p.wait() below, so that the program can go on to its end.
            d.close_message_box("ERREUR");
        } else {
            failures++;
        }
        p.wait(10);
    }
    // Reduced to 0 or 1 because an exit status keeps only 8 bits: a count of 256 would read as
    // success. Wrong usage returns 2.
    return failures ? 1 : 0;
}

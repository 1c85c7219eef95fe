// Takes one program's pictures for the gallery: runs it under the X server
// named by DISPLAY (with a window manager, started by tools/gallery.sh),
// plays the steps of its entry in programs.list, and writes <out>/<name>.png
// (its framed window as the screen shows it, and what it wrote on standard
// output, if anything, under it). The steps "motion" and "without-data" add
// <name>.gif and <name>_error.png. The pictures hold no words of ours: the
// READMEs and the web indexes of both languages show the same ones, and say
// what they show in their own language. ImageMagick's convert makes the
// files. tools/gallery.sh calls it once per program; it is built with the
// tests, whose harness it uses.
//
//   gallery <out folder> <name> <steps>
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "messages.h"
#include "programs.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace harness;

namespace
{

std::string out_dir;
TempDir scratch;

// Runs a command from a list of arguments (no shell), and says if it worked.
bool run_command(const std::vector<std::string> &args)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Says that a picture was written, or could not be.
void said_written(bool ok, const std::string &file)
{
    std::fprintf(stderr, ok ? said("wrote %s\n", "écrit : %s\n") : said("FAILED %s\n", "ÉCHEC : %s\n"), file.c_str());
}

// The picture, with the lines the program wrote on its terminal, if any,
// under it, as a terminal shows them.
bool save(const std::string &file, const Image &shot, const std::string &terminal = "")
{
    std::string ppm = scratch.file(file + ".ppm");
    shot.save_ppm(ppm);
    std::vector<std::string> args = {"convert", ppm};
    if (!terminal.empty()) {
        std::string text = terminal;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        args.insert(args.end(), {"(", "-size", std::to_string(shot.width) + "x", "-background", "black", "-fill",
                                 "#b0ffb0", "-font", "DejaVu-Sans-Mono", "-pointsize", "15", "-bordercolor", "black",
                                 "-border", "0x6", "caption:" + text, ")"});
    }
    args.insert(args.end(), {"-append", out_dir + "/" + file});
    bool ok = run_command(args);
    said_written(ok, file);
    return ok;
}

// A part of the screen.
Image crop(const Image &screen, int x0, int y0, int w, int h)
{
    Image out;
    out.width = w;
    out.height = h;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            out.pixels.push_back(screen.at(std::clamp(x, 0, screen.width - 1), std::clamp(y, 0, screen.height - 1)));
    return out;
}

// The pointer, drawn as a person sees it: a white arrow with a black rim,
// its tip at (tx, ty) of the picture.
void draw_pointer(Image &img, int tx, int ty)
{
    // Rows of the arrow, 12 wide at most: '#' rim, '.' inside.
    const char *arrow[] = {"#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
                           "#.....#",  "#......#", "#.......#", "#........#", "#.....#####", "#..#..#",
                           "#.# #..#", "##  #..#", "#    #..#", "      #..#", "       ##"};
    int row = 0;
    for (const char *line : arrow) {
        for (int col = 0; line[col]; col++) {
            int x = tx + col, y = ty + row;
            if (line[col] == ' ' || x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            img.pixels[static_cast<size_t>(y * img.width + x)] = line[col] == '#' ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
        }
        row++;
    }
}

// What a person sees of the program: its window in the window manager's
// frame, with whatever lies over it (a log window, a box), or the whole
// screen; with the pointer drawn in when asked.
Image picture(Desktop &d, Window w, bool whole_screen, bool pointer)
{
    Image screen = d.capture_screen();
    Desktop::Geometry g =
        whole_screen ? Desktop::Geometry{0, 0, screen.width, screen.height} : d.geometry(d.toplevel(w));
    Image img = crop(screen, g.x, g.y, g.width, g.height);
    if (pointer) {
        auto [px, py] = d.pointer();
        draw_pointer(img, px - g.x, py - g.y);
    }
    return img;
}

std::vector<std::vector<std::string>> parse_steps(const std::string &text)
{
    std::vector<std::vector<std::string>> steps;
    std::string rest = text;
    while (!rest.empty()) {
        size_t comma = rest.find(", ");
        std::istringstream words(rest.substr(0, comma));
        std::vector<std::string> step;
        for (std::string w; words >> w;)
            step.push_back(w);
        if (!step.empty())
            steps.push_back(step);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
    }
    return steps;
}

bool has(const std::vector<std::vector<std::string>> &steps, const std::string &verb)
{
    for (const auto &s : steps)
        if (s[0] == verb)
            return true;
    return false;
}

// True when the last centres show a turn on either axis: three pictures
// ago the thing moved one way by at least 2 pixels, since then the other way
// by at least 2. (A spinning coin's centre wobbles by a pixel or so.)
bool turned(const std::vector<std::pair<int, int>> &centres)
{
    size_t n = centres.size();
    if (n < 7)
        return false;
    auto c = [&](size_t back, int axis) { return axis ? centres[n - 1 - back].second : centres[n - 1 - back].first; };
    for (int axis = 0; axis < 2; axis++) {
        int before = c(3, axis) - c(6, axis), since = c(0, axis) - c(3, axis);
        if ((before >= 2 && since <= -2) || (before <= -2 && since >= 2))
            return true;
    }
    return false;
}

// Plays one step; false if the program never saw it.
bool play(Lesson &run, const std::vector<std::string> &step)
{
    const std::string &verb = step[0];
    auto number = [&](size_t i) { return std::stoi(step.at(i)); };
    if (verb == "point")
        return run.point(number(1), number(2));
    if (verb == "path") {
        for (int i = 0; i < number(5); i++)
            if (!run.point(number(1) + i * number(3), number(2) + i * number(4)))
                return false;
        return true;
    }
    if (verb == "keys") {
        for (size_t i = 1; i < step.size(); i++)
            if (!run.press({step[i].c_str()}) || !run.passes(100) || !run.release({step[i].c_str()}))
                return false;
        return true;
    }
    if (verb == "buttons") {
        for (size_t i = 1; i < step.size(); i++)
            if (!run.press_buttons({number(i)}) || !run.passes(100) || !run.release_buttons({number(i)}))
                return false;
        return true;
    }
    return true; // the words that only describe the program
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr,
                     said("usage: %s <out folder> <name> <steps>\n", "utilisation : %s <dossier> <nom> <étapes>\n"),
                     argv[0]);
        return 2;
    }
    out_dir = argv[1];
    const std::string name = argv[2];
    auto steps = parse_steps(argv[3]);

    Start start;
    for (const auto &s : steps) {
        if (s[0] == "title") {
            start.window = "";
            for (size_t i = 1; i < s.size(); i++)
                start.window += (i > 1 ? " " : "") + s[i];
        }
        if (s[0] == "no-loop")
            start.loop = false;
    }
    // A listed program's window and whether it loops, as its code says
    // them (the list's reader reads them there).
    if (const programs::Program *listed = programs::find(name)) {
        start.window = std::string(listed->window);
        start.loop = listed->loop;
    }
    // Started where the programs' data is; a fixed clock, so that a seeded
    // program makes the same picture every time.
    Options options = {.env = {"HOOK_TIME=1700000000"}, .cwd = program_dir()};
    int failures = 0;
    {
        // The pictures show the windows with their frames and titles, as on
        // a desktop: wait for the window manager that gallery.sh started,
        // until it shows windows (on a machine's very first run, openbox
        // named itself, then left the first program's window unshown).
        Desktop d;
        if (!d.window_manager_ready(30))
            std::fputs(d.window_manager()
                           ? said("the window manager showed no window within 30 s: the pictures may fail\n",
                                  "le gestionnaire de fenêtres n'a montré aucune fenêtre en 30 s : les images "
                                  "peuvent échouer\n")
                           : said("no window manager: the pictures have no frames\n",
                                  "aucun gestionnaire de fenêtres : les images n'ont pas de cadre\n"),
                       stderr);
    }
    try {
        Lesson run(name, options, start);
        for (const auto &step : steps)
            if (!play(run, step)) {
                std::fprintf(stderr,
                             said("FAILED %s: the program never saw the step '%s'\n",
                                  "ÉCHEC de %s : le programme n'a jamais vu l'étape « %s »\n"),
                             name.c_str(), step[0].c_str());
                failures++;
            }
        if (start.loop)
            run.passes(2);
        // The first picture may come a moment after the window, and a log
        // window paints its new text within about 100 ms: for the looks
        // only, wait for something drawn, then a little more.
        if (!has(steps, "dark"))
            run.capture_when([](const Image &img) { return img.count({0, 0, 0}) < img.width * img.height; }, 5);
        sleep_for(0.3);
        const bool whole_screen = has(steps, "screen"), pointer = has(steps, "pointer");
        Image shot = picture(run.desktop, run.window, whole_screen, pointer);
        if (has(steps, "widest")) {
            // The moment that shows the most: of a few seconds' pictures,
            // the one whose window has the fewest black pixels.
            int best = run.desktop.capture(run.window).count({0, 0, 0});
            for (int i = 0; i < 120; i++) {
                run.passes(1);
                int black = run.desktop.capture(run.window).count({0, 0, 0});
                if (black < best) {
                    best = black;
                    shot = picture(run.desktop, run.window, whole_screen, pointer);
                }
            }
        }

        if (has(steps, "motion")) {
            // A picture every two passes, until the moving thing has turned
            // (a bounce): the animation is the 30 pictures before the turn
            // and the 30 after it, or the last 60 if it never turned.
            std::deque<std::string> frames;
            std::vector<std::pair<int, int>> centres;
            int after_turn = -1;
            for (int i = 0; i < 1500 && after_turn != 0; i++) {
                run.passes(2);
                std::string f = scratch.file("frame_" + std::to_string(10000 + i) + ".ppm");
                picture(run.desktop, run.window, whole_screen, pointer).save_ppm(f);
                frames.push_back(f);
                if (after_turn < 0 && frames.size() > 30) {
                    std::remove(frames.front().c_str());
                    frames.pop_front();
                }
                auto lit = run.desktop.capture(run.window).region([](const Rgb &c) { return c != Rgb{0, 0, 0}; });
                centres.push_back({(lit.min_x + lit.max_x) / 2, (lit.min_y + lit.max_y) / 2});
                if (after_turn > 0)
                    after_turn--;
                else if (after_turn < 0 && turned(centres))
                    after_turn = 30;
            }
            if (after_turn != 0)
                std::fprintf(stderr,
                             said("%s: no turn seen in the motion pictures\n",
                                  "%s : aucun rebond vu dans les images du mouvement\n"),
                             name.c_str());
            std::vector<std::string> args = {"convert", "-delay", "5", "-loop", "0"};
            args.insert(args.end(), frames.begin(), frames.end());
            args.insert(args.end(), {"-resize", "50%", "-layers", "Optimize", out_dir + "/" + name + ".gif"});
            bool ok = run_command(args);
            said_written(ok, name + ".gif");
            failures += !ok;
        }

        if (start.loop)
            run.quit();
        else
            run.p().wait(30);
        failures += !save(name + ".png", shot, run.p().out());
    } catch (const std::exception &e) {
        std::fprintf(stderr, said("FAILED %s: %s\n", "ÉCHEC de %s : %s\n"), name.c_str(), e.what());
        failures++;
    }

    if (has(steps, "without-data")) {
        // Started in an empty folder: the error box over the window.
        Desktop d;
        TempDir empty;
        Process p(name, {.cwd = empty.path()});
        // The box's title is the program's error title (programs/startup.list).
        const programs::Program *listed = programs::find(name);
        const std::string title = listed ? std::string(listed->error_title) : "";
        std::optional<Window> box;
        if (!title.empty())
            box = d.find_window(title, 30);
        if (box) {
            sleep_for(0.3); // for the looks: the box paints its text
            Image shot = picture(d, *box, true, false);
            failures += !save(name + "_error.png", shot);
            d.close_message_box(title);
        } else {
            std::fprintf(stderr,
                         said("FAILED %s: no error box without its data\n",
                              "ÉCHEC de %s : aucune boîte d'erreur sans ses données\n"),
                         name.c_str());
            failures++;
        }
        p.wait(30);
    }
    return failures ? 1 : 0;
}

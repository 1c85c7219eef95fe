// The Windows build under Wine: the executables that tools/build-windows.sh
// made, each started as a Windows user starts it and driven through the X
// server Wine draws on. No call hook reaches inside a Windows program, so
// every wait here is on what a user could see: a window, a pixel, a line on
// the console, a control's text (read with the test-only wintool.exe), the
// program's end.
//
// Run by tests/windows/run.sh, which sets LESSONS_WINDOWS_BIN (the .exe
// files), LESSONS_WINTOOL and a private WINEPREFIX, and keeps one
// wineserver for the whole run.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "bmp.h"
#include "harness.h"
#include "point_in_triangle.h"
#include "programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>

using namespace harness;

namespace
{

std::string setting(const char *name)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string(name) + " is not set: run these tests with tests/windows/run.sh");
    return value;
}

const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

// The C library MinGW-w64 links against is Windows' own msvcrt.dll, whose
// rand() is not glibc's: a linear congruential generator, seeded with 1
// until srand is called, giving 15 bits a draw.
struct MsvcrtRand {
    unsigned int state = 1;
    int operator()()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fff);
    }
};

// What reached a Windows console, as plain lines. Wine's console writes to
// a terminal with escape sequences: it hides and shows the cursor around
// each character and writes a blank as "erase, one to the right".
std::vector<std::string> console_lines(const std::string &raw)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < raw.size(); i++) {
        char c = raw[i];
        if (c == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            size_t end = i + 2;
            while (end < raw.size() && !(raw[end] >= '@' && raw[end] <= '~'))
                end++;
            if (end >= raw.size())
                break; // cut off mid-sequence: the rest comes later
            if (raw[end] == 'C') {
                int n = std::atoi(raw.substr(i + 2, end - i - 2).c_str());
                line.append(static_cast<size_t>(n > 0 ? n : 1), ' ');
            }
            i = end;
        } else if (c == '\x1b' && i + 1 < raw.size() && raw[i + 1] == ']') {
            size_t end = raw.find('\a', i); // a window title: skipped
            if (end == std::string::npos)
                break;
            i = end;
        } else if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return lines;
}

int count(const std::vector<std::string> &lines, const std::string &line)
{
    int n = 0;
    for (const auto &l : lines)
        n += l == line;
    return n;
}

// Waits, polling, until `condition` holds; false if it never did.
bool eventually(const std::function<bool()> &condition, double seconds = 30.0)
{
    auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            return false;
        sleep_for(0.02);
    }
    return true;
}

// What wintool.exe answers, a line each; empty if it failed.
std::vector<std::string> wintool(const std::vector<std::string> &args)
{
    Process tool(setting("LESSONS_WINTOOL"), {.args = args, .hook = false, .launcher = {"wine"}});
    std::vector<std::string> lines;
    if (tool.wait(60) != 0)
        return lines;
    std::istringstream in(tool.out());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') // text mode's "\r\n"
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The title of the window that has the keyboard, as Windows sees it.
std::string foreground()
{
    auto lines = wintool({"foreground"});
    return lines.empty() ? "" : lines[0];
}

// The texts of a window and the controls in it, read from inside Wine: one
// "class<TAB>text" per control; empty if no window has that title.
std::vector<std::string> window_texts(const std::string &title)
{
    return wintool({"texts", title});
}

// The lines of the text a control of that class shows in that window.
std::vector<std::string> control_lines(const std::string &title, const std::string &control)
{
    std::vector<std::string> lines;
    for (const auto &entry : window_texts(title)) {
        if (entry.compare(0, control.size() + 1, control + "\t") != 0)
            continue;
        std::string text = entry.substr(control.size() + 1);
        for (size_t at = 0;;) {
            size_t next = text.find("\\n", at);
            if (next == std::string::npos) {
                if (at < text.size())
                    lines.push_back(text.substr(at));
                break;
            }
            lines.push_back(text.substr(at, next - at));
            at = next + 2;
        }
    }
    return lines;
}

struct Run {
    std::string window;    // its window's title; "<program>.exe" when empty
    std::string cwd;       // where it starts; the folder of the executables when empty
    bool terminal = false; // standard output on a console, read as it comes
    std::vector<std::string> env;
};

// One program of the Windows build, started under Wine with the pointer
// parked outside where its window opens, and its window found.
class WineLesson
{
  public:
    WineLesson(const std::string &program, Run run = {})
    {
        desktop.move_pointer(1010, 760);
        title_ = run.window.empty() ? program + ".exe" : run.window;
        const std::string &title = title_;
        const std::string error_title =
            programs::find(program) ? std::string(programs::find(program)->error_title) : "";
        // About one start in ninety, Wine showed no window at all for half a
        // minute. A box may show instead of the window, when the program
        // fails: either ends the wait. A start with neither is tried once
        // more, and what it wrote is kept in the test's output.
        for (int attempt = 1;; attempt++) {
            process_ =
                std::make_unique<Process>(setting("LESSONS_WINDOWS_BIN") + "/" + program + ".exe",
                                          Options{.env = run.env,
                                                  .cwd = run.cwd.empty() ? setting("LESSONS_WINDOWS_BIN") : run.cwd,
                                                  .hook = false,
                                                  .terminal = run.terminal,
                                                  .launcher = {"wine"}});
            bool shown = eventually(
                [&] {
                    if (desktop.find_window(error_title, 0))
                        return true;
                    auto w = desktop.find_window(title, 0);
                    window = w.value_or(0);
                    return w.has_value() || !process_->running();
                },
                60);
            if (shown || attempt == 2)
                break;
            std::cerr << program << ": no window after 60 s; started again. It wrote:\n" << process_->err();
        }
    }
    Desktop desktop;
    Window window = 0; // 0 when a box showed instead, or nothing did
    Process &p()
    {
        return *process_;
    }

    // A click into the window, which makes it Windows' foreground window:
    // under Wine, keys reach the program only then. (A program's text log
    // takes the foreground when it opens.)
    bool click(int x, int y)
    {
        desktop.point_into(window, x, y);
        desktop.button(1, true);
        desktop.button(1, false);
        return eventually([&] { return foreground() == title_; }, 60);
    }
    // The console's lines once `ready` holds for them (the last ones seen
    // when it never did).
    std::vector<std::string> lines_when(const std::function<bool(const std::vector<std::string> &)> &ready)
    {
        std::vector<std::string> lines;
        eventually([&] { return ready(lines = console_lines(process_->terminal_output())); });
        return lines;
    }
    std::vector<std::string> lines_with(const std::string &line, int n)
    {
        return lines_when([&](const std::vector<std::string> &l) { return count(l, line) >= n; });
    }
    Image capture_when(const std::function<bool(const Image &)> &ready)
    {
        Image img;
        eventually([&] { return ready(img = desktop.capture(window)); });
        return img;
    }
    // Escape, held until the program has ended (Direct3D's teardown takes
    // Wine a second or two); the exit status.
    int quit()
    {
        return quit_with_escape(desktop, *process_, window, 60);
    }

  private:
    std::string title_;
    std::unique_ptr<Process> process_;
};

#define ASSERT_WINDOW(run) ASSERT_NE((run).window, 0u) << "no window; it wrote:\n" << (run).p().err()

TEST(Windows, HelloWindowShowsRedUnderItsTitleAndEndsByItself)
{
    WineLesson run("hello_window", {.window = std::string(programs::find("hello_window")->window)});
    ASSERT_WINDOW(run);
    auto g = run.desktop.geometry(run.window);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    Image img = run.capture_when([](const Image &i) { return i.count(red) == 800 * 600; });
    EXPECT_EQ(img.count(red), 800 * 600) << "not every pixel is pure red";
    auto status = run.p().wait(60);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.p().started()).count();
    ASSERT_EQ(status, 0) << run.p().err();
    EXPECT_GE(total, 5.0);
}

// A spinning program's loop leaves no trace outside it: held keys are given
// the time the program needs to read them, counted in the processor time it
// has used (its loop never waits, so every millisecond is passes).
double cpu_seconds(int pid)
{
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // After the name in parentheses: fields 3 on; utime and stime are 14, 15.
    std::string all = in.str();
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::vector<std::string> fields;
    while (rest >> field)
        fields.push_back(field);
    return (std::stod(fields.at(11)) + std::stod(fields.at(12))) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST(Windows, SkeletonIgnoresOtherKeysAndEndsOnEscape)
{
    WineLesson run("skeleton");
    ASSERT_WINDOW(run);
    ASSERT_TRUE(run.click(400, 300));
    run.desktop.keys({"a", "space", "Return", "Left"}, true);
    double before = cpu_seconds(run.p().pid());
    EXPECT_TRUE(eventually([&] { return cpu_seconds(run.p().pid()) > before + 0.3; }));
    run.desktop.keys({"a", "space", "Return", "Left"}, false);
    EXPECT_TRUE(run.p().running()) << "other keys ended it";
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, KeyLimiterReportsEachArrowUpToItsLimit)
{
    WineLesson run("key_limiter", {.terminal = true});
    ASSERT_WINDOW(run);
    ASSERT_TRUE(run.click(400, 300));
    // Each key stays held while the next one's lines come: a key that broke
    // its limit would have printed more by then. Up, pressed again after all
    // are released, closes the chain for Left.
    struct Hold {
        const char *key, *line;
        int limit;
    };
    const Hold holds[] = {{"Up", "touche UP pressee", 1},
                          {"Right", "touche RIGHT pressee", 2},
                          {"Down", "touche DOWN pressee", 3},
                          {"Left", "touche LEFT pressee", 10}};
    for (const Hold &h : holds) {
        run.desktop.key(h.key, true);
        auto lines = run.lines_with(h.line, h.limit);
        ASSERT_EQ(count(lines, h.line), h.limit) << h.key;
    }
    for (const Hold &h : holds)
        run.desktop.key(h.key, false);
    run.desktop.key("Up", true);
    auto lines = run.lines_with("touche UP pressee", 2);
    run.desktop.key("Up", false);
    for (const Hold &h : holds)
        EXPECT_EQ(count(lines, h.line), h.limit + (h.limit == 1)) << h.key;
    EXPECT_EQ(lines.back(), "touche UP pressee");
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, ButtonLimiterReportsEachButtonTwicePerPress)
{
    WineLesson run("button_limiter", {.terminal = true});
    ASSERT_WINDOW(run);
    run.desktop.point_into(run.window, 400, 300);
    // X buttons 1, 3, 2 are the left, right and middle buttons: the
    // library's 1, 2 and 3. Held one after another as for the keys.
    const std::pair<int, const char *> buttons[] = {
        {1, "boutons 1 presse"}, {3, "boutons 2 presse"}, {2, "boutons 3 presse"}};
    for (auto [x_button, line] : buttons) {
        run.desktop.button(x_button, true);
        auto lines = run.lines_with(line, 2);
        ASSERT_EQ(count(lines, line), 2) << line;
    }
    for (auto [x_button, line] : buttons)
        run.desktop.button(x_button, false);
    run.desktop.button(1, true);
    auto lines = run.lines_with("boutons 1 presse", 4);
    run.desktop.button(1, false);
    EXPECT_EQ(count(lines, "boutons 1 presse"), 4);
    EXPECT_EQ(count(lines, "boutons 2 presse"), 2);
    EXPECT_EQ(count(lines, "boutons 3 presse"), 2);
    EXPECT_EQ(foreground(), "button_limiter.exe") << "the clicks did not give it the keyboard";
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, MouseLogWritesALinePerNewPositionAndEnterClosesIt)
{
    WineLesson run("mouse_log");
    ASSERT_WINDOW(run);
    ASSERT_TRUE(run.desktop.find_window("Ma console")) << run.p().err();
    // The log opens over the display's left part: these places are clear
    // of it, where the display gets the pointer.
    const std::pair<int, int> places[] = {{650, 100}, {700, 500}, {760, 550}};
    std::vector<std::string> log;
    auto line_for = [](std::pair<int, int> at) {
        return "position souris : " + std::to_string(at.first) + ", " + std::to_string(at.second);
    };
    for (auto at : places) {
        run.desktop.point_into(run.window, at.first, at.second);
        EXPECT_TRUE(
            eventually([&] { return count(log = control_lines("Ma console", "RichEdit50W"), line_for(at)); }, 60))
            << line_for(at);
    }
    // The pointer rested at each place while the next line came.
    for (auto at : places)
        EXPECT_EQ(count(log, line_for(at)), 1) << line_for(at);
    EXPECT_EQ(log.back(), line_for(places[2]));
    // Enter, once the display has the keyboard, closes the log.
    ASSERT_TRUE(run.click(760, 550));
    run.desktop.tap("Return");
    EXPECT_TRUE(run.desktop.window_gone("Ma console", 30));
    EXPECT_TRUE(run.p().running());
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, ShapeProbeDrawsTheTriangleOfWindowsOwnGeneratorAndReactsInsideIt)
{
    MsvcrtRand r;
    int x1 = (r() % 800) / 2, y1 = (r() % 600) / 2 + 300;
    int x2 = (r() % 800) / 2 + 400, y2 = (r() % 600) / 2 + 300;
    int x3 = r() % 800, y3 = (r() % 600) / 2;
    int b = r() % 256, g = r() % 256, rd = r() % 256;
    const Rgb colour{rd, g, b};
    int cx = (x1 + x2 + x3) / 3, cy = (y1 + y2 + y3) / 3;
    ASSERT_TRUE(point_in_triangle(cx, cy, x1, y1, x2, y2, x3, y3));
    // A corner of the display outside the triangle, to check it stays black.
    std::pair<int, int> outside{-1, -1};
    for (auto [x, y] : {std::pair{2, 2}, {797, 2}, {2, 597}, {797, 597}})
        if (!point_in_triangle(x, y, x1, y1, x2, y2, x3, y3))
            outside = {x, y};
    ASSERT_NE(outside.first, -1);

    WineLesson run("shape_probe");
    ASSERT_WINDOW(run);
    Image first = run.capture_when([&](const Image &i) { return i.at(cx, cy) != black; });
    EXPECT_EQ(first.at(cx, cy), colour) << "not the first triangle of msvcrt's rand()";
    EXPECT_EQ(first.at(outside.first, outside.second), black);
    // The pointer inside: new colours on every pass.
    run.desktop.point_into(run.window, cx, cy);
    Image changed = run.capture_when([&](const Image &i) { return i.at(cx, cy) != colour; });
    EXPECT_NE(changed.at(cx, cy), colour) << "the triangle did not react to the pointer inside it";
    EXPECT_EQ(changed.at(outside.first, outside.second), black);
    run.desktop.point_into(run.window, outside.first, outside.second);
    ASSERT_TRUE(run.click(outside.first, outside.second));
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, BoxOverlapDrawsTheRectangleOfWindowsOwnGeneratorAndTellsOverlap)
{
    MsvcrtRand r;
    int w = r() % 200 + 100, h = r() % 200 + 100;
    int x = r() % (800 - w), y = r() % (600 - h);
    // A place for the 40 x 40 square clear of the rectangle.
    std::pair<int, int> clear{-1, -1};
    for (auto [sx, sy] : {std::pair{2, 2}, {755, 2}, {2, 555}, {755, 555}})
        if (sx + 40 < x || sx > x + w || sy + 40 < y || sy > y + h)
            clear = {sx, sy};
    ASSERT_NE(clear.first, -1);

    WineLesson run("box_overlap");
    ASSERT_WINDOW(run);
    auto square_at = [&](int sx, int sy, Rgb c) {
        run.desktop.point_into(run.window, sx, sy);
        return run.capture_when([&](const Image &i) { return i.at(sx + 20, sy + 20) == c; });
    };
    Image img = square_at(clear.first, clear.second, green);
    auto rectangle = img.region([](const Rgb &c) { return c == blue; });
    EXPECT_EQ(rectangle.min_x, x) << "not the rectangle of msvcrt's rand()";
    EXPECT_EQ(rectangle.min_y, y);
    EXPECT_EQ(rectangle.max_x, x + w - 1);
    EXPECT_EQ(rectangle.max_y, y + h - 1);
    EXPECT_EQ(img.count(blue), w * h);
    EXPECT_EQ(img.count(green), 1600);
    img = square_at(x + w / 2 - 20, y + h / 2 - 20, red);
    EXPECT_EQ(img.count(red), 1600) << "the square over the rectangle is not red";
    ASSERT_TRUE(run.click(x + w / 2 - 20, y + h / 2 - 20));
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

TEST(Windows, SpriteBounceShowsOneMovingCoinOnBlack)
{
    auto sheet = bmp_decode(read_file(setting("LESSONS_WINDOWS_BIN") + "/all_sprites.bmp"));
    ASSERT_TRUE(sheet) << "the Windows build's sheet cannot be read";
    std::set<std::tuple<int, int, int>> backgrounds;
    for (int i = 0; i < 32; i++) {
        bmp_rgb c = sheet->at((i % 8) * 64, (i / 8) * 64);
        backgrounds.insert({c.r, c.g, c.b});
    }
    WineLesson run("sprite_bounce");
    ASSERT_WINDOW(run);
    // The frames are cut after the window opens: wait for a drawn coin.
    auto coloured = [](const Image &img) { return img.count(black) < img.width * img.height - 20; };
    Image first = run.capture_when(coloured);
    Image second = run.capture_when([&](const Image &img) { return coloured(img) && img.pixels != first.pixels; });
    for (const Image *img : {&first, &second}) {
        int background = img->region([&](const Rgb &c) { return backgrounds.count({c.r, c.g, c.b}) > 0; }).count;
        auto lit = img->region([](const Rgb &c) { return c != black; });
        EXPECT_EQ(background, 0) << "pixels of a background colour on screen";
        EXPECT_GT(lit.count, 20) << "no coin on screen";
        EXPECT_LE(lit.max_x - lit.min_x, 63);
        EXPECT_LE(lit.max_y - lit.min_y, 63);
    }
    EXPECT_NE(first.pixels, second.pixels) << "the coin did not move";
    ASSERT_TRUE(run.click(2, 2));
    EXPECT_EQ(run.quit(), 0) << run.p().err();
}

// A bad sheet: the box, its line on standard error, status 1 after OK.
struct BadSheet {
    const char *what;
    int width, height; // 0: no sheet at all
    const char *call;  // the step of programs/startup.list that fails
};

const BadSheet bad_sheets[] = {
    {"no sheet", 0, 0, "al_load_bitmap"},
    {"a sheet too small", 511, 256, "-"},
};

class SpriteBounceBadSheet : public testing::TestWithParam<BadSheet>
{
};

TEST_P(SpriteBounceBadSheet, ShowsTheBoxAndEndsWithStatusOneAfterOK)
{
    const BadSheet &bad = GetParam();
    const programs::Step *step = programs::find_step("sprite_bounce", bad.call);
    ASSERT_NE(step, nullptr) << "sprite_bounce has no step " << bad.call << " in programs/startup.list";
    const std::string title(programs::find("sprite_bounce")->error_title), text(step->text);
    TempDir dir;
    if (bad.width)
        write_file(dir.file("all_sprites.bmp"), bmp_encode(bmp_picture(bad.width, bad.height, {9, 9, 9})));
    WineLesson run("sprite_bounce", {.cwd = dir.path()});
    ASSERT_TRUE(run.desktop.find_window(title, 30)) << run.p().err();
    auto texts = window_texts(title);
    bool heading = false;
    for (const auto &t : texts)
        heading = heading || t.rfind("Static\t" + text, 0) == 0;
    EXPECT_TRUE(heading) << "the box does not say " << text;
    EXPECT_TRUE(run.p().running()) << "it ended before OK";
    // Windows' C library writes a newline as "\r\n" in text mode.
    EXPECT_EQ(first_line(run.p().err()), title + ": " + text + "\r\n");
    ASSERT_TRUE(run.desktop.close_message_box(title));
    EXPECT_EQ(run.p().wait(60), 1) << run.p().err();
}

INSTANTIATE_TEST_SUITE_P(Windows, SpriteBounceBadSheet, testing::ValuesIn(bad_sheets),
                         [](const testing::TestParamInfo<BadSheet> &row) { return test_name(row.param.what); });

// Without OpenGL on the X server, Wine has neither Direct3D nor OpenGL to
// give: the display fails for real, with no call made to fail.
TEST(Windows, DisplayWithoutOpenGLFailsWithItsBox)
{
    const std::string title(programs::find("skeleton")->error_title);
    const std::string text(programs::find_step("skeleton", "al_create_display")->text);
    Xvfb server({"-extension", "GLX"});
    Desktop desktop(server.name());
    Process p(setting("LESSONS_WINDOWS_BIN") + "/skeleton.exe", {.env = {"DISPLAY=" + server.name()},
                                                                 .cwd = setting("LESSONS_WINDOWS_BIN"),
                                                                 .hook = false,
                                                                 .launcher = {"wine"}});
    ASSERT_TRUE(desktop.find_window(title, 60)) << p.err();
    EXPECT_EQ(first_line(p.err()), title + ": " + text + "\r\n");
    ASSERT_TRUE(desktop.close_message_box(title));
    EXPECT_EQ(p.wait(60), 1) << p.err();
}

} // namespace

// sprite_bounce: the slicing of the sheet, what the window shows, the motion
// and animation rules, and what bad sheets do.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "bmp.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace harness;

namespace
{

const int cell = 64;

struct Rgba {
    int r, g, b, a;
};

// A frame as the program made it, read back after its mask was applied.
struct Frame {
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y * cell + x)];
    }
};

std::vector<Frame> read_frames(const std::string &dir)
{
    std::vector<Frame> frames;
    for (int k = 0;; k++) {
        std::string bytes = read_file(dir + "/frame_" + std::to_string(k) + ".rgba");
        if (bytes.size() != cell * cell * 4)
            break;
        Frame f;
        for (size_t i = 0; i < bytes.size(); i += 4)
            f.pixels.push_back({static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]),
                                static_cast<uint8_t>(bytes[i + 2]), static_cast<uint8_t>(bytes[i + 3])});
        frames.push_back(f);
    }
    return frames;
}

bool opaque_as(const Rgba &p, const bmp_rgb &c)
{
    return p.a == 255 && p.r == c.r && p.g == c.g && p.b == c.b;
}

std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// sprite_bounce, let run for `passes` passes of its loop, then ended with
// Escape; its exit status.
int run_and_quit(Lesson &run, uint64_t passes = 5)
{
    if (!run.passes(passes))
        return -2;
    return run.quit();
}

// --- Slicing -------------------------------------------------------------

// Every pixel of the picture a colour of its own, so that a frame shows
// exactly which part of the sheet it came from. Only the top-left pixel of
// each cell has its colour there, so only that pixel turns transparent.
bmp_picture numbered_sheet(int w, int h)
{
    bmp_picture pic(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pic.at(x, y) = {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256),
                            static_cast<uint8_t>(100 + x / 256 + 4 * (y / 256))};
    return pic;
}

class Slicing : public testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(Slicing, FrameIIsTheCellAtColumnIMod8AndRowIDiv8)
{
    auto [w, h] = GetParam();
    TempDir dir;
    bmp_picture sheet = numbered_sheet(w, h);
    write_file(dir.file("all_sprites.bmp"), bmp_encode(sheet));
    Lesson run("sprite_bounce",
               {.env = {"HOOK_DUMP_DIR=" + dir.path(), "HOOK_TRACE=al_draw_bitmap_region"}, .cwd = dir.path()});
    Process &p = run.p();
    ASSERT_EQ(run_and_quit(run), 0) << p.err();

    auto frames = read_frames(dir.path());
    ASSERT_EQ(frames.size(), 32u);
    for (int i = 0; i < 32; i++) {
        int sx = (i % 8) * cell, sy = (i / 8) * cell;
        EXPECT_EQ(frames[static_cast<size_t>(i)].at(0, 0).a, 0) << "frame " << i << ": its mask pixel";
        int wrong = 0;
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++)
                if ((x || y) && !opaque_as(frames[static_cast<size_t>(i)].at(x, y), sheet.at(sx + x, sy + y)))
                    wrong++;
        EXPECT_EQ(wrong, 0) << "frame " << i << " is not the cell at (" << sx << ", " << sy << ")";
    }
    // The copies the program asked for, by name: frame 9 from (64, 64) and
    // frame 31 from (448, 192).
    auto regions = p.log("al_draw_bitmap_region");
    ASSERT_EQ(regions.size(), 32u);
    EXPECT_NE(regions[9].find(" 64 64 64 64 0 0 0"), std::string::npos) << regions[9];
    EXPECT_NE(regions[31].find(" 448 192 64 64 0 0 0"), std::string::npos) << regions[31];
    EXPECT_EQ(p.sanitizer_report(), "");
}

// Exactly the size the grid needs, and larger: only the top-left 512 x 256
// pixels are read.
INSTANTIATE_TEST_SUITE_P(SheetSizes, Slicing, testing::Values(std::pair{512, 256}, std::pair{600, 300}));

TEST(Slicing, EachFrameLosesItsOwnBackgroundOnly)
{
    const bmp_rgb pink = {255, 0, 255}, teal = {0, 128, 128}, grey = {90, 90, 90}, figure = {250, 200, 0},
                  orange = {255, 128, 0}, sky = {100, 180, 255};
    bmp_picture sheet(512, 256, grey);
    auto fill = [&](int frame, int x0, int y0, int x1, int y1, bmp_rgb c) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                sheet.at((frame % 8) * cell + x, (frame / 8) * cell + y) = c;
    };
    // Frame 0: pink background, a figure, and one teal pixel.
    fill(0, 0, 0, 64, 64, pink);
    fill(0, 20, 20, 40, 40, figure);
    fill(0, 5, 5, 6, 6, teal);
    // Frame 1: teal background, a figure, and one pink pixel.
    fill(1, 0, 0, 64, 64, teal);
    fill(1, 20, 20, 40, 40, figure);
    fill(1, 5, 5, 6, 6, pink);
    // Frame 2: a figure with one pixel of the background's colour inside it.
    fill(2, 0, 0, 64, 64, pink);
    fill(2, 10, 10, 50, 50, figure);
    fill(2, 30, 30, 31, 31, pink);
    // Frame 3: the figure reaches the top-left pixel: its colour is the mask.
    fill(3, 0, 0, 64, 64, sky);
    fill(3, 0, 0, 16, 16, orange);

    TempDir dir;
    write_file(dir.file("all_sprites.bmp"), bmp_encode(sheet));
    Lesson run("sprite_bounce", {.env = {"HOOK_DUMP_DIR=" + dir.path()}, .cwd = dir.path()});
    ASSERT_EQ(run_and_quit(run), 0) << run.p().err();
    auto frames = read_frames(dir.path());
    ASSERT_EQ(frames.size(), 32u);

    struct Probe {
        int frame, x, y;
        bool transparent;
        bmp_rgb colour; // when opaque
        const char *what;
    };
    const Probe probes[] = {
        {0, 0, 0, true, {}, "frame 0: its background"},
        {0, 63, 63, true, {}, "frame 0: its background, far corner"},
        {0, 30, 30, false, figure, "frame 0: the figure"},
        {0, 5, 5, false, teal, "frame 0: the other frame's background stays"},
        {1, 0, 0, true, {}, "frame 1: its own background"},
        {1, 30, 30, false, figure, "frame 1: the figure"},
        {1, 5, 5, false, pink, "frame 1: the other frame's background stays"},
        {2, 30, 30, true, {}, "frame 2: a figure pixel of the background colour"},
        {2, 31, 30, false, figure, "frame 2: its neighbour"},
        {3, 0, 0, true, {}, "frame 3: the figure at the top-left corner is the mask"},
        {3, 15, 15, true, {}, "frame 3: all of that figure"},
        {3, 40, 40, false, sky, "frame 3: the background stays"},
        {4, 0, 0, true, {}, "frame 4: a plain grey cell"},
    };
    for (const auto &probe : probes) {
        Rgba px = frames[static_cast<size_t>(probe.frame)].at(probe.x, probe.y);
        if (probe.transparent)
            EXPECT_EQ(px.a, 0) << probe.what;
        else
            EXPECT_TRUE(opaque_as(px, probe.colour))
                << probe.what << ": " << px.r << "," << px.g << "," << px.b << "," << px.a;
    }
}

// --- What a person sees --------------------------------------------------

TEST(SpriteBounce, ShowsOneMovingCoinOnBlackAndNoBackgroundColour)
{
    // The background colours of the project's own sheet: the top-left pixel
    // of each cell.
    auto sheet = bmp_decode(read_file(program_path("all_sprites.bmp")));
    ASSERT_TRUE(sheet) << "the built sheet cannot be read";
    std::set<std::tuple<int, int, int>> backgrounds;
    for (int i = 0; i < 32; i++) {
        bmp_rgb c = sheet->at((i % 8) * cell, (i / 8) * cell);
        backgrounds.insert({c.r, c.g, c.b});
    }
    ASSERT_FALSE(backgrounds.count({0, 0, 0})) << "a black background could not be told from the window";

    // Start near the middle, moving 2 pixels right and down a pass.
    const long two = static_cast<long>(static_cast<double>(RAND_MAX) * 5.0 / 6.0);
    Lesson run("sprite_bounce",
               {.env = {"HOOK_RAND=300,200," + std::to_string(two) + "," + std::to_string(two) + ",0,1"},
                .cwd = program_dir()});
    auto coloured = [](const Image &img) { return img.count(Rgb{0, 0, 0}) < img.width * img.height - 20; };
    Image first = run.capture_when(coloured);
    ASSERT_TRUE(run.passes(10)); // 20 pixels further
    Image second = run.capture_when([&](const Image &img) { return coloured(img) && img.pixels != first.pixels; });

    for (const Image *img : {&first, &second}) {
        int background = img->region([&](const Rgb &c) { return backgrounds.count({c.r, c.g, c.b}) > 0; }).count;
        auto lit = img->region([](const Rgb &c) { return c != Rgb{0, 0, 0}; });
        EXPECT_EQ(background, 0) << "pixels of a background colour on screen";
        EXPECT_GT(lit.count, 20) << "no sprite on screen";
        EXPECT_LE(lit.max_x - lit.min_x, 63);
        EXPECT_LE(lit.max_y - lit.min_y, 63);
    }
    EXPECT_NE(first.pixels, second.pixels) << "the sprite did not move";
    EXPECT_EQ(run.quit(), 0);
}

// --- Motion and animation ------------------------------------------------

// One pass of the loop as the call trace shows it.
struct Pass {
    std::vector<long> draws; // rand() values drawn during the pass
    int frame = -1;          // frame drawn
    double x = 0, y = 0;     // where
    bool flipped = false;
    double rest = 0;
};

struct Trace {
    std::vector<long> initial_draws;
    std::vector<std::string> frames; // the bitmaps made by recup_sprite, in order
    std::vector<Pass> passes;
    std::vector<std::string> teardown;
};

Trace parse(const std::vector<std::string> &log)
{
    Trace t;
    std::map<std::string, int> frame_index;
    bool in_loop = false;
    for (const auto &line : log) {
        auto w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "al_create_bitmap") {
            frame_index[w.back()] = static_cast<int>(t.frames.size());
            t.frames.push_back(w.back());
        } else if (w[0] == "al_get_keyboard_state") {
            in_loop = true;
            t.passes.push_back({});
        } else if (w[0] == "rand") {
            long v = std::stol(w.back());
            (in_loop ? t.passes.back().draws : t.initial_draws).push_back(v);
        } else if (w[0] == "al_draw_bitmap" && in_loop) {
            t.passes.back().frame = frame_index.count(w[1]) ? frame_index[w[1]] : -1;
            t.passes.back().x = std::stod(w[2]);
            t.passes.back().y = std::stod(w[3]);
        } else if (w[0] == "al_flip_display" && in_loop) {
            t.passes.back().flipped = true;
        } else if (w[0] == "al_rest" && in_loop) {
            t.passes.back().rest = std::stod(w[1]);
        } else if (w[0] == "al_destroy_bitmap" || w[0] == "al_destroy_display") {
            t.teardown.push_back(w[0] == "al_destroy_display" ? "display" : w[1]);
        }
    }
    return t;
}

// rand() values that the program turns into exact speeds: a fraction
// v / RAND_MAX of 1/4 gives 1/4 * 6 - 3 = -1.5, of 3/4 gives +1.5.
long fraction_of_rand_max(double f)
{
    return static_cast<long>(std::ldexp(f, 31)); // RAND_MAX + 1 is 2^31 here
}

Trace run_scripted(const std::string &draws, uint64_t passes)
{
    static_assert(RAND_MAX == INT_MAX, "the scripted draws assume glibc's RAND_MAX");
    Lesson run("sprite_bounce", {.env = {"HOOK_RAND=" + draws, "HOOK_TIME=1000000",
                                         "HOOK_TRACE=rand,al_create_bitmap,al_get_keyboard_state,al_draw_bitmap,"
                                         "al_flip_display,al_rest,al_destroy_bitmap,al_destroy_display"},
                                 .cwd = program_dir()});
    int status = run_and_quit(run, passes);
    EXPECT_EQ(status, 0) << run.p().err();
    EXPECT_EQ(run.p().sanitizer_report(), "");
    return parse(run.p().log());
}

// The rules that every run obeys, checked pass by pass against the trace.
void check_rules(const Trace &t)
{
    ASSERT_EQ(t.initial_draws.size(), 6u);
    ASSERT_GE(t.passes.size(), 10u);
    int delay = static_cast<int>(t.initial_draws[4] % 3 + 1);
    int direction = static_cast<int>(t.initial_draws[5] % 2) * 2 - 1;
    int tick = 0, frame = 0;
    for (size_t i = 0; i < t.passes.size(); i++) {
        const Pass &pass = t.passes[i];
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        // Drawn wholly inside the window, then shown, then a rest of 1/60 s.
        EXPECT_GE(pass.x, 0);
        EXPECT_LE(pass.x, 736);
        EXPECT_GE(pass.y, 0);
        EXPECT_LE(pass.y, 536);
        EXPECT_TRUE(pass.flipped);
        EXPECT_DOUBLE_EQ(pass.rest, 1.0 / 60.0);

        // One frame step every `delay` passes, by `direction`, modulo 32.
        tick = (tick + 1) % delay;
        if (tick == 0)
            frame = (frame + 32 + direction) % 32;
        EXPECT_EQ(pass.frame, frame);

        // A pass draws nothing, or a speed per wall hit plus a new delay and
        // direction: two, three or four numbers.
        ASSERT_TRUE(pass.draws.empty() || pass.draws.size() == 3 || pass.draws.size() == 4)
            << pass.draws.size() << " draws";
        bool on_x_wall = pass.x == 0 || pass.x == 736, on_y_wall = pass.y == 0 || pass.y == 536;
        if (!pass.draws.empty()) {
            EXPECT_TRUE(on_x_wall || on_y_wall) << "a bounce away from every wall";
            delay = static_cast<int>(pass.draws[pass.draws.size() - 2] % 3 + 1);
            direction = static_cast<int>(pass.draws.back() % 2) * 2 - 1;
        }
        // The new speed, seen in the next pass's position, points away from
        // the wall: 0 to 3 from the left or top, -3 to 0 from the right or bottom.
        if (!pass.draws.empty() && i + 1 < t.passes.size()) {
            const Pass &next = t.passes[i + 1];
            if (pass.draws.size() == 4 || (pass.draws.size() == 3 && on_x_wall && !on_y_wall)) {
                double dx = next.x - pass.x;
                if (pass.x == 0 && next.x != 736) {
                    EXPECT_TRUE(dx >= 0 && dx <= 3) << dx;
                }
                if (pass.x == 736 && next.x != 0) {
                    EXPECT_TRUE(dx >= -3 && dx <= 0) << dx;
                }
            }
            if (pass.draws.size() == 4 || (pass.draws.size() == 3 && on_y_wall && !on_x_wall)) {
                double dy = next.y - pass.y;
                if (pass.y == 0 && next.y != 536) {
                    EXPECT_TRUE(dy >= 0 && dy <= 3) << dy;
                }
                if (pass.y == 536 && next.y != 0) {
                    EXPECT_TRUE(dy >= -3 && dy <= 0) << dy;
                }
            }
        }
    }
    // Teardown: the 32 frames in the order they were made, then the display.
    std::vector<std::string> expected = t.frames;
    expected.push_back("display");
    EXPECT_EQ(t.teardown, expected);
}

// A run started 3 pixels from a corner at 1.5 pixels a pass towards it on
// both axes: the second pass lands exactly on both walls, which is no
// bounce; the third crosses both, one corner bounce that draws two speeds, a
// delay and a direction.
struct Corner {
    const char *what;
    int x, y;           // the first position drawn
    double fx, fy;      // speed draws, as fractions of RAND_MAX: 1/4 is -1.5, 3/4 is +1.5
    int delay, spin;    // the animation's draws: frame_delay = delay + 1, direction = spin * 2 - 1
    double x0, y0;      // where the first pass draws
    double x1, y1;      // where the second one does: exactly on the walls
    int frame0, frame1; // the frames the first two passes draw
};

std::ostream &operator<<(std::ostream &out, const Corner &c)
{
    return out << c.what;
}

const Corner corners[] = {
    // A delay of 2 and direction -1: the first step comes on the second
    // pass, from 0 back to 31.
    {"top right, slow and backwards", 733, 3, 0.75, 0.25, 1, 0, 734.5, 1.5, 736, 0, 0, 31},
    // A delay of 1 and direction +1: the frame steps on every pass, the
    // first one included.
    {"bottom left, fast and forwards", 3, 533, 0.25, 0.75, 0, 1, 1.5, 534.5, 0, 536, 1, 2},
};

class Motion : public testing::TestWithParam<Corner>
{
};

TEST_P(Motion, ExactWallPositionsAreNoBounceAndACornerDrawsFourNumbers)
{
    const Corner &c = GetParam();
    std::string draws = std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                        std::to_string(fraction_of_rand_max(c.fx)) + "," + std::to_string(fraction_of_rand_max(c.fy)) +
                        "," + std::to_string(c.delay) + "," + std::to_string(c.spin);
    Trace t = run_scripted(draws, 20);
    ASSERT_GE(t.passes.size(), 4u);
    EXPECT_EQ(t.passes[0].x, c.x0);
    EXPECT_EQ(t.passes[0].y, c.y0);
    EXPECT_EQ(t.passes[1].x, c.x1);
    EXPECT_EQ(t.passes[1].y, c.y1);
    EXPECT_TRUE(t.passes[1].draws.empty()) << "exactly on the wall is no bounce";
    EXPECT_EQ(t.passes[2].x, c.x1);
    EXPECT_EQ(t.passes[2].y, c.y1);
    EXPECT_EQ(t.passes[2].draws.size(), 4u) << "a corner draws two speeds, one delay, one direction";
    EXPECT_EQ(t.passes[0].frame, c.frame0);
    EXPECT_EQ(t.passes[1].frame, c.frame1);
    check_rules(t);
}

INSTANTIATE_TEST_SUITE_P(Corners, Motion, testing::ValuesIn(corners));

TEST(SeededMotion, KeepsEveryRuleUntilEscape)
{
    // Fast along both axes, so that it meets several walls in a few seconds;
    // the bounces draw from the real generator, seeded with a fixed time.
    std::string draws = "400,300," + std::to_string(fraction_of_rand_max(0.99)) + "," +
                        std::to_string(fraction_of_rand_max(0.01)) + ",2,1";
    Trace t = run_scripted(draws, 240);
    int bounces = 0;
    for (const auto &pass : t.passes)
        bounces += !pass.draws.empty();
    EXPECT_GE(bounces, 2);
    check_rules(t);
}

// --- Bad sheets ----------------------------------------------------------

struct BadSheet {
    const char *name;
    std::function<void(const std::string &path)> make;
    const char *failure; // the box's text, or nullptr when the program runs
    // Whether the program hands the file to the library (al_load_bitmap):
    // a sheet refused from its header never is, so the library makes none
    // of the picture it claims.
    bool loaded = true;
};

std::ostream &operator<<(std::ostream &out, const BadSheet &s)
{
    return out << s.name;
}

std::string good_sheet(int w, int h, int bits = 24)
{
    bmp_picture pic(w, h, {255, 0, 255});
    for (int y = 10; y < h && y < 50; y++)
        for (int x = 10; x < w && x < 50; x++)
            pic.at(x, y) = {250, 200, 0};
    return bmp_encode(pic, bits);
}

// The 54 bytes of a BMP header claiming a w x h picture (then, at 8 bits a
// pixel or fewer, its palette), compressed or not; `data` is the size of the
// pixel data it announces (0 for "work it out", as uncompressed files may).
std::string bmp_header(int w, int h, int bits, uint32_t compression = 0, uint32_t data = 0)
{
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    std::string out;
    auto u16 = [&](uint32_t v) { bmp_put_u16(out, v); };
    auto u32 = [&](uint32_t v) { bmp_put_u32(out, v); };
    out += "BM";
    u32(0); // the file's size: the library does not read it
    u32(0);
    u32(54 + colours * 4); // where the pixels start
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    u16(1);
    u16(static_cast<uint32_t>(bits));
    u32(compression);
    u32(data);
    u32(2835);
    u32(2835);
    u32(colours);
    u32(0);
    for (uint32_t i = 0; i < colours; i++)
        u32(i ? 0x00c8fa00 : 0x00ff00ff); // pink, then yellow
    return out;
}

// The file holds `size` bytes (a sparse file: cheap however large).
void resize_file(const std::string &path, off_t size)
{
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
}

// A header claiming w x h at `bits` a pixel, uncompressed, and as many bytes
// after it as a whole picture needs, all zero.
void claimed_picture(const std::string &path, int w, int h, int bits)
{
    std::string header = bmp_header(w, h, bits);
    write_file(path, header);
    off_t row = (static_cast<off_t>(w) * bits + 31) / 32 * 4;
    resize_file(path, static_cast<off_t>(header.size()) + row * std::abs(h));
}

// A w x h sheet in 8-bit RLE: each row a pink run, a yellow run and
// another pink one, then the end of the picture. `rows` rows are written
// (all of them by default); the header announces the size of all of them.
std::string rle8_sheet(int w, int h, int rows = -1)
{
    std::string data;
    auto run = [&](int count, int index) {
        for (; count > 0; count -= 255) {
            data += static_cast<char>(count < 255 ? count : 255);
            data += static_cast<char>(index);
        }
    };
    for (int y = 0; y < h; y++) {
        run(10, 0);
        run(40, 1);
        run(w - 50, 0);
        data += std::string("\0\0", 2); // end of the row
    }
    data += std::string("\0\1", 2); // end of the picture
    const size_t row = data.size() / static_cast<size_t>(h);
    std::string file = bmp_header(w, h, 8, 1, static_cast<uint32_t>(data.size())) + data;
    return rows < 0 ? file : file.substr(0, file.size() - data.size() + static_cast<size_t>(rows) * row);
}

const char *too_small = "all_sprites.bmp : image trop petite (512 x 256 minimum)";
const char *too_large = "all_sprites.bmp : image trop grande (4096 x 4096 maximum)";
const char *cut_short = "all_sprites.bmp : fichier incomplet (pixels manquants)";

const BadSheet bad_sheets[] = {
    {"missing", [](const std::string &) {}, "al_load_bitmap()", false},
    {"empty file", [](const std::string &p) { write_file(p, ""); }, "al_load_bitmap()"},
    {"truncated header", [](const std::string &p) { write_file(p, good_sheet(512, 256).substr(0, 30)); },
     "al_load_bitmap()"},
    {"text file", [](const std::string &p) { write_file(p, "this is not a picture\n"); }, "al_load_bitmap()"},
    // No file at all: a folder, or a named pipe, which would make the
    // program wait for ever for somebody to write into it.
    {"folder", [](const std::string &p) { mkdir(p.c_str(), 0755); }, "al_load_bitmap()", false},
    {"named pipe", [](const std::string &p) { mkfifo(p.c_str(), 0644); }, "al_load_bitmap()", false},
    {"link to itself",
     [](const std::string &p) {
         int r = symlink(p.c_str(), p.c_str());
         (void)r;
     },
     "al_load_bitmap()", false},
    {"no read permission",
     [](const std::string &p) {
         write_file(p, good_sheet(512, 256));
         chmod(p.c_str(), 0);
     },
     // The superuser reads the file anyway, and the sheet is fine.
     geteuid() == 0 ? nullptr : "al_load_bitmap()"},
    {"1 x 1", [](const std::string &p) { write_file(p, good_sheet(1, 1)); }, too_small},
    {"511 x 256", [](const std::string &p) { write_file(p, good_sheet(511, 256)); }, too_small},
    {"512 x 255", [](const std::string &p) { write_file(p, good_sheet(512, 255)); }, too_small},
    {"8-bit palette", [](const std::string &p) { write_file(p, good_sheet(512, 256, 8)); }, nullptr},
    {"32-bit", [](const std::string &p) { write_file(p, good_sheet(512, 256, 32)); }, nullptr},
    {"8-bit RLE", [](const std::string &p) { write_file(p, rle8_sheet(512, 256)); }, nullptr},
    // The largest sheet taken, and one pixel more either way.
    {"4096 x 4096", [](const std::string &p) { claimed_picture(p, 4096, 4096, 1); }, nullptr},
    {"4097 x 256", [](const std::string &p) { claimed_picture(p, 4097, 256, 24); }, too_large, false},
    {"512 x 4097", [](const std::string &p) { claimed_picture(p, 512, 4097, 24); }, too_large, false},
    // 20000 x 20000 claimed: 1.6 GB once made, whatever the file holds.
    {"20000 x 20000, header only", [](const std::string &p) { write_file(p, bmp_header(20000, 20000, 24)); }, too_large,
     false},
    {"20000 x 20000, 24-bit cut after 1 MB",
     [](const std::string &p) {
         write_file(p, bmp_header(20000, 20000, 24));
         resize_file(p, 1 << 20);
     },
     too_large, false},
    {"20000 x 20000, 8-bit RLE",
     [](const std::string &p) { write_file(p, bmp_header(20000, 20000, 8, 1, 2) + std::string("\0\1", 2)); }, too_large,
     false},
    {"20000 x 20000, 1-bit, whole", [](const std::string &p) { claimed_picture(p, 20000, 20000, 1); }, too_large,
     false},
    {"20000 x -20000 (rows top-down)", [](const std::string &p) { claimed_picture(p, 20000, -20000, 1); }, too_large,
     false},
    // Files cut short: the library would read what is there and leave the
    // rest of the sheet blank.
    {"header only", [](const std::string &p) { write_file(p, bmp_header(512, 256, 24)); }, cut_short, false},
    {"truncated pixels", [](const std::string &p) { write_file(p, good_sheet(512, 256).substr(0, 200000)); }, cut_short,
     false},
    {"8-bit, one byte short",
     [](const std::string &p) {
         std::string whole = good_sheet(512, 256, 8);
         write_file(p, whole.substr(0, whole.size() - 1));
     },
     cut_short, false},
    {"8-bit RLE, half its rows", [](const std::string &p) { write_file(p, rle8_sheet(512, 256, 128)); }, cut_short,
     false},
};

class BadSheets : public testing::TestWithParam<BadSheet>
{
};

// The most memory the process has held so far, in MiB (its peak resident
// size); -1 when it cannot be read.
long peak_mib(const Process &p)
{
    std::istringstream status(read_file("/proc/" + std::to_string(p.pid()) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "VmHWM:\t") == 0)
            return std::stol(line.substr(7)) / 1024; // given in kB
    return -1;
}

TEST_P(BadSheets, EndWithAClearMessageOrRunCorrectly)
{
    const BadSheet &sheet = GetParam();
    TempDir dir;
    sheet.make(dir.file("all_sprites.bmp"));
    Options options = {.env = {"HOOK_TRACE=al_create_display,al_load_bitmap"}, .cwd = dir.path()};
    if (!sheet.failure) {
        Lesson run("sprite_bounce", options);
        EXPECT_EQ(run_and_quit(run), 0) << run.p().err();
        EXPECT_TRUE(run.p().log("al_show_native_message_box").empty());
        EXPECT_EQ(run.p().sanitizer_report(), "");
    } else {
        Desktop desktop;
        Process p("sprite_bounce", options);
        // While the box is up, what the program took: far less than the
        // 1.6 GB a 20000 x 20000 claim would make.
        ASSERT_TRUE(desktop.find_window("ERREUR")) << p.err();
        long peak = peak_mib(p);
        ASSERT_TRUE(desktop.close_message_box("ERREUR")) << p.err();
        ASSERT_EQ(p.wait(10), 1) << p.err();
        EXPECT_GE(peak, 0);
        EXPECT_LT(peak, 400) << "MiB at the box";
        auto boxes = p.log("al_show_native_message_box");
        ASSERT_FALSE(boxes.empty());
        // Shown after the window was made, and owned by it.
        std::string owner = created_display(p);
        ASSERT_NE(owner, "") << "not one display made";
        EXPECT_NE(boxes[0].find("owner=" + owner + " title=\"ERREUR\" heading=\"" + sheet.failure + "\""),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(first_line(p.err()), std::string("ERREUR: ") + sheet.failure + "\n");
        EXPECT_EQ(p.log("al_load_bitmap").empty(), !sheet.loaded) << "whether the library was asked to read it";
        EXPECT_EQ(p.sanitizer_report(), "");
    }
    chmod(dir.file("all_sprites.bmp").c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Sheets, BadSheets, testing::ValuesIn(bad_sheets),
                         [](const testing::TestParamInfo<BadSheet> &param) { return test_name(param.param.name); });

} // namespace

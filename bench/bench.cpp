// Speed and memory of the programs, each beside a bare program that makes
// the same library calls and loads the same libraries, measured in the same
// run, in turns.
//
//   bench [--quick] [--soak] [--only libraries|first_frame|sprite_bounce|pointer|pass_rates|keys]
//
// Runs under the X server named by DISPLAY (bench.sh starts one). Prints a
// table: each figure, its baseline, how the two compare, the target they
// are held to, whether it is met, how far the comparison could move with
// more runs, and how many runs it took. Its lines are in French or English,
// as the commands' are (tools/lib/messages.h). It never fails on a figure:
// the table says which targets are met.
//
// A machine busy with other work makes single runs wander by a quarter or
// more. So the program and its baseline run in turns (program, baseline,
// baseline, program, ...), each figure is the median of its runs, the
// comparison is the median of the comparisons of neighbouring runs (one of
// each side, taken one after the other), and the turns go on until the
// comparison's 95 % interval is within 2 % of it, or the part's runs or
// time run out: the noisier parts (processor time, pointer and key
// latencies) get more turns. --quick runs a few turns of each, to see
// that everything works, not for figures.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "messages.h"
#include "programs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sched.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace harness;

namespace
{

// A lesson's window, as its line of programs.list names it.
std::string window_of(const std::string &lesson)
{
    const programs::Program *p = programs::find(lesson);
    return p ? std::string(p->window) : lesson;
}

bool quick = false;

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Peak resident memory of a running process, in MiB.
double peak_mib(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return NAN;
}

// Processor time used so far by a process (all its threads), in seconds,
// read from the kernel's clock of that process: to the nanosecond, where
// the process's record in /proc counts in ticks of 10 ms.
double cpu_seconds(int pid)
{
    clockid_t clock;
    timespec t;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return NAN;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The machine's load: how many processes ran or waited to run, on average
// over the last minute (other work slows every figure down).
double load_average()
{
    std::ifstream in("/proc/loadavg");
    double load = NAN;
    in >> load;
    return load;
}

// The shared libraries a running process has loaded (the call hook, which
// the benchmark preloads into some runs, left out).
int libraries_loaded(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find('/');
        if (at == std::string::npos)
            continue;
        std::string file = line.substr(at);
        std::string name = std::filesystem::path(file).filename();
        if (name.find(".so") != std::string::npos && file != BENCH_HOOK)
            files.insert(file);
    }
    return static_cast<int>(files.size());
}

// What a figure is held to, beside its baseline: the program's figure over
// the baseline's at most, or at least, a ratio, or exactly the baseline's;
// the program's figure less the baseline's at most an amount, in the row's
// unit; or nothing, for a row that only shows what something costs.
struct Target {
    enum Kind { ratio_at_most, ratio_at_least, same, more_at_most, none } kind;
    double limit = 0;
};
const Target cost = {Target::none};

// A figure's runs: [0] the program's, [1] the baseline's.
struct Figure {
    std::vector<double> of[2];
    void add(int side, double value)
    {
        if (std::isfinite(value))
            of[side].push_back(value);
    }
};

// How the program's figure compares with the baseline's: their difference
// for a target of difference, their ratio otherwise.
double compared(double program, double baseline, const Target &t)
{
    return t.kind == Target::more_at_most ? program - baseline : program / baseline;
}

// The comparisons of the runs side by side: each run (or each sample of a
// run) of the program against the baseline's taken next to it in time. The
// turns go program, baseline, baseline, program..., so the k-th of each
// side are neighbours. A busy machine's load drifts from minute to minute;
// two neighbours see nearly the same load, so their comparison wanders far
// less than the two sides' medians taken apart, which may come from
// different minutes.
std::vector<double> side_by_side(const Figure &f, const Target &t)
{
    std::vector<double> c;
    size_t n = std::min(f.of[0].size(), f.of[1].size());
    for (size_t i = 0; i < n; i++)
        c.push_back(compared(f.of[0][i], f.of[1][i], t));
    return c;
}

// How the program compares with its baseline: the median of the
// comparisons side by side.
double comparison(const Figure &f, const Target &t)
{
    return median(side_by_side(f, t));
}

// How far the comparison could be from what many more runs would give:
// half the width of its 95 % interval, as a share of the comparison (an
// amount in the row's unit, for a difference). The interval comes from the
// comparisons side by side, drawn again at random 1000 times (with a fixed
// seed, so that the same runs give the same spread). Unknown with fewer
// than three runs a side.
double spread(const Figure &f, const Target &t)
{
    if (f.of[0].size() < 3 || f.of[1].size() < 3)
        return NAN;
    std::vector<double> pairs = side_by_side(f, t);
    double centre = median(pairs);
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> pick(0, pairs.size() - 1);
    std::vector<double> again, drawn(pairs.size());
    for (int i = 0; i < 1000; i++) {
        for (double &d : drawn)
            d = pairs[pick(random)];
        again.push_back(median(drawn));
    }
    std::sort(again.begin(), again.end());
    double low = again[25], high = again[974];
    double half = std::max(centre - low, high - centre);
    return t.kind == Target::more_at_most ? half : half / std::fabs(centre);
}

// The spread the turns go on to (as a share of the comparison).
constexpr double wanted_spread = 0.02;

// How many turns a part may take: at least `least` runs of each side, at
// most `most`, and no new turn after `seconds` once `least` are done.
// --quick takes `least` alone.
struct Turns {
    int least, most;
    double seconds;
};

// Runs the program and its baseline in turns, run(0) and run(1), each
// adding to the figures, until every figure's spread is within
// wanted_spread or the turns are used up. The first two runs warm the
// caches and are not counted (run(side, false)).
void in_turns(const std::vector<std::pair<Figure *, Target>> &figures, Turns turns,
              const std::function<void(int side, bool counted)> &run)
{
    run(0, false);
    run(1, false);
    auto start = std::chrono::steady_clock::now();
    int most = quick ? turns.least : turns.most;
    for (int i = 0; i < 2 * most; i++) {
        run((i + i / 2) % 2, true); // program, baseline, baseline, program...
        if (i % 2 == 0 || i + 1 < 2 * turns.least)
            continue;
        bool steady = true;
        for (const auto &[figure, target] : figures) {
            double s = spread(*figure, target);
            steady = steady && s <= wanted_spread;
        }
        if (steady || seconds_since(start) > turns.seconds)
            break;
    }
}

struct Row {
    std::string measure, unit;
    double program, baseline, compared;
    Target target;
    double spread;
    size_t runs[2];
};
std::vector<Row> rows;

void add(const std::string &measure, const std::string &unit, const Figure &f, Target target)
{
    Row r = {measure,
             unit,
             median(f.of[0]),
             median(f.of[1]),
             comparison(f, target),
             target,
             spread(f, target),
             {f.of[0].size(), f.of[1].size()}};
    rows.push_back(r);
    std::fprintf(
        stderr,
        said("  %s: %.4g vs %.4g%s%s, %zu + %zu samples\n", "  %s : %.4g contre %.4g%s%s, %zu + %zu échantillons\n"),
        measure.c_str(), r.program, r.baseline, unit.empty() ? "" : " ", unit.c_str(), r.runs[0], r.runs[1]);
}

// The unit of memory, as each language writes it.
const char *unit_mib()
{
    return said("MiB", "Mio");
}

// The row in the table: the figures, how they compare (their ratio, or
// their difference for a target of difference), the target, whether it is
// met, the comparison's spread and the runs of each.
void print_row(const Row &r)
{
    const Target &t = r.target;
    char compared_text[64], target[64], spread_text[64];
    // Held to its target as the table writes it, so that a ratio written
    // 1.100 meets "<= 1.10" also when it was 1.1004.
    double c = r.compared;
    c = t.kind == Target::more_at_most ? std::round(c * 100) / 100 : std::round(c * 1000) / 1000;
    if (t.kind == Target::more_at_most)
        std::snprintf(compared_text, sizeof compared_text, "%+.2f %s", c, r.unit.c_str());
    else
        std::snprintf(compared_text, sizeof compared_text, "%.3f", c);
    bool met = false;
    switch (t.kind) {
    case Target::ratio_at_most:
        std::snprintf(target, sizeof target, "<= %.2f", t.limit);
        met = c <= t.limit;
        break;
    case Target::ratio_at_least:
        std::snprintf(target, sizeof target, ">= %.2f", t.limit);
        met = c >= t.limit;
        break;
    case Target::same:
        std::snprintf(target, sizeof target, "= 1");
        met = r.program == r.baseline;
        break;
    case Target::more_at_most:
        std::snprintf(target, sizeof target, "<= %+.0f %s", t.limit, r.unit.c_str());
        met = c <= t.limit;
        break;
    case Target::none:
        std::snprintf(target, sizeof target, "%s", said("(cost)", "(coût)"));
        break;
    }
    const char *result = "—";
    if (std::isnan(r.program) || std::isnan(r.baseline))
        result = said("not measured", "non mesuré");
    else if (t.kind != Target::none)
        result = met ? said("met", "atteint") : said("not met", "non atteint");
    if (std::isnan(r.spread))
        std::snprintf(spread_text, sizeof spread_text, "—");
    else if (t.kind == Target::more_at_most)
        std::snprintf(spread_text, sizeof spread_text, "± %.2f %s", r.spread, r.unit.c_str());
    else
        std::snprintf(spread_text, sizeof spread_text, "± %.1f %%", r.spread * 100);
    const char *blank = r.unit.empty() ? "" : " ";
    std::printf("| %s | %.4g%s%s | %.4g%s%s | %s | %s | %s | %s | %zu + %zu |\n", r.measure.c_str(), r.program, blank,
                r.unit.c_str(), r.baseline, blank, r.unit.c_str(), compared_text, target, result, spread_text,
                r.runs[0], r.runs[1]);
}

// The baseline that stands beside a lesson: the bare program built with
// what the lesson links (bench/CMakeLists.txt), and the name of its window
// (the library names it after the executable).
std::string baseline_name(const std::string &bare, const std::string &lesson)
{
    return bare + "_" + lesson;
}
std::string baseline(const std::string &bare, const std::string &lesson)
{
    return std::string(BENCH_DIR) + "/" + baseline_name(bare, lesson);
}

// One pixel of a window, read alone: reading the whole window's picture, as
// Desktop::capture does, takes several milliseconds, as much as the
// differences measured here. None (-1s) if the window has gone.
int ignore_x_error(Display *, XErrorEvent *)
{
    return 0;
}
Display *bench_display()
{
    static Display *display = [] {
        XSetErrorHandler(ignore_x_error);
        return XOpenDisplay(nullptr);
    }();
    return display;
}
Rgb pixel_of(Window w, int x, int y)
{
    Display *display = bench_display();
    XImage *xi = display ? XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap) : nullptr;
    if (!xi)
        return {-1, -1, -1};
    unsigned long p = XGetPixel(xi, 0, 0);
    auto channel = [p](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return static_cast<int>((p >> shift) & mask);
    };
    Rgb colour = {channel(xi->red_mask), channel(xi->green_mask), channel(xi->blue_mask)};
    XDestroyImage(xi);
    return colour;
}

// The first window shown under one of these names, looked for every 2 ms
// (the desktop's own look-up waits 20 ms between looks, as much as a first
// frame's difference).
std::optional<Window> window_named(Desktop &d, const std::vector<std::string> &names, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    do {
        for (const auto &n : names)
            if (auto w = d.find_window(n, 0))
                return w;
        sleep_for(0.002);
    } while (seconds_since(start) < seconds);
    return std::nullopt;
}

// --- Libraries loaded ---------------------------------------------------------

// What makes each comparison fair: each lesson and its baseline load the
// same shared libraries. Counted once the window is there.
void libraries()
{
    std::fputs(said("shared libraries loaded\n", "bibliothèques partagées chargées\n"), stderr);
    const std::pair<const char *, const char *> pairs[] = {
        {"hello_window", "bare_first_frame"}, {"sprite_bounce", "bare_sprite"}, {"box_overlap", "bare_draw"},
        {"shape_probe", "bare_draw"},         {"key_limiter", "bare_poll"},     {"button_limiter", "bare_poll"},
        {"box_overlap", "bare_poll"},
    };
    for (const auto &[lesson, bare] : pairs) {
        Figure loaded;
        for (int side = 0; side < 2; side++) {
            Desktop d;
            std::string program = side ? baseline(bare, lesson) : lesson;
            Process p(program, {.cwd = program_dir(), .hook = false});
            if (d.find_window(side ? baseline_name(bare, lesson) : window_of(lesson), 10))
                loaded.add(side, libraries_loaded(p.pid()));
            p.kill();
        }
        char measure[160];
        std::snprintf(
            measure, sizeof measure,
            said("%s: shared libraries loaded (baseline %s)", "%s : bibliothèques partagées chargées (référence %s)"),
            lesson, bare);
        add(measure, "", loaded, {Target::same});
    }
}

// --- First frame -----------------------------------------------------------

// The X server here has no graphics card: Mesa draws in software, and by
// default starts one helper thread per core and hands each picture to them.
// On a busy machine their start, waits and wake-ups weigh on the first
// frame's time, the processor use, the cut's time and the pointer's
// latency more than the program's own work does, and make them wander by
// 40 %. Where those are measured, the program and its baseline draw in
// their own thread instead
// (as on a card, the drawing is then not spread over threads of the
// process).
const char *const one_drawing_thread = "LP_NUM_THREADS=0";

void first_frame()
{
    std::fputs(said("first frame: hello_window\n", "première image : hello_window\n"), stderr);
    // In turns: the program and its baseline; then, for what the lessons'
    // libraries cost, the baseline and the bare program linked with the
    // core library alone.
    const std::string baseline_program = baseline("bare_first_frame", "hello_window");
    auto first_red = [](const std::string &program, const std::string &window, Figure &time, Figure &mem, int side,
                        bool counted) {
        Desktop d;
        Process p(program, {.env = {one_drawing_thread}, .hook = false});
        // hello_window's window is shown under its program's name, then
        // takes its title: both are looked for, so that neither side waits
        // for its window's name.
        auto w = window_named(d, {window, std::filesystem::path(program).filename()}, 10);
        if (!w)
            return;
        while (seconds_since(p.started()) < 10 && pixel_of(*w, 400, 300) != Rgb{255, 0, 0})
            ;
        double ms = seconds_since(p.started()) * 1000, mib = peak_mib(p.pid());
        p.kill();
        if (counted) {
            time.add(side, ms);
            mem.add(side, mib);
        }
    };
    Figure time, mem;
    Target held = {Target::ratio_at_most, 1.10};
    in_turns({{&time, held}, {&mem, held}}, {quick ? 3 : 20, 150, 90}, [&](int side, bool counted) {
        if (side == 0)
            first_red("hello_window", window_of("hello_window"), time, mem, side, counted);
        else
            first_red(baseline_program, baseline_name("bare_first_frame", "hello_window"), time, mem, side, counted);
    });
    add(said("hello_window: start to first red frame", "hello_window : du lancement à la première image rouge"), "ms",
        time, held);
    add(said("hello_window: peak memory at first frame", "hello_window : pic de mémoire à la première image"),
        unit_mib(), mem, held);

    Figure libs_time, libs_mem;
    in_turns({{&libs_time, cost}, {&libs_mem, cost}}, {quick ? 3 : 20, 150, 90}, [&](int side, bool counted) {
        if (side == 0)
            first_red(baseline_program, baseline_name("bare_first_frame", "hello_window"), libs_time, libs_mem, side,
                      counted);
        else
            first_red(std::string(BENCH_DIR) + "/bare_first_frame", "bare_first_frame", libs_time, libs_mem, side,
                      counted);
    });
    add(said("(the lessons' libraries, against the core library alone: start to first red frame)",
             "(les bibliothèques des leçons, contre la bibliothèque seule : du lancement à la première image rouge)"),
        "ms", libs_time, cost);
    add(said("(the lessons' libraries, against the core library alone: peak memory)",
             "(les bibliothèques des leçons, contre la bibliothèque seule : pic de mémoire)"),
        unit_mib(), libs_mem, cost);
}

// --- sprite_bounce ---------------------------------------------------------

// The time sprite_bounce takes to cut its 32 frames: from its first
// al_create_bitmap to its al_set_target_backbuffer, which comes after the
// last frame. The program is stopped there.
double slicing_ms(const std::string &program)
{
    Desktop d;
    Process p(program,
              {.env = {"HOOK_TIMESTAMPS=1", "HOOK_TRACE=al_create_bitmap,al_set_target_backbuffer", one_drawing_thread},
               .cwd = program_dir(),
               .hook_library = BENCH_HOOK});
    double first_bitmap = NAN, backbuffer = NAN;
    while (std::isnan(backbuffer) && p.running() && seconds_since(p.started()) < 10) {
        for (const auto &line : p.log()) {
            double t = std::stod(line.substr(2));
            std::string call = line.substr(line.find(' ') + 1);
            if (call.rfind("al_create_bitmap", 0) == 0 && std::isnan(first_bitmap))
                first_bitmap = t;
            else if (call.rfind("al_set_target_backbuffer", 0) == 0 && std::isnan(backbuffer))
                backbuffer = t;
        }
        sleep_for(0.005);
    }
    p.kill();
    return (backbuffer - first_bitmap) * 1000;
}

struct SpriteFigures {
    double passes_per_second, cpu_share;
};

// The pass rate (one keyboard read a pass) and processor use of a run, over
// `seconds` after its first second.
SpriteFigures sprite_run(const std::string &program, double seconds)
{
    Desktop d;
    Process p(program, {.env = {one_drawing_thread}, .cwd = program_dir(), .hook_library = BENCH_HOOK});
    auto w = d.find_window(program == "sprite_bounce" ? program : baseline_name("bare_sprite", "sprite_bounce"), 10);
    if (!w)
        return {NAN, NAN};
    sleep_for(1.0);
    double cpu0 = cpu_seconds(p.pid());
    uint64_t passes0 = p.seen().keyboard_reads;
    auto t0 = std::chrono::steady_clock::now();
    sleep_for(seconds);
    double cpu = cpu_seconds(p.pid()) - cpu0;
    uint64_t passes = p.seen().keyboard_reads - passes0;
    double wall = seconds_since(t0);
    quit_with_escape(d, p, *w);
    return {static_cast<double>(passes) / wall, cpu / wall};
}

void sprite_bounce()
{
    std::fputs(said("sprite_bounce: pass rate, processor, slicing\n",
                    "sprite_bounce : rythme des passages, processeur, découpe\n"),
               stderr);
    const std::string bare = baseline("bare_sprite", "sprite_bounce");
    Figure rate, cpu, slicing;
    Target rate_held = {Target::ratio_at_least, 0.97}, cpu_held = {Target::ratio_at_most, 1.05},
           slicing_held = {Target::ratio_at_most, 1.10};
    in_turns({{&rate, rate_held}, {&cpu, cpu_held}}, {quick ? 1 : 6, 20, 150}, [&](int side, bool counted) {
        SpriteFigures f = sprite_run(side ? bare : "sprite_bounce", counted ? (quick ? 3.0 : 5.0) : 1.0);
        if (counted) {
            rate.add(side, f.passes_per_second);
            cpu.add(side, f.cpu_share * 100);
        }
    });
    in_turns({{&slicing, slicing_held}}, {quick ? 3 : 15, 80, 60}, [&](int side, bool counted) {
        double ms = slicing_ms(side ? bare : "sprite_bounce");
        if (counted)
            slicing.add(side, ms);
    });
    add(said("sprite_bounce: passes per second", "sprite_bounce : passages par seconde"), "/s", rate, rate_held);
    add(said("sprite_bounce: processor use", "sprite_bounce : usage du processeur"), said("% of a core", "% d'un cœur"),
        cpu, cpu_held);
    add(said("sprite_bounce: cutting 32 frames", "sprite_bounce : découpe des 32 images"), "ms", slicing, slicing_held);
}

void soak()
{
    std::fputs(said("sprite_bounce: 10 minutes\n", "sprite_bounce : 10 minutes\n"), stderr);
    Desktop d;
    Process p("sprite_bounce", {.cwd = program_dir(), .hook = false});
    auto w = d.find_window("sprite_bounce", 10);
    if (!w)
        return;
    sleep_for(60);
    Figure peak;
    peak.add(1, peak_mib(p.pid()));
    sleep_for(540);
    peak.add(0, peak_mib(p.pid()));
    quit_with_escape(d, p, *w);
    add(said("sprite_bounce: peak memory, 10 min against 1 min", "sprite_bounce : pic de mémoire, 10 min contre 1 min"),
        unit_mib(), peak, {Target::more_at_most, 1});
}

// --- Pointer to picture ------------------------------------------------------

// The cores this process may run on.
std::vector<int> cores_allowed()
{
    cpu_set_t set;
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; c++)
            if (CPU_ISSET(c, &set))
                cores.push_back(c);
    return cores;
}

// Keeps a thread (0: the calling one) on these cores. What it starts from
// then on runs there too.
void pin(int thread, const std::vector<int> &cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores)
        CPU_SET(c, &set);
    sched_setaffinity(thread, sizeof set, &set);
}

// Keeps every thread of a running process on these cores.
void pin_process(int pid, const std::vector<int> &cores)
{
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        pin(std::stoi(task.path().filename().string()), cores);
}

// A move's latency goes through three processes: the X server (which
// takes the move, hands it to the program and shows its picture), the
// program (whose library's event thread wakes to take the move while its
// loop spins) and the benchmark (which reads the pixel again and again).
// When they share cores with each other and with other work, who runs when
// wanders from run to run as much as the millisecond measured. So, while
// the pointer is measured, and given three cores or more (the first three
// this process may use): the X server and the benchmark (which mostly
// waits for the server's answers) on the first, the lesson and its
// baseline, run at the same time, on the next two. bench.sh gives the X
// server's process id in BENCH_X_SERVER_PID. Everything goes back to all
// the cores after.
class PinnedForPointer
{
  public:
    PinnedForPointer() : all_(cores_allowed())
    {
        const char *server = std::getenv("BENCH_X_SERVER_PID");
        if (all_.size() < 3 || !server)
            return;
        server_ = std::atoi(server);
        pinned_ = true;
        pin_process(server_, {all_[0]});
        pin(0, {all_[0]});
    }
    ~PinnedForPointer()
    {
        if (pinned_) {
            pin_process(server_, all_);
            pin(0, all_);
        }
    }
    PinnedForPointer(const PinnedForPointer &) = delete;
    PinnedForPointer &operator=(const PinnedForPointer &) = delete;
    // Starts a program on the programs' cores.
    std::unique_ptr<Process> start(const std::string &program, Options options)
    {
        if (!pinned_)
            return std::make_unique<Process>(program, std::move(options));
        pin(0, {all_[1], all_[2]});
        auto p = std::make_unique<Process>(program, std::move(options));
        pin(0, {all_[0]});
        return p;
    }

  private:
    std::vector<int> all_;
    int server_ = 0;
    bool pinned_ = false;
};

// A program whose window the pointer goes into.
struct Pointed {
    std::string program, window;
    std::vector<std::string> args;
};

// The latency of the pointer's moves in a lesson and its baseline, run at
// the same time, their windows side by side: the moves go to one window and
// the other in turns (lesson, baseline, baseline, lesson, ...), so that both
// see the same load, from one moment to the next. (Run one after the
// other, the two sides' figures moved apart by 10 % or more from a run to
// the next: other work on the machine slows the drawing, in software, of
// each picture, and the copy of each into the X server, from one second to
// the next.) In each window the pointer goes between two places (a and
// b), and the time is that from the move sent through XTEST to the first
// reading of a probe pixel that differs, for each move (or each move to b
// alone, when the moves back to a change nothing there: the pointer then
// goes to a first, and the picture is left to settle). The figure of each
// side is the median of its moves; `two[0]` is the one on the left.
std::pair<double, double> pointer_latencies(PinnedForPointer &cores, const Pointed (&two)[2], int ax, int ay, int bx,
                                            int by, int probe_dx, int probe_dy, bool both_ways)
{
    Desktop d;
    d.move_pointer(0, 700); // under both windows
    std::unique_ptr<Process> p[2];
    std::optional<Window> w[2];
    for (int s = 0; s < 2; s++)
        p[s] = cores.start(two[s].program, {.env = {one_drawing_thread}, .args = two[s].args, .hook = false});
    for (int s = 0; s < 2; s++)
        if (!(w[s] = d.find_window(two[s].window, 10)))
            return {NAN, NAN};
    for (int s = 0; s < 2; s++)
        XMoveWindow(bench_display(), *w[s], s * 832, 0);
    XSync(bench_display(), False);
    sleep_for(0.5);
    Desktop::Geometry g[2] = {d.geometry(*w[0]), d.geometry(*w[1])};
    std::vector<double> times[2];
    bool at_b[2] = {false, false};
    // Moves measured in each window: their median is the run's figure.
    const size_t measured = quick ? 10 : 100;
    if (g[1].x >= g[0].x + g[0].width)
        for (int k = 0; std::min(times[0].size(), times[1].size()) < measured; k++) {
            int s = (k + k / 2) % 2;
            auto to = [&](int x, int y) { d.move_pointer(g[s].x + x, g[s].y + y); };
            if (!both_ways) { // nothing to measure on the way to a: the picture settles there
                to(ax, ay);
                sleep_for(0.01);
            }
            bool to_b = !both_ways || !at_b[s];
            int x = to_b ? bx : ax, y = to_b ? by : ay;
            Rgb before = pixel_of(*w[s], x + probe_dx, y + probe_dy);
            auto t0 = std::chrono::steady_clock::now();
            to(x, y);
            while (seconds_since(t0) < 2 && pixel_of(*w[s], x + probe_dx, y + probe_dy) == before)
                ;
            times[s].push_back(seconds_since(t0) * 1000);
            at_b[s] = to_b;
            sleep_for(0.01);
        }
    for (int s = 0; s < 2; s++)
        quit_with_escape(d, *p[s], *w[s]);
    return {median(times[0]), median(times[1])};
}

void pointer_to_picture()
{
    std::fputs(said("pointer move to picture\n", "du mouvement du pointeur à l'image\n"), stderr);
    Target held = {Target::ratio_at_most, 1.10};
    PinnedForPointer cores;
    // One figure a run and side: the median of its moves (a single move's
    // latency wanders too much for a move to be compared with the
    // baseline's). The lesson's window is on the left in one run, on the
    // right in the next.
    Turns turns = {quick ? 1 : 3, 20, 120};
    auto measure = [&](Figure &f, const Pointed &lesson, const Pointed &bare, int ax, int ay, int bx, int by,
                       int probe_dx, int probe_dy, bool both_ways) {
        in_turns({{&f, held}}, turns, [&](int left, bool counted) {
            Pointed two[2] = {left ? bare : lesson, left ? lesson : bare};
            auto [l, r] = pointer_latencies(cores, two, ax, ay, bx, by, probe_dx, probe_dy, both_ways);
            if (counted) {
                f.add(0, left ? r : l);
                f.add(1, left ? l : r);
            }
        });
    };
    // box_overlap: the square moves between two places away from the
    // rectangle; the probe is inside the square's new place: where the first
    // rectangle of box_overlap is not (it lies at 347..630 x 25..211) and the
    // baseline's is not (300..500 x 200..350).
    Figure box, tri;
    measure(box, {"box_overlap", "box_overlap", {}},
            {baseline("bare_draw", "box_overlap"), baseline_name("bare_draw", "box_overlap"), {"box"}}, 40, 420, 120,
            500, 20, 20, true);
    // shape_probe's first triangle is (291, 443), (788, 357), (593, 267):
    // from outside it to its middle, the probe at the pointer; only the
    // moves into it change the picture there.
    measure(tri, {"shape_probe", "shape_probe", {}},
            {baseline("bare_draw", "shape_probe"), baseline_name("bare_draw", "shape_probe"), {"triangle"}}, 100, 100,
            557, 355, 0, 0, false);
    add(said("box_overlap: pointer move to new picture", "box_overlap : du mouvement du pointeur à la nouvelle image"),
        "ms", box, held);
    add(said("shape_probe: pointer move to new picture", "shape_probe : du mouvement du pointeur à la nouvelle image"),
        "ms", tri, held);
}

// --- Passes per second of the spinning loops ---------------------------------

// The passes of a lesson's loop (or of bare_poll's, in `mode`, built as the
// lesson's baseline), counted by its reads of the keyboard or the mouse, per
// second, and per second of processor time: a loop that spins would take a
// whole core, and how much of one it gets on a busy machine says nothing of
// the loop itself. (A loop that waits for the X server spends little
// processor time waiting: its passes per second say that.)
struct PassRate {
    double per_second, per_processor_second;
};
PassRate pass_rate(const std::string &lesson, bool by_mouse, const std::string &mode = "")
{
    Desktop d;
    d.move_pointer(700, 500);
    bool bare = !mode.empty();
    Process p(bare ? baseline("bare_poll", lesson) : lesson,
              {.args = bare ? std::vector<std::string>{mode} : std::vector<std::string>{}, .hook_library = BENCH_HOOK});
    auto w = d.find_window(bare ? baseline_name("bare_poll", lesson) : lesson, 10);
    if (!w)
        return {NAN, NAN};
    sleep_for(0.3);
    auto passes = [&] {
        hook_seen s = p.seen();
        return static_cast<double>(by_mouse ? s.mouse_reads : s.keyboard_reads);
    };
    // The run's best tenth of a second, of twenty: on a busy machine a loop
    // that spins shares its core with others' work (the same core's second
    // thread, caches), which only ever slows it down; its fastest moments
    // are the nearest to what the loop itself costs, and wander far less
    // from run to run than its average does.
    PassRate best = {0, 0};
    for (int window = 0; window < (quick ? 5 : 20); window++) {
        double passes0 = passes(), cpu0 = cpu_seconds(p.pid());
        auto t0 = std::chrono::steady_clock::now();
        sleep_for(0.1);
        double n = passes() - passes0, cpu = cpu_seconds(p.pid()) - cpu0, wall = seconds_since(t0);
        best.per_second = std::max(best.per_second, n / wall);
        if (cpu > 0)
            best.per_processor_second = std::max(best.per_processor_second, n / cpu);
    }
    quit_with_escape(d, p, *w);
    return best;
}

void pass_rates()
{
    std::fputs(said("passes per second\n", "passages par seconde\n"), stderr);
    // The lesson; the baseline's mode; for a row of cost, the mode it is
    // held against (both run as the lesson's baseline).
    struct Pair {
        const char *measure, *lesson, *baseline_mode;
        bool by_mouse;
        const char *cost_of;
    };
    const Pair pairs[] = {
        {said("box_overlap at rest: passes per second of processor time",
              "box_overlap au repos : passages par seconde de processeur"),
         "box_overlap", "rest", false, nullptr},
        {said("key_limiter: passes per second of processor time", "key_limiter : passages par seconde de processeur"),
         "key_limiter", "keys", false, nullptr},
        {said("button_limiter: passes per second of processor time",
              "button_limiter : passages par seconde de processeur"),
         "button_limiter", "buttons", true, nullptr},
        {said("button count asked per button: passes per second",
              "nombre de boutons demandé à chaque bouton : passages par seconde"),
         "button_limiter", "buttons", true, "buttons_ask"},
    };
    for (const Pair &pair : pairs) {
        Figure rate;
        Target held = pair.cost_of ? cost : Target{Target::ratio_at_least, 0.90};
        in_turns({{&rate, held}}, {quick ? 1 : 5, 30, 90}, [&](int side, bool counted) {
            PassRate r = side           ? pass_rate(pair.lesson, pair.by_mouse, pair.baseline_mode)
                         : pair.cost_of ? pass_rate(pair.lesson, pair.by_mouse, pair.cost_of)
                                        : pass_rate(pair.lesson, pair.by_mouse);
            if (counted)
                rate.add(side, pair.cost_of ? r.per_second : r.per_processor_second);
        });
        add(pair.measure, "/s", rate, held);
    }
}

// --- Key press to line ---------------------------------------------------------

// The time from an arrow key's press to its line, for each of a run's
// presses.
std::vector<double> key_latency(bool bare)
{
    Desktop d;
    d.move_pointer(400, 300);
    Process p(bare ? baseline("bare_poll", "key_limiter") : "key_limiter",
              {.args = bare ? std::vector<std::string>{"keys"} : std::vector<std::string>{},
               .hook = false,
               .terminal = true});
    auto w = d.find_window(bare ? baseline_name("bare_poll", "key_limiter") : "key_limiter", 10);
    if (!w)
        return {};
    sleep_for(0.3);
    std::vector<double> times;
    int presses = quick ? 10 : 20;
    for (int i = 0; i < presses; i++) {
        size_t before = p.terminal_output().size();
        auto t0 = std::chrono::steady_clock::now();
        d.key("Up", true);
        while (seconds_since(t0) < 2 && p.terminal_output().size() == before)
            ;
        times.push_back(seconds_since(t0) * 1000);
        d.key("Up", false);
        sleep_for(0.05);
    }
    quit_with_escape(d, p, *w);
    return times;
}

void key_press_to_line()
{
    std::fputs(said("key press to line\n", "de la touche à la ligne\n"), stderr);
    Figure latency;
    Target held = {Target::ratio_at_most, 1.10};
    // One figure a run: the median of its presses.
    in_turns({{&latency, held}}, {quick ? 1 : 4, 30, 120}, [&](int side, bool counted) {
        std::vector<double> ms = key_latency(side);
        if (counted)
            latency.add(side, median(ms));
    });
    add(said("key_limiter: key press to its line", "key_limiter : de l'appui sur la touche à sa ligne"), "ms", latency,
        held);
}

} // namespace

int main(int argc, char **argv)
{
    bool with_soak = false;
    for (int i = 1; i < argc; i++) {
        quick = quick || std::strcmp(argv[i], "--quick") == 0;
        with_soak = with_soak || std::strcmp(argv[i], "--soak") == 0;
    }
    // --only <part> runs one part of the table.
    std::string only;
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    const std::pair<const char *, void (*)()> parts[] = {
        {"libraries", libraries},        {"first_frame", first_frame}, {"sprite_bounce", sprite_bounce},
        {"pointer", pointer_to_picture}, {"pass_rates", pass_rates},   {"keys", key_press_to_line},
    };
    auto start = std::chrono::steady_clock::now();
    double load_at_start = load_average();
    for (const auto &[name, part] : parts)
        if (only.empty() || only == name)
            part();
    if (with_soak)
        soak();

    std::printf(
        "%s|---|---|---|---|---|---|---|---|\n",
        said("| Measure | Program | Baseline | Compared | Target | Result | Spread (95 %) | Samples |\n",
             "| Mesure | Programme | Référence | Comparaison | Objectif | Résultat | Marge (95 %) | Échantillons |\n"));
    for (const Row &r : rows)
        print_row(r);
    std::printf(said("Taken: %.0f s; machine load: %.1f at the start, %.1f at the end, for %ld cores.\n",
                     "Durée : %.0f s ; charge de la machine : %.1f au début, %.1f à la fin, pour %ld cœurs.\n"),
                seconds_since(start), load_at_start, load_average(), sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}

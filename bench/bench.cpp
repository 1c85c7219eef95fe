// Speed and memory of the programs, each beside a bare program that makes
// the same library calls, measured in the same run, in turns.
//
//   bench [--quick] [--soak] [--only first_frame|sprite_bounce|pointer|pass_rates|keys]
//
// Runs under the X server named by DISPLAY (bench.sh starts one). Prints a
// table: each figure, its baseline, how the two compare, the target they
// are held to and whether it is met. Its lines are in French or English, as
// the commands' are (tools/lib/messages.h).
#include "harness.h"
#include "messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace harness;

namespace
{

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

// Processor time used so far by a process, in seconds.
double cpu_seconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> f; i++) {
        if (i == 14)
            utime = std::stod(f);
        if (i == 15) {
            stime = std::stod(f);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What a figure is held to, beside its baseline: the program's figure over
// the baseline's at most, or at least, a ratio; the program's figure less
// the baseline's at most an amount, in the row's unit; or nothing, for a row
// that only shows what something costs.
struct Target {
    enum Kind { ratio_at_most, ratio_at_least, more_at_most, none } kind;
    double limit = 0;
};
const Target cost = {Target::none};

struct Row {
    std::string measure, unit;
    double program, baseline;
    Target target;
};
std::vector<Row> rows;

void add(const std::string &measure, const std::string &unit, double program, double baseline, Target target)
{
    rows.push_back({measure, unit, program, baseline, target});
    std::fprintf(stderr, said("  %s: %.4g vs %.4g %s\n", "  %s : %.4g contre %.4g %s\n"), measure.c_str(), program,
                 baseline, unit.c_str());
}

// The unit of memory, as each language writes it.
const char *unit_mib()
{
    return said("MiB", "Mio");
}

// The row in the table: the figures, how they compare (their ratio, or
// their difference for a target of difference), the target, and whether it
// is met.
void print_row(const Row &r)
{
    const Target &t = r.target;
    char compared[64], target[64];
    double difference = r.program - r.baseline, ratio = r.program / r.baseline;
    if (t.kind == Target::more_at_most)
        std::snprintf(compared, sizeof compared, "%+.2f %s", difference, r.unit.c_str());
    else
        std::snprintf(compared, sizeof compared, "%.3f", ratio);
    bool met = false;
    switch (t.kind) {
    case Target::ratio_at_most:
        std::snprintf(target, sizeof target, "<= %.2f", t.limit);
        met = ratio <= t.limit;
        break;
    case Target::ratio_at_least:
        std::snprintf(target, sizeof target, ">= %.2f", t.limit);
        met = ratio >= t.limit;
        break;
    case Target::more_at_most:
        std::snprintf(target, sizeof target, "<= %+.0f %s", t.limit, r.unit.c_str());
        met = difference <= t.limit;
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
    std::printf("| %s | %.4g %s | %.4g %s | %s | %s | %s |\n", r.measure.c_str(), r.program, r.unit.c_str(), r.baseline,
                r.unit.c_str(), compared, target, result);
}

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

// --- First frame -----------------------------------------------------------

void first_frame()
{
    std::fputs(said("first frame: hello_window\n", "première image : hello_window\n"), stderr);
    // In turns: the program, the bare program, the bare program linked with
    // the native dialog addon.
    const std::string programs[3] = {"hello_window", std::string(BENCH_DIR) + "/bare_first_frame",
                                     std::string(BENCH_DIR) + "/bare_first_frame_dialog"};
    std::vector<double> time[3], mem[3];
    int runs = quick ? 3 : 10;
    for (int i = 0; i < 3 * (runs + 1); i++) {
        int k = i % 3;
        Desktop d;
        Process p(programs[k], {.hook = false});
        auto w =
            window_named(d, {"Premier programme !", "hello_window", "bare_first_frame", "bare_first_frame_dialog"}, 10);
        if (!w)
            continue;
        while (seconds_since(p.started()) < 10) {
            Image px = d.capture(*w);
            if (px.at(400, 300) == Rgb{255, 0, 0})
                break;
        }
        double ms = seconds_since(p.started()) * 1000, mib = peak_mib(p.pid());
        p.kill();
        if (i < 3)
            continue; // the first round warms the caches
        time[k].push_back(ms);
        mem[k].push_back(mib);
    }
    add(said("hello_window: start to first red frame", "hello_window : du lancement à la première image rouge"), "ms",
        median(time[0]), median(time[1]), {Target::ratio_at_most, 1.10});
    add(said("hello_window: peak memory at first frame", "hello_window : pic de mémoire à la première image"),
        unit_mib(), median(mem[0]), median(mem[1]), {Target::ratio_at_most, 1.10});
    add(said("(bare + dialog addon linked: start to first red frame)",
             "(programme nu + module des dialogues natifs lié : du lancement à la première image rouge)"),
        "ms", median(time[2]), median(time[1]), cost);
    add(said("(bare + dialog addon linked: peak memory)",
             "(programme nu + module des dialogues natifs lié : pic de mémoire)"),
        unit_mib(), median(mem[2]), median(mem[1]), cost);
}

// --- sprite_bounce ---------------------------------------------------------

struct SpriteFigures {
    double passes_per_second, cpu_share, slicing_ms;
};

SpriteFigures sprite_run(const std::string &program, double seconds)
{
    Desktop d;
    Process p(program, {.env = {"HOOK_TIMESTAMPS=1", "HOOK_TRACE=al_create_bitmap,al_set_target_backbuffer,"
                                                     "al_flip_display"},
                        .cwd = PROGRAM_DIR,
                        .hook_library = BENCH_HOOK});
    auto w = window_named(d, {"sprite_bounce", "bare_sprite", "bare_sprite_dialog"}, 10);
    if (!w)
        return {NAN, NAN, NAN};
    sleep_for(1.0);
    double cpu0 = cpu_seconds(p.pid());
    auto t0 = std::chrono::steady_clock::now();
    sleep_for(seconds);
    double cpu = cpu_seconds(p.pid()) - cpu0;
    double wall = seconds_since(t0);
    quit_with_escape(d, p, *w);

    double first_bitmap = NAN, backbuffer = NAN;
    std::vector<double> flips;
    for (const auto &line : p.log()) {
        double t = std::stod(line.substr(2));
        std::string call = line.substr(line.find(' ') + 1);
        if (call.rfind("al_create_bitmap", 0) == 0 && std::isnan(first_bitmap))
            first_bitmap = t;
        else if (call.rfind("al_set_target_backbuffer", 0) == 0 && std::isnan(backbuffer))
            backbuffer = t;
        else if (call == "al_flip_display")
            flips.push_back(t);
    }
    // Passes per second over the middle of the run.
    double rate = NAN;
    if (flips.size() > 20) {
        size_t a = flips.size() / 10, b = flips.size() - flips.size() / 10;
        rate = static_cast<double>(b - a) / (flips[b] - flips[a]);
    }
    return {rate, cpu / wall, (backbuffer - first_bitmap) * 1000};
}

void sprite_bounce()
{
    std::fputs(said("sprite_bounce: pass rate, processor, slicing\n",
                    "sprite_bounce : rythme des passages, processeur, découpe\n"),
               stderr);
    std::vector<double> rate[2], cpu[2], slicing[2];
    int runs = quick ? 1 : 3;
    // A short round first, unmeasured, to warm the caches; then in turns,
    // the baseline first every other time.
    sprite_run("sprite_bounce", 1.0);
    sprite_run(std::string(BENCH_DIR) + "/bare_sprite", 1.0);
    for (int i = 0; i < 2 * runs; i++) {
        int bare = (i + i / 2) % 2;
        SpriteFigures f =
            sprite_run(bare ? std::string(BENCH_DIR) + "/bare_sprite" : "sprite_bounce", quick ? 5.0 : 10.0);
        std::fprintf(stderr, said("    %s: %.2f /s, %.1f %%, %.1f ms\n", "    %s : %.2f /s, %.1f %%, %.1f ms\n"),
                     bare ? said("bare", "nu") : said("program", "programme"), f.passes_per_second, f.cpu_share * 100,
                     f.slicing_ms);
        rate[bare].push_back(f.passes_per_second);
        cpu[bare].push_back(f.cpu_share * 100);
        slicing[bare].push_back(f.slicing_ms);
    }
    add(said("sprite_bounce: passes per second", "sprite_bounce : passages par seconde"), "/s", median(rate[0]),
        median(rate[1]), {Target::ratio_at_least, 0.97});
    add(said("sprite_bounce: processor use", "sprite_bounce : usage du processeur"), said("% of a core", "% d'un cœur"),
        median(cpu[0]), median(cpu[1]), {Target::ratio_at_most, 1.05});
    add(said("sprite_bounce: cutting 32 frames", "sprite_bounce : découpe des 32 images"), "ms", median(slicing[0]),
        median(slicing[1]), {Target::ratio_at_most, 1.10});

    // What linking the native dialog addon, as the lessons do, costs the cut.
    std::vector<double> with_dialog;
    for (int i = 0; i < runs; i++)
        with_dialog.push_back(sprite_run(std::string(BENCH_DIR) + "/bare_sprite_dialog", quick ? 2.0 : 3.0).slicing_ms);
    add(said("(bare + dialog addon linked: cutting 32 frames)",
             "(programme nu + module des dialogues natifs lié : découpe des 32 images)"),
        "ms", median(with_dialog), median(slicing[1]), cost);
}

void soak()
{
    std::fputs(said("sprite_bounce: 10 minutes\n", "sprite_bounce : 10 minutes\n"), stderr);
    Desktop d;
    Process p("sprite_bounce", {.cwd = PROGRAM_DIR, .hook = false});
    auto w = window_named(d, {"sprite_bounce"}, 10);
    if (!w)
        return;
    sleep_for(60);
    double at_1 = peak_mib(p.pid());
    sleep_for(540);
    double at_10 = peak_mib(p.pid());
    quit_with_escape(d, p, *w);
    add(said("sprite_bounce: peak memory, 10 min against 1 min", "sprite_bounce : pic de mémoire, 10 min contre 1 min"),
        unit_mib(), at_10, at_1, {Target::more_at_most, 1});
}

// --- Pointer to picture ------------------------------------------------------

// Moves the pointer between two places and measures how long the picture
// takes to change at a probe pixel.
double pointer_latency(const std::string &program, const std::vector<std::string> &args, int ax, int ay, int bx, int by,
                       int probe_dx, int probe_dy, bool both_ways)
{
    Desktop d;
    d.move_pointer(ax, ay);
    Process p(program, {.args = args, .hook = false});
    auto w = window_named(d, {"box_overlap", "shape_probe", "bare_draw"}, 10);
    if (!w)
        return NAN;
    sleep_for(0.5);
    std::vector<double> times;
    int moves = quick ? 10 : 40;
    for (int i = 0; i < moves; i++) {
        bool to_b = i % 2 == 0;
        int x = to_b ? bx : ax, y = to_b ? by : ay;
        Rgb before = d.capture(*w).at(x + probe_dx, y + probe_dy);
        auto t0 = std::chrono::steady_clock::now();
        d.point_into(*w, x, y);
        while (seconds_since(t0) < 2) {
            if (d.capture(*w).at(x + probe_dx, y + probe_dy) != before)
                break;
        }
        if (to_b || both_ways)
            times.push_back(seconds_since(t0) * 1000);
        sleep_for(0.05);
    }
    quit_with_escape(d, p, *w);
    return median(times);
}

void pointer_to_picture()
{
    std::fputs(said("pointer move to picture\n", "du mouvement du pointeur à l'image\n"), stderr);
    // box_overlap: the square moves between two places away from the
    // rectangle; the probe is inside the square's new place.
    std::vector<double> box[2], tri[2];
    for (int i = 0; i < 4; i++) {
        int bare = i % 2;
        // Where the first rectangle of box_overlap is not (it lies at
        // 347..630 x 25..211) and the baseline's is not (300..500 x 200..350).
        box[bare].push_back(pointer_latency(bare ? std::string(BENCH_DIR) + "/bare_draw" : "box_overlap",
                                            bare ? std::vector<std::string>{"box"} : std::vector<std::string>{}, 40,
                                            420, 120, 500, 20, 20, true));
    }
    for (int i = 0; i < 4; i++) {
        int bare = i % 2;
        // shape_probe's first triangle is (291, 443), (788, 357), (593, 267):
        // from outside it to its middle, the probe at the pointer; only the
        // moves into it change the picture there.
        tri[bare].push_back(pointer_latency(bare ? std::string(BENCH_DIR) + "/bare_draw" : "shape_probe",
                                            bare ? std::vector<std::string>{"triangle"} : std::vector<std::string>{},
                                            100, 100, 557, 355, 0, 0, false));
    }
    add(said("box_overlap: pointer move to new picture", "box_overlap : du mouvement du pointeur à la nouvelle image"),
        "ms", median(box[0]), median(box[1]), {Target::ratio_at_most, 1.10});
    add(said("shape_probe: pointer move to new picture", "shape_probe : du mouvement du pointeur à la nouvelle image"),
        "ms", median(tri[0]), median(tri[1]), {Target::ratio_at_most, 1.10});
}

// --- Passes per second of the spinning loops ---------------------------------

double pass_rate(const std::string &program, const std::string &call, const std::string &mode = "")
{
    Desktop d;
    d.move_pointer(700, 500);
    bool bare = !mode.empty();
    Process p(bare ? std::string(BENCH_DIR) + "/bare_poll" : program,
              {.env = {"HOOK_COUNT=" + call},
               .args = bare ? std::vector<std::string>{mode} : std::vector<std::string>{},
               .hook_library = BENCH_HOOK});
    auto w = window_named(d, {bare ? "bare_poll" : program}, 10);
    if (!w)
        return NAN;
    sleep_for(quick ? 1.0 : 3.0);
    quit_with_escape(d, p, *w);
    for (const auto &line : p.log("count")) {
        std::istringstream in(line);
        std::string word, counted;
        long calls;
        double first, last;
        in >> word >> counted >> calls >> first >> last;
        if (counted == call && last > first)
            return static_cast<double>(calls - 1) / (last - first);
    }
    return NAN;
}

void pass_rates()
{
    std::fputs(said("passes per second\n", "passages par seconde\n"), stderr);
    struct Pair {
        const char *measure, *program, *baseline_mode, *call;
    };
    const Pair pairs[] = {
        {said("box_overlap at rest: passes per second", "box_overlap au repos : passages par seconde"), "box_overlap",
         "rest", "al_get_keyboard_state"},
        {said("key_limiter: passes per second", "key_limiter : passages par seconde"), "key_limiter", "keys",
         "al_get_keyboard_state"},
        {said("button_limiter: passes per second", "button_limiter : passages par seconde"), "button_limiter",
         "buttons", "al_get_mouse_state"},
        {said("button count asked per button: passes per second",
              "nombre de boutons demandé à chaque bouton : passages par seconde"),
         "", "buttons_ask", "al_get_mouse_state"},
    };
    for (const Pair &pair : pairs) {
        std::vector<double> v[2];
        for (int i = 0; i < 4; i++) {
            int bare = i % 2;
            if (!*pair.program) // asking every time, against asking once
                v[bare].push_back(pass_rate("", pair.call, bare ? "buttons" : pair.baseline_mode));
            else if (bare)
                v[1].push_back(pass_rate("", pair.call, pair.baseline_mode));
            else
                v[0].push_back(pass_rate(pair.program, pair.call));
        }
        add(pair.measure, "/s", median(v[0]), median(v[1]),
            *pair.program ? Target{Target::ratio_at_least, 0.90} : cost);
    }
}

// --- Key press to line ---------------------------------------------------------

double key_latency(bool bare)
{
    Desktop d;
    d.move_pointer(400, 300);
    Process p(bare ? std::string(BENCH_DIR) + "/bare_poll" : "key_limiter",
              {.args = bare ? std::vector<std::string>{"keys"} : std::vector<std::string>{},
               .hook = false,
               .terminal = true});
    auto w = window_named(d, {bare ? "bare_poll" : "key_limiter"}, 10);
    if (!w)
        return NAN;
    sleep_for(0.3);
    std::vector<double> times;
    int presses = quick ? 10 : 30;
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
    return median(times);
}

void key_press_to_line()
{
    std::fputs(said("key press to line\n", "de la touche à la ligne\n"), stderr);
    std::vector<double> v[2];
    for (int i = 0; i < 4; i++) {
        int bare = i % 2;
        v[bare].push_back(key_latency(bare));
    }
    add(said("key_limiter: key press to its line", "key_limiter : de l'appui sur la touche à sa ligne"), "ms",
        median(v[0]), median(v[1]), {Target::ratio_at_most, 1.10});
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
        {"first_frame", first_frame}, {"sprite_bounce", sprite_bounce}, {"pointer", pointer_to_picture},
        {"pass_rates", pass_rates},   {"keys", key_press_to_line},
    };
    for (const auto &[name, part] : parts)
        if (only.empty() || only == name)
            part();
    if (with_soak)
        soak();

    std::printf("%s|---|---|---|---|---|---|\n",
                said("| Measure | Program | Baseline | Compared | Target | Result |\n",
                     "| Mesure | Programme | Référence | Comparaison | Objectif | Résultat |\n"));
    for (const Row &r : rows)
        print_row(r);
    return 0;
}

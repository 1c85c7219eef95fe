// Draws the sprite sheet that sprite_bounce reads: a coin spinning about its
// upright axis, 32 frames of 64 x 64 pixels in 4 rows of 8. Played forwards
// or backwards it spins one way or the other.
//
// Each cell is filled with its background colour, so the cell's top-left
// pixel holds the colour that the program makes transparent. The rows use
// two different backgrounds (magenta, then teal) to show that every frame
// takes its own; the coin's golds never use either.
//
//   make_sprite_sheet <output.bmp>
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "bmp.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{

const int cell = 64;
const int columns = 8;
const int rows = 4;
const bmp_rgb backgrounds[2] = {{255, 0, 255}, {0, 128, 128}};

// The coin's colours: a rim, a face from dark to light gold, an engraved star.
const bmp_rgb rim = {150, 100, 20};
const bmp_rgb gold_dark = {205, 150, 30};
const bmp_rgb gold = {240, 190, 50};
const bmp_rgb gold_light = {255, 230, 120};
const bmp_rgb engraving = {170, 120, 25};

bool inside_star(double u, double v)
{
    // A five-pointed star of radius 1 around (0, 0), in polar form.
    const double pi = 3.14159265358979323846;
    double r = std::sqrt(u * u + v * v);
    double a = std::atan2(v, u) + pi / 2;
    double sector = std::fmod(a + 2 * pi, 2 * pi / 5) - pi / 5;
    double edge = 0.45 / std::cos(sector) * (1.0 - std::fabs(sector) / (pi / 5) * 0.55);
    return r < edge;
}

void draw_coin(bmp_picture &sheet, int frame)
{
    const double pi = 3.14159265358979323846;
    const int left = (frame % columns) * cell;
    const int top = (frame / columns) * cell;
    const double angle = 2 * pi * frame / (columns * rows);
    const double radius = 26.0;
    // Seen from the front the coin is a disc; turned by `angle` about its
    // upright axis it is an ellipse whose width shrinks with cos(angle).
    const double half_width = std::max(2.0, radius * std::fabs(std::cos(angle)));
    const bool front = std::cos(angle) >= 0;

    for (int y = 0; y < cell; y++)
        for (int x = 0; x < cell; x++) {
            double u = (x + 0.5 - cell / 2.0) / half_width;
            double v = (y + 0.5 - cell / 2.0) / radius;
            double d = u * u + v * v;
            if (d > 1.0)
                continue;
            bmp_rgb c = d > 0.78 ? rim : (u < -0.35 ? gold_light : (u > 0.45 ? gold_dark : gold));
            if (front && inside_star(u / 0.8, v / 0.8))
                c = engraving;
            if (!front && d < 0.78 && d > 0.5)
                c = engraving; // the back shows a ring
            sheet.at(left + x, top + y) = c;
        }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    bmp_picture sheet(columns * cell, rows * cell);
    for (int frame = 0; frame < columns * rows; frame++) {
        const bmp_rgb background = backgrounds[(frame / columns) % 2];
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++)
                sheet.at((frame % columns) * cell + x, (frame / columns) * cell + y) = background;
        draw_coin(sheet, frame);
    }
    // Written whole under a temporary name, then renamed over the old file
    // in one step: a full disk leaves no half sheet that the build would
    // take for a finished one.
    const std::string path = argv[1], part = path + ".part";
    std::ofstream out(part, std::ios::binary);
    out << bmp_encode(sheet);
    out.close(); // the last bytes reach the disk here, and may not fit
    if (!out || std::rename(part.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s (is the disk full?)\n", argv[0], argv[1]);
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}

// A tiny writer and reader of uncompressed BMP pictures, without any
// library: bmp_encode writes 8, 24 or 32 bits a pixel, enough to make the
// sprite sheet (data/make_sprite_sheet.cpp); bmp_decode reads back the 24
// and 32-bit ones, so that the tests can look inside a sheet.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef BMP_H
#define BMP_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A pixel's colour, 0 to 255 a channel (the tests' harness reads its
// pictures back into the same type).
struct bmp_rgb {
    int r, g, b;
    bool operator==(const bmp_rgb &o) const
    {
        return r == o.r && g == o.g && b == o.b;
    }
    bool operator!=(const bmp_rgb &o) const
    {
        return !(*this == o);
    }
};

struct bmp_picture {
    int width = 0, height = 0;
    std::vector<bmp_rgb> pixels; // row by row, top row first

    bmp_picture(int w, int h, bmp_rgb fill = {0, 0, 0})
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
    {
    }
    bmp_rgb &at(int x, int y)
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    bmp_rgb at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Appends a number as BMP stores it: 2 or 4 bytes, the lowest first.
inline void bmp_put_u16(std::string &out, uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
inline void bmp_put_u32(std::string &out, uint32_t v)
{
    bmp_put_u16(out, v & 0xffff);
    bmp_put_u16(out, v >> 16);
}

// The file's bytes. With 8 bits a pixel the picture may hold at most 256
// colours; they become its palette.
inline std::string bmp_encode(const bmp_picture &pic, int bits_per_pixel = 24)
{
    std::vector<bmp_rgb> palette;
    std::vector<uint8_t> index;
    if (bits_per_pixel == 8) {
        for (const auto &p : pic.pixels) {
            size_t i = 0;
            while (i < palette.size() && palette[i] != p)
                i++;
            if (i == palette.size())
                palette.push_back(p);
            index.push_back(static_cast<uint8_t>(i));
        }
        palette.resize(256, {0, 0, 0});
    }
    const uint32_t bytes_per_pixel = static_cast<uint32_t>(bits_per_pixel / 8);
    const uint32_t row = (static_cast<uint32_t>(pic.width) * bytes_per_pixel + 3) / 4 * 4;
    const uint32_t data_offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    const uint32_t file_size = data_offset + row * static_cast<uint32_t>(pic.height);

    std::string out;
    auto u16 = [&](uint32_t v) { bmp_put_u16(out, v); };
    auto u32 = [&](uint32_t v) { bmp_put_u32(out, v); };
    out += "BM";
    u32(file_size);
    u32(0);
    u32(data_offset);
    u32(40); // BITMAPINFOHEADER
    u32(static_cast<uint32_t>(pic.width));
    u32(static_cast<uint32_t>(pic.height)); // positive: rows stored bottom-up
    u16(1);
    u16(static_cast<uint32_t>(bits_per_pixel));
    u32(0); // no compression
    u32(row * static_cast<uint32_t>(pic.height));
    u32(2835);
    u32(2835);
    u32(static_cast<uint32_t>(palette.size()));
    u32(0);
    for (const auto &c : palette) {
        out += static_cast<char>(c.b);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.r);
        out += '\0';
    }
    for (int y = pic.height - 1; y >= 0; y--) {
        std::string line;
        for (int x = 0; x < pic.width; x++) {
            const bmp_rgb c = pic.at(x, y);
            if (bits_per_pixel == 8) {
                line += static_cast<char>(
                    index[static_cast<size_t>(y) * static_cast<size_t>(pic.width) + static_cast<size_t>(x)]);
            } else {
                line += static_cast<char>(c.b);
                line += static_cast<char>(c.g);
                line += static_cast<char>(c.r);
                if (bits_per_pixel == 32)
                    line += static_cast<char>(0xff);
            }
        }
        line.resize(row, '\0');
        out += line;
    }
    return out;
}

// The picture in a file of uncompressed 24 or 32 bits a pixel, as
// bmp_encode writes them; nothing for anything else.
inline std::optional<bmp_picture> bmp_decode(const std::string &bytes)
{
    auto u = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; i--)
            v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return std::nullopt;
    const uint32_t offset = u(10, 4), bits = u(28, 2), compression = u(30, 4);
    const int width = static_cast<int>(u(18, 4));
    const int stored_height = static_cast<int32_t>(u(22, 4));
    const int height = stored_height < 0 ? -stored_height : stored_height;
    if ((bits != 24 && bits != 32) || compression != 0 || width <= 0 || height == 0)
        return std::nullopt;
    const size_t bytes_per_pixel = bits / 8;
    const size_t row = (static_cast<size_t>(width) * bytes_per_pixel + 3) / 4 * 4;
    if (bytes.size() < offset + row * static_cast<size_t>(height))
        return std::nullopt;
    bmp_picture pic(width, height);
    for (int y = 0; y < height; y++) {
        // Rows are stored bottom-up unless the height is negative.
        size_t start = offset + row * static_cast<size_t>(stored_height > 0 ? height - 1 - y : y);
        for (int x = 0; x < width; x++) {
            size_t at = start + static_cast<size_t>(x) * bytes_per_pixel;
            pic.at(x, y) = {static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                            static_cast<uint8_t>(bytes[at])};
        }
    }
    return pic;
}

#endif

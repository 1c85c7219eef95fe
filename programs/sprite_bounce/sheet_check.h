// sheet_check: a look at the sprite sheet before the library reads it.
//
// al_load_bitmap trusts the file: it opens whatever has the name (and a
// named pipe keeps it waiting for ever), makes in memory the whole picture
// that a BMP header claims before it reads a single pixel (20000 x 20000
// pixels are 1.6 GB), and reads a file cut short as a sheet whose missing
// rows are blank. The first bytes of a BMP file say all that, so the
// program reads them itself first.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef SHEET_CHECK_H
#define SHEET_CHECK_H

#include <cstdint>
#include <cstdio>
#include <filesystem>

// The largest sheet taken, on each side: 4096 x 4096 pixels are 64 MB once
// the library has made them (4 bytes a pixel), 128 times the 512 x 256 that
// the frames are cut from; a larger claim is a mistake or a broken file.
constexpr int sheet_max_side = 4096;

enum sheet_verdict {
    sheet_readable,   // hand it to the library
    sheet_not_a_file, // missing, or a folder, a pipe...: nothing to read
    sheet_too_large,  // the header claims more than sheet_max_side on a side
    sheet_cut_short,  // the file holds fewer bytes than its header needs
};

// The little-endian number of `size` bytes at `at` in the header.
static uint32_t header_number(const unsigned char *header, int at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--)
        value = value << 8 | header[at + i];
    return value;
}

// What the program should do with the sheet at `path`.
static sheet_verdict check_sheet(const char *path)
{
    // Only a plain file can be read (through a link, what it points to).
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return sheet_not_a_file;
    long long file_size = static_cast<long long>(std::filesystem::file_size(path, error));

    // The file's header (14 bytes), then the start of the picture's. What
    // is not a BMP (too short, another kind of picture, a file we may not
    // read) is left to the library, which then fails, or reads it.
    unsigned char header[38];
    FILE *file = fopen(path, "rb");
    if (!file)
        return sheet_readable;
    size_t got = fread(header, 1, sizeof header, file);
    fclose(file);
    if (got < sizeof header || header[0] != 'B' || header[1] != 'M')
        return sheet_readable;

    long long pixels_at = header_number(header, 10, 4); // where the pixels start
    long long width, height, bits, compression = 0, image_size = 0;
    if (header_number(header, 14, 4) == 12) { // an old OS/2 header: 16-bit sizes
        width = header_number(header, 18, 2);
        height = header_number(header, 20, 2);
        bits = header_number(header, 24, 2);
    } else { // the Windows headers
        width = static_cast<int32_t>(header_number(header, 18, 4));
        height = static_cast<int32_t>(header_number(header, 22, 4));
        bits = header_number(header, 28, 2);
        compression = header_number(header, 30, 4);
        image_size = header_number(header, 34, 4);
    }
    if (height < 0) // a negative height: the rows are stored top-down
        height = -height;
    if (width > sheet_max_side || height > sheet_max_side)
        return sheet_too_large;

    // Uncompressed pixels (compression 0, or 3 for bit fields) come in rows
    // of whole 4-byte words. Compressed ones (1 and 2: RLE) take the bytes
    // that the header's image size gives (0 there leaves nothing to check).
    long long needed = pixels_at;
    if (compression == 0 || compression == 3)
        needed += (width * bits + 31) / 32 * 4 * height;
    else
        needed += image_size;
    if (file_size < needed)
        return sheet_cut_short;
    return sheet_readable;
}

#endif

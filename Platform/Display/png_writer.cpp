// PNG output of a frame, for tests and for looking at what the headless presenter shows.
#include "Platform/Display/headless_presenter.h"
#include "Platform/Display/png_rows.h"

#include <cstdio>
#include <string>
#include <vector>

namespace display {

namespace {
// Closes the file on the early returns; code that closes it by hand must null f, or it would be
// closed twice.
struct file_closer {
    FILE* f;
    ~file_closer() {
        if (f) std::fclose(f);
    }
};
} // namespace

void write_png_rows(png_structp png, png_infop info, const uint32_t* pixels, int width, int height,
                    int stride, int compression_level, bool alpha, png_byte* row) {
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, compression_level);
    png_write_info(png, info);
    const size_t bytes = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        // The stride counts pixels, not bytes, because src is a uint32_t pointer.
        const uint32_t* src = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            png_byte* q = row + size_t(x) * bytes;
            // The casts keep the low 8 bits: 0x80FF4020 gives FF, 40, 20, and 80 as the alpha.
            q[0] = png_byte(src[x] >> 16);
            q[1] = png_byte(src[x] >> 8);
            q[2] = png_byte(src[x]);
            if (alpha) q[3] = png_byte(src[x] >> 24);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
}

bool write_png_file(const std::string& path, const uint32_t* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0) return false;
    // Written beside the target and renamed over it, so a failed write leaves an older picture whole.
    std::string temp = path + ".part";
    file_closer out{std::fopen(temp.c_str(), "wb")};
    if (!out.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before the jump point, so that an error jump lands where row is still alive and
    // the return frees it.
    std::vector<png_byte> row(size_t(width) * 3);
    // A libpng error in the calls below jumps back here with a non-zero value; the half-written
    // file is closed and removed, and the target is untouched.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out.f);
        out.f = nullptr;
        std::remove(temp.c_str());
        return false;
    }
    png_init_io(png, out.f);
    write_png_rows(png, info, pixels, width, height, stride, 1, false, row.data());
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here; the result must
    // be known before the rename.
    bool ok = std::fclose(out.f) == 0;
    out.f = nullptr;
    // A failed close skips the rename, and either failure removes the temporary file.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace display

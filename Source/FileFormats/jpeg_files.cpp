#include "FileFormats/jpeg_files.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int32_t kMaxSide = 4096;
constexpr int kQuality = 90;

// libjpeg reports fatal errors through a jump back to the caller.
struct jpeg_failure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jump_back(j_common_ptr info) {
    std::longjmp(reinterpret_cast<jpeg_failure*>(info->err)->back, 1);
}

void stay_quiet(j_common_ptr, int) {}

// Writes rows given one at a time as RGB or grey bytes, to a file beside the path renamed over it.
int32_t write_jpeg(const char* path, int32_t columns, int32_t rows, int components,
                   void (*fill)(const void* source, int32_t row, int32_t columns, uint8_t* out),
                   const void* source) {
    if (!path || columns <= 0 || rows <= 0 || columns > kMaxSide || rows > kMaxSide || !source) return EINVAL;
    const std::string temporary = std::string(path) + ".new";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return errno ? errno : EIO;
    std::vector<uint8_t> line(static_cast<size_t>(columns) * components);
    jpeg_compress_struct info;
    jpeg_failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jump_back;
    failure.manager.emit_message = stay_quiet;
    if (setjmp(failure.back)) {
        jpeg_destroy_compress(&info);
        std::fclose(f);
        std::remove(temporary.c_str());
        return EIO;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(columns);
    info.image_height = static_cast<JDIMENSION>(rows);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int32_t row = 0; row < rows; ++row) {
        fill(source, row, columns, line.data());
        JSAMPROW pointer = line.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool closed = std::fclose(f) == 0;
    if (!closed || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return EIO;
    }
    return 0;
}

void fill_rgb(const void* source, int32_t row, int32_t columns, uint8_t* out) {
    const uint32_t* p = static_cast<const uint32_t*>(source) + static_cast<size_t>(row) * columns;
    for (int32_t i = 0; i < columns; ++i) {
        out[3 * i] = static_cast<uint8_t>(p[i] >> 16);
        out[3 * i + 1] = static_cast<uint8_t>(p[i] >> 8);
        out[3 * i + 2] = static_cast<uint8_t>(p[i]);
    }
}

void fill_grey(const void* source, int32_t row, int32_t columns, uint8_t* out) {
    std::memcpy(out, static_cast<const uint8_t*>(source) + static_cast<size_t>(row) * columns,
                static_cast<size_t>(columns));
}

// Decodes the file into grey (1) or 32-bit (4) values per pixel.
int32_t read_jpeg(const char* path, int bytes, Handle* out, int32_t* width, int32_t* height) {
    if (!path || !out) return EINVAL;
    *out = nullptr;
    FILE* f = std::fopen(path, "rb");
    if (!f) return errno ? errno : EIO;
    jpeg_decompress_struct info;
    jpeg_failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jump_back;
    failure.manager.emit_message = stay_quiet;
    // Assigned after setjmp and read after a jump back: volatile keeps its value.
    char** volatile h = nullptr;
    std::vector<uint8_t> line;
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        free_handle(h);
        return EIO;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = bytes == 1 ? JCS_GRAYSCALE : JCS_RGB;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
        info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        return EINVAL;
    }
    jpeg_start_decompress(&info);
    const int32_t columns = static_cast<int32_t>(info.output_width);
    const int32_t rows = static_cast<int32_t>(info.output_height);
    h = NewHandle(columns * rows * bytes);
    if (!h) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        return ENOMEM;
    }
    line.resize(static_cast<size_t>(columns) * info.output_components);
    for (int32_t row = 0; row < rows; ++row) {
        JSAMPROW pointer = line.data();
        jpeg_read_scanlines(&info, &pointer, 1);
        if (bytes == 1) {
            std::memcpy(*h + static_cast<size_t>(row) * columns, line.data(), static_cast<size_t>(columns));
        } else {
            uint32_t* p = reinterpret_cast<uint32_t*>(*h) + static_cast<size_t>(row) * columns;
            for (int32_t i = 0; i < columns; ++i)
                p[i] = uint32_t(line[3 * i]) << 16 | uint32_t(line[3 * i + 1]) << 8 | line[3 * i + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    *out = h;
    *width = columns;
    *height = rows;
    return 0;
}

} // namespace

int32_t write_rgb_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint32_t* pixels) {
    return write_jpeg(path, columns, rows, 3, fill_rgb, pixels);
}

int32_t write_grey_jpeg_file(const char* path, int32_t columns, int32_t rows, const uint8_t* samples) {
    return write_jpeg(path, columns, rows, 1, fill_grey, samples);
}

int32_t read_jpeg_pixels(const char* path, Handle* pixels, int32_t* width, int32_t* height, bool) {
    return read_jpeg(path, 4, pixels, width, height);
}

int32_t read_grey_jpeg_file(const char* path, Handle* samples, int32_t* rows, int32_t* columns) {
    return read_jpeg(path, 1, samples, columns, rows);
}

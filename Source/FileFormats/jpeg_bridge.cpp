#include "FileFormats/jpeg_bridge.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// The eight-pixel merge, chosen at run time where the processor has AVX2, and the sixteen-pixel one by
// byte-masked stores where it has AVX-512BW.
#define JPEG_BRIDGE_WIDE __attribute__((target("avx2")))
#define JPEG_BRIDGE_MASKED __attribute__((target("avx512f,avx512bw")))
#endif
#endif

#include <jpeglib.h>

#include <jerror.h>

#include "Platform/Tollix/tollix_file.h"

// The library's error record, then the handle's recovery point: a fatal error jumps back into the bridge
// call that set it, so nothing is printed and the library never ends the program.
struct jpeg_bridge_error {
    jpeg_error_mgr manager;
    std::jmp_buf recovery;
};

// The file being read and the block the library decodes from.
struct jpeg_bridge_source {
    jpeg_source_mgr manager;
    std::FILE* file;
    JOCTET* buffer;
    bool started;      // a block was read: an empty file is a warning only after the first one
    JSAMPARRAY pixels; // colour files: the decoder's four-byte row, its spare byte kept from the caller
    uintptr_t last_row; // the caller's row merged last and the step from the one before it
    uintptr_t row_step;
};

namespace {

constexpr size_t kJpegBlockBytes = 65536;

// The destination the compressed bytes go through: 64 KB blocks written to the caller's file object.
struct jpeg_bridge_destination {
    jpeg_destination_mgr manager;
    TQXFile* file;
    JOCTET* buffer;
};

[[noreturn]] void jpeg_bridge_jump(j_common_ptr info) {
    std::longjmp(reinterpret_cast<jpeg_bridge_error*>(info->err)->recovery, 1);
}

// Warnings are counted by the standard routine, never printed.
void jpeg_bridge_quiet(j_common_ptr) {}

jpeg_bridge_error* new_jpeg_error_manager() {
    auto* e = static_cast<jpeg_bridge_error*>(std::calloc(1, sizeof(jpeg_bridge_error)));
    if (!e) return nullptr;
    jpeg_std_error(&e->manager);
    e->manager.error_exit = jpeg_bridge_jump;
    e->manager.output_message = jpeg_bridge_quiet;
    return e;
}

void jpeg_bridge_init_source(j_decompress_ptr info) {
    auto* s = reinterpret_cast<jpeg_bridge_source*>(info->src);
    s->started = false;
}

boolean jpeg_bridge_fill_source(j_decompress_ptr info) {
    auto* s = reinterpret_cast<jpeg_bridge_source*>(info->src);
    size_t n = std::fread(s->buffer, 1, kJpegBlockBytes, s->file);
    if (n == 0) {
        if (!s->started) ERREXIT(info, JERR_INPUT_EMPTY);
        // A file cut short decodes on: the library sees an end marker and warns.
        WARNMS(info, JWRN_JPEG_EOF);
        s->buffer[0] = 0xFF;
        s->buffer[1] = JPEG_EOI;
        n = 2;
    }
    s->manager.next_input_byte = s->buffer;
    s->manager.bytes_in_buffer = n;
    s->started = true;
    return TRUE;
}

void jpeg_bridge_skip_source(j_decompress_ptr info, long count) {
    auto* s = reinterpret_cast<jpeg_bridge_source*>(info->src);
    while (count > static_cast<long>(s->manager.bytes_in_buffer)) {
        count -= static_cast<long>(s->manager.bytes_in_buffer);
        (void)jpeg_bridge_fill_source(info);
    }
    if (count > 0) {
        s->manager.next_input_byte += count;
        s->manager.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void jpeg_bridge_term_source(j_decompress_ptr) {}

void jpeg_bridge_init_destination(j_compress_ptr info) {
    auto* d = reinterpret_cast<jpeg_bridge_destination*>(info->dest);
    d->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kJpegBlockBytes));
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kJpegBlockBytes;
}

boolean jpeg_bridge_empty_destination(j_compress_ptr info) {
    auto* d = reinterpret_cast<jpeg_bridge_destination*>(info->dest);
    if (d->file->Write(static_cast<int32_t>(kJpegBlockBytes), d->buffer) != 0) ERREXIT(info, JERR_FILE_WRITE);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kJpegBlockBytes;
    return TRUE;
}

void jpeg_bridge_term_destination(j_compress_ptr info) {
    auto* d = reinterpret_cast<jpeg_bridge_destination*>(info->dest);
    const size_t n = kJpegBlockBytes - d->manager.free_in_buffer;
    if (n > 0 && d->file->Write(static_cast<int32_t>(n), d->buffer) != 0) ERREXIT(info, JERR_FILE_WRITE);
    if (d->file->Flush() != 0) ERREXIT(info, JERR_FILE_WRITE);
}

jpeg_bridge_handle* new_jpeg_handle() {
    auto* h = static_cast<jpeg_bridge_handle*>(std::calloc(1, sizeof(jpeg_bridge_handle)));
    if (!h) return nullptr;
    h->error_manager = new_jpeg_error_manager();
    if (!h->error_manager) {
        std::free(h);
        return nullptr;
    }
    return h;
}

// Starts decoding the opened file; a fatal library error jumps back here and leaves status 1.
void start_jpeg_reading(jpeg_bridge_handle* h) {
    if (setjmp(h->error_manager->recovery)) {
        h->status = kJpegLibraryFailed;
        return;
    }
    j_decompress_ptr info = h->decompressor;
    info->err = &h->error_manager->manager;
    jpeg_CreateDecompress(info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg_bridge_source* s = h->source;
    s->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kJpegBlockBytes));
    s->manager.init_source = jpeg_bridge_init_source;
    s->manager.fill_input_buffer = jpeg_bridge_fill_source;
    s->manager.skip_input_data = jpeg_bridge_skip_source;
    s->manager.resync_to_restart = jpeg_resync_to_restart;
    s->manager.term_source = jpeg_bridge_term_source;
    info->src = &s->manager;
    // The EXIF block (orientation, resolution) rides in an APP1 segment the library would skip.
    jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(info, TRUE);
    switch (info->jpeg_color_space) {
    case JCS_YCbCr:
        // Colour comes out in the program's pixel order, four bytes a pixel.
        info->out_color_space = JCS_EXT_BGRX;
        break;
    case JCS_RGB:
        // Colour stored without the YCbCr transform has no conversion to the bridge's rows.
        h->status = kJpegLibraryFailed;
        return;
    default:
        break; // grey stays grey, CMYK and YCCK come out as CMYK
    }
    jpeg_start_decompress(info);
    if (info->out_color_space == JCS_EXT_BGRX) {
        // The library's vector colour conversion writes a row that starts on a 32-byte boundary past the
        // caches; the merge reads it back at once, so the row starts 4 bytes past one.
        s->pixels = static_cast<JSAMPARRAY>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, sizeof(JSAMPROW)));
        auto* room = static_cast<JSAMPLE*>((*info->mem->alloc_large)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, info->output_width * 4 + 64));
        const size_t past = reinterpret_cast<uintptr_t>(room) % 32;
        s->pixels[0] = room + (32 - past) % 32 + 4;
    }
    h->width = static_cast<int32_t>(info->output_width);
    h->height = static_cast<int32_t>(info->output_height);
    h->row_bytes = static_cast<int32_t>(info->output_width) * info->output_components;
    h->components = info->num_components;
}

void start_jpeg_writing(jpeg_bridge_handle* h, TQXFile* file, int32_t width, int32_t height,
                        int32_t components, int32_t color_space, uint8_t progressive, float quality,
                        float smoothing, int16_t resolution) {
    if (setjmp(h->error_manager->recovery)) {
        h->status = kJpegLibraryFailed;
        return;
    }
    j_compress_ptr info = h->compressor;
    info->err = &h->error_manager->manager;
    jpeg_CreateCompress(info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    auto* d = static_cast<jpeg_bridge_destination*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_bridge_destination)));
    std::memset(d, 0, sizeof *d);
    d->file = file;
    d->manager.init_destination = jpeg_bridge_init_destination;
    d->manager.empty_output_buffer = jpeg_bridge_empty_destination;
    d->manager.term_destination = jpeg_bridge_term_destination;
    info->dest = &d->manager;
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    // Colour rows arrive in the bridge's four-byte layout, though callers name three components.
    const bool grey = components == 1 && color_space == kJpegGrey;
    info->input_components = grey ? 1 : (components == 3 && color_space == kJpegRGB ? 4 : components);
    info->in_color_space =
        grey ? JCS_GRAYSCALE
             : (components == 3 && color_space == kJpegRGB ? JCS_EXT_BGRX : J_COLOR_SPACE(color_space));
    jpeg_set_defaults(info);
    jpeg_set_quality(info, jpeg_library_quality(quality), TRUE);
    info->smoothing_factor = static_cast<int>(double(smoothing) * 100.0);
    info->dct_method = JDCT_FLOAT;
    info->density_unit = 1;
    info->X_density = static_cast<UINT16>(resolution);
    info->Y_density = static_cast<UINT16>(resolution);
    info->optimize_coding = TRUE;
    if (progressive) jpeg_simple_progression(info);
    jpeg_start_compress(info, TRUE);
}

void prefetch_row(const void* row, int32_t width) {
    const auto* p = static_cast<const char*>(row);
    const size_t bytes = 4 * size_t(width);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at, 1, 3);
}

} // namespace

extern "C" {

jpeg_bridge_handle* JpegReadCreate(const char* path) {
    jpeg_bridge_handle* h = new_jpeg_handle();
    if (!h) return nullptr;
    h->decompressor = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
    h->source = static_cast<jpeg_bridge_source*>(std::calloc(1, sizeof(jpeg_bridge_source)));
    if (!h->decompressor || !h->source) {
        h->status = kJpegLibraryFailed;
        return h;
    }
    h->source->file = path ? std::fopen(path, "rb") : nullptr;
    if (!h->source->file) {
        h->status = kJpegCannotOpen;
        return h;
    }
    start_jpeg_reading(h);
    return h;
}

int32_t JpegReadScanline(jpeg_bridge_handle* h, void* row) {
    if (!h || h->status != kJpegReady || !h->decompressor) return 1;
    j_decompress_ptr info = h->decompressor;
    if (info->output_scanline >= info->output_height) return 1;
    if (setjmp(h->error_manager->recovery)) {
        h->status = kJpegLibraryFailed;
        return 1;
    }
    if (!h->source->pixels) {
        JSAMPROW line = static_cast<JSAMPROW>(row);
        return jpeg_read_scanlines(info, &line, 1) == 1 ? 0 : 1;
    }
    // The library fills the spare byte of its four-byte pixels; the caller's spare byte stays as it was.
    // The merge reads the caller's row, far from the caches when the rows are a whole picture's: the row
    // the caller's steps foretell is asked for a row ahead, so that it arrives while the library decodes.
    jpeg_bridge_source* s = h->source;
    const uintptr_t at = reinterpret_cast<uintptr_t>(row);
    if (at != s->last_row && at != s->last_row + s->row_step) prefetch_row(row, h->width);
    if (jpeg_read_scanlines(info, s->pixels, 1) != 1) return 1;
    jpeg_merge_colour_row(static_cast<uint8_t*>(row), s->pixels[0], h->width);
    s->row_step = at - s->last_row;
    s->last_row = at;
    if (s->row_step != 0 && info->output_scanline < info->output_height)
        prefetch_row(reinterpret_cast<const void*>(at + s->row_step), h->width);
    return 0;
}

int32_t JpegReadDestroy(jpeg_bridge_handle* h) {
    if (!h) return 0;
    if (h->decompressor && h->decompressor->err) {
        // A fatal error while finishing skips only that step: the decoder is still destroyed.
        if (!setjmp(h->error_manager->recovery)) jpeg_finish_decompress(h->decompressor);
        if (!setjmp(h->error_manager->recovery)) jpeg_destroy_decompress(h->decompressor);
    }
    if (h->source && h->source->file) std::fclose(h->source->file);
    std::free(h->source);
    std::free(h->decompressor);
    std::free(h->error_manager);
    std::free(h);
    return 0;
}

jpeg_bridge_handle* JpegWriteCreate(TQXFile* file, int32_t width, int32_t height, int32_t components,
                                    int32_t color_space, uint8_t progressive, float quality, float smoothing,
                                    int16_t resolution) {
    jpeg_bridge_handle* h = new_jpeg_handle();
    if (!h) return nullptr;
    h->compressor = static_cast<jpeg_compress_struct*>(std::calloc(1, sizeof(jpeg_compress_struct)));
    if (!h->compressor || !file) {
        h->status = kJpegLibraryFailed;
        return h;
    }
    start_jpeg_writing(h, file, width, height, components, color_space, progressive, quality, smoothing,
                       resolution);
    return h;
}

int32_t JpegWriteScanline(jpeg_bridge_handle* h, const void* row) {
    if (!h || h->status != kJpegReady || !h->compressor) return 1;
    j_compress_ptr info = h->compressor;
    if (info->next_scanline >= info->image_height) return 1;
    if (setjmp(h->error_manager->recovery)) {
        h->status = kJpegLibraryFailed;
        return 1;
    }
    // The encoder only reads the row.
    JSAMPROW line = const_cast<JSAMPROW>(static_cast<const JSAMPLE*>(row));
    return jpeg_write_scanlines(info, &line, 1) == 1 ? 0 : 1;
}

int32_t JpegWriteDestroy(jpeg_bridge_handle* h) {
    if (!h) return 0;
    // volatile: assigned between the jumps back and read after them.
    volatile int32_t result = 0;
    if (h->compressor && h->compressor->err) {
        if (!setjmp(h->error_manager->recovery)) {
            jpeg_finish_compress(h->compressor);
            if (h->error_manager->manager.num_warnings > 0) result = 1;
        } else {
            // The end of the file was not written: the file is no whole picture.
            result = 1;
        }
        if (!setjmp(h->error_manager->recovery)) jpeg_destroy_compress(h->compressor);
    }
    std::free(h->compressor);
    std::free(h->error_manager);
    std::free(h);
    return result;
}

} // extern "C"

// Four-byte pixels, blue, green, red, spare: the decoded colour bytes over the caller's spare byte. Kept
// out of the functions that set a recovery point, where every local is reloaded around the library's
// calls, so that the width and both pointers stay in registers.
void jpeg_merge_colour_row_narrow(uint8_t* out, const uint8_t* in, int32_t width) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i spare = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; i + 4 <= width; i += 4) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * size_t(i)));
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * size_t(i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * size_t(i)),
                         _mm_or_si128(_mm_and_si128(o, spare), _mm_andnot_si128(spare, n)));
    }
#endif
    for (; i < width; ++i) {
        out[4 * size_t(i)] = in[4 * size_t(i)];
        out[4 * size_t(i) + 1] = in[4 * size_t(i) + 1];
        out[4 * size_t(i) + 2] = in[4 * size_t(i) + 2];
    }
}

#if defined(JPEG_BRIDGE_WIDE)
// The same eight pixels a step: on a row in the caches the merge is bound by its loads and stores, and
// the wider ones halve them.
JPEG_BRIDGE_WIDE void jpeg_merge_colour_row_wide(uint8_t* out, const uint8_t* in, int32_t width) {
    int32_t i = 0;
    const __m256i spare = _mm256_set1_epi32(int32_t(0xFF000000u));
    for (; i + 8 <= width; i += 8) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 4 * size_t(i)));
        const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * size_t(i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * size_t(i)),
                            _mm256_or_si256(_mm256_and_si256(o, spare), _mm256_andnot_si256(spare, n)));
    }
    jpeg_merge_colour_row_narrow(out + 4 * size_t(i), in + 4 * size_t(i), width - i);
}

bool jpeg_merge_wide_available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

// Sixteen pixels a step, storing only the colour bytes: the caller's row is written, never read, so a
// row far from the caches costs no wait on its loads. The last pixels go through the same masks.
JPEG_BRIDGE_MASKED void jpeg_merge_colour_row_masked(uint8_t* out, const uint8_t* in, int32_t width) {
    constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
    int32_t i = 0;
    for (; i + 16 <= width; i += 16)
        _mm512_mask_storeu_epi8(out + 4 * size_t(i), kColourBytes, _mm512_loadu_si512(in + 4 * size_t(i)));
    if (i < width) {
        const __mmask64 rest = kColourBytes & (~0ull >> (64 - 4 * (width - i)));
        _mm512_mask_storeu_epi8(out + 4 * size_t(i), rest, _mm512_maskz_loadu_epi8(rest, in + 4 * size_t(i)));
    }
}

bool jpeg_merge_masked_available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return available;
}
#else
void jpeg_merge_colour_row_wide(uint8_t* out, const uint8_t* in, int32_t width) {
    jpeg_merge_colour_row_narrow(out, in, width);
}

bool jpeg_merge_wide_available() {
    return false;
}

void jpeg_merge_colour_row_masked(uint8_t* out, const uint8_t* in, int32_t width) {
    jpeg_merge_colour_row_narrow(out, in, width);
}

bool jpeg_merge_masked_available() {
    return false;
}
#endif

void jpeg_merge_colour_row(uint8_t* out, const uint8_t* in, int32_t width) {
    if (jpeg_merge_masked_available())
        jpeg_merge_colour_row_masked(out, in, width);
    else if (jpeg_merge_wide_available())
        jpeg_merge_colour_row_wide(out, in, width);
    else
        jpeg_merge_colour_row_narrow(out, in, width);
}

int32_t jpeg_read_color_space(const jpeg_bridge_handle* h) {
    return h && h->decompressor && h->decompressor->err
               ? static_cast<int32_t>(h->decompressor->jpeg_color_space)
               : 0;
}

void jpeg_read_density(const jpeg_bridge_handle* h, int32_t* unit, int32_t* horizontal) {
    *unit = 0;
    *horizontal = 0;
    if (!h || !h->decompressor || !h->decompressor->err || !h->decompressor->saw_JFIF_marker) return;
    *unit = h->decompressor->density_unit;
    *horizontal = h->decompressor->X_density;
}

bool jpeg_read_exif(const jpeg_bridge_handle* h, const uint8_t** data, size_t* length) {
    *data = nullptr;
    *length = 0;
    if (!h || !h->decompressor || !h->decompressor->err) return false;
    static constexpr uint8_t kExifName[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr m = h->decompressor->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < sizeof kExifName) continue;
        if (std::memcmp(m->data, kExifName, sizeof kExifName) != 0) continue;
        *data = m->data + sizeof kExifName;
        *length = m->data_length - sizeof kExifName;
        return true;
    }
    return false;
}

bool jpeg_read_adobe_marker(const jpeg_bridge_handle* h) {
    return h && h->decompressor && h->decompressor->err && h->decompressor->saw_Adobe_marker;
}

int32_t jpeg_library_quality(float quality) {
    // The single-precision value widened before the product: 0.65f lies just below 0.65, so it gives 64.
    const int32_t q = static_cast<int32_t>(double(quality) * 100.0);
    return q < 1 ? 1 : (q > 100 ? 100 : q);
}

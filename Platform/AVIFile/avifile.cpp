#include "Platform/AVIFile/avifile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/AVIFile/avi_compression_dialog.h"
#include "Platform/MovieEncoding/movie_encoding.h"

using movie_encoding::container_writer;
using movie_encoding::frame_coding;
using movie_encoding::frame_encoder;

struct avi_file {
    uint32_t references = 1;
    std::string path;
    container_writer writer;
    avi_stream* stream = nullptr; // the file's one stream, which it holds a reference to
    bool failed = false;          // a write or the index did not reach the file
};

struct avi_stream {
    uint32_t references = 1;
    avi_file* file = nullptr;     // the file written into (null for a compressed stream)
    avi_stream* source = nullptr; // what a compressed stream writes into, held by a reference
    avi_stream_info info{};
    uint32_t handler = avi_handler_uncompressed;
    int width = 0, height = 0;
    bool formatted = false;
    int32_t next_sample = 0;
    frame_encoder encoder; // a compressed stream's codec
    int key_frame_every = 0; // 0: the first frame alone
    int64_t bit_rate = 0;    // 0: by quality
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> sample;
};

namespace {

int init_count = 0;
avi_failing_step failing_step = avi_failing_step::none;

// The file a stream writes into, through a compressed stream's source.
avi_file* file_of(avi_stream* s) {
    while (s && !s->file)
        s = s->source;
    return s ? s->file : nullptr;
}

avi_stream* file_stream_of(avi_stream* s) {
    while (s && !s->file)
        s = s->source;
    return s;
}

// Writes the index and closes the file; a file that did not reach the disk whole is deleted.
void finish_file(avi_file* f) {
    if (f->writer.is_open()) {
        if (!f->writer.finish()) f->failed = true;
    } else {
        f->failed = true; // no frame format was ever given: no movie
    }
    if (f->failed) unlink(f->path.c_str());
}

uint32_t release_stream(avi_stream* s) {
    if (!s || s->references == 0) return 0;
    if (--s->references > 0) return s->references;
    avi_stream* source = s->source;
    delete s;
    if (source) release_stream(source);
    return 0;
}

} // namespace

void AVIFileInit() { ++init_count; }

void AVIFileExit() {
    if (init_count > 0) --init_count;
}

int32_t AVIFileOpenA(PAVIFILE* file, const char* path, uint32_t mode, const void*) {
    if (!file) return avi_error_bad_parameter;
    *file = nullptr;
    if (!path || !(mode & avi_open_write)) return avi_error_bad_parameter;
    // The movie is written when its format is known; the file is made now so that a folder that cannot
    // take it refuses at once.
    FILE* probe = std::fopen(path, (mode & avi_open_create) ? "wb" : "r+b");
    if (!probe) return avi_error_file_open;
    std::fclose(probe);
    auto* f = new (std::nothrow) avi_file;
    if (!f) return avi_error_memory;
    f->path = path;
    *file = f;
    return avi_ok;
}

int32_t AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, const avi_stream_info* info) {
    if (!stream) return avi_error_bad_parameter;
    *stream = nullptr;
    if (!file || !info || info->type != avi_stream_video || info->rate == 0 || info->scale == 0)
        return avi_error_bad_parameter;
    if (file->stream) return avi_error_unsupported; // one video stream a movie
    if (failing_step == avi_failing_step::create_stream) return avi_error_memory;
    auto* s = new (std::nothrow) avi_stream;
    if (!s) return avi_error_memory;
    s->file = file;
    s->info = *info;
    s->width = info->frame.right - info->frame.left;
    s->height = info->frame.bottom - info->frame.top;
    ++s->references; // the file's own
    file->stream = s;
    *stream = s;
    return avi_ok;
}

bool AVISaveOptions(HWND, uint32_t flags, int count, PAVISTREAM* streams, avi_compress_options** options) {
    if (count < 1 || !streams || !options) return false;
    for (int i = 0; i < count; ++i)
        if (!options[i]) return false;
    avi_compress_options chosen = *options[0];
    if (!run_avi_compression_dialog(flags, &chosen)) return false;
    for (int i = 0; i < count; ++i) {
        options[i]->handler = chosen.handler;
        options[i]->quality = chosen.quality;
        options[i]->key_frame_every = chosen.key_frame_every;
        options[i]->bytes_per_second = chosen.bytes_per_second;
        options[i]->flags = chosen.flags;
    }
    return true;
}

void AVISaveOptionsFree(int count, avi_compress_options** options) {
    // The options hold no blocks of the stand-in's: the format and parameters stay the caller's.
    for (int i = 0; options && i < count; ++i)
        if (options[i]) options[i]->handler = 0;
}

int32_t AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const avi_compress_options* options,
                                const void*) {
    if (!compressed) return avi_error_bad_parameter;
    *compressed = nullptr;
    if (!source || !options) return avi_error_bad_parameter;
    if (options->handler != avi_handler_motion_jpeg && options->handler != avi_handler_mpeg4)
        return avi_error_no_compressor;
    auto* s = new (std::nothrow) avi_stream;
    if (!s) return avi_error_memory;
    s->source = source;
    ++source->references;
    s->info = source->info;
    s->handler = options->handler;
    // Quality 0 to 10000; the codec's default where none was chosen.
    const uint32_t q = options->quality;
    s->info.quality = q <= 10000 ? q : 7500;
    if (options->flags & avi_compress_key_frames) s->key_frame_every = int(std::min<uint32_t>(options->key_frame_every, 32767));
    if (options->flags & avi_compress_data_rate) s->bit_rate = int64_t(options->bytes_per_second) * 8;
    s->width = source->width;
    s->height = source->height;
    *compressed = s;
    return avi_ok;
}

int32_t AVIStreamSetFormat(PAVISTREAM stream, int32_t position, const void* format, int32_t format_size) {
    if (!stream || !format || position != 0 || format_size < 40) return avi_error_bad_parameter;
    if (stream->formatted) return avi_error_unsupported; // the format never changes within a movie
    avi_bitmap_header h{};
    std::memcpy(&h, format, sizeof(h) < size_t(format_size) ? sizeof(h) : size_t(format_size));
    if (h.size != 40 || h.width != stream->width || h.height != stream->height || h.planes != 1 ||
        h.bit_count != 24 || h.compression != 0 || h.width <= 0 || h.height <= 0 ||
        int64_t(h.image_size) != movie_encoding::dib_image_size(h.width, h.height))
        return avi_error_bad_format;
    avi_file* file = file_of(stream);
    avi_stream* stored = file_stream_of(stream);
    if (!file || file->writer.is_open()) return avi_error_unsupported;
    const bool compressed = stream != stored;
    const frame_coding coding = !compressed                               ? frame_coding::dib_rows
                                : stream->handler == avi_handler_mpeg4 ? frame_coding::mpeg4
                                                                        : frame_coding::mjpeg;
    if (compressed) {
        movie_encoding::encoder_choices choices;
        choices.key_frame_every = stream->key_frame_every;
        choices.bit_rate = stream->bit_rate;
        choices.rate = int(stored->info.rate);
        choices.scale = int(stored->info.scale);
        if (!stream->encoder.open(coding, h.width, h.height, int(stream->info.quality / 100), choices))
            return avi_error_no_compressor;
        stream->pixels.resize(size_t(h.width) * size_t(h.height));
    }
    if (!file->writer.open(file->path, container_writer::container::avi, coding, h.width, h.height,
                           int(stored->info.rate), int(stored->info.scale))) {
        file->failed = true;
        return avi_error_file_open;
    }
    stream->formatted = true;
    stored->formatted = true;
    return avi_ok;
}

int32_t AVIStreamWrite(PAVISTREAM stream, int32_t start, int32_t samples, const void* buffer, int32_t size,
                       uint32_t flags, int32_t* samples_written, int32_t* bytes_written) {
    if (samples_written) *samples_written = 0;
    if (bytes_written) *bytes_written = 0;
    if (!stream || !buffer || samples != 1) return avi_error_bad_parameter;
    avi_file* file = file_of(stream);
    if (!file || !stream->formatted || !file->writer.is_open()) return avi_error_bad_format;
    if (start != stream->next_sample) return avi_error_unsupported; // frames come in order
    if (int64_t(size) != movie_encoding::dib_image_size(stream->width, stream->height))
        return avi_error_bad_parameter;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    int64_t length = size;
    bool key = (flags & avi_sample_key_frame) != 0;
    if (stream->source) {
        movie_encoding::dib_to_pixels(bytes, stream->width, stream->height, stream->pixels.data());
        // The codec decides which samples stand alone: every Motion JPEG frame, and MPEG-4's key frames.
        if (!stream->encoder.encode(stream->pixels.data(), stream->sample, &key)) {
            file->failed = true;
            return avi_error_file_write;
        }
        bytes = stream->sample.data();
        length = int64_t(stream->sample.size());
    }
    const int64_t scale = file_stream_of(stream)->info.scale;
    if (failing_step == avi_failing_step::write_frame) {
        file->failed = true;
        return avi_error_file_write;
    }
    if (!file->writer.write_sample(bytes, length, int64_t(start) * scale, scale, key)) {
        file->failed = true;
        return avi_error_file_write;
    }
    ++stream->next_sample;
    if (samples_written) *samples_written = 1;
    if (bytes_written) *bytes_written = int32_t(length);
    return avi_ok;
}

uint32_t AVIStreamRelease(PAVISTREAM stream) { return release_stream(stream); }

uint32_t AVIFileRelease(PAVIFILE file) {
    if (!file || file->references == 0) return 0;
    if (--file->references > 0) return file->references;
    finish_file(file);
    // A stream the caller still holds writes nowhere from now on.
    if (file->stream) file->stream->file = nullptr;
    release_stream(file->stream);
    delete file;
    return 0;
}

void set_avi_failure_for_testing(avi_failing_step step) { failing_step = step; }

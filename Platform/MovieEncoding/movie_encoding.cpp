/*
 * Turns frames of 32-bit pixels into coded samples and writes such samples into an AVI or MOV
 * file. The two classes share no state: the caller takes the bytes and key flag from encode and
 * passes them to write_sample with a time and duration. Both must be opened with the same coding
 * and size, since the writer describes the samples in the stream header without looking into them.
 * The two raw layouts are packed by hand, while the others fill an FFmpeg frame that the codec
 * turns into one packet. A file is complete only after finish has written its trailer.
 */
#include "Platform/MovieEncoding/movie_encoding.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace movie_encoding {

namespace {

// The cast drops everything above the shifted channel, so the top byte of a pixel never reaches a
// result.
uint8_t red_of(uint32_t p) { return uint8_t(p >> 16); }
uint8_t green_of(uint32_t p) { return uint8_t(p >> 8); }
uint8_t blue_of(uint32_t p) { return uint8_t(p); }

// Needed because rounding can pass the end of a byte: full blue gives 128 + 128 = 256 in
// chroma_blue, which a bare cast would turn into 0.
uint8_t clamp_byte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// Full-range luma and chroma of the JPEG file format (coefficients scaled by 2^16, rounded).
uint8_t luma(uint32_t p) {
    // The weights add up to 65536, so white gives exactly 255; adding 32768, one half, makes the
    // shift round to nearest.
    return clamp_byte((19595 * red_of(p) + 38470 * green_of(p) + 7471 * blue_of(p) + 32768) >> 16);
}
// Takes channel means rather than a pixel, because one sample covers a block. The weights add up
// to zero, so every grey gives 128.
uint8_t chroma_blue(int r, int g, int b) {
    return clamp_byte(((-11059 * r - 21709 * g + 32768 * b + 32768) >> 16) + 128);
}
uint8_t chroma_red(int r, int g, int b) {
    return clamp_byte(((32768 * r - 27439 * g - 5329 * b + 32768) >> 16) + 128);
}

// The studio range of MPEG video: luma 16 to 235, chroma 16 to 240 (coefficients scaled by 2^8).
uint8_t studio_luma(uint32_t p) {
    // White gives (220 x 255 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
    return clamp_byte(((66 * red_of(p) + 129 * green_of(p) + 25 * blue_of(p) + 128) >> 8) + 16);
}
// Full blue gives 112 + 128 = 240 and full yellow -112 + 128 = 16, the two ends of the range.
uint8_t studio_chroma_blue(int r, int g, int b) { return clamp_byte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128); }
uint8_t studio_chroma_red(int r, int g, int b) { return clamp_byte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128); }

// The codec's quantiser scale, 2 for the best quality to 31 for the lowest: finer steps over the upper
// half, where the qualities people choose lie.
// The codec keeps key frames at most this far apart.
constexpr int kLongestKeyFrameSpacing = 600;

// Quality 100 gives 2, 90 gives 3, 50 gives 7, 25 gives 19 and 0 gives 31; the two slopes meet at
// 7. Values outside 0 to 100 are clamped first.
int quantiser_of(int quality) {
    const int percent = std::clamp(quality, 0, 100);
    return percent >= 50 ? 2 + (100 - percent) / 10 : 7 + (50 - percent) * 24 / 50;
}

// The default serves both raw layouts. Only container_writer asks for those, as
// frame_encoder::open returns before it needs a codec.
AVCodecID codec_id_of(frame_coding coding) {
    switch (coding) {
    case frame_coding::mjpeg:
        return AV_CODEC_ID_MJPEG;
    case frame_coding::png:
        return AV_CODEC_ID_PNG;
    case frame_coding::mpeg4:
        return AV_CODEC_ID_MPEG4;
    default:
        return AV_CODEC_ID_RAWVIDEO;
    }
}

} // namespace

// Owns the FFmpeg objects, so each early return in open releases whatever was allocated by then;
// the free functions accept members that are still null.
struct frame_encoder::codec_state {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~codec_state() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

// Defined here and not in the header, because unique_ptr needs the complete codec_state to delete
// it.
frame_encoder::frame_encoder() = default;
frame_encoder::~frame_encoder() = default;

bool frame_encoder::open(frame_coding coding, int width, int height, int quality, const encoder_choices& choices) {
    codec_.reset();
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    coding_ = coding;
    width_ = width;
    height_ = height;
    // The raw layouts leave codec_ null; encode handles them before it looks at codec_.
    if (coding == frame_coding::dib_rows || coding == frame_coding::raw_rgb) return true;
    const AVCodec* codec = avcodec_find_encoder(codec_id_of(coding));
    if (!codec) return false;
    auto state = std::make_unique<codec_state>();
    state->context = avcodec_alloc_context3(codec);
    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->context || !state->frame || !state->packet) return false;
    AVCodecContext* c = state->context;
    c->width = width;
    c->height = height;
    // The time base is the length of one frame in seconds, hence scale over rate: 30 frames a
    // second at scale 1 gives 1/30.
    c->time_base = choices.rate > 0 && choices.scale > 0 ? AVRational{choices.scale, choices.rate} : AVRational{1, 25};
    AVDictionary* options = nullptr;
    if (coding == frame_coding::mjpeg || coding == frame_coding::mpeg4) {
        c->pix_fmt = coding == frame_coding::mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        if (choices.bit_rate > 0) {
            // The data rate chosen is the most the frames may take: it rules the quantiser, frame by frame.
            c->bit_rate = choices.bit_rate;
            c->rc_max_rate = choices.bit_rate;
            // The buffer holds one second at the chosen rate; the field is an int, so larger rates
            // are capped.
            c->rc_buffer_size = int(std::min<int64_t>(choices.bit_rate, INT32_MAX));
        } else {
            const int q = quantiser_of(quality);
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // global_quality is counted in lambda units, hence the factor. Equal qmin and qmax
            // hold the quantiser at q for the whole movie.
            c->global_quality = FF_QP2LAMBDA * q;
            c->qmin = c->qmax = q;
        }
        if (coding == frame_coding::mpeg4) {
            // Key frames exactly where the choice puts them: no frames coded from later ones, and no key
            // frames of the codec's own at changes of scene.
            c->max_b_frames = 0;
            c->gop_size = choices.key_frame_every > 0 ? std::min(choices.key_frame_every, kLongestKeyFrameSpacing)
                                                      : kLongestKeyFrameSpacing;
            av_dict_set(&options, "sc_threshold", "1000000000", 0);
        }
    } else {
        c->pix_fmt = AV_PIX_FMT_RGB24;
    }
    const int opened = avcodec_open2(c, codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed before the
    // result is tested.
    av_dict_free(&options);
    if (opened < 0) return false;
    // Format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    AVFrame* f = state->frame;
    f->format = c->pix_fmt;
    f->width = width;
    f->height = height;
    if (av_frame_get_buffer(f, 0) < 0) return false;
    // Only a fully opened codec is stored; after a failure above, codec_ stays null and encode
    // refuses the coded formats.
    codec_ = std::move(state);
    return true;
}

int64_t frame_encoder::max_sample_size() const {
    // 64 bits are needed: 32767 x 32767 pixels of 4 bytes pass the range of a 32-bit int.
    const int64_t pixels = int64_t(width_) * height_;
    switch (coding_) {
    case frame_coding::dib_rows:
        return dib_image_size(width_, height_);
    case frame_coding::raw_rgb:
        return pixels * 4;
    default:
        // Headers and tables, and a little more than the raw bytes where coding cannot shrink them.
        return pixels * 4 + 65536;
    }
}

bool frame_encoder::encode(const uint32_t* pixels, std::vector<uint8_t>& out, bool* key) {
    const int w = width_, h = height_;
    if (key) *key = true;
    if (w <= 0 || !pixels) return false;
    if (coding_ == frame_coding::dib_rows) {
        out.assign(size_t(dib_image_size(w, h)), 0);
        pixels_to_dib(pixels, w, h, out.data());
        return true;
    }
    if (coding_ == frame_coding::raw_rgb) {
        out.resize(size_t(w) * size_t(h) * 4);
        uint8_t* d = out.data();
        for (int64_t i = 0; i < int64_t(w) * h; ++i) {
            *d++ = 0xFF; // opaque: the top byte is the canvas's selection, not a colour
            *d++ = red_of(pixels[i]);
            *d++ = green_of(pixels[i]);
            *d++ = blue_of(pixels[i]);
        }
        return true;
    }
    if (!codec_) return false;
    AVFrame* f = codec_->frame;
    // The codec may still hold a reference to the last frame's buffers; this gives the frame
    // buffers of its own before they are overwritten.
    if (av_frame_make_writable(f) < 0) return false;
    if (coding_ == frame_coding::png) {
        for (int y = 0; y < h; ++y) {
            // Rows start linesize bytes apart, which can be more than the 3 x w bytes of pixels.
            uint8_t* d = f->data[0] + int64_t(y) * f->linesize[0];
            const uint32_t* row = pixels + int64_t(y) * w;
            for (int x = 0; x < w; ++x) {
                *d++ = red_of(row[x]);
                *d++ = green_of(row[x]);
                *d++ = blue_of(row[x]);
            }
        }
    } else {
        const bool studio = coding_ == frame_coding::mpeg4;
        for (int y = 0; y < h; ++y) {
            uint8_t* d = f->data[0] + int64_t(y) * f->linesize[0];
            const uint32_t* row = pixels + int64_t(y) * w;
            for (int x = 0; x < w; ++x)
                d[x] = studio ? studio_luma(row[x]) : luma(row[x]);
        }
        // Each chroma sample is the mean of the two by two block it covers (one or two at odd edges).
        for (int y = 0; y < (h + 1) / 2; ++y)
            for (int x = 0; x < (w + 1) / 2; ++x) {
                // n ends as 4 inside the picture and as 2 or 1 at an odd edge, never 0: a width of
                // 5 has 3 chroma columns, the last covering column 4 alone.
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = 0; dy < 2 && 2 * y + dy < h; ++dy)
                    for (int dx = 0; dx < 2 && 2 * x + dx < w; ++dx) {
                        const uint32_t p = pixels[int64_t(2 * y + dy) * w + 2 * x + dx];
                        r += red_of(p);
                        g += green_of(p);
                        b += blue_of(p);
                        ++n;
                    }
                // Adding n / 2 rounds the mean to nearest: a sum of 10 over 4 pixels gives 3.
                r = (r + n / 2) / n;
                g = (g + n / 2) / n;
                b = (b + n / 2) / n;
                f->data[1][int64_t(y) * f->linesize[1] + x] = studio ? studio_chroma_blue(r, g, b) : chroma_blue(r, g, b);
                f->data[2][int64_t(y) * f->linesize[2] + x] = studio ? studio_chroma_red(r, g, b) : chroma_red(r, g, b);
            }
    }
    if (avcodec_send_frame(codec_->context, f) < 0) return false;
    AVPacket* p = codec_->packet;
    // Each frame must yield its packet at once; a codec that held frames back would make this
    // fail. With max_b_frames at 0, MPEG-4 has no reordering to wait for.
    if (avcodec_receive_packet(codec_->context, p) < 0) return false;
    out.assign(p->data, p->data + p->size);
    if (key) *key = (p->flags & AV_PKT_FLAG_KEY) != 0;
    av_packet_unref(p);
    return true;
}

int64_t dib_image_size(int width, int height) {
    // Rounds the row up to a multiple of 4: 5 pixels are 15 bytes and take 16.
    return int64_t(height) * ((3 * int64_t(width) + 3) & ~int64_t(3));
}

void pixels_to_dib(const uint32_t* pixels, int width, int height, uint8_t* dib) {
    const int64_t stride = (3 * int64_t(width) + 3) & ~int64_t(3);
    // Row j of the DIB is picture row height - 1 - j. The caller's buffer must hold dib_image_size
    // bytes.
    for (int j = 0; j < height; ++j) {
        uint8_t* d = dib + int64_t(j) * stride;
        const uint32_t* row = pixels + int64_t(height - 1 - j) * width;
        for (int x = 0; x < width; ++x) {
            *d++ = blue_of(row[x]);
            *d++ = green_of(row[x]);
            *d++ = red_of(row[x]);
        }
        // d now stands just past the row's last pixel, so this clears the 0 to 3 bytes of padding.
        std::memset(d, 0, size_t(stride - 3 * int64_t(width)));
    }
}

// The inverse of pixels_to_dib, except that the top byte of each pixel comes back as 0.
void dib_to_pixels(const uint8_t* dib, int width, int height, uint32_t* pixels) {
    const int64_t stride = (3 * int64_t(width) + 3) & ~int64_t(3);
    for (int j = 0; j < height; ++j) {
        const uint8_t* s = dib + int64_t(j) * stride;
        uint32_t* row = pixels + int64_t(height - 1 - j) * width;
        for (int x = 0; x < width; ++x, s += 3)
            row[x] = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
    }
}

struct container_writer::mux_state {
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    bool header_written = false;
    // Set by the first failed write and never cleared: later samples are refused and finish
    // reports false.
    bool failed = false;
    ~mux_state() {
        av_packet_free(&packet);
        if (format) {
            // avformat_free_context does not close the file, so it is closed first. No trailer is
            // written on this path.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

container_writer::container_writer() = default;
container_writer::~container_writer() = default;

bool container_writer::open(const std::string& path, container kind, frame_coding coding, int width,
                            int height, int time_scale, int frame_duration) {
    // Closes a file still open from an earlier call, without its trailer.
    mux_.reset();
    if (width <= 0 || height <= 0 || time_scale <= 0 || frame_duration <= 0) return false;
    auto state = std::make_unique<mux_state>();
    const char* name = kind == container::avi ? "avi" : "mov";
    if (avformat_alloc_output_context2(&state->format, nullptr, name, path.c_str()) < 0 || !state->format)
        return false;
    state->stream = avformat_new_stream(state->format, nullptr);
    state->packet = av_packet_alloc();
    if (!state->stream || !state->packet) return false;
    AVCodecParameters* par = state->stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = codec_id_of(coding);
    par->width = width;
    par->height = height;
    switch (coding) {
    case frame_coding::dib_rows:
        par->format = AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = 24;
        break;
    case frame_coding::raw_rgb:
        // Four bytes a pixel keep every row whole at any width, where players read 24-bit rows of odd
        // widths with a padding of their own.
        par->format = AV_PIX_FMT_ARGB;
        par->bits_per_coded_sample = 32;
        par->codec_tag = MKTAG('r', 'a', 'w', ' ');
        break;
    case frame_coding::mjpeg:
        par->format = AV_PIX_FMT_YUVJ420P;
        if (kind == container::mov) par->codec_tag = MKTAG('j', 'p', 'e', 'g');
        break;
    case frame_coding::png:
        par->format = AV_PIX_FMT_RGB24;
        par->bits_per_coded_sample = 24;
        break;
    case frame_coding::mpeg4:
        par->format = AV_PIX_FMT_YUV420P;
        break;
    }
    // With time_scale 600 and frame_duration 40, one AVI tick is 40/600 s, a whole frame, and one
    // MOV tick is 1/600 s.
    state->stream->time_base = kind == container::avi ? AVRational{frame_duration, time_scale}
                                                      : AVRational{1, time_scale};
    state->stream->avg_frame_rate = AVRational{time_scale, frame_duration};
    AVDictionary* options = nullptr;
    if (kind == container::avi) {
        // The DIB rows come from the bottom up, as a bitmap stores them.
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    } else {
        av_dict_set(&options, "video_track_timescale", std::to_string(time_scale).c_str(), 0);
    }
    // Opening replaces an existing file, so it comes after the checks and allocations that can
    // fail without touching the disk.
    if (avio_open(&state->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        av_dict_free(&options);
        return false;
    }
    const int written = avformat_write_header(state->format, &options);
    av_dict_free(&options);
    if (written < 0) return false;
    state->header_written = true;
    mux_ = std::move(state);
    return true;
}

bool container_writer::write_sample(const uint8_t* bytes, int64_t size, int64_t time, int64_t duration,
                                    bool key_frame) {
    // av_new_packet takes an int, hence the upper limit on size.
    if (!mux_ || mux_->failed || !bytes || size <= 0 || size > INT32_MAX) return false;
    AVPacket* p = mux_->packet;
    if (av_new_packet(p, int(size)) < 0) return false;
    std::memcpy(p->data, bytes, size_t(size));
    // For AVI, a time of 80 with duration 40 becomes frame 2, so all samples should share one
    // duration. The max keeps a zero duration from dividing by zero.
    const bool avi = std::strcmp(mux_->format->oformat->name, "avi") == 0;
    // AVI counts in frames (its time base is one frame), MOV in units of the time scale.
    p->pts = p->dts = avi ? time / std::max<int64_t>(duration, 1) : time;
    p->duration = avi ? 1 : duration;
    p->stream_index = mux_->stream->index;
    if (key_frame) p->flags |= AV_PKT_FLAG_KEY;
    // Writes without reordering, so samples must arrive in time order. The packet stays ours and
    // is released whatever the result.
    const int result = av_write_frame(mux_->format, p);
    av_packet_unref(p);
    if (result < 0) mux_->failed = true;
    return result >= 0;
}

bool container_writer::finish() {
    if (!mux_) return false;
    bool ok = !mux_->failed && av_write_trailer(mux_->format) >= 0;
    if (mux_->format->pb) {
        // Flushing pushes buffered bytes out, so that a late write error shows in pb->error before
        // the file is closed.
        avio_flush(mux_->format->pb);
        ok = ok && mux_->format->pb->error == 0;
        // The close stands before ok in the expression, so it runs even after an earlier failure.
        // It also nulls pb, which keeps the destructor from closing it again.
        ok = avio_closep(&mux_->format->pb) >= 0 && ok;
    }
    mux_.reset();
    return ok;
}

} // namespace movie_encoding

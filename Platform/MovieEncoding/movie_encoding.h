#pragma once
// The one road to FFmpeg for the movie stand-ins (AVIFile, QuickTime): a frame encoder that turns a
// frame of 32-bit pixels into one coded sample, and a container writer that puts coded samples into an
// AVI or MOV file with one video stream. No FFmpeg type appears here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace movie_encoding {

// How a frame is coded: kept as the sample's bytes in the file.
enum class frame_coding {
    dib_rows,   // AVI 'DIB ': blue, green, red, rows from the bottom up, each padded to 4 bytes
    raw_rgb,    // MOV 'raw ' of 32 bits: 0xFF, red, green, blue, rows from the top
    mjpeg,      // AVI 'MJPG' and MOV 'jpeg': a baseline JPEG image per frame
    png,        // MOV 'png ': a PNG image per frame
    mpeg4,      // AVI MPEG-4 video: key frames and the frames between them coded as changes
};

// What a codec that chooses its own key frames and rate is asked for (the JPEG codings take only the
// data rate). key_frame_every 0 leaves the spacing to the codec, at its longest (600 frames: a movie
// shorter than that has its first frame alone as a key frame); bit_rate 0 codes by quality alone. Frames come at rate / scale a second.
struct encoder_choices {
    int key_frame_every = 0;
    int64_t bit_rate = 0;
    int rate = 25, scale = 1;
};

// Frames: width x height pixels, 32 bits each as 0xTTRRGGBB (the top byte is ignored), rows top down.
class frame_encoder {
  public:
    frame_encoder();
    ~frame_encoder();
    frame_encoder(const frame_encoder&) = delete;
    frame_encoder& operator=(const frame_encoder&) = delete;

    // quality 0 to 100 for the JPEG codings (0 the lowest, 100 the best), unused by the others. False
    // when the size is not positive or the codec cannot be opened.
    [[nodiscard]] bool open(frame_coding coding, int width, int height, int quality,
                            const encoder_choices& choices = {});
    // One coded sample of the frame into out (replacing what it held); false when coding failed. key,
    // when given, tells whether the sample stands alone (every sample but MPEG-4's changes does).
    [[nodiscard]] bool encode(const uint32_t* pixels, std::vector<uint8_t>& out, bool* key = nullptr);
    // The largest sample a frame can give: what a caller's buffer for encode must hold.
    int64_t max_sample_size() const;

    frame_coding coding() const { return coding_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct codec_state;
    std::unique_ptr<codec_state> codec_;
    frame_coding coding_ = frame_coding::dib_rows;
    int width_ = 0, height_ = 0;
};

// The bytes of one frame in the DIB row layout, and back: rows from the bottom up, blue, green, red,
// each row padded to a multiple of 4 bytes (the padding is zero).
int64_t dib_image_size(int width, int height);
void pixels_to_dib(const uint32_t* pixels, int width, int height, uint8_t* dib);
void dib_to_pixels(const uint8_t* dib, int width, int height, uint32_t* pixels);

// A movie file being written: one video stream whose samples the caller codes (frame_encoder) and
// hands over in order, each with its time and duration in units of 1 / time_scale seconds.
class container_writer {
  public:
    enum class container { avi, mov };

    container_writer();
    ~container_writer(); // a file that was not finished is closed as it is; its owner deletes it
    container_writer(const container_writer&) = delete;
    container_writer& operator=(const container_writer&) = delete;

    // Creates the file at path (replacing one there) with a stream of the coding and size. AVI keeps
    // frame_duration / time_scale seconds a frame; MOV keeps time_scale as the track's time scale.
    [[nodiscard]] bool open(const std::string& path, container kind, frame_coding coding, int width,
                            int height, int time_scale, int frame_duration);
    [[nodiscard]] bool write_sample(const uint8_t* bytes, int64_t size, int64_t time, int64_t duration,
                                    bool key_frame);
    // Writes the index and closes the file: false when a sample or the index did not reach it.
    [[nodiscard]] bool finish();
    bool is_open() const { return static_cast<bool>(mux_); }

  private:
    struct mux_state;
    std::unique_ptr<mux_state> mux_;
};

} // namespace movie_encoding

// The movie stand-ins' coding road: the DIB row layout, and frames of odd widths written in each coding
// and container, decoded again by FFmpeg's own tool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/MovieEncoding/movie_encoding.h"
#include "support/movie_tools.h"

namespace {

using movie_encoding::container_writer;
using movie_encoding::frame_coding;

std::vector<uint32_t> gradient(int width, int height, int seed) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t((x * 70 + seed * 30) & 0xFF) << 16 | uint32_t((y * 50 + seed) & 0xFF) << 8 |
                             uint32_t((x * y * 13 + 7 * seed) & 0xFF));
    return pixels;
}

TEST(DibRows, RowsArePaddedToFourBytesAndStoredFromTheBottom) {
    struct size_case {
        int width, height;
        int64_t image_size;
    };
    const size_case cases[] = {{1, 1, 4}, {2, 3, 24}, {3, 5, 60}, {4, 2, 24}, {5, 1, 16}};
    for (const size_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(movie_encoding::dib_image_size(c.width, c.height), c.image_size);
        const std::vector<uint32_t> pixels = gradient(c.width, c.height, 1);
        std::vector<uint8_t> dib(size_t(c.image_size), 0xAA);
        movie_encoding::pixels_to_dib(pixels.data(), c.width, c.height, dib.data());
        const int64_t stride = c.image_size / c.height;
        // The first stored row is the picture's last, blue first; the padding is zero.
        const uint32_t bottom_left = pixels[size_t(c.height - 1) * size_t(c.width)];
        EXPECT_EQ(dib[0], uint8_t(bottom_left));
        EXPECT_EQ(dib[1], uint8_t(bottom_left >> 8));
        EXPECT_EQ(dib[2], uint8_t(bottom_left >> 16));
        for (int j = 0; j < c.height; ++j)
            for (int64_t b = 3 * c.width; b < stride; ++b) EXPECT_EQ(dib[size_t(j * stride + b)], 0) << "row " << j;
        std::vector<uint32_t> back(pixels.size());
        movie_encoding::dib_to_pixels(dib.data(), c.width, c.height, back.data());
        EXPECT_EQ(back, pixels);
    }
}

TEST(MovieEncoding, OddWidthsPlayBackInEveryCoding) {
    if (!movie_tools::have_ffmpeg()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed";
    struct coding_case {
        const char* name;
        container_writer::container kind;
        frame_coding coding;
        int time_scale, duration;
    };
    const coding_case cases[] = {
        {"avi_dib", container_writer::container::avi, frame_coding::dib_rows, 15, 1},
        {"mov_raw", container_writer::container::mov, frame_coding::raw_rgb, 600, 40},
        {"mov_png", container_writer::container::mov, frame_coding::png, 600, 40},
    };
    const std::string dir = std::filesystem::temp_directory_path() / ("movie_encoding_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const coding_case& c : cases) {
        for (int width : {3, 5, 7}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + " wide");
            const int height = 4;
            const std::string path = dir + "/" + c.name + (c.kind == container_writer::container::avi ? ".avi" : ".mov");
            movie_encoding::frame_encoder encoder;
            ASSERT_TRUE(encoder.open(c.coding, width, height, 75));
            container_writer writer;
            ASSERT_TRUE(writer.open(path, c.kind, c.coding, width, height, c.time_scale, c.duration));
            std::vector<std::vector<uint32_t>> frames;
            std::vector<uint8_t> sample;
            for (int f = 0; f < 2; ++f) {
                frames.push_back(gradient(width, height, f + 1));
                ASSERT_TRUE(encoder.encode(frames.back().data(), sample));
                EXPECT_LE(int64_t(sample.size()), encoder.max_sample_size());
                ASSERT_TRUE(writer.write_sample(sample.data(), int64_t(sample.size()), int64_t(f) * c.duration,
                                                c.duration, true));
            }
            ASSERT_TRUE(writer.finish());
            EXPECT_EQ(movie_tools::decoded_frames(path, width, height), frames);
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// A data rate chosen for a compressed coding rules its quantiser: frames of noise, which cost the most
// bytes at a fixed quality, come out within a fraction of what the best quality gives them.
TEST(MovieEncoding, ADataRateHoldsTheCodedFramesDown) {
    constexpr int kWidth = 128, kHeight = 96, kFrames = 10;
    std::vector<std::vector<uint32_t>> frames;
    uint32_t seed = 12345;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        // A gradient under a little noise, as a scanned picture is.
        for (size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t n = (seed >> 24) & 0x1F;
            const uint32_t x = uint32_t(i % kWidth), y = uint32_t(i / kWidth);
            pixels[i] = (x * 2 + n) << 16 | (y * 2 + n) << 8 | ((x + y + uint32_t(f) * 9) & 0xFF);
        }
        frames.push_back(std::move(pixels));
    }
    for (frame_coding coding : {frame_coding::mjpeg, frame_coding::mpeg4}) {
        SCOPED_TRACE(coding == frame_coding::mjpeg ? "motion jpeg" : "mpeg-4");
        int64_t sizes[2] = {0, 0};
        for (int limited = 0; limited < 2; ++limited) {
            movie_encoding::frame_encoder encoder;
            movie_encoding::encoder_choices choices;
            choices.rate = 15;
            choices.key_frame_every = 5;
            choices.bit_rate = limited ? 10 * 1024 * 8 : 0; // 10 KB a second
            ASSERT_TRUE(encoder.open(coding, kWidth, kHeight, 100, choices));
            std::vector<uint8_t> sample;
            for (const auto& f : frames) {
                ASSERT_TRUE(encoder.encode(f.data(), sample));
                sizes[limited] += int64_t(sample.size());
            }
        }
        EXPECT_LT(sizes[1] * 2, sizes[0]) << "with the data rate " << sizes[1] << " bytes, without " << sizes[0];
        // Ten frames at 15 a second: two thirds of a second at 10 KB a second, with room for the codec's
        // first frames, which it codes before it knows the picture.
        EXPECT_LT(sizes[1], 2 * 10 * 1024) << "with the data rate";
    }
}

// MPEG-4 makes its key frames at the spacing asked for, and none of its own between them.
TEST(MovieEncoding, MpegFourKeyFramesComeAtTheSpacingAskedFor) {
    constexpr int kWidth = 32, kHeight = 16, kFrames = 12;
    for (int every : {0, 1, 4, 5}) {
        SCOPED_TRACE(every);
        movie_encoding::frame_encoder encoder;
        movie_encoding::encoder_choices choices;
        choices.key_frame_every = every;
        ASSERT_TRUE(encoder.open(frame_coding::mpeg4, kWidth, kHeight, 75, choices));
        std::vector<uint8_t> sample;
        for (int f = 0; f < kFrames; ++f) {
            // Every frame unlike the one before: a change of scene each time.
            bool key = false;
            ASSERT_TRUE(encoder.encode(gradient(kWidth, kHeight, f * 37).data(), sample, &key));
            EXPECT_EQ(key, every == 0 ? f == 0 : f % every == 0) << "frame " << f;
        }
    }
}

} // namespace

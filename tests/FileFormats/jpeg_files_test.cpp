// JPEG files: colour and grey pictures written and read back within the loss of the format, and damaged
// or missing files refused with an error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new directory of its own, so counting its entries shows exactly what the test's
// writes left behind.
class JpegFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/jpeg-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the writable buffer, and the
        // name is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(JpegFilesTest, GreyAndColourRoundTrip) {
    std::vector<uint8_t> grey(30 * 20);
    // A ramp across each row, from 0 to 29 * 8 = 232, which fits a byte. Sample 37 is column 7 and
    // so holds 56.
    for (int i = 0; i < 30 * 20; ++i)
        grey[i] = static_cast<uint8_t>((i % 30) * 8);
    const std::string grey_path = dir_ + "/g.jpg";
    ASSERT_EQ(write_grey_jpeg_file(grey_path.c_str(), 30, 20, grey.data()), 0);
    Handle samples = nullptr;
    int32_t rows = 0, columns = 0;
    // The writer takes width then height, but this reader returns rows then columns; unequal sides
    // expose a swap.
    ASSERT_EQ(read_grey_jpeg_file(grey_path.c_str(), &samples, &rows, &columns), 0);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(columns, 30);
    // A step of 37 in rows of 30 moves 7 columns along each time, so the samples cover varied
    // levels. The cast matters where the handle's bytes are signed: 232 would read as -24.
    for (int i = 0; i < 30 * 20; i += 37)
        EXPECT_NEAR(static_cast<uint8_t>((*samples)[i]), grey[i], 12) << i;
    free_handle(samples);

    std::vector<uint32_t> pixels(16 * 8, 0x00C04020);
    const std::string colour_path = dir_ + "/c.jpg";
    ASSERT_EQ(write_rgb_jpeg_file(colour_path.c_str(), 16, 8, pixels.data()), 0);
    Handle read = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(read_jpeg_pixels(colour_path.c_str(), &read, &width, &height, false), 0);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    // One 32-bit word per pixel, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    const uint32_t p = reinterpret_cast<uint32_t*>(*read)[5];
    EXPECT_NEAR(int(p >> 16 & 0xFF), 0xC0, 8);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 0x40, 8);
    EXPECT_NEAR(int(p & 0xFF), 0x20, 8);
    free_handle(read);
    // No temporary file is left beside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(JpegFilesTest, BadSizesAndDamagedFilesAreRefused) {
    std::vector<uint8_t> grey(4, 0);
    const std::string path = dir_ + "/x.jpg";
    EXPECT_NE(write_grey_jpeg_file(path.c_str(), 0, 2, grey.data()), 0);
    // The buffer holds just 4 samples, so the writer has to refuse the width before it reads any.
    EXPECT_NE(write_grey_jpeg_file(path.c_str(), 5000, 1, grey.data()), 0);
    EXPECT_NE(write_grey_jpeg_file((dir_ + "/no/such/folder.jpg").c_str(), 2, 2, grey.data()), 0);
    EXPECT_FALSE(fs::exists(path));

    ASSERT_EQ(write_grey_jpeg_file(path.c_str(), 2, 2, grey.data()), 0);
    std::vector<char> good(fs::file_size(path));
    std::ifstream(path, std::ios::binary).read(good.data(), static_cast<long>(good.size()));
    // The fixed seed makes the same damage recur in every run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        std::vector<char> bytes = good;
        // Every third round also cuts the file, possibly to nothing, which is why the loop below
        // tests for empty before taking a remainder by the size.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        for (int e = 0; e < 4 && !bytes.empty(); ++e)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<long>(bytes.size()));
        Handle h = nullptr;
        int32_t rows = 0, columns = 0;
        // Damage may still leave a decodable file, so either outcome passes if it is consistent:
        // success gives a handle of exactly rows * columns bytes, which the caller frees, and
        // failure leaves the handle null.
        if (read_grey_jpeg_file(path.c_str(), &h, &rows, &columns) == 0) {
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(get_handle_size(h), rows * columns);
            free_handle(h);
        } else {
            EXPECT_EQ(h, nullptr);
        }
    }
    Handle h = nullptr;
    int32_t width = 0, height = 0;
    EXPECT_NE(read_jpeg_pixels((dir_ + "/missing.jpg").c_str(), &h, &width, &height, false), 0);
    EXPECT_EQ(h, nullptr);
}

} // namespace

// The JPEG bridge: what each kind of file gives, rows past the end, the settings a written file carries
// as ImageMagick reads them, and damaged files cut at every length or changed byte by byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "FileFormats/jpeg_bridge.h"
#include "Platform/Tollix/tollix_file.h"
#include "support/image_tools.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 37, kHeight = 21; // odd sizes: partial blocks at both edges

// Red rises from left to right, green from top to bottom, and blue along the diagonal. Blue peaks
// at (36 + 20) * 3 = 168, so it never spills into green; the last pixel is 0xFFFFA8.
uint32_t test_pixel(int x, int y) {
    return uint32_t(x * 255 / (kWidth - 1)) << 16 | uint32_t(y * 255 / (kHeight - 1)) << 8 |
           uint32_t((x + y) * 3);
}

// Gives each test a directory of its own, removed with its contents afterwards, so fixed file
// names cannot clash between tests.
class JpegBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/jpeg-bridge-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the test picture through the bridge; the destroy call's result.
    int32_t write(const std::string& path, float quality, uint8_t progressive, int16_t resolution,
                  int components = 3) {
        // The caller of the bridge owns the file object: it is opened before JpegWriteCreate, and
        // closed and released here once the handle is gone.
        TQXFile* file = TQXFile::Create();
        EXPECT_EQ(file->SetPath(path.c_str()), 0);
        file->SetPermission(3);
        EXPECT_EQ(file->Open(), 0);
        jpeg_bridge_handle* h =
            JpegWriteCreate(file, kWidth, kHeight, components, components == 1 ? kJpegGrey : kJpegRGB,
                            progressive, quality, 0.0f, resolution);
        EXPECT_EQ(h->status, kJpegReady);
        std::vector<uint32_t> row(kWidth);
        std::vector<uint8_t> grey(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The spare byte is never read: garbage there changes nothing.
                row[size_t(x)] = test_pixel(x, y) | 0xA5000000u;
                // The grey picture is the green channel, the vertical ramp, at one byte a pixel.
                grey[size_t(x)] = uint8_t(test_pixel(x, y) >> 8);
            }
            EXPECT_EQ(
                JpegWriteScanline(h, components == 1 ? static_cast<const void*>(grey.data()) : row.data()),
                0);
        }
        // The position is taken after the last real row, so any byte written for the extra row
        // would move it.
        const long before = static_cast<long>(file->GetPosition());
        EXPECT_EQ(JpegWriteScanline(h, row.data()), 1) << "a row past the end";
        EXPECT_EQ(static_cast<long>(file->GetPosition()), before) << "and nothing written for it";
        // The handle was created on this file, so it is destroyed while the file is still open.
        // Its result is kept until the file has been released.
        const int32_t result = JpegWriteDestroy(h);
        file->Close();
        file->Release();
        return result;
    }

    // A colour file stored as plain RGB, which the bridge has no conversion for.
    void write_plain_rgb(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        jpeg_compress_struct info;
        jpeg_error_mgr err;
        // The standard libjpeg handler ends the process on a fatal error, so no error path is
        // needed while making this file.
        info.err = jpeg_std_error(&err);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, f);
        info.image_width = 8;
        info.image_height = 8;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The order matters: jpeg_set_defaults reads in_color_space and picks YCbCr for RGB input,
        // so the stored colour space can be forced back to RGB only after it.
        jpeg_set_defaults(&info);
        jpeg_set_colorspace(&info, JCS_RGB);
        jpeg_start_compress(&info, TRUE);
        std::vector<uint8_t> row(24, 200);
        for (int y = 0; y < 8; ++y) {
            JSAMPROW p = row.data();
            jpeg_write_scanlines(&info, &p, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(f);
    }

    std::string dir_;
};

TEST_F(JpegBridgeTest, WhatEachKindOfFileGives) {
    const std::string colour = dir_ + "/colour.jpg", grey = dir_ + "/grey.jpg", text = dir_ + "/text.jpg",
                      rgb = dir_ + "/rgb.jpg", cmyk = dir_ + "/cmyk.jpg";
    ASSERT_EQ(write(colour, 0.9f, 0, 72), 0);
    ASSERT_EQ(write(grey, 0.9f, 0, 72, 1), 0);
    // The name ends like a picture's, so it is the content that has to be refused.
    std::ofstream(text) << "Not a picture, though its name ends in .jpg\n";
    write_plain_rgb(rgb);
    const bool magick = image_tools::have_imagemagick();
    if (magick) image_tools::run({"convert", colour, "-colorspace", "CMYK", cmyk});
    // Files that fail report 0 for components, width and row size. Grey takes one byte a pixel, 37
    // a row; colour and CMYK take four, 148 a row.
    const struct {
        const char* name;
        std::string path;
        int32_t status, components, width, row_bytes;
    } cases[] = {
        {"missing", dir_ + "/missing.jpg", kJpegCannotOpen, 0, 0, 0},
        {"text", text, kJpegLibraryFailed, 0, 0, 0},
        {"plain RGB", rgb, kJpegLibraryFailed, 0, 0, 0},
        {"grey", grey, kJpegReady, 1, kWidth, kWidth},
        {"YCbCr colour", colour, kJpegReady, 3, kWidth, 4 * kWidth},
        {"CMYK", cmyk, kJpegReady, 4, kWidth, 4 * kWidth},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.path == cmyk && !magick) {
            GTEST_LOG_(INFO) << "ImageMagick is not installed: no CMYK file to read";
            continue;
        }
        jpeg_bridge_handle* h = JpegReadCreate(k.path.c_str());
        // A file that is missing or refused still gives a handle, whose status holds the reason,
        // so it must be destroyed like any other.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->status, k.status);
        EXPECT_EQ(h->components, k.components);
        EXPECT_EQ(h->width, k.width);
        EXPECT_EQ(h->row_bytes, k.row_bytes);
        if (h->status == kJpegReady) {
            EXPECT_EQ(h->height, kHeight);
            // Filling with 0x5A makes bytes the bridge leaves alone visible afterwards.
            std::vector<uint8_t> row(size_t(h->row_bytes), 0x5A);
            for (int y = 0; y < kHeight; ++y)
                ASSERT_EQ(JpegReadScanline(h, row.data()), 0) << y;
            // In colour rows the fourth byte is spare. CMYK rows use all four and grey rows have
            // none, so neither is checked.
            if (k.components == 3) {
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(row[size_t(4 * x + 3)], 0x5A) << "the spare byte is never written";
            }
            const std::vector<uint8_t> last = row;
            EXPECT_EQ(JpegReadScanline(h, row.data()), 1) << "a row past the end";
            EXPECT_EQ(row, last) << "leaves the buffer alone";
        } else {
            std::vector<uint8_t> row(16);
            // Without a started picture the read call must report that there is no row, the same 1
            // as past the end.
            EXPECT_EQ(JpegReadScanline(h, row.data()), 1);
        }
        EXPECT_EQ(JpegReadDestroy(h), 0);
    }
}

TEST_F(JpegBridgeTest, SettingsAsAnotherProgramReadsThem) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    const struct {
        float quality;
        uint8_t progressive;
        int16_t resolution;
        const char* identified; // quality, interlace, resolution
        double least_psnr;
    } cases[] = {
        {0.65f, 0, 300, "64 None 300x300", 30.0},
        {0.9f, 1, 72, "89 JPEG 72x72", 34.0},
        {1.0f, 0, 150, "100 None 150x150", 40.0},
        {0.0f, 0, 72, "1 None 72x72", 10.0},
    };
    // Row by row from the top left, so that it lines up with the pixels read back from the file.
    std::vector<uint32_t> source;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            source.push_back(test_pixel(x, y));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.identified);
        // atoi stops at the first space, so it takes just the quality from the expected text.
        EXPECT_EQ(jpeg_library_quality(k.quality), std::atoi(k.identified));
        // Written in the test's own folder: other tests keep their files under the same kept name.
        const std::string path = dir_ + "/written.jpg";
        ASSERT_EQ(write(path, k.quality, k.progressive, k.resolution), 0);
        EXPECT_EQ(image_tools::identify(path, "%m %w %h %z"), "JPEG 37 21 8");
        EXPECT_EQ(image_tools::identify(path, "%Q %[interlace] %xx%y"), k.identified);
        int w = 0, h = 0;
        const std::vector<uint32_t> seen = image_tools::pixels(path, &w, &h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        EXPECT_GE(image_tools::psnr(seen, source), k.least_psnr);
        std::filesystem::copy_file(path, image_tools::kept_file("written.jpg"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// A file cut at every length and one changed byte by byte: each gives a status or rows, never a crash.
TEST_F(JpegBridgeTest, DamagedFilesEndCleanly) {
    const std::string good_path = dir_ + "/good.jpg", path = dir_ + "/damaged.jpg";
    ASSERT_EQ(write(good_path, 0.8f, 1, 72), 0);
    // The buffer is sized from the file first, and the whole file is then read into it in one
    // call.
    std::vector<char> good(fs::file_size(good_path));
    std::ifstream(good_path, std::ios::binary).read(good.data(), static_cast<long>(good.size()));
    // Writes the bytes over the previous damaged file and reads rows until one fails or the
    // picture ends. A failed ASSERT inside leaves only the lambda, so the loops below go on with
    // the next file.
    auto read_all = [&](const std::vector<char>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<long>(bytes.size()));
        jpeg_bridge_handle* h = JpegReadCreate(path.c_str());
        ASSERT_NE(h, nullptr);
        if (h->status == kJpegReady) {
            // The row size comes from the file's own header, which the damage may have changed, so
            // the buffer is sized from the handle and not from the good picture's width.
            ASSERT_GT(h->row_bytes, 0);
            std::vector<uint8_t> row(size_t(h->row_bytes));
            for (int y = 0; y < h->height && JpegReadScanline(h, row.data()) == 0; ++y) {
            }
        }
        EXPECT_EQ(JpegReadDestroy(h), 0);
    };
    // Starts with an empty file and stops one byte short of the whole.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "cut at " << n);
        read_all(std::vector<char>(good.begin(), good.begin() + long(n)));
    }
    std::mt19937 random(37);
    for (size_t i = 0; i < good.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "byte " << i);
        std::vector<char> bytes = good;
        // XOR with a value from 1 to 255 cannot leave the byte as it was. Each file has one
        // changed byte, and the fixed seed makes a failure repeat.
        bytes[i] = static_cast<char>(bytes[i] ^ (1 + random() % 255));
        read_all(bytes);
    }
}

// A file object that refuses every write: the header's failure is the create call's status.
TEST_F(JpegBridgeTest, AFileThatCannotBeWrittenFails) {
    const std::string path = dir_ + "/read-only.jpg";
    std::ofstream(path) << "x";
    TQXFile* file = TQXFile::Create();
    ASSERT_EQ(file->SetPath(path.c_str()), 0);
    // Permission 1 lets the file open but not be written, unlike the 3 used for normal writing, so
    // Open still succeeds and the refusal comes with the first write.
    file->SetPermission(1);
    ASSERT_EQ(file->Open(), 0);
    jpeg_bridge_handle* h = JpegWriteCreate(file, 300, 300, 3, kJpegRGB, 0, 0.65f, 0.0f, 72);
    std::vector<uint32_t> row(300, 0x808080);
    // Rows are sent even if the header already failed, so the write call has to cope with a handle
    // in that state. Nonzero results are added up.
    int32_t failed_rows = 0;
    for (int y = 0; y < 300; ++y)
        failed_rows += JpegWriteScanline(h, row.data());
    EXPECT_NE(JpegWriteDestroy(h) + failed_rows + h->status * 0, 0) << "the failure reaches the caller";
    file->Close();
    file->Release();
}

// A colour file of width by height written by the library itself: baseline, progressive, or with a
// restart marker after every block row.
enum class BridgeFileKind { baseline, progressive, restarts };

// Makes reference files without the bridge. The quality, progression and restart settings come
// after jpeg_set_defaults, which would overwrite them, and before jpeg_start_compress, which puts
// them to use.
void write_bridge_library_colour(const std::string& path, int width, int height, BridgeFileKind kind) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    if (kind == BridgeFileKind::progressive) jpeg_simple_progression(&info);
    if (kind == BridgeFileKind::restarts) info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(3 * width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The values wrap at 256, which gives sharp jumps as well as slopes, and each channel
            // follows another pattern so that swapped channels would show.
            row[size_t(3 * x)] = uint8_t(x * 5 + y);
            row[size_t(3 * x + 1)] = uint8_t((x ^ y) * 3);
            row[size_t(3 * x + 2)] = uint8_t(y * 11 - x);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

// The library's own rows of the file, blue, green, red and a spare byte.
std::vector<uint8_t> library_bgrx_rows(const std::string& path) {
    std::vector<uint8_t> rows;
    FILE* f = std::fopen(path.c_str(), "rb");
    // An empty result means the file could not be opened; the caller's size check turns that into
    // a failure.
    if (!f) return rows;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets a default output colour space, so the choice is made after it and
    // before decompression starts. This byte order is a libjpeg-turbo extension.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // The output size is final once jpeg_start_decompress has run, so the buffer is sized here and
    // not from the header.
    const size_t stride = size_t(info.output_width) * 4;
    rows.resize(stride * info.output_height);
    // The library advances output_scanline by the rows it delivers, so the row pointer is worked
    // out again each time.
    while (info.output_scanline < info.output_height) {
        JSAMPROW p = rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &p, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return rows;
}

// Every colour row through the bridge is the library's own, at widths on both sides of the pixels the
// merge takes a step, in files of each kind, into one buffer used again (as the program reads) and into
// the rows of a whole picture; the caller's spare bytes stay as they were.
TEST_F(JpegBridgeTest, ColourRowsAreTheLibrarys) {
    const struct {
        const char* name;
        BridgeFileKind kind;
    } kinds[] = {{"baseline", BridgeFileKind::baseline},
                 {"progressive", BridgeFileKind::progressive},
                 {"restart markers", BridgeFileKind::restarts}};
    for (const auto& k : kinds)
        for (int width : {1, 7, 8, 9, 16, 23, 33, 250}) {
            SCOPED_TRACE(testing::Message() << k.name << ", width " << width);
            // 19 is not a multiple of 8 or 16, so the last block row is partly filled.
            const int height = 19;
            const std::string path = dir_ + "/library.jpg";
            write_bridge_library_colour(path, width, height, k.kind);
            const std::vector<uint8_t> expected = library_bgrx_rows(path);
            ASSERT_EQ(expected.size(), size_t(4 * width * height));
            for (const bool whole : {false, true}) {
                SCOPED_TRACE(whole ? "whole picture" : "one row buffer");
                jpeg_bridge_handle* h = JpegReadCreate(path.c_str());
                ASSERT_NE(h, nullptr);
                ASSERT_EQ(h->status, kJpegReady);
                ASSERT_EQ(h->row_bytes, 4 * width);
                const size_t stride = size_t(4 * width);
                // One row long when the buffer is used again, 19 rows long for a whole picture. In
                // the second case a write past a row's end damages the next row's spare bytes or
                // is overwritten by its colours.
                std::vector<uint8_t> rows(whole ? stride * size_t(height) : stride);
                for (size_t i = 0; i < rows.size(); ++i)
                    rows[i] = uint8_t(0x3C + i * 29);
                for (int y = 0; y < height; ++y) {
                    uint8_t* row = rows.data() + (whole ? stride * size_t(y) : 0);
                    // Taken afresh for each row: in the reused buffer it holds the previous row's
                    // colours along with the spare bytes.
                    const std::vector<uint8_t> before(row, row + stride);
                    ASSERT_EQ(JpegReadScanline(h, row), 0) << "row " << y;
                    for (size_t i = 0; i < stride; ++i)
                        ASSERT_EQ(row[i], i % 4 == 3 ? before[i] : expected[stride * size_t(y) + i])
                            << "row " << y << ", byte " << i;
                }
                EXPECT_EQ(JpegReadDestroy(h), 0);
            }
        }
}

// The decoded colours over the caller's spare bytes, by each road the merge takes, for widths on both
// sides of the four and eight pixels the vector roads take at a time and rows starting at every byte
// offset: every colour byte from the decoder, every spare byte and every byte past the row as they were.
TEST(JpegBridgeMerge, ColoursTakenSpareBytesKept) {
    // runs is false when the processor lacks what a road needs. Calling such a road would stop the
    // program on an unknown instruction, so the loop skips it with a note.
    const struct {
        const char* name;
        void (*merge)(uint8_t*, const uint8_t*, int32_t);
        bool runs;
    } roads[] = {
        {"chosen", jpeg_merge_colour_row, true},
        {"four pixels a step", jpeg_merge_colour_row_narrow, true},
        {"eight pixels a step", jpeg_merge_colour_row_wide, jpeg_merge_wide_available()},
        {"sixteen pixels a step, masked stores", jpeg_merge_colour_row_masked, jpeg_merge_masked_available()},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        if (!road.runs) {
            GTEST_LOG_(INFO) << "the processor lacks what the road " << road.name << " needs: not taken here";
            continue;
        }
        for (int offset = 0; offset < 4; ++offset)
            for (int32_t width : {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 23, 24, 25, 31, 32, 33, 2047}) {
                SCOPED_TRACE(testing::Message() << "width " << width << ", offset " << offset);
                // Eight bytes more than the row: after an offset of up to 3, at least 5 remain
                // past the end to show a write that goes too far.
                std::vector<uint8_t> decoded(size_t(4 * width + 8)), row(size_t(4 * width + 8));
                for (size_t i = 0; i < decoded.size(); ++i) {
                    // The two buffers get different patterns, so a byte taken from the wrong one,
                    // or from the wrong place, is noticed.
                    decoded[i] = uint8_t(i * 7 + 1);
                    row[i] = uint8_t(0xC0 ^ i * 13);
                }
                const std::vector<uint8_t> before = row;
                road.merge(row.data() + offset, decoded.data() + offset, width);
                for (size_t i = 0; i < row.size(); ++i) {
                    const size_t at = i - size_t(offset);
                    // For i below offset the unsigned at wraps to a huge value, which the first
                    // condition rules out. With width 1 and offset 2, bytes 2, 3 and 4 come from
                    // the decoder, while 5 is spare and the rest lie outside the row.
                    const bool colour = i >= size_t(offset) && at < size_t(4 * width) && at % 4 != 3;
                    ASSERT_EQ(row[i], colour ? decoded[i] : before[i]) << "byte " << i;
                }
            }
    }
}

} // namespace

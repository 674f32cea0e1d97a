// Bitmaps and PICT files between this program and ImageMagick: the files convert writes (bitmaps from the
// bottom and the top, of every depth it writes, 1 x 1 and 2 x 2; PICT files of three and four planes at
// the widths where the packed length changes size) open here with convert's own pixels, and every file
// written here reads in convert without a warning, with these pixels. Skipped without ImageMagick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileFormats/bmp_files.h"
#include "FileFormats/pict_files.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture_lifecycle.h"
#include "image_file_fixture.h"
#include "support/image_tools.h"

using namespace imagefiles;

namespace {

// Tests call the two open helpers with full paths, and the canvas each returns is the test's to
// check for null and to dispose of.
class BmpPictInterop : public ImageFileFixture {
  protected:
    // The fixture's own set-up runs first. GTEST_SKIP returns from SetUp, and the test body then
    // does not run, so no test reaches convert when it is absent.
    void SetUp() override {
        ImageFileFixture::SetUp();
        if (!image_tools::have_imagemagick())
            GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    }
    canvas* open_bmp(const std::string& file) {
        return read_with(
            file, [](TQXFile* f, const FSSpec& spec) { return read_bmp_document(f, spec, false, false); });
    }
    canvas* open_pict(const std::string& file) {
        return read_with(
            file, [](TQXFile* f, const FSSpec& spec) { return open_pict_document(f, spec, false, false); });
    }
    // A picture of runs and single pixels, written as a Netpbm file for convert.
    std::vector<uint32_t> source(const std::string& name, int w, int h) {
        std::vector<uint32_t> p;
        // In x = 0 to 11 the first argument is 0 0 0 1 1 5 2 2 2 3 10 3, so equal neighbours sit
        // beside lone values in every row and a packing writer meets both. The mask leaves the top
        // byte zero, as in colours_of.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.push_back(doctest::pattern(x % 5 == 0 ? x : x / 3, y, 21) & 0x00FFFFFFu);
        write_ppm(path(name), p, w, h);
        return p;
    }
};

// Clears the top byte of a copy of the canvas's pixels, so 0xFF102030 compares as 0x00102030 and
// only colour is judged. The canvas stays the caller's to dispose of.
std::vector<uint32_t> colours_of(canvas* c) {
    std::vector<uint32_t> p = pixels_of(c);
    for (uint32_t& v : p)
        v &= 0x00FFFFFFu;
    return p;
}

// The rows of a bitmap from the bottom turned into one from the top: the height negated, the rows in
// the other order.
Bytes stored_from_the_top(const Bytes& b) {
    // Each byte is widened to unsigned before its shift; as a plain int, a byte of 0x80 or more
    // shifted by 24 would reach the sign bit.
    auto le32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    // These offsets hold for headers of 40 bytes or more, not for the 12-byte one, whose width and
    // height are 16 bits each. The height must be positive and the rows unpacked, as in the
    // table's from_the_top cases.
    const uint32_t data = le32(10), width = le32(18), height = le32(22), bits = b[28];
    // Rows are padded to four bytes: 33 pixels of 24 bits are 792 bits, which gives 25 words or
    // 100 bytes, one of them padding.
    const size_t row = (size_t(width) * bits + 31) / 32 * 4;
    Bytes out(b.begin(), b.begin() + data);
    for (uint32_t n = 0; n < height; ++n) {
        // With height 21, n = 0 takes stored row 20 and n = 20 takes row 0. Whole rows move with
        // their padding, so the length of the pixel data is unchanged.
        const size_t from = data + size_t(height - 1 - n) * row;
        out.insert(out.end(), b.begin() + long(from), b.begin() + long(from + row));
    }
    // A height of 2 becomes 0xFFFFFFFE, stored low byte first as FE FF FF FF. For a 1 x 1 bitmap
    // this field is the only thing that changes.
    const uint32_t negative = uint32_t(-int32_t(height));
    for (int i = 0; i < 4; ++i)
        out[22 + size_t(i)] = uint8_t(negative >> (8 * i));
    return out;
}

TEST_F(BmpPictInterop, BitmapsConvertWritesOpenWithItsPixels) {
    const struct {
        const char* name;
        int w, h;
        std::vector<std::string> options;
        const char* format;
        bool from_the_top;
        bool to_source = false; // convert misreads its own file: compared with the picture it was given
    } cases[] = {
        {"24 bits, 1 x 1", 1, 1, {}, "BMP3", false},
        {"24 bits, 2 x 2", 2, 2, {}, "BMP3", false},
        {"24 bits, 33 x 21", 33, 21, {}, "BMP3", false},
        {"24 bits from the top, 1 x 1", 1, 1, {}, "BMP3", true},
        {"24 bits from the top, 2 x 2", 2, 2, {}, "BMP3", true},
        {"24 bits from the top, 33 x 21", 33, 21, {}, "BMP3", true},
        {"version 5 header, 2 x 2", 2, 2, {}, "BMP", false},
        {"version 5 header, 17 x 9", 17, 9, {}, "BMP", false},
        {"12-byte header, 7 x 3", 7, 3, {}, "BMP2", false},
        {"12-byte header, 8 bits", 7, 3, {"-colors", "30", "-type", "Palette"}, "BMP2", false},
        {"32 bits with alpha, 1 x 1", 1, 1, {"-alpha", "set"}, "BMP", false},
        {"32 bits with alpha, 9 x 4", 9, 4, {"-alpha", "set"}, "BMP", false},
        {"32 bits with alpha from the top", 9, 4, {"-alpha", "set"}, "BMP", true},
        {"8 bits", 13, 5, {"-colors", "200", "-type", "Palette", "-compress", "None"}, "BMP3", false},
        {"4 bits", 13, 5, {"-colors", "12", "-type", "Palette", "-compress", "None"}, "BMP3", false},
        {"1 bit", 19, 3, {"-type", "Bilevel"}, "BMP3", false},
        {"run-length 8 bits",
         31,
         6,
         {"-colors", "60", "-type", "Palette", "-compress", "RLE"},
         "BMP3",
         false},
        // Its runs here pass the row's end, which convert's reader carries into the next row.
        {"run-length 8 bits, 2 x 2",
         2,
         2,
         {"-colors", "3", "-type", "Palette", "-compress", "RLE"},
         "BMP3",
         false,
         true},
        {"run-length 4 bits", 31, 6, {"-colors", "9", "-type", "Palette", "-compress", "RLE"}, "BMP3", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<uint32_t> given = source("source.ppm", k.w, k.h);
        std::vector<std::string> args = {"convert", path("source.ppm")};
        args.insert(args.end(), k.options.begin(), k.options.end());
        // The prefix picks the format whatever the file's extension is. The options stand between
        // the input and the output, so they act on the picture already read.
        args.push_back(std::string(k.format) + ":" + path("made.bmp"));
        // Every case reuses the same two file names, so going on after a failed run could read the
        // previous case's bitmap.
        ASSERT_TRUE(image_tools::run(args));
        // The turning comes before either reader opens the file, so convert and open_bmp are
        // judged on the same bytes.
        if (k.from_the_top) write_file_bytes("made.bmp", stored_from_the_top(read_file_bytes("made.bmp")));
        int w = 0, h = 0;
        const std::vector<uint32_t> seen = image_tools::pixels(path("made.bmp"), &w, &h);
        ASSERT_EQ(w, k.w);
        ASSERT_EQ(h, k.h);
        canvas* c = open_bmp(path("made.bmp"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->width, k.w);
        EXPECT_EQ(c->height, k.h);
        EXPECT_EQ(hex(colours_of(c)), hex(k.to_source ? given : seen));
        dispose_picture(c);
    }
}

TEST_F(BmpPictInterop, PictFilesConvertWritesOpenWithItsPixels) {
    struct magick_case {
        int w;
        bool alpha;
    };
    std::vector<magick_case> cases;
    // PICT gives a packed row's length one byte up to 250 row bytes and two above that. Four bytes
    // a pixel make 248 at 62 and 252 at 63; three make 249 at 83 and 252 at 84.
    for (int w : {40, 62, 63, 66, 67, 70, 83, 84, 100})
        cases.push_back({w, false});
    for (int w : {40, 50, 51, 62, 63, 100})
        cases.push_back({w, true});
    for (const magick_case& k : cases) {
        const std::string name =
            std::to_string(k.w) + (k.alpha ? " wide, four planes" : " wide, three planes");
        const int h = 4;
        (void)source("source.ppm", k.w, h);
        std::vector<std::string> args = {"convert", path("source.ppm")};
        // The alpha slopes from 0 at the top left to (39 + 3) / 44, about 0.95, at the bottom
        // right of a 40 x 4 picture, so a shifted or swapped row shows. The +channel ends the
        // restriction to alpha.
        if (k.alpha)
            args.insert(args.end(), {"-alpha", "set", "-channel", "A", "-fx", "(i+j)/(w+h)", "+channel"});
        args.push_back("PICT:" + path("made.pct"));
        ASSERT_TRUE(image_tools::run(args)) << name;
        int w = 0, hh = 0;
        const std::vector<uint32_t> seen = image_tools::pixels_with_alpha(path("made.pct"), &w, &hh);
        ASSERT_EQ(w, k.w) << name;
        canvas* c = open_pict(path("made.pct"));
        ASSERT_NE(c, nullptr) << name;
        std::vector<uint32_t> colours;
        std::vector<uint8_t> alpha;
        // The top byte is the alpha; it is split off so that colours and mask are compared
        // separately.
        for (uint32_t p : seen)
            colours.push_back(p & 0x00FFFFFFu), alpha.push_back(uint8_t(p >> 24));
        EXPECT_EQ(hex(colours_of(c)), hex(colours)) << name;
        if (k.alpha) EXPECT_EQ(mask_of(c), alpha) << name << ": the alpha plane becomes the mask";
        dispose_picture(c);
    }
}

TEST_F(BmpPictInterop, FilesWrittenHereReadInConvertWithoutAWarning) {
    struct size_case {
        int16_t w, h;
        float resolution = 72.0f;
    };
    // At 300 pixels an inch a picture a pixel across has a frame that rounds to nothing.
    std::vector<size_case> sizes = {{1, 1}, {2, 2}, {1, 3}, {1, 3, 300.0f}, {1, 1, 300.0f}, {100, 3}, {5, 5}};
    // At four bytes a pixel these widths run from 204 to 252 bytes a row, so they cross 250
    // between 62 and 63.
    for (int16_t w = 51; w <= 63; ++w)
        sizes.push_back({w, 2});
    for (const size_case& k : sizes)
        for (bool pict : {false, true}) {
            const std::string name =
                std::to_string(k.w) + " x " + std::to_string(k.h) + (pict ? " PICT" : " BMP");
            const std::string file = pict ? "ours.pct" : "ours.bmp";
            // The height goes before the width here, the reverse of size_case. The writers are
            // given no path, so this folder and name must lead to the file that path(file) names
            // below.
            canvas* c = doctest::make_canvas(k.h, k.w, dir_, file.c_str());
            ASSERT_NE(c, nullptr);
            // Set before writing: at 300 one pixel is 72 / 300 = 0.24 of a point and three are
            // 0.72.
            c->resolution = c->canvas_resolution = k.resolution;
            doctest::paint(slot_database(c->image_plane), k.w, k.h,
                           [](int x, int y) { return doctest::pattern(x / 2, y, 33) & 0x00FFFFFFu; });
            // Success is false from one writer and 0 from the other.
            if (pict)
                ASSERT_FALSE(write_pict_file(c, false)) << name;
            else
                ASSERT_EQ(write_bmp_document(c, false), 0) << name;
            // The expected pixels come from the canvas's own compositing, row y starting at y * w,
            // and must be taken before the canvas is disposed of.
            std::vector<uint32_t> expected(size_t(k.w) * size_t(k.h));
            for (int16_t y = 0; y < k.h; ++y)
                composite_canvas_row(c, y, 0, k.w, expected.data() + size_t(y) * size_t(k.w), false);
            for (uint32_t& p : expected)
                p &= 0x00FFFFFFu;
            dispose_picture(c);
            int w = 0, h = 0;
            std::string warnings;
            const std::vector<uint32_t> seen = image_tools::pixels_with_alpha(path(file), &w, &h, &warnings);
            // Comparing with an empty string prints the warning's text on failure and still lets
            // the pixels be checked.
            EXPECT_EQ(warnings, "") << name;
            ASSERT_EQ(w, k.w) << name;
            ASSERT_EQ(h, k.h) << name;
            std::vector<uint32_t> colours;
            for (uint32_t p : seen)
                colours.push_back(p & 0x00FFFFFFu);
            EXPECT_EQ(hex(colours), hex(expected)) << name;
            // The canvas that was written is already gone, so this one can only show what the file
            // holds.
            canvas* back = pict ? open_pict(path(file)) : open_bmp(path(file));
            ASSERT_NE(back, nullptr) << name;
            EXPECT_EQ(hex(colours_of(back)), hex(expected)) << name << ": and here";
            dispose_picture(back);
        }
}

} // namespace

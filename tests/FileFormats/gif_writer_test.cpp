// Saving GIF files: canvases of 2 and 256 colours, interlaced and transparent, written through the save
// dispatcher and read back by another program and by the program's own reader; code streams at their
// edges (a uniform picture that fills the string store, two-colour palettes); the colour reducer's
// palettes and inverse tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileFormats/color_histogram.h"
#include "FileFormats/color_reduction.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_reader.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/tiff_reader.h"
#include "FileFormats/tiff_writer.h"
#include "Controls/progress_display.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "image_file_fixture.h"
#include "native_test_support.h"
#include "support/image_tools.h"

using namespace imagefiles;

namespace {

// Colours whose channels lie at the middle of a histogram cell away from its corners: the reducer gives
// them back exactly while there are no more of them than palette entries.
uint32_t cell_colour(int i) {
    const uint32_t r = uint32_t(1 + i % 29), g = uint32_t(1 + (i / 29) % 29), b = uint32_t(2 + (i * 7) % 28);
    return (r * 8 + 4) << 16 | (g * 8 + 4) << 8 | (b * 8 + 4);
}

class GifWriter : public ImageFileFixture {
  protected:
    void SetUp() override {
        ImageFileFixture::SetUp();
        kept = gif_options;
        gif_options = gif_options_record{};
    }
    void TearDown() override {
        gif_options = kept;
        ImageFileFixture::TearDown();
    }
    canvas* make(int16_t height, int16_t width, const char* name, const std::function<uint32_t(int, int)>& fn) {
        canvas* c = doctest::make_canvas(height, width, dir_, name);
        doctest::paint(slot_database(c->image_plane), width, height, fn);
        set_canvas_type_index(c, kTypeGIF);
        return c;
    }
    canvas* read_back(const std::string& name) {
        return read_with(path(name), [](TQXFile* f, const FSSpec& spec) { return read_gif(f, spec, false, false); });
    }
    gif_options_record kept;
};

TEST_F(GifWriter, SavedCanvasesOpenWithTheirPixels) {
    const struct {
        const char* what;
        int16_t bits;
        int colours; // distinct colours painted
        bool interlace, transparent, dither;
        const char* version;
        const char* identified; // format, size, depth and colours as another program reads them
    } rows[] = {
        {"two colours", 1, 2, false, false, false, "GIF87a", "GIF 37 23 8"},
        {"256 colours", 8, 256, false, false, false, "GIF87a", "GIF 37 23 8"},
        {"interlaced", 6, 50, true, false, false, "GIF89a", "GIF 37 23 8"},
        {"transparent", 4, 15, false, true, false, "GIF89a", "GIF 37 23 8"},
        {"interlaced and dithered", 8, 200, true, false, true, "GIF89a", "GIF 37 23 8"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t width = 37, height = 23;
        // The left columns are outside the selection when transparent (top byte 0xff).
        auto pixel = [&](int x, int y) {
            const uint32_t top = r.transparent && x < 5 ? 0xFF000000u : 0;
            return top | cell_colour((x * 3 + y * 7) % r.colours);
        };
        nativetest::document_holder doc(make(height, width, "Saved.gif", pixel));
        gif_options.bits = r.bits;
        gif_options.interlace = r.interlace;
        gif_options.transparent = r.transparent;
        gif_options.dither = r.dither;
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        const Bytes b = read_file_bytes("Saved.gif");
        ASSERT_GT(b.size(), 20u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 6), r.version);
        EXPECT_EQ(b[10] & 7, r.bits - 1) << "the global table's size";
        EXPECT_EQ(b[b.size() - 1], 0x3B);
        EXPECT_EQ(b[b.size() - 2], 0x00);
        std::vector<uint32_t> source(size_t(width) * height), seen_by_us;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                source[size_t(y) * width + x] = pixel(x, y);
        {
            nativetest::document_holder back(read_back("Saved.gif"));
            ASSERT_NE(back.c, nullptr);
            seen_by_us = pixels_of(back.c);
        }
        for (size_t i = 0; i < source.size(); ++i) {
            if (r.transparent && (source[i] >> 24) == 0xFF) {
                EXPECT_EQ(seen_by_us[i] >> 24, 0xFFu) << "outside the selection: transparent, at " << i;
                continue;
            }
            if (!r.dither) {
                EXPECT_EQ(seen_by_us[i] & 0xFFFFFF, source[i] & 0xFFFFFF) << i;
            }
        }
        if (!image_tools::have_imagemagick()) continue;
        std::filesystem::copy_file(path("Saved.gif"), image_tools::kept_file("written.gif"),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(image_tools::identify(path("Saved.gif"), "%m %w %h %z"), r.identified);
        EXPECT_EQ(image_tools::identify(path("Saved.gif"), "%[interlace]"), r.interlace ? "GIF" : "None");
        int w = 0, h = 0;
        const std::vector<uint32_t> theirs = image_tools::pixels(path("Saved.gif"), &w, &h);
        ASSERT_EQ(theirs.size(), source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            if (r.transparent && (source[i] >> 24) == 0xFF) continue;
            EXPECT_EQ(theirs[i], seen_by_us[i] & 0xFFFFFF) << "both readers see the same colours, at " << i;
        }
        if (r.transparent) {
            EXPECT_EQ(image_tools::identify(path("Saved.gif"), "%A"), "True") << "the file has a transparent colour";
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(GifWriter, TheCodeStreamAtItsEdges) {
    const struct {
        const char* what;
        int16_t width, height, bits;
        std::function<uint32_t(int, int)> pixel;
    } rows[] = {
        // Strings grow until the string store runs low: a clear code follows and the table starts again.
        {"uniform, 8 bits", 1024, 520, 8, [](int, int) { return cell_colour(3); }},
        {"four colours in blocks", 200, 90, 2, [](int x, int y) { return cell_colour((x / 7 + y / 5) % 4); }},
        // Many different strings: the table reaches its last code.
        {"noise of 256 colours", 300, 200, 8, [](int x, int y) { return cell_colour(int(doctest::pattern(x, y, 4) % 256)); }},
        {"two colours in stripes", 61, 40, 1, [](int x, int y) { return cell_colour(((x / 3) ^ y) & 1); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        nativetest::document_holder doc(make(r.height, r.width, "Edge.gif", r.pixel));
        gif_options.bits = r.bits;
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        nativetest::document_holder back(read_back("Edge.gif"));
        ASSERT_NE(back.c, nullptr);
        const std::vector<uint32_t> seen = pixels_of(back.c);
        std::vector<uint32_t> source;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                source.push_back(0xFF000000u | r.pixel(x, y));
        EXPECT_TRUE(seen == source) << "the program's reader decodes every index";
        if (!image_tools::have_imagemagick()) continue;
        int w = 0, h = 0;
        std::vector<uint32_t> theirs = image_tools::pixels(path("Edge.gif"), &w, &h);
        for (uint32_t& p : theirs) p |= 0xFF000000u;
        EXPECT_TRUE(theirs == source) << "and so does another program's";
    }
}

TEST_F(GifWriter, AFailedSaveLeavesTheOldFileWhole) {
    nativetest::document_holder doc(make(20, 30, "Kept.gif", [](int x, int y) { return cell_colour(x + y); }));
    gif_options.bits = 8;
    const Bytes old = {'o', 'l', 'd'};
    // Each allocation of the save refused in turn, until the save needs none that is refused.
    int failures = 0;
    for (int32_t failing = 1; failing < 200; ++failing) {
        write_file_bytes("Kept.gif", old);
        set_memory_fail_countdown(failing);
        const int16_t result = save_gif(doc.c, false);
        set_memory_fail_countdown(0);
        if (result == 0) break;
        ++failures;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(read_file_bytes("Kept.gif"), old) << "allocation " << failing;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
            << "no temporary file is left, allocation " << failing;
    }
    EXPECT_GT(failures, 0);
    EXPECT_NE(read_file_bytes("Kept.gif"), old) << "the save that could allocate replaced the file";
}

TEST(GifCoder, PackedStringsUnpackToTheirSymbols) {
    const std::vector<uint8_t> symbols = {3, 0, 1, 2, 3, 3, 1};
    for (int16_t bits : {2, 3, 5, 8}) {
        uint8_t packed[16] = {}, back[16] = {};
        const int32_t n = pack_codes(packed, symbols.data(), bits, int32_t(symbols.size()));
        EXPECT_EQ(n, bits == 8 ? 7 : (7 * bits + 7) / 8);
        unpack_codes(back, packed, bits, int32_t(symbols.size()));
        EXPECT_TRUE(std::equal(symbols.begin(), symbols.end(), back)) << bits;
    }
}

// The code stream of an image coded row by row, as the writer codes it: its length and an FNV-1a hash of
// its bytes.
struct coded_stream {
    size_t length = 0;
    uint32_t hash = 2166136261u;
    bool ok = true;
};

coded_stream code_rows(int32_t width, int32_t height, int16_t bits,
                       const std::function<uint8_t(int, int)>& index) {
    coded_stream c;
    std::vector<uint8_t> row(size_t(width) + kGifRowHeadroom), out(size_t(2 * width) + 300);
    for (int y = 0; y < height && c.ok; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(kGifRowHeadroom + x)] = index(x, y);
        int32_t n = 0;
        c.ok = lzw_encode_row(row.data() + kGifRowHeadroom, width, out.data(), &n, bits, y == 0,
                              y == height - 1);
        for (int32_t i = 0; i < n; ++i)
            c.hash = (c.hash ^ out[size_t(i)]) * 16777619u;
        c.length += size_t(n);
    }
    return c;
}

// The bytes the coder writes, held to those it wrote before its string table was made faster: every
// string is found where it was, the table starts again at the same codes, the widths grow at the same
// codes.
TEST(GifCoder, CodeStreamsStayAsTheyWere) {
    const struct {
        const char* what;
        int32_t width, height;
        int16_t bits;
        std::function<uint8_t(int, int)> index;
        size_t length;
        uint32_t hash;
    } rows[] = {
        {"uniform: the string store runs low", 1024, 520, 8, [](int, int) { return uint8_t(3); }, 1511,
         0x36EA9852u},
        {"bands with grain", 4096, 64, 8,
         [](int x, int y) {
             return uint8_t(x / 23 + y / 17 + ((uint32_t(x * 7 + y * 13) * 2654435761u) >> 31));
         },
         128114, 0xF009AFD3u},
        {"noise: the table reaches its last code", 300, 200, 8,
         [](int x, int y) { return uint8_t((uint32_t(x * 131 + y * 7919) * 2654435761u) >> 24); }, 26998,
         0xE5F9BEAEu},
        {"four colours in blocks", 201, 90, 2, [](int x, int y) { return uint8_t((x / 7 + y / 5) % 4); },
         1099, 0x25D89026u},
        {"two colours in stripes, odd width", 61, 40, 2,
         [](int x, int y) { return uint8_t(((x / 3) ^ y) & 1); }, 165, 0x8D1B00FFu},
        {"five bits, one row", 999, 1, 5, [](int x, int) { return uint8_t((x * x / 97) % 32); }, 796,
         0xD066ABF3u},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const coded_stream got = code_rows(r.width, r.height, r.bits, r.index);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.length, r.length);
        EXPECT_EQ(got.hash, r.hash);
    }
}

TEST(ColorReduction, PalettesAndInverseTables) {
    doctest::ensure_library();
    const struct {
        const char* what;
        std::vector<uint32_t> colours;
        int16_t n;
        std::vector<uint32_t> palette; // entries 0.. as 0xRRGGBB
    } rows[] = {
        {"one colour in the first cell of every channel is black", {0x030201}, 2, {0x000000}},
        {"one colour in the last cell of every channel is white", {0xFCFDFE}, 2, {0xFFFFFF}},
        {"one colour elsewhere: its cell's centre", {0x123456}, 2, {0x143454}},
        {"two colours, two entries", {0x2C4C6C, 0xA4C4E4}, 2, {0x2C4C6C, 0xA4C4E4}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(alloc_color_histogram(5));
        histogram_add_pixels(r.colours.data(), int32_t(r.colours.size()), 5);
        Handle table = new_palette_table(r.n);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(build_reduced_palette(table, 0, r.n, 5));
        free_color_histogram();
        std::set<uint32_t> got, want(r.palette.begin(), r.palette.end());
        for (size_t i = 0; i < r.palette.size(); ++i) {
            const color_spec& e = table_of(table)->table[i];
            got.insert(uint32_t(e.red >> 8) << 16 | uint32_t(e.green >> 8) << 8 | uint32_t(e.blue >> 8));
        }
        EXPECT_EQ(got, want);
        Handle inverse = nullptr;
        ASSERT_TRUE(build_inverse_table(table, &inverse, 5));
        EXPECT_EQ(get_handle_size(inverse), 32768 + 268);
        for (uint32_t c : r.colours) {
            uint8_t index = 0;
            map_row_direct(&c, &index, 1, inverse);
            const color_spec& e = table_of(table)->table[index];
            const uint32_t mapped = uint32_t(e.red >> 8) << 16 | uint32_t(e.green >> 8) << 8 | uint32_t(e.blue >> 8);
            EXPECT_TRUE(want.count(mapped)) << std::hex << c;
        }
        free_handle(table);
        free_handle(inverse);
    }
}

TEST(ColorReduction, TwoHundredFiftySixColoursFillFromBothEnds) {
    doctest::ensure_library();
    ASSERT_TRUE(alloc_color_histogram(5));
    std::vector<uint32_t> colours;
    for (int i = 0; i < 256; ++i) colours.push_back(cell_colour(i));
    histogram_add_pixels(colours.data(), 256, 5);
    Handle table = new_palette_table(256);
    ASSERT_TRUE(build_reduced_palette(table, 0, 256, 5));
    free_color_histogram();
    std::set<uint32_t> got;
    for (int i = 0; i < 256; ++i) {
        const color_spec& e = table_of(table)->table[i];
        EXPECT_EQ(e.red & 0xFF, 0) << "components are 8-bit values times 256";
        got.insert(uint32_t(e.red >> 8) << 16 | uint32_t(e.green >> 8) << 8 | uint32_t(e.blue >> 8));
    }
    EXPECT_EQ(got, std::set<uint32_t>(colours.begin(), colours.end())) << "every colour has its entry";
    free_handle(table);
}

} // namespace

namespace {

// Colours of two pictures counted into the shared histogram give one palette to every export that
// shares it, whatever single-picture palettes are made between; counting shows the first quarter of the
// progress.
TEST_F(GifWriter, TheSharedHistogramGivesExportsOnePalette) {
    nativetest::document_holder first(make(8, 8, "First.gif", [](int x, int) { return x < 4 ? 0xC83214u : 0x1464C8u; }));
    nativetest::document_holder second(make(8, 8, "Second.gif", [](int, int y) { return y < 4 ? 0x33CC66u : 0xF0F000u; }));
    EXPECT_EQ(add_picture_to_shared_histogram(first.c), -1) << "nothing is being collected";
    begin_shared_histogram();
    ASSERT_TRUE(shared_histogram_collecting());
    ASSERT_EQ(add_picture_to_shared_histogram(first.c), 0);
    EXPECT_EQ(progress_last_requested(), 16384) << "a quarter of the progress";
    ASSERT_EQ(add_picture_to_shared_histogram(second.c), 0);
    EXPECT_EQ(color_histogram_total, 128u);
    // A palette of the one picture alone, made while the shared one is collected, takes nothing from it.
    Handle table = nullptr, inverse = nullptr;
    ASSERT_EQ(palette_by_reduction(first.c, 4, &table, &inverse), 0);
    free_handle(table);
    free_handle(inverse);
    ASSERT_TRUE(shared_histogram_collecting()) << "the shared histogram stays";
    EXPECT_EQ(color_histogram_total, 128u);
    gif_options.bits = 2;
    gif_options.shared_palette = 1;
    ASSERT_EQ(save_gif(first.c, false), 0);
    end_shared_histogram();
    EXPECT_FALSE(shared_histogram_collecting());
    // The first picture's file carries the second one's colours too: its global table of four holds a
    // colour near each (the reducer gives a cell's centre or its pixels' mean).
    const Bytes file = read_file_bytes("First.gif");
    ASSERT_GE(file.size(), 13u + 12u);
    ASSERT_EQ(file[10] & 0x87, 0x81) << "a global table of four entries";
    auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    for (uint32_t c : {0xC83214u, 0x1464C8u, 0x33CC66u, 0xF0F000u}) {
        bool found = false;
        for (size_t e = 0; e < 4; ++e) {
            const uint8_t* rgb = file.data() + 13 + 3 * e;
            found = found || (near(rgb[0], int(c >> 16 & 0xFF)) && near(rgb[1], int(c >> 8 & 0xFF)) &&
                              near(rgb[2], int(c & 0xFF)));
        }
        EXPECT_TRUE(found) << std::hex << c;
    }
}

} // namespace

namespace {

// A picture of no more colours than the palette's entries (the transparent entry left aside) is saved
// with its colours exactly, however close they lie (one histogram cell holds many); a picture of more
// is reduced.
TEST_F(GifWriter, ColoursThatFitAreKeptExactly) {
    const uint32_t kGrey[5] = {0x000000, 0x010203, 0x020202, 0x030303, 0x040404}; // one histogram cell
    const struct {
        const char* what;
        int16_t width, height, bits;
        bool transparent, dither, interlace;
        std::function<uint32_t(int, int)> pixel; // top byte 0xff: outside the selection
        bool exact;
    } rows[] = {
        {"pure red, 1x1", 1, 1, 6, false, false, false, [](int, int) { return 0xFF0000u; }, true},
        {"(1,2,3) and black, 2x2, two entries", 2, 2, 1, false, false, false,
         [&](int x, int y) { return kGrey[(x + y) % 2]; }, true},
        {"four colours of one cell, 5x5, four entries", 5, 5, 2, false, false, false,
         [&](int x, int y) { return kGrey[(x + 2 * y) % 4]; }, true},
        {"three colours and the transparent entry, 7x3", 7, 3, 2, true, false, false,
         [&](int x, int y) { return x == 0 ? 0xFF000000u | kGrey[4] : kGrey[(x + y) % 3]; }, true},
        {"one colour and the transparent entry, 3x5", 3, 5, 1, true, false, false,
         [](int x, int y) { return (x + y) % 3 == 0 ? 0xFF0000FFu : 0x010203u; }, true},
        {"dithered and interlaced, 5x9: nothing to diffuse", 5, 9, 2, false, true, true,
         [&](int x, int y) { return kGrey[(x * y) % 4]; }, true},
        {"256 colours, 17x16", 17, 16, 8, false, false, false,
         [](int x, int y) {
             const uint32_t i = uint32_t(y * 17 + x) % 256;
             return i << 16 | (255 - i) << 8 | (i * 7 & 0xFF);
         },
         true},
        {"five colours of one cell for four entries are reduced", 5, 5, 2, false, false, false,
         [&](int x, int y) { return kGrey[(x + y) % 5]; }, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        nativetest::document_holder doc(make(r.height, r.width, "Exact.gif", r.pixel));
        gif_options.bits = r.bits;
        gif_options.transparent = r.transparent;
        gif_options.dither = r.dither;
        gif_options.interlace = r.interlace;
        ASSERT_EQ(save_gif(doc.c, false), 0);
        nativetest::document_holder back(read_back("Exact.gif"));
        ASSERT_NE(back.c, nullptr);
        const std::vector<uint32_t> seen = pixels_of(back.c);
        ASSERT_EQ(seen.size(), size_t(r.width) * r.height);
        size_t different = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const uint32_t want = r.pixel(x, y), got = seen[size_t(y) * r.width + x];
                if ((want >> 24) == 0xFF) {
                    EXPECT_EQ(got >> 24, 0xFFu) << "transparent at " << x << "," << y;
                    continue;
                }
                different += (got & 0xFFFFFF) != want;
            }
        if (r.exact)
            EXPECT_EQ(different, 0u) << "every colour as it was";
        else
            EXPECT_GT(different, 0u) << "the colours are reduced";
    }
}

// A large picture of few colours is saved exactly too.
TEST_F(GifWriter, ALargePictureOfFewColoursIsKeptExactly) {
    const int16_t width = 4000, height = 3000;
    auto pixel = [](int x, int y) {
        return (x / 1000 + y / 1000) % 3 == 0 ? 0x010203u : (x / 1000) % 2 ? 0xFF0000u : 0u;
    };
    // Painted a row at a time: the rows of a band of 1000 are alike.
    nativetest::document_holder doc(new_canvas(height, width, nullptr, 0x00FFFFFF, false));
    ASSERT_NE(doc.c, nullptr);
    ASSERT_EQ(path_to_folder(dir_, &doc.c->file_volume, &doc.c->file_directory), noErr);
    doc.c->file_name[0] = 9;
    std::memcpy(doc.c->file_name + 1, "Large.gif", 9);
    std::vector<uint32_t> band(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        if (y % 1000 == 0)
            for (int x = 0; x < width; ++x)
                band[size_t(x)] = pixel(x, y);
        slot_database(doc.c->image_plane)->pb_put(y, 0, width, band.data());
    }
    gif_options.bits = 2;
    ASSERT_EQ(save_gif(doc.c, false), 0);
    nativetest::document_holder back(read_back("Large.gif"));
    ASSERT_NE(back.c, nullptr);
    ASSERT_EQ(back.c->width, width);
    ASSERT_EQ(back.c->height, height);
    std::vector<uint32_t> line(static_cast<size_t>(width));
    size_t different = 0;
    for (int16_t y = 0; y < height; y = int16_t(y + 7)) {
        slot_database(back.c->image_plane)->pb_get(y, 0, width, line.data());
        for (int x = 0; x < width; ++x)
            different += (line[size_t(x)] & 0xFFFFFF) != pixel(x, y);
    }
    EXPECT_EQ(different, 0u);
}

// A picture opened with transparency keeps it: its mask channel (not the selection) says which pixels
// are transparent when it is saved as GIF, also without the dialog and with the option off, and it goes
// into a TIFF file as the extra sample.
TEST_F(GifWriter, APictureOpenedWithTransparencyKeepsIt) {
    const int16_t width = 6, height = 4;
    auto pixel = [](int x, int y) {
        return (x + y) % 3 == 0 ? 0xFF000000u | 0xC0C0C0u : x < 3 ? 0x102030u : 0x405060u;
    };
    {
        nativetest::document_holder doc(make(height, width, "Clear.gif", pixel));
        gif_options.bits = 2;
        gif_options.transparent = 1;
        ASSERT_EQ(save_gif(doc.c, false), 0);
    }
    std::vector<uint8_t> opacity;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            opacity.push_back((pixel(x, y) >> 24) == 0xFF ? 0 : 255);
    nativetest::document_holder opened(read_back("Clear.gif"));
    ASSERT_NE(opened.c, nullptr);
    ASSERT_EQ(mask_of(opened.c), opacity);
    EXPECT_EQ(gif_transparency_mask(opened.c), first_mask_of(opened.c));
    // Saved again with the option off and no dialog: the same pixels are transparent.
    gif_options = gif_options_record{};
    opened.c->file_name[0] = 9;
    std::memcpy(opened.c->file_name + 1, "Again.gif", 9);
    ASSERT_EQ(save_gif(opened.c, false), 0);
    EXPECT_EQ(gif_options.transparent, 0) << "the option stays as it was";
    {
        nativetest::document_holder again(read_back("Again.gif"));
        ASSERT_NE(again.c, nullptr);
        EXPECT_EQ(mask_of(again.c), opacity);
        EXPECT_EQ(hex(pixels_of(again.c)), hex(pixels_of(opened.c))) << "colours exact, transparency kept";
    }
    // As TIFF: the mask is the extra sample, read back as the same mask.
    opened.c->file_name[0] = 9;
    std::memcpy(opened.c->file_name + 1, "Clear.tif", 9);
    ASSERT_EQ(write_tiff_document(opened.c, true, false), 0);
    {
        nativetest::document_holder tiff(read_with(path("Clear.tif"), [](TQXFile* f, const FSSpec& spec) {
            return read_tiff_document(f, spec, false, false);
        }));
        ASSERT_NE(tiff.c, nullptr);
        EXPECT_EQ(mask_of(tiff.c), opacity);
    }
    // The mask, not the selection, decides: a mask made opaque everywhere leaves nothing transparent.
    std::vector<uint32_t> opaque(size_t(width), 0);
    for (int16_t y = 0; y < height; ++y)
        slot_database(gif_transparency_mask(opened.c)->plane)
            ->pb_put_mask(y, 0, width, opaque.data(), 3, true);
    opened.c->file_name[0] = 10;
    std::memcpy(opened.c->file_name + 1, "Opaque.gif", 10);
    ASSERT_EQ(save_gif(opened.c, false), 0);
    nativetest::document_holder all(read_back("Opaque.gif"));
    ASSERT_NE(all.c, nullptr);
    EXPECT_EQ(mask_of(all.c), std::vector<uint8_t>(opacity.size(), 255));
}

} // namespace

// Windows bitmaps: canvases saved as 24-bit bitmaps as another program reads them, the bitmaps another
// program writes opened with its pixels, the refused kinds with their messages, and damaged files cut at
// every length or changed byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/bmp_files.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "native_test_support.h"
#include "support/image_tools.h"
#include "support/layer_frame.h"
#include "support/numbered_messages.h"

namespace {

// The picture the save tests paint. The expected pixels are worked out again from x and y, not
// read back from the painted canvas. SavedCanvasesOfOddWidths compares them unmasked with pixels
// whose top byte is 0, so the pattern has to leave that byte 0.
uint32_t bitmap_test_pixel(int x, int y) {
    return doctest::pattern(x, y, 9);
}

// Writes the low byte first: 2835 (0x0B13) in 4 bytes becomes 13 0B 00 00, and a height of -8 cast
// to unsigned becomes F8 FF FF FF. It overwrites in place and checks no bounds, so the string must
// already reach at + bytes.
void put_le(std::string& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

// A bitmap made by hand: headers, a grey palette for 4 and 8 bits, rows of zero bytes.
std::string hand_made_bitmap(int width, int height, int bits, int compression = 0, int planes = 1) {
    // Stored rows are padded to a multiple of 4 bytes: 9 pixels at 4 bits need 5 bytes and take 8,
    // 5 pixels at 24 bits need 15 and take 16.
    const int row = bits == 4   ? ((width + 1) / 2 + 3) & ~3
                    : bits == 8 ? (width + 3) & ~3
                                : (bits * width / 8 + 3) & ~3;
    // Four bytes for each of the 2^bits entries: 64 bytes at 4 bits, 1024 at 8 bits, none at 24 or
    // 32.
    const int palette = bits <= 8 ? 4 << bits : 0;
    // A negative height marks rows stored from the top. Its magnitude sizes the file here, while
    // the signed value itself goes into the header below.
    const int rows = height < 0 ? -height : height;
    std::string b(size_t(54 + palette + row * rows), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 2, uint32_t(b.size()), 4);
    // The pixel data begin after the 14-byte file header, the 40-byte information header and the
    // palette. Bytes 38 to 45, the pixels per metre, are left 0, which HeadersThatAreRefused uses
    // for its resolution check.
    put_le(b, 10, uint32_t(54 + palette), 4);
    put_le(b, 14, 40, 4);
    put_le(b, 18, uint32_t(width), 4);
    put_le(b, 22, uint32_t(height), 4);
    put_le(b, 26, uint32_t(planes), 2);
    put_le(b, 28, uint32_t(bits), 2);
    put_le(b, 30, uint32_t(compression), 4);
    // A grey ramp: entry 5 is stored as 05 05 05 00. The rows are zero bytes, so in an
    // uncompressed file every pixel picks entry 0, black.
    for (int i = 0; i < palette / 4; ++i)
        put_le(b, size_t(54 + 4 * i), uint32_t(i) * 0x010101u, 4);
    return b;
}

// Gives each test its own folder on disk, reached both as a path (put, bytes_of) and as a volume
// and directory number (spec_of). Files go in through put or a real save, come back through open
// or shown_opening, and pixels_of turns the canvas into a plain list to compare.
class BitmapFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        frame.start();
        folder = doctest::make_temp_folder("bmp_files");
        // The engine names files by volume and directory number, so the folder's path is turned
        // into that pair once; spec_of and the size queries build on it.
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        set_alerts_silenced(true);
    }
    // The folder goes last, after the frame has stopped, and takes with it whatever the test
    // wrote, strings.rsr included.
    void TearDown() override {
        set_alerts_silenced(false);
        frame.stop();
        std::filesystem::remove_all(folder);
    }
    FSSpec spec_of(const std::string& name) {
        FSSpec s{};
        Str255 n{};
        set_pstring(n, name);
        FSMakeFSSpec(volume, dir, n, &s);
        return s;
    }
    // Replaces an earlier file of the same name, which the loops rely on as they reuse one name.
    // The stream is a temporary, so it is closed and its bytes are written out by the end of the
    // statement, before the caller opens the file.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), long(bytes.size()));
    }
    // A file that can't be opened gives an empty string, so callers check the size before they
    // index into the bytes.
    std::string bytes_of(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opens the file through the open flow; the canvas or null, and the message shown (0 none).
    canvas* open(const std::string& name, int16_t* message, bool layer_pixels = false) {
        // With alerts silenced, a message is noticed by the beep count having moved. The result is
        // therefore just 1 or 0; shown_opening is the one that tells which message it was.
        const uint32_t beeps = beep_count();
        canvas* c = nullptr;
        int16_t index = 0;
        (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, layer_pixels, true);
        *message = beep_count() != beeps ? 1 : 0;
        return c;
    }
    // Opens the file through the open flow; the message of string list 1 it shows (0 none).
    int shown_opening(const std::string& name, nativetest::document_holder* back) {
        // The canvas is written over whatever the holder had, so callers pass a holder made with
        // nullptr. After a refusal c is still null and the holder stays empty.
        canvas* c = nullptr;
        const int shown = numbered_messages::shown_by(folder + "/strings.rsr", [&] {
            int16_t index = 0;
            (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, false, true);
        });
        back->c = c;
        return shown;
    }
    // Rows run from the top, with pixel (x, y) at index y * width + x, the same order in which the
    // tests build their expected pixels.
    std::vector<uint32_t> pixels_of(canvas* c) {
        std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
        for (int y = 0; y < c->height; ++y)
            slot_database(c->image_plane)
                ->pb_get(int16_t(y), 0, c->width, out.data() + size_t(y) * size_t(c->width));
        return out;
    }

    layer_frame frame;
    std::string folder;
    int16_t volume = 0;
    int32_t dir = 0;
};

TEST_F(BitmapFiles, SavedCanvasesOfOddWidths) {
    // Pixels per metre are the resolution divided by 0.0254 and rounded: 72 gives 2834.6, so 2835,
    // and 150 gives 5905.5, so 5906. Row bytes are 3 per pixel rounded up to 4: 1 wide takes 4, 7
    // wide takes 24, and 64 wide needs no padding at 192.
    const struct {
        int16_t width, height;
        float resolution;
        uint32_t per_metre;
        uint32_t row_bytes;
    } cases[] = {{1, 3, 72.0f, 2835, 4},
                 {5, 5, 300.0f, 11811, 16},
                 {7, 6, 72.0f, 2835, 24},
                 {64, 9, 150.0f, 5906, 192}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height);
        nativetest::document_holder doc(doctest::make_canvas(k.height, k.width, folder, "Saved.bmp"));
        doctest::paint(slot_database(doc.c->image_plane), k.width, k.height, bitmap_test_pixel);
        doc.c->resolution = k.resolution;
        set_canvas_type_index(doc.c, kTypeBMP);
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        const std::string b = bytes_of("Saved.bmp");
        // Exactly the two headers and the padded rows, with no palette and nothing after them: the
        // 1 x 3 canvas makes 54 + 4 * 3 = 66 bytes.
        ASSERT_EQ(b.size(), 54 + size_t(k.row_bytes) * size_t(k.height));
        // The low two bytes of the horizontal pixels per metre are enough here, as the largest
        // value in the table, 11811, fits in 16 bits.
        EXPECT_EQ(uint8_t(b[38]) | uint8_t(b[39]) << 8, int(k.per_metre));
        std::vector<uint32_t> source;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                source.push_back(bitmap_test_pixel(x, y));
        // The outside reading is an extra. Without ImageMagick the size, the resolution field and
        // the reopening below are still checked.
        if (image_tools::have_imagemagick()) {
            // Each case copies to the same name, so an existing copy has to be overwritten or the
            // second case would throw.
            std::filesystem::copy_file(folder + "/Saved.bmp", image_tools::kept_file("written.bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
            EXPECT_EQ(image_tools::identify(folder + "/Saved.bmp", "%m %w %h %z"),
                      "BMP3 " + std::to_string(k.width) + " " + std::to_string(k.height) + " 8");
            int w = 0, h = 0;
            EXPECT_EQ(image_tools::pixels(folder + "/Saved.bmp", &w, &h), source);
        }
        int16_t message = 0;
        {
            // Opened with layer_pixels set, the pixels come back with top byte 0 and match the
            // source as it is. The other tests open without it and expect 0xFF there.
            nativetest::document_holder back(open("Saved.bmp", &message, true));
            ASSERT_NE(back.c, nullptr);
            EXPECT_EQ(pixels_of(back.c), source) << "layer pixels: top byte 0";
            // The trip through whole pixels per metre shifts the value slightly: 2835 * 0.0254 is
            // 72.009, so an exact comparison would fail.
            EXPECT_NEAR(back.c->resolution, k.resolution, 0.05f);
            EXPECT_EQ(canvas_type_index(back.c), kTypeBMP);
        }
    }
    // All the cases save to Saved.bmp, so that one entry is what the folder may hold after the
    // loop.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(BitmapFiles, FilesAnotherProgramWrote) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    // 33 pixels of 3 bytes make 99, so the source file itself has a padding byte in each row.
    nativetest::document_holder doc(doctest::make_canvas(21, 33, folder, "Source.bmp"));
    doctest::paint(slot_database(doc.c->image_plane), 33, 21, bitmap_test_pixel);
    set_canvas_type_index(doc.c, kTypeBMP);
    ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
    // Takes the options by value because it puts the command and the source in front of them and
    // the output after them. The prefix, as in BMP3:path, makes ImageMagick write that format
    // whatever the name's ending.
    auto make = [&](std::vector<std::string> options, const std::string& format, const std::string& name) {
        options.insert(options.begin(), {"convert", folder + "/Source.bmp"});
        options.push_back(format + ":" + folder + "/" + name);
        image_tools::run(options);
    };
    make({"-type", "TrueColor"}, "BMP3", "t24.bmp");
    make({"-colors", "200", "-type", "Palette", "-compress", "None"}, "BMP3", "p8.bmp");
    make({"-colors", "12", "-type", "Palette", "-compress", "None"}, "BMP3", "p4.bmp");
    make({"-colors", "200", "-type", "Palette", "-compress", "RLE"}, "BMP3", "rle.bmp");
    make({"-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel"}, "BMP", "a32.bmp");
    const struct {
        const char* name;
        int bits;
        bool opens;
    } cases[] = {{"t24.bmp", 24, true},
                 {"p8.bmp", 8, true},
                 {"p4.bmp", 4, true},
                 {"rle.bmp", 8, true},
                 {"a32.bmp", 32, true}};
    for (const auto& k : cases) {
        if (k.opens) continue;
        SCOPED_TRACE(k.name);
        nativetest::document_holder back(nullptr);
        EXPECT_EQ(shown_opening(k.name, &back), kMessageBitmapKindRefused);
        EXPECT_EQ(back.c, nullptr);
    }
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string b = bytes_of(k.name);
        ASSERT_GT(b.size(), 54u);
        // Bytes 28 and 30 are the low bytes of the depth and the compression: 1 is run-length of 8
        // bits, 3 is bit fields. Should ImageMagick choose another kind for some options, the test
        // fails here instead of quietly covering a different reading path.
        EXPECT_EQ(uint8_t(b[28]), k.bits) << "the file is of the kind the row names";
        EXPECT_EQ(uint8_t(b[30]), std::string(k.name) == "rle.bmp"   ? 1
                                  : std::string(k.name) == "a32.bmp" ? 3
                                                                     : 0);
        int16_t message = 0;
        nativetest::document_holder back(open(k.name, &message));
        EXPECT_EQ(back.c != nullptr, k.opens);
        EXPECT_EQ(message != 0, !k.opens) << "refused with message 147";
        if (!back.c) continue;
        int w = 0, h = 0;
        // The reference is ImageMagick's reading of the same converted file, not
        // bitmap_test_pixel, because cutting the picture to 200 or 12 colours changes its pixels.
        std::vector<uint32_t> seen = image_tools::pixels(folder + "/" + k.name, &w, &h);
        for (uint32_t& p : seen)
            p |= 0xFF000000u; // canvas pixels, not selected
        EXPECT_EQ(pixels_of(back.c), seen);
    }
}

// A bitmap of another program's layout, built here: its header size (12, 40, 108 or 124), depth,
// compression and channel masks; height negative for rows stored from the top.
struct bitmap_layout {
    const char* name;
    int header;
    int width, height;
    int bits;
    // 0 is plain rows, 1 run-length of 8 bits, 2 run-length of 4 bits and 3 bit fields;
    // layout_bitmap picks its row writer and mask storage by this value.
    uint32_t compression;
    int entries;       // palette entries stored (1 to 8 bits), also written as the colours used
    uint32_t masks[4]; // red, green, blue, alpha of bit fields (16 and 32 bits)
};

// The masks layout_bitmap falls back on for 32-bit pixels when a layout gives none. The alpha mask
// is 0, so no alpha is written through them.
constexpr uint32_t k888[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};

// Used both for the stored palette and for the expected pixels, so the two can't drift apart. The
// top byte is cleared and callers add 0xFF themselves.
uint32_t layout_entry(int i) {
    return doctest::pattern(i, 0, 5) & 0x00FFFFFFu;
}
// The remainder keeps each index inside the stored palette: with 7 entries, pixel (2, 1) gives 6 +
// 5 + 2 = 13, so entry 6. Call it only for palette layouts, as entries is 0 in the others and
// would divide by zero.
int layout_index(const bitmap_layout& k, int x, int y) {
    return (x * 3 + y * 5 + x * y) % k.entries;
}

// A channel of 8 bits stored in the mask's bits and scaled back, as a reader gives it.
uint32_t through_mask(uint32_t c8, uint32_t mask, uint32_t* stored) {
    // Counts the zero bits below the mask, then the bits in it: 0x7C00 gives shift 10 and width 5.
    // The mask must not be 0, or the first loop wouldn't end; layout_bitmap swaps in k888 or skips
    // alpha in that case.
    int shift = 0;
    uint32_t m = mask;
    while (!(m & 1))
        m >>= 1, ++shift;
    int width = 0;
    while (m >> width)
        ++width;
    // Narrow channels lose their low bits and are scaled back with rounding: 200 in 5 bits is
    // stored as 25 and read as (25 * 255 + 15) / 31 = 206. Wide ones are shifted up and come back
    // unchanged: 200 in 10 bits is stored as 800 and read as 200.
    const uint32_t c = width >= 8 ? c8 << (width - 8) : c8 >> (8 - width);
    *stored |= c << shift;
    return width >= 8 ? c8 : (c * 255 + m / 2) / m;
}

// RLE8 and RLE4 rows: repeats of two or more, literal runs of three or more padded to a 16-bit
// boundary, single pixels as repeats of one.
void run_length_row(std::string& out, const std::vector<int>& idx, bool four) {
    const size_t w = idx.size();
    size_t i = 0;
    if (four) {
        // A literal of three pixels (two bytes), then pairs of pixels, then an odd one left.
        if (w >= 3) {
            // Appended as a list of characters, because a string literal would end at its first
            // zero byte. The three pixels fill two bytes, already a 16-bit boundary, so no padding
            // follows. An 11-pixel row is this literal and then four pairs.
            out += {0, 3, char(idx[0] << 4 | idx[1]), char(idx[2] << 4)};
            i = 3;
        }
        for (; i + 1 < w; i += 2)
            out += {2, char(idx[i] << 4 | idx[i + 1])};
        if (i < w) out += {1, char(idx[i] << 4)};
    } else {
        while (i < w) {
            // The count is stored in one byte, so a run stops at 255 and a longer one goes on as a
            // further run.
            size_t run = 1;
            while (i + run < w && run < 255 && idx[i + run] == idx[i])
                ++run;
            if (run >= 2) {
                out += {char(run), char(idx[i])};
                i += run;
                continue;
            }
            // Stops a literal just before two equal pixels, so that they are written as a repeat.
            // In 1 2 3 3 the literal covers 1 2, and the next round takes 3 3.
            size_t lit = 1;
            while (i + lit < w && lit < 255 && !(i + lit + 1 < w && idx[i + lit] == idx[i + lit + 1]))
                ++lit;
            // After a zero byte the counts 0, 1 and 2 mean end of row, end of picture and jump, so
            // a literal can't be shorter than three pixels. One or two pixels become repeats of
            // one instead, 1 2 being written as 1 1 1 2.
            if (lit >= 3) {
                out += {0, char(lit)};
                for (size_t k = 0; k < lit; ++k)
                    out += char(idx[i + k]);
                if (lit & 1) out += '\0';
            } else {
                for (size_t k = 0; k < lit; ++k)
                    out += {1, char(idx[i + k])};
            }
            i += lit;
        }
    }
    out += {0, 0};
}

// The file and the pixels a reader gives for it (top byte 0xff, canvas pixels).
std::string layout_bitmap(const bitmap_layout& k, std::vector<uint32_t>* expected) {
    const int rows = k.height < 0 ? -k.height : k.height;
    // The 12-byte header differs in three ways below: width and height take 16 bits, palette
    // entries take 3 bytes, and there are no fields for compression, colours used or data size.
    const bool core = k.header == 12;
    const bool fields = k.compression == 3;
    const int entry_bytes = core ? 3 : 4;
    const int palette = k.bits <= 8 ? k.entries * entry_bytes : 0;
    // A 40-byte header has no room for masks, so three of them follow it as 12 more bytes. The
    // 108- and 124-byte headers hold the masks inside. Both places start at offset 54, which is
    // why one loop writes either.
    const int masks_after = fields && k.header == 40 ? 12 : 0;
    // For example 14 + 40 + 12 = 66 for 32 bits with masks after the header, and 14 + 12 + 768 =
    // 794 for 256 colours under the 12-byte header.
    const int data_at = 14 + k.header + masks_after + palette;
    std::string b(size_t(data_at), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 10, uint32_t(data_at), 4);
    put_le(b, 14, uint32_t(k.header), 4);
    if (core) {
        put_le(b, 18, uint32_t(k.width), 2);
        put_le(b, 20, uint32_t(k.height), 2);
        put_le(b, 22, 1, 2);
        put_le(b, 24, uint32_t(k.bits), 2);
    } else {
        put_le(b, 18, uint32_t(k.width), 4);
        put_le(b, 22, uint32_t(k.height), 4);
        put_le(b, 26, 1, 2);
        put_le(b, 28, uint32_t(k.bits), 2);
        put_le(b, 30, k.compression, 4);
        put_le(b, 38, 2835, 4);
        put_le(b, 42, 2835, 4);
        // A palette may be shorter than 2^bits. With 7 colours the pixels begin at 14 + 40 + 28 =
        // 82, which a reader finds only by using the stored count or the data offset.
        put_le(b, 46, k.bits <= 8 ? uint32_t(k.entries) : 0u, 4);
        // The 5-5-5 layout has compression 0 and a 40-byte header, so its masks are not written to
        // the file. They serve only to pack the pixels and work out what the reader should give.
        if (fields || k.header >= 108)
            for (int i = 0; i < (k.header >= 108 ? 4 : 3); ++i)
                put_le(b, size_t(54 + 4 * i), k.masks[i], 4);
        if (k.header >= 108) put_le(b, 70, 0x73524742u, 4); // 'sRGB'
    }
    // Entries are stored blue, green, red; in the 4-byte form the last byte stays 0. The masks
    // after the header need no place in the offset, as palette layouts here don't use bit fields.
    for (int i = 0; i < (k.bits <= 8 ? k.entries : 0); ++i)
        for (int c = 0; c < 3; ++c)
            b[size_t(14 + k.header + i * entry_bytes + c)] = char(layout_entry(i) >> (8 * c));
    expected->assign(size_t(k.width) * size_t(rows), 0);
    // Rounds the row's bits up to whole 32-bit units: 9 pixels of 1 bit take 4 bytes, 7 pixels of
    // 24 bits take (168 + 31) / 32 * 4 = 24.
    const int row_bytes = (k.width * k.bits + 31) / 32 * 4;
    for (int n = 0; n < rows; ++n) {
        const int y = k.height < 0 ? n : rows - 1 - n; // the canvas row of the n-th stored row
        std::string row(size_t(row_bytes), '\0');
        std::vector<int> idx;
        for (int x = 0; x < k.width; ++x) {
            uint32_t& want = (*expected)[size_t(y) * size_t(k.width) + size_t(x)];
            if (k.bits <= 8) {
                const int i = layout_index(k, x, y);
                idx.push_back(i);
                want = layout_entry(i) | 0xFF000000u;
                // Below 8 bits the leftmost pixel sits in the highest bits, and pixels sharing a
                // byte are joined with or. At 4 bits pixel 1 is shifted by 0 into the low half of
                // byte 0; at 1 bit pixel 8 lands in the top bit of byte 1.
                if (k.bits == 8)
                    row[size_t(x)] = char(i);
                else
                    row[size_t(x * k.bits / 8)] |= char(i << (8 - k.bits - (x * k.bits) % 8));
                continue;
            }
            const uint32_t c = doctest::pattern(x, y, 7) & 0x00FFFFFFu;
            if (k.bits == 24) {
                for (int ch = 0; ch < 3; ++ch)
                    row[size_t(3 * x + ch)] = char(c >> (8 * ch));
                want = c | 0xFF000000u;
                continue;
            }
            uint32_t stored = 0;
            // Without masks 32 bits are blue, green, red and a spare byte.
            const uint32_t* masks = k.masks[0] ? k.masks : k888;
            // Each call adds its channel's bits to stored, while its result is the channel as the
            // reader should return it, so rounding in narrow channels is part of the expected
            // pixel.
            const uint32_t r = through_mask(c >> 16 & 0xFF, masks[0], &stored);
            const uint32_t g = through_mask(c >> 8 & 0xFF, masks[1], &stored);
            const uint32_t bl = through_mask(c & 0xFF, masks[2], &stored);
            // Alpha changes with x, so a reader that let it through would miss the expected 0xFF
            // top byte.
            if (k.masks[3])
                (void)through_mask(uint32_t(x * 40) & 0xFF, k.masks[3], &stored); // alpha, not kept
            want = r << 16 | g << 8 | bl | 0xFF000000u;
            for (int ch = 0; ch < k.bits / 8; ++ch)
                row[size_t(x * k.bits / 8 + ch)] = char(stored >> (8 * ch));
        }
        // Run-length rows go straight to the end of the file with their own lengths and no 4-byte
        // padding, so the packed row is left aside for them.
        if (k.compression == 1 || k.compression == 2)
            run_length_row(b, idx, k.compression == 2);
        else
            b += row;
    }
    if (k.compression == 1 || k.compression == 2) b += {0, 1};
    // The lengths are filled in last because run-length data have no size known beforehand. The
    // 12-byte header must be skipped for the data size: its palette starts at byte 26, so a write
    // at 34 would spoil the colours.
    put_le(b, 2, uint32_t(b.size()), 4);
    if (!core) put_le(b, 34, uint32_t(b.size()) - uint32_t(data_at), 4);
    return b;
}

TEST_F(BitmapFiles, LayoutsOfOtherPrograms) {
    constexpr uint32_t k8888[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    constexpr uint32_t k555[4] = {0x7C00u, 0x03E0u, 0x001Fu, 0};
    constexpr uint32_t k565[4] = {0xF800u, 0x07E0u, 0x001Fu, 0};
    constexpr uint32_t k_odd[4] = {0x000003FFu << 20, 0x000003FFu << 10, 0x000003FFu, 0}; // 10 bits a channel
    const bitmap_layout cases[] = {
        {"24 bits, 1 x 1", 40, 1, 1, 24, 0, 0, {}},
        {"24 bits, 2 x 2", 40, 2, 2, 24, 0, 0, {}},
        {"24 bits, 4 x 3", 40, 4, 3, 24, 0, 0, {}},
        {"24 bits, 1 x 1 from the top", 40, 1, -1, 24, 0, 0, {}},
        {"24 bits, 7 x 5 from the top", 40, 7, -5, 24, 0, 0, {}},
        {"8 bits, 3 x 2 from the top, 7 colours", 40, 3, -2, 8, 0, 7, {}},
        {"32 bits, no masks (blue, green, red, alpha)", 40, 5, 3, 32, 0, 0, {}},
        {"32 bits, no masks, from the top", 40, 2, -2, 32, 0, 0, {}},
        {"32 bits, masks after the 40-byte header", 40, 3, 3, 32, 3, 0, {k888[0], k888[1], k888[2], 0}},
        {"32 bits, version 4 header with alpha mask",
         108,
         3,
         2,
         32,
         3,
         0,
         {k8888[0], k8888[1], k8888[2], k8888[3]}},
        {"32 bits, version 5 header with alpha mask",
         124,
         6,
         5,
         32,
         3,
         0,
         {k8888[0], k8888[1], k8888[2], k8888[3]}},
        {"32 bits, version 5 header from the top",
         124,
         1,
         -1,
         32,
         3,
         0,
         {k8888[0], k8888[1], k8888[2], k8888[3]}},
        {"32 bits, 10-bit channels", 40, 4, 2, 32, 3, 0, {k_odd[0], k_odd[1], k_odd[2], 0}},
        {"24 bits, version 5 header", 124, 3, 3, 24, 0, 0, {}},
        {"16 bits, 5-5-5 without masks", 40, 5, 2, 16, 0, 0, {k555[0], k555[1], k555[2], 0}},
        {"16 bits, 5-6-5 masks", 40, 3, 3, 16, 3, 0, {k565[0], k565[1], k565[2], 0}},
        {"16 bits, 5-6-5 in a version 5 header", 124, 2, -2, 16, 3, 0, {k565[0], k565[1], k565[2], 0}},
        {"1 bit, 9 x 3, two colours", 40, 9, 3, 1, 0, 2, {}},
        {"1 bit, 1 x 1", 40, 1, 1, 1, 0, 2, {}},
        {"4 bits, 5 x 2, 16 colours", 40, 5, 2, 4, 0, 16, {}},
        {"4 bits, 1 x 1, 3 colours", 40, 1, 1, 4, 0, 3, {}},
        {"8 bits, 2 x 2, 200 colours", 40, 2, 2, 8, 0, 200, {}},
        {"8 bits, version 5 header, 256 colours", 124, 17, 4, 8, 0, 256, {}},
        {"8 bits, 12-byte header", 12, 6, 4, 8, 0, 256, {}},
        {"1 bit, 12-byte header", 12, 3, 2, 1, 0, 2, {}},
        {"run-length 8 bits", 40, 13, 6, 8, 1, 5, {}},
        {"run-length 8 bits, 1 x 1", 40, 1, 1, 8, 1, 2, {}},
        {"run-length 4 bits", 40, 11, 5, 4, 2, 9, {}},
        {"run-length 4 bits, 2 x 2", 40, 2, 2, 4, 2, 3, {}},
        {"run-length 4 bits, 41 wide", 40, 41, 3, 4, 2, 16, {}},
    };
    // Each layout is checked twice, by opening it fully and by asking for its size alone, since
    // the two answers must agree on width and on the height without its sign.
    for (const bitmap_layout& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<uint32_t> expected;
        put("layout.bmp", layout_bitmap(k, &expected));
        nativetest::document_holder back(nullptr);
        EXPECT_EQ(shown_opening("layout.bmp", &back), 0);
        ASSERT_NE(back.c, nullptr);
        EXPECT_EQ(back.c->width, k.width);
        EXPECT_EQ(back.c->height, k.height < 0 ? -k.height : k.height);
        EXPECT_EQ(pixels_of(back.c), expected);
        file_spec_record spec{volume, dir, {}};
        set_pstring(spec.name, "layout.bmp");
        file_param_block* block = open_file_block_spec(spec, fsRdPerm);
        ASSERT_NE(block, nullptr);
        int32_t height = 0, width = 0;
        get_bmp_size(block, &height, &width);
        EXPECT_EQ(height, k.height < 0 ? -k.height : k.height)
            << "the size query counts rows from the top too";
        EXPECT_EQ(width, k.width);
        (void)close_file_block(block);
    }
}

// Run-length bitmaps with a jump (the pixels passed keep palette entry 0) and an early end.
TEST_F(BitmapFiles, RunLengthJumpsAndEarlyEnd) {
    bitmap_layout k{"jumps", 40, 4, 3, 8, 1, 4, {}};
    std::vector<uint32_t> ignored;
    // Keeps just the headers and the four palette entries, 70 bytes, and drops the generated rows
    // so that hand-written codes can follow.
    std::string b = layout_bitmap(k, &ignored).substr(0, 14 + 40 + 16);
    // Bottom row: two of 1, then a jump of one pixel right and one row up; there one of 2, end of row;
    // then the end of the picture before the top row.
    b += {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 1};
    put_le(b, 2, uint32_t(b.size()), 4);
    put("jumps.bmp", b);
    nativetest::document_holder back(nullptr);
    EXPECT_EQ(shown_opening("jumps.bmp", &back), 0);
    ASSERT_NE(back.c, nullptr);
    const uint32_t e0 = layout_entry(0) | 0xFF000000u, e1 = layout_entry(1) | 0xFF000000u,
                   e2 = layout_entry(2) | 0xFF000000u;
    // Listed from the top row. The end of the picture leaves the top row untouched; the jump goes
    // from x 2 to x 3 one row up, so the middle row has its single 2 at the end; the bottom row
    // keeps its first two pixels.
    EXPECT_EQ(pixels_of(back.c), (std::vector<uint32_t>{e0, e0, e0, e0, e0, e0, e0, e2, e1, e1, e0, e0}));
    // Cut inside the runs: damaged, said so.
    put("cut.bmp", b.substr(0, b.size() - 6));
    // Without its last six bytes the file stops right after the jump, with no end of picture. That
    // must count as damage, unlike the early end above, which is a proper code.
    nativetest::document_holder cut(nullptr);
    EXPECT_EQ(shown_opening("cut.bmp", &cut), 17);
    EXPECT_EQ(cut.c, nullptr);
}

// Canvases saved here open again exactly, at every size down to a pixel and up to 4000 x 3000.
TEST_F(BitmapFiles, SavedCanvasesOpenAgainExactly) {
    const struct {
        int16_t width, height;
    } sizes[] = {{1, 1}, {2, 2}, {1, 7}, {7, 1}, {3, 4}, {4, 4}, {5, 5}, {13, 11}, {4000, 3000}};
    for (const auto& k : sizes) {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height);
        nativetest::document_holder doc(doctest::make_canvas(k.height, k.width, folder, "Round.bmp"));
        // The top byte is masked off because a 24-bit file has no place for it; on opening it
        // comes back as 0xFF, which the comparison adds.
        auto colour = [](int x, int y) {
            return uint32_t(x * 0x010307u ^ y * 0x070301u ^ (x * y) << 3) & 0x00FFFFFFu;
        };
        doctest::paint(slot_database(doc.c->image_plane), k.width, k.height, colour);
        set_canvas_type_index(doc.c, kTypeBMP);
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        nativetest::document_holder back(nullptr);
        EXPECT_EQ(shown_opening("Round.bmp", &back), 0);
        ASSERT_NE(back.c, nullptr);
        ASSERT_EQ(back.c->width, k.width);
        ASSERT_EQ(back.c->height, k.height);
        const std::vector<uint32_t> got = pixels_of(back.c);
        // Mismatches are counted and checked once, as a check for each of the 12 million pixels of
        // the largest size could flood the output.
        size_t wrong = 0;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                wrong += got[size_t(y) * size_t(k.width) + size_t(x)] != (colour(x, y) | 0xFF000000u);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(BitmapFiles, HeadersThatAreRefused) {
    std::string zero_resolution = hand_made_bitmap(5, 5, 24);
    std::string no_signature = hand_made_bitmap(8, 8, 24);
    no_signature[0] = 'X';
    // The run-length row is made of 64 zero bytes, which read as end-of-row codes with no end of
    // picture, and it still has to open. The others that open cover a plain palette, rows from the
    // top, and depths of 1 and 32 bits.
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
        int message; // of string list 1, shown when refused
    } cases[] = {
        {"5 by 5", hand_made_bitmap(5, 5, 8), true, 0},
        {"5 by 5, 4 bits", hand_made_bitmap(5, 5, 4), true, 0},
        {"4 by 100", hand_made_bitmap(4, 100, 24), true, 0},
        {"top-down", hand_made_bitmap(8, -8, 24), true, 0},
        {"no BM", no_signature, false, kMessageBitmapNotReadable},
        {"1 bit", hand_made_bitmap(8, 8, 1), true, 0},
        {"2 bits", hand_made_bitmap(8, 8, 2), false, kMessageBitmapKindRefused},
        {"32 bits", hand_made_bitmap(8, 8, 32), true, 0},
        {"two planes", hand_made_bitmap(8, 8, 24, 0, 2), false, kMessageBitmapKindRefused},
        {"RLE", hand_made_bitmap(8, 8, 8, 1), true, 0},
        {"RLE of 24 bits", hand_made_bitmap(8, 8, 24, 1), false, kMessageBitmapKindRefused},
        {"JPEG inside", hand_made_bitmap(8, 8, 24, 4), false, kMessageBitmapCompressionRefused},
        {"no width", hand_made_bitmap(0, 8, 24), false, kMessageBitmapSizeRefused},
        {"40,000 wide", hand_made_bitmap(40000, 1, 8), false, kMessageBitmapSizeRefused},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        put("case.bmp", k.bytes);
        int16_t message = 0;
        {
            // The first canvas and its holder stay in this inner block, so they are gone before
            // the same file is opened again to learn the message's number.
            nativetest::document_holder back(open("case.bmp", &message));
            EXPECT_EQ(back.c != nullptr, k.opens);
            EXPECT_EQ(message != 0, !k.opens);
        }
        nativetest::document_holder again(nullptr);
        EXPECT_EQ(shown_opening("case.bmp", &again), k.message);
    }
    // No pixels per metre: the open flow gives the usual 72 dots per inch.
    put("zero.bmp", zero_resolution);
    int16_t message = 0;
    nativetest::document_holder back(open("zero.bmp", &message));
    ASSERT_NE(back.c, nullptr);
    EXPECT_FLOAT_EQ(back.c->resolution, 72.0f);
    // The size query of the open dialog.
    put("size.bmp", hand_made_bitmap(300, 200, 8));
    file_spec_record spec{volume, dir, {}};
    set_pstring(spec.name, "size.bmp");
    file_param_block* block = open_file_block_spec(spec, fsRdPerm);
    ASSERT_NE(block, nullptr);
    // Height comes first in the call. The file is 300 wide and 200 high, so exchanged results
    // would show.
    int32_t height = 0, width = 0;
    get_bmp_size(block, &height, &width);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(width, 300);
    (void)close_file_block(block);
}

TEST_F(BitmapFiles, DamagedFilesEndCleanly) {
    const std::string good = hand_made_bitmap(9, 7, 4);
    // A fixed seed with a generator whose sequence the C++ standard defines, so a failing byte
    // fails again on the next run.
    std::mt19937 random(53);
    // Runs up to and including the full length. The file has 54 + 64 + 7 * 8 = 174 bytes, and the
    // last round, uncut, is the one that must open.
    for (size_t n = 0; n <= good.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "cut at " << n);
        put("cut.bmp", good.substr(0, n));
        int16_t message = 0;
        nativetest::document_holder back(open("cut.bmp", &message));
        EXPECT_EQ(back.c != nullptr, n == good.size());
        EXPECT_EQ(message != 0, back.c == nullptr) << "a refusal says why";
    }
    for (const std::string& whole : {good, hand_made_bitmap(6, 5, 8), hand_made_bitmap(7, 6, 24)})
        for (size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "byte " << i);
            std::string bytes = whole;
            // The value combined in lies between 1 and 255, so the byte is certain to change.
            bytes[i] = static_cast<char>(bytes[i] ^ (1 + random() % 255));
            put("changed.bmp", bytes);
            int16_t message = 0;
            nativetest::document_holder back(open("changed.bmp", &message));
            // A changed byte may still leave a readable file, for instance in the palette or
            // pixels. So either outcome is accepted, as long as a message appears exactly when
            // there is no canvas.
            EXPECT_EQ(message != 0, back.c == nullptr);
        }
}

// A save that cannot be completed leaves the old file.
TEST_F(BitmapFiles, AFailedSaveKeepsTheOldFile) {
    // A 200 x 200 canvas needs 54 + 600 * 200 = 120,054 bytes, far past the 20,000 allowed below,
    // so the save breaks off partway through writing. The old text is put under the canvas's own
    // file name so that the save has something to replace.
    nativetest::document_holder doc(doctest::make_canvas(200, 200, folder, "Old.bmp"));
    set_canvas_type_index(doc.c, kTypeBMP);
    put("Old.bmp", "the old file");
    const uint32_t beeps = beep_count();
    {
        // The limit lasts for this block only, so the checks after it run under normal conditions.
        nativetest::file_size_limit limit(20000);
        EXPECT_EQ(save_document_in_format(doc.c, false, false), 1);
    }
    EXPECT_GT(beep_count(), beeps) << "the failure is reported";
    EXPECT_EQ(bytes_of("Old.bmp"), "the old file");
    // Old.bmp alone remains, so a partly written file must not stay behind after the failure.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace

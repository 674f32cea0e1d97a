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

uint32_t bitmap_test_pixel(int x, int y) {
    return doctest::pattern(x, y, 9);
}

void put_le(std::string& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = static_cast<char>(v >> (8 * i));
}

// A bitmap made by hand: headers, a grey palette for 4 and 8 bits, rows of zero bytes.
std::string hand_made_bitmap(int width, int height, int bits, int compression = 0, int planes = 1) {
    const int row = bits == 4 ? ((width + 1) / 2 + 3) & ~3 : bits == 8 ? (width + 3) & ~3 : (bits * width / 8 + 3) & ~3;
    const int palette = bits <= 8 ? 4 << bits : 0;
    const int rows = height < 0 ? -height : height;
    std::string b(size_t(54 + palette + row * rows), '\0');
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 2, uint32_t(b.size()), 4);
    put_le(b, 10, uint32_t(54 + palette), 4);
    put_le(b, 14, 40, 4);
    put_le(b, 18, uint32_t(width), 4);
    put_le(b, 22, uint32_t(height), 4);
    put_le(b, 26, uint32_t(planes), 2);
    put_le(b, 28, uint32_t(bits), 2);
    put_le(b, 30, uint32_t(compression), 4);
    for (int i = 0; i < palette / 4; ++i)
        put_le(b, size_t(54 + 4 * i), uint32_t(i) * 0x010101u, 4);
    return b;
}

class BitmapFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        frame.start();
        folder = doctest::make_temp_folder("bmp_files");
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        set_alerts_silenced(true);
    }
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
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc).write(bytes.data(), long(bytes.size()));
    }
    std::string bytes_of(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opens the file through the open flow; the canvas or null, and the message shown (0 none).
    canvas* open(const std::string& name, int16_t* message, bool layer_pixels = false) {
        const uint32_t beeps = beep_count();
        canvas* c = nullptr;
        int16_t index = 0;
        (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, layer_pixels, true);
        *message = beep_count() != beeps ? 1 : 0;
        return c;
    }
    // Opens the file through the open flow; the message of string list 1 it shows (0 none).
    int shown_opening(const std::string& name, nativetest::document_holder* back) {
        canvas* c = nullptr;
        const int shown = numbered_messages::shown_by(folder + "/strings.rsr", [&] {
            int16_t index = 0;
            (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, false, true);
        });
        back->c = c;
        return shown;
    }
    std::vector<uint32_t> pixels_of(canvas* c) {
        std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
        for (int y = 0; y < c->height; ++y)
            slot_database(c->image_plane)->pb_get(int16_t(y), 0, c->width, out.data() + size_t(y) * size_t(c->width));
        return out;
    }

    layer_frame frame;
    std::string folder;
    int16_t volume = 0;
    int32_t dir = 0;
};

TEST_F(BitmapFiles, SavedCanvasesOfOddWidths) {
    const struct {
        int16_t width, height;
        float resolution;
        uint32_t per_metre;
        uint32_t row_bytes;
    } cases[] = {{1, 3, 72.0f, 2835, 4}, {5, 5, 300.0f, 11811, 16}, {7, 6, 72.0f, 2835, 24}, {64, 9, 150.0f, 5906, 192}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height);
        nativetest::document_holder doc(doctest::make_canvas(k.height, k.width, folder, "Saved.bmp"));
        doctest::paint(slot_database(doc.c->image_plane), k.width, k.height, bitmap_test_pixel);
        doc.c->resolution = k.resolution;
        set_canvas_type_index(doc.c, kTypeBMP);
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        const std::string b = bytes_of("Saved.bmp");
        ASSERT_EQ(b.size(), 54 + size_t(k.row_bytes) * size_t(k.height));
        EXPECT_EQ(uint8_t(b[38]) | uint8_t(b[39]) << 8, int(k.per_metre));
        std::vector<uint32_t> source;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                source.push_back(bitmap_test_pixel(x, y));
        if (image_tools::have_imagemagick()) {
            std::filesystem::copy_file(folder + "/Saved.bmp", image_tools::kept_file("written.bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
            EXPECT_EQ(image_tools::identify(folder + "/Saved.bmp", "%m %w %h %z"),
                      "BMP3 " + std::to_string(k.width) + " " + std::to_string(k.height) + " 8");
            int w = 0, h = 0;
            EXPECT_EQ(image_tools::pixels(folder + "/Saved.bmp", &w, &h), source);
        }
        int16_t message = 0;
        if (k.width > 4 && k.height > 4) {
            nativetest::document_holder back(open("Saved.bmp", &message, true));
            ASSERT_NE(back.c, nullptr);
            EXPECT_EQ(pixels_of(back.c), source) << "layer pixels: top byte 0";
            EXPECT_NEAR(back.c->resolution, k.resolution, 0.05f);
            EXPECT_EQ(canvas_type_index(back.c), kTypeBMP);
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(BitmapFiles, FilesAnotherProgramWrote) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    nativetest::document_holder doc(doctest::make_canvas(21, 33, folder, "Source.bmp"));
    doctest::paint(slot_database(doc.c->image_plane), 33, 21, bitmap_test_pixel);
    set_canvas_type_index(doc.c, kTypeBMP);
    ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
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
    } cases[] = {{"t24.bmp", 24, true}, {"p8.bmp", 8, true}, {"p4.bmp", 4, true}, {"rle.bmp", 8, false},
                 {"a32.bmp", 32, false}};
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
        EXPECT_EQ(uint8_t(b[28]), k.bits) << "the file is of the kind the row names";
        EXPECT_EQ(uint8_t(b[30]), std::string(k.name) == "rle.bmp" ? 1 : std::string(k.name) == "a32.bmp" ? 3 : 0);
        int16_t message = 0;
        nativetest::document_holder back(open(k.name, &message));
        EXPECT_EQ(back.c != nullptr, k.opens);
        EXPECT_EQ(message != 0, !k.opens) << "refused with message 147";
        if (!back.c) continue;
        int w = 0, h = 0;
        std::vector<uint32_t> seen = image_tools::pixels(folder + "/" + k.name, &w, &h);
        for (uint32_t& p : seen)
            p |= 0xFF000000u; // canvas pixels, not selected
        EXPECT_EQ(pixels_of(back.c), seen);
    }
}

TEST_F(BitmapFiles, HeadersThatAreRefused) {
    std::string zero_resolution = hand_made_bitmap(5, 5, 24);
    std::string no_signature = hand_made_bitmap(8, 8, 24);
    no_signature[0] = 'X';
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
        int message; // of string list 1, shown when refused
    } cases[] = {
        {"5 by 5", hand_made_bitmap(5, 5, 8), true, 0},
        {"5 by 5, 4 bits", hand_made_bitmap(5, 5, 4), true, 0},
        {"4 by 100", hand_made_bitmap(4, 100, 24), false, kMessageBitmapNotReadable},
        {"top-down", hand_made_bitmap(8, -8, 24), false, kMessageBitmapNotReadable},
        {"no BM", no_signature, false, kMessageBitmapNotReadable},
        {"1 bit", hand_made_bitmap(8, 8, 1), false, kMessageBitmapKindRefused},
        {"32 bits", hand_made_bitmap(8, 8, 32), false, kMessageBitmapKindRefused},
        {"two planes", hand_made_bitmap(8, 8, 24, 0, 2), false, kMessageBitmapKindRefused},
        {"RLE", hand_made_bitmap(8, 8, 8, 1), false, kMessageBitmapKindRefused},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        put("case.bmp", k.bytes);
        int16_t message = 0;
        {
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
    int32_t height = 0, width = 0;
    get_bmp_size(block, &height, &width);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(width, 300);
    (void)close_file_block(block);
}

TEST_F(BitmapFiles, DamagedFilesEndCleanly) {
    const std::string good = hand_made_bitmap(9, 7, 4);
    std::mt19937 random(53);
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
            bytes[i] = static_cast<char>(bytes[i] ^ (1 + random() % 255));
            put("changed.bmp", bytes);
            int16_t message = 0;
            nativetest::document_holder back(open("changed.bmp", &message));
            EXPECT_EQ(message != 0, back.c == nullptr);
        }
}

// A save that cannot be completed leaves the old file.
TEST_F(BitmapFiles, AFailedSaveKeepsTheOldFile) {
    nativetest::document_holder doc(doctest::make_canvas(200, 200, folder, "Old.bmp"));
    set_canvas_type_index(doc.c, kTypeBMP);
    put("Old.bmp", "the old file");
    const uint32_t beeps = beep_count();
    {
        nativetest::file_size_limit limit(20000);
        EXPECT_EQ(save_document_in_format(doc.c, false, false), 1);
    }
    EXPECT_GT(beep_count(), beeps) << "the failure is reported";
    EXPECT_EQ(bytes_of("Old.bmp"), "the old file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace

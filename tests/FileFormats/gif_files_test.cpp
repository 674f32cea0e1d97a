// GIF files: code streams built here code by code (clear codes, the code being made, damaged codes),
// the files ImageMagick writes (87a, 89a, interlaced, transparent, animated) opened with its pixels, the
// open flow's, Place's and the open dialog's roads, and every truncation and seeded byte changes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FileFormats/document_open.h"
#include "FileFormats/gif_reader.h"
#include "FileFormats/open_preview.h"
#include "FileFormats/picture_file_read.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"
#include "doc_fixture.h"
#include "image_file_fixture.h"
#include "stream_fixture.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"

using namespace imagefiles;

namespace {

// Codes written least significant bit first, each of its own width.
struct code_writer {
    Bytes bytes;
    uint32_t acc = 0;
    int bits = 0;
    void put(uint32_t code, int width) {
        acc |= code << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    Bytes done() {
        if (bits > 0) bytes.push_back(uint8_t(acc));
        return bytes;
    }
};

struct gif_parts {
    int width = 0, height = 0;
    std::vector<uint32_t> palette; // 0xRRGGBB, a power of two entries
    int min_code_size = 2;
    Bytes codes;
    const char* version = "89a";
    int transparent = -1;
    bool interlaced = false;
    // The logical screen (0: the image's size), the image's place on it and the background entry.
    int screen_width = 0, screen_height = 0, left = 0, top = 0, background = 0;
    int images = 1; // the image again, as the frames of an animation
};

// A file of images: the screen with its global table, for each image a graphic control block when
// transparent, the image descriptor and the codes in sub-blocks of up to 255 bytes; the trailer.
Bytes build_gif(const gif_parts& g) {
    Bytes b(g.version, g.version + 3);
    b.insert(b.begin(), {'G', 'I', 'F'});
    int n = 0;
    while ((2 << n) < int(g.palette.size()))
        ++n;
    const int sw = g.screen_width ? g.screen_width : g.width,
              sh = g.screen_height ? g.screen_height : g.height;
    b.insert(b.end(), {uint8_t(sw), uint8_t(sw >> 8), uint8_t(sh), uint8_t(sh >> 8), uint8_t(0x80 | n),
                       uint8_t(g.background), 0});
    for (int i = 0; i < (2 << n); ++i) {
        const uint32_t c = i < int(g.palette.size()) ? g.palette[size_t(i)] : 0;
        b.insert(b.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    for (int image = 0; image < g.images; ++image) {
        if (g.transparent >= 0) b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(g.transparent), 0});
        b.insert(b.end(), {0x2C, uint8_t(g.left), uint8_t(g.left >> 8), uint8_t(g.top), uint8_t(g.top >> 8),
                           uint8_t(g.width), uint8_t(g.width >> 8), uint8_t(g.height), uint8_t(g.height >> 8),
                           uint8_t(g.interlaced ? 0x40 : 0)});
        b.push_back(uint8_t(g.min_code_size));
        for (size_t at = 0; at < g.codes.size(); at += 255) {
            const size_t k = std::min<size_t>(255, g.codes.size() - at);
            b.push_back(uint8_t(k));
            b.insert(b.end(), g.codes.begin() + long(at), g.codes.begin() + long(at + k));
        }
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

// Codes of minimum code size 2 (clear 4, end 5, first new code 6), each as wide as the table then needs.
Bytes codes3(const std::vector<uint32_t>& codes) {
    code_writer w;
    int width = 3, next = 6;
    bool previous = false;
    for (uint32_t c : codes) {
        w.put(c, width);
        if (c == 4) {
            width = 3;
            next = 6;
            previous = false;
        } else if (c != 5) {
            if (previous && next < 4096 && ++next == (1 << width) && width < 12) ++width;
            previous = true;
        }
    }
    return w.done();
}

const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint32_t> through(const std::vector<uint8_t>& indexes, uint32_t top = 0xFF000000u) {
    std::vector<uint32_t> out;
    for (uint8_t i : indexes)
        out.push_back(top | kFour[i]);
    return out;
}

class GifFiles : public ImageFileFixture {
  protected:
    canvas* read_path(const std::string& file, bool layer_pixels = false) {
        return read_with(
            file, [&](TQXFile* f, const FSSpec& spec) { return read_gif(f, spec, false, layer_pixels); });
    }
    canvas* read_bytes(const Bytes& bytes, bool layer_pixels = false) {
        write_file_bytes("built.gif", bytes);
        return read_path(path("built.gif"), layer_pixels);
    }
    // The message a refused file shows; 0 when it opened.
    int refusal(const Bytes& bytes) {
        canvas* c = nullptr;
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { c = read_bytes(bytes); });
        if (c) dispose_picture(c);
        return c ? 0 : shown;
    }
    void size_of(const Bytes& bytes, int32_t* height, int32_t* width) {
        write_file_bytes("probe.gif", bytes);
        Bytes name = pstr("probe.gif");
        file_param_block* pb = open_file_block(name.data(), volume_, folder_, 1);
        ASSERT_NE(pb, nullptr);
        gif_image_size(pb, height, width);
        (void)close_file_block(pb);
    }
};

struct built_case {
    const char* name;
    gif_parts gif;
    std::vector<uint32_t> pixels;
};

std::vector<built_case> built_cases() {
    std::vector<built_case> cases;
    // 1, 2, 1 then 6 = "1 2", 8 = the code being made ("2 1" + "2"... see each row).
    cases.push_back({"roots only", {3, 1, kFour, 2, codes3({4, 1, 2, 3, 5})}, through({1, 2, 3})});
    // 1, then 6 (made from 1 + its first symbol, "1 1"), then 6 again: 1 1 1 1 1.
    cases.push_back(
        {"the code being made", {5, 1, kFour, 2, codes3({4, 1, 6, 6, 5})}, through({1, 1, 1, 1, 1})});
    // A clear code in the middle starts the table again.
    cases.push_back({"a clear code in the middle",
                     {4, 1, kFour, 2, codes3({4, 2, 3, 4, 1, 1, 5})},
                     through({2, 3, 1, 1})});
    cases.push_back({"87a", {2, 1, kFour, 2, codes3({4, 3, 0, 5}), "87a"}, through({3, 0})});
    // Two colours (size field 0): a 2-entry global table.
    cases.push_back({"two colours",
                     {2, 2, {0xFFFFFF, 0x102030}, 2, codes3({4, 1, 0, 0, 1, 5})},
                     {0xFF102030u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF102030u}});
    // Height 5 interlaced: rows arrive as 0, 4, 2, 1, 3.
    cases.push_back({"interlaced, height 5",
                     {1, 5, kFour, 2, codes3({4, 0, 1, 2, 3, 0, 5}), "89a", -1, true},
                     through({0, 3, 2, 0, 1})});
    cases.push_back(
        {"interlaced, height 2", {1, 2, kFour, 2, codes3({4, 1, 2, 5}), "89a", -1, true}, through({1, 2})});
    // The stream ends before the last rows: they take colour 0.
    cases.push_back({"an early end code", {2, 2, kFour, 2, codes3({4, 3, 5})}, through({3, 0, 0, 0})});
    return cases;
}

TEST_F(GifFiles, BuiltFilesOpenWithTheirPixels) {
    for (const built_case& k : built_cases()) {
        SCOPED_TRACE(k.name);
        canvas* c = read_bytes(build_gif(k.gif));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->width, k.gif.width);
        EXPECT_EQ(c->height, k.gif.height);
        EXPECT_EQ(hex(pixels_of(c)), hex(k.pixels));
        EXPECT_FLOAT_EQ(c->resolution, 72.0f);
        int32_t h = 0, w = 0;
        size_of(build_gif(k.gif), &h, &w);
        EXPECT_EQ(h, k.gif.height);
        EXPECT_EQ(w, k.gif.width);
        dispose_picture(c);
    }
}

// Long strings: a picture of one colour grows its strings to thousands of symbols (which never runs out
// of room for them) and its codes to 12 bits until the table is full; a clear code then starts again at
// 9 bits.
TEST_F(GifFiles, LongStringsFullTableAndClearCode) {
    code_writer w;
    int width = 9, next = 258;
    int64_t total = 1;
    int previous_length = 1;
    w.put(256, 9);
    w.put(5, 9);
    while (next < 4096) {
        w.put(uint32_t(next), width); // the code being made: the previous string and its first symbol
        total += ++previous_length;
        ++next;
        if (next == (1 << width) && width < 12) ++width;
    }
    w.put(256, 12);
    const int64_t after_clear = 1000 - total % 1000;
    for (int64_t i = 0; i < after_clear; ++i)
        w.put(9, 9);
    w.put(257, 9);
    gif_parts g{};
    g.min_code_size = 8;
    g.palette.assign(256, 0);
    g.palette[5] = 0x123456;
    g.palette[9] = 0x654321;
    g.width = 1000;
    g.height = int((total + after_clear) / 1000);
    g.codes = w.done();
    canvas* c = read_bytes(build_gif(g));
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> p = pixels_of(c);
    ASSERT_EQ(int64_t(p.size()), total + after_clear);
    EXPECT_EQ(std::count(p.begin(), p.begin() + total, 0xFF123456u), total);
    EXPECT_EQ(std::count(p.begin() + total, p.end(), 0xFF654321u), after_clear);
    dispose_picture(c);
}

TEST_F(GifFiles, TransparentColourIsOutsideTheSelection) {
    gif_parts g{3, 1, kFour, 2, codes3({4, 2, 1, 2, 5})};
    g.transparent = 2;
    canvas* c = read_bytes(build_gif(g));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hex(pixels_of(c)), hex({0xFF00FF00u, 0x00FF0000u, 0xFF00FF00u}));
    EXPECT_EQ(c->selection_mask_present, 1);
    EXPECT_EQ(c->selection_bounds.bottom, 1);
    EXPECT_EQ(c->selection_bounds.right, 3);
    // The transparency is a mask channel too, opaque 255, kept as it is by the writers.
    EXPECT_EQ(mask_of(c), (std::vector<uint8_t>{0, 255, 0}));
    ASSERT_NE(first_mask_of(c), nullptr);
    EXPECT_EQ(first_mask_of(c)->inverted_in_file, 0);
    dispose_picture(c);
    // Without a transparent colour, layer pixels have top byte 0.
    g.transparent = -1;
    c = read_bytes(build_gif(g), true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hex(pixels_of(c)), hex({0x0000FF00u, 0x00FF0000u, 0x0000FF00u}));
    EXPECT_EQ(first_mask_of(c), nullptr) << "no transparency, no mask channel";
    dispose_picture(c);
}

// An image smaller than its logical screen opens at the screen's size with the image at its place; the
// rest is the background entry, transparent when the image has a transparent colour.
TEST_F(GifFiles, ImagesOpenOnTheirScreen) {
    const uint32_t X = 0xFF0000FFu; // the background entry 3, outside the selection where transparent
    const struct {
        const char* name;
        gif_parts gif;
        int height, width;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> mask; // empty: none
    } cases[] = {
        {"a 2x1 image at (2, 1) of a 4x3 screen",
         {2, 1, kFour, 2, codes3({4, 1, 2, 5}), "89a", -1, false, 4, 3, 2, 1, 3},
         3,
         4,
         {X, X, X, X, X, X, 0xFFFF0000u, 0xFF00FF00u, X, X, X, X},
         {}},
        {"transparent: the screen around it too",
         {2, 1, kFour, 2, codes3({4, 1, 2, 5}), "89a", 2, false, 3, 2, 1, 1, 3},
         2,
         3,
         {X, X, X, X, 0x00FF0000u, 0xFF00FF00u},
         {0, 0, 0, 0, 255, 0}},
        {"interlaced, at (0, 1) of a 1x4 screen",
         {1, 3, kFour, 2, codes3({4, 1, 2, 3, 5}), "89a", -1, true, 1, 4, 0, 1, 3},
         4,
         1,
         {X, 0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u},
         {}},
        // A screen too small for the image grows to hold it.
        {"beyond a 2x1 screen",
         {2, 1, kFour, 2, codes3({4, 1, 2, 5}), "89a", -1, false, 2, 1, 1, 0, 3},
         1,
         3,
         {X, 0xFFFF0000u, 0xFF00FF00u},
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        canvas* c = read_bytes(build_gif(k.gif));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->height, k.height);
        EXPECT_EQ(c->width, k.width);
        EXPECT_EQ(hex(pixels_of(c)), hex(k.pixels));
        EXPECT_EQ(mask_of(c), k.mask);
        if (!k.mask.empty()) {
            EXPECT_EQ(c->selection_bounds.bottom, k.height);
            EXPECT_EQ(c->selection_bounds.right, k.width);
        }
        int32_t h = 0, w = 0;
        size_of(build_gif(k.gif), &h, &w);
        EXPECT_EQ(h, k.height) << "the open dialog gives the size it opens at";
        EXPECT_EQ(w, k.width);
        dispose_picture(c);
    }
}

// An animation opens as its first frame and says so, with the number of frames; a single image says
// nothing.
TEST_F(GifFiles, AnAnimationSaysOnlyItsFirstFrameOpened) {
    gif_parts g{3, 1, kFour, 2, codes3({4, 1, 2, 3, 5})};
    const struct {
        const char* name;
        int images;
        int transparent;
        size_t cut; // bytes cut off the end
        int message;
        const char* text;
    } cases[] = {
        {"one image", 1, -1, 0, 0, ""},
        {"three frames", 3, -1, 0, message_gif_first_frame_only, "message 413 3"},
        {"two frames with graphic control blocks", 2, 1, 0, message_gif_first_frame_only, "message 413 2"},
        // A file cut inside its second image counts the frames that are whole.
        {"a second frame cut short", 2, -1, 3, 0, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        g.images = k.images;
        g.transparent = k.transparent;
        Bytes file = build_gif(g);
        file.resize(file.size() - k.cut);
        canvas* c = nullptr;
        std::string text;
        const int shown = numbered_messages::shown_by(
            path("strings.rsr"), [&] { c = read_bytes(file); }, " ^0", &text);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(shown, k.message);
        if (k.message) {
            EXPECT_EQ(text, k.text);
        }
        const std::vector<uint32_t> first = k.transparent == 1
                                                ? std::vector<uint32_t>{0xFFFF0000u, 0x0000FF00u, 0x000000FFu}
                                                : through({1, 2, 3});
        EXPECT_EQ(hex(pixels_of(c)), hex(first));
        dispose_picture(c);
    }
}

struct refusal_case {
    const char* name;
    Bytes file;
    int message;
};

std::vector<refusal_case> refusal_cases() {
    std::vector<refusal_case> cases;
    auto with = [](gif_parts g, const Bytes& codes) {
        g.codes = codes;
        return build_gif(g);
    };
    const gif_parts base{2, 1, kFour, 2, {}};
    cases.push_back(
        {"a code after a clear code that is no root", with(base, codes3({4, 6, 5})), message_gif_damaged});
    cases.push_back(
        {"a first code without a previous string", with(base, codes3({6, 1, 5})), message_gif_damaged});
    cases.push_back(
        {"a code beyond the next free one", with(base, codes3({4, 1, 7, 5})), message_gif_damaged});
    cases.push_back(
        {"a clear code, then the code being made", with(base, codes3({4, 1, 4, 6, 5})), message_gif_damaged});
    Bytes stream = with(base, codes3({4, 1, 2, 5}));
    cases.push_back(
        {"data that end inside a sub-block", Bytes(stream.begin(), stream.end() - 4), message_gif_damaged});
    Bytes trailer_first = build_gif(base);
    const size_t after_screen = 13 + 12;
    trailer_first.resize(after_screen);
    trailer_first.push_back(0x3B);
    cases.push_back({"the trailer before any image", trailer_first, message_gif_not_gif});
    gif_parts v = base;
    v.version = "88a";
    cases.push_back({"version 88a", with(v, codes3({4, 1, 2, 5})), message_gif_version});
    Bytes not_gif = stream;
    not_gif[0] = 'J';
    cases.push_back({"no signature", not_gif, message_gif_not_gif});
    gif_parts m = base;
    m.min_code_size = 9;
    cases.push_back({"minimum code size 9", with(m, codes3({4, 1, 5})), message_gif_not_gif});
    m.min_code_size = 0;
    cases.push_back({"minimum code size 0", with(m, codes3({4, 1, 5})), message_gif_not_gif});
    gif_parts empty = base;
    empty.width = 0;
    cases.push_back({"no columns", with(empty, codes3({4, 5})), message_gif_not_gif});
    return cases;
}

TEST_F(GifFiles, RefusalsShowTheirMessage) {
    for (const refusal_case& k : refusal_cases())
        EXPECT_EQ(refusal(k.file), k.message) << k.name;
}

// Every truncation and seeded byte changes of small files: a canvas or a refusal with its message, never
// a crash, an overrun or a hang (the sanitizers watch).
TEST_F(GifFiles, DamagedFilesEndWithAMessage) {
    std::vector<Bytes> files;
    for (const built_case& k : built_cases())
        files.push_back(build_gif(k.gif));
    std::mt19937 random(4711);
    auto check = [&](const Bytes& bytes, const std::string& what) {
        canvas* c = nullptr;
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { c = read_bytes(bytes); });
        if (c)
            dispose_picture(c);
        else
            EXPECT_GT(shown, 0) << what << ": a refusal says why";
        int32_t h = 0, w = 0;
        size_of(bytes, &h, &w);
    };
    for (const Bytes& good : files) {
        for (size_t n = 0; n < good.size(); ++n)
            check(Bytes(good.begin(), good.begin() + long(n)), "cut");
        for (int round = 0; round < 40; ++round) {
            Bytes changed = good;
            for (int k = 0; k < 3; ++k)
                changed[random() % changed.size()] = uint8_t(random());
            check(changed, "changed");
        }
    }
}

// ---- Files ImageMagick writes ----

std::vector<uint32_t> rgb_of(const std::string& raw) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 2 < raw.size(); i += 3)
        out.push_back(0xFF000000u | uint32_t(uint8_t(raw[i])) << 16 | uint32_t(uint8_t(raw[i + 1])) << 8 |
                      uint8_t(raw[i + 2]));
    return out;
}

TEST_F(GifFiles, FilesImageMagickWritesOpenWithItsPixels) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    const int w = 37, h = 23;
    std::vector<uint32_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.push_back(doctest::pattern(x, y, 7));
    write_ppm(path("rgb.ppm"), rgb, w, h);
    std::vector<uint8_t> alpha;
    for (size_t i = 0; i < rgb.size(); ++i)
        alpha.push_back(i % 5 == 2 ? 0 : 255);
    write_pam_rgba(path("rgba.pam"), rgb, alpha, w, h);
    std::vector<uint32_t> second(rgb.size(), 0x00FF00);
    write_ppm(path("second.ppm"), second, w, h);
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* version;
        bool transparent;
    } cases[] = {
        {"89a, 256 colours", {"convert", path("rgb.ppm"), "-colors", "256", path("m.gif")}, "89a", false},
        {"87a", {"convert", path("rgb.ppm"), "-colors", "200", "GIF87:" + path("m.gif")}, "87a", false},
        {"2 colours", {"convert", path("rgb.ppm"), "-colors", "2", path("m.gif")}, "89a", false},
        {"interlaced",
         {"convert", path("rgb.ppm"), "-colors", "64", "-interlace", "GIF", path("m.gif")},
         "89a",
         false},
        {"transparent", {"convert", path("rgba.pam"), "-colors", "16", path("m.gif")}, "89a", true},
        {"animated: the first frame",
         {"convert", "-delay", "10", path("rgb.ppm"), path("second.ppm"), "-loop", "0", path("m.gif")},
         "89a",
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove(path("m.gif"));
        ASSERT_TRUE(image_tools::run(k.args));
        const Bytes file = read_file_bytes("m.gif");
        ASSERT_GT(file.size(), 13u);
        EXPECT_EQ(std::string(file.begin() + 3, file.begin() + 6), k.version);
        std::string raw;
        ASSERT_TRUE(image_tools::run({"convert", path("m.gif") + "[0]", "-depth", "8", "rgb:-"}, &raw));
        std::vector<uint32_t> expected = rgb_of(raw);
        if (k.transparent) {
            std::string alpha;
            ASSERT_TRUE(image_tools::run(
                {"convert", path("m.gif") + "[0]", "-alpha", "extract", "-depth", "8", "gray:-"}, &alpha));
            ASSERT_EQ(alpha.size(), expected.size());
            size_t clear = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                if (uint8_t(alpha[i]) == 0) {
                    ++clear;
                } else {
                    expected[i] &= 0x00FFFFFFu; // inside the selection
                }
            }
            EXPECT_GT(clear, 0u) << "the file has transparent pixels";
        }
        canvas* c = read_path(path("m.gif"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->width, w);
        EXPECT_EQ(c->height, h);
        const std::vector<uint32_t> got = pixels_of(c);
        ASSERT_EQ(got.size(), expected.size());
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != expected[i];
        // The transparent pixels' colour is whatever the palette holds at that index: only the top byte
        // (outside the selection) is compared there.
        if (k.transparent) {
            wrong = 0;
            for (size_t i = 0; i < got.size(); ++i)
                wrong += (expected[i] >> 24) == 0xFF ? (got[i] >> 24) != 0xFF : got[i] != expected[i];
        }
        EXPECT_EQ(wrong, 0u) << "first pixel " << std::hex << got[0] << " expected " << expected[0];
        dispose_picture(c);
    }
}

// The open flow, Place and the open dialog's size all take GIF files.
TEST_F(GifFiles, OpenPlaceAndSizeTakeGifFiles) {
    const Bytes file = build_gif({3, 1, kFour, 2, codes3({4, 1, 2, 3, 5})});
    write_file_bytes("road.gif", file);
    FSSpec spec{};
    ASSERT_EQ(path_to_fsspec(path("road.gif"), &spec), noErr);
    canvas* c = nullptr;
    int16_t index = 0;
    ASSERT_TRUE(read_document_file(spec, false, true, &c, &index, false, false, false, true));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(hex(pixels_of(c)), hex(through({1, 2, 3})));
    dispose_picture(c);
    picture* placed = read_picture_file(spec);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->width, 3);
    dispose_layer(placed);
    reset_open_preview();
    open_selection_record chosen{four_cc("GIFf"), volume_, folder_, {}};
    const Bytes name = pstr("road.gif");
    std::memcpy(chosen.name, name.data(), name.size());
    const open_preview preview = update_open_preview(chosen);
    EXPECT_EQ(preview.rows, 1);
    EXPECT_EQ(preview.columns, 3);
}

} // namespace

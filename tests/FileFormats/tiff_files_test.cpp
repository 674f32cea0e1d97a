// TIFF files: files built here byte by byte (fax and ThunderScan strips, directory chains, strip tables),
// files ImageMagick writes in each layout the reader takes, files written here read back by ImageMagick,
// the refusals with their messages, and every truncation and seeded byte changes of small files.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/separation_tables.h"
#include "FileFormats/separation_table_use.h"
#include "Controls/alerts.h"
#include "FileFormats/tiff_codecs.h"
#include "FileFormats/tiff_reader.h"
#include "FileFormats/tiff_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/output_preview_plugin.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "Platform/Tollix/tollix_file.h"
#include "Selections/mask_channel.h"
#include "doc_fixture.h"
#include "image_file_fixture.h"
#include "native_test_support.h"
#include "stream_fixture.h"
#include "tiff_builder.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"
#include "support/print_resources.h"

using namespace imagefiles;
using namespace tiffbuild;

namespace {

// ---- Files built byte by byte ----

class TiffFiles : public TiffFixture {};

// Runs of white (W) and black (B) pixels of a fax row as the code words that make them.
const std::vector<std::vector<std::string>> kFaxRows = {
    // white 70 (make-up 64, then 6), black 30
    {"11011", "1110", "000001101000"},
    // white 0, black 100 (make-up 64, then 36)
    {"00110101", "0000001111", "000011010100"},
    // white 2, black 3, white 95 (make-up 64, then 31)
    {"0111", "10", "11011", "00011010"},
};

std::vector<uint8_t> fax_expected(bool black_is_zero) {
    std::vector<uint8_t> v;
    auto runs = [&](std::initializer_list<std::pair<int, bool>> rs) {
        for (auto [n, black] : rs)
            for (int i = 0; i < n; ++i)
                v.push_back((black != black_is_zero) ? 0 : 255);
    };
    runs({{70, false}, {30, true}});
    runs({{100, true}});
    runs({{2, false}, {3, true}, {95, false}});
    return v;
}

struct built_case {
    const char* name;
    Bytes file;
    uint16_t width, height;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask; // empty: no mask channel
    float resolution = 72.0f;
};

std::vector<built_case> built_cases() {
    std::vector<built_case> cases;
    {
        auto f = basic_fields(100, 3, 1, 2, 0);
        cases.push_back({"fax, white is zero: black runs black",
                         build_tiff({{f, {bit_rows(kFaxRows)}}}),
                         100,
                         3,
                         grey_pixels(fax_expected(false)),
                         {}});
        f = basic_fields(100, 3, 1, 2, 1);
        cases.push_back({"fax, black is zero: black runs white",
                         build_tiff({{f, {bit_rows(kFaxRows)}}}),
                         100,
                         3,
                         grey_pixels(fax_expected(true)),
                         {}});
    }
    {
        // 11 000101: value 5; 00 000011: 5 three times; 01 00 10 01: +0, skip, +1; 10 011 111: +3, -1.
        const Bytes row = {0xC5, 0x03, 0x49, 0x9F};
        Bytes strip = row;
        strip.insert(strip.end(), {0xCF, 0x07}); // 15, then 15 seven times
        auto f = basic_fields(8, 2, 4, 32809, 1);
        cases.push_back(
            {"ThunderScan rows",
             build_tiff({{f, {strip}}}),
             8,
             2,
             grey_pixels({85, 85, 85, 85, 85, 102, 153, 136, 255, 255, 255, 255, 255, 255, 255, 255}),
             {}});
    }
    {
        auto f = basic_fields(4, 1, 4, 1, 1);
        cases.push_back({"4-bit grey white is 255",
                         build_tiff({{f, {{0x0F, 0x8F}}}}),
                         4,
                         1,
                         grey_pixels({0, 255, 136, 255}),
                         {}});
        f = basic_fields(4, 1, 6, 1, 1);
        // 63, 0, 32, 1: 111111 000000 100000 000001
        cases.push_back({"6-bit grey",
                         build_tiff({{f, {bit_rows({{"111111000000100000000001"}})}}}),
                         4,
                         1,
                         grey_pixels({255, 0, 130, 4}),
                         {}});
    }
    {
        // Two strips of one row each, their offsets two SHORTs inside the entry: the first row's strip
        // lies after the second's in the file.
        auto f = basic_fields(3, 2, 8, 1, 1);
        f[6] = {278, 4, {1}};
        f.push_back({273, 3, {11, 8}});
        f.push_back({279, 3, {3, 3}});
        cases.push_back({"two strips by SHORT offsets in the entry",
                         build_tiff({{f, {{7, 8, 9}, {1, 2, 3}}}}),
                         3,
                         2,
                         grey_pixels({1, 2, 3, 7, 8, 9}),
                         {}});
    }
    {
        tiff_image thumb{basic_fields(1, 1, 8, 1, 1), {{0}}};
        thumb.fields.push_back({254, 4, {1}});
        tiff_image full{basic_fields(2, 1, 8, 1, 1), {{10, 20}}};
        cases.push_back(
            {"a thumbnail directory first", build_tiff({thumb, full}), 2, 1, grey_pixels({10, 20}), {}});
    }
    {
        auto f = basic_fields(2, 2, 8, 1, 1);
        f[6] = {278, 4, {0}};
        cases.push_back({"RowsPerStrip 0 counts as absent",
                         build_tiff({{f, {{5, 6}, {7, 8}}}}),
                         2,
                         2,
                         grey_pixels({5, 6, 7, 8}),
                         {}});
    }
    {
        auto f = basic_fields(3, 1, 8, 1, 3);
        std::vector<uint32_t> map(768, 0);
        map[1] = 0xFF00;       // red of 1
        map[256 + 2] = 0x8000; // green of 2
        map[512 + 0] = 0x1234; // blue of 0
        f.push_back({320, 3, map});
        cases.push_back({"palette: no mask channel of its own",
                         build_tiff({{f, {{0, 1, 2}}}}),
                         3,
                         1,
                         {0xFF000012u, 0xFFFF0000u, 0xFF008000u},
                         {}});
    }
    {
        auto f = basic_fields(2, 1, 8, 1, 2, 4);
        cases.push_back({"RGBA: a mask channel of the alpha, opaque pixels",
                         build_tiff({{f, {{1, 2, 3, 200, 4, 5, 6, 0}}}}),
                         2,
                         1,
                         {0x00010203u, 0x00040506u},
                         {200, 0}});
    }
    {
        auto f = basic_fields(4, 2, 8, 32773, 1);
        // A repeat of 4 bytes of 9, then a literal of 4 bytes.
        cases.push_back({"PackBits",
                         build_tiff({{f, {{0xFD, 9, 3, 1, 2, 3, 4}}}}),
                         4,
                         2,
                         grey_pixels({9, 9, 9, 9, 1, 2, 3, 4}),
                         {}});
    }
    {
        // Horizontal differencing over RGB: the second pixel adds (1, 2, 3) to (10, 20, 30).
        auto f = basic_fields(2, 1, 8, 5, 2, 3);
        f.push_back({317, 3, {2}});
        cases.push_back({"LZW with horizontal differencing",
                         build_tiff({{f, {lzw_literal_strip({10, 20, 30, 1, 2, 3})}}}),
                         2,
                         1,
                         {0xFF0A141Eu, 0xFF0B1621u},
                         {}});
    }
    {
        auto f = basic_fields(1, 1, 8, 1, 1);
        f.push_back({282, 5, {300, 1}});
        cases.push_back({"300/1 per inch", build_tiff({{f, {{1}}}}), 1, 1, grey_pixels({1}), {}, 300.0f});
        f = basic_fields(1, 1, 8, 1, 1);
        f.push_back({282, 5, {118, 1}});
        f.push_back({296, 3, {3}});
        cases.push_back(
            {"118/1 per centimetre", build_tiff({{f, {{1}}}}), 1, 1, grey_pixels({1}), {}, 299.72f});
        f = basic_fields(1, 1, 8, 1, 1);
        f.push_back({282, 5, {300, 0}});
        cases.push_back(
            {"a zero denominator is no resolution", build_tiff({{f, {{1}}}}), 1, 1, grey_pixels({1}), {}});
    }
    return cases;
}

TEST_F(TiffFiles, BuiltFilesOpenWithTheirPixels) {
    for (const built_case& k : built_cases()) {
        {
            canvas* c = read_bytes(k.file);
            ASSERT_NE(c, nullptr) << k.name;
            EXPECT_EQ(c->width, k.width) << k.name;
            EXPECT_EQ(c->height, k.height) << k.name;
            EXPECT_EQ(hex(pixels_of(c)), hex(k.pixels)) << k.name;
            EXPECT_EQ(mask_of(c), k.mask) << k.name;
            EXPECT_NEAR(c->resolution, k.resolution, 0.01f) << k.name;
            int32_t h = 0, w = 0;
            size_of(k.file, &h, &w);
            EXPECT_EQ(h, k.height) << k.name;
            EXPECT_EQ(w, k.width) << k.name;
            dispose_picture(c);
        }
    }
}

TEST_F(TiffFiles, LayerPixelsGetTopByteZero) {
    canvas* c = read_bytes(build_tiff({{basic_fields(2, 1, 8, 1, 1), {{10, 20}}}}), true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hex(pixels_of(c)), hex(grey_pixels({10, 20}, 0)));
    dispose_picture(c);
}

TEST_F(TiffFiles, BigEndianFilesOpenAsLittleEndianOnes) {
    auto f = basic_fields(3, 2, 8, 1, 2, 3);
    const Bytes strip = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    canvas* ii = read_bytes(build_tiff({{f, {strip}}}, false));
    canvas* mm = read_bytes(build_tiff({{f, {strip}}}, true));
    ASSERT_NE(ii, nullptr);
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(hex(pixels_of(ii)), hex(pixels_of(mm)));
    EXPECT_EQ(pixels_of(mm)[0], 0xFF010203u);
    dispose_picture(ii);
    dispose_picture(mm);
}

struct refusal_case {
    const char* name;
    Bytes file;
    int message;
};

std::vector<refusal_case> refusal_cases() {
    std::vector<refusal_case> cases;
    cases.push_back({"no order mark", Bytes{'X', 'X', 42, 0, 8, 0, 0, 0}, message_tiff_not_tiff});
    cases.push_back({"no 42", Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, message_tiff_not_tiff});
    cases.push_back({"no directory", Bytes{'I', 'I', 42, 0, 0, 0, 0, 0}, message_tiff_no_image});
    auto with = [](std::vector<tiff_field> f, uint16_t tag, std::vector<uint32_t> v, uint16_t type = 3) {
        for (tiff_field& x : f)
            if (x.tag == tag) {
                x.values = v;
                x.type = type;
                return f;
            }
        f.push_back({tag, type, v});
        return f;
    };
    const auto grey = basic_fields(2, 1, 8, 1, 1);
    cases.push_back({"width 0", build_tiff({{with(grey, 256, {0}), {{1, 2}}}}), message_tiff_no_image});
    cases.push_back({"height 0", build_tiff({{with(grey, 257, {0}), {{1, 2}}}}), message_tiff_no_image});
    {
        // The directory's next offset leads back to itself, and it is a thumbnail.
        Bytes b = build_tiff({{with(grey, 254, {1}, 4), {{1, 2}}}});
        const size_t dir = b[4] | b[5] << 8;
        const size_t n = b[dir] | b[dir + 1] << 8;
        b[dir + 2 + 12 * n] = uint8_t(dir);
        b[dir + 2 + 12 * n + 1] = uint8_t(dir >> 8);
        cases.push_back({"a directory chain that comes back", b, message_tiff_no_image});
    }
    cases.push_back({"NeXT compression", build_tiff({{with(grey, 259, {32865}), {{1, 2}}}}),
                     message_tiff_next_compression});
    cases.push_back(
        {"JPEG compression", build_tiff({{with(grey, 259, {7}), {{1, 2}}}}), message_tiff_compression});
    cases.push_back({"LZW with predictor 3",
                     build_tiff({{with(with(grey, 259, {5}), 317, {3}), {lzw_literal_strip({1, 2})}}}),
                     message_tiff_compression});
    cases.push_back(
        {"photometric 4", build_tiff({{with(grey, 262, {4}), {{1, 2}}}}), message_tiff_photometric});
    cases.push_back(
        {"2-bit grey", build_tiff({{with(grey, 258, {2}), {{1}}}}), message_tiff_bits_per_sample});
    {
        // A colour map of 2^16 entries is never read: the bit depth is refused first.
        auto f = with(with(basic_fields(2, 1, 8, 1, 3), 258, {16}), 320, std::vector<uint32_t>(6, 0xFFFF));
        cases.push_back(
            {"palette of 16 bits", build_tiff({{f, {{1, 2, 3, 4}}}}), message_tiff_bits_per_sample});
    }
    cases.push_back({"planar grey", build_tiff({{with(grey, 284, {2}), {{1, 2}}}}), message_tiff_planar});
    {
        Bytes bad = lzw_literal_strip({1, 2});
        bad[1] = 0xFF; // the second code becomes far above the next entry
        cases.push_back(
            {"a damaged LZW strip", build_tiff({{with(grey, 259, {5}), {bad}}}), message_tiff_damaged});
    }
    {
        // A literal of 100 bytes in a strip of 3 bytes: PackBits must stop at the strip's end.
        auto f = with(basic_fields(2, 2, 8, 32773, 1), 278, {1}, 4);
        cases.push_back(
            {"PackBits past its strip", build_tiff({{f, {{99, 1, 2}, {0xFF, 7}}}}), message_tiff_damaged});
    }
    {
        // After a clear code only a byte or the end code may follow.
        std::string bits;
        auto code = [&](uint32_t c) {
            for (int i = 8; i >= 0; --i)
                bits += (c >> i) & 1 ? '1' : '0';
        };
        code(256);
        code(1);
        code(256);
        code(258);
        code(257);
        cases.push_back({"LZW entry code right after a clear",
                         build_tiff({{with(grey, 259, {5}), {bit_rows({{bits}})}}}), message_tiff_damaged});
    }
    {
        // Two strips of one byte each, so that the strip's data is only that byte.
        auto f = with(basic_fields(4, 2, 1, 2, 0), 278, {1}, 4);
        cases.push_back(
            {"a fax row that runs out", build_tiff({{f, {{0x70}, {0x70}}}}), message_tiff_damaged});
    }
    return cases;
}

TEST_F(TiffFiles, RefusalsShowTheirMessage) {
    for (const refusal_case& k : refusal_cases())
        EXPECT_EQ(refusal(k.file), k.message) << k.name;
}

TEST_F(TiffFiles, SizeProbeAnswersZeroForRefusedHeadersAndLoops) {
    for (const refusal_case& k : refusal_cases()) {
        if (k.message != message_tiff_not_tiff && k.message != message_tiff_no_image) continue;
        int32_t h = -1, w = -1;
        size_of(k.file, &h, &w);
        EXPECT_EQ(h, 0) << k.name;
        EXPECT_EQ(w, 0) << k.name;
    }
}

// Every truncation and seeded byte changes of small files of each compression: a canvas or a refusal
// that says why, never a crash, an overrun or a hang (the sanitizers watch).
TEST_F(TiffFiles, DamagedFilesNeverCrash) {
    std::mt19937 random(1234);
    for (const built_case& k : built_cases())
        damage_never_crashes(k.file, k.name, random);
}

// ---- Files ImageMagick writes ----

// A 37 x 23 picture with every kind of colour: ramps across, a pattern down.
std::vector<uint32_t> source_picture(int w, int h) {
    std::vector<uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(doctest::pattern(x, y, 7));
    return p;
}

struct magick_case {
    const char* name;
    std::vector<std::string> options;
    enum source_kind { rgb, few_colours, grey_levels, black_white, rgba } source;
    int grey_bits = 8; // the depth ImageMagick writes the grey ramp in
};

TEST_F(TiffFiles, FilesImageMagickWritesOpenWithItsPixels) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    const int w = 37, h = 23;
    const std::vector<uint32_t> rgb = source_picture(w, h);
    std::vector<uint8_t> alpha, levels16, bw;
    for (int i = 0; i < w * h; ++i) {
        alpha.push_back(uint8_t(i * 7));
        levels16.push_back(uint8_t((i % 16) * 17));
        bw.push_back((i * 5 % 7) < 3 ? 0 : 255);
    }
    write_ppm(path("rgb.ppm"), rgb, w, h);
    std::vector<uint32_t> few = rgb;
    for (uint32_t& p : few)
        p &= 0x00C0C0C0u;
    write_ppm(path("few.ppm"), few, w, h);
    write_pam_rgba(path("rgba.pam"), rgb, alpha, w, h);
    write_pgm(path("levels.pgm"), levels16, w, h);
    write_pgm(path("bw.pgm"), bw, w, h);
    const magick_case cases[] = {
        {"II, none", {"-compress", "None", "-endian", "LSB"}, magick_case::rgb},
        {"MM, none", {"-compress", "None", "-endian", "MSB"}, magick_case::rgb},
        {"LZW", {"-compress", "LZW"}, magick_case::rgb},
        {"LZW with predictor 2", {"-compress", "LZW", "-define", "tiff:predictor=2"}, magick_case::rgb},
        {"MM LZW with predictor 2",
         {"-compress", "LZW", "-define", "tiff:predictor=2", "-endian", "MSB"},
         magick_case::rgb},
        {"PackBits", {"-compress", "RLE"}, magick_case::rgb},
        {"planar", {"-compress", "None", "-interlace", "plane"}, magick_case::rgb},
        {"planar LZW", {"-compress", "LZW", "-interlace", "plane"}, magick_case::rgb},
        {"palette", {"-compress", "None", "-type", "Palette"}, magick_case::few_colours},
        {"CMYK", {"-compress", "None", "-colorspace", "CMYK"}, magick_case::rgb},
        {"RGBA", {"-compress", "None"}, magick_case::rgba},
        {"RGBA LZW", {"-compress", "LZW", "-define", "tiff:predictor=2"}, magick_case::rgba},
        {"grey 8 bits",
         {"-compress", "None", "-depth", "8", "-type", "Grayscale"},
         magick_case::grey_levels,
         8},
        {"grey 4 bits",
         {"-compress", "None", "-depth", "4", "-type", "Grayscale"},
         magick_case::grey_levels,
         4},
        {"grey 1 bit", {"-compress", "None", "-depth", "1", "-type", "Bilevel"}, magick_case::black_white, 1},
        {"grey 1 bit PackBits",
         {"-compress", "RLE", "-depth", "1", "-type", "Bilevel"},
         magick_case::black_white,
         1},
    };
    for (const magick_case& k : cases) {
        const char* source = k.source == magick_case::rgb           ? "rgb.ppm"
                             : k.source == magick_case::few_colours ? "few.ppm"
                             : k.source == magick_case::rgba        ? "rgba.pam"
                             : k.source == magick_case::grey_levels ? "levels.pgm"
                                                                    : "bw.pgm";
        std::vector<std::string> args = {"convert", path(source)};
        args.insert(args.end(), k.options.begin(), k.options.end());
        args.push_back(path("magick.tif"));
        ASSERT_TRUE(image_tools::run(args)) << k.name;
        std::vector<uint32_t> expected(size_t(w) * h);
        std::vector<uint8_t> expected_mask;
        for (size_t i = 0; i < expected.size(); ++i) {
            switch (k.source) {
            case magick_case::rgb:
                expected[i] = 0xFF000000u | rgb[i];
                break;
            case magick_case::few_colours:
                expected[i] = 0xFF000000u | few[i];
                break;
            case magick_case::rgba:
                expected[i] = rgb[i];
                expected_mask.push_back(alpha[i]);
                break;
            case magick_case::grey_levels: {
                expected[i] = 0xFF000000u | uint32_t(levels16[i]) * 0x010101u;
                break;
            }
            case magick_case::black_white:
                expected[i] = 0xFF000000u | uint32_t(bw[i]) * 0x010101u;
                break;
            }
        }
        const std::string name(k.name);
        if (name == "CMYK") {
            // Without separation tables: each channel is 255 minus its ink plus black.
            std::string raw;
            ASSERT_TRUE(image_tools::run({"convert", path("magick.tif"), "-depth", "8", "cmyk:-"}, &raw));
            ASSERT_EQ(raw.size(), expected.size() * 4);
            for (size_t i = 0; i < expected.size(); ++i) {
                const auto* q = reinterpret_cast<const uint8_t*>(raw.data()) + i * 4;
                auto ch = [&](int ink) { return uint32_t(255 - std::min(255, q[ink] + q[3])); };
                expected[i] = 0xFF000000u | ch(0) << 16 | ch(1) << 8 | ch(2);
            }
        }
        canvas* c = read_path(path("magick.tif"));
        ASSERT_NE(c, nullptr) << k.name;
        EXPECT_EQ(c->width, w) << k.name;
        EXPECT_EQ(c->height, h) << k.name;
        const std::vector<uint32_t> got = pixels_of(c);
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != expected[i];
        EXPECT_EQ(wrong, 0u) << k.name << ": first pixel " << std::hex << got[0] << " expected "
                             << expected[0];
        EXPECT_EQ(mask_of(c), expected_mask) << k.name;
        dispose_picture(c);
    }
}

// Separation tables of a model whose display primaries make XYZ and linear RGB the same, so each ink
// combination is written as the RGB it shows: paper white, cyan, magenta and yellow alone as below,
// every other combination black. Four inks, each with its own straight ink curve; no gamma.
struct separation_fixture {
    static void put_ext(std::vector<uint8_t>& r, size_t at, double v) {
        uint8_t stored[12];
        long_double_to_stored_extended(v, stored);
        swap_extended(stored, kExtendedToNative);
        std::memcpy(r.data() + at, stored, 12);
    }
    // (Y, x, y) of a colour whose XYZ is the given RGB.
    static void put_colour(std::vector<uint8_t>& r, size_t at, double red, double green, double blue) {
        const double sum = red + green + blue;
        put_ext(r, at, green);
        put_ext(r, at + 12, sum > 0 ? red / sum : 0);
        put_ext(r, at + 24, sum > 0 ? green / sum : 0);
    }
    static bool load() {
        std::vector<uint8_t> setup(kSeparationSetupSize, 0), model(kSeparationModelHead + 8 * 8, 0);
        const uint16_t setup_flags = 0x0018, n = 2; // the least grid
        std::memcpy(setup.data(), &setup_flags, 2);
        for (int ink = 0; ink < 4; ++ink)
            for (int v = 0; v < 256; ++v) {
                const int16_t coverage = int16_t(v * 32767 / 255);
                std::memcpy(setup.data() + 2350 + 512 * ink + 2 * v, &coverage, 2);
            }
        std::memcpy(model.data() + 2, &n, 2);
        put_colour(model, 204 + 36 * 0, 1, 1, 1);
        put_colour(model, 204 + 36 * 1, 0, 1, 1);
        put_colour(model, 204 + 36 * 2, 1, 0.25, 1);
        put_colour(model, 204 + 36 * 4, 1, 1, 0);
        // Red, green and blue primaries at the corners of the chromaticity plane; white at its middle.
        const double primaries[4][3] = {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}, {1, 1.0 / 3, 1.0 / 3}};
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 3; ++k)
                put_ext(model, 780 + 36 * p + 12 * k, primaries[p][k]);
        return build_separation_tables(setup, model);
    }
};

TEST_F(TiffFiles, CmykGoesThroughLoadedSeparationTables) {
    struct row {
        const char* what;
        uint8_t c, m, y, k;
        uint32_t with_tables, without; // 0x00RRGGBB
    } rows[] = {
        {"paper", 0, 0, 0, 0, 0xFDFDFD, 0xFFFFFF},     {"cyan", 255, 0, 0, 0, 0x00FDFD, 0x00FFFF},
        {"magenta", 0, 255, 0, 0, 0xFD3FFD, 0xFF00FF}, {"yellow", 0, 0, 255, 0, 0xFDFD00, 0xFFFF00},
        {"black", 0, 0, 0, 255, 0x000000, 0x000000},   {"half cyan", 128, 0, 0, 0, 0x7EFDFD, 0x7FFFFF},
    };
    Bytes strip;
    for (const row& r : rows)
        strip.insert(strip.end(), {r.c, r.m, r.y, r.k});
    const Bytes file = build_tiff({{basic_fields(uint32_t(std::size(rows)), 1, 8, 1, 5, 4), {strip}}});
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "with tables" : "without");
        if (tables) {
            ASSERT_TRUE(separation_fixture::load());
        }
        canvas* c = read_bytes(file);
        free_color_tables();
        ASSERT_NE(c, nullptr);
        const std::vector<uint32_t> got = pixels_of(c);
        dispose_picture(c);
        ASSERT_EQ(got.size(), std::size(rows));
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(rows[i].what);
            const uint32_t want = tables ? rows[i].with_tables : rows[i].without;
            for (int shift = 0; shift <= 16; shift += 8)
                EXPECT_NEAR(int((got[i] >> shift) & 0xFF), int((want >> shift) & 0xFF), 2)
                    << std::hex << got[i];
        }
    }
}

// Without tables loaded the reader loads the standard set of the print resources for the one file and
// lets go of it again; tables loaded before stay loaded. Without the print resources it keeps the
// conversion without tables.
TEST_F(TiffFiles, CmykLoadsTheStandardSeparationsForTheFile) {
    struct row {
        const char* what;
        uint8_t c, m, y, k;
        uint32_t without; // 0x00RRGGBB
    } rows[] = {
        {"paper", 0, 0, 0, 0, 0xFFFFFF},
        {"cyan", 255, 0, 0, 0, 0x00FFFF},
        {"half magenta", 0, 128, 0, 0, 0xFF7FFF},
        {"half cyan over half black", 128, 0, 0, 128, 0x007F7F},
        {"half cyan over a quarter black", 128, 0, 0, 64, 0x3FBFBF},
        {"black", 0, 0, 0, 255, 0x000000},
    };
    // What the standard set makes of each row: the reader's pixels go through it.
    std::vector<uint32_t> with_standard;
    {
        print_resources::scope tables(print_resources::shipped_path());
        ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        for (const row& r : rows) {
            const uint32_t inks = uint32_t(r.c) << 24 | uint32_t(r.m) << 16 | uint32_t(r.y) << 8 | r.k;
            uint32_t rgb = 0;
            ASSERT_TRUE(cmyk_to_rgb_pixels(&inks, &rgb, 1));
            with_standard.push_back(rgb);
        }
        EXPECT_GE(with_standard.front() & 0xFF, 0xFDu) << "paper is white";
        EXPECT_LT(with_standard.back() >> 16, 0x40u) << "black ink is dark";
    }
    Bytes strip;
    for (const row& r : rows)
        strip.insert(strip.end(), {r.c, r.m, r.y, r.k});
    const Bytes file = build_tiff({{basic_fields(uint32_t(std::size(rows)), 1, 8, 1, 5, 4), {strip}}});
    struct use_case {
        const char* what;
        bool print_resources, loaded_before;
    } uses[] = {
        {"the standard set loaded for the file", true, false},
        {"the standard set loaded before", true, true},
        {"no print resources", false, false},
    };
    for (const use_case& u : uses) {
        SCOPED_TRACE(u.what);
        print_resources::scope tables(u.print_resources ? print_resources::shipped_path() : path("none.rsr"));
        if (u.loaded_before) {
            ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        }
        canvas* c = read_bytes(file);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(separation_tables_loaded(), u.loaded_before) << "only what the reader loaded is let go";
        const std::vector<uint32_t> got = pixels_of(c);
        dispose_picture(c);
        ASSERT_EQ(got.size(), std::size(rows));
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(rows[i].what);
            const uint32_t want = u.print_resources ? with_standard[i] : rows[i].without;
            for (int shift = 0; shift <= 16; shift += 8)
                EXPECT_NEAR(int((got[i] >> shift) & 0xFF), int((want >> shift) & 0xFF), 2)
                    << std::hex << got[i];
        }
    }
}

// A colour plug-in chosen by colour management: it offers separations as the case says and converts each
// CMYK pixel to the RGB of its inverted inks, so its pixels differ from those of the conversion without
// tables.
struct separations_plugin_log {
    std::vector<std::string> selectors;
    int32_t offers = 1;
};
separations_plugin_log& separations_plugin() {
    static separations_plugin_log log;
    return log;
}
int32_t separations_plugin_entry(const char* selector, void* message) {
    separations_plugin_log& log = separations_plugin();
    const std::string s = selector;
    if (s == kSelectorSeparationsCmykAvailability) {
        log.selectors.push_back(s);
        return log.offers;
    }
    if (s == kSelectorCmykToRgbPixels) {
        log.selectors.push_back(s);
        auto* m = static_cast<color_pixel_message*>(message);
        const auto* in = static_cast<const uint32_t*>(m->source);
        auto* out = static_cast<uint32_t*>(m->destination);
        for (int32_t i = 0; i < m->count; ++i)
            out[i] = ~in[i] >> 8;
    }
    return 0;
}

// Reading and writing a TIFF first ask the colour plug-in whether it converts for separations; when it
// does, the conversions take it (active_conversion_plugin) and CMYK pixels go through it; when it is
// missing, cannot be loaded or declines, they do not, and the pixels take the conversion without tables.
TEST_F(TiffFiles, CmykGoesThroughAColourPlugInThatConvertsForSeparations) {
    constexpr char kModule[] = "separations test module";
    ASSERT_TRUE(register_plugin_module(kModule, separations_plugin_entry));
    suite_plugin* plugin = new_suite_plugin(kModule, "Colour", "Colour");
    suite_plugin* unloadable = new_suite_plugin("no such module", "Broken", "Broken");
    ASSERT_TRUE(plugin && unloadable);
    add_suite_plugin(plugin);
    add_suite_plugin(unloadable);
    auto number_of = [](suite_plugin* p) {
        int16_t n = 1;
        while (nth_suite_plugin(n) && nth_suite_plugin(n) != p)
            ++n;
        return nth_suite_plugin(n) ? n : int16_t(0);
    };
    ASSERT_NE(number_of(plugin), 0);
    ASSERT_NE(number_of(unloadable), 0);
    const Bytes inks = {0, 0, 0, 0, 255, 0, 0, 0, 0, 128, 0, 64};
    const Bytes file = build_tiff({{basic_fields(3, 1, 8, 1, 5, 4), {inks}}});
    const std::vector<uint32_t> through_plugin = {0xFFFFFFFF, 0xFF00FFFF, 0xFFFF7FFF};
    const std::vector<uint32_t> without_tables = {0xFFFFFFFF, 0xFF00FFFF, 0xFFBF3FBF};
    const std::string offered = kSelectorSeparationsCmykAvailability, pixels = kSelectorCmykToRgbPixels;
    struct plugin_case {
        const char* what;
        suite_plugin* chosen; // null: the number below
        int16_t number;
        int32_t offers;
        std::vector<std::string> selectors;
        bool stays_on;
        const std::vector<uint32_t>* read;
    } cases[] = {
        {"colour management off", nullptr, 0, 1, {}, false, &without_tables},
        {"the plug-in converts", plugin, 0, 1, {offered, pixels, pixels, pixels}, true, &through_plugin},
        {"the plug-in declines", plugin, 0, 0, {offered}, false, &without_tables},
        {"no plug-in of that number", nullptr, 99, 1, {}, false, &without_tables},
        {"a module that cannot be loaded", unloadable, 0, 1, {}, false, &without_tables},
    };
    print_resources::scope no_tables(path("none.rsr"));
    for (const plugin_case& k : cases) {
        SCOPED_TRACE(k.what);
        for (bool writing : {false, true}) {
            SCOPED_TRACE(writing ? "writing" : "reading");
            separations_plugin() = separations_plugin_log{};
            separations_plugin().offers = k.offers;
            color_plugin_number = k.chosen ? number_of(k.chosen) : k.number;
            const int16_t chosen = color_plugin_number;
            if (writing) {
                canvas* c = doctest::make_canvas(4, 4, dir_, "written.tif");
                EXPECT_EQ(write_tiff_document(c, false, false), 0);
                dispose_picture(c);
                if (!k.selectors.empty()) {
                    EXPECT_EQ(separations_plugin().selectors, std::vector<std::string>{offered});
                }
            } else {
                canvas* c = read_bytes(file);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(pixels_of(c), *k.read);
                dispose_picture(c);
                EXPECT_EQ(separations_plugin().selectors, k.selectors);
            }
            EXPECT_EQ(active_conversion_plugin, k.stays_on ? chosen : 0);
            EXPECT_EQ(color_plugin_number, chosen) << "the files never change the colour plug-in";
            color_plugin_number = 0;
            active_conversion_plugin = 0;
        }
    }
    dispose_suite_plugin(unloadable);
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
}

// ---- Files written here ----

struct written_case {
    const char* name;
    bool with_mask_channel;
    bool extra_channel_option;
    int samples;              // in the file
    uint8_t inverted_in_file; // the mask's inversion byte: when set, the file holds the complement
    float resolution = 72.5f; // dots per inch
    const char* identified_resolution = "72.5 PixelsPerInch";
    float read_back = 72.5f; // dots per inch, the fraction kept
};

TEST_F(TiffFiles, FilesWrittenHereAreReadByImageMagickWithTheSourcePixels) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    const written_case cases[] = {
        {"without the mask sample", false, false, 3, 1},
        {"at 300 dots per inch", false, false, 3, 1, 300.0f, "300 PixelsPerInch", 300.0f},
        {"the option without a mask channel", false, true, 3, 1},
        {"a mask channel without the option", true, false, 3, 1},
        {"with the mask sample", true, true, 4, 0},
        {"with the mask sample at 300 dots per inch", true, true, 4, 0, 300.0f, "300 PixelsPerInch", 300.0f},
        {"with the mask sample of a mask kept inverted", true, true, 4, 1},
    };
    const int16_t w = 61, h = 1100; // r = 183: 174 rows a strip, 7 strips
    for (const written_case& k : cases) {
        canvas* c = doctest::make_canvas(h, w, dir_, "written.tif");
        ASSERT_NE(c, nullptr);
        c->canvas_resolution = k.resolution;
        std::vector<uint8_t> mask_values;
        if (k.with_mask_channel) {
            mask_channel* m = new_mask_channel(c, c, nullptr);
            ASSERT_NE(m, nullptr);
            m->inverted_in_file = k.inverted_in_file;
            std::vector<uint32_t> row(static_cast<size_t>(w));
            for (int16_t y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    row[size_t(x)] = uint32_t((x * 3 + y) & 0xFF) << 24;
                    mask_values.push_back(uint8_t((x * 3 + y) & 0xFF));
                }
                slot_database(m->plane)->pb_put_mask(y, 0, w, row.data(), 3, false);
            }
        }
        ASSERT_EQ(write_tiff_document(c, k.extra_channel_option, false), 0) << k.name;
        std::string id;
        ASSERT_TRUE(
            image_tools::run({"identify", "-format", "%m %w %h %z %[channels]", path("written.tif")}, &id));
        EXPECT_EQ(id, std::string("TIFF 61 1100 8 ") + (k.samples == 4 ? "srgba" : "srgb")) << k.name;
        std::string raw;
        ASSERT_TRUE(image_tools::run(
            {"convert", path("written.tif"), "-depth", "8", k.samples == 4 ? "rgba:-" : "rgb:-"}, &raw));
        ASSERT_EQ(raw.size(), size_t(w) * h * k.samples) << k.name;
        std::vector<uint32_t> expected(static_cast<size_t>(w));
        size_t wrong = 0;
        for (int16_t y = 0; y < h; ++y) {
            composite_canvas_row(c, y, 0, w, expected.data(), false);
            for (int x = 0; x < w; ++x) {
                const auto* q =
                    reinterpret_cast<const uint8_t*>(raw.data()) + (size_t(y) * w + x) * k.samples;
                const uint32_t e = expected[size_t(x)];
                wrong += q[0] != uint8_t(e >> 16) || q[1] != uint8_t(e >> 8) || q[2] != uint8_t(e);
                if (k.samples != 4) continue;
                const uint8_t value = mask_values[size_t(y) * w + x];
                wrong += q[3] != (k.inverted_in_file ? uint8_t(255 - value) : value);
            }
        }
        EXPECT_EQ(wrong, 0u) << k.name;
        std::string res;
        ASSERT_TRUE(image_tools::run({"identify", "-format", "%x %U", path("written.tif")}, &res));
        EXPECT_EQ(res, k.identified_resolution) << k.name;
        canvas* back = read_path(path("written.tif"));
        ASSERT_NE(back, nullptr) << k.name;
        EXPECT_NEAR(back->resolution, k.read_back, 0.01f) << k.name << ": the resolution is kept";
        dispose_picture(back);
        std::filesystem::copy_file(path("written.tif"), image_tools::kept_file("written.tif"),
                                   std::filesystem::copy_options::overwrite_existing);
        dispose_picture(c);
    }
}

struct layout_case {
    int16_t width, height;
    bool mask;
    uint32_t strip_offsets_entry, strip_counts_entry, rows_per_strip;
};

// The directory's strip entries as they are stored: in the entry when they fit, else where the lists lie.
TEST_F(TiffFiles, WrittenStripTablesSitWhereTheyFit) {
    const layout_case cases[] = {
        {100, 100, false, 210, 30000, 106},                      // one strip: the values themselves
        {4000, 3, false, 204, uint32_t(24000 | 12000 << 16), 2}, // two strips: two counts in the entry
        {200, 300, false, 204, 204 + 4 * 6, 53},                 // six strips: both lists after the header
    };
    for (const layout_case& k : cases) {
        canvas* c = doctest::make_canvas(k.height, k.width, dir_, "layout.tif");
        ASSERT_EQ(write_tiff_document(c, k.mask, false), 0);
        const Bytes b = read_file_bytes("layout.tif");
        auto u32 = [&](size_t at) {
            return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
        };
        EXPECT_EQ(u32(10 + 6 * 12 + 8), k.strip_offsets_entry) << k.width;
        EXPECT_EQ(u32(10 + 9 * 12 + 8), k.strip_counts_entry) << k.width;
        EXPECT_EQ(u32(10 + 8 * 12 + 8), k.rows_per_strip) << k.width;
        canvas* back = read_path(path("layout.tif"));
        ASSERT_NE(back, nullptr);
        std::vector<uint32_t> expected(size_t(k.width));
        size_t wrong = 0;
        std::vector<uint32_t> got = pixels_of(back);
        for (int16_t y = 0; y < k.height; ++y) {
            composite_canvas_row(c, y, 0, k.width, expected.data(), false);
            for (int x = 0; x < k.width; ++x)
                wrong += (got[size_t(y) * k.width + x] & 0xFFFFFF) != (expected[size_t(x)] & 0xFFFFFF);
        }
        EXPECT_EQ(wrong, 0u) << k.width;
        dispose_picture(back);
        dispose_picture(c);
    }
}

TEST_F(TiffFiles, AFailedWriteLeavesTheOldFileWhole) {
    canvas* c = doctest::make_canvas(300, 300, dir_, "full.tif");
    const Bytes old = {'o', 'l', 'd'};
    write_file_bytes("full.tif", old);
    int result = 0;
    {
        nativetest::file_size_limit limit(100000);
        result = write_tiff_document(c, false, false);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(read_file_bytes("full.tif"), old);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_))
        files += e.path().filename() != "strings.rsr";
    EXPECT_EQ(files, 1u) << "no temporary file is left";
    dispose_picture(c);
}

} // namespace

namespace {

// An RGBA file read and written again keeps its alpha as the fourth sample.
TEST_F(TiffFiles, AnOpenedMaskIsSavedAsTheSameSample) {
    auto f = basic_fields(3, 1, 8, 1, 2, 4);
    canvas* c = read_bytes(build_tiff({{f, {{1, 2, 3, 200, 4, 5, 6, 0, 7, 8, 9, 77}}}}));
    ASSERT_NE(c, nullptr);
    name_file(c, "again.tif");
    ASSERT_EQ(write_tiff_document(c, true, false), 0);
    const Bytes b = read_file_bytes("again.tif");
    const size_t data = b.size() - 12;
    EXPECT_EQ(Bytes(b.begin() + long(data), b.end()), (Bytes{1, 2, 3, 200, 4, 5, 6, 0, 7, 8, 9, 77}));
    dispose_picture(c);
}

} // namespace

namespace {

// The messages the image format readers and writers and the save warnings show have their texts in the
// program's resource file (an alert without one is an empty box).
TEST(ImageFormatMessages, HaveTheirTextsInTheProgramsResources) {
    const int16_t saved = get_current_resource_file();
    const int16_t file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(file, -1);
    const int16_t messages[] = {27, 28,  29,  30,  36,  37,  38,  39,  40,  41, 42,
                                43, 211, 584, 336, 542, 406, 407, 408, 409, 410};
    for (int16_t n : messages) {
        Str255 text{};
        get_indexed_pstring(text, kMessageList, n);
        EXPECT_GT(text[0], 0) << "message " << n;
    }
    close_resource_file(file);
    set_current_resource_file(saved);
}

// LZW strips decode to their bytes: runs whose strings grow past the sixteen bytes moved at once,
// patterns whose strings are 15, 16 and 17 bytes when the table reaches them, noise of single bytes,
// enough data to widen the codes to 12 bits and clear the table; and an output too short for the strip
// keeps what fits.
TEST(TiffLzw, StripsDecodeToTheirBytes) {
    std::mt19937 random(77);
    auto pattern = [](size_t period, size_t length) {
        Bytes b;
        for (size_t i = 0; i < length; ++i)
            b.push_back(uint8_t(i % period * 37));
        return b;
    };
    Bytes noise, ramp;
    for (int i = 0; i < 3000; ++i)
        noise.push_back(uint8_t(random()));
    for (int i = 0; i < 60000; ++i)
        ramp.push_back(uint8_t(i / 7 + (random() & 3)));
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"one byte", {42}},
        {"a run", Bytes(5000, 9)},
        {"period 15", pattern(15, 4000)},
        {"period 16", pattern(16, 4000)},
        {"period 17", pattern(17, 4000)},
        {"noise", noise},
        {"a ramp with grain: 12-bit codes and clears", ramp},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Bytes strip = lzw_strip(k.data);
        const auto n = int32_t(k.data.size());
        for (int32_t capacity : {n, n + 100, n / 2, n - 1}) {
            if (capacity < 1) continue;
            SCOPED_TRACE(capacity);
            Bytes out(size_t(capacity), 0xEE);
            const int32_t got = decode_tiff_lzw(strip.data(), int32_t(strip.size()), out.data(), capacity);
            ASSERT_EQ(got, std::min(n, capacity));
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, k.data.begin()));
        }
    }
}

} // namespace

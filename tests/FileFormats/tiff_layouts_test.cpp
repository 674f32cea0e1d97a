// TIFF layouts that other programs write, built here byte by byte: associated and unassociated alpha,
// grey with alpha, planar images of four samples, palettes without a mask, LZW strips of any size,
// the Orientation tag, grey of few bits and resolutions with a fraction; and files written here read
// back exactly at every size.
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FileFormats/file_orientation.h"
#include "FileFormats/tiff_reader.h"
#include "FileFormats/tiff_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/mask_channel.h"
#include "doc_fixture.h"
#include "image_file_fixture.h"
#include "tiff_builder.h"

using namespace imagefiles;
using namespace tiffbuild;

namespace {

class TiffLayouts : public TiffFixture {};

struct layout_read_case {
    const char* name;
    Bytes file;
    std::vector<uint32_t> pixels; // as stored in the canvas: top byte 0 where a mask channel was made
    std::vector<uint8_t> mask;    // empty: no mask channel
    float resolution = 72.0f;
    int orientation = 1;
};

// The fields of a one-strip image with more than the basic ones.
std::vector<tiff_field> with_fields(std::vector<tiff_field> f, std::initializer_list<tiff_field> more) {
    for (const tiff_field& m : more) {
        bool replaced = false;
        for (tiff_field& x : f)
            if (x.tag == m.tag) x = m, replaced = true;
        if (!replaced) f.push_back(m);
    }
    return f;
}

std::vector<layout_read_case> layout_read_cases() {
    std::vector<layout_read_case> cases;
    // Associated alpha: colour stored multiplied by alpha, divided back out rounded; 0 under alpha 0.
    const Bytes premultiplied = {100, 50, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255, 1, 2, 3, 3};
    const std::vector<uint32_t> straight = {0x00C76400u, 0x00000000u, 0x00FFFFFFu, 0x0055AAFFu};
    const std::vector<uint8_t> alphas = {128, 0, 255, 3};
    cases.push_back(
        {"associated alpha is divided out",
         build_tiff({{with_fields(basic_fields(4, 1, 8, 1, 2, 4), {{338, 3, {1}}}), {premultiplied}}}),
         straight, alphas});
    cases.push_back(
        {"associated alpha through LZW with differencing",
         build_tiff(
             {{with_fields(basic_fields(2, 2, 8, 5, 2, 4), {{338, 3, {1}}, {317, 3, {2}}}),
               {lzw_literal_strip({100, 50, 0, 128, 156, 206, 0, 128, 255, 255, 255, 255, 2, 3, 4, 4})}}}),
         straight, alphas});
    cases.push_back(
        {"unassociated alpha is taken as it is",
         build_tiff({{with_fields(basic_fields(4, 1, 8, 1, 2, 4), {{338, 3, {2}}}), {premultiplied}}}),
         {0x00643200u, 0x00000000u, 0x00FFFFFFu, 0x00010203u},
         alphas});
    cases.push_back(
        {"unspecified extra sample as alpha",
         build_tiff({{with_fields(basic_fields(4, 1, 8, 1, 2, 4), {{338, 3, {0}}}), {premultiplied}}}),
         {0x00643200u, 0x00000000u, 0x00FFFFFFu, 0x00010203u},
         alphas});
    cases.push_back({"associated alpha of grey",
                     build_tiff({{with_fields(basic_fields(3, 1, 8, 1, 1, 2), {{338, 3, {1}}}),
                                  {{64, 128, 0, 0, 9, 255}}}}),
                     {0x00808080u, 0x00000000u, 0x00090909u},
                     {128, 0, 255}});

    // Grey with alpha: the second sample is the mask; white-is-zero complements the grey alone.
    cases.push_back({"grey and alpha",
                     build_tiff({{basic_fields(3, 1, 8, 1, 1, 2), {{10, 200, 20, 0, 30, 255}}}}),
                     {0x000A0A0Au, 0x00141414u, 0x001E1E1Eu},
                     {200, 0, 255}});
    cases.push_back({"white-is-zero grey and alpha",
                     build_tiff({{basic_fields(3, 1, 8, 1, 0, 2), {{10, 200, 20, 0, 30, 255}}}}),
                     {0x00F5F5F5u, 0x00EBEBEBu, 0x00E1E1E1u},
                     {200, 0, 255}});
    cases.push_back(
        {"grey and alpha through LZW",
         build_tiff({{basic_fields(3, 1, 8, 5, 1, 2), {lzw_literal_strip({10, 200, 20, 0, 30, 255})}}}),
         {0x000A0A0Au, 0x00141414u, 0x001E1E1Eu},
         {200, 0, 255}});
    cases.push_back({"4-bit grey and alpha",
                     build_tiff({{basic_fields(2, 1, 4, 1, 1, 2), {{0xF8, 0x3F}}}}),
                     {0x00FFFFFFu, 0x00333333u},
                     {136, 255}});

    // Planar: SamplesPerPixel planes, the strips listed plane after plane.
    {
        auto f = with_fields(basic_fields(2, 2, 8, 1, 2, 4), {{278, 4, {1}}, {284, 3, {2}}});
        cases.push_back(
            {"planar RGBA, a strip a row",
             build_tiff({{f, {{1, 2}, {3, 4}, {10, 20}, {30, 40}, {50, 60}, {70, 80}, {255, 0}, {128, 7}}}}),
             {0x010A32u, 0x02143Cu, 0x031E46u, 0x042850u},
             {255, 0, 128, 7}});
        // The same through LZW with differencing within each plane.
        f = with_fields(basic_fields(2, 2, 8, 5, 2, 4), {{284, 3, {2}}, {317, 3, {2}}});
        cases.push_back(
            {"planar RGBA through LZW",
             build_tiff({{f,
                          {lzw_literal_strip({1, 1, 3, 1}), lzw_literal_strip({10, 10, 30, 10}),
                           lzw_literal_strip({50, 10, 70, 10}), lzw_literal_strip({255, 1, 128, 135})}}}),
             {0x010A32u, 0x02143Cu, 0x031E46u, 0x042850u},
             {255, 0, 128, 7}});
        // Black ink alone in the fourth plane: black, and paper where there is none.
        f = with_fields(basic_fields(2, 1, 8, 1, 5, 4), {{284, 3, {2}}});
        cases.push_back({"planar CMYK keeps its black",
                         build_tiff({{f, {{0, 0}, {0, 0}, {0, 0}, {255, 0}}}}),
                         {0xFF000000u, 0xFFFFFFFFu},
                         {}});
        f = with_fields(basic_fields(1, 1, 8, 1, 5, 5), {{284, 3, {2}}});
        cases.push_back(
            {"planar CMYK and alpha", build_tiff({{f, {{0}, {0}, {0}, {255}, {77}}}}), {0x00000000u}, {77}});
    }

    // A palette image shows its colours, with no mask channel unless the file gives it a sample.
    {
        std::vector<uint32_t> map(768, 0);
        map[1] = 0xFF00;
        map[256 + 2] = 0x8000;
        auto f = with_fields(basic_fields(3, 1, 8, 1, 3), {{320, 3, map}});
        cases.push_back({"palette without a mask",
                         build_tiff({{f, {{0, 1, 2}}}}),
                         {0xFF000000u, 0xFFFF0000u, 0xFF008000u},
                         {}});
        f = with_fields(basic_fields(2, 1, 8, 1, 3, 2), {{320, 3, map}});
        cases.push_back({"palette with an alpha sample",
                         build_tiff({{f, {{1, 90, 2, 255}}}}),
                         {0x00FF0000u, 0x00008000u},
                         {90, 255}});
    }

    // LZW strips larger than any fixed bound: 400 x 300 RGB as one strip of 360,000 bytes.
    {
        const uint32_t w = 400, h = 300;
        Bytes rgb;
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = doctest::pattern(int(x), int(y), 3) & 0xFFFFFFu;
                rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
                pixels.push_back(0xFF000000u | p);
            }
        cases.push_back({"one LZW strip of 360,000 bytes",
                         build_tiff({{basic_fields(w, h, 8, 5, 2, 3), {lzw_long_literal_strip(rgb)}}}),
                         pixels,
                         {}});
    }

    // The Orientation tag is noted for the open flow; the pixels stay as stored.
    for (int o : {3, 6, 8})
        cases.push_back(
            {"orientation noted",
             build_tiff({{with_fields(basic_fields(2, 1, 8, 1, 1), {{274, 3, {uint32_t(o)}}}), {{1, 2}}}}),
             grey_pixels({1, 2}),
             {},
             72.0f,
             o});
    cases.push_back({"orientation out of range counts as 1",
                     build_tiff({{with_fields(basic_fields(2, 1, 8, 1, 1), {{274, 3, {9}}}), {{1, 2}}}}),
                     grey_pixels({1, 2}),
                     {},
                     72.0f,
                     1});

    // Grey of n bits spreads v x 255 / (2^n - 1) over 0 to 255.
    cases.push_back({"4-bit grey: 15 is white",
                     build_tiff({{basic_fields(4, 1, 4, 1, 1), {{0xF0, 0x17}}}}),
                     grey_pixels({255, 0, 17, 119}),
                     {}});
    cases.push_back({"6-bit grey: 63 is white",
                     build_tiff({{basic_fields(4, 1, 6, 1, 1), {bit_rows({{"111111000000000001011111"}})}}}),
                     grey_pixels({255, 0, 4, 125}),
                     {}});
    cases.push_back({"4-bit RGB",
                     build_tiff({{basic_fields(2, 1, 4, 1, 2, 3), {{0xF0, 0x81, 0x23, 0x00}}}}),
                     {0xFFFF0088u, 0xFF112233u},
                     {}});

    // Horizontal differencing through LZW, 8-bit RGB with and without alpha, over widths of one pixel on,
    // three rows in two strips, every sample changing from pixel to pixel.
    for (uint32_t samples : {3u, 4u})
        for (uint32_t width : {1u, 2u, 3u, 7u, 16u, 17u}) {
            const uint32_t height = 3;
            std::vector<uint32_t> pixels;
            std::vector<uint8_t> alphas;
            Bytes strips[2];
            for (uint32_t y = 0; y < height; ++y) {
                Bytes row;
                for (uint32_t x = 0; x < width; ++x) {
                    const uint8_t v[4] = {uint8_t(x * 41 + y * 3), uint8_t(250 - x * 13),
                                          uint8_t(x * x * 7 + y), uint8_t(x * 29 + 200 + y)};
                    row.insert(row.end(), v, v + samples);
                    const uint32_t rgb = uint32_t(v[0]) << 16 | uint32_t(v[1]) << 8 | v[2];
                    pixels.push_back(samples == 4 ? rgb : 0xFF000000u | rgb);
                    if (samples == 4) alphas.push_back(v[3]);
                }
                for (size_t i = row.size() - 1; i >= samples; --i)
                    row[i] = uint8_t(row[i] - row[i - samples]);
                Bytes& strip = strips[y / 2];
                strip.insert(strip.end(), row.begin(), row.end());
            }
            auto f =
                with_fields(basic_fields(width, height, 8, 5, 2, samples), {{278, 4, {2}}, {317, 3, {2}}});
            if (samples == 4) f = with_fields(f, {{338, 3, {2}}});
            static std::deque<std::string> names; // the cases keep pointers to their names
            names.push_back((samples == 4 ? "RGBA" : "RGB") + std::string(" with differencing, width ") +
                            std::to_string(width));
            cases.push_back({names.back().c_str(),
                             build_tiff({{f, {lzw_strip(strips[0]), lzw_strip(strips[1])}}}), pixels,
                             alphas});
        }

    // Resolutions keep their fraction.
    cases.push_back({"72.5 dots per inch",
                     build_tiff({{with_fields(basic_fields(1, 1, 8, 1, 1), {{282, 5, {145, 2}}}), {{1}}}}),
                     grey_pixels({1}),
                     {},
                     72.5f});
    cases.push_back(
        {"118.11 per centimetre",
         build_tiff(
             {{with_fields(basic_fields(1, 1, 8, 1, 1), {{282, 5, {11811, 100}}, {296, 3, {3}}}), {{1}}}}),
         grey_pixels({1}),
         {},
         299.9994f});
    return cases;
}

TEST_F(TiffLayouts, FilesOfOtherProgramsOpenWithTheirPixelsMaskAndOrientation) {
    for (const layout_read_case& k : layout_read_cases()) {
        SCOPED_TRACE(k.name);
        note_file_orientation(5); // a value left over from another file
        canvas* c = read_bytes(k.file);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(hex(pixels_of(c)), hex(k.pixels));
        EXPECT_EQ(mask_of(c), k.mask);
        EXPECT_NEAR(c->resolution, k.resolution, 0.001f);
        EXPECT_EQ(take_file_orientation(), k.orientation);
        dispose_picture(c);
    }
}

// The layouts above, cut and changed: a canvas or a refusal that says why, never a crash (the large
// LZW strip cut at every 9973rd length only).
TEST_F(TiffLayouts, DamagedLayoutsNeverCrash) {
    std::mt19937 random(4321);
    for (const layout_read_case& k : layout_read_cases())
        damage_never_crashes(k.file, k.name, random, k.file.size() < 4096 ? 1 : 9973);
}

// The open dialog's size is the size the picture opens at: sides exchanged where the file turns it.
TEST_F(TiffLayouts, TheSizeQueryGivesTheUprightSize) {
    const struct {
        uint32_t orientation;
        int32_t height, width;
    } cases[] = {{1, 1, 3}, {3, 1, 3}, {5, 3, 1}, {6, 3, 1}, {8, 3, 1}, {9, 1, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.orientation);
        int32_t h = 0, w = 0;
        size_of(build_tiff(
                    {{with_fields(basic_fields(3, 1, 8, 1, 1), {{274, 3, {k.orientation}}}), {{1, 2, 3}}}}),
                &h, &w);
        EXPECT_EQ(h, k.height);
        EXPECT_EQ(w, k.width);
    }
}

TEST_F(TiffLayouts, AFailedReadNotesNoOrientation) {
    note_file_orientation(6);
    auto f = with_fields(basic_fields(2, 1, 8, 1, 1), {{274, 3, {6}}, {259, 3, {7}}});
    EXPECT_EQ(refusal(build_tiff({{f, {{1, 2}}}})), message_tiff_compression);
    EXPECT_EQ(take_file_orientation(), 1);
}

// An LZW strip is bounded by its own rows, not by a fixed size: a strip that claims many rows and holds
// few is damaged, and says so.
TEST_F(TiffLayouts, AShortLargeLzwStripIsDamagedNotRefused) {
    const Bytes strip = lzw_long_literal_strip(Bytes(1000, 7));
    EXPECT_EQ(refusal(build_tiff({{basic_fields(4000, 3000, 8, 5, 2, 3), {strip}}})), message_tiff_damaged);
}

// ---- Files written here ----

struct written_layout {
    int16_t width, height;
    bool mask;
};

// A mask value for each pixel, every value from 0 to 255 among them on larger canvases.
uint8_t mask_value(int x, int y) {
    return uint8_t(x * 7 + y * 13 + 1);
}

void paint_mask_values(canvas* c, mask_channel* m) {
    std::vector<uint32_t> row(size_t(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        for (int x = 0; x < c->width; ++x)
            row[size_t(x)] = uint32_t(mask_value(x, y)) << 24;
        slot_database(m->plane)->pb_put_mask(y, 0, c->width, row.data(), 3, false);
    }
}

// The directory's entries of a file written here: tag to the value field. Only the head is read, where
// the writer puts the directory.
std::vector<std::pair<uint16_t, uint32_t>> written_entries(const std::string& file) {
    Bytes b(512, 0);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16); };
    std::vector<std::pair<uint16_t, uint32_t>> out;
    const size_t dir = u32(4);
    for (size_t i = 0; i < u16(dir); ++i)
        out.push_back({u16(dir + 2 + 12 * i), u32(dir + 2 + 12 * i + 8)});
    return out;
}

TEST_F(TiffLayouts, FilesWrittenHereReadBackExactlyAtEverySize) {
    const written_layout cases[] = {
        {1, 1, false}, {1, 1, true}, {2, 2, false},   {2, 2, true},       {5, 5, true},
        {7, 3, false}, {3, 7, true}, {101, 53, true}, {4000, 3000, true},
    };
    for (const written_layout& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height) +
                     (k.mask ? " with mask" : ""));
        canvas* c = doctest::make_canvas(k.height, k.width, dir_, "round.tif");
        ASSERT_NE(c, nullptr);
        c->canvas_resolution = 72.5f;
        if (k.mask) {
            mask_channel* m = new_mask_channel(c, c, nullptr);
            ASSERT_NE(m, nullptr);
            m->inverted_in_file = 0;
            paint_mask_values(c, m);
        }
        ASSERT_EQ(write_tiff_document(c, true, false), 0);
        const auto entries = written_entries(path("round.tif"));
        // The mask sample is declared as alpha not multiplied into the colour; without it no entry.
        ASSERT_EQ(entries.size(), k.mask ? 15u : 14u);
        EXPECT_EQ(entries.back().first, k.mask ? 338 : 296);
        if (k.mask) {
            EXPECT_EQ(entries.back().second, 2u);
        }
        canvas* back = read_path(path("round.tif"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->width, k.width);
        EXPECT_EQ(back->height, k.height);
        EXPECT_FLOAT_EQ(back->resolution, 72.5f);
        const std::vector<uint32_t> got = pixels_of(back);
        const std::vector<uint8_t> mask = mask_of(back);
        ASSERT_EQ(mask.size(), k.mask ? got.size() : 0u);
        std::vector<uint32_t> row(size_t(k.width));
        size_t wrong_colour = 0, wrong_mask = 0;
        for (int16_t y = 0; y < k.height; ++y) {
            composite_canvas_row(c, y, 0, k.width, row.data(), false);
            for (int x = 0; x < k.width; ++x) {
                const size_t i = size_t(y) * k.width + x;
                wrong_colour += (got[i] & 0xFFFFFFu) != (row[size_t(x)] & 0xFFFFFFu);
                if (k.mask) wrong_mask += mask[i] != mask_value(x, y);
            }
        }
        EXPECT_EQ(wrong_colour, 0u);
        EXPECT_EQ(wrong_mask, 0u);
        dispose_picture(back);
        dispose_picture(c);
    }
}

// A mask channel of zeros only would make the file's only alpha hide the whole picture: it is not
// written, so the file shows the picture. A palette file read and saved again has no mask to write.
TEST_F(TiffLayouts, AnEmptyMaskIsNotWrittenAsTheOnlyAlpha) {
    for (uint8_t inverted : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(inverted ? "kept inverted" : "kept as it is");
        canvas* c = doctest::make_canvas(4, 5, dir_, "empty.tif");
        mask_channel* m = new_mask_channel(c, c, nullptr);
        ASSERT_NE(m, nullptr);
        m->inverted_in_file = inverted;
        // The samples the file would hold: the mask values, or their complements when kept inverted.
        std::vector<uint32_t> row(5, inverted ? 0xFF000000u : 0u);
        for (int16_t y = 0; y < 4; ++y)
            slot_database(m->plane)->pb_put_mask(y, 0, 5, row.data(), 3, false);
        ASSERT_EQ(write_tiff_document(c, true, false), 0);
        const auto entries = written_entries(path("empty.tif"));
        ASSERT_EQ(entries.size(), 14u);
        EXPECT_EQ(entries[7].first, 277);
        EXPECT_EQ(entries[7].second, 3u);
        // One value other than zero is a mask worth writing.
        row[2] = inverted ? 0xFE000000u : 0x01000000u;
        slot_database(m->plane)->pb_put_mask(3, 0, 5, row.data(), 3, false);
        ASSERT_EQ(write_tiff_document(c, true, false), 0);
        EXPECT_EQ(written_entries(path("empty.tif"))[7].second, 4u);
        dispose_picture(c);
    }
    std::vector<uint32_t> map(768, 0);
    map[1] = 0xFF00;
    canvas* c =
        read_bytes(build_tiff({{with_fields(basic_fields(2, 1, 8, 1, 3), {{320, 3, map}}), {{0, 1}}}}));
    ASSERT_NE(c, nullptr);
    name_file(c, "again.tif");
    ASSERT_EQ(write_tiff_document(c, true, false), 0);
    dispose_picture(c);
    canvas* back = read_path(path("again.tif"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(hex(pixels_of(back)), hex({0xFF000000u, 0xFFFF0000u}));
    EXPECT_TRUE(mask_of(back).empty());
    dispose_picture(back);
}

} // namespace

// JPEG files of the layouts cameras and other programs write, made here with the JPEG library itself:
// CMYK and YCCK (plain and with Adobe's inverted inks), EXIF blocks giving an orientation or a
// resolution in either byte order, damaged EXIF blocks, colour spaces and sizes the canvas cannot take;
// each opened through the open flow, as File > Open reads it. And the program's own JPEGs read back at
// small, odd and large sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "ColorManagement/separation_tables.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/picture_file_read.h"
#include "FileFormats/separation_table_use.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "jpeg_test_folder.h"
#include "native_test_support.h"
#include "support/numbered_messages.h"
#include "support/layer_frame.h"
#include "support/print_resources.h"

// Named, so that its helpers stay apart from those of the other files of its unity batch.
namespace jpeg_layouts {

using bytes = std::vector<uint8_t>;

// An EXIF block as cameras write it: "Exif\0\0", a TIFF header in the byte order asked for, the first
// directory with the entries given (tag, type, count, value or offset) and the data they point at.
struct exif_entry {
    uint16_t tag, type;
    uint32_t count, value;
};

bytes exif_block(bool big_endian, const std::vector<exif_entry>& entries, const bytes& data = {},
                 uint32_t directory_at = 8) {
    bytes b = {'E', 'x', 'i', 'f', 0, 0};
    const size_t base = b.size();
    auto put16 = [&](uint16_t v) {
        if (big_endian)
            b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto put32 = [&](uint32_t v) {
        if (big_endian)
            b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    b.insert(b.end(), big_endian ? std::initializer_list<uint8_t>{'M', 'M'}
                                 : std::initializer_list<uint8_t>{'I', 'I'});
    put16(42);
    put32(directory_at);
    put16(uint16_t(entries.size()));
    for (const exif_entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        // A SHORT value sits in the first two bytes of the field, in the block's order.
        if (e.type == 3 && e.count == 1) {
            put16(uint16_t(e.value));
            put16(0);
        } else {
            put32(e.value);
        }
    }
    put32(0);
    (void)base;
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Where the data after a directory of n entries starts, within the TIFF part of the block.
uint32_t data_at(size_t entries) {
    return uint32_t(8 + 2 + 12 * entries + 4);
}

bytes rational(bool big_endian, uint32_t numerator, uint32_t denominator) {
    bytes b;
    for (uint32_t v : {numerator, denominator})
        if (big_endian)
            b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    return b;
}

bytes orientation_exif(bool big_endian, uint16_t orientation) {
    return exif_block(big_endian, {{274, 3, 1, orientation}});
}

bytes resolution_exif(bool big_endian, uint32_t numerator, uint32_t denominator, uint16_t unit) {
    return exif_block(big_endian, {{282, 5, 1, data_at(2)}, {296, 3, 1, unit}},
                      rational(big_endian, numerator, denominator));
}

// How the file is encoded.
enum class layout { colour, grey, cmyk, cmyk_adobe, ycck_adobe, two_components };

struct jpeg_spec {
    int width = 24, height = 16;
    layout kind = layout::colour;
    // Samples of the pixel at (x, y): red, green, blue (grey: the first; CMYK: cyan, magenta, yellow, black
    // as the inks are, whatever the file stores).
    std::function<std::array<uint8_t, 4>(int, int)> sample;
    bool jfif = true;
    uint8_t density_unit = 0;
    uint16_t density = 1;
    bytes app1; // written as an APP1 segment when not empty
};

void write_jpeg(const std::string& path, const jpeg_spec& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(s.width);
    info.image_height = JDIMENSION(s.height);
    const bool cmyk = s.kind == layout::cmyk || s.kind == layout::cmyk_adobe || s.kind == layout::ycck_adobe;
    const bool inverted = s.kind == layout::cmyk_adobe || s.kind == layout::ycck_adobe;
    int components = 3;
    switch (s.kind) {
    case layout::grey:
        components = 1, info.in_color_space = JCS_GRAYSCALE;
        break;
    case layout::two_components:
        components = 2, info.in_color_space = JCS_UNKNOWN;
        break;
    case layout::colour:
        info.in_color_space = JCS_RGB;
        break;
    default:
        components = 4, info.in_color_space = JCS_CMYK;
        break;
    }
    info.input_components = components;
    jpeg_set_defaults(&info);
    if (s.kind == layout::ycck_adobe) jpeg_set_colorspace(&info, JCS_YCCK);
    // Plain CMYK carries no Adobe marker: its inks are stored as they are.
    if (s.kind == layout::cmyk) info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    // Every component at full resolution, so that flat colours come back within a level or two.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    info.write_JFIF_header = s.jfif && !cmyk ? TRUE : FALSE;
    info.density_unit = s.density_unit;
    info.X_density = info.Y_density = s.density;
    jpeg_start_compress(&info, TRUE);
    if (!s.app1.empty()) jpeg_write_marker(&info, JPEG_APP0 + 1, s.app1.data(), unsigned(s.app1.size()));
    std::vector<uint8_t> row(size_t(s.width) * size_t(components));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const std::array<uint8_t, 4> v =
                s.sample ? s.sample(x, y) : std::array<uint8_t, 4>{128, 128, 128, 0};
            for (int i = 0; i < components; ++i)
                row[size_t(x) * size_t(components) + size_t(i)] =
                    cmyk && inverted ? uint8_t(255 - v[size_t(i)]) : v[size_t(i)];
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

using jpegtest::block_colour;
using jpegtest::within;

std::array<uint8_t, 4> block_sample(int x, int y) {
    const uint32_t c = block_colour(x, y);
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0};
}

class JpegLayouts : public jpegtest::JpegFolderFixture {
  protected:
    // The message the open shows (0 none), and that it gives no canvas.
    int message_of_open(const std::string& name) {
        canvas* c = nullptr;
        const int m = numbered_messages::shown_by(path("strings.rsr"), [&] {
            int16_t index = 0;
            (void)read_document_file(spec_of(name), false, true, &c, &index, false, false, false, true);
        });
        EXPECT_EQ(c, nullptr);
        if (c) dispose_picture(c);
        return m;
    }
};

// A photograph's EXIF orientation: the canvas opens upright, as every other program shows it.
TEST_F(JpegLayouts, TheExifOrientationOpensUpright) {
    // Where the upright pixel (x, y) lies in the stored picture of w by h.
    const struct {
        int orientation;
        std::function<std::pair<int, int>(int x, int y, int w, int h)> source;
    } turns[] = {
        {1,
         [](int x, int y, int, int) {
             return std::pair{x, y};
         }},
        {2,
         [](int x, int y, int w, int) {
             return std::pair{w - 1 - x, y};
         }},
        {3,
         [](int x, int y, int w, int h) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {4,
         [](int x, int y, int, int h) {
             return std::pair{x, h - 1 - y};
         }},
        {5,
         [](int x, int y, int, int) {
             return std::pair{y, x};
         }},
        {6,
         [](int x, int y, int, int h) {
             return std::pair{y, h - 1 - x};
         }},
        {7,
         [](int x, int y, int w, int h) {
             return std::pair{w - 1 - y, h - 1 - x};
         }},
        {8,
         [](int x, int y, int w, int) {
             return std::pair{w - 1 - y, x};
         }},
    };
    for (bool big_endian : {false, true})
        for (const auto& t : turns) {
            SCOPED_TRACE(std::string(big_endian ? "MM " : "II ") + std::to_string(t.orientation));
            jpeg_spec s;
            s.sample = block_sample;
            s.app1 = orientation_exif(big_endian, uint16_t(t.orientation));
            write_jpeg(path("turned.jpg"), s);
            int32_t h = 0, w = 0;
            (void)get_jpeg_size(spec_of("turned.jpg"), &h, &w);
            nativetest::document_holder doc(open("turned.jpg"));
            ASSERT_NE(doc.c, nullptr);
            const bool exchanged = t.orientation >= 5;
            ASSERT_EQ(doc.c->width, exchanged ? s.height : s.width);
            ASSERT_EQ(doc.c->height, exchanged ? s.width : s.height);
            EXPECT_EQ(w, doc.c->width) << "the open dialog's size is the upright one";
            EXPECT_EQ(h, doc.c->height);
            const std::vector<uint32_t> got = colours_of(doc.c);
            int wrong = 0;
            for (int y = 0; y < doc.c->height; ++y)
                for (int x = 0; x < doc.c->width; ++x) {
                    const auto [sx, sy] = t.source(x, y, s.width, s.height);
                    if (!within(got[size_t(y) * size_t(doc.c->width) + size_t(x)], block_colour(sx, sy), 3))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
}

// A photograph placed into a document is placed upright too, and a CMYK one is placed at all.
TEST_F(JpegLayouts, PlacedFilesAreUprightAndCmykPlaces) {
    jpeg_spec s;
    s.sample = block_sample;
    s.app1 = orientation_exif(false, 8);
    write_jpeg(path("place.jpg"), s);
    picture* p = read_picture_file(spec_of("place.jpg"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, s.height);
    EXPECT_EQ(p->height, s.width);
    // Turned a quarter anticlockwise: the stored top-right block shows top left.
    uint32_t top_left = 0;
    slot_database(p->image_plane)->pb_get(0, 0, 1, &top_left);
    EXPECT_TRUE(within(top_left, block_colour(s.width - 1, 0), 3)) << std::hex << top_left;
    EXPECT_EQ(top_left >> 24, 0u) << "placed pixels are opaque";
    dispose_layer(p);

    jpeg_spec ink;
    ink.kind = layout::cmyk_adobe;
    ink.sample = [](int, int) { return std::array<uint8_t, 4>{0, 0, 0, 0}; };
    write_jpeg(path("ink.jpg"), ink);
    p = read_picture_file(spec_of("ink.jpg"));
    ASSERT_NE(p, nullptr);
    slot_database(p->image_plane)->pb_get(3, 3, 1, &top_left);
    EXPECT_TRUE(within(top_left, 0xFFFFFF, 3)) << "no ink is white paper " << std::hex << top_left;
    dispose_layer(p);
}

// A camera's resolution, given only in EXIF, is the canvas's; a JFIF density with a unit comes first.
TEST_F(JpegLayouts, TheExifResolutionCountsWithoutAJfifDensity) {
    const struct {
        const char* what;
        bool jfif;
        uint8_t unit;
        uint16_t density;
        bytes exif;
        float resolution;
    } cases[] = {
        {"EXIF only, inches", false, 0, 0, resolution_exif(false, 300, 1, 2), 300.0f},
        {"JFIF without a unit, EXIF with a fraction", true, 0, 1, resolution_exif(true, 145, 2, 2), 72.5f},
        {"EXIF in centimetres", false, 0, 0, resolution_exif(false, 118, 1, 3), 299.72f},
        {"EXIF's unit left out means inches", false, 0, 0,
         exif_block(true, {{282, 5, 1, data_at(1)}}, rational(true, 240, 1)), 240.0f},
        {"a JFIF density in inches comes first", true, 1, 200, resolution_exif(false, 300, 1, 2), 200.0f},
        {"EXIF without a unit is only an aspect", false, 0, 0, resolution_exif(false, 300, 1, 1), 72.0f},
        {"EXIF dividing by zero", false, 0, 0, resolution_exif(false, 300, 0, 2), 72.0f},
        {"no EXIF, no density", true, 0, 1, {}, 72.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        jpeg_spec s;
        s.sample = block_sample;
        s.jfif = k.jfif;
        s.density_unit = k.unit;
        s.density = k.density;
        s.app1 = k.exif;
        write_jpeg(path("dpi.jpg"), s);
        nativetest::document_holder doc(open("dpi.jpg"));
        ASSERT_NE(doc.c, nullptr);
        EXPECT_NEAR(doc.c->resolution, k.resolution, 0.01f);
        EXPECT_EQ(doc.c->width, s.width) << "no orientation, no turn";
    }
}

// Damaged EXIF blocks open the picture as stored, but for what could be read before the damage: every
// offset and count is checked against the block.
TEST_F(JpegLayouts, DamagedExifBlocksOpenAsStored) {
    bytes cut = orientation_exif(false, 6);
    cut.resize(cut.size() - 6); // the entry's value cut off
    bytes huge_count = orientation_exif(true, 6);
    huge_count[6 + 8] = 0xFF, huge_count[6 + 9] = 0xFF; // 65,535 entries claimed
    const struct {
        const char* what;
        bytes exif;
        bool turned = false;
    } cases[] = {
        {"directory beyond the block", exif_block(false, {{274, 3, 1, 6}}, {}, 5000)},
        {"entry cut short", cut},
        {"count beyond the block: the whole entry before the end counts", huge_count, true},
        {"no byte order", bytes{'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 0, 42, 0, 0, 0, 8}},
        {"orientation out of range", orientation_exif(false, 9)},
        {"orientation as a rational", exif_block(false, {{274, 5, 1, data_at(1)}}, rational(false, 6, 1))},
        {"rational beyond the block", exif_block(true, {{282, 5, 1, 100000}, {274, 3, 1, 1}})},
        {"only the name", bytes{'E', 'x', 'i', 'f', 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        jpeg_spec s;
        s.sample = block_sample;
        s.app1 = k.exif;
        write_jpeg(path("damaged.jpg"), s);
        nativetest::document_holder doc(open("damaged.jpg"));
        ASSERT_NE(doc.c, nullptr);
        EXPECT_EQ(doc.c->width, k.turned ? s.height : s.width);
        EXPECT_EQ(doc.c->height, k.turned ? s.width : s.height);
        EXPECT_NEAR(doc.c->resolution, 72.0f, 0.01f);
        // Turned a quarter clockwise, the stored bottom-left corner shows top left.
        EXPECT_TRUE(within(colours_of(doc.c)[0], block_colour(0, k.turned ? s.height - 1 : 0), 3));
    }
}

// CMYK and YCCK files open through the separation tables, as CMYK TIFF files do; Adobe's files keep
// their inks inverted and are turned back first.
TEST_F(JpegLayouts, CmykAndYcckOpenThroughTheSeparationTables) {
    // Flat inks in blocks of 8: paper, each ink, a mix, black.
    const std::array<uint8_t, 4> inks[2][3] = {{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 200, 0, 0}},
                                               {{0, 0, 180, 0}, {100, 60, 20, 40}, {0, 0, 0, 255}}};
    auto ink_sample = [&](int x, int y) { return inks[y / 8][x / 8]; };
    const struct {
        const char* what;
        layout kind;
    } kinds[] = {{"CMYK as stored", layout::cmyk},
                 {"CMYK, Adobe's inverted", layout::cmyk_adobe},
                 {"YCCK, Adobe's inverted", layout::ycck_adobe}};
    for (bool tables : {false, true}) {
        print_resources::scope resources(tables ? print_resources::shipped_path() : path("none.rsr"));
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.what) + (tables ? ", standard tables" : ", no tables"));
            jpeg_spec s;
            s.kind = k.kind;
            s.sample = ink_sample;
            write_jpeg(path("inks.jpg"), s);
            nativetest::document_holder doc(open("inks.jpg"));
            ASSERT_NE(doc.c, nullptr);
            EXPECT_FALSE(separation_tables_loaded()) << "the tables loaded for the file go with it";
            const std::vector<uint32_t> got = colours_of(doc.c);
            // The same maths on the inks themselves: the tables loaded for the comparison only.
            const bool loaded = tables && load_separation_tables(kStandardSeparations);
            EXPECT_EQ(loaded, tables);
            for (int by = 0; by < 2; ++by)
                for (int bx = 0; bx < 3; ++bx) {
                    const auto& v = inks[by][bx];
                    const uint32_t value =
                        uint32_t(v[0]) << 24 | uint32_t(v[1]) << 16 | uint32_t(v[2]) << 8 | v[3];
                    uint32_t want = 0;
                    cmyk_file_pixels_to_rgb(&value, &want, 1);
                    const uint32_t seen = got[size_t(by * 8 + 4) * size_t(s.width) + size_t(bx * 8 + 4)];
                    EXPECT_TRUE(within(seen, want, 3))
                        << bx << "," << by << std::hex << " got " << seen << " want " << want;
                }
            if (loaded) free_color_tables();
        }
    }
}

// A file the canvas cannot hold, or in a colour space without a conversion, says so.
TEST_F(JpegLayouts, FilesThatCannotBeShownSaySo) {
    jpeg_spec wide;
    wide.width = 32767;
    wide.height = 8;
    write_jpeg(path("wide.jpg"), wide);
    jpeg_spec tall;
    tall.width = 8;
    tall.height = 32767;
    write_jpeg(path("tall.jpg"), tall);
    jpeg_spec two;
    two.kind = layout::two_components;
    write_jpeg(path("two.jpg"), two);
    const struct {
        const char* name;
        int message;
    } cases[] = {{"wide.jpg", message_no_memory_for_document},
                 {"tall.jpg", message_no_memory_for_document},
                 {"two.jpg", 445}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(message_of_open(k.name), k.message);
    }
}

// The program's own JPEGs come back within 3 levels at every size, small, odd and large alike.
TEST_F(JpegLayouts, OurJpegsReadBack) {
    jpeg_export_settings.quality = 1.0f;
    const struct {
        int16_t width, height;
    } sizes[] = {{1, 1}, {2, 2}, {5, 5}, {17, 9}, {9, 31}, {241, 3}, {4000, 3000}};
    // A slow blend: what a photograph's sky is.
    auto smooth = [](int x, int y) {
        return 0xFF000000u | uint32_t(60 + (x / 40) % 120) << 16 | uint32_t(90 + (y / 30) % 100) << 8 | 150u;
    };
    for (const auto& z : sizes) {
        SCOPED_TRACE(std::to_string(z.width) + " x " + std::to_string(z.height));
        canvas* c = doctest::make_canvas(z.height, z.width, folder, "Ours.jpg");
        ASSERT_NE(c, nullptr);
        nativetest::document_holder doc(c);
        doctest::paint(slot_database(c->image_plane), z.width, z.height, smooth);
        set_canvas_type_index(c, kTypeJPEG);
        ASSERT_EQ(save_document_in_format(c, false, false), 0);
        nativetest::document_holder back(open("Ours.jpg"));
        ASSERT_NE(back.c, nullptr);
        ASSERT_EQ(back.c->width, z.width);
        ASSERT_EQ(back.c->height, z.height);
        const std::vector<uint32_t> got = colours_of(back.c);
        int wrong = 0;
        for (int y = 0; y < z.height; ++y)
            for (int x = 0; x < z.width; ++x)
                if (!within(got[size_t(y) * size_t(z.width) + size_t(x)], smooth(x, y), 3)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

// File > Open shows a turned photograph upright in its window; Revert reads it into the same document
// upright again, at the size the window shows.
class JpegLayoutsShown : public JpegLayouts {
  protected:
    void SetUp() override {
        frame.start();
        JpegLayouts::SetUp();
    }
    void TearDown() override {
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_picture(c);
        }
        current_canvas = nullptr;
        JpegLayouts::TearDown();
        frame.stop();
    }
    layer_frame frame;
};

TEST_F(JpegLayoutsShown, OpenAndRevertShowTheFileUpright) {
    jpeg_spec s;
    s.sample = block_sample;
    s.app1 = orientation_exif(true, 6);
    write_jpeg(path("side.jpg"), s);
    const FSSpec spec = spec_of("side.jpg");
    ASSERT_TRUE(open_document_file(&spec, 0, 1, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->window, nullptr);
    // Turned a quarter clockwise: the stored bottom-left block shows top left, the top-left one top right.
    auto expect_upright = [&] {
        ASSERT_EQ(c->width, s.height);
        ASSERT_EQ(c->height, s.width);
        const std::vector<uint32_t> got = colours_of(c);
        EXPECT_TRUE(within(got[0], block_colour(0, s.height - 1), 3));
        EXPECT_TRUE(within(got[size_t(c->width - 1)], block_colour(0, 0), 3));
        EXPECT_EQ(c->view_height > 0, true);
    };
    expect_upright();
    uint32_t changed = 0x00ABCDEF;
    slot_database(c->image_plane)->pb_put(0, 0, 1, &changed);
    open_options o;
    o.into_current = true;
    o.report_errors = true;
    EXPECT_EQ(open_document(const_cast<FSSpec*>(&spec), o), c) << "the current canvas is read again";
    EXPECT_EQ(current_canvas, c);
    expect_upright();
}

} // namespace jpeg_layouts

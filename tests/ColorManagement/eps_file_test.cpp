// EPS file sets for colour separation: the sizes of the bounding box, the composite and the TIFF preview;
// the main file and the plates rendered by Ghostscript against the composite and the separation tables'
// inks; the TIFF preview, cut at the offsets of the binary header, read by ImageMagick, with strips
// longer than 65535 bytes among them; the options dialog; and every failure leaving the files the set
// would replace as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "ColorManagement/separation_tables.h"
#include "EditOps/eps_file.h"
#include "EditOps/image_resample.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_fixture.h"
#include "support/engine_test_setup.h"
#include "support/image_tools.h"
#include "hex_rows.h"
#include "support/plain_colour_plugin.h"
#include "support/print_resources.h"
#include "support/undo_lists.h"

namespace fs = std::filesystem;

namespace eps_file_test {

const char* const kPlateSuffixes[4] = {".K", ".Y", ".M", ".C"};

uint32_t colour_at(int x, int y, int w, int h) {
    const uint32_t r = uint32_t(x * 255 / std::max(1, w - 1)), g = uint32_t(y * 255 / std::max(1, h - 1));
    const uint32_t b = (x >= w / 3 && x < 2 * w / 3 && y >= h / 4 && y < 3 * h / 4) ? 200u : 40u;
    return r << 16 | g << 8 | b;
}

std::string output_folder() {
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/color-management";
    fs::create_directories(folder);
    return folder;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t u32_at(const std::string& s, size_t at) {
    return le_get32(reinterpret_cast<const uint8_t*>(s.data()) + at);
}

// Ghostscript's picture of an EPS file at 72 dpi, cropped to its bounding box, on that device.
bool render(const std::string& eps, const std::string& out, const std::string& device) {
    std::string err;
    const bool ok =
        image_tools::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=" + device,
                          "-dGrayValues=256", "-r72", "-dInterpolateControl=0", "-sOutputFile=" + out, eps},
                         nullptr, &err);
    EXPECT_TRUE(ok) << "Ghostscript refused " << eps << ": " << err;
    return ok && fs::exists(out);
}

struct difference {
    double mean = 0;
    int most = 0;
};

difference compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    difference d;
    if (a.size() != b.size() || a.empty()) {
        d.most = 999;
        return d;
    }
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8) {
            const int diff = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            sum += diff;
            d.most = std::max(d.most, diff);
        }
    d.mean = sum / (3.0 * a.size());
    return d;
}

// ImageMagick's widest picture here; a wider preview is cut into pieces by libtiff's tiffcrop first.
constexpr int kWidestRead = 16000;

std::vector<uint32_t> preview_pixels(const std::string& tif, int width, int* w, int* h) {
    if (width <= kWidestRead) return image_tools::pixels(tif, w, h);
    if (image_tools::find_program("tiffcrop").empty()) return {};
    std::vector<uint32_t> out;
    *w = 0;
    for (int left = 0; left < width; left += kWidestRead) {
        const int right = std::min(width, left + kWidestRead);
        const std::string piece = tif + "." + std::to_string(left) + ".tif";
        EXPECT_TRUE(image_tools::run({"tiffcrop", "-U", "px", "-z",
                                      std::to_string(left + 1) + ",1," + std::to_string(right) + ",32767",
                                      tif, piece}));
        int pw = 0, ph = 0;
        const std::vector<uint32_t> part = image_tools::pixels(piece, &pw, &ph);
        EXPECT_EQ(pw, right - left);
        if (part.empty() || pw != right - left) return {};
        if (out.empty()) out.assign(size_t(width) * ph, 0);
        *h = ph;
        for (int y = 0; y < ph; ++y)
            std::copy_n(part.begin() + size_t(y) * pw, pw, out.begin() + size_t(y) * width + left);
        *w = right;
    }
    return out;
}

class EpsFile : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        kept_canvas = current_canvas;
        kept_options = eps_options;
        open_program_resources();
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("eps_file"));
            library = true;
        }
        ASSERT_TRUE(alloc_composite_buffers());
        folder = (fs::temp_directory_path() / ("eps_file_" + std::to_string(getpid()))).string();
        fs::create_directories(folder);
        eps_options = eps_option_state{};
        eps_options.interactive = 0;
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        dialog_answers::clear();
        dispose_test_canvas(doc);
        current_canvas = kept_canvas;
        eps_options = kept_options;
        fs::remove_all(folder);
        DialogFixture::TearDown();
    }

    // A document of w x h pixels at that resolution, named name in the test's folder.
    void make_document(int16_t w, int16_t h, float resolution, const std::string& name = "separations.eps") {
        dispose_test_canvas(doc);
        doc = new_canvas(h, w, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc, nullptr);
        doc->canvas_resolution = resolution;
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (int16_t y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                row[size_t(x)] = colour_at(x, y, w, h);
            slot_database(doc->image_plane)->pb_put(y, 0, w, row.data());
        }
        FSSpec spec{};
        const OSErr found = path_to_fsspec(folder + "/" + name, &spec);
        ASSERT_TRUE(found == noErr || found == fnfErr) << found;
        doc->file_volume = spec.vRefNum;
        doc->file_directory = spec.parID;
        std::memcpy(doc->file_name, spec.name, size_t(spec.name[0]) + 1);
        current_canvas = doc;
        width = w, height = h;
        main_path = folder + "/" + name;
    }

    std::string plate_path(int k) const { return main_path + kPlateSuffixes[k]; }

    std::vector<uint32_t> composite() {
        std::vector<uint32_t> out(size_t(width) * height);
        reset_composite_cache();
        for (int16_t y = 0; y < height; ++y)
            composite_canvas_row(doc, y, 0, int16_t(width), out.data() + size_t(y) * width, false);
        for (uint32_t& v : out)
            v &= 0x00FFFFFFu;
        return out;
    }

    // The TIFF preview cut out of the main file at the offsets of its header.
    std::string preview_of(const std::string& eps) {
        const uint32_t at = u32_at(eps, 20), length = u32_at(eps, 24);
        EXPECT_LE(size_t(at) + length, eps.size());
        EXPECT_EQ(at, 32 + u32_at(eps, 8)) << "the preview follows the PostScript";
        if (size_t(at) + length > eps.size()) return {};
        return eps.substr(at, length);
    }

    // The temporary files a write left behind in the folder.
    std::vector<std::string> strays() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.front() == '~' || name.find(".saving") != std::string::npos) out.push_back(name);
        }
        return out;
    }

    std::string folder, main_path;
    int width = 0, height = 0;
    canvas* doc = nullptr;
    canvas* kept_canvas = nullptr;
    eps_option_state kept_options;
};

TEST(EpsLayout, BoundingBoxCompositeAndPreviewSizes) {
    struct layout_case {
        int32_t w, h;
        double resolution;
        eps_layout want;
    };
    const layout_case rows[] = {
        // Above 128000 points the preview is cut to about 128000 pixels: p = 164.
        {3000, 2000, 300, {720, 480, 720, 480, 440, 293, 9, 33, false}},
        // A full-size preview in 16 strips of 13 rows, the last of 5.
        {300, 200, 72, {300, 200, 300, 200, 300, 200, 13, 16, false}},
        // A picture below 72 dpi: the composite keeps the picture's pixels, the box grows.
        {100, 50, 36, {200, 100, 100, 50, 200, 100, 20, 5, false}},
        {10, 5, 72, {10, 5, 10, 5, 10, 5, 400, 1, false}},
        // One row a strip of 32000 x 3 bytes: the byte counts take 32 bits.
        {16000, 2, 36, {32000, 4, 16000, 2, 32000, 4, 1, 4, true}},
    };
    for (const layout_case& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        const eps_layout l = eps_file_layout(r.w, r.h, r.resolution);
        EXPECT_EQ(l.bw, r.want.bw);
        EXPECT_EQ(l.bh, r.want.bh);
        EXPECT_EQ(l.cw, r.want.cw);
        EXPECT_EQ(l.ch, r.want.ch);
        EXPECT_EQ(l.tw, r.want.tw);
        EXPECT_EQ(l.th, r.want.th);
        EXPECT_EQ(l.rows_per_strip, r.want.rows_per_strip);
        EXPECT_EQ(l.strips, r.want.strips);
        EXPECT_EQ(l.long_counts, r.want.long_counts);
    }
    // A very long picture at a low resolution keeps its preview within the sides a picture may have.
    const eps_layout wide = eps_file_layout(16382, 2, 10);
    EXPECT_LE(wide.tw, 32767);
    EXPECT_GE(wide.th, 1);
}

// The main file and its plates, raw and hexadecimal: Ghostscript's pictures of the plates are 255 less
// the tables' inks, the main file's the composite through CMYK, the preview the composite itself.
TEST_F(EpsFile, MainFilePlatesAndPreviewShowThePicture) {
    const bool gs = !image_tools::find_program("gs").empty();
    const bool magick = image_tools::have_imagemagick();
    print_resources::scope tables(print_resources::shipped_path());
    ASSERT_NO_FATAL_FAILURE(make_document(60, 40, 72));
    const std::vector<uint32_t> rgb = composite();
    for (bool hex : {false, true}) {
        SCOPED_TRACE(hex ? "hexadecimal" : "raw");
        eps_options.flags[eps_hex_data] = hex;
        ASSERT_EQ(write_eps_file(doc), 0);
        EXPECT_FALSE(separation_tables_loaded()) << "the writer let go of the tables it loaded";
        EXPECT_TRUE(strays().empty()) << strays().front();
        const std::string eps = read_file(main_path);
        ASSERT_GE(eps.size(), 32u);
        EXPECT_EQ(eps.substr(0, 4), "\xC5\xD0\xD3\xC6");
        EXPECT_EQ(u32_at(eps, 4), 32u);
        EXPECT_EQ(le_get16(reinterpret_cast<const uint8_t*>(eps.data()) + 28), 0xFFFF);
        const std::string postscript = eps.substr(32, u32_at(eps, 8));
        EXPECT_EQ(postscript.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
        EXPECT_NE(postscript.find("%%BoundingBox: 0 0 60 40\n"), std::string::npos);
        EXPECT_NE(postscript.find("%%Title: separations.eps\n"), std::string::npos);
        for (int k = 0; k < 4; ++k) {
            static const char* const names[] = {"Black", "Yellow", "Magenta", "Cyan"};
            EXPECT_NE(
                postscript.find(std::string("%%") + names[k] + "Plate: separations.eps" + kPlateSuffixes[k]),
                std::string::npos);
            const std::string plate = read_file(plate_path(k));
            EXPECT_NE(plate.find(std::string("%%PlateColor: ") + names[k]), std::string::npos);
            EXPECT_EQ(plate.find("Plate: "), std::string::npos) << "the references are the main file's";
        }
        EXPECT_NE(postscript.find(hex ? "%%DocumentData: Clean7Bit" : "%%DocumentData: Binary"),
                  std::string::npos);

        if (magick) {
            const std::string tif = folder + "/preview.tif";
            write_file(tif, preview_of(eps));
            int w = 0, h = 0;
            const std::vector<uint32_t> preview = image_tools::pixels(tif, &w, &h);
            EXPECT_EQ(w, 60);
            EXPECT_EQ(h, 40);
            // Equal sizes: the rows are the composite's.
            EXPECT_EQ(compare(preview, rgb).most, 0);
        }
        if (!gs) continue;
        const std::string keep = output_folder() + "/separations";
        if (!hex) {
            fs::copy_file(main_path, keep + ".eps", fs::copy_options::overwrite_existing);
            for (int k = 0; k < 4; ++k)
                fs::copy_file(plate_path(k), keep + ".eps" + kPlateSuffixes[k],
                              fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        std::vector<uint32_t> inks(rgb.size());
        rgb_to_cmyk_pixels(rgb.data(), inks.data(), int16_t(rgb.size()));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(kPlateSuffixes[k]);
            const std::string png = hex ? folder + "/plate.png" : keep + ".eps" + kPlateSuffixes[k] + ".png";
            ASSERT_TRUE(render(plate_path(k), png, "pnggray"));
            int w = 0, h = 0;
            const std::vector<uint32_t> page = image_tools::pixels(png, &w, &h);
            ASSERT_EQ(w, 60);
            ASSERT_EQ(h, 40);
            // Plate k holds byte k - 1 of each CMYK value, black first; the ink is dark on it.
            std::vector<uint32_t> want(rgb.size());
            for (size_t i = 0; i < rgb.size(); ++i) {
                const uint32_t g = 255u - ((inks[i] >> (8 * k)) & 0xFF);
                want[i] = g << 16 | g << 8 | g;
            }
            const difference d = compare(page, want);
            EXPECT_LE(d.most, 1) << "mean " << d.mean;
        }
        free_color_tables();
        // The composite's samples on a CMYK device: the tables' inks of the picture.
        ASSERT_TRUE(render(main_path, folder + "/main.cmyk", "bitcmyk"));
        const std::string samples = read_file(folder + "/main.cmyk");
        ASSERT_EQ(samples.size(), rgb.size() * 4);
        int most = 0;
        for (size_t i = 0; i < rgb.size(); ++i)
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(int(uint8_t(samples[i * 4 + size_t(c)])) -
                                               int((inks[i] >> (24 - 8 * c)) & 0xFF)));
        EXPECT_LE(most, 1);
        const std::string png = hex ? folder + "/main.png" : keep + ".png";
        ASSERT_TRUE(render(main_path, png, "png16m"));
        int w = 0, h = 0;
        const std::vector<uint32_t> page = image_tools::pixels(png, &w, &h);
        ASSERT_EQ(w, 60);
        ASSERT_EQ(h, 40);
        // On screen Ghostscript turns those inks to RGB through its own CMYK profile, which keeps the
        // dark colours lighter than the tables do: the picture, within a broad margin (the worst pixel is a
        // dark saturated colour, whose inks the shipped tables and that profile turn back apart most).
        const difference d = compare(page, rgb);
        EXPECT_LT(d.mean, 24.0);
        EXPECT_LE(d.most, 112);
        RecordProperty("main_mean_difference", std::to_string(d.mean));
    }
}

// One road for the file set: the plates and the colour composite take the colour plug-in while it offers
// separations, for the set only, and the tables otherwise; the data are those of the road, byte for byte.
TEST_F(EpsFile, PlatesAndCompositeTakeTheColourPlugInOrTheTables) {
    using plain_colour_plugin::offers;
    struct road_case {
        const char* what;
        bool plugin;
        offers offered;
        bool through_plugin;
    } cases[] = {
        {"no plug-in", false, {}, false},
        {"the plug-in converts for separations", true, {0, 0, 0, 0, 1}, true},
        {"the plug-in offers composite inks alone", true, {0, 1, 1, 0, 0}, false},
        {"the plug-in offers six inks", true, {0, 0, 0, 1, 1}, false},
    };
    print_resources::scope tables(print_resources::shipped_path());
    ASSERT_NO_FATAL_FAILURE(make_document(20, 6, 72));
    const std::vector<uint32_t> rgb = composite();
    eps_options.flags[eps_hex_data] = 1;
    for (const road_case& k : cases) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<plain_colour_plugin::scope> plugin;
        if (k.plugin) plugin = std::make_unique<plain_colour_plugin::scope>(k.offered);
        ASSERT_EQ(write_eps_file(doc), 0);
        EXPECT_EQ(active_conversion_plugin, 0) << "the choice ends with the set";
        if (k.plugin) {
            EXPECT_EQ(plain_colour_plugin::conversions_asked(),
                      k.through_plugin ? std::vector<std::string>{kSelectorRgbToCmykPixels}
                                       : std::vector<std::string>{});
        }
        std::vector<uint32_t> inks(rgb.size());
        if (k.through_plugin) {
            for (size_t i = 0; i < rgb.size(); ++i)
                inks[i] = plain_colour_plugin::inks_of(rgb[i]);
        } else {
            ASSERT_TRUE(load_separation_tables(kStandardSeparations));
            rgb_to_cmyk_pixels(rgb.data(), inks.data(), int16_t(rgb.size()));
            free_color_tables();
        }
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(kPlateSuffixes[p]);
            std::vector<uint8_t> plate(rgb.size());
            for (size_t i = 0; i < rgb.size(); ++i)
                plate[i] = uint8_t(255 - ((inks[i] >> (8 * p)) & 0xFF));
            EXPECT_NE(read_file(plate_path(p)).find(hex_rows(plate, size_t(width))), std::string::npos);
        }
        // The colour composite: each value black first.
        std::vector<uint8_t> main;
        for (uint32_t v : inks)
            main.insert(main.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
        EXPECT_NE(read_file(main_path).find(hex_rows(main, size_t(width) * 4)), std::string::npos);
    }
}

TEST_F(EpsFile, GreyCompositeAndNoCompositeInTheMainFile) {
    if (image_tools::find_program("gs").empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_resources::scope tables(print_resources::shipped_path());
    ASSERT_NO_FATAL_FAILURE(make_document(60, 40, 72));
    const std::vector<uint32_t> rgb = composite();
    eps_options.flags[eps_colour_preview] = 0;
    ASSERT_EQ(write_eps_file(doc), 0);
    ASSERT_TRUE(render(main_path, folder + "/grey.png", "pnggray"));
    int w = 0, h = 0;
    const std::vector<uint32_t> page = image_tools::pixels(folder + "/grey.png", &w, &h);
    std::vector<uint32_t> want(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        const uint32_t r = (rgb[i] >> 16) & 0xFF, g = (rgb[i] >> 8) & 0xFF, b = rgb[i] & 0xFF;
        const uint32_t k = (30 * r + 59 * g + 11 * b) / 100;
        want[i] = k << 16 | k << 8 | k;
    }
    EXPECT_LE(compare(page, want).most, 1);

    eps_options.flags[eps_composite_preview] = 0;
    eps_options.flags[eps_leave_out_level] = 1;
    ASSERT_EQ(write_eps_file(doc), 0);
    const std::string eps = read_file(main_path);
    const std::string postscript = eps.substr(32, u32_at(eps, 8));
    EXPECT_NE(postscript.find("no composite image"), std::string::npos);
    EXPECT_EQ(postscript.find("drawimage"), std::string::npos);
    EXPECT_EQ(postscript.find("%%LanguageLevel"), std::string::npos);
    // The plates still hold the picture, and the preview follows.
    EXPECT_GT(u32_at(eps, 24), 0u);
    EXPECT_NE(read_file(plate_path(0)).find("drawimage"), std::string::npos);
}

// With the white background, pixels whose top byte says they are uncovered print as white paper, half
// covered ones half toward it; without it their colour prints as it is.
TEST_F(EpsFile, TheWhiteBackgroundBlendsUncoveredPixelsTowardWhite) {
    if (image_tools::find_program("gs").empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_resources::scope tables(print_resources::shipped_path());
    ASSERT_NO_FATAL_FAILURE(make_document(30, 10, 72));
    std::vector<uint32_t> row(30);
    for (int x = 0; x < 30; ++x)
        row[size_t(x)] = x < 10 ? 0xFF000000u : x < 20 ? 0x80000000u : 0x00000000u;
    for (int16_t y = 0; y < 10; ++y)
        slot_database(doc->image_plane)->pb_put(y, 0, 30, row.data());
    for (bool white : {false, true}) {
        SCOPED_TRACE(white ? "white background" : "as it is");
        eps_options.flags[eps_white_background] = white;
        ASSERT_EQ(write_eps_file(doc), 0);
        ASSERT_TRUE(render(plate_path(0), folder + "/black.png", "pnggray"));
        int w = 0, h = 0;
        const std::vector<uint32_t> plate = image_tools::pixels(folder + "/black.png", &w, &h);
        ASSERT_EQ(w, 30);
        const int uncovered = int(plate[5 * 30 + 5] & 0xFF), half = int(plate[5 * 30 + 15] & 0xFF),
                  covered = int(plate[5 * 30 + 25] & 0xFF);
        EXPECT_LT(covered, 64) << "black is inked";
        if (white) {
            EXPECT_EQ(uncovered, 255) << "white paper takes no black";
            EXPECT_GT(half, covered + 32);
            EXPECT_LT(half, 255);
        } else {
            EXPECT_EQ(uncovered, covered);
            EXPECT_EQ(half, covered);
        }
    }
}

// Previews of one strip, two strips and many, with strips of more than 65535 bytes: ImageMagick reads each
// as the composite, and the directory holds what fits in its entries.
TEST_F(EpsFile, PreviewStripsAsImageMagickReadsThem) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
    print_resources::scope tables(print_resources::shipped_path());
    struct strip_case {
        int16_t w, h;
        float resolution;
        int strips;
        uint16_t count_type;
    };
    // One strip, two, many; 32000 and 23040 pixels a row (one row a strip, above 65535 bytes).
    const strip_case rows[] = {{10, 5, 72, 1, 3},
                               {100, 50, 72, 2, 3},
                               {300, 40, 72, 4, 3},
                               {16000, 2, 36, 4, 4},
                               {16000, 1, 50, 1, 4}};
    for (const strip_case& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        ASSERT_NO_FATAL_FAILURE(make_document(r.w, r.h, r.resolution));
        ASSERT_EQ(write_eps_file(doc), 0);
        const eps_layout l = eps_file_layout(r.w, r.h, r.resolution);
        const std::string tiff = preview_of(read_file(main_path));
        ASSERT_GE(tiff.size(), 152u);
        const auto* t = reinterpret_cast<const uint8_t*>(tiff.data());
        EXPECT_EQ(tiff.substr(0, 4), std::string("II*\0", 4));
        EXPECT_EQ(le_get16(t + 8), 11);
        const uint8_t* offsets = t + 10 + 6 * 12;
        const uint8_t* counts = t + 10 + 9 * 12;
        EXPECT_EQ(le_get16(offsets), 273);
        EXPECT_EQ(le_get32(offsets + 4), uint32_t(r.strips));
        EXPECT_EQ(le_get16(counts), 279);
        EXPECT_EQ(le_get16(counts + 2), r.count_type);
        const uint32_t strip_bytes = uint32_t(l.rows_per_strip) * l.tw * 3;
        if (r.strips == 1) {
            EXPECT_EQ(le_get32(offsets + 8), 152u + (r.count_type == 4 ? 8u : 6u))
                << "the offset in its entry";
            const uint32_t count = r.count_type == 4 ? le_get32(counts + 8) : le_get16(counts + 8);
            EXPECT_EQ(count, uint32_t(l.tw) * l.th * 3) << "the count in its entry";
        } else if (r.strips == 2 && r.count_type == 3) {
            EXPECT_EQ(le_get16(counts + 8), strip_bytes) << "both counts in their entry";
            EXPECT_EQ(le_get16(counts + 10), uint32_t(l.tw) * (l.th - l.rows_per_strip) * 3);
        } else {
            const uint32_t at = le_get32(counts + 8);
            ASSERT_LE(at + r.strips * (r.count_type == 4 ? 4u : 2u), tiff.size());
            EXPECT_EQ(r.count_type == 4 ? le_get32(t + at) : le_get16(t + at), strip_bytes);
        }
        const std::string tif = folder + "/preview.tif";
        write_file(tif, tiff);
        int w = 0, h = 0;
        const std::vector<uint32_t> preview = preview_pixels(tif, l.tw, &w, &h);
        if (preview.empty() && l.tw > kWidestRead) {
            std::cout << "tiffcrop is not installed: the wide preview is not read\n";
            continue;
        }
        ASSERT_EQ(w, l.tw);
        ASSERT_EQ(h, l.th);
        const std::vector<uint32_t> picture = composite();
        if (l.tw == r.w && l.th == r.h) {
            EXPECT_EQ(compare(preview, picture).most, 0);
            continue;
        }
        // Enlarged: the picture through the resampler, row by row.
        struct rows {
            const std::vector<uint32_t>* in;
            std::vector<uint32_t>* out;
            int32_t in_width, out_width, read = 0, written = 0;
        } io{&picture, new std::vector<uint32_t>(preview.size()), r.w, l.tw};
        const std::unique_ptr<std::vector<uint32_t>> want(io.out);
        ASSERT_EQ(resample_image(
                      1, r.h, r.w, l.th, l.tw,
                      [](void* c, uint32_t* row) -> int16_t {
                          auto* p = static_cast<rows*>(c);
                          std::copy_n(p->in->begin() + size_t(p->read++) * p->in_width, p->in_width, row);
                          return 0;
                      },
                      &io,
                      [](void* c, uint32_t* row) -> int16_t {
                          auto* p = static_cast<rows*>(c);
                          std::copy_n(row, p->out_width,
                                      p->out->begin() + size_t(p->written++) * p->out_width);
                          return 0;
                      },
                      &io, 0, kResampleFourChannels, 0, 0),
                  kResampleDone);
        for (uint32_t& v : *want)
            v &= 0x00FFFFFFu;
        EXPECT_EQ(compare(preview, *want).most, 0);
    }
}

TEST_F(EpsFile, TheOptionsDialogSetsTheOptionsAndItsCancelWritesNothing) {
    print_resources::scope tables(print_resources::shipped_path());
    ASSERT_NO_FATAL_FAILURE(make_document(20, 10, 72));
    eps_options.interactive = 1;
    dialog_answers::when_shown(79, [](WindowPtr d) { dialog_input::click_item(d, 2); });
    EXPECT_EQ(write_eps_file(doc), 1);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_FALSE(fs::exists(main_path));
    EXPECT_FALSE(fs::exists(plate_path(0)));
    dialog_answers::when_shown(79, [](WindowPtr d) {
        dialog_input::click_item(d, 3);  // hex data
        dialog_input::click_item(d, 12); // grey composite
        dialog_input::click_item(d, 1);
    });
    EXPECT_EQ(write_eps_file(doc), 0);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(eps_options.flags[eps_hex_data], 1);
    EXPECT_EQ(eps_options.flags[eps_composite_preview], 1);
    EXPECT_EQ(eps_options.flags[eps_colour_preview], 0);
    EXPECT_NE(read_file(main_path).find("%%DocumentData: Clean7Bit"), std::string::npos);
}

// Refused memory at each allocation in turn, missing tables and a document without a name: the write
// fails with its message, and the files it would replace stay as they were, with nothing left beside them.
TEST_F(EpsFile, FailuresLeaveTheOldFilesWhole) {
    ASSERT_NO_FATAL_FAILURE(make_document(40, 30, 72));
    auto keep_old = [&] {
        write_file(main_path, "old main file");
        for (int k = 0; k < 4; ++k)
            write_file(plate_path(k), std::string("old plate ") + kPlateSuffixes[k]);
    };
    auto old_whole = [&] {
        EXPECT_EQ(read_file(main_path), "old main file");
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(read_file(plate_path(k)), std::string("old plate ") + kPlateSuffixes[k]);
        EXPECT_TRUE(strays().empty()) << strays().front();
    };
    layer_alert_record last;
    {
        // The tables cannot be had: the separations file is missing.
        print_resources::scope tables(folder + "/missing.rsr");
        keep_old();
        const int before = layer_alerts_shown(nullptr);
        EXPECT_EQ(write_eps_file(doc), 1);
        EXPECT_GT(layer_alerts_shown(&last), before);
        old_whole();
    }
    print_resources::scope tables(print_resources::shipped_path());
    int refused = 0;
    for (int32_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        keep_old();
        const int before = layer_alerts_shown(nullptr);
        set_memory_fail_countdown(n);
        const int16_t result = write_eps_file(doc);
        set_memory_fail_countdown(0);
        if (result == 0) {
            EXPECT_NE(read_file(main_path), "old main file");
            EXPECT_TRUE(strays().empty());
            continue;
        }
        ++refused;
        EXPECT_EQ(result, 1);
        // The tables' loader may have said what it missed first.
        EXPECT_GE(layer_alerts_shown(&last), before + 1);
        EXPECT_NE(std::string(last.text).find("not enough memory"), std::string::npos) << last.text;
        old_whole();
    }
    EXPECT_GE(refused, 4) << "the stream buffer, the rows and the preview's arrays";

    // A document never saved has no name to write beside.
    doc->file_name[0] = 0;
    const int before = layer_alerts_shown(nullptr);
    EXPECT_EQ(write_eps_file(doc), 1);
    EXPECT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_EQ(write_eps_file(nullptr), 1);
}

} // namespace eps_file_test

// TIFF files ImageMagick writes in the layouts other programs use (associated alpha, grey with alpha,
// planar RGBA and CMYK, palettes with and without alpha, LZW in one large strip, orientations, a
// resolution with a fraction) open here with the pixels ImageMagick reads from them; the files written
// here are read by ImageMagick without a warning and with the same pixels.
#include <cstdio>
#include <cstdlib>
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
#include "support/image_tools.h"
#include "tiff_builder.h"

using namespace imagefiles;
using namespace tiffbuild;

namespace {

class TiffInterop : public TiffFixture {
  protected:
    void SetUp() override {
        TiffFixture::SetUp();
        if (!image_tools::have_imagemagick())
            GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    }
};

// A canvas's pixels as 0xAARRGGBB, the alpha its first mask channel's value (255 without one).
std::vector<uint32_t> with_alpha(canvas* c) {
    std::vector<uint32_t> p = pixels_of(c);
    const std::vector<uint8_t> mask = mask_of(c);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint32_t(mask.empty() ? 255 : mask[i]) << 24 | (p[i] & 0xFFFFFFu);
    return p;
}

// The first pixels that differ, for the failure message.
std::string first_differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < got.size() && i < want.size() && shown < 4; ++i)
        if (got[i] != want[i]) {
            char text[80];
            std::snprintf(text, sizeof text, "[%zu] %08x, ImageMagick %08x; ", i, got[i], want[i]);
            out += text;
            ++shown;
        }
    return out;
}

// Pixels that differ: in alpha at all, or in a colour sample by more than the tolerance.
size_t differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int tolerance = 0) {
    size_t n = got.size() == want.size() ? 0 : got.size() + want.size();
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        bool differs = (got[i] >> 24) != (want[i] >> 24);
        for (int shift = 0; shift <= 16; shift += 8)
            differs |= std::abs(int(got[i] >> shift & 0xFF) - int(want[i] >> shift & 0xFF)) > tolerance;
        n += differs;
    }
    return n;
}

struct interop_case {
    const char* name;
    const char* source; // the Netpbm file given to ImageMagick
    std::vector<std::string> options = {};
    int orientation = 1;
    float resolution = 0; // 0: not checked
    bool cmyk = false;    // compared with the inks ImageMagick reads, by the conversion without tables
    // Options of libtiff's tiffcp, which copies ImageMagick's file into the layout ImageMagick does not
    // write (planar CMYK); none: ImageMagick's file itself.
    std::vector<std::string> tiffcp = {};
    // Associated alpha is divided out rounded to the nearest here; ImageMagick rounds down.
    int colour_tolerance = 0;
};

TEST_F(TiffInterop, FilesImageMagickWritesOpenWithItsPixels) {
    const int w = 37, h = 23, big_w = 700, big_h = 400;
    std::vector<uint32_t> rgb, big;
    std::vector<uint8_t> alpha, few_alpha;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(doctest::pattern(x, y, 7) & 0xFFFFFFu);
            const int i = y * w + x;
            alpha.push_back(uint8_t(i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : i * 7));
            few_alpha.push_back(i % 3 == 0 ? 0 : 255);
        }
    for (int y = 0; y < big_h; ++y)
        for (int x = 0; x < big_w; ++x)
            big.push_back(doctest::pattern(x / 3, y / 2, 5) & 0xFFFFFFu);
    std::vector<uint32_t> few = rgb;
    for (uint32_t& p : few)
        p &= 0x00C0C0C0u;
    write_ppm(path("rgb.ppm"), rgb, w, h);
    write_pam_rgba(path("rgba.pam"), rgb, alpha, w, h);
    write_ppm(path("few.ppm"), few, w, h);
    write_pam_rgba(path("few_alpha.pam"), few, few_alpha, w, h);
    write_ppm(path("big.ppm"), big, big_w, big_h);
    const std::string big_rows = "tiff:rows-per-strip=" + std::to_string(big_h);
    const interop_case cases[] = {
        {.name = "associated alpha",
         .source = "rgba.pam",
         .options = {"-compress", "None", "-define", "tiff:alpha=associated"},
         .colour_tolerance = 1},
        {.name = "associated alpha, LZW",
         .source = "rgba.pam",
         .options = {"-compress", "LZW", "-define", "tiff:alpha=associated"},
         .colour_tolerance = 1},
        {.name = "unassociated alpha",
         .source = "rgba.pam",
         .options = {"-compress", "None", "-define", "tiff:alpha=unassociated"}},
        {.name = "grey and alpha",
         .source = "rgba.pam",
         .options = {"-compress", "None", "-colorspace", "Gray"}},
        {.name = "grey and alpha, LZW",
         .source = "rgba.pam",
         .options = {"-compress", "LZW", "-colorspace", "Gray"}},
        {.name = "planar grey and alpha",
         .source = "rgba.pam",
         .options = {"-compress", "None", "-colorspace", "Gray"},
         .tiffcp = {"-p", "separate"}},
        {.name = "planar RGBA",
         .source = "rgba.pam",
         .options = {"-compress", "None", "-interlace", "plane"}},
        {.name = "planar RGBA, LZW",
         .source = "rgba.pam",
         .options = {"-compress", "LZW", "-interlace", "plane"}},
        {.name = "planar CMYK",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-colorspace", "CMYK"},
         .cmyk = true,
         .tiffcp = {"-p", "separate"}},
        {.name = "planar CMYK, LZW with differencing",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-colorspace", "CMYK"},
         .cmyk = true,
         .tiffcp = {"-p", "separate", "-c", "lzw:2"}},
        {.name = "palette", .source = "few.ppm", .options = {"-compress", "None", "-type", "Palette"}},
        {.name = "palette and alpha",
         .source = "few_alpha.pam",
         .options = {"-compress", "None", "-type", "PaletteAlpha"}},
        {.name = "LZW, ImageMagick's strips", .source = "big.ppm", .options = {"-compress", "LZW"}},
        {.name = "LZW in one strip",
         .source = "big.ppm",
         .options = {"-compress", "LZW", "-define", big_rows}},
        {.name = "LZW in one strip with differencing",
         .source = "big.ppm",
         .options = {"-compress", "LZW", "-define", big_rows, "-define", "tiff:predictor=2"}},
        {.name = "orientation 3",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-orient", "BottomRight"},
         .orientation = 3},
        {.name = "orientation 6",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-orient", "RightTop"},
         .orientation = 6},
        {.name = "orientation 8",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-orient", "LeftBottom"},
         .orientation = 8},
        {.name = "72.5 dots per inch",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-density", "72.5", "-units", "PixelsPerInch"},
         .resolution = 72.5f},
        {.name = "118.11 dots per centimetre",
         .source = "rgb.ppm",
         .options = {"-compress", "None", "-density", "118.11", "-units", "PixelsPerCentimeter"},
         .resolution = 299.9994f},
    };
    const bool have_tiffcp = !image_tools::find_program("tiffcp").empty();
    for (const interop_case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.tiffcp.empty() && !have_tiffcp) {
            std::printf("%s: skipped, tiffcp is not installed\n", k.name);
            continue;
        }
        std::vector<std::string> args = {"convert", path(k.source)};
        args.insert(args.end(), k.options.begin(), k.options.end());
        args.push_back(path("magick.tif"));
        ASSERT_TRUE(image_tools::run(args));
        // The pixels are those ImageMagick reads from its own file; a copy by tiffcp changes only the
        // layout (and ImageMagick misreads some planar layouts).
        const std::string reference = path("magick.tif");
        std::string file = reference;
        if (!k.tiffcp.empty()) {
            std::vector<std::string> copy = {"tiffcp"};
            copy.insert(copy.end(), k.tiffcp.begin(), k.tiffcp.end());
            copy.push_back(reference);
            copy.push_back(path("planar.tif"));
            ASSERT_TRUE(image_tools::run(copy));
            file = path("planar.tif");
        }
        int mw = 0, mh = 0;
        std::vector<uint32_t> want;
        if (k.cmyk) {
            // Without separation tables each channel is 255 minus its ink plus black.
            std::string inks;
            ASSERT_TRUE(image_tools::run({"convert", reference, "-depth", "8", "cmyk:-"}, &inks));
            ASSERT_EQ(std::sscanf(image_tools::identify(reference, "%w %h").c_str(), "%d %d", &mw, &mh), 2);
            ASSERT_EQ(inks.size(), size_t(mw) * mh * 4);
            for (size_t i = 0; i < inks.size() / 4; ++i) {
                const auto* q = reinterpret_cast<const uint8_t*>(inks.data()) + i * 4;
                auto ch = [&](int ink) { return uint32_t(255 - std::min(255, q[ink] + q[3])); };
                want.push_back(0xFF000000u | ch(0) << 16 | ch(1) << 8 | ch(2));
            }
        } else {
            want = image_tools::pixels_with_alpha(reference, &mw, &mh);
        }
        ASSERT_FALSE(want.empty());
        note_file_orientation(2);
        canvas* c = read_path(file);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(take_file_orientation(), k.orientation);
        EXPECT_EQ(c->width, mw);
        EXPECT_EQ(c->height, mh);
        const std::vector<uint32_t> got = with_alpha(c);
        EXPECT_EQ(differences(got, want, k.colour_tolerance), 0u) << first_differences(got, want);
        if (k.resolution > 0) {
            EXPECT_NEAR(c->resolution, k.resolution, 0.001f);
        }
        dispose_picture(c);
    }
}

// What is written here: RGB, and RGBA with the first mask channel. ImageMagick (and libtiff's tiffinfo
// where it is installed) reads each without a warning, ImageMagick with the canvas's pixels and mask.
TEST_F(TiffInterop, FilesWrittenHereAreReadByImageMagickWithoutWarnings) {
    struct written_case {
        const char* name;
        int16_t width, height;
        bool mask;
    } cases[] = {
        {"RGB", 61, 1100, false},
        {"RGBA", 61, 1100, true},
        {"RGBA of one pixel", 1, 1, true},
        {"RGB, two strips", 4000, 3, false},
    };
    for (const written_case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas* c = doctest::make_canvas(k.height, k.width, dir_, "written.tif");
        ASSERT_NE(c, nullptr);
        std::vector<uint8_t> values;
        if (k.mask) {
            mask_channel* m = new_mask_channel(c, c, nullptr);
            ASSERT_NE(m, nullptr);
            m->inverted_in_file = 0;
            std::vector<uint32_t> row(size_t(k.width));
            for (int16_t y = 0; y < k.height; ++y) {
                for (int x = 0; x < k.width; ++x) {
                    values.push_back(uint8_t(x * 5 + y * 3 + 1));
                    row[size_t(x)] = uint32_t(values.back()) << 24;
                }
                slot_database(m->plane)->pb_put_mask(y, 0, k.width, row.data(), 3, false);
            }
        }
        ASSERT_EQ(write_tiff_document(c, true, false), 0);
        std::vector<uint32_t> want(size_t(k.width) * k.height);
        for (int16_t y = 0; y < k.height; ++y) {
            composite_canvas_row(c, y, 0, k.width, want.data() + size_t(y) * k.width, false);
            for (int x = 0; x < k.width; ++x) {
                const size_t i = size_t(y) * k.width + x;
                want[i] = uint32_t(k.mask ? values[i] : 255) << 24 | (want[i] & 0xFFFFFFu);
            }
        }
        int mw = 0, mh = 0;
        std::string warnings;
        const std::vector<uint32_t> got =
            image_tools::pixels_with_alpha(path("written.tif"), &mw, &mh, &warnings);
        EXPECT_EQ(warnings, "");
        if (!image_tools::find_program("tiffinfo").empty()) {
            // libtiff itself, as every program that reads through it, finds nothing to warn about.
            std::string info, libtiff_warnings;
            EXPECT_TRUE(image_tools::run({"tiffinfo", path("written.tif")}, &info, &libtiff_warnings));
            EXPECT_EQ(libtiff_warnings, "");
        }
        EXPECT_EQ(mw, k.width);
        EXPECT_EQ(mh, k.height);
        EXPECT_EQ(differences(got, want), 0u) << first_differences(got, want);
        canvas* back = read_path(path("written.tif"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(differences(with_alpha(back), want), 0u);
        dispose_picture(back);
        std::filesystem::copy_file(path("written.tif"),
                                   image_tools::kept_file(std::string("written ") + k.name + ".tif"),
                                   std::filesystem::copy_options::overwrite_existing);
        dispose_picture(c);
    }
}

} // namespace

// GIF files against ImageMagick: the images it places on a larger screen, its transparent and animated
// files opened as it shows them (first frame flattened on the background, transparent where it says so),
// and the files the program writes (few colours, transparent, and a transparent GIF saved again as GIF
// and as TIFF) read by it without a warning and with the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileFormats/document_types.h"
#include "FileFormats/gif_reader.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/tiff_writer.h"
#include "Pictures/picture_lifecycle.h"
#include "image_file_fixture.h"
#include "native_test_support.h"
#include "support/image_tools.h"

using namespace imagefiles;

namespace {

// A pixel with its opacity as ImageMagick gives it (0xAARRGGBB); the colour of a fully transparent
// pixel is no part of the picture.
uint32_t seen(uint32_t argb) {
    return (argb >> 24) == 0 ? 0u : argb;
}

class GifInterop : public ImageFileFixture {
  protected:
    void SetUp() override {
        ImageFileFixture::SetUp();
        if (!image_tools::have_imagemagick())
            GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
        kept_ = gif_options;
        gif_options = gif_options_record{};
    }
    void TearDown() override {
        gif_options = kept_;
        ImageFileFixture::TearDown();
    }
    canvas* read_gif_file(const std::string& file) {
        return read_with(file,
                         [](TQXFile* f, const FSSpec& spec) { return read_gif(f, spec, false, false); });
    }
    // The canvas as 0xAARRGGBB: opacity from its transparency mask, opaque without one.
    static std::vector<uint32_t> with_alpha(canvas* c) {
        const std::vector<uint32_t> p = pixels_of(c);
        const std::vector<uint8_t> m = mask_of(c);
        std::vector<uint32_t> out;
        for (size_t i = 0; i < p.size(); ++i)
            out.push_back(seen(uint32_t(m.empty() ? 255 : m[i]) << 24 | (p[i] & 0xFFFFFFu)));
        return out;
    }
    // The file's first frame on its screen as ImageMagick shows it: flattened on the background given,
    // with its warnings.
    std::vector<uint32_t> theirs(const std::string& file, const std::string& background, int* w, int* h,
                                 std::string* warnings) {
        const std::string png = file + ".png";
        std::string err;
        EXPECT_TRUE(image_tools::run({"convert", file + "[0]", "-background", background, "-flatten", png},
                                     nullptr, &err))
            << err;
        std::vector<uint32_t> out = image_tools::pixels_with_alpha(png, w, h, warnings);
        if (warnings) *warnings += err;
        for (uint32_t& p : out)
            p = seen(p);
        return out;
    }
    canvas* painted(int16_t height, int16_t width, const char* name,
                    const std::function<uint32_t(int, int)>& fn) {
        canvas* c = doctest::make_canvas(height, width, dir_, name);
        doctest::paint(slot_database(c->image_plane), width, height, fn);
        set_canvas_type_index(c, kTypeGIF);
        return c;
    }
    static void rename(canvas* c, const char* name) {
        c->file_name[0] = uint8_t(std::strlen(name));
        std::memcpy(c->file_name + 1, name, c->file_name[0]);
    }
    gif_options_record kept_;
};

// ImageMagick's files, each opened as it shows them.
TEST_F(GifInterop, ItsFilesOpenAsItShowsThem) {
    const int w = 7, h = 5;
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> alpha;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(x < 3 ? 0xFF0000u : y < 2 ? 0x0000FFu : 0x10E020u);
            alpha.push_back((x + y) % 4 == 1 ? 0 : 255);
        }
    write_ppm(path("rgb.ppm"), rgb, w, h);
    write_pam_rgba(path("rgba.pam"), rgb, alpha, w, h);
    write_ppm(path("other.ppm"), std::vector<uint32_t>(rgb.size(), 0x808080u), w, h);
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool transparent;
        int screen_w, screen_h;
    } cases[] = {
        {"placed on a larger screen", {path("rgb.ppm"), "-page", "12x9+3+2"}, false, 12, 9},
        {"transparent", {path("rgba.pam")}, true, w, h},
        {"transparent, placed", {path("rgba.pam"), "-page", "10x8+2+3"}, true, 10, 8},
        {"animated",
         {"-delay", "10", path("rgb.ppm"), path("other.ppm"), path("rgb.ppm"), "-loop", "0"},
         false,
         w,
         h},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> args{"convert"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        args.push_back(path("their.gif"));
        ASSERT_TRUE(image_tools::run(args));
        const Bytes file = read_file_bytes("their.gif");
        ASSERT_GT(file.size(), 13u);
        // Without transparency the screen shows the global table's background entry.
        std::string background = "none";
        if (!k.transparent) {
            const size_t at = 13 + 3 * size_t(file[11]);
            ASSERT_TRUE(file[10] & 0x80);
            char text[32];
            std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", file[at], file[at + 1], file[at + 2]);
            background = text;
        }
        int tw = 0, th = 0;
        const std::vector<uint32_t> want = theirs(path("their.gif"), background, &tw, &th, nullptr);
        nativetest::document_holder ours(read_gif_file(path("their.gif")));
        ASSERT_NE(ours.c, nullptr);
        EXPECT_EQ(ours.c->width, k.screen_w);
        EXPECT_EQ(ours.c->height, k.screen_h);
        ASSERT_EQ(tw, ours.c->width);
        ASSERT_EQ(th, ours.c->height);
        EXPECT_EQ(hex(with_alpha(ours.c)), hex(want));
    }
}

// The files the program writes: ImageMagick reads them without a warning and sees the same pixels, each
// colour exactly when the colours fit the palette; a transparent GIF opened and saved again as GIF and
// as TIFF keeps its transparency.
TEST_F(GifInterop, OurFilesAreReadAsWritten) {
    const uint32_t kColours[5] = {0x000000, 0x010203, 0xFF0000, 0x7F7F80, 0x00FFFF};
    const int16_t w = 13, h = 7;
    const struct {
        const char* name;
        int16_t bits;
        bool transparent, interlace;
    } cases[] = {
        {"five colours, 8 entries", 3, false, false},
        {"five colours and the transparent entry, interlaced", 3, true, true},
        {"five colours, 256 entries", 8, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto pixel = [&](int x, int y) {
            const uint32_t top = k.transparent && (x * y) % 5 == 2 ? 0xFF000000u : 0;
            return top | kColours[(x + 3 * y) % 5];
        };
        nativetest::document_holder doc(painted(h, w, "Ours.gif", pixel));
        gif_options.bits = k.bits;
        gif_options.transparent = k.transparent;
        gif_options.interlace = k.interlace;
        ASSERT_EQ(save_gif(doc.c, false), 0);
        std::vector<uint32_t> want;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                want.push_back(seen((pixel(x, y) >> 24) == 0xFF ? 0 : 0xFF000000u | pixel(x, y)));
        int tw = 0, th = 0;
        std::string warnings;
        std::vector<uint32_t> got = image_tools::pixels_with_alpha(path("Ours.gif"), &tw, &th, &warnings);
        EXPECT_EQ(warnings, "");
        for (uint32_t& p : got)
            p = seen(p);
        EXPECT_EQ(hex(got), hex(want));
        if (!k.transparent) continue;
        // Opened again and saved as GIF (the option off, no dialog) and as TIFF.
        nativetest::document_holder opened(read_gif_file(path("Ours.gif")));
        ASSERT_NE(opened.c, nullptr);
        gif_options = gif_options_record{};
        rename(opened.c, "Again.gif");
        ASSERT_EQ(save_gif(opened.c, false), 0);
        rename(opened.c, "Again.tif");
        ASSERT_EQ(write_tiff_document(opened.c, true, false), 0);
        for (const char* again : {"Again.gif", "Again.tif"}) {
            SCOPED_TRACE(again);
            std::vector<uint32_t> back = image_tools::pixels_with_alpha(path(again), &tw, &th, &warnings);
            EXPECT_EQ(warnings, "");
            for (uint32_t& p : back)
                p = seen(p);
            EXPECT_EQ(hex(back), hex(want));
        }
    }
}

} // namespace

// Pictures other programs wrote, opened with File > Open (the path typed into the dialog and Return), as a
// person gets them from a camera, a photo editor or the web: a CMYK JPEG whose EXIF orientation (6) says
// to turn it a quarter clockwise shows upright and in its colours; a TIFF with associated (premultiplied)
// alpha, its transparent pixels' colours zero as image editors write them, shows its half-covered colours
// as they are, not darkened by the alpha; and a transparent GIF saved again with File > Save As as a GIF
// (its options dialog taken with Return) keeps its transparent pixels, as ImageMagick reads them back. The
// files are made by ImageMagick's convert in the user folder (the JPEG's EXIF block by the test); skipped,
// with the reason, where convert is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "FileFormats/separation_table_use.h"
#include "PlugIns/plugin_startup.h"
#include "support/image_tools.h"
#include "support/print_resources.h"

namespace {

using namespace acceptance;

constexpr int kWidth = 240, kHeight = 160;

// One pixel of a fixture, 0xAARRGGBB, alpha 255 opaque.
using fixture_pixel = uint32_t (*)(int x, int y);

// Writes the pixels as a PAM file (RGB with alpha), ImageMagick's way in for every fixture.
bool write_pam(const std::string& path, fixture_pixel pixel) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixel(x, y);
            out << char(p >> 16) << char(p >> 8) << char(p) << char(p >> 24);
        }
    return bool(out);
}

// A minimal EXIF block (APP1: "Exif", a little-endian TIFF header and one entry, Orientation) put after the
// JPEG's start and its JFIF block: ImageMagick 6 keeps -orient only in an EXIF block the picture has already.
bool add_exif_orientation(const std::string& path, uint16_t orientation) {
    std::ifstream in(path, std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return false;
    size_t at = 2;
    if (uint8_t(jpeg[2]) == 0xFF && uint8_t(jpeg[3]) == 0xE0 && jpeg.size() > 6)
        at = 4 + (size_t(uint8_t(jpeg[4])) << 8 | uint8_t(jpeg[5]));
    const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                             std::string("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) +
                             char(orientation >> 8) + std::string("\0\0", 2) + std::string("\0\0\0\0", 4);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const size_t length = body.size() + 2;
    const std::string app1 = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length) + body;
    jpeg.insert(at, app1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(jpeg.data(), std::streamsize(jpeg.size()));
    return bool(out);
}

// The area of `colour` on the screen: its longest run of 60 pixels or more in a row, 40 rows high at least
// (other small marks of the colour, a tool's icon, are not taken).
bool area_of(const x_screen::screen& s, uint32_t colour, int tolerance, RECT* out) {
    return find_area(
        s, [&](uint32_t p) { return near(p, colour, tolerance); }, 2, 60, 40, out);
}

// The inner half of a rectangle, away from its edges (where JPEG blurs colours into each other).
RECT inner(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    return RECT{r.left + w / 4, r.top + h / 4, r.right - w / 4, r.bottom - h / 4};
}

// The four quarters of the upright picture: red, green above blue, yellow.
constexpr uint32_t kQuarters[4] = {0xD02818, 0x28B048, 0x3048C8, 0xE0C828};
uint32_t quarters(int x, int y) {
    return 0xFF000000u | kQuarters[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
}

// The colours the program shows for ImageMagick's inks of the quarters: the inks through the conversion a
// read takes, the colour plug-in of the build's plug-in folder when it offers one, else the standard
// separation set (both from the press profile).
bool shown_colours_of_inks(const std::string& picture, uint32_t out[4]) {
    const std::string raw = picture + ".cmyk";
    if (!image_tools::run(
            {"convert", picture, "-alpha", "off", "-colorspace", "CMYK", "-depth", "8", "cmyk:" + raw}))
        return false;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != size_t(kWidth) * kHeight * 4) return false;
    uint32_t inks[4];
    for (int k = 0; k < 4; ++k) {
        const size_t x = size_t(k & 1 ? 3 : 1) * kWidth / 4, y = size_t(k & 2 ? 3 : 1) * kHeight / 4;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + (y * kWidth + x) * 4;
        inks[k] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    install_shell_hooks();
    load_plugins_from_folder(std::string(GESSARY_BUILD_DIR) + "/Support/Plug-in Support");
    lock_ai_plugin();
    print_resources::scope tables(print_resources::shipped_path());
    const separations_for_reading separations;
    cmyk_file_pixels_to_rgb(inks, out, 4);
    return true;
}

TEST(Acceptance, ACmykJpegTurnedByItsExifShowsUprightInItsColours) {
    session s("cmyk-jpeg-orientation");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    if (image_tools::find_program("convert").empty())
        GTEST_SKIP() << "ImageMagick's convert is missing: no CMYK JPEG to open";
    const std::string home = s.program().home(), pam = home + "/quarters.pam", jpeg = home + "/turned.jpg";
    ASSERT_TRUE(write_pam(pam, quarters));
    uint32_t colour[4];
    ASSERT_TRUE(shown_colours_of_inks(pam, colour));
    // Stored a quarter turn anticlockwise, 160 wide and 240 high: orientation 6 turns it upright again.
    ASSERT_TRUE(image_tools::run(
        {"convert", pam, "-alpha", "off", "-rotate", "-90", "-colorspace", "CMYK", "-quality", "95", jpeg}));
    ASSERT_TRUE(add_exif_orientation(jpeg, 6));
    ASSERT_EQ(image_tools::identify(jpeg, "%w %h %[colorspace] %[orientation]"), "160 240 CMYK RightTop");
    ASSERT_TRUE(start_to_palettes(s));
    ASSERT_TRUE(open_named(s, s.settle(), jpeg));
    // The picture's red quarter, 120 x 80 at 100%, wherever its window opened.
    RECT red{};
    const bool shown =
        s.wait_for([&](const x_screen::screen& sc) { return area_of(sc, colour[0], 24, &red); });
    s.settle();
    s.write("opened");
    ASSERT_TRUE(shown)
        << "the JPEG's red does not show: the CMYK JPEG was not opened, or shows in other colours";
    area_of(s.shown(), colour[0], 24, &red);
    const int w = red.right - red.left, h = red.bottom - red.top;
    EXPECT_GT(w, h) << "the red quarter is " << w << " x " << h << ": the picture is not upright";
    // Upright: green to the right of red, blue below it, yellow below green; each quarter in its colour.
    const RECT quarter[4] = {red, RECT{red.right, red.top, red.right + w, red.bottom},
                             RECT{red.left, red.bottom, red.right, red.bottom + h},
                             RECT{red.right, red.bottom, red.right + w, red.bottom + h}};
    for (int k = 0; k < 4; ++k) {
        const double share =
            s.shown().share(inner(quarter[k]), [&](uint32_t p) { return near(p, colour[k], 16); });
        EXPECT_GT(share, 0.95) << "quarter " << k << " (" << std::hex << colour[k] << ") shows "
                               << s.shown().at((quarter[k].left + quarter[k].right) / 2,
                                               (quarter[k].top + quarter[k].bottom) / 2);
    }
    quit_without_saving(s);
}

// Thirds: opaque red, blue half covered, and clear (the colours zero, as premultiplying leaves them).
constexpr uint32_t kOpaqueRed = 0xC82828, kHalfBlue = 0x283CC8;
uint32_t thirds(int x, int) {
    return x < kWidth / 3 ? 0xFF000000u | kOpaqueRed : x < 2 * kWidth / 3 ? 0x80000000u | kHalfBlue : 0;
}

TEST(Acceptance, ATiffWithAssociatedAlphaShowsItsColoursNotDarkened) {
    session s("associated-alpha-tiff");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    if (image_tools::find_program("convert").empty())
        GTEST_SKIP() << "ImageMagick's convert is missing: no TIFF to open";
    const std::string home = s.program().home(), pam = home + "/thirds.pam",
                      tiff = home + "/premultiplied.tif";
    ASSERT_TRUE(write_pam(pam, thirds));
    ASSERT_TRUE(
        image_tools::run({"convert", pam, "-define", "tiff:alpha=associated", "-compress", "None", tiff}));
    ASSERT_EQ(image_tools::identify(tiff, "%[tiff:alpha]"), "associated");
    ASSERT_TRUE(start_to_palettes(s));
    ASSERT_TRUE(open_named(s, s.settle(), tiff));
    RECT red{};
    const bool shown =
        s.wait_for([&](const x_screen::screen& sc) { return area_of(sc, kOpaqueRed, 8, &red); });
    s.settle();
    s.write("opened");
    ASSERT_TRUE(shown) << "the TIFF's opaque red does not show";
    area_of(s.shown(), kOpaqueRed, 8, &red);
    // The half-covered blue third beside the red one: its own colour, not the colour times its alpha
    // (0x141E64), which a reader taking the stored colours as they stand shows.
    const RECT half_blue = inner(RECT{red.right, red.top, red.right + (red.right - red.left), red.bottom});
    const uint32_t middle =
        s.shown().at((half_blue.left + half_blue.right) / 2, (half_blue.top + half_blue.bottom) / 2);
    EXPECT_GT(s.shown().share(half_blue, [](uint32_t p) { return near(p, kHalfBlue, 4); }), 0.95)
        << "the half-covered third shows " << std::hex << middle << " for " << kHalfBlue;
    quit_without_saving(s);
}

// Thirds of a GIF: opaque red, opaque blue, transparent.
constexpr uint32_t kGifRed = 0xE01818, kGifBlue = 0x1830E0;
uint32_t gif_thirds(int x, int) {
    return x < kWidth / 3 ? 0xFF000000u | kGifRed : x < 2 * kWidth / 3 ? 0xFF000000u | kGifBlue : 0;
}

// The file's size once it ends with a GIF's trailer; 0 before.
size_t whole_gif_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return 0;
    const std::streamoff size = in.tellg();
    if (size < 14) return 0;
    in.seekg(size - 1);
    return in.get() == 0x3B ? size_t(size) : 0;
}

TEST(Acceptance, ATransparentGifSavedAgainAsGifKeepsItsTransparency) {
    session s("transparent-gif-save");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    if (!image_tools::have_imagemagick())
        GTEST_SKIP() << "ImageMagick is missing: no GIF to open and read back";
    const std::string home = s.program().home(), pam = home + "/thirds.pam", gif = home + "/clear.gif",
                      saved = home + "/saved.gif";
    ASSERT_TRUE(write_pam(pam, gif_thirds));
    ASSERT_TRUE(image_tools::run({"convert", pam, gif}));
    int w = 0, h = 0;
    const std::vector<uint32_t> source = image_tools::pixels_with_alpha(gif, &w, &h);
    ASSERT_EQ(source.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(source[kWidth - 1] >> 24, 0u) << "the fixture's right third is transparent";
    ASSERT_TRUE(start_to_palettes(s));
    ASSERT_TRUE(open_named(s, s.settle(), gif));
    RECT red{};
    const bool shown = s.wait_for([&](const x_screen::screen& sc) { return area_of(sc, kGifRed, 8, &red); });
    const x_screen::screen opened = s.settle();
    s.write("opened");
    ASSERT_TRUE(shown) << "the GIF does not show";

    ASSERT_TRUE(s.choose("File", "Save As...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(opened, sc, &dialog); }))
        << "Save As showed no dialog";
    const x_screen::screen asked = s.settle();
    s.write("save-dialog");
    s.hand().type(saved);
    s.hand().key("Return");
    RECT options{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return new_caption(opened, sc, &options) && share_same(sc, asked, options) < 0.9;
    })) << "no GIF options dialog";
    s.settle();
    s.write("options");
    s.hand().key("Return");
    ASSERT_TRUE(x_input::wait_for([&] { return whole_gif_size(saved) > 0; }, 1500)) << "no GIF was written";
    s.settle();
    s.write("saved");

    const std::vector<uint32_t> back = image_tools::pixels_with_alpha(saved, &w, &h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    size_t clear_kept = 0, clear = 0, opaque_kept = 0, opaque = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if ((source[i] >> 24) == 0) {
            ++clear;
            clear_kept += (back[i] >> 24) == 0;
        } else {
            ++opaque;
            opaque_kept += (back[i] >> 24) == 0xFF && near(back[i], source[i], 8);
        }
    }
    EXPECT_EQ(clear_kept, clear) << "of the opened GIF's transparent pixels, the saved GIF keeps these";
    EXPECT_EQ(opaque_kept, opaque) << "of its opaque pixels, the saved GIF keeps these in their colours";
    quit_without_saving(s);
}

} // namespace

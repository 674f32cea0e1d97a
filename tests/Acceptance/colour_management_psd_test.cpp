// A picture of two layers saved with File > Save As as a Photoshop document, closed and opened again with
// File > Open, shows as it was saved; a CMYK TIFF file (made by ImageMagick beside it) opens in its
// colours, converted to the screen's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/image_tools.h"

namespace {

using namespace acceptance;

// The file of that name somewhere under the folder ("" when there is none).
std::string find_file(const std::string& folder, const std::string& name) {
    std::error_code e;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, e);
         !e && it != std::filesystem::recursive_directory_iterator(); it.increment(e))
        if (it->path().filename() == name) return it->path().string();
    return {};
}

TEST(Acceptance, ALayeredPictureSavedAsPhotoshopOpensAsSavedAndACmykTiffOpensInItsColours) {
    session s("colour-management-psd");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    RECT canvas{};
    x_screen::screen painted_picture;
    ASSERT_TRUE(layered_picture(s, &canvas, &painted_picture));

    EXPECT_TRUE(save_close_open(s, painted_picture, canvas, "x.psd"));
    const std::string saved = find_file(s.program().home(), "x.psd");
    ASSERT_FALSE(saved.empty()) << "no x.psd under the home folder";
    {
        std::ifstream in(saved, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic, 4), "8BPS") << "the file written is a Photoshop document";
    }
    if (!image_tools::have_imagemagick()) {
        quit_without_saving(s);
        GTEST_SKIP() << "ImageMagick (convert) is not installed: no CMYK TIFF to open";
    }
    // Full cyan ink and nothing else.
    const std::string tiff = std::filesystem::path(saved).parent_path().string() + "/cmyk.tif";
    ASSERT_TRUE(image_tools::run({"convert", "-size", "160x120", "xc:cmyk(255,0,0,0)", "-colorspace", "CMYK",
                                  "-depth", "8", "-compress", "None", tiff}));
    const x_screen::screen before = s.settle();
    ASSERT_TRUE(open_named(s, before, "cmyk.tif"));
    auto cyan_pixels = [](const x_screen::screen& sc) {
        long n = 0;
        for (int y = 0; y < sc.height; ++y)
            for (int x = 0; x < sc.width; ++x) {
                const uint32_t p = sc.at(x, y);
                if (channel(p, 16) < 110 && channel(p, 8) > 120 && channel(p, 0) > 170) ++n;
            }
        return n;
    };
    const long already = cyan_pixels(before);
    const bool shown = s.wait_for(
        [&](const x_screen::screen& sc) { return cyan_pixels(sc) - already > 160 * 120 * 8 / 10; });
    s.settle();
    s.write("cmyk-opened");
    EXPECT_TRUE(shown) << "the CMYK picture does not show in cyan";
    quit_without_saving(s);
}

} // namespace

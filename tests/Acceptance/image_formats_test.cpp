// A painted picture saved with File > Save As as a TIFF file and as a GIF file (its options dialog taken
// with Return), each closed and opened again with File > Open: it shows as it was painted (the GIF within
// what reducing the stroke's soft edge to a palette changes), and the file written in the user folder is
// of the format its name asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The first bytes of the file of that name somewhere under the folder ("" when there is none).
std::string file_start(const std::string& folder, const std::string& name, size_t count) {
    std::error_code e;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, e);
         !e && it != std::filesystem::recursive_directory_iterator(); it.increment(e)) {
        if (it->path().filename() != name) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), std::streamsize(count));
        bytes.resize(size_t(in.gcount()));
        return bytes;
    }
    return {};
}

TEST(Acceptance, APictureSavedAsTiffAndGifOpensAsItWasPainted) {
    session s("image-formats");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.6)) << "the stroke on the canvas does not show";
    const x_screen::screen painted_picture = s.settle();
    s.write("painted");

    struct format_row {
        const char* name;
        bool options_dialog; // the format's options come before the file is written
        std::string magic;   // the file's first bytes
        double same_share;   // of the canvas's pixels that show as painted after opening
    };
    const format_row rows[] = {
        {"x.tif", false, std::string("II*\0", 4), 0.999},
        {"x.gif", true, "GIF87a", 0.99},
    };
    for (const format_row& r : rows) {
        SCOPED_TRACE(r.name);
        const x_screen::screen before = s.settle();
        ASSERT_TRUE(s.choose("File", "Save As...")) << s.last_error();
        RECT dialog{};
        ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(before, sc, &dialog); }))
            << "Save As showed no dialog";
        const x_screen::screen asked = s.settle();
        s.write(std::string("save-dialog-") + r.name);
        s.hand().type(r.name);
        s.hand().key("Return");
        if (r.options_dialog) {
            RECT options{};
            ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
                return new_caption(painted_picture, sc, &options) && share_same(sc, asked, options) < 0.9;
            })) << "no options dialog";
            s.settle();
            s.write(std::string("options-") + r.name);
            s.hand().key("Return");
        }
        ASSERT_TRUE(wait_same(s, painted_picture, canvas, "after-save"))
            << "the picture did not come back after the save";
        EXPECT_EQ(file_start(s.program().home(), r.name, r.magic.size()), r.magic) << "the file written";
        ASSERT_TRUE(s.choose("File", "Close")) << s.last_error();
        ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
            return share_same(sc, painted_picture, canvas) < 0.5;
        })) << "Close left the picture on the screen";
        const x_screen::screen closed = s.settle();
        s.write(std::string("closed-") + r.name);
        ASSERT_TRUE(s.choose("File", "Open...")) << s.last_error();
        ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(closed, sc, &dialog); }))
            << "Open showed no dialog";
        s.settle();
        s.hand().type(r.name);
        s.hand().key("Return");
        const bool same = s.wait_for(
            [&](const x_screen::screen& sc) { return share_same(sc, painted_picture, canvas) > r.same_share; });
        s.settle();
        s.write(std::string("opened-") + r.name);
        EXPECT_TRUE(same) << "the opened picture does not show as it was painted";
    }
    quit_without_saving(s);
}

} // namespace

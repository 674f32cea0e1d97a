// File > Print... driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): the print dialog comes up with its options, Print sends the picture to the "PDF File" printer,
// and Ghostscript's picture of the file shows the painted band. The screen with the dialog is written as
// color-management/print_xvfb.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Platform/DAR32_14/dar_printing.h"
#include "support/effect_dialog_run.h"
#include "support/image_tools.h"

namespace print_xvfb_test {

constexpr int16_t kWidth = 240, kHeight = 160;
constexpr Rect kBand{60, 0, 100, kWidth};
constexpr uint32_t kBandColour = 0x00203080;

TEST(PrintXvfbScenario, DISABLED_PrintsThePictureToAPdfFile) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(kWidth, kHeight, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kBandColour);
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("print_xvfb_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    set_print_file_folder(folder);
    std::string why;
    effect_dialog_run::awaited_dialog print(0); // the window layer's own print dialog
    ASSERT_TRUE(p.drive(
        [&](effect_dialog_run::effect_run& run) {
            effect_dialog_run::dialog_place d;
            return run.choose(p.bar, "File > Print...") && run.wait_dialog(print, &d) &&
                   run.write("color-management/print_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return !last_print_file().empty(); })) << "nothing was printed";
    const std::string pdf = last_print_file();
    EXPECT_EQ(std::filesystem::path(pdf).parent_path().string(), folder);
    if (image_tools::find_program("gs").empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    const std::string png = folder + "/page.png";
    ASSERT_TRUE(image_tools::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                                  "-sOutputFile=" + png, pdf}));
    int w = 0, h = 0;
    const std::vector<uint32_t> page = image_tools::pixels(png, &w, &h);
    ASSERT_EQ(w, 612);
    ASSERT_EQ(h, 792);
    // Fit to page: the picture fills the page's width, the band across its middle.
    EXPECT_EQ(page[size_t(h / 2) * w + size_t(w / 2)], kBandColour);
    EXPECT_EQ(page[size_t(h / 2 - 80) * w + size_t(w / 2)], 0x00FFFFFFu);
    std::filesystem::remove_all(folder);
}

TEST(PrintXvfb, PrintsThePictureToAPdfFile) {
    effect_dialog_run::program_on_x("PrintXvfbScenario", "PrintsThePictureToAPdfFile");
}

} // namespace print_xvfb_test

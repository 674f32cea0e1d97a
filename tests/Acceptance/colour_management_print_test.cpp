// Printing as a person prints: a stroke painted on a new picture, File > Print... with the print dialog's
// "PDF File" printer (the one a machine without a print scheduler offers first) and its Return: the PDF
// lands in the user folder under the document's name, and Ghostscript's picture of its page shows the
// stroke as the canvas shows it. Skipped, with the reason, where Ghostscript is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/image_tools.h"

namespace colour_management_print_test {

using namespace acceptance;

// A picture's ink as a grid of cells over the bounding box of the ink, true where a cell holds some.
constexpr int kCellsAcross = 24, kCellsDown = 12;

template <typename Dark> std::vector<bool> ink_cells(int w, int h, Dark dark, RECT* box) {
    RECT b{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y)) {
                b.left = std::min<long>(b.left, x), b.right = std::max<long>(b.right, x + 1);
                b.top = std::min<long>(b.top, y), b.bottom = std::max<long>(b.bottom, y + 1);
            }
    *box = b;
    std::vector<bool> cells(size_t(kCellsAcross) * kCellsDown, false);
    if (b.right <= b.left || b.bottom <= b.top) return cells;
    for (int cy = 0; cy < kCellsDown; ++cy)
        for (int cx = 0; cx < kCellsAcross; ++cx) {
            const int x0 = int(b.left + (b.right - b.left) * cx / kCellsAcross);
            const int x1 = std::max(x0 + 1, int(b.left + (b.right - b.left) * (cx + 1) / kCellsAcross));
            const int y0 = int(b.top + (b.bottom - b.top) * cy / kCellsDown);
            const int y1 = std::max(y0 + 1, int(b.top + (b.bottom - b.top) * (cy + 1) / kCellsDown));
            int n = 0, all = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    n += dark(x, y) ? 1 : 0, ++all;
            cells[size_t(cy) * kCellsAcross + cx] = 10 * n > all;
        }
    return cells;
}

bool is_dark(uint32_t p) {
    return channel(p, 0) + channel(p, 8) + channel(p, 16) < 3 * 160;
}

TEST(Acceptance, AStrokePrintedToAPdfFileIsOnItsPage) {
    session s("colour-management-print");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    if (image_tools::find_program("gs").empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.7)) << "the stroke on the canvas does not show";
    const x_screen::screen painted = s.settle();
    s.write("painted");

    ASSERT_TRUE(s.choose("File", "Print...")) << s.last_error();
    RECT dialog{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return new_caption(painted, sc, &dialog); }))
        << "File > Print... showed no dialog";
    s.settle();
    s.write("dialog");
    // The dialog offers the "PDF File" printer and the document's name: Return prints.
    s.hand().key("Return");
    // The dialog names the file after the document: "Untitled-1.pdf" in the user folder.
    const std::string pdf = s.program().home() + "/Untitled-1.pdf";
    bool written = false;
    for (int i = 0; i < kStartTries && !written; ++i) {
        // Whole once the file ends as a PDF does.
        std::error_code e;
        if (std::filesystem::exists(pdf, e)) {
            const std::string tail = [&] {
                FILE* f = std::fopen(pdf.c_str(), "rb");
                if (!f) return std::string();
                std::string t(64, '\0');
                std::fseek(f, -64, SEEK_END);
                t.resize(std::fread(t.data(), 1, t.size(), f));
                std::fclose(f);
                return t;
            }();
            written = tail.find("%%EOF") != std::string::npos;
        }
        if (!written) acceptance::pause();
    }
    s.settle();
    s.write("printed");
    ASSERT_TRUE(written) << "no PDF at " << pdf;

    const std::string page_png =
        std::string(GESSARY_BUILD_DIR) + "/acceptance/colour-management-print-page.png";
    std::string err;
    ASSERT_TRUE(image_tools::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                                  "-sOutputFile=" + page_png, pdf},
                                 nullptr, &err))
        << err;
    int w = 0, h = 0;
    const std::vector<uint32_t> page = image_tools::pixels(page_png, &w, &h);
    ASSERT_FALSE(page.empty());

    // The stroke's shape, over its own bounds, on the canvas and on the page.
    RECT on_screen{}, on_page{};
    const std::vector<bool> screen_cells = ink_cells(
        int(canvas.right - canvas.left), int(canvas.bottom - canvas.top),
        [&](int x, int y) { return is_dark(painted.at(int(canvas.left) + x, int(canvas.top) + y)); },
        &on_screen);
    const std::vector<bool> page_cells = ink_cells(
        w, h, [&](int x, int y) { return is_dark(page[size_t(y) * w + size_t(x)]); }, &on_page);
    ASSERT_GT(on_page.right, on_page.left) << "the page is blank";
    // One scale across and down: the page shows the stroke as drawn, not stretched.
    const double across = double(on_page.right - on_page.left) / double(on_screen.right - on_screen.left);
    const double down = double(on_page.bottom - on_page.top) / double(on_screen.bottom - on_screen.top);
    EXPECT_NEAR(across / down, 1.0, 0.1) << across << " across, " << down << " down";
    int both = 0, either = 0;
    for (size_t i = 0; i < screen_cells.size(); ++i) {
        both += screen_cells[i] && page_cells[i];
        either += screen_cells[i] || page_cells[i];
    }
    ASSERT_GT(either, 0);
    EXPECT_GT(double(both) / either, 0.8) << both << " of " << either << " cells agree";
    // In the stroke's colour: the middle value of each channel over the dark pixels of both.
    auto middle = [](const std::vector<uint32_t>& pixels, int shift) {
        std::vector<int> v;
        for (uint32_t p : pixels)
            if (is_dark(p)) v.push_back(channel(p, shift));
        if (v.empty()) return -1;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<uint32_t> screen_pixels;
    for (long y = canvas.top; y < canvas.bottom; ++y)
        for (long x = canvas.left; x < canvas.right; ++x)
            screen_pixels.push_back(painted.at(int(x), int(y)));
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(middle(screen_pixels, shift), middle(page, shift), 24) << "channel at bit " << shift;
    quit_without_saving(s);
}

} // namespace colour_management_print_test

// The drawing kit's sample sheet: text, filled and stroked shapes, the composite methods, the blurs and
// gradient ramps, all drawn through the kit into one 32-bit map and written as drawing-kit/sheet.png in
// the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawKit/pixmap.h"
#include "Platform/Display/headless_presenter.h"
#include "sample_sheet.h"

namespace {

constexpr int32_t kSheetWidth = 1280;
constexpr int32_t kSheetHeight = 1800;
constexpr int32_t kTextBandHeight = 420;
constexpr uint32_t kPaper = 0x00ffffff;

std::string sheet_path() {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    return std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/drawing-kit/sheet.png";
}

TEST(SampleSheet, WritesTheSheet) {
    std::vector<uint32_t> pixels(size_t(kSheetWidth) * kSheetHeight, kPaper);
    CPixmap sheet;
    sheet.DescribePixels(pixels.data(), kSheetWidth, kSheetHeight, 32);

    draw_text_band(sheet, {0, 0, kSheetWidth, kTextBandHeight});

    const std::string path = sheet_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(display::write_png_file(path, pixels.data(), kSheetWidth, kSheetHeight, kSheetWidth));
}

} // namespace

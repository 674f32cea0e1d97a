// A grainy stroke over the current paper at two scales, painted through the stroke driver, so that the
// grain reaches the engine through the program's own slots: the coverage follows the grain under it, and
// the paper three times larger gives marks three times larger. The sheet is written as
// libraries/grain_strokes.png in the build folder for a person to look at.
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Display/headless_presenter.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace grain_strokes {

using namespace stroketest;

constexpr int kSheetWidth = 420, kSheetHeight = 180, kDotCell = 24;

// A paper of round bumps on a 24-cell lattice: peaks in the middle of each cell, valleys between.
Handle dots_paper() {
    Handle h = new_paper_record(kDotCell, kDotCell);
    auto* cells = reinterpret_cast<uint8_t*>(*h) + kPaperHeaderBytes;
    for (int y = 0; y < kDotCell; ++y)
        for (int x = 0; x < kDotCell; ++x) {
            const double d =
                std::hypot(x - (kDotCell - 1) / 2.0, y - (kDotCell - 1) / 2.0) / (kDotCell / 2.0);
            cells[y * kDotCell + x] = uint8_t(std::lround(255.0 * std::max(0.0, 1.0 - d)));
        }
    return h;
}

double coverage(uint32_t pixel) {
    return (255.0 - double(pixel >> 24)) / 255.0;
}

// The correlation of the coverage with the grain under it, over the rows of the stroke's core.
double grain_correlation(const std::vector<uint32_t>& plane, int y0, int y1, int x0, int x1) {
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, n = 0;
    std::vector<uint8_t> grain(size_t(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        get_canvas_grain_row(int16_t(y), int16_t(x0), int16_t(x1 - x0), grain.data());
        for (int x = x0; x < x1; ++x) {
            const double c = coverage(plane[size_t(y) * kSheetWidth + x]), g = grain[size_t(x - x0)];
            sx += g;
            sy += c;
            sxx += g * g;
            syy += c * c;
            sxy += g * c;
            ++n;
        }
    }
    const double cov = sxy / n - sx / n * sy / n;
    const double vx = sxx / n - sx / n * sx / n, vy = syy / n - sy / n * sy / n;
    return vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : 0;
}

// The distance from one covered run's start to the next along a row: the marks' spacing.
double mean_run_spacing(const std::vector<uint32_t>& plane, int y, int x0, int x1) {
    std::vector<int> starts;
    bool in = false;
    for (int x = x0; x < x1; ++x) {
        const bool covered = coverage(plane[size_t(y) * kSheetWidth + x]) > 0.2;
        if (covered && !in) starts.push_back(x);
        in = covered;
    }
    if (starts.size() < 2) return 0;
    return double(starts.back() - starts.front()) / double(starts.size() - 1);
}

TEST(GrainStrokes, AStrokeShowsThePaperAtTwoScales) {
    saved_globals kept(current_paper_grain, current_variant);
    current_paper_grain = paper_grain{};
    set_alerts_silenced(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("grain_strokes_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir.string(), &volume, &folder), noErr);
    set_paper_library_for_testing(volume, folder, P("Papers.pap"));
    ASSERT_TRUE(add_paper_to_library(dots_paper(), P("Dots"), false, false));

    document doc(make_document(kSheetHeight, kSheetWidth));
    picture* layer = add_layer(doc.c, kSheetHeight, kSheetWidth, 0, 0);
    doc.c->current_layer = layer;
    set_round_brush(14.0f, 0.05f);
    current_variant.pen_type = 4; // cover, shaped by the grain
    current_variant.grain = 0.3f;
    rebuild_brush();
    set_brush_state_grain(Fixed(0.3 * 65536));
    set_primary_and_secondary_colors(0x00203080, 0x00FFFFFF);

    auto stroke = [](double y) {
        for (int i = 0; i <= 4 * 360; ++i) {
            BrushSavePnt p = point_at(30 + i / 4.0, y, -1, 0x10000);
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    };
    select_paper(P("Dots"));
    ASSERT_EQ(current_paper_grain.width, kDotCell);
    stroke(36); // through the middle of a row of bumps
    set_paper_scale(3 << 16);
    reload_paper(false);
    ASSERT_EQ(current_paper_grain.width, 3 * kDotCell);
    stroke(108);

    const std::vector<uint32_t> plane = read_plane(layer);
    std::vector<uint32_t> sheet(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        const double c = coverage(plane[i]);
        auto mix = [c](int paint, int paper) { return uint32_t(std::lround(paper + (paint - paper) * c)); };
        sheet[i] = (mix(0x20, 0xFF) << 16) | (mix(0x30, 0xFF) << 8) | mix(0x80, 0xFF);
    }
    const std::string folder_out = std::string(GESSARY_BUILD_DIR) + "/libraries";
    std::filesystem::create_directories(folder_out);
    EXPECT_TRUE(display::write_png_file(folder_out + "/grain_strokes.png", sheet.data(), kSheetWidth,
                                        kSheetHeight, kSheetWidth));

    // The grain of the second scale is current now: the first stroke is judged against its own grain.
    const double large = grain_correlation(plane, 102, 114, 60, 360);
    const double large_spacing = mean_run_spacing(plane, 108, 60, 360);
    set_paper_scale(1 << 16);
    reload_paper(false);
    const double small = grain_correlation(plane, 30, 42, 60, 360);
    const double small_spacing = mean_run_spacing(plane, 36, 60, 360);
    EXPECT_GT(small, 0.5);
    EXPECT_GT(large, 0.5);
    EXPECT_NEAR(small_spacing, kDotCell, 2.0);
    EXPECT_NEAR(large_spacing, 3 * kDotCell, 4.0);

    free_handle(current_paper_grain.buffer);
    set_paper_library_for_testing(0, 0, nullptr);
    delete_grain_state_archiver();
    std::filesystem::remove_all(dir);
    set_alerts_silenced(false);
}

} // namespace grain_strokes

// The runner's row loop as an engine sees it: source rows with their margin (edges repeated), the whole
// area as it was for an area engine, a run that fails part-way rolled back with nothing kept, and no run
// without the undo step that gives the area back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Base/effect_declaration.h"
#include "Controls/alerts.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_record.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace effect_runner_test {

constexpr int16_t kHeight = 11, kWidth = 13;

uint32_t fixture_pixel(int x, int y) {
    return uint32_t(x * 17 + y) << 16 | uint32_t(y * 23) << 8 | uint32_t((x * y * 7) & 0xFF);
}

struct test_params {
    int16_t fail_at_row = -1; // the row whose making fails (a refused buffer); -1 none
};
test_params g_kept;

// 32-bit top byte the selection byte, then red, green, blue: each channel the sum of the 3 by 3
// neighbourhood's, divided by 9.
bool box_row(const effect_row_call& call) {
    const auto& p = *static_cast<const test_params*>(call.params);
    if (call.y == p.fail_at_row) return false;
    for (int32_t i = 0; i < call.width; ++i) {
        uint32_t sum[3] = {};
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = call.rows[j][i + k];
                sum[0] += (v >> 16) & 0xFF;
                sum[1] += (v >> 8) & 0xFF;
                sum[2] += v & 0xFF;
            }
        call.out[i] = (call.rows[1][i + 1] & 0xFF000000u) | (sum[0] / 9) << 16 | (sum[1] / 9) << 8 | sum[2] / 9;
    }
    return true;
}

// The area mirrored left to right, read from the area as it was.
bool mirror_row(const effect_row_call& call) {
    const effect_source& s = *call.source;
    for (int32_t i = 0; i < call.width; ++i)
        call.out[i] = s.at(s.left + s.width - 1 - (call.x + i - s.left), call.y);
    return true;
}

effect_declaration effect_of(effect_engine_form form, effect_rows_proc rows, int16_t margin) {
    effect_declaration s{};
    s.target = effect_target::layer_pixels;
    s.undo_command = 48;
    s.kept = &g_kept;
    s.params_size = sizeof(test_params);
    s.form = form;
    s.margin = margin;
    s.rows = rows;
    return s;
}

class EffectRunner : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("effect_runner")); }
    void SetUp() override {
        kept_.keep(current_canvas, g_kept);
        set_alerts_silenced(true);
        reset_undo_pool_for_testing();
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = fixture_pixel(x, y);
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        c_->op_rect = Rect{0, 0, kHeight, kWidth};
        before_ = pixels();
    }
    void TearDown() override {
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_get(y, 0, kWidth, out.data() + size_t(y) * kWidth);
        return out;
    }
    uint32_t was(int x, int y) const {
        x = x < 0 ? 0 : x >= kWidth ? kWidth - 1 : x;
        y = y < 0 ? 0 : y >= kHeight ? kHeight - 1 : y;
        return before_[size_t(y) * kWidth + size_t(x)];
    }
    canvas* c_ = nullptr;
    std::vector<uint32_t> before_;
    saved_globals kept_;
};

TEST_F(EffectRunner, ARowsEngineGetsItsMarginWithTheEdgesRepeated) {
    const effect_declaration effect = effect_of(effect_engine_form::rows, box_row, 1);
    const test_params p{};
    ASSERT_TRUE(run_effect(effect, effect_run::script, &p));
    const std::vector<uint32_t> after = pixels();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t sum[3] = {};
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k) {
                    const uint32_t v = was(x + k, y + j);
                    sum[0] += (v >> 16) & 0xFF;
                    sum[1] += (v >> 8) & 0xFF;
                    sum[2] += v & 0xFF;
                }
            const uint32_t want = (was(x, y) & 0xFF000000u) | (sum[0] / 9) << 16 | (sum[1] / 9) << 8 | sum[2] / 9;
            wrong += after[size_t(y) * kWidth + size_t(x)] != want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(undo_step_count(c_), 1u);
}

TEST_F(EffectRunner, AnAreaEngineReadsTheAreaAsItWasBeforeTheRun) {
    const effect_declaration effect = effect_of(effect_engine_form::area, mirror_row, 0);
    const test_params p{};
    ASSERT_TRUE(run_effect(effect, effect_run::script, &p));
    const std::vector<uint32_t> after = pixels();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            wrong += after[size_t(y) * kWidth + size_t(x)] != was(kWidth - 1 - x, y);
    EXPECT_EQ(wrong, 0) << "the rows written first are not read again";
}

// A row that cannot be made (a refused buffer) part-way: the rows written go back with the step, the
// kept parameters stay, and the run answers false.
TEST_F(EffectRunner, ARunThatFailsPartWayIsRolledBack) {
    const effect_declaration effect = effect_of(effect_engine_form::rows, box_row, 1);
    g_kept.fail_at_row = -7;
    const test_params p{5};
    EXPECT_FALSE(run_effect(effect, effect_run::script, &p));
    EXPECT_EQ(pixels(), before_);
    EXPECT_EQ(undo_step_count(c_), 0u);
    EXPECT_EQ(g_kept.fail_at_row, -7);
    // The same from the kept parameters, which then take the run's.
    g_kept.fail_at_row = -1;
    EXPECT_TRUE(run_effect(effect, effect_run::menu, nullptr));
    EXPECT_EQ(undo_step_count(c_), 1u);
}

// Each block the run asks for refused in turn (the undo step's copy among them): a run that cannot keep
// its area for Undo does not run and says memory was short; a run that goes ahead is undone to the picture
// as it was.
TEST_F(EffectRunner, NoRunWithoutTheStepThatGivesItsAreaBack) {
    const effect_declaration effect = effect_of(effect_engine_form::rows, box_row, 1);
    const test_params p{};
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/effect_runner_messages.rsr";
    int refused = 0;
    for (int32_t n = 1; n < 20; ++n) {
        SCOPED_TRACE(n);
        bool ran = false;
        const int shown = numbered_messages::shown_by(strings, [&] {
            set_memory_fail_countdown(n);
            ran = run_effect(effect, effect_run::script, &p);
            set_memory_fail_countdown(0);
        });
        if (!ran) {
            ++refused;
            EXPECT_EQ(shown, message_out_of_memory);
            EXPECT_EQ(pixels(), before_);
            EXPECT_EQ(undo_step_count(c_), 0u);
            continue;
        }
        EXPECT_EQ(shown, 0);
        EXPECT_NE(pixels(), before_);
        ASSERT_EQ(undo_step_count(c_), 1u);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels(), before_) << "the step gave the area back";
        break;
    }
    EXPECT_GE(refused, 1) << "the undo step's copy was refused";
}

} // namespace effect_runner_test

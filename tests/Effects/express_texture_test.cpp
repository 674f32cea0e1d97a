// Express Texture: its pixels against the formula worked by hand (the picture's own luminance, the paper
// grain, contrast 0), a run that cannot work (no texture source, a channel that is gone) changing
// nothing, keeping no step, recording nothing and failing the played token, and its script lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Effects/effect_runner.h"
#include "Effects/express_texture.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_list.h"
#include "effect_document_hash.h"
#include "support/damaged_bytes.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace express_texture_test {

constexpr int16_t kHeight = 12, kWidth = 20;

uint32_t pixel_at(int x, int y) {
    return uint32_t(x * 13) << 16 | uint32_t(y * 21) << 8 | uint32_t((x * 5 + y * 7) & 0xff);
}

// The formula as written: L the rounded luminance, t the texture byte, T1, T2 and G the integer forms.
uint32_t reference(int32_t L, int32_t t, double thresh1, double thresh2, double contrast) {
    const int32_t T1 = int32_t(thresh1 * 255 + 0.5), T2 = int32_t(thresh2 * 65536 + 0.5);
    const int64_t G = int64_t(contrast * contrast * 65536 + 0.5);
    const int64_t v = ((int64_t(L + ((t * T2) >> 16) - T1) * G) >> 16) + 128;
    return uint32_t(std::clamp<int64_t>(v, 0, 255));
}

class ExpressTexture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("express_texture")); }
    void SetUp() override {
        kept_.keep(current_canvas, express_texture_kept, current_paper_grain);
        set_alerts_silenced(true);
        reset_undo_pool_for_testing();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("express_texture"));
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        fill([](int x, int y) { return pixel_at(x, y); });
        sync_channel_list();
    }
    void TearDown() override {
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        scripts_.stop();
        set_alerts_silenced(false);
        if (grain_ != nullptr) free_handle(grain_);
        kept_.put_back();
    }
    template <typename F> void fill(F f) {
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = f(x, y);
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
    }
    uint32_t at(int x, int y) {
        uint32_t p = 0;
        slot_database(c_->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &p);
        return p;
    }
    // A 2 x 2 grain of 0 and 255 in a checkerboard, current for the test.
    void checker_grain() {
        grain_ = NewHandle(4);
        ASSERT_NE(grain_, nullptr);
        const uint8_t bytes[4] = {0, 255, 255, 0};
        std::copy_n(bytes, 4, reinterpret_cast<uint8_t*>(*grain_));
        current_paper_grain = paper_grain_state{2, 2, 2, 0, 0, 0, 0, 0, grain_};
    }
    // A script of one line, played; whether the player took it, and what the run recorded.
    bool play_line(const std::string& line, std::vector<uint8_t>* recorded) {
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0) << line;
        bool played = false;
        const int16_t r = scripts_.recorded([&] { played = scripts_.play(id); });
        *recorded = scripts_.bytes_of(r);
        return played;
    }

    canvas* c_ = nullptr;
    Handle grain_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

struct reference_case {
    const char* name;
    int16_t source;
    double thresh1, thresh2, contrast;
};

constexpr reference_case kReferenceCases[] = {
    {"own luminance at the initial values", express_from_luminance, 1.1, 0.8, 3.0},
    {"own luminance, a low threshold", express_from_luminance, 0.3, 1.5, 1.25},
    {"own luminance, no texture weight", express_from_luminance, 0.5, 0.0, 2.0},
    {"contrast 0 is middle grey", express_from_luminance, 2.0, 3.0, 0.0},
    {"the whole script range's top", express_from_luminance, 4.0, 4.0, 4.0},
};

TEST_F(ExpressTexture, EachPixelIsTheFormulaOfItsLuminanceAndTexture) {
    for (const reference_case& k : kReferenceCases) {
        SCOPED_TRACE(k.name);
        fill([](int x, int y) { return pixel_at(x, y); });
        const express_texture_params p{k.source, k.thresh1, k.thresh2, k.contrast};
        ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t q = pixel_at(x, y);
                const uint32_t r = (q >> 16) & 0xff, g = (q >> 8) & 0xff, b = q & 0xff;
                const int32_t L = int32_t((30 * r + 59 * g + 11 * b + 50) / 100);
                const int32_t t = int32_t((30 * r + 59 * g + 11 * b) / 100);
                const uint32_t v = reference(L, t, k.thresh1, k.thresh2, k.contrast);
                ASSERT_EQ(at(x, y), v << 16 | v << 8 | v) << "at " << x << ", " << y;
            }
    }
}

// The worked example: white on grain 0 is black, white on grain 255 is white.
TEST_F(ExpressTexture, WhiteOnTheGrainGivesBlackAndWhite) {
    ASSERT_NO_FATAL_FAILURE(checker_grain());
    fill([](int, int) { return 0x00FFFFFFu; });
    const express_texture_params p{express_from_grain, 1.1, 0.8, 3.0};
    ASSERT_TRUE(run_effect(express_texture_effect, effect_run::script, &p));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(at(x, y), ((x + y) % 2 == 0 ? 0u : 0x00FFFFFFu)) << x << ", " << y;
}

// Runs that have nothing to work from change no pixel, keep no step, record nothing, and fail the token.
TEST_F(ExpressTexture, ARunWithoutATextureSourceChangesNothingAndFailsTheToken) {
    struct failing {
        const char* line;
    };
    const failing kCases[] = {
        {"express_texture using 4 thresh1 1.1 thresh2 0.8 contrast 3\n"}, // the menu's separator
        {"express_texture using 7 thresh1 1.1 thresh2 0.8 contrast 3\n"}, // a channel the document lacks
    };
    for (const failing& k : kCases) {
        SCOPED_TRACE(k.line);
        const uint64_t before = effect_hash::hash_of(c_);
        const size_t steps = undo_step_count(c_);
        std::vector<uint8_t> recorded;
        EXPECT_FALSE(play_line(k.line, &recorded));
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), before);
    }
}

TEST_F(ExpressTexture, OneUndoGivesThePictureBack) {
    const uint64_t before = effect_hash::hash_of(c_);
    std::vector<uint8_t> recorded;
    ASSERT_TRUE(play_line("express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n", &recorded));
    EXPECT_EQ(recorded.size(), 46u);
    EXPECT_NE(effect_hash::hash_of(c_), before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), before);
}

// Lines as compile takes them, printed as the player prints them; values outside 0..4 and 1..7 held.
TEST_F(ExpressTexture, LinesCompilePrintAndHoldTheirRanges) {
    struct line_case {
        const char* line;
        const char* printed; // null: compile refuses the line
    };
    const line_case kCases[] = {
        {"express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n",
         "express_texture using 2 thresh1  1.10000 thresh2  0.80000 contrast  3.00000\n"},
        {"express_texture using 9 thresh1 -1 thresh2 5 contrast 0.25\n",
         "express_texture using 7 thresh1  0.00000 thresh2  4.00000 contrast  0.25000\n"},
        {"express_texture using 1 thresh1 1.1 thresh2 0.8\n", nullptr},
        {"express_texture using 1 thresh 1.1 thresh2 0.8 contrast 3\n", nullptr},
        {"express_texture using 1 thresh1 1.1 thresh2 0.8 contrast 3 more\n", nullptr},
    };
    for (const line_case& k : kCases) {
        SCOPED_TRACE(k.line);
        const int16_t id = stored_scripts::compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.bytes_of(id).size(), 46u);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = stored_scripts::compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
}

// A token cut anywhere changes nothing; one changed at seeded places after its opcode is played or
// refused, and a refused one leaves every pixel as it was.
TEST_F(ExpressTexture, DamagedTokensArePlayedOrRefusedWithoutHarm) {
    constexpr int16_t kDamagedId = 30000;
    const int16_t id = stored_scripts::compile("express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n");
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> good = scripts_.bytes_of(id);
    ASSERT_EQ(good.size(), 46u);
    for (const damaged_bytes::copy& bad : damaged_bytes::cuts_and_changes(good, 60, 2917, 2)) {
        SCOPED_TRACE(bad.what);
        fill([](int x, int y) { return pixel_at(x, y); });
        discard_undo_lists(c_);
        const uint64_t before = effect_hash::hash_of(c_);
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, kDamagedId, bad.bytes));
        const bool played = scripts_.play(kDamagedId);
        stored_scripts::remove_stored(scripts_.ref, kDamagedId);
        const bool cut = bad.bytes.size() < good.size();
        if (!played || cut) EXPECT_EQ(effect_hash::hash_of(c_), before);
    }
}

} // namespace express_texture_test

// Auto Brushwork over a clone source: dabs painted from the source, the same pixels from the same
// generator state, one undo step, the token recorded only when dabs were painted and played back to the
// same pixels; the runs that paint nothing (no source, a layer current, a water brush, a dab of no area,
// stroke positions missing or damaged at every length) leave the document, the undo list and the
// recorders as they were. The result is written as effects/auto-brushwork.png in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Effects/auto_brushwork.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/undo_apply.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Effects/stroke_services.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/undo_lists.h"

namespace auto_brushwork_test {

constexpr int16_t kHeight = 96, kWidth = 128;

// The clone source: a dark disc on a light ground with a band of colour, so that the dabs turn along
// the disc's edge and take more than one colour.
uint32_t source_pixel(int x, int y) {
    const double dx = x - 60.0, dy = y - 48.0;
    if (dx * dx + dy * dy < 30.0 * 30.0) return 0x00202880u;
    if (y > 70) return 0x00E0A020u;
    return uint32_t(180 + x / 4) << 16 | uint32_t(200 - y / 2) << 8 | 0xC0u;
}

// A stroke position table in memory order: count, then 12 bytes a position.
std::vector<uint8_t> positions(int16_t count, int stored) {
    std::vector<uint8_t> v(size_t(2 + 12 * stored), 0);
    std::memcpy(v.data(), &count, 2);
    for (int i = 0; i < stored; ++i) {
        const uint32_t xy[2] = {uint32_t(0x20000000u + 0x50000000u * uint32_t(i % 3)),
                                uint32_t(0x30000000u + 0x40000000u * uint32_t(i % 2))};
        std::memcpy(v.data() + 2 + 12 * i, xy, 8);
    }
    return v;
}

class AutoBrushwork : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("auto_brushwork"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        started = true;
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("auto_brushwork"));
        variant_ = current_variant;
        // The shipped table is big-endian in the file, as the program's start-up reads it.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        source_ = new_picture(kHeight, kWidth, 0);
        ASSERT_NE(source_, nullptr);
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = source_pixel(x, y);
            slot_database(source_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        clone_source = source_;
        make_round_brush(3.0f, 0.1f);
        current_variant.thinness = 0.4f; // a long dab, so that its angle shows
        current_variant.clone_sample = 1;
        current_variant.clone_type = 0;
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
    }
    void TearDown() override {
        clear_stroke_target();
        clone_source = nullptr;
        dispose_test_canvas(c_);
        if (source_) dispose_picture(source_);
        current_variant = variant_;
        set_resource_converter(nullptr, nullptr);
        stop_effects();
    }
    uint64_t hash() { return effect_hash::hash_of(c_); }
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> all(size_t(kWidth) * kHeight);
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_get(y, 0, kWidth, &all[size_t(y) * kWidth]);
        return all;
    }
    // One run from the menu from a fixed generator state; what it recorded.
    std::vector<uint8_t> run_menu(bool* ran) {
        random_state = 12345;
        random_seeded = 1;
        const int16_t id = scripts_.recorded([&] { *ran = auto_brushwork_command(false); });
        return scripts_.bytes_of(id);
    }

  public:
    canvas* c_ = nullptr;

  protected:
    picture* source_ = nullptr;
    BrushVariant variant_{};
};

const std::vector<uint8_t> kToken = {0, 106, 0, 0, 0, 0, 0, 8};

TEST_F(AutoBrushwork, PaintsFromTheCloneSourceAlikeEachTimeAndOneUndoGivesTheCanvasBack) {
    const uint64_t before = hash();
    const std::vector<uint32_t> old = pixels();
    const size_t steps = undo_step_count(c_);
    bool ran = false;
    EXPECT_EQ(run_menu(&ran), kToken);
    ASSERT_TRUE(ran);
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    const std::vector<uint32_t> once = pixels();
    int painted = 0, dark = 0;
    for (size_t i = 0; i < once.size(); ++i) {
        // The top bytes (the canvas's selection) are what they were.
        EXPECT_EQ(once[i] >> 24, old[i] >> 24) << i;
        painted += (once[i] & 0xFFFFFF) != 0xFFFFFF;
        dark += (once[i] & 0xFFFFFF) == 0x202880;
    }
    EXPECT_GT(painted, kWidth * kHeight / 2) << "the dabs cover most of the canvas";
    EXPECT_GT(dark, 200) << "the disc's colour came from the clone source";
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        display::write_png_file(folder + "/auto-brushwork.png", once.data(), kWidth, kHeight, kWidth));

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(hash(), before);
    EXPECT_EQ(run_menu(&ran), kToken);
    EXPECT_EQ(pixels(), once) << "the same generator state paints the same dabs";
}

TEST_F(AutoBrushwork, TheTokenCompilesPrintsAndPlaysToTheMenuRunsPixels) {
    const int16_t id = scripts_.compile("auto_brushwork\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.bytes_of(id), kToken);
    EXPECT_EQ(scripts_.printed(id), "auto_brushwork\n");
    EXPECT_EQ(scripts_.bytes_of(scripts_.compile(scripts_.printed(id))), kToken);
    EXPECT_LT(scripts_.compile("auto_brushwork 2\n"), 0) << "the command takes no value";

    bool ran = false;
    (void)run_menu(&ran);
    ASSERT_TRUE(ran);
    const std::vector<uint32_t> by_menu = pixels();
    ASSERT_TRUE(perform_undo(false));
    random_state = 12345;
    bool played = false;
    // A played token records itself again, so that a script recorded while one plays keeps it.
    const int16_t recorded = scripts_.recorded([&] { played = scripts_.play(id); });
    EXPECT_TRUE(played);
    EXPECT_EQ(scripts_.bytes_of(recorded), kToken);
    EXPECT_EQ(pixels(), by_menu);
}

// Runs that paint nothing: no step, no token, the canvas as it was.
TEST_F(AutoBrushwork, ARunThatPaintsNothingRecordsNothing) {
    struct Case {
        const char* name;
        void (*arrange)(AutoBrushwork* t);
        int message; // shown, 0: none
    };
    const Case cases[] = {
        {"no clone source", [](AutoBrushwork*) { clone_source = nullptr; }, 0},
        {"a layer current",
         [](AutoBrushwork* t) {
             picture* p = create_layer_in_rect(t->c_, 10, 10, 40, 30, false, false, 0xFF000000u);
             ASSERT_NE(p, nullptr);
             t->c_->current_layer = p;
         },
         0},
        {"a water brush", [](AutoBrushwork*) { current_variant.wet = 1; }, 215},
        {"a dab of no area", [](AutoBrushwork*) { current_variant.radius = 0.0f; }, 0},
        {"a dab of no thickness", [](AutoBrushwork*) { current_variant.thinness = 0.0f; }, 0},
    };
    // Each test makes its own file: ctest runs them side by side.
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/auto_brushwork_nothing_messages.rsr";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrushVariant kept = current_variant;
        ASSERT_NO_FATAL_FAILURE(c.arrange(this));
        const uint64_t before = hash();
        const size_t steps = undo_step_count(c_);
        bool ran = true;
        std::vector<uint8_t> token;
        const int shown = numbered_messages::shown_by(strings, [&] { token = run_menu(&ran); });
        EXPECT_FALSE(ran);
        EXPECT_TRUE(token.empty());
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(hash(), before);
        current_variant = kept;
        clone_source = source_;
        c_->current_layer = nullptr;
    }
}

// A table of stroke positions of the test's own over the shipped one: whole, it paints; cut at every
// length, or with a count of none, it paints nothing and says the resource is damaged.
TEST_F(AutoBrushwork, DamagedStrokePositionsPaintNothingWithAClearMessage) {
    const std::string dir = std::string(GESSARY_BUILD_DIR) + "/auto_brushwork_positions";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/positions.rsr";
    std::filesystem::remove(path);
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_GE(ref, 0);
    set_resource_converter(nullptr, nullptr); // the test's table is in memory order already
    const std::vector<uint8_t> whole = positions(3, 3);
    Handle h = NewHandle(int32_t(whole.size()));
    std::memcpy(*h, whole.data(), whole.size());
    AddResource(h, four_cc("PST2"), 1, nullptr);
    ASSERT_EQ(get_resource_error(), noErr);

    ASSERT_TRUE(load_stroke_positions());
    ASSERT_EQ(stroke_positions.count(), 3);
    EXPECT_DOUBLE_EQ(stroke_positions.x[1], 0x70000000 / 4294967296.0);
    EXPECT_DOUBLE_EQ(stroke_positions.y[1], 0x70000000 / 4294967296.0);
    free_stroke_positions();

    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/auto_brushwork_damaged_messages.rsr";
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (size_t n = 0; n < whole.size(); ++n)
        cases.push_back(
            {"cut at " + std::to_string(n), std::vector<uint8_t>(whole.begin(), whole.begin() + long(n))});
    cases.push_back({"a count of none", positions(0, 3)});
    cases.push_back({"a negative count", positions(-2, 3)});
    cases.push_back({"a count past the entries", positions(4, 3)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(set_handle_size(h, int32_t(c.bytes.size())));
        if (!c.bytes.empty()) std::memcpy(*h, c.bytes.data(), c.bytes.size());
        const uint64_t before = hash();
        const size_t steps = undo_step_count(c_);
        bool ran = true;
        std::vector<uint8_t> token;
        const int shown = numbered_messages::shown_by(strings, [&] { token = run_menu(&ran); });
        EXPECT_EQ(shown, kDamagedResourceMessage);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(token.empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(hash(), before);
        EXPECT_EQ(stroke_positions.count(), 0);
    }
    // Whole again, the test's three positions paint.
    ASSERT_TRUE(set_handle_size(h, int32_t(whole.size())));
    std::memcpy(*h, whole.data(), whole.size());
    bool ran = false;
    EXPECT_EQ(run_menu(&ran), kToken);
    EXPECT_TRUE(ran);
    close_resource_file(ref);
    std::filesystem::remove_all(dir);
}

TEST_F(AutoBrushwork, RowsReadClampedTakeTheEdgePixels) {
    std::vector<uint32_t> row(kWidth);
    for (int x = 0; x < kWidth; ++x)
        row[size_t(x)] = uint32_t(x);
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
    struct Case {
        int32_t row, first, count;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {0, 5, 3, {5, 6, 7}},
        {-4, -2, 4, {0, 0, 0, 1}},
        {kHeight + 7, kWidth - 2, 4, {126, 127, 127, 127}},
        {3, -3, kWidth + 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<uint32_t> got(size_t(c.count), 0xDEADBEEFu);
        read_row_clamped(c_, c.row, c.first, c.count, got.data());
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected);
        } else {
            EXPECT_EQ(got.front(), 0u);
            EXPECT_EQ(got[3], 0u);
            EXPECT_EQ(got[size_t(kWidth + 2)], 127u);
            EXPECT_EQ(got.back(), 127u);
        }
    }
}

// The disc mean keeps a flat map flat and spreads one bright pixel over the disc, its sum kept within
// the rounding; the edge test finds a step and not a flat field.
TEST_F(AutoBrushwork, TheLuminanceMapIsSmoothedAndItsEdgesFound) {
    const Rect area{0, 0, kHeight, kWidth};
    c_->op_rect = area;
    auto fill_top = [&](auto top_of) {
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = uint32_t(top_of(x, y)) << 24 | 0x123456u;
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
    };
    fill_top([](int, int) { return 77; });
    ASSERT_TRUE(smooth_luminance_byte(c_, area, 4.0f));
    for (uint32_t p : pixels())
        ASSERT_EQ(p, 0x4D123456u);
    int32_t dx = 0, dy = 0;
    EXPECT_FALSE(luminance_gradient_at(c_, 0.5, 0.5, &dx, &dy, 5));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    // Dark to the right of column 64: the step is found looking right, not from far left of it.
    fill_top([](int x, int) { return x < 64 ? 200 : 20; });
    EXPECT_TRUE(luminance_gradient_at(c_, 62.0 / kWidth, 0.5, &dx, &dy, 4));
    EXPECT_EQ(dx, 180);
    EXPECT_EQ(dy, 0);
    EXPECT_FALSE(luminance_gradient_at(c_, 10.0 / kWidth, 0.5, &dx, &dy, 4));

    fill_top([](int x, int y) { return x == 60 && y == 40 ? 245 : 0; });
    ASSERT_TRUE(smooth_luminance_byte(c_, area, 1.0f));
    // Radius 1: rows of 1, 3 and 1 pixels (q = 5); four passes spread 245 over a wider diamond.
    const std::vector<uint32_t> after = pixels();
    int sum = 0;
    for (uint32_t p : after)
        sum += int(p >> 24);
    EXPECT_NEAR(sum, 245, 40);
    EXPECT_EQ(after[size_t(40) * kWidth + 59] >> 24, after[size_t(40) * kWidth + 61] >> 24);
    EXPECT_EQ(after[size_t(39) * kWidth + 60] >> 24, after[size_t(41) * kWidth + 60] >> 24);
}

} // namespace auto_brushwork_test

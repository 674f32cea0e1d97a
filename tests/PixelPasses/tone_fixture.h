#pragma once
// A small document for the tone passes and distort: a canvas with a pattern of gradients, and the
// program's resources, undo pool and script storage, as the effect table sets them up. The settings the
// passes keep are given back after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/distort.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "PixelPasses/stored_settings_commands.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_list.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace tone_fixture {

inline uint32_t pixel_of(picture* pic, int16_t x, int16_t y) {
    uint32_t p = 0;
    slot_database(pic->image_plane)->pb_get(y, x, 1, &p);
    return p;
}

inline void put_pixel(picture* pic, int16_t x, int16_t y, uint32_t p) {
    slot_database(pic->image_plane)->pb_put(y, x, 1, &p);
}

inline std::vector<uint32_t> pixels_of(picture* pic, const Rect& r) {
    std::vector<uint32_t> out;
    std::vector<uint32_t> row(size_t(r.right - r.left));
    for (int16_t y = r.top; y < r.bottom; ++y) {
        slot_database(pic->image_plane)->pb_get(y, r.left, int16_t(row.size()), row.data());
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

class ToneDocument : public ::testing::Test {
  protected:
    static constexpr int16_t kHeight = 40, kWidth = 48;
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("tone_passes")); }
    void SetUp() override {
        kept_.keep(current_canvas, equalize_settings, equalize_gamma_slider_value, equalize_histogram,
                   fade_kept, distress_settings, variable_blur_concentration_settings);
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("tone_passes"));
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] =
                    uint32_t(40 + x * 3) << 16 | uint32_t(30 + y * 4) << 8 | uint32_t(60 + (x + y) * 2);
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
    }
    void TearDown() override {
        dialog_answers::clear();
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        kept_.put_back();
    }
    // A current pixel layer over rect, filled by fill(x, y) (layer's own pixels, top byte its transparency).
    template <typename Fill> picture* add_layer(const Rect& rect, Fill fill) {
        picture* layer = create_layer_in_rect(c_, rect.left, rect.top, int16_t(rect.right - rect.left),
                                              int16_t(rect.bottom - rect.top), false, false, 0xFF000000u);
        EXPECT_NE(layer, nullptr);
        if (layer == nullptr) return nullptr;
        for (int16_t y = rect.top; y < rect.bottom; ++y)
            for (int16_t x = rect.left; x < rect.right; ++x)
                put_pixel(layer, int16_t(x - layer->origin_h), int16_t(y - layer->origin_v),
                          fill(int(x - rect.left), int(y - rect.top)));
        layer->selected = 1;
        c_->current_layer = layer;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        return layer;
    }
    // Compiles and plays a script text; false when it does not compile or a token is refused.
    bool play(const std::string& text) {
        const int16_t id = scripts_.compile(text);
        if (id < 0) return false;
        return scripts_.play(id);
    }
    // Plays the stored script with Escape waiting, as a stop from the progress bar; what the run recorded.
    int16_t play_stopped(int16_t id) {
        return scripts_.recorded([&] {
            dialog_input::press_escape();
            (void)scripts_.play(id);
        });
    }
    canvas* c_ = nullptr;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

} // namespace tone_fixture

#pragma once
// The document, layer, scripts and resources the focus and image processor command tests play their
// tokens on: a patterned canvas, a pixel layer made on demand, stored scripts played plain, recorded or
// short of memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "effect_document_hash.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace focus_fixture {

constexpr int16_t kHeight = 40, kWidth = 44;
constexpr Rect kLayerRect{8, 6, 30, 34};

class FocusCommandFixture : public ::testing::Test {
  protected:
    // What the commands under test change and the test puts back, and the name of its scripts file.
    virtual void keep_settings(saved_globals& kept) = 0;
    virtual const char* scripts_name() const = 0;

    void SetUp() override {
        keep_settings(kept_);
        kept_.keep(current_canvas);
        general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_NO_FATAL_FAILURE(scripts_.start(scripts_name()));
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = uint32_t((x * 23) & 0xFF) << 16 | uint32_t((y * 41) & 0xFF) << 8 |
                                 uint32_t(((x ^ y) * 9) & 0xFF);
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        fixture_hash_ = effect_hash::hash_of(c_);
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        general_prefs.set_u8(prefs_offset::preserve_transparency, saved_preserve_);
        kept_.put_back();
    }
    // A pixel layer, current: opaque colour over the rectangle, the rest of its database transparent.
    picture* add_layer(bool keeps_coverage) {
        picture* layer =
            create_layer_in_rect(c_, kLayerRect.left, kLayerRect.top, kLayerRect.right - kLayerRect.left,
                                 kLayerRect.bottom - kLayerRect.top, false, false, 0xFF000000u);
        EXPECT_NE(layer, nullptr);
        if (layer == nullptr) return nullptr;
        const int16_t w = int16_t(kLayerRect.right - kLayerRect.left);
        std::vector<uint32_t> lrow(size_t(w), 0);
        for (int16_t y = kLayerRect.top; y < kLayerRect.bottom; ++y) {
            for (int x = 0; x < w; ++x)
                lrow[size_t(x)] = uint32_t(200 - y * 3) << 16 | uint32_t(x * 9) << 8 | 0x40;
            slot_database(layer->image_plane)
                ->pb_put(int16_t(y - layer->origin_v), int16_t(kLayerRect.left - layer->origin_h), w,
                         lrow.data());
        }
        layer->pick_up_color = keeps_coverage ? 1 : 0;
        layer->selected = 1;
        c_->current_layer = layer;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        // The layer's step is no part of what the tests undo.
        commit_undo_record();
        return layer;
    }
    // Stored below every id a compile or a recorder takes (the one after the highest).
    int16_t store(const std::vector<uint8_t>& bytes) {
        const int16_t id = next_raw_--;
        stored_scripts::store_raw(scripts_.ref, id, bytes);
        return id;
    }
    // Plays the stored script's one token with the n-th allocation from the handler's call on refused.
    bool play_short_of_memory(int16_t id, int32_t n) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return false;
        script_token t{};
        bool played = false;
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
            EXPECT_NE(e, nullptr);
            set_memory_fail_countdown(n);
            played = e != nullptr && e->handler(script_mode_execute, s, &t, nullptr, 0);
            set_memory_fail_countdown(0);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return played;
    }
    // Plays the stored script while a recorder takes what it records: whether it played, and the bytes.
    std::vector<uint8_t> play_recorded(int16_t id, bool* played) {
        const int16_t recorded = scripts_.recorded([&] { *played = scripts_.play(id); });
        return scripts_.bytes_of(recorded);
    }

    canvas* c_ = nullptr;
    uint64_t fixture_hash_ = 0;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
    int16_t next_raw_ = 30000;
    uint8_t saved_preserve_ = general_prefs.u8(prefs_offset::preserve_transparency);
};

} // namespace focus_fixture

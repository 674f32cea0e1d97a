// A pixel operation on a layer that is not plain pixels first commits it: the question of dialog 155 is
// asked (Commit goes on, Cancel changes nothing and records nothing), "do not ask again" commits at once,
// and the commit puts a plain pixel layer in the layer's place: a text drawn as pixels, a pending
// transform applied, an empty text an empty layer. The commit is undoable and recorded as
// "commit_to_floater", which, played, commits the selected layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "DrawKit/scan_converter.h"
#include "EditOps/picture_flips.h"
#include "EditOps/transform_commands.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"
#include "support/layer_script_support.h"
#include "support/named_test_fonts.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace layer_commit_test {

constexpr int16_t kHeight = 60, kWidth = 120;
const Rect kLayerRect{6, 9, 18, 25};

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | 0x22u;
}

uint32_t layer_colour(int x, int y) {
    return uint32_t(x * 15 + 7) << 16 | uint32_t(y * 19 + 3) << 8 | 0x40u;
}

class LayerCommit : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ask_before_commit_off = false;
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layer_commit"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("layer_commit");
        if (scan_converter == nullptr) scan_converter = made_converter_ = new_scan_converter();
        fonts_ = std::make_unique<testfonts::font_set>();
        ASSERT_NE(fonts_->add("Alpha Sans"), nullptr);
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, Rect{2, 2, 4, 4}, doc_, m));
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        // The flips work on the layer, not on a mask.
        doc_->current_channel = nullptr;
        discard_undo_lists(doc_);
    }
    void TearDown() override {
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        fonts_.reset();
        if (made_converter_ != nullptr) {
            scan_converter = nullptr;
            delete made_converter_;
        }
        scripts_.stop();
        ask_before_commit_off = false;
        set_alerts_silenced(false);
        kept_.put_back();
        DialogFixture::TearDown();
    }
    // A text layer on top of the stack, current and selected, holding text (none when empty).
    picture* add_text(const char* text) {
        text_layer* t = create_text_layer(20 << 16, 40 << 16, doc_);
        EXPECT_NE(t, nullptr);
        if (t == nullptr) return nullptr;
        set_text(t->block, text);
        set_point_size(t->block, 24.0f);
        set_text_color(t->block, 0x102030);
        update_text_layer_bounds(t->block);
        picture* layer = as_picture(t);
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(layer)));
        deselect_layers(doc_, 0);
        layer->selected = 1;
        set_current_layer(doc_, layer);
        return layer;
    }
    // The answer to the next question of dialog 155: Commit (Return) or Cancel (Escape).
    static void answer(bool commit) {
        if (commit)
            dialog_input::press_return();
        else
            dialog_input::press_escape();
    }
    // Covered pixels of the current layer.
    int covered_pixels() const {
        picture* l = doc_->current_layer;
        const Rect b = l->bounds;
        int covered = 0;
        std::vector<uint32_t> row(size_t(std::max(b.right - b.left, 0)));
        for (int y = b.top; y < b.bottom; ++y) {
            slot_database(l->image_plane)
                ->pb_get(int16_t(y - l->origin_v), int16_t(b.left - l->origin_h), int16_t(row.size()), row.data());
            for (uint32_t p : row)
                covered += (p >> 24) != 0xFF;
        }
        return covered;
    }

    canvas* doc_ = nullptr;
    picture* layer_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
    std::unique_ptr<testfonts::font_set> fonts_;
    CScanConverter* made_converter_ = nullptr;
};

// A flip of a text layer first asks: Commit flips the text drawn as pixels in the text's place, in steps
// that undo gives back; Cancel changes nothing and records nothing.
TEST_F(LayerCommit, AFlipOfATextAsksFirstAndFlipsItsPixels) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "cancelled");
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        picture* text = add_text("Hi");
        ASSERT_NE(text, nullptr);
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        answer(commit);
        bool flipped = false;
        const int16_t recorded = scripts_.recorded([&] { flipped = flip_horizontal_op(); });
        EXPECT_EQ(flipped, commit);
        const std::string printed = scripts_.printed(recorded);
        if (!commit) {
            EXPECT_EQ(doc_->current_layer, text);
            EXPECT_EQ(undo_step_count(doc_), 0u);
            EXPECT_TRUE(scripts_.bytes_of(recorded).empty()) << printed;
            continue;
        }
        ASSERT_NE(doc_->current_layer, text);
        ASSERT_EQ(doc_->current_layer->kind, picture_kind_pixel);
        EXPECT_GT(covered_pixels(), 0);
        EXPECT_EQ(printed, "commit_to_floater\nflip_horizontal\n");
        while (undo_step_count(doc_) > 0 && doc_->current_layer != text)
            perform_undo(true);
        EXPECT_EQ(doc_->current_layer, text);
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
    }
}

// What a commit puts in a layer's place, asked (Commit) or not asked again; one undo gives the layer back.
TEST_F(LayerCommit, ACommitPutsAPlainPixelLayerInTheLayersPlace) {
    struct row {
        const char* name;
        const char* text;  // a text layer with this text; null: the painted layer in transform mode
        bool not_asked;    // "do not ask again" was ticked before
        bool covered;      // the new layer shows pixels
    };
    const row rows[] = {
        {"a transformed layer, asked", nullptr, false, true},
        {"a text, not asked again", "Hi", true, true},
        {"an empty text, asked", "", false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        picture* target = nullptr;
        if (r.text != nullptr) {
            target = add_text(r.text);
        } else {
            ASSERT_TRUE(begin_free_transform());
            target = doc_->current_layer;
        }
        ASSERT_NE(target, nullptr);
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        ask_before_commit_off = r.not_asked;
        // Nothing waits when the question is not asked: a dialog would end as cancelled.
        if (!r.not_asked) dialog_input::press_return();
        EXPECT_TRUE(confirm_commit_layer(target));
        picture* now = doc_->current_layer;
        ASSERT_NE(now, target);
        ASSERT_EQ(now->kind, picture_kind_pixel);
        EXPECT_FALSE(is_transformed_layer(now));
        EXPECT_EQ(covered_pixels() > 0, r.covered);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        perform_undo(true);
        EXPECT_EQ(doc_->current_layer, target);
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
    }
}

// A plug-in layer asks in dialog 155 too: Commit puts its pixels in a plain layer in its place in one undo
// step, which undo gives back; Cancel changes nothing and records nothing.
TEST_F(LayerCommit, APlugInLayerIsCommittedOnlyWhenTheQuestionIsAnswered) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "cancelled");
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        fakeplugin::registered host;
        plugin_layer* plugin = fakeplugin::make_layer(host.plugin, 10, 12, 0, false);
        ASSERT_NE(plugin, nullptr);
        plugin->opacity = 0xFFFF;
        const uint32_t shown = 0x00456789u;
        slot_database(plugin->image_plane)->pb_put(4, 5, 1, &shown);
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(plugin)));
        deselect_layers(doc_, 0);
        set_current_layer(doc_, plugin);
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        answer(commit);
        bool committed = false;
        const int16_t recorded = scripts_.recorded([&] { committed = confirm_commit_layer(plugin); });
        EXPECT_EQ(committed, commit);
        if (!commit) {
            EXPECT_EQ(doc_->current_layer, plugin);
            EXPECT_EQ(undo_step_count(doc_), 0u);
            EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
            plugin->plugin = nullptr; // the plug-in goes before the document
            continue;
        }
        picture* now = doc_->current_layer;
        ASSERT_NE(now, plugin);
        EXPECT_EQ(now->kind, picture_kind_pixel);
        uint32_t at = 0;
        slot_database(now->image_plane)
            ->pb_get(int16_t(4 - now->origin_v), int16_t(5 - now->origin_h), 1, &at);
        EXPECT_EQ(at, shown);
        EXPECT_EQ(scripts_.printed(recorded), "commit_to_floater\n");
        EXPECT_EQ(undo_step_count(doc_), 1u);
        perform_undo(true);
        EXPECT_EQ(doc_->current_layer, plugin);
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
        discard_undo_lists(doc_);
        plugin->plugin = nullptr;
    }
}

// The played command commits the selected layers: the selected text becomes pixels; its text compiles,
// prints and compiles back to the same token.
TEST_F(LayerCommit, PlayedCommitToFloaterCommitsTheSelectedText) {
    picture* text = add_text("Hi");
    ASSERT_NE(text, nullptr);
    const int16_t id = scripts_.compile("commit_to_floater\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "commit_to_floater\n");
    EXPECT_EQ(scripts_.bytes_of(scripts_.compile(scripts_.printed(id))), scripts_.bytes_of(id));
    EXPECT_TRUE(scripts_.play(id));
    ASSERT_NE(doc_->current_layer, text);
    ASSERT_EQ(doc_->current_layer->kind, picture_kind_pixel);
    EXPECT_GT(covered_pixels(), 0);
}

// A played free_transform takes up the layer adjuster, as the menu command does.
TEST_F(LayerCommit, PlayedFreeTransformTakesUpTheLayerAdjuster) {
    static int16_t taken = -1;
    taken = -1;
    set_tool_chooser([](int16_t kind) { taken = kind; });
    const int16_t id = scripts_.compile("free_transform\n");
    ASSERT_GE(id, 0);
    EXPECT_TRUE(scripts_.play(id));
    set_tool_chooser(select_tool);
    EXPECT_TRUE(is_transformed_layer(doc_->current_layer));
    EXPECT_EQ(taken, tool_kind_layer_adjuster);
}

} // namespace layer_commit_test

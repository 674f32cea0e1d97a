// Named commands run by palette controls on an open document: the floater opacity reaching the selected
// layers (a drag of its slider one undo step), unlocking the current layer, zoom and rotation of the
// document's view, and the clone source chosen from the Set Clone Source items.
#include <cmath>

#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_setting_commands.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/palette_obj.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "command_test_support.h"
#include "support/engine_test_setup.h"
#include "support/layer_frame.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/undo_lists.h"

namespace {

using namespace commandtest;

class value_control : public palette_obj {
  public:
    value_control(bool is_slider, int32_t value, int16_t choice)
        : palette_obj(palette_kind_slider), is_slider(is_slider), value(value), choice(choice) {}
    bool HasValue32() const override { return is_slider; }
    bool HasIndex() const override { return !is_slider; }
    int32_t GetValue32() const override { return value; }
    int16_t GetIndex() const override { return choice; }
    bool is_slider;
    int32_t value;
    int16_t choice;
};

class NamedCommandDocuments : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        static bool library_started = false;
        if (!library_started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("namedcommands"));
            library_started = true;
        }
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        frame_.start();
        ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
        doc_ = current_canvas;
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override {
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        untitled_counter = 1;
        frame_.stop();
        tracing_paper_on = 0;
        clone_source_document = nullptr;
        clone_source = nullptr;
        layer_opacity_value = saved_opacity_;
        set_zoom_popup_index(saved_zoom_choice_);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        CommandTest::TearDown();
    }

    picture* new_layer() {
        picture* layer = create_layer_in_rect(doc_, 10, 10, 20, 20, false, false, 0xFF000000u);
        if (layer) layer->selected = 1;
        return layer;
    }

    static void run(const char* name, palette_obj* control, uint32_t menu_value = 0) {
        dispatch_named_command(P(name), control, menu_value, 0);
    }

    layer_frame frame_;
    canvas* doc_ = nullptr;
    int32_t saved_opacity_ = layer_opacity_value;
    int16_t saved_zoom_choice_ = zoom_popup_index();
};

TEST_F(NamedCommandDocuments, FloaterOpacitySliderGivesTheSelectedLayerItsOpacity) {
    picture* layer = new_layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->opacity, 0xFFFF);
    value_control half(true, 0x8000, 0);
    run("Set Floater Opacity", &half);
    EXPECT_EQ(layer_opacity_value, 0x8000);
    EXPECT_NEAR(layer->opacity, 0x8000, 2);
    // A pop-up sending the same name leaves the layer as it is.
    value_control popup(false, 0x10000, 0);
    run("Set Floater Opacity", &popup);
    EXPECT_NEAR(layer->opacity, 0x8000, 2);
}

// The Layers palette's slider as a hand drags it: each value it passes runs the command with the slider's
// value holder, the release with the slider itself. Two drags of many values are two steps.
TEST_F(NamedCommandDocuments, EachDragOfTheFloaterOpacitySliderIsOneUndoStep) {
    register_element_procedures();
    picture* layer = new_layer();
    ASSERT_NE(layer, nullptr);
    discard_undo_lists(doc_);
    custom_slider slider{};
    ASSERT_EQ(slider_attach_proc(P("Set Floater Opacity"))(&slider), &slider);
    ASSERT_EQ(slider.value, &layer_opacity_value);
    const slider_change_fn moved = slider_change_proc_for(P("Set Floater Opacity"));
    ASSERT_NE(moved, nullptr);
    auto drag = [&](int32_t to) {
        const int32_t from = *slider.value;
        for (int i = 1; i <= 3 * kUndoPoolSize; ++i) {
            *slider.value = from + (to - from) * i / (3 * kUndoPoolSize);
            moved();
            EXPECT_EQ(layer->opacity, *slider.value) << "the layer shows each value at once";
        }
        value_control released(true, to, 0);
        run("Set Floater Opacity", &released);
    };
    drag(0x4000);
    drag(0xC000);
    EXPECT_EQ(layer->opacity, 0xC000);
    EXPECT_EQ(undo_step_count(doc_), 2u);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer->opacity, 0x4000);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layer->opacity, 0xFFFF);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(layer->opacity, 0x4000);
}

TEST_F(NamedCommandDocuments, UnlockFloaterClearsTheCurrentLayersLock) {
    run("Unlock Floater", nullptr); // the canvas itself is current: nothing to unlock
    picture* layer = new_layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(doc_->current_layer, layer);
    layer->flags |= layer_flag_locked | layer_flag_hidden;
    run("Unlock Floater", nullptr);
    EXPECT_EQ(layer->flags & layer_flag_locked, 0u);
    EXPECT_NE(layer->flags & layer_flag_hidden, 0u);
}

TEST_F(NamedCommandDocuments, ZoomCommandsSetTheDocumentsZoom) {
    set_document_zoom(0x8000, nullptr);
    ASSERT_EQ(doc_->zoom, 0x8000);
    run("Zoom Actual Pixels", nullptr);
    EXPECT_EQ(doc_->zoom, 0x10000);
    set_document_zoom(0x20000, nullptr);
    run("Reset Zoom", nullptr);
    EXPECT_EQ(doc_->zoom, 0x10000);

    struct row {
        int16_t choice;
        Fixed zoom;
    } rows[] = {{0, 0x10000 / 24}, {11, 0x10000}, {20, 16 << 16},
                {12, 2 << 16},     {30, 0x10000}, {-5, 0x10000}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.choice);
        value_control popup(false, 0, r.choice);
        run("Set Zoom Factor", &popup);
        // The document keeps its zoom through its logarithm, a few units off the factor.
        EXPECT_NEAR(doc_->zoom, r.zoom, 16);
    }
}

TEST_F(NamedCommandDocuments, RotationAngleTurnsTheView) {
    element_listener angle(kElementCanvasRotationAngle);
    const int32_t quarter = static_cast<int32_t>(1.5708 * 65536);
    value_control slider(true, quarter, 0);
    run("Set Rotation Angle", &slider);
    EXPECT_EQ(doc_->view_angle, quarter);
    EXPECT_NEAR(doc_->view_rotation[0], 0, 2);
    EXPECT_NEAR(doc_->view_rotation[1], 0x10000, 2);
    EXPECT_EQ(doc_->view_rotation[2], -doc_->view_rotation[1]);
    EXPECT_EQ(angle.heard().value32, quarter);
    // A negative turn is shown within 0 .. 2 pi.
    value_control back(true, -quarter, 0);
    run("Set Rotation Angle", &back);
    EXPECT_NEAR(angle.heard().value32, static_cast<int32_t>((2 * M_PI - 1.5708) * 65536), 2);
    run("Reset Rotate", nullptr);
    EXPECT_EQ(doc_->view_angle, 0);
    EXPECT_EQ(doc_->view_rotation[0], 0x10000);
    EXPECT_EQ(doc_->view_rotation[1], 0);
}

// Item n + 2 of the Set Clone Source submenu stands for open document n; items past the open documents
// and the pattern item without a pattern leave the source as it was.
TEST_F(NamedCommandDocuments, CloneSourceItemsNameOpenDocuments) {
    ASSERT_TRUE(create_new_document(60, 40, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
    canvas* second = current_canvas;
    ASSERT_EQ(open_document_list().size(), 2u);
    const uint32_t menu = uint32_t(950) << 16;
    run("Set Clone Source", nullptr, menu | 3);
    EXPECT_EQ(clone_source_document, second);
    run("Set Clone Source", nullptr, menu | 2);
    EXPECT_EQ(clone_source_document, doc_);
    for (uint32_t item : {1u, 4u, 151u, 0xFFFFu}) {
        SCOPED_TRACE(item);
        run("Set Clone Source", nullptr, menu | item);
        EXPECT_EQ(clone_source_document, doc_);
    }
}

} // namespace

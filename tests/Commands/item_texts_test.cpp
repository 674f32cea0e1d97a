// The texts that text links take: each group's producer writes the string of the state it finds, or
// nothing where its owner has nothing to show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/clone_state.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_options.h"
#include "CommandRegistry/command_state.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/annotation_display.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/picture.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_marquee.h"
#include "string_list_file.h"
#include "support/saved_globals.h"

namespace {

using namespace commandtest;

// Entry n of list l reads "l:n".
string_list numbered(int16_t id, std::initializer_list<int16_t> indexes) {
    string_list list{id, {}};
    // The given index is stored as it stands, so a list may have gaps. numbered(400, {12, 13})
    // holds "400:12" and "400:13" and nothing else, and a producer that reads the wrong list or
    // index shows in the failure message exactly which entry it took.
    for (int16_t i : indexes)
        list.entries.push_back({i, std::to_string(id) + ":" + std::to_string(i)});
    return list;
}

// An empty ring is a head linked to itself in both directions, so a walk that stops on coming back
// to the head ends at once. Null links would give such a walk no end to meet.
void empty_ring(list_node* head) {
    head->next = head;
    head->prev = head;
}

class ItemTexts : public ::testing::Test {
  protected:
    // The document and the layer are built here but not made current. The rows of the test attach
    // them at the point where they want a document or a current layer, so the states without them
    // can be read first.
    void SetUp() override {
        doc_ = std::make_unique<canvas>();
        for (list_node* ring : {&doc_->children, &doc_->friskets, &doc_->masks})
            empty_ring(ring);
        doc_->is_canvas = 1;
        layer_ = std::make_unique<picture>();
        for (list_node* ring : {&layer_->children, &layer_->friskets, &layer_->masks})
            empty_ring(ring);
    }
    // Runs before the fixture's members are destroyed, so current_canvas no longer points at doc_
    // when doc_ is freed. The colour info mode and the slider setting are changed through setters
    // and are not in kept_; they go back to the fixed values 0 and false.
    void TearDown() override {
        kept_.put_back();
        set_color_info_mode(0);
        set_color_sliders_hsv(false);
    }
    static std::string text_of(int16_t group) {
        // The text starts zeroed, so its length byte is 0. A producer that writes nothing
        // therefore yields "", which is how the rows tell "nothing written" from a text.
        Str63 text{};
        command_group_text(group, text);
        // A Str63 holds its length in byte 0 and its characters from byte 1, without a terminator,
        // so the string is built from a pointer and a count.
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }

    std::unique_ptr<canvas> doc_;
    std::unique_ptr<picture> layer_;
    // These are saved when the fixture is constructed, before SetUp and before a row changes them.
    // A global that a new row sets must be added here or reset by hand, as the test does with
    // color_set_palette_window.
    saved_globals kept_{current_canvas,       tracing_paper_on,         clone_source,
                        grid_shown,           g_grid.perspective_shown, annotations_shown,
                        floater_show_marquee, shape_marquee_shown,      g_app.floating_windows_hidden};
};

TEST_F(ItemTexts, EachProducerWritesTheTextOfTheStateItFinds) {
    // Together the lists hold the entries that the rows below expect. A row for another text needs
    // its index added here as well.
    StringListFile strings({numbered(1, {193, 194, 481, 482, 483, 484, 496, 497, 498, 499, 553, 554}),
                            numbered(400, {12, 13, 15, 16, 17, 18, 43, 44, 55, 56, 133, 134, 209, 210, 240, 241}),
                            numbered(800, {3, 4, 5, 6})});
    ASSERT_TRUE(strings.ok());
    // These locals are declared before the rows because the setters capture them by reference and
    // hand their addresses to the document, the layer and globals.
    picture other{};
    ruler_record rulers{};
    guide_set guides{};
    mask_channel mask{};
    layer_window palette{};

    // The setter changes just what differs from the row before; everything else carries over.
    struct row {
        const char* what;
        int16_t group;
        std::function<void()> set;
        std::string text; // "" when the producer writes nothing
    };
    // The order of the rows matters, because state builds up. "Grid shown" sets grid_shown to 1,
    // and the next row changes nothing and finds the perspective grid off, "400:240". Then
    // perspective_shown becomes 1, and the plain grid's group gives "1:496" again, although no row
    // has cleared grid_shown. The layer mask rows likewise rely on the current layer set by "layer
    // unlocked". Moving or removing a row can change what later rows find.
    const row rows[] = {
        {"impasto without a document", command_group_impasto_shown, [] { current_canvas = nullptr; }, ""},
        {"impasto hidden", command_group_impasto_shown, [&] { current_canvas = doc_.get(); }, "800:5"},
        {"impasto shown", command_group_impasto_shown, [&] { doc_->impasto_shown = 1; }, "800:6"},
        {"tracing paper on without a clone source", command_group_tracing_paper, [] { tracing_paper_on = 1; },
         "800:3"},
        {"tracing paper on with a usable source", command_group_tracing_paper, [&] { clone_source = &other; },
         "800:4"},
        {"tracing paper off", command_group_tracing_paper, [] { tracing_paper_on = 0; }, "800:3"},
        {"marquee without a document", command_group_marquee_visible, [] { current_canvas = nullptr; },
         "400:12"},
        {"marquee hidden", command_group_marquee_visible, [&] { current_canvas = doc_.get(); }, "400:13"},
        {"marquee shown", command_group_marquee_visible, [&] { doc_->marquee_visible = 1; }, "400:12"},
        {"layer lock without a current layer", command_group_floater_lock, [] {}, ""},
        {"layer unlocked", command_group_floater_lock, [&] { doc_->current_layer = layer_.get(); }, "400:43"},
        {"layer locked", command_group_floater_lock, [&] { layer_->flags = layer_flag_locked; }, "400:44"},
        {"floater marquee off", command_group_floater_marquee_shown, [] {}, "400:17"},
        {"floater marquee on", command_group_floater_marquee_shown, [] { floater_show_marquee = 1; },
         "400:18"},
        {"shape attributes without shapes", command_group_shapes_only, [] {}, "1:553"},
        {"shape marquee off", command_group_shape_marquee_shown, [] {}, "400:133"},
        {"shape marquee on", command_group_shape_marquee_shown, [] { shape_marquee_shown = 1; }, "400:134"},
        {"colour set palette without its window", command_group_color_set_palette_shown, [] {}, ""},
        {"colour set palette hidden", command_group_color_set_palette_shown,
         [&] { color_set_palette_window = &palette; }, "400:55"},
        {"colour set palette shown", command_group_color_set_palette_shown, [&] { palette.visible = 1; },
         "400:56"},
        {"palettes shown", command_group_palettes_shown, [] { g_app.floating_windows_hidden = 0; }, "1:193"},
        {"palettes hidden", command_group_palettes_shown, [] { g_app.floating_windows_hidden = 1; }, "1:194"},
        {"rulers without a record", command_group_rulers_shown, [] {}, "1:481"},
        {"rulers shown", 87,
         [&] {
             // The record is set to shown and attached in one step, so the rows go straight from a
             // document without a record to one whose rulers show.
             rulers.shown = 1;
             doc_->rulers = &rulers;
         },
         "1:482"},
        {"guides hidden", command_group_guides_shown, [&] { doc_->guides = &guides; }, "1:483"},
        {"guides shown", command_group_guides_shown, [&] { guides.shown = 1; }, "1:484"},
        {"grid hidden", command_group_grid_shown, [] { grid_shown = 0; }, "1:496"},
        {"grid shown", command_group_grid_shown, [] { grid_shown = 1; }, "1:497"},
        {"perspective grid while the plain grid shows", command_group_perspective_grid_shown, [] {},
         "400:240"},
        {"perspective grid shown", command_group_perspective_grid_shown, [] { g_grid.perspective_shown = 1; },
         "400:241"},
        {"plain grid while the perspective grid shows", command_group_grid_shown, [] {}, "1:496"},
        {"annotations hidden", command_group_annotations, [] { annotations_shown = 0; }, "1:498"},
        {"annotations shown", command_group_annotations, [] { annotations_shown = 1; }, "1:499"},
        {"colour square mode 0", command_group_color_info_mode, [] { set_color_info_mode(0); }, "400:15"},
        {"colour square mode 2", command_group_color_info_mode, [] { set_color_info_mode(2); }, "400:16"},
        {"colour info in RGB", command_group_color_sliders_hsv, [] {}, "400:16"},
        {"colour info in HSV", command_group_color_sliders_hsv, [] { set_color_sliders_hsv(true); },
         "400:15"},
        {"layer mask without a mask", command_group_layer_mask, [] {}, "400:209"},
        {"layer mask switched off", command_group_layer_mask, [&] { layer_->layer_mask = &mask; }, "400:210"},
        {"layer mask switched on", command_group_layer_mask, [&] { mask.active = 1; }, "400:209"},
        {"layer mask without a current layer", command_group_layer_mask,
         [&] { doc_->current_layer = nullptr; }, ""},
        {"a group without a producer", 140, [] {}, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The setter runs before the text is read. The check is an EXPECT, so a failing row does
        // not stop the later rows, which need the states set up so far.
        r.set();
        EXPECT_EQ(text_of(r.group), r.text);
    }
    // The rulers, the guides and the palette are locals of this test, while doc_ lives until the
    // fixture is destroyed and color_set_palette_window is a global. The pointers are cleared here
    // so that neither keeps the address of a local that has gone.
    doc_->rulers = nullptr;
    doc_->guides = nullptr;
    color_set_palette_window = nullptr;
}

} // namespace

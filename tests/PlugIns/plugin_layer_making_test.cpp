// A plug-in layer made by its plug-in: the tests' module as a plug-in layer plug-in, found in a plug-in
// folder and chosen as its menu does, makes its layer over the current layer (or an empty one) in one undo
// step and changes it from its options in another; undo and redo give the pixels back byte for byte. What
// a plug-in passes to the layer calls is checked first, and while it answers the user's choice the Edit
// menu offers only what the plug-in did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/menu_guids.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/basic_suite.h"
#include "PlugIns/host_suites.h"
#include "PlugIns/plugin_floater_menu.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_making.h"
#include "PlugIns/plugin_layer_messages.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/plugin_undo_refs.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "plugin_document_test.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/suite_plugin_module/test_plugin_probe.h"
#include "support/test_plugin_folder.h"
#include "support/undo_lists.h"

namespace plugin_layer_making_test {

namespace fs = std::filesystem;

// A document 12 wide and 9 high keeps every channel of paint_at within its byte: the largest
// coordinates, x 11 and y 8, give 220, 200 and 133. A larger size could spill one channel into the
// next.
constexpr int16_t kW = 12, kH = 9;
// The area is 6 rows by 8 columns and starts off the document's corner, so a layer made in its
// place has other bounds than one made over the whole document.
const Rect kLayerArea{1, 2, 7, 10}; // top, left, bottom, right

// Each position gets its own colour from its coordinates, so shifted or swapped pixels show up in
// a comparison. At x 1, y 2 the sum 3 divides by three, which gives 0x80143215: half clear, red
// 20, green 50, blue 21.
uint32_t paint_at(int x, int y) {
    // Opaque and half-clear pixels, so that the transparency byte is seen to be kept.
    const uint32_t clear = (x + y) % 3 == 0 ? 0x80000000u : 0;
    return clear | uint32_t(x * 20) << 16 | uint32_t(y * 25) << 8 | uint32_t((x + y) * 7);
}

uint32_t paper_at(int, int) {
    return 0x00FFFFFFu;
}

// Every pixel of the picture's image plane, transparency too.
std::vector<uint32_t> pixels_of(picture* p) {
    // The rows are packed without gaps, row y starting at y times the width (row 2 of an 8 wide
    // picture at index 16). Two results can thus be compared whole, whatever the layout of the
    // planes they came from.
    std::vector<uint32_t> all(size_t(p->width) * size_t(p->height));
    for (int16_t y = 0; y < p->height; ++y)
        slot_database(p->image_plane)->pb_get(y, 0, p->width, all.data() + size_t(y) * size_t(p->width));
    return all;
}

// The order is top, left, bottom, right, as in the Rect initialisers here; as a vector the test
// framework can compare and print it.
std::vector<int16_t> edges(const Rect& r) {
    return {r.top, r.left, r.bottom, r.right};
}

// The children form a ring whose head lies in the canvas itself, so the walk ends on coming back
// to the head, and an empty ring gives an empty vector. The pointers are borrowed; comparing them
// checks that the very same layers are there, in the same order, not copies.
std::vector<picture*> layers_of(canvas* c) {
    std::vector<picture*> out;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

// What the module makes of its original's pixels.
std::vector<uint32_t> crossed(std::vector<uint32_t> pixels, uint32_t mask) {
    // The pixels come in by value, so the caller's vector stays as it was. The top byte is kept
    // and only the colour is crossed: 0x80143215 with mask 0x0000FF gives 0x801432EA.
    for (uint32_t& p : pixels)
        p = (p & 0xFF000000u) | ((p ^ mask) & 0x00FFFFFFu);
    return pixels;
}

// Reads the layer's parameter block as one 32-bit mask. A missing block, or one that is not
// exactly four bytes, gives 0 and is not read past its end.
uint32_t mask_of(const plugin_layer* p) {
    uint32_t mask = 0;
    if (p->plugin_data != nullptr && get_handle_size(p->plugin_data) == int32_t(sizeof mask))
        std::memcpy(&mask, *p->plugin_data, sizeof mask);
    return mask;
}

class PluginLayerMaking : public PluginDocumentTest {
  protected:
    PluginLayerMaking() : PluginDocumentTest("plugin_layer_making") {}
    // Builds doc_ afresh. The caller disposes of it, and must do so before calling this again in
    // the same test.
    void make_document(bool with_layer) {
        mask_channel* mask = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kH, kW, paper_at, Rect{0, 0, kH, kW}, doc_, mask));
        // Cleared so that, without a layer, the plug-in meets a document with no current layer.
        doc_->current_layer = nullptr;
        if (with_layer)
            ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerArea, paint_at, layer_));
        // Adding a layer records an undo step. Those steps are dropped here so that the tests can
        // count from zero and expect exactly 1 after the plug-in has made its layer.
        discard_undo_lists(doc_);
    }
    // The tests' module in a plug-in folder of the test's as the plug-in layer plug-in, loaded.
    void install_layer_plugin() {
        const std::string folder = root_ + "/Plug-in Support";
        ASSERT_TRUE(fs::create_directory(folder));
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(test_plugin_folder::install_layer_plugin(folder));
        ASSERT_EQ(load_plugins_from_folder(folder), 1);
        // The head of an empty ring points to itself, so this fails if the loaded plug-in was not
        // put among the layer plug-ins.
        ASSERT_NE(layer_plugin_list.next, &layer_plugin_list);
    }
    // Borrowed: the document holds it, or the plug-in layer that took it as its original. It
    // dangles once the document is disposed of.
    picture* layer_ = nullptr;
};

// Over a current pixel layer, the plug-in layer takes its place and keeps it as its original; without
// one it is made over the document with an empty original. Undo gives the layers and pixels of before,
// redo the plug-in layer with its pixels; the options' change is a step of its own, undone and redone
// byte for byte with its parameter block.
TEST_F(PluginLayerMaking, TheModuleMakesItsLayerAndChangesItInUndoableSteps) {
    // Installed once for both passes of the loop; only the document is built anew.
    ASSERT_NO_FATAL_FAILURE(install_layer_plugin());
    for (bool over_layer : {true, false}) {
        SCOPED_TRACE(over_layer ? "over a pixel layer" : "without a current layer");
        ASSERT_NO_FATAL_FAILURE(make_document(over_layer));
        const std::vector<picture*> layers_before = layers_of(doc_);
        const std::vector<uint32_t> original = over_layer ? pixels_of(layer_) : std::vector<uint32_t>{};

        // The folder gave exactly one plug-in, so item 1 is the tests' module.
        invoke_plugin_floater(1);

        plugin_layer* made = as_plugin_layer(doc_->current_layer);
        ASSERT_NE(made, nullptr) << "the plug-in's layer is current";
        // The ring's node is read as the plug-in record itself, so this compares the layer's
        // plug-in with the first in the list.
        EXPECT_EQ(made->plugin, reinterpret_cast<suite_plugin*>(layer_plugin_list.next));
        EXPECT_EQ(made->plugin_document, doc_);
        EXPECT_EQ(mask_of(made), kTestLayerFirstMask);
        ASSERT_NE(made->original_picture, nullptr);
        // The comparison is exact, so it also shows that no other flag was set along the way.
        EXPECT_EQ(made->plugin_flags, 0x2u) << "an original kept and stored";
        if (over_layer) {
            EXPECT_EQ(made->original_picture, layer_);
            // The pixel layer has left the document's children and is now reached only through
            // original_picture.
            EXPECT_EQ(layers_of(doc_), std::vector<picture*>{made}) << "in the layer's place";
            EXPECT_EQ(edges(made->bounds), edges(layer_->bounds));
        } else {
            EXPECT_EQ(edges(made->bounds), edges(Rect{0, 0, kH, kW}));
        }
        const std::vector<uint32_t> made_pixels = pixels_of(made);
        // The expected pixels come from the original the layer holds, so the same check serves the
        // painted layer and the empty original.
        EXPECT_EQ(made_pixels, crossed(pixels_of(made->original_picture), kTestLayerFirstMask));
        EXPECT_EQ(undo_step_count(doc_), 1u);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(layers_of(doc_), layers_before);
        if (over_layer) EXPECT_EQ(pixels_of(layer_), original);
        ASSERT_TRUE(perform_redo());
        // This must hold before going on: redo puts back the same layer object, not a new one, and
        // the lines below keep using the pointer taken before the undo.
        ASSERT_EQ(layers_of(doc_), std::vector<picture*>{made});
        EXPECT_EQ(pixels_of(made), made_pixels);
        // Chosen by hand, so that the options below do not depend on which layer redo leaves
        // current.
        set_current_layer(doc_, made);

        EXPECT_EQ(plugin_floater_options(made), 0);
        const std::vector<uint32_t> changed = pixels_of(made);
        // Crossing with the first mask and then with the step equals crossing the original once
        // with both combined. The check therefore holds whether the module starts from the
        // original or from the layer's present pixels.
        EXPECT_EQ(changed,
                  crossed(pixels_of(made->original_picture), kTestLayerFirstMask ^ kTestLayerMaskStep));
        EXPECT_EQ(mask_of(made), kTestLayerFirstMask ^ kTestLayerMaskStep);
        EXPECT_EQ(undo_step_count(doc_), 2u) << "the options' change is a step of its own";
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels_of(made), made_pixels);
        EXPECT_EQ(mask_of(made), kTestLayerFirstMask);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(pixels_of(made), changed);
        EXPECT_EQ(mask_of(made), kTestLayerFirstMask ^ kTestLayerMaskStep);

        // Undone and then dropped by a new step, the layer goes and the layer of before stays whole.
        ASSERT_TRUE(perform_undo(false));
        // The undo before this took back the options' change; this one takes back the making, so
        // both steps now wait to be redone.
        ASSERT_TRUE(perform_undo(false));
        // Opening and committing a new step, even an empty one, drops the steps waiting for redo,
        // and the undone plug-in layer goes with them. From here on the pointer to it must not be
        // used.
        begin_command_undo(kPluginLayerUndoCommand);
        commit_undo_record();
        EXPECT_EQ(layers_of(doc_), layers_before);
        if (over_layer) EXPECT_EQ(pixels_of(layer_), original);
        dispose_test_canvas(doc_);
        // The picture went with its document, and the next pass runs without a layer.
        layer_ = nullptr;
    }
}

// A layer that asks for update rectangles holds a lock on its plug-in and is counted; when its step is
// undone and dropped, the layer goes and gives both back.
TEST_F(PluginLayerMaking, ALayerAskingForUpdatesHoldsItsPlugInUntilItGoes) {
    fakeplugin::registered fake;
    ASSERT_NO_FATAL_FAILURE(make_document(false));
    // The count is shared by the whole program, so the test compares with its value at the start
    // rather than with zero.
    const int16_t counted = update_rect_layer_count;
    suite_plugin* const saved = current_suite_plugin;
    // The suite calls take their caller from this global. The test calls make_layer directly, with
    // no message sent to a plug-in, so it has to set the caller itself and put the old one back.
    current_suite_plugin = fake.plugin;
    {
        // While this object lives, the host treats calls as made during the user's choice; without
        // it make_layer is refused. The block ends it before the undo below.
        plugin_layer_call choice;
        const uint32_t block = 3;
        const plugin_layer_spec spec{kLayerOriginalEmpty, plugin_flag_update_rects, &block, sizeof block};
        ASSERT_EQ(host_basic_suite()->plugin_layers->make_layer(&spec), 0);
    }
    current_suite_plugin = saved;
    plugin_layer* made = as_plugin_layer(doc_->current_layer);
    ASSERT_NE(made, nullptr);
    // The plug-in asked for update rectangles only; the host added 0x2 for the original it keeps.
    EXPECT_EQ(made->plugin_flags, plugin_flag_update_rects | 0x2u);
    EXPECT_EQ(update_rect_layer_count, counted + 1);
    EXPECT_EQ(fake.plugin->module.lock_count, 1);
    // The bounds are in the document's coordinates and the plug-in's area in the layer's own, so
    // the origin is taken off. Bounds of {1, 2, 7, 10} with origin h 2, v 1 would give {0, 0, 6,
    // 8}.
    const Rect own_area = rect_offset(made->bounds, -made->origin_h, -made->origin_v);
    EXPECT_EQ(edges(made->plugin_area), edges(own_area));
    EXPECT_EQ(edges(made->pending_update), edges(own_area)) << "rendered whole at the next redraw";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(update_rect_layer_count, counted + 1) << "an undone layer lives in its step";
    // The new step drops the undone one, and with it the layer. Only then do the count and the
    // lock fall back, and the module is unloaded because that lock was its last.
    begin_command_undo(kPluginLayerUndoCommand);
    commit_undo_record();
    EXPECT_EQ(update_rect_layer_count, counted);
    EXPECT_EQ(fake.plugin->module.lock_count, 0);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    dispose_test_canvas(doc_);
}

// A stand-in layer plug-in in the program: what it finds in the Edit menu while it answers the user's
// choice, before and after it makes its layer.
struct edit_menu_seen {
    std::string undo_text, redo_text;
    bool redo_enabled = false;
};
// Kept outside the test because the plug-in's entry is a plain function, with no way to hand it
// the test's own variables.
std::vector<edit_menu_seen> g_seen;
MenuHandle g_edit = nullptr;

// A Str255 holds its length in byte 0 and its characters from byte 1, with no closing zero to rely
// on.
std::string text_of(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The menu is brought up to date first, since its texts change only then. Item 1 is Undo and item
// 2 Redo, and the snapshots are later matched to the expected rows by their order.
void look_at_edit_menu() {
    update_edit_menu();
    g_seen.push_back({text_of(g_edit, 1), text_of(g_edit, 2), is_menu_item_enabled(g_edit, 2)});
}

// Selectors other than the menu choice are answered with 0. For the choice it looks, makes a layer
// through the suite carried by the message, looks again, and returns make_layer's code as its own
// answer.
int32_t looking_plugin(const char* selector, void* message) {
    if (std::strcmp(selector, kSelectorFloaterMenuHit) != 0) return 0;
    const auto* suite = static_cast<const basic_suite*>(static_cast<suite_message*>(message)->basic_suite);
    look_at_edit_menu();
    const plugin_layer_spec spec{kLayerOriginalEmpty, 0, nullptr, 0};
    const int32_t made = suite->plugin_layers->make_layer(&spec);
    look_at_edit_menu();
    return made;
}

// The text is fetched from the program's own strings, so the test need not repeat their wording.
std::string message_text(int16_t number) {
    Str255 text{};
    get_indexed_pstring(text, 1, number);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST_F(PluginLayerMaking, TheEditMenuStopsAtTheStepsOfBeforeWhileThePluginAnswers) {
    constexpr char kModule[] = "looking layer plug-in";
    // The module name is registered before a plug-in is created on it; the end of the test undoes
    // this in reverse order.
    register_plugin_module(kModule, looking_plugin);
    suite_plugin* plugin = new_suite_plugin(kModule, "Looking", "Looking");
    ASSERT_NE(plugin, nullptr);
    add_layer_plugin(plugin);
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the E and d of Edit would join the length byte. Undo and Redo below begin with
    // letters that are no hex digits and need no split.
    static const unsigned char kTitle[] = "\x04"
                                          "Edit";
    const MenuHandle before_menu = find_menu_by_guid(kGuidEditMenu).menu;
    g_edit = create_menu(3003, kTitle);
    // The order matters: look_at_edit_menu reads Undo as item 1 and Redo as item 2.
    append_menu(g_edit, reinterpret_cast<const unsigned char*>("\x04Undo"));
    append_menu(g_edit, reinterpret_cast<const unsigned char*>("\x04Redo"));
    set_menu_for_guid(kGuidEditMenu, g_edit);
    g_seen.clear();

    // A step to undo and one to redo.
    ASSERT_NO_FATAL_FAILURE(make_document(true));
    picture* second = nullptr;
    // The first layer's step was discarded by make_document. The second and third layers leave one
    // step each, and undoing the third leaves one step to undo and one to redo.
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerArea, paint_at, second));
    picture* third = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerArea, paint_at, third));
    ASSERT_TRUE(perform_undo(false));
    look_at_edit_menu();
    // This call adds the two middle snapshots from inside looking_plugin; the looks before and
    // after it make four.
    invoke_plugin_floater(1);
    look_at_edit_menu();

    const std::string nothing_to_undo = message_text(70), nothing_to_redo = message_text(392);
    // The rows below are indexed by snapshot, so another number would read past the table or leave
    // rows unchecked.
    ASSERT_EQ(g_seen.size(), 4u);
    const struct {
        const char* when;
        // One step lies in each direction when the choice begins, yet neither is offered to the
        // plug-in. Its new layer then adds a step it may undo. That step also drops the one
        // waiting for redo, so Redo stays off even after the choice.
        bool undo_offered, redo_offered;
    } expected[] = {
        {"before the choice", true, true},
        {"while the plug-in answers, before it changes anything", false, false},
        {"after it made its layer", true, false},
        {"after the choice", true, false},
    };
    for (size_t i = 0; i < g_seen.size(); ++i) {
        SCOPED_TRACE(expected[i].when);
        EXPECT_EQ(g_seen[i].undo_text != nothing_to_undo, expected[i].undo_offered) << g_seen[i].undo_text;
        EXPECT_EQ(g_seen[i].redo_text != nothing_to_redo, expected[i].redo_offered) << g_seen[i].redo_text;
        EXPECT_EQ(g_seen[i].redo_enabled, expected[i].redo_offered);
    }
    EXPECT_EQ(plugin_undo_step, nullptr) << "remembered only while the plug-in answers";
    EXPECT_EQ(plugin_redo_step, nullptr);

    // The former menu is put back before this one is freed, or the menu's identifier would still
    // lead to freed memory.
    set_menu_for_guid(kGuidEditMenu, before_menu);
    free_menu(g_edit);
    g_edit = nullptr;
    // The document goes first, because the layer made in it points to the plug-in disposed of
    // next.
    dispose_test_canvas(doc_);
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
}

// Every call a plug-in passes bad values to, or makes when it may not, is refused with its code; nothing
// is made, written or noted.
TEST_F(PluginLayerMaking, BadLayerCallsAreRefusedAndChangeNothing) {
    fakeplugin::registered fake;
    fakeplugin::registered other;
    ASSERT_NO_FATAL_FAILURE(make_document(false));
    // A layer of 4 rows and 5 columns without an original. Its 20 pixels are why a room of 19 is
    // too little in the cases below.
    plugin_layer* own = fakeplugin::make_layer(fake.plugin, 4, 5, 0, false);
    ASSERT_NE(own, nullptr);
    // Put into the ring directly, which opens no undo step, so the count of steps must still be 0
    // after each case.
    list_insert_after(&doc_->children, as_node(static_cast<layer_header*>(own)));
    set_current_layer(doc_, own);
    const std::vector<uint32_t> own_before = pixels_of(own);
    const plugin_layer_suite* layers = host_basic_suite()->plugin_layers;
    // 64 places are more than the 20 the layer needs, so calls that pass 64 are not refused for
    // lack of room.
    uint32_t buffer[64] = {};

    struct bad_call {
        const char* what;
        bool in_choice;           // while the plug-in answers the user's choice
        // Points to the variable naming the caller; null means that no plug-in is current during
        // the call.
        suite_plugin* const* who; // the plug-in calling
        // A plain function pointer, so the lambdas in the table cannot capture anything: what they
        // need comes in as arguments or is static.
        int32_t (*call)(const plugin_layer_suite*, uint32_t*);
        int32_t refused_with;
    };
    suite_plugin* const mine = fake.plugin;
    suite_plugin* const stranger = other.plugin;
    // Static so that the lambdas can use it without a capture; the same goes for the block below.
    static const suite_rect kWhole{0, 0, 4, 5};
    static const uint32_t kBlock = 7;
    const bad_call cases[] = {
        {"make without a spec", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) { return s->make_layer(nullptr); }, kSuiteBadParameter},
        {"make with an unknown original", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             const plugin_layer_spec spec{3, 0, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteBadParameter},
        {"make with a flag the host keeps", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             // 0x2 is the flag the host sets itself when it keeps an original, so a plug-in may
             // not pass it.
             const plugin_layer_spec spec{kLayerOriginalEmpty, 0x2, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteBadParameter},
        {"make a rendering original without an original", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             // Flag 0x1 asks for rendering from an original while the spec asks for none, so the
             // two contradict each other.
             const plugin_layer_spec spec{kLayerOriginalNone, 0x1, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteBadParameter},
        {"make with a negative block size", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             const plugin_layer_spec spec{kLayerOriginalEmpty, 0, &kBlock, -1};
             return s->make_layer(&spec);
         },
         kSuiteBadParameter},
        {"make with a size and no block", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             const plugin_layer_spec spec{kLayerOriginalEmpty, 0, nullptr, 4};
             return s->make_layer(&spec);
         },
         kSuiteBadParameter},
        {"make over a current layer that is no pixel layer", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             // The spec itself is valid. The current layer is the plug-in layer made above, so the
             // refusal is about the moment and not the parameter.
             const plugin_layer_spec spec{kLayerOriginalCurrentLayer, 0, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteCannotNow},
        {"make outside the user's choice", false, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             // The same spec is accepted during the choice, so only the missing choice is refused.
             const plugin_layer_spec spec{kLayerOriginalEmpty, 0, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteCannotNow},
        {"make by a plug-in of no layer kind", true, nullptr,
         [](const plugin_layer_suite* s, uint32_t*) {
             const plugin_layer_spec spec{kLayerOriginalEmpty, 0, nullptr, 0};
             return s->make_layer(&spec);
         },
         kSuiteCannotNow},
        {"read a rectangle beyond the layer", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) {
             // Bottom 5 is one row past the 4 rows, while right 5 is just the layer's edge. The 25
             // pixels would fit the buffer, so room is not the reason.
             const suite_rect r{0, 0, 5, 5};
             return s->read_layer(0, &r, b, 64);
         },
         kSuiteBadParameter},
        {"read into too little room", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) { return s->read_layer(0, &kWhole, b, 19); },
         kSuiteBadParameter},
        {"read an original the layer lacks", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) { return s->read_layer(1, &kWhole, b, 64); },
         kSuiteCannotNow},
        {"read another plug-in's layer", true, &stranger,
         [](const plugin_layer_suite* s, uint32_t* b) { return s->read_layer(0, &kWhole, b, 64); },
         kSuiteCannotNow},
        {"write an empty rectangle", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) {
             // Top and bottom are both 2, so there are no rows, although the columns run from 2 to
             // 4.
             const suite_rect r{2, 2, 2, 4};
             return s->write_layer(&r, b, 64);
         },
         kSuiteBadParameter},
        {"write from a negative corner", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) {
             const suite_rect r{-1, 0, 2, 2};
             return s->write_layer(&r, b, 64);
         },
         kSuiteBadParameter},
        {"write fewer pixels than the rectangle", true, &mine,
         [](const plugin_layer_suite* s, uint32_t* b) { return s->write_layer(&kWhole, b, 19); },
         kSuiteBadParameter},
        {"write without pixels", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) { return s->write_layer(&kWhole, nullptr, 64); },
         kSuiteBadParameter},
        {"write another plug-in's layer", true, &stranger,
         [](const plugin_layer_suite* s, uint32_t* b) { return s->write_layer(&kWhole, b, 64); },
         kSuiteCannotNow},
        {"save no plane", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) { return s->save_layer_planes(0, &kWhole); },
         kSuiteBadParameter},
        {"save an unknown plane", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) { return s->save_layer_planes(0x8, &kWhole); },
         kSuiteBadParameter},
        {"save planes outside the user's choice", false, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             return s->save_layer_planes(kLayerPlaneImage, &kWhole);
         },
         kSuiteCannotNow},
        {"note a state of negative size", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             return s->note_change(&kBlock, -4, nullptr, 0, &kWhole, 0);
         },
         kSuiteBadParameter},
        {"note over a rectangle beyond the layer", true, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             // Right 6 is one column past the layer's 5, while bottom 4 is its edge.
             const suite_rect r{0, 0, 4, 6};
             return s->note_change(nullptr, 0, nullptr, 0, &r, 0);
         },
         kSuiteBadParameter},
        {"note outside the user's choice", false, &mine,
         [](const plugin_layer_suite* s, uint32_t*) {
             return s->note_change(&kBlock, sizeof kBlock, nullptr, 0, &kWhole, 1);
         },
         kSuiteCannotNow},
    };
    suite_plugin* const saved = current_suite_plugin;
    for (const bad_call& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case so that one failure does not carry over. For reads the pattern
        // shows that nothing came in; for writes it is the source, and would show in the layer's
        // pixels if it were taken.
        std::fill(std::begin(buffer), std::end(buffer), 0x12345678u);
        current_suite_plugin = c.who != nullptr ? *c.who : nullptr;
        int32_t result = 0;
        if (c.in_choice) {
            // Lives only until the call has returned, so the checks below run outside the choice.
            plugin_layer_call choice;
            result = c.call(layers, buffer);
        } else {
            result = c.call(layers, buffer);
        }
        EXPECT_EQ(result, c.refused_with);
        EXPECT_EQ(layers_of(doc_), std::vector<picture*>{own});
        EXPECT_EQ(doc_->current_layer, own);
        EXPECT_EQ(pixels_of(own), own_before);
        EXPECT_EQ(undo_step_count(doc_), 0u) << "no step opened";
        EXPECT_EQ(buffer[0], 0x12345678u) << "nothing read";
    }
    current_suite_plugin = saved;
    dispose_test_canvas(doc_);
}

} // namespace plugin_layer_making_test

// The suites a plug-in calls back into: the tests' own filter module run from its menu inverts the
// selection's pixels as one undo step, and what a plug-in passes in (rectangles, buffers, counts) is
// checked before anything is read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/basic_suite.h"
#include "PlugIns/host_suites.h"
#include "PlugIns/plugin_invocation.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_menus.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/plugin_undo_refs.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "plugin_document_test.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/test_plugin_folder.h"
#include "support/undo_lists.h"

namespace {

namespace fs = std::filesystem;

// The selection is 5 rows by 7 columns, 35 pixels, and it starts and ends inside the 9 by 12
// picture on all four sides. The literal 35 and 5 * 7 - 1 in the tests below come from these
// numbers, so a change here must be carried there.
constexpr int16_t kW = 12, kH = 9;
const Rect kSelected{2, 3, 7, 10}; // top, left, bottom, right

// Gives each pixel a colour of its own, so a pixel moved or written in the wrong place shows up.
// The largest parts are 11 * 20 = 220, 8 * 25 = 200 and 19 * 7 = 133, so none spills out of its
// byte and the top byte stays 0. A picture more than 13 wide or 11 high would break that.
uint32_t colour_at(int x, int y) {
    return uint32_t(x * 20) << 16 | uint32_t(y * 25) << 8 | uint32_t((x + y) * 7);
}

// Reads the picture's own image plane row by row into one array; the pixel at x, y is at y * width
// + x.
std::vector<uint32_t> colours_of(picture* p) {
    std::vector<uint32_t> all(size_t(p->width) * size_t(p->height));
    for (int16_t y = 0; y < p->height; ++y)
        slot_database(p->image_plane)->pb_get(y, 0, p->width, all.data() + size_t(y) * size_t(p->width));
    // The top byte is cleared so that comparisons are about colour alone, in the same form as
    // colour_at gives.
    for (uint32_t& v : all)
        v &= 0x00FFFFFFu;
    return all;
}

class PluginSuites : public PluginDocumentTest {
  protected:
    PluginSuites() : PluginDocumentTest("plugin_suites") {}
    // The plug-in menus were built on parent_, so they are freed before it. parent_ is still null
    // in tests that did not install the menu.
    void TearDown() override {
        free_plugin_menus();
        if (parent_ != nullptr) free_menu(parent_);
        PluginDocumentTest::TearDown();
    }
    // Builds the painted picture with kSelected selected and leaves it in doc_. A failed ASSERT
    // returns from this helper only, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void make_document() {
        mask_channel* mask = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(kH, kW, colour_at, kSelected, doc_, mask));
    }
    // The tests' module in a plug-in folder of the test's, loaded and on the Effects menu's filters.
    void install_filter_menu() {
        const std::string folder = root_ + "/Plug-in Support";
        ASSERT_TRUE(fs::create_directory(folder));
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(test_plugin_folder::install(folder));
        // Exactly one plug-in must load, because the test relies on the filter being item 1 of its
        // menu.
        ASSERT_EQ(load_plugins_from_folder(folder), 1);
        // A length byte of 7 followed by the seven letters. The literal is split in two because E
        // and f are hex digits: written in one piece, the escape would run on into the word.
        static const uint8_t kEffects[] = "\x07"
                                          "Effects";
        parent_ = create_menu(200, kEffects);
        build_plugin_menus(parent_);
        ASSERT_NE(plugin_of_menu_item(kPluginFilterMenuId, 1), nullptr);
    }
    MenuHandle parent_ = nullptr;
};

// Each selection shape: the pixels it selects are inverted, the others keep their colour; one undo gives
// the picture back and one redo inverts it again.
TEST_F(PluginSuites, TheFilterFromItsMenuInvertsTheSelectionAsOneUndoStep) {
    struct selection_case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        bool (*selected)(int x, int y); // null: the rectangle kSelected
    } cases[] = {
        {"a rectangle", nullptr},
        {"a mask of every other column", [](int x, int) { return x % 2 == 0; }},
    };
    // The menu is installed once for both cases, while the document is built afresh in each turn
    // of the loop.
    ASSERT_NO_FATAL_FAILURE(install_filter_menu());
    for (const selection_case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(make_document());
        if (c.selected) painted_document::select_where(doc_, c.selected);
        // The expected selection, worked out apart from the mask the host uses. Right and bottom
        // are exclusive: columns 3 to 9 and rows 2 to 6 are inside.
        const auto selected = [&](int x, int y) {
            return c.selected ? c.selected(x, y)
                              : x >= kSelected.left && x < kSelected.right && y >= kSelected.top &&
                                    y < kSelected.bottom;
        };
        const std::vector<uint32_t> before = colours_of(doc_);
        const size_t steps = undo_step_count(doc_);

        // The item comes first here and the menu second, the reverse of plugin_of_menu_item.
        invoke_ai_filter_plugin(1, kPluginFilterMenuId);

        const std::vector<uint32_t> after = colours_of(doc_);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + size_t(x);
                // The complement also sets the top byte, so it is masked off again. The pixel at
                // 3, 2 is 0x3C3223 before the run and must be 0xC3CDDC after it.
                const uint32_t expected = selected(x, y) ? (~before[i] & 0x00FFFFFFu) : before[i];
                ASSERT_EQ(after[i], expected) << "at " << x << ", " << y;
            }
        EXPECT_EQ(undo_step_count(doc_), steps + 1) << "the run is one step";
        EXPECT_EQ(plugin_undo_step, nullptr) << "the references live while the plug-in runs";
        EXPECT_EQ(plugin_redo_step, nullptr);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(colours_of(doc_), before);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(colours_of(doc_), after);
        dispose_test_canvas(doc_);
    }
}

// What a plug-in passes in: every bad rectangle, pointer or count is refused with 'PARM' (or 'CANT' for a
// write outside a run), nothing is written and no undo step is opened.
TEST_F(PluginSuites, BadArgumentsAreRefusedWithoutHarm) {
    ASSERT_NO_FATAL_FAILURE(make_document());
    const basic_suite* suite = host_basic_suite();
    ASSERT_EQ(suite->version, kBasicSuiteVersion);
    ASSERT_EQ(suite->size, sizeof(basic_suite));
    // 216 entries, twice the picture's 108 pixels, so room is not what refuses a call unless the
    // case sets its own count. The filler 0x123456 is no colour of the picture, since its red 18
    // is not a multiple of 20.
    std::vector<uint32_t> buffer(size_t(kW) * kH * 2, 0x00123456u);
    const int32_t room = int32_t(buffer.size());
    const suite_rect area{kSelected.top, kSelected.left, kSelected.bottom, kSelected.right};
    const suite_rect whole{0, 0, kH, kW};

    // One call to read_pixels and one to write_pixels per case, with one thing wrong in nearly all
    // of them. The last case is the exception: reading may cover the whole picture, while writing
    // is held to the selection. In the huge rectangle, right minus left does not fit in an
    // int32_t, so its size cannot be worked out in 32 bits.
    struct call_case {
        const char* what;
        suite_rect rect;
        bool null_rect, null_buffer;
        // Because -1 is taken as a marker, the negative count under test is -5.
        int32_t count; // -1: the buffer's room
        int32_t read_result, write_result;
    } cases[] = {
        {"below the picture",
         {kH - 1, 0, kH + 1, 4},
         false,
         false,
         -1,
         kSuiteBadParameter,
         kSuiteBadParameter},
        {"left of it", {0, -1, 2, 2}, false, false, -1, kSuiteBadParameter, kSuiteBadParameter},
        {"far outside",
         {30000, 30000, 30002, 30002},
         false,
         false,
         -1,
         kSuiteBadParameter,
         kSuiteBadParameter},
        {"a huge rectangle",
         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         false,
         false,
         -1,
         kSuiteBadParameter,
         kSuiteBadParameter},
        {"empty", {3, 4, 3, 8}, false, false, -1, kSuiteBadParameter, kSuiteBadParameter},
        {"upside down", {6, 4, 3, 8}, false, false, -1, kSuiteBadParameter, kSuiteBadParameter},
        {"a null rectangle", {}, true, false, -1, kSuiteBadParameter, kSuiteBadParameter},
        {"a null buffer", area, false, true, -1, kSuiteBadParameter, kSuiteBadParameter},
        {"a buffer one short", area, false, false, 5 * 7 - 1, kSuiteBadParameter, kSuiteBadParameter},
        {"a negative count", area, false, false, -5, kSuiteBadParameter, kSuiteBadParameter},
        {"inside the picture, outside the selection", whole, false, false, -1, 0, kSuiteBadParameter},
    };
    const std::vector<uint32_t> before = colours_of(doc_);
    const size_t steps = undo_step_count(doc_);
    {
        // Writes are accepted only while a run is active, so the refusals below are about the
        // arguments and not about the moment of the call.
        plugin_filter_run run;
        ASSERT_TRUE(run.active());
        for (const call_case& c : cases) {
            SCOPED_TRACE(c.what);
            const suite_rect* r = c.null_rect ? nullptr : &c.rect;
            uint32_t* pixels = c.null_buffer ? nullptr : buffer.data();
            const int32_t count = c.count == -1 ? room : c.count;
            EXPECT_EQ(suite->read_pixels(r, pixels, count), c.read_result);
            EXPECT_EQ(suite->write_pixels(r, pixels, count), c.write_result);
        }
        // Progress of 1 out of 0 has no meaning as a share, and a negative amount done is refused
        // too.
        EXPECT_EQ(suite->progress(1, 0), kSuiteBadParameter);
        EXPECT_EQ(suite->progress(-1, 4), kSuiteBadParameter);
        EXPECT_EQ(suite->show_message(0), kSuiteBadParameter);
        // 70000 does not fit in 16 bits; cut down to them it would become 4464 and pass for an
        // ordinary number.
        EXPECT_EQ(suite->show_message(70000), kSuiteBadParameter);
        EXPECT_EQ(run.finish(0), false) << "nothing was written";
    }
    EXPECT_EQ(colours_of(doc_), before);
    EXPECT_EQ(undo_step_count(doc_), steps) << "no step for a run that wrote nothing";
    // Outside a run a plug-in may read but never write.
    EXPECT_EQ(suite->read_pixels(&area, buffer.data(), room), 0);
    EXPECT_EQ(suite->write_pixels(&area, buffer.data(), room), kSuiteCannotNow);
    EXPECT_EQ(colours_of(doc_), before);
    // Without a document every call says so.
    canvas* doc = doc_;
    // Only EXPECT checks stand between here and the line that puts the document back, since a
    // failing ASSERT would return early and leave current_canvas null.
    current_canvas = nullptr;
    EXPECT_EQ(suite->get_target(nullptr, nullptr), kSuiteNoDocument);
    EXPECT_EQ(suite->read_pixels(&area, buffer.data(), room), kSuiteNoDocument);
    EXPECT_EQ(suite->undo(), kSuiteNoDocument);
    EXPECT_EQ(suite->gradients->set_fill_rect(&area), kSuiteNoDocument);
    current_canvas = doc;
}

// The target and its area as a plug-in is told them, and a run whose plug-in fails takes its writes back.
TEST_F(PluginSuites, AFailedRunLeavesThePictureAsItWas) {
    ASSERT_NO_FATAL_FAILURE(make_document());
    const basic_suite* suite = host_basic_suite();
    suite_rect bounds{}, area{};
    // The bounds are the whole target and the area is the selection's rectangle; the same area is
    // then handed to write_pixels.
    ASSERT_EQ(suite->get_target(&bounds, &area), 0);
    EXPECT_EQ(bounds.bottom, kH);
    EXPECT_EQ(bounds.right, kW);
    EXPECT_EQ(area.top, kSelected.top);
    EXPECT_EQ(area.left, kSelected.left);
    EXPECT_EQ(area.bottom, kSelected.bottom);
    EXPECT_EQ(area.right, kSelected.right);

    const std::vector<uint32_t> before = colours_of(doc_);
    const size_t steps = undo_step_count(doc_);
    // Taken before the run, to compare with the reference that the run holds while it is active.
    undo_record* newest = newest_undo_record();
    std::vector<uint32_t> black(35, 0);
    {
        plugin_filter_run run;
        ASSERT_TRUE(run.active());
        EXPECT_EQ(plugin_undo_step, newest) << "remembered while the plug-in runs";
        ASSERT_EQ(suite->write_pixels(&area, black.data(), 35), 0);
        // Makes sure the write really reached the picture; otherwise the comparison after the run
        // would prove nothing.
        EXPECT_NE(colours_of(doc_), before);
        // Refused here because the run has already written. In AnUndoInARunChoosesTheTargetAgain
        // the same call comes before any write and succeeds.
        EXPECT_EQ(suite->undo(), kSuiteCannotNow) << "its own step is not the plug-in's to take";
        // A result other than 0 makes finish take the written pixels back and return false, and
        // the step count ends where it began.
        EXPECT_FALSE(run.finish(kSuiteStopped));
    }
    EXPECT_EQ(colours_of(doc_), before);
    EXPECT_EQ(undo_step_count(doc_), steps);
    EXPECT_EQ(plugin_undo_step, nullptr);
}

// A plug-in's undo that takes its target layer away (its pixels are freed): the run works on what is the
// target afterwards, the canvas, and never writes the freed layer (the sanitizers' build catches that).
TEST_F(PluginSuites, AnUndoInARunChoosesTheTargetAgain) {
    ASSERT_NO_FATAL_FAILURE(make_document());
    picture* layer = create_layer_in_rect(doc_, 0, 0, kW, kH, false, true, 0x00FFFFFFu);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(doc_->current_layer, layer);
    const basic_suite* suite = host_basic_suite();
    // These are the canvas's own pixels, not the layer's, though the layer is current at this
    // point.
    const std::vector<uint32_t> canvas_before = colours_of(doc_);
    {
        plugin_filter_run run;
        ASSERT_TRUE(run.active());
        suite_rect bounds{}, area{};
        // Asked once while the layer is the target, so that the run has met the layer before the
        // undo removes it.
        ASSERT_EQ(suite->get_target(&bounds, &area), 0);
        ASSERT_EQ(suite->undo(), 0) << "the layer's making is undone";
        EXPECT_EQ(doc_->current_layer, nullptr);
        // The area has to be asked for again after the undo, since the target it described is
        // gone.
        ASSERT_EQ(suite->get_target(&bounds, &area), 0);
        EXPECT_EQ(area.top, kSelected.top) << "the canvas's selection";
        EXPECT_EQ(area.right, kSelected.right);
        std::vector<uint32_t> black(35, 0);
        ASSERT_EQ(suite->write_pixels(&area, black.data(), 35), 0);
        // True means that pixels were written and kept, in contrast to the runs that wrote nothing
        // or failed.
        EXPECT_TRUE(run.finish(0));
    }
    // The black pixels landed on the canvas, which shows that the run changed its target.
    EXPECT_NE(colours_of(doc_), canvas_before);
}

// The gradient suite reads rows of the prepared fill only inside its rectangle; the plug-in layer suite
// refuses a layer of another kind.
TEST_F(PluginSuites, GradientAndPluginLayerCallsCheckTheirArguments) {
    ASSERT_NO_FATAL_FAILURE(make_document());
    const gradient_suite* g = host_basic_suite()->gradients;
    // Rows 1 to 4 and columns 1 to 8, so a full row is 8 colours.
    const suite_rect fill{1, 1, 5, 9};
    const suite_rect outside{0, 0, kH + 1, kW};
    EXPECT_EQ(g->set_fill_rect(&outside), kSuiteBadParameter);
    EXPECT_EQ(g->set_fill_rect(nullptr), kSuiteBadParameter);
    // The filler has a top byte that is not 0, so an entry that read_row left alone would fail the
    // check below.
    std::vector<uint32_t> row(8, 0xDEADBEEFu);
    ASSERT_EQ(g->set_fill_rect(&fill), 0);
    EXPECT_EQ(g->read_row(1, 1, 8, row.data(), 8), 0);
    for (uint32_t v : row)
        EXPECT_EQ(v & 0xFF000000u, 0u) << "colours only";
    // Each case breaks one limit of the fill. Starting at x 2, 8 colours would end at 10, past the
    // right side at 9; y 5 is the exclusive bottom; and 1 + INT32_MAX overflows, so a plain x +
    // count cannot be trusted for the check.
    struct row_case {
        const char* what;
        int32_t x, y, count, capacity;
        bool null_out;
    } bad[] = {
        {"past the right", 2, 1, 8, 8, false},
        {"above the fill", 1, 0, 4, 8, false},
        {"below it", 1, 5, 4, 8, false},
        {"left of it", 0, 2, 4, 8, false},
        {"more than the room", 1, 1, 8, 7, false},
        {"no count", 1, 1, 0, 8, false},
        {"a count that wraps", 1, 1, INT32_MAX, INT32_MAX, false},
        {"no buffer", 1, 1, 4, 8, true},
    };
    for (const row_case& c : bad) {
        SCOPED_TRACE(c.what);
        // A new guard for each case shows that a refused call writes nothing, not even the part
        // that would have fitted.
        std::vector<uint32_t> guard(8, 0x01020304u);
        EXPECT_EQ(g->read_row(c.x, c.y, c.count, c.null_out ? nullptr : guard.data(), c.capacity),
                  kSuiteBadParameter);
        EXPECT_EQ(guard, std::vector<uint32_t>(8, 0x01020304u));
    }

    const plugin_layer_suite* layers = host_basic_suite()->plugin_layers;
    // Stays -1 through the refused calls: get_data must not touch the size when it fails.
    int32_t size = -1;
    EXPECT_EQ(layers->get_data(nullptr, 0, &size), kSuiteCannotNow) << "the canvas is no plug-in layer";
    EXPECT_EQ(layers->set_data("x", 1), kSuiteCannotNow);
    EXPECT_EQ(layers->save_undo_tiles(0, &fill), kSuiteCannotNow);
    EXPECT_EQ(size, -1);
}

// The current plug-in layer's two blocks, read and replaced through the suite; asked of another layer
// kind the suite shows its message and changes nothing.
TEST_F(PluginSuites, PluginLayerBlocksAreReadAndReplacedByCopy) {
    ASSERT_NO_FATAL_FAILURE(make_document());
    const plugin_layer_suite* layers = host_basic_suite()->plugin_layers;
    int32_t size = -1;
    // The canvas is still the target here, so the call is refused, and the number of the message
    // it shows is compared.
    EXPECT_EQ(numbered_messages::shown_by(root_ + "/strings.rsr",
                                          [&] { (void)layers->get_data(nullptr, 0, &size); }),
              kNotPluginLayerMessage);

    plugin_layer* layer = fakeplugin::make_layer(nullptr, kH, kW, 0, false);
    ASSERT_NE(layer, nullptr);
    // The layer is made current by hand, because the suite's calls take no layer and work on the
    // current one.
    doc_->current_layer = layer;
    // Both blocks must keep the same rules, so the same checks run over each pair of calls. The
    // member pointer lets the test look at the handle itself and not only at what the suite
    // reports.
    struct block_calls {
        const char* what;
        int32_t (*get)(void*, int32_t, int32_t*);
        int32_t (*set)(const void*, int32_t);
        Handle plugin_layer::*block;
    } blocks[] = {
        {"the stored block", layers->get_data, layers->set_data, &plugin_layer::plugin_data},
        {"the second block", layers->get_extra_data, layers->set_extra_data,
         &plugin_layer::plugin_extra_data},
    };
    for (const block_calls& b : blocks) {
        SCOPED_TRACE(b.what);
        char text[] = "brushed steel";
        ASSERT_EQ(b.set(text, int32_t(sizeof text)), 0);
        // Changing the caller's text after the call shows that the block holds a copy: the read
        // below still begins with "brushed".
        text[0] = 'X';
        // A null buffer with no room is a valid way to ask for the size alone. It is 14 here, the
        // 13 characters and the closing null.
        EXPECT_EQ(b.get(nullptr, 0, &size), 0);
        EXPECT_EQ(size, int32_t(sizeof text));
        char part[8] = "-------";
        // Only 7 bytes are copied, so the null at the end of part survives and it can be read as a
        // string. The size returned is still the full 14, which tells a caller that there is more.
        EXPECT_EQ(b.get(part, 7, &size), 0) << "a smaller room takes the block's start";
        EXPECT_EQ(std::string(part), "brushed");
        EXPECT_EQ(size, int32_t(sizeof text));
        // Bad arguments leave the block as it was.
        EXPECT_EQ(b.set(nullptr, 4), kSuiteBadParameter);
        EXPECT_EQ(b.set(text, -1), kSuiteBadParameter);
        EXPECT_EQ(b.get(nullptr, 4, &size), kSuiteBadParameter);
        EXPECT_EQ(b.get(part, 4, nullptr), kSuiteBadParameter);
        EXPECT_EQ(b.get(part, -1, &size), kSuiteBadParameter);
        EXPECT_EQ(get_handle_size(layer->*b.block), int32_t(sizeof text));
        // Null with a count of 0 is no error: it removes the block and leaves a null handle, which
        // then reads as size 0.
        ASSERT_EQ(b.set(nullptr, 0), 0);
        EXPECT_EQ(layer->*b.block, nullptr);
        EXPECT_EQ(b.get(nullptr, 0, &size), 0);
        EXPECT_EQ(size, 0);
    }
    const suite_rect outside{0, 0, kH + 1, kW};
    // With a plug-in layer current, the refusal is now about the rectangle; without one the same
    // call answers kSuiteCannotNow.
    EXPECT_EQ(layers->save_undo_tiles(0, &outside), kSuiteBadParameter);
    EXPECT_EQ(layers->save_undo_tiles(2, &outside), kSuiteBadParameter);
    EXPECT_EQ(layers->save_undo_tiles(0, nullptr), kSuiteBadParameter);
    // The document must let go of the layer before it is disposed of, or current_layer would point
    // at freed memory.
    doc_->current_layer = nullptr;
    dispose_plugin_layer(layer);
}

} // namespace

// Feathering: the passes a radius gives (one of half-width r below 3, else two of 71 r / 100), the top
// bytes after a feather against box sums worked out here over clamped reads (each run keeping its first
// and last half-width), the changed area; the feather_mask and feather_selection lines compile (radius held
// to 0..127), print, compile back and play as one undo step that gives every byte back, recording their
// token; Select > Feather Select from the menu with its dialog (Cancel, a radius over 50 refused, 4 pixels).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppShell/menu_choice.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/feather_command.h"
#include "EditOps/mask_feather.h"
#include "EditOps/mask_generation.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/selection_commands.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/program_scenario.h"
#include "support/saved_globals.h"
#include "support/scenario_menu.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace mask_feather_test {

// Size of the test grid. box_sum_feather finds a value at y * kColumns + x, so every vector handed
// to it must hold kRows * kColumns values in row order.
constexpr int kRows = 30, kColumns = 40;

// The top byte is a scrambled value for the feather to blur; the low two bytes hold the pixel's
// own x and y, so a colour that moved or was blended shows up. At x 1, y 2 the sum is 73 + 302 +
// 34 = 409, which keeps 153, giving 0x99000102.
uint32_t noise(int x, int y) {
    const uint32_t v = uint32_t(x * 73 + y * 151 + (x * y) * 17) & 0xFF;
    return v << 24 | uint32_t(x) << 8 | uint32_t(y);
}

TEST(FeatherGeometry, PassesOfEachRadius) {
    struct geometry_case {
        int32_t radius; // whole pixels
        // Expected half-widths of the first and second pass; q is 0 when there is no second pass.
        int32_t g, q;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 2, 2}, {10, 7, 7}, {50, 35, 35}, {181, 128, 128}, {400, 128, 128}};
    // Radius 10 gives 10 * 71 / 100 = 7 for both passes, the fraction dropped. 181 gives 128 by
    // the same sum, while 400 would give 284 and is held to 128.
    for (const geometry_case& k : cases) {
        const feather_geometry geo = feather_geometry_of(Rect{10, 10, 20, 20}, k.radius << 16);
        EXPECT_EQ(geo.g, k.g) << k.radius;
        EXPECT_EQ(geo.q, k.q) << k.radius;
        // The outermost rectangle lies beyond the area by f and both half-widths together, since
        // each pass spreads the edge further out.
        EXPECT_EQ(geo.r3.left, 10 - geo.f - geo.g - geo.q) << k.radius;
    }
}

// The top bytes of a rows x columns grid feathered by box sums: each pass blurs the rows of one area along
// runs over the next, then that area's columns, reads past the grid repeating its edge.
std::vector<int> box_sum_feather(std::vector<int> v, Rect area, int32_t radius) {
    // The rectangles and half-widths come from the same function the feather has, so this
    // reference checks the sums on their own; the geometry has its own test above.
    const feather_geometry geo = feather_geometry_of(area, radius);
    // Reads v by reference, so it sees what earlier passes have written. A read outside is moved
    // to the nearest cell: at(-3, 45) gives row 0, column 39.
    const auto at = [&](int y, int x) {
        return v[size_t(std::clamp(y, 0, kRows - 1) * kColumns + std::clamp(x, 0, kColumns - 1))];
    };
    const auto pass = [&](const Rect& rows, const Rect& runs, int g) {
        const int w = 2 * g + 1;
        for (int y = rows.top; y < rows.bottom; ++y) {
            if (y < 0 || y >= kRows) continue;
            // The blurred run is built apart and copied back when complete. Written straight into
            // v, the sum for x + 1 would already take in the blurred value of x.
            std::vector<int> out(static_cast<size_t>(kColumns));
            for (int x = 0; x < kColumns; ++x)
                out[size_t(x)] = at(y, x);
            // The loop stays g inside both ends, so a sum never reaches outside the run: a run
            // from 4 to 20 with g 2 rewrites 6 to 17, and out keeps the copied values of the rest.
            for (int x = runs.left + g; x < runs.right - g; ++x) {
                if (x < 0 || x >= kColumns) continue;
                int sum = 0;
                for (int d = -g; d <= g; ++d)
                    sum += at(y, x + d);
                // Whole-number division drops the remainder, and the test compares exactly: 10, 11
                // and 11 give 32 / 3 = 10.
                out[size_t(x)] = sum / w;
            }
            for (int x = 0; x < kColumns; ++x)
                v[size_t(y * kColumns + x)] = out[size_t(x)];
        }
        // Columns come after rows, so they sum values already blurred and truncated sideways. They
        // cover the full width of runs, including the end columns the row step left alone.
        for (int x = runs.left; x < runs.right; ++x) {
            if (x < 0 || x >= kColumns) continue;
            std::vector<int> out(static_cast<size_t>(kRows));
            for (int y = 0; y < kRows; ++y)
                out[size_t(y)] = at(y, x);
            for (int y = runs.top + g; y < runs.bottom - g; ++y) {
                if (y < 0 || y >= kRows) continue;
                int sum = 0;
                for (int d = -g; d <= g; ++d)
                    sum += at(y + d, x);
                out[size_t(y)] = sum / w;
            }
            for (int y = 0; y < kRows; ++y)
                v[size_t(y * kColumns + x)] = out[size_t(y)];
        }
    };
    pass(geo.r1, geo.r2, geo.g);
    // The second pass starts from the first one's output and area. A q of 0 would be a box of
    // width 1, which changes nothing.
    if (geo.q > 0) pass(geo.r2, geo.r3, geo.q);
    return v;
}

// Gives each test its resources, tile storage and script support. A test that builds a canvas
// leaves it in doc_ for TearDown to dispose.
class MaskFeather : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept before anything else in the set-up can change it, and put back as the last step of
        // TearDown.
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        // A fatal failure inside a helper only returns from that helper; the wrapper makes SetUp
        // stop too, and then the test body is not run.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mask_feather"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("mask_feather");
    }
    void TearDown() override {
        // Null when the test built no canvas, disposed of its own, or failed before building one.
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(MaskFeather, TopBytesFollowTheBoxSums) {
    struct sum_case {
        const char* what;
        Rect area;
        int32_t radius; // 16.16
    } cases[] = {
        {"radius 0 changes nothing", Rect{5, 5, 20, 25}, 0},
        {"one pass of width 3", Rect{5, 5, 20, 25}, 1 << 16},
        {"one pass of width 5, a fraction dropped", Rect{8, 8, 12, 30}, (2 << 16) + 0x8000},
        {"two passes of width 5", Rect{5, 5, 20, 25}, 3 << 16},
        {"two passes of width 15 over the edges", Rect{0, 0, 10, 10}, 10 << 16},
        {"an area past the picture", Rect{20, 30, 40, 60}, 4 << 16},
    };
    // Radius 3 gives 3 * 71 / 100 = 2, so two boxes of width 5; radius 10 gives 7, so width 15.
    // The last area ends at row 40 and column 60 of a 30 by 40 picture, which exercises the
    // clipping.
    for (const sum_case& k : cases) {
        SCOPED_TRACE(k.what);
        picture* p = new_picture(kRows, kColumns, 0);
        ASSERT_NE(p, nullptr);
        std::vector<uint32_t> row(kColumns);
        std::vector<int> values;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                row[size_t(x)] = noise(x, y);
                values.push_back(int(noise(x, y) >> 24));
            }
            slot_database(p->image_plane)->pb_put(int16_t(y), 0, kColumns, row.data());
        }
        // feather_mask writes the changed area back through this pointer, so it gets a copy and
        // k.area stays as the input for the reference.
        Rect area = k.area;
        ASSERT_TRUE(feather_mask(&area, k.radius, p, 0, false));
        const std::vector<int> want = box_sum_feather(values, k.area, k.radius);
        const feather_geometry geo = feather_geometry_of(k.area, k.radius);
        // The area handed back is the outermost rectangle clipped to the picture: a left edge
        // below 0 comes back as 0.
        EXPECT_EQ(area.left, std::max<int>(geo.r3.left, 0));
        EXPECT_EQ(area.right, std::min<int>(geo.r3.right, kColumns));
        EXPECT_EQ(area.bottom, std::min<int>(geo.r3.bottom, kRows));
        for (int y = 0; y < kRows; ++y) {
            slot_database(p->image_plane)->pb_get(int16_t(y), 0, kColumns, row.data());
            for (int x = 0; x < kColumns; ++x) {
                ASSERT_EQ(int(row[size_t(x)] >> 24), want[size_t(y * kColumns + x)]) << x << ", " << y;
                // The colour bytes carry x and y, so this proves the feather wrote the top byte
                // alone and left each pixel in its place.
                ASSERT_EQ(row[size_t(x)] & 0x00FFFFFFu, noise(x, y) & 0x00FFFFFFu) << "colours stay";
            }
        }
        dispose_picture(p);
    }
}

// Every pixel starts with a full top byte, so a lower one found later comes from the command under
// test.
uint32_t paper(int, int) {
    return 0xFF808080u;
}

TEST_F(MaskFeather, TheLinesCompilePrintPlayAndRecord) {
    struct line_case {
        const char* line;
        const char* printed; // null: refused
    } cases[] = {
        {"feather_mask feather 4\n", "feather_mask feather   4.000\n"},
        {"feather_selection feather 2.5\n", "feather_selection feather   2.500\n"},
        {"feather_mask feather 200\n", "feather_mask feather 127.000\n"},
        {"feather_selection 4\n", nullptr},
        {"feather_selection feather 4 more\n", nullptr},
    };
    for (const line_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), 12u);
        EXPECT_EQ(token[1], 112);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        // Compiling the printed text must give the same bytes. For the line with 200 this shows
        // that the token itself holds 127, not just its printed form.
        const int16_t again = scripts_.compile(k.printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
    }
    // Played on a rectangle selection: the edge softens, one step gives it back, the token is recorded.
    mask_channel* m = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(30, 40, paper, Rect{10, 10, 20, 30}, doc_, m));
    // Empties the undo lists of what building the canvas left, so the count of 1 below belongs to
    // the feather alone.
    discard_undo_lists(doc_);
    const document_state::reading before = document_state::read(doc_);
    const int16_t id = scripts_.compile("feather_selection feather 3\n");
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(undo_step_count(doc_), 1u);
    const std::vector<uint32_t> pixels = document_state::pixels_of(doc_);
    // Row 15, column 10: the first selected column, midway down. Radius 3 gives two half-widths of
    // 2, a reach of 4 pixels, so the selection's top and bottom edges stay out of this value.
    const uint32_t edge = pixels[size_t(15 * 40 + 10)] >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 0xFFu) << "the edge is soft";
    ASSERT_GE(recorded, 0);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(document_state::read(doc_), before)
        << document_state::first_difference(document_state::read(doc_), before);
}

// Feathering a layer's transparency, or generating it as a mask, makes it the layer's selection: the
// layer's paths stop taking part in it; undo gives them their place in the selection back.
TEST_F(MaskFeather, MakingALayersTransparencyItsSelectionDeselectsItsPaths) {
    struct command_case {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and hand the commands their
        // settings through globals, set just before the call.
        void (*run)(channel_entry* current);
    } cases[] = {
        {"feather", [](channel_entry* current) {
             mask_feather_radius = 2 << 16;
             EXPECT_EQ(run_feather(current, true, false), 1);
         }},
        {"generate mask", [](channel_entry*) {
             generate_source = 4;
             generate_inverted = false;
             run_generate_mask(true);
         }},
    };
    for (const command_case& k : cases) {
        SCOPED_TRACE(k.what);
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(30, 40, paper, Rect{0, 0, 30, 40}, doc_, m));
        picture* layer = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, Rect{5, 5, 25, 35}, paper, layer));
        frisket* path = new_rectangle_frisket(Rect{8, 8, 20, 30});
        ASSERT_NE(path, nullptr);
        // Inserting after the list head's prev puts the path at the end of the layer's circular
        // list. The cast relies on a frisket beginning with its list node.
        list_insert_after(layer->friskets.prev, reinterpret_cast<list_node*>(path));
        // The path must start out selected, or the later check that the flag is cleared would pass
        // without the command doing anything.
        ASSERT_NE(path->flags & frisket_selected, 0);
        channel_entry transparency{};
        transparency.kind = channel_transparency;
        transparency.layer = layer;
        // The document now points at a local variable, so the pointer is cleared below before the
        // canvas is disposed and the entry goes out of scope.
        doc_->current_channel = &transparency;
        discard_undo_lists(doc_);
        k.run(&transparency);
        ASSERT_FALSE(list_is_empty(&layer->friskets)) << "the path stays";
        // Taken from the list again rather than through path, so the check looks at what the layer
        // holds after the command.
        auto* kept = reinterpret_cast<frisket*>(layer->friskets.next);
        EXPECT_EQ(kept->flags & frisket_selected, 0) << "and takes no part in the selection";
        EXPECT_EQ(layer->selection_mask_present, 1);
        ASSERT_TRUE(perform_undo(false));
        ASSERT_FALSE(list_is_empty(&layer->friskets));
        EXPECT_NE(reinterpret_cast<frisket*>(layer->friskets.next)->flags & frisket_selected, 0)
            << "undo selects the path again";
        doc_->current_channel = nullptr;
        dispose_test_canvas(doc_);
        // TearDown disposes whatever doc_ still points at; without this the last canvas would be
        // disposed twice.
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
}

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary pass, since it starts the
// whole shell; FeatherDialogRun below launches it by name.
TEST(FeatherDialogScenario, DISABLED_FeatherSelectFromTheSelectMenu) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    const Rect selected{20, 20, 40, 60};
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    // Counted after the selection is made, so a step recorded for that does not count as the
    // feather's.
    const size_t steps_before = undo_step_count(c);
    const document_state::reading before = document_state::read(c);
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);
    struct answer_case {
        const char* what;
        const char* typed; // null: Escape
        bool refused;      // the radius is refused with its message; Escape then
        bool feathered;
    } cases[] = {
        {"Cancel", nullptr, false, false},
        {"60 is over the dialog's most", "60", true, false},
        {"4 pixels", "4", false, true},
    };
    // The two answers that must change nothing come first, so one reading of the document serves
    // them both, and the single Undo after the loop has just the last feather to take back.
    for (const answer_case& k : cases) {
        SCOPED_TRACE(k.what);
        bool shown = false;
        // The answer is set up before the menu item is chosen, because the dialog is shown and
        // answered while that call runs.
        dialog_answers::when_shown(191, [&](WindowPtr dialog) {
            shown = true;
            Str255 title{};
            get_window_title(dialog, title);
            // A Str255 keeps its length in byte 0 and its text from byte 1, with no closing zero
            // to rely on.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Feather Selection");
            if (k.typed == nullptr) {
                dialog_input::press_escape();
                return;
            }
            dialog_input::type_text(k.typed);
            window_png::write_window(dialog, "edit-ops", "feather_dialog.png");
            dialog_input::press_return();
            if (k.refused) {
                // The first Return closes the message; the dialog is still open behind it, and
                // Escape leaves it without feathering.
                dialog_input::press_return();
                dialog_input::press_escape();
            }
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Select", "Feather Select"}));
        EXPECT_TRUE(shown);
        // The handler holds references to this round's variables, so it must not outlive the
        // round.
        dialog_answers::clear();
        EXPECT_EQ(undo_step_count(c), steps_before + (k.feathered ? 1 : 0));
        // Row 30, column 20 of a document 80 pixels wide: the first selected column, ten rows
        // below the selection's top, out of reach of the corners for radius 4, whose two
        // half-widths are 2.
        const uint32_t edge = document_state::pixels_of(c)[size_t(30 * 80 + 20)] >> 24;
        if (k.feathered) {
            EXPECT_GT(edge, 0u);
            EXPECT_LT(edge, 0xFFu);
        } else {
            EXPECT_EQ(document_state::read(c), before);
        }
    }
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(document_state::read(c), before)
        << document_state::first_difference(document_state::read(c), before);
}

TEST(FeatherDialogRun, FeatherSelectFromTheSelectMenu) {
    // The scenario is named without its DISABLED_ prefix.
    program_scenario::run("FeatherDialogScenario", "FeatherSelectFromTheSelectMenu");
}

} // namespace mask_feather_test

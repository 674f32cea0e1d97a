// A formula applied to the current document: the operation area of the canvas (or of the current layer,
// with the canvas beneath as the second picture) changes in one undo step that gives every pixel back; a
// failed run and a user abort take their step back, leaving every pixel as it was and no step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Color/colour_formula_apply.h"
#include "Color/colour_formula_engine.h"
#include "Controls/alerts.h"
#include "Controls/pixmap32.h"
#include "FileFormats/hueprose_preview_control.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/selection_commands.h"
#include "Color/colour_formula_dialog.h"
#include "Color/colour_formula_history.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Color/colour_formula_store.h"
#include "formula_support_file.h"
#include "formula_token_lists.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/window_png.h"
#include "support/engine_test_setup.h"

namespace {

using namespace formula_test;

constexpr int16_t kHeight = 70, kWidth = 90;

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | uint32_t(x + y);
}
uint32_t layer_colour(int x, int y) {
    return 0xFF000000u | uint32_t(200 - x) << 16 | uint32_t(y) << 8 | 9u;
}

class FormulaApply : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("formula_apply"));
        }
        started = true;
    }
    void SetUp() override {
        silenced_ = alerts_silenced();
        set_alerts_silenced(true);
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = canvas_colour(x, y);
            slot_database(doc_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
    }
    void TearDown() override {
        for (list_node* head : {&doc_->undo_list, &doc_->redo_list})
            while (head->next != nullptr && !list_is_empty(head)) {
                auto* r = reinterpret_cast<undo_record*>(head->next);
                unlink_undo_record(r);
                free_undo_record(r);
            }
        dispose_layer(doc_);
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
        set_user_abort_latched(false);
        set_alerts_silenced(silenced_);
    }
    std::vector<uint32_t> pixels_of(picture* pic) {
        std::vector<uint32_t> all(size_t(pic->width) * size_t(pic->height));
        for (int16_t y = 0; y < pic->height; ++y)
            slot_database(pic->image_plane)
                ->pb_get(y, 0, pic->width, all.data() + size_t(y) * size_t(pic->width));
        return all;
    }
    bool apply(token_list& list) {
        const formula_instruction* code = nullptr;
        int16_t count = 0;
        if (!compile_formula(list.head(), &code, &count)) return false;
        return apply_formula_code(current_canvas, code, count);
    }
    size_t undo_steps() { return list_count(&doc_->undo_list); }
    canvas* doc_ = nullptr;
    bool silenced_ = false;
};

TEST_F(FormulaApply, TheSelectedAreaChangesInOneStepThatUndoes) {
    const Rect selected{10, 20, 40, 60};
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    token_list list{{kBlue}, {formula_assign}, num(4096)};
    ASSERT_TRUE(apply(list));
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_TRUE(newest_undo_step_is(newest_undo_record()->kind, kFormulaUndoCommand));
    const std::vector<uint32_t> after = pixels_of(doc_);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            const bool inside = y >= 10 && y < 40 && x >= 20 && x < 60;
            EXPECT_EQ(after[i], inside ? (before[i] | 0xFF) : before[i]) << x << "," << y;
        }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(doc_), before);
}

TEST_F(FormulaApply, OnALayerTheCanvasBeneathIsTheSecondPicture) {
    picture* layer = create_layer_in_rect(doc_, 30, 5, 40, 50, false, false, 0xFF000000u);
    ASSERT_NE(layer, nullptr);
    std::vector<uint32_t> row(40);
    for (int16_t y = 0; y < 50; ++y) {
        for (int x = 0; x < 40; ++x)
            row[size_t(x)] = layer_colour(x, y);
        slot_database(layer->image_plane)
            ->pb_put(int16_t(y + 5 - layer->origin_v), int16_t(30 - layer->origin_h), 40, row.data());
    }
    layer->selected = 1;
    doc_->current_layer = layer;
    const std::vector<uint32_t> canvas_before = pixels_of(doc_);
    const std::vector<uint32_t> layer_before = pixels_of(layer);

    // The layer's green takes the canvas's green beneath it; the canvas is only read.
    token_list list{{kGreen}, {formula_assign}, {formula_second_channels + 1}};
    ASSERT_TRUE(apply(list));
    EXPECT_EQ(pixels_of(doc_), canvas_before);
    for (int16_t y = 0; y < 50; ++y)
        for (int16_t x = 0; x < 40; ++x) {
            uint32_t p = 0;
            slot_database(layer->image_plane)
                ->pb_get(int16_t(y + 5 - layer->origin_v), int16_t(x + 30 - layer->origin_h), 1, &p);
            const uint32_t beneath = canvas_colour(x + 30, y + 5);
            EXPECT_EQ(p, (layer_colour(x, y) & 0xFFFF00FFu) | (beneath & 0x0000FF00u)) << x << "," << y;
        }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(layer), layer_before);
}

TEST_F(FormulaApply, AFailedRunLeavesNoStepAndNoChange) {
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    token_list list{{kRed}, {formula_assign}, var("never set")};
    EXPECT_FALSE(apply(list));
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(pixels_of(doc_), before);
}

TEST_F(FormulaApply, AUserAbortTakesTheStepBack) {
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    // Escape waits in the queue: the first progress step sees it after the first row was written.
    ASSERT_EQ(post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8)), noErr);
    token_list list{{kRed}, {formula_assign}, num(0)};
    EXPECT_FALSE(apply(list));
    EXPECT_FALSE(user_abort_latched());
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(pixels_of(doc_), before);
    flush_events(every_event);
}

TEST_F(FormulaApply, ThePreviewChangesNoPixelAndOpensNoStep) {
    CHueprosePreviewCtrl& preview = hueprose_preview();
    preview.SetPicture(doc_);
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    token_list list{{kRed}, {formula_assign}, {kGreen}};
    const formula_instruction* code = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(compile_formula(list.head(), &code, &count));
    const formula_area target = make_formula_area(slot_database(doc_->image_plane), 0, 0, kHeight, kWidth);
    preview.SetFormula(&target, nullptr, code, count);
    EXPECT_EQ(pixels_of(doc_), before);
    EXPECT_EQ(undo_steps(), steps);
    pixmap32* map = preview.PreviewMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(pixmap32_rows(map), kHeight);
    ASSERT_EQ(pixmap32_columns(map), kWidth);
    const uint32_t p = pixmap32_pixels(map)[5 * kWidth + 7];
    const uint32_t was = canvas_colour(7, 5);
    EXPECT_EQ(p & 0x00FFFFFFu, (was & 0x0000FFFFu) | ((was >> 8) & 0xFF) << 16);
    // A missing target or no code renders nothing; the map stays until it is released.
    preview.SetFormula(nullptr, nullptr, code, count);
    EXPECT_EQ(preview.PreviewMap(), map);
    preview.Reset();
    EXPECT_EQ(preview.PreviewMap(), nullptr);
    preview.ReleasePicture();
    EXPECT_EQ(preview.Picture(), nullptr);
}

// The formula dialog driven as a user drives it: the main resource file open, the window layer started.
class FormulaDialog : public FormulaApply {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FormulaApply::SetUp());
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        clear_formula();
        clear_formula_history();
    }
    void TearDown() override {
        dialog_answers::clear();
        clear_formula();
        clear_formula_history();
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        FormulaApply::TearDown();
    }
    // Row r (from 0) of palette k: the option key appends its token to the formula.
    static void option_click(WindowPtr d, int16_t k, int16_t r) {
        const Rect box = dialog_item_box(d, int16_t(8 + 3 * k));
        // The option key is held around the click, as a user holds it.
        display::inject_key_down(VK_MENU, 0, display::modifier_alt);
        dialog_input::click_at(d, Point{int16_t(box.top + 12 * r + 6), int16_t(box.left + 20)},
                               display::modifier_alt);
        display::inject_key_up(VK_MENU);
    }
    // Red = Green from the palettes.
    static void build_red_from_green(WindowPtr d) {
        option_click(d, 0, 0);
        option_click(d, 1, 0);
        option_click(d, 0, 1);
    }
    int16_t resources_ = -1;
    dialog_layer layer_;
};

TEST_F(FormulaDialog, OkAppliesTheFormulaBuiltFromThePalettes) {
    const std::vector<uint32_t> before = pixels_of(doc_);
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        dialog_input::click_item(d, 1);
    });
    apply_formula_to_picture();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(open_formula_dialog(), nullptr);
    EXPECT_FALSE(formula_in_dialog_mode()) << "OK forgets the open dialog";
    EXPECT_TRUE(list_is_empty(current_formula())) << "the formula goes to the history";
    EXPECT_EQ(formula_history_count(), 1);
    const std::vector<uint32_t> after = pixels_of(doc_);
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], (before[i] & 0xFF00FFFFu) | ((before[i] >> 8) & 0xFF) << 16) << i;
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(doc_), before);
}

TEST_F(FormulaDialog, CancelEscapeAndAnEmptyOkChangeNothing) {
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        dialog_input::click_item(d, 2);
    });
    apply_formula_to_picture();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        dialog_input::press_escape();
    });
    apply_formula_to_picture();
    EXPECT_FALSE(formula_in_dialog_mode());
    // OK on an empty formula: one end-of-formula token, nothing applied.
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) { dialog_input::click_item(d, 1); });
    EXPECT_TRUE(run_formula_dialog());
    ASSERT_EQ(list_count(current_formula()), 1u);
    EXPECT_EQ(reinterpret_cast<formula_token*>(current_formula()->next)->code, formula_end);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(pixels_of(doc_), before);
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(open_formula_dialog(), nullptr);
}

TEST_F(FormulaDialog, PreviewChangesNothingApplyStaysInTheDialog) {
    const std::vector<uint32_t> before = pixels_of(doc_);
    const size_t steps = undo_steps();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        dialog_input::click_item(d, 28);
        dialog_input::click_item(d, 6);
        dialog_input::click_item(d, 2);
    });
    // The clicks are all queued at once: the checks between them run after the dialog.
    EXPECT_FALSE(run_formula_dialog());
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    // Apply changed the picture in one step; Cancel afterwards keeps it.
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_NE(pixels_of(doc_), before);
    EXPECT_EQ(formula_history_count(), 2) << "Preview and Apply each remember the formula";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(doc_), before);
}

TEST_F(FormulaDialog, TokensAreSelectedDeletedAndRecalled) {
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        const Rect line = dialog_item_box(d, 7);
        // The first token's box starts 4 pixels in; a click selects it alone, Backspace deletes it.
        dialog_input::click_at(d, Point{int16_t(line.top + 6), int16_t(line.left + 7)});
        dialog_input::press_key(VK_BACK, 8);
        dialog_input::click_item(d, 1);
    });
    EXPECT_TRUE(run_formula_dialog());
    // "= Green" and the end token.
    EXPECT_EQ(list_count(current_formula()), 3u);
    push_formula_history();
    clear_formula();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        dialog_input::press_tab();
        dialog_input::click_item(d, 1);
    });
    EXPECT_TRUE(run_formula_dialog());
    // The recalled formula loses its end token and gains a new one at OK.
    EXPECT_EQ(list_count(current_formula()), 3u);
}

TEST_F(FormulaDialog, ScrollBarsReachEveryPaletteToken) {
    // The variables hold more tokens than rows: three presses on the down arrow show them from the fourth
    // (Alpha), a press below the thumb two more (Saturation, the sixth).
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        const Rect bar = dialog_item_box(d, 9);
        const Point down{int16_t(bar.bottom - 5), int16_t(bar.left + 7)};
        for (int i = 0; i < 3; ++i)
            dialog_input::click_at(d, down);
        option_click(d, 0, 0);
        dialog_input::click_at(d, Point{int16_t(bar.bottom - 30), int16_t(bar.left + 7)});
        option_click(d, 0, 0);
        dialog_input::click_item(d, 1);
    });
    EXPECT_TRUE(run_formula_dialog());
    std::vector<int16_t> codes;
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        codes.push_back(reinterpret_cast<formula_token*>(n)->code);
    EXPECT_EQ(codes, (std::vector<int16_t>{kTop, kSat, formula_end}));
}

// The codes palette 0 offers, in order: the picture channels and colour components without their
// complements.
std::vector<int16_t> variable_palette_codes() {
    std::vector<int16_t> codes;
    for (const auto& [from, to] : {std::pair{16, 19}, {23, 33}, {37, 47}, {51, 57}, {61, 63}})
        for (int c = from; c <= to; ++c)
            codes.push_back(int16_t(c));
    return codes;
}

std::vector<int16_t> dialog_formula_codes() {
    std::vector<int16_t> codes;
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        codes.push_back(reinterpret_cast<formula_token*>(n)->code);
    return codes;
}

// A press on the variables' scroll bar at `from`, the button held `held` ticks and released at `to`; each
// event is taken into the queue at once, so that it carries the tick set for it, whatever the clock does.
void held_press(WindowPtr d, Point from, Point to, uint32_t held, uint32_t at) {
    const POINT a = dialog_input::screen_point(d, from), b = dialog_input::screen_point(d, to);
    dar_input::set_ticks_for_testing(at);
    display::inject_mouse_move(a.x, a.y, 0, 0);
    display::inject_mouse_down(a.x, a.y, display::button_left, 0);
    pump_native_messages();
    dar_input::set_ticks_for_testing(at + held);
    display::inject_mouse_move(b.x, b.y, display::button_left, 0);
    display::inject_mouse_up(b.x, b.y, display::button_left, 0);
    pump_native_messages();
}

TEST_F(FormulaDialog, AHeldArrowRepeatsUntilReleased) {
    // One row at the press; held over the arrow, one more at 12 ticks and every 3 ticks after, counted to
    // the release; released off the arrow, none but the first. After each press the first visible row is
    // read by taking its token with the option key.
    struct hold {
        bool down;
        uint32_t held;
        bool off;
        int16_t first_row;
    };
    static const hold kHolds[] = {{true, 0, false, 1},    {true, 10, false, 2},  {true, 13, false, 4},
                                  {true, 22, true, 5},    {true, 22, false, 10}, {false, 13, false, 8},
                                  {true, 200, false, 22}, {false, 0, false, 21}};
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        const Rect bar = dialog_item_box(d, 9);
        const Point up{int16_t(bar.top + 5), int16_t(bar.left + 7)},
            down{int16_t(bar.bottom - 5), int16_t(bar.left + 7)};
        uint32_t at = 1000;
        for (const hold& h : kHolds) {
            const Point press = h.down ? down : up;
            held_press(d, press, h.off ? Point{int16_t(bar.bottom + 40), press.h} : press, h.held, at);
            // Far apart in time, so that two takes of the same row are no double click.
            at += 1000;
            dar_input::set_ticks_for_testing(at);
            option_click(d, 0, 0);
            at += 1000;
        }
        dialog_input::click_item(d, 1);
    });
    EXPECT_TRUE(run_formula_dialog());
    dar_input::reset_ticks_for_testing();
    const std::vector<int16_t> offered = variable_palette_codes();
    std::vector<int16_t> expected;
    for (const hold& h : kHolds)
        expected.push_back(offered[size_t(h.first_row)]);
    expected.push_back(formula_end);
    EXPECT_EQ(dialog_formula_codes(), expected);
}

TEST_F(FormulaDialog, ASecondPressSoonOnTheSameRowShowsTheTokensHelp) {
    // Two presses on Green 40 ticks apart are two clicks; two 10 ticks apart a double click, which shows
    // the help of Green. With no more input the dialog then ends as Cancel does.
    static std::vector<std::string> shown;
    shown.clear();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        const Rect palette = dialog_item_box(d, 8);
        const Point green{int16_t(palette.top + 12 + 6), int16_t(palette.left + 20)};
        held_press(d, green, green, 0, 1000);
        held_press(d, green, green, 0, 1040);
        held_press(d, green, green, 0, 1050);
    });
    dialog_answers::when_shown(186, [](WindowPtr help) {
        shown.push_back(dialog_item_string(help, 2));
        dialog_input::click_item(help, 1);
    });
    EXPECT_FALSE(run_formula_dialog());
    dar_input::reset_ticks_for_testing();
    EXPECT_EQ(shown, std::vector<std::string>{"Green"});
}

TEST_F(FormulaDialog, TheDraggedThumbSetsTheFirstVisibleRow) {
    // The variables: 36 tokens, 14 rows shown, so rows 0 to 22 over the 135 pixels the thumb travels. Down
    // 62 pixels is 10 rows; past the bar's end the last; up 31 pixels 5 rows back.
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        const Rect bar = dialog_item_box(d, 9);
        const int16_t h = int16_t(bar.left + 7);
        auto drag = [&](int16_t from, int16_t to) {
            held_press(d, Point{from, h}, Point{to, h}, 5, 1000);
            dar_input::set_ticks_for_testing(3000);
            option_click(d, 0, 0);
        };
        drag(int16_t(bar.top + 22), int16_t(bar.top + 22 + 62));
        // The thumb now stands at 15 + 135 * 10 / 22 = 76 below the bar's top.
        drag(int16_t(bar.top + 80), int16_t(bar.bottom + 100));
        drag(int16_t(bar.top + 157), int16_t(bar.top + 157 - 31));
        dialog_input::click_item(d, 1);
    });
    EXPECT_TRUE(run_formula_dialog());
    dar_input::reset_ticks_for_testing();
    const std::vector<int16_t> offered = variable_palette_codes();
    EXPECT_EQ(dialog_formula_codes(),
              (std::vector<int16_t>{offered[10], offered[22], offered[17], formula_end}));
}

TEST_F(FormulaDialog, ADraggedTokenGoesWhereItIsDroppedAndHintsFollow) {
    // Red + then "(" dragged to the end of the line: the hint after an addition (22) is drawn there.
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        option_click(d, 0, 0);
        option_click(d, 1, 1);
        const Rect palette = dialog_item_box(d, 11);
        const Rect line = dialog_item_box(d, 7);
        const POINT from = dialog_input::screen_point(
            d, Point{int16_t(palette.top + 12 * 11 + 6), int16_t(palette.left + 20)});
        const POINT to =
            dialog_input::screen_point(d, Point{int16_t(line.top + 8), int16_t(line.right - 20)});
        display::inject_mouse_move(from.x, from.y, 0, 0);
        display::inject_mouse_down(from.x, from.y, display::button_left, 0);
        display::inject_mouse_move((from.x + to.x) / 2, (from.y + to.y) / 2, display::button_left, 0);
        display::inject_mouse_move(to.x, to.y, display::button_left, 0);
        display::inject_mouse_up(to.x, to.y, display::button_left, 0);
        dialog_input::click_item(d, 2);
    });
    EXPECT_FALSE(run_formula_dialog());
    std::vector<int16_t> codes;
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        codes.push_back(reinterpret_cast<formula_token*>(n)->code);
    EXPECT_EQ(codes, (std::vector<int16_t>{kRed, formula_add, formula_open_paren}));
    ASSERT_GE(formula_error_count(), 1);
    EXPECT_EQ(formula_errors()[formula_error_count() - 1].error, 22);
}

TEST_F(FormulaDialog, FormulaTokensMoveAndCopyByDragging) {
    // Red = Green: Green dragged to the front moves it; a drop on its own place moves nothing; with the
    // option key a copy of the first token goes to the end.
    static auto drag = [](WindowPtr d, Point from, Point to, uint32_t modifiers) {
        const POINT a = dialog_input::screen_point(d, from), b = dialog_input::screen_point(d, to);
        if (modifiers) display::inject_key_down(VK_MENU, 0, modifiers);
        display::inject_mouse_move(a.x, a.y, 0, modifiers);
        display::inject_mouse_down(a.x, a.y, display::button_left, modifiers);
        display::inject_mouse_move(b.x, b.y, display::button_left, modifiers);
        display::inject_mouse_up(b.x, b.y, display::button_left, modifiers);
        if (modifiers) display::inject_key_up(VK_MENU);
    };
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        const Rect line = dialog_item_box(d, 7);
        const int16_t v = int16_t(line.top + 6);
        // Boxes: Red from left + 4, then "=", then Green; the line's end lies far to the right.
        set_port(d);
        set_dialog_font();
        const unsigned char red[] = "\x03Red", equals[] = "\x01=";
        const int16_t red_w = int16_t(get_pstring_width(red) + 1),
                      eq_w = int16_t(get_pstring_width(equals) + 1);
        const int16_t green_at = int16_t(line.left + 4 + red_w + eq_w + 3);
        drag(d, Point{v, green_at}, Point{v, int16_t(line.left + 3)}, 0);
        drag(d, Point{v, int16_t(line.left + 6)}, Point{v, int16_t(line.left + 7)}, 0);
        drag(d, Point{v, int16_t(line.left + 4 + 20 + 3)}, Point{v, int16_t(line.right - 10)},
             display::modifier_alt);
        dialog_input::click_item(d, 2);
    });
    EXPECT_FALSE(run_formula_dialog());
    std::vector<int16_t> codes;
    for (list_node* n = current_formula()->next; n != current_formula(); n = n->next)
        codes.push_back(reinterpret_cast<formula_token*>(n)->code);
    // Green Red =, then the copy of the first token (Green, now under the third drag's start) at the end.
    EXPECT_EQ(codes, (std::vector<int16_t>{kGreen, kRed, formula_assign, kGreen}));
}

TEST_F(FormulaDialog, SaveAndLoadFromTheDialogUseTheUserSupportFile) {
    std::string path;
    ASSERT_GE(open_own_support_copy("formula_dialog_support", &path), 0);
    // Red = Green saved as "Mine" from the dialog; then, in a new dialog, loaded back and applied.
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        build_red_from_green(d);
        dialog_input::click_item(d, 4);
    });
    dialog_answers::when_shown(187, [](WindowPtr) {
        dialog_input::type_text("Mine");
        dialog_input::press_return();
        dialog_input::press_escape();
    });
    EXPECT_FALSE(run_formula_dialog());
    const std::vector<std::string> names = stored_formula_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Mine"), names.end());

    const std::vector<uint32_t> before = pixels_of(doc_);
    static int16_t mine_row = 0;
    mine_row = int16_t(std::find(names.begin(), names.end(), "Mine") - names.begin());
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) { dialog_input::click_item(d, 5); });
    dialog_answers::when_shown(189, [](WindowPtr load) {
        const Rect box = dialog_item_box(load, 4);
        const Point row{int16_t(box.top + 1 + 16 * mine_row + 8), int16_t(box.left + 20)};
        dialog_input::click_at(load, row);
        dialog_input::click_at(load, row);
        dialog_input::click_item(open_formula_dialog(), 1);
    });
    apply_formula_to_picture();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    const std::vector<uint32_t> after = pixels_of(doc_);
    EXPECT_EQ(after[size_t(3 * kWidth + 4)], (before[size_t(3 * kWidth + 4)] & 0xFF00FFFFu) |
                                                 ((before[size_t(3 * kWidth + 4)] >> 8) & 0xFF) << 16);
    close_own_support_copy();
}

TEST(FormulaNames, EveryCodeHasItsNameIndex) {
    const struct {
        int16_t code, name;
    } cases[] = {{formula_end, 0},
                 {formula_user_variable, 0},
                 {formula_number, 0},
                 {kRed, 1},
                 {kHue, 5},
                 {20, 0},
                 {formula_color_components + 19, 36},
                 {formula_assign, 38},
                 {formula_close_paren, 50},
                 {formula_column_position, 51},
                 {formula_paper_grain, 89},
                 {formula_fraction, 104}};
    for (const auto& c : cases)
        EXPECT_EQ(formula_name_index(c.code), c.name) << c.code;
}

TEST_F(FormulaDialog, HelpShowsTheSelectedTokenAndStepsWithinTheNames) {
    static std::vector<std::string> shown;
    shown.clear();
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        const Rect palette = dialog_item_box(d, 8);
        dialog_input::click_at(d, Point{int16_t(palette.top + 6), int16_t(palette.left + 20)});
        dialog_input::click_item(d, 3);
    });
    dialog_answers::when_shown(186, [](WindowPtr help) {
        for (int16_t item = 2; item <= 4; ++item)
            shown.push_back(dialog_item_string(help, item));
        // Previous stops at the first name; Next goes on.
        dialog_input::click_item(help, 5);
        dialog_input::click_item(help, 6);
        dialog_input::click_item(help, 1);
    });
    // With no more input the dialog ends as Cancel does.
    EXPECT_FALSE(run_formula_dialog());
    EXPECT_EQ(open_formula_dialog(), nullptr);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Red");
    EXPECT_NE(shown[1].find("red channel"), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find("="), std::string::npos) << shown[2];
}

TEST_F(FormulaDialog, EveryNamedTokenHasItsHelpTexts) {
    // Every name of string list 13 that a palette token shows has what it does (list 14) and more on its
    // use (list 15); the unused index 37 has none of the three.
    for (int16_t n = 1; n <= 104; ++n) {
        Str255 texts[3]{};
        for (int16_t i = 0; i < 3; ++i)
            get_indexed_pstring(texts[i], int16_t(kFormulaNameList + i), n);
        for (int16_t i = 1; i < 3; ++i)
            EXPECT_EQ(texts[i][0] > 0, texts[0][0] > 0) << "list " << kFormulaNameList + i << " item " << n;
        EXPECT_EQ(texts[0][0] == 0, n == 37) << n;
    }
}

TEST_F(FormulaDialog, TheDialogAsItShows) {
    // The picture is taken while Save's name dialog is up (hidden for the picture), when the formula line
    // holds the tokens and the preview shows them.
    static WindowPtr formula_dialog = nullptr;
    static std::string png;
    dialog_answers::when_shown(kFormulaDialog, [](WindowPtr d) {
        formula_dialog = d;
        build_red_from_green(d);
        dialog_input::click_item(d, 28);
        dialog_input::click_item(d, 4);
    });
    dialog_answers::when_shown(187, [](WindowPtr name_dialog) {
        hide_window(name_dialog);
        dialog_input::draw_pending_updates();
        png = window_png::write_window(formula_dialog, "color", "formula_dialog.png");
        show_window(name_dialog);
        dialog_input::press_escape();
        dialog_input::click_item(formula_dialog, 2);
    });
    EXPECT_FALSE(run_formula_dialog());
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_FALSE(png.empty());
}

} // namespace

// The Resize dialog: how each typed value and unit moves the other fields, with and without keeping the
// pixels; the memory shown; and Canvas > Resize in a started program answered as a user answers it (a pixel
// width that doubles the picture, a resolution alone, a change too small to resize that leaves the
// resolution as it was, a width past 32767 that keeps the dialog up). Each case writes the document window as
// edit-ops/<case>.png.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_window_open.h"
#include "EditOps/resize_dialog.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_record.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace resize_dialog_test {

constexpr int16_t kPixels = 1, kInches = 2, kPercent = 7;

// Each case starts a fresh set of fields on the same 600 by 400 picture at 300 pixels per inch,
// makes one change and compares what the fields then hold, so no case depends on the one before
// it.
TEST(ResizeFields, TypedValuesMoveTheOtherFields) {
    struct field_case {
        const char* what;
        int16_t units; // both length units
        bool keep;     // constrain file size
        // A plain function pointer, so the lambdas in the table can capture nothing; all they may
        // work on is the fields passed in.
        void (*act)(resize_fields&);
        // Each value is in the unit its own field shows at the end. When only the width's unit
        // turns to inches, the width reads 600 / 300 = 2.0 while the height still reads 400
        // pixels.
        double w, h, res; // afterwards, in their units
        bool keep_after;
        // Measured against the pixels at the start: a width of 1200 gives 1200 / 600 = 2.0. It
        // stays 1.0 when only the resolution or the units move.
        double scale; // at OK
    } cases[] = {
        {"shown in inches", kInches, true, [](resize_fields&) {}, 2.0, 400.0 / 300, 300.0, true, 1.0},
        {"keeping the pixels, a width of 4 inches halves the resolution", kInches, true,
         [](resize_fields& f) { f.typed_width(4.0); }, 4.0, 800.0 / 300, 150.0, true, 1.0},
        {"keeping the pixels, another pixel width lets them go", kPixels, true,
         [](resize_fields& f) { f.typed_width(700.0); }, 700.0, 700.0 * 400 / 600, 300.0, false, 700.0 / 600},
        {"keeping the pixels, 100 percent keeps them", kPercent, true,
         [](resize_fields& f) { f.typed_width(100.0); }, 100.0, 100.0, 300.0, true, 1.0},
        {"keeping the pixels, another percentage lets them go", kPercent, true,
         [](resize_fields& f) { f.typed_width(50.0); }, 50.0, 50.0, 300.0, false, 0.5},
        {"pixels follow: width 1200 doubles", kPixels, false, [](resize_fields& f) { f.typed_width(1200.0); },
         1200.0, 800.0, 300.0, false, 2.0},
        {"pixels follow: a height of 200 halves", kPixels, false,
         [](resize_fields& f) { f.typed_height(200.0); }, 300.0, 200.0, 300.0, false, 0.5},
        {"pixels follow: inches stay while the resolution halves", kInches, false,
         [](resize_fields& f) { f.typed_resolution(150.0); }, 2.0, 400.0 / 300, 150.0, false, 0.5},
        {"pixels per centimetre", kInches, true, [](resize_fields& f) { f.changed_resolution_unit(2); }, 2.0,
         400.0 / 300, 300 * 0.39370078740157477, true, 1.0},
        {"a width unit changed shows the same length", kPixels, false,
         [](resize_fields& f) { f.changed_width_unit(kInches); }, 2.0, 400.0, 300.0, false, 1.0},
        {"keeping the pixels again takes back the first values", kPixels, false,
         [](resize_fields& f) {
             // Two changes in a row: 900 moves the width away from 600 first, so that turning the
             // constraint on has something to take back.
             f.typed_width(900.0);
             f.flipped_constrain();
         },
         600.0, 400.0, 300.0, true, 1.0},
        {"a width of nothing is the first one", kPixels, false, [](resize_fields& f) { f.typed_width(0.0); },
         600.0, 400.0, 300.0, false, 1.0},
    };
    for (const field_case& k : cases) {
        SCOPED_TRACE(k.what);
        resize_fields f;
        // Both lengths go in as pixels whatever unit they are shown in. The 1 is pixels per inch:
        // 600 pixels at 300 show as 2.0 inches.
        f.start(600, 400, 300.0, k.units, k.units, 1, k.keep);
        k.act(f);
        // The fields hold quotients such as 400 / 300 that a double cannot hold exactly, so they
        // are compared within a small margin.
        EXPECT_NEAR(f.w, k.w, 1e-9);
        EXPECT_NEAR(f.h, k.h, 1e-9);
        EXPECT_NEAR(f.res, k.res, 1e-9);
        EXPECT_EQ(f.constrain, k.keep_after);
        double scale = 0;
        ASSERT_TRUE(f.scale(&scale));
        EXPECT_NEAR(scale, k.scale, 1e-12);
    }
    resize_fields f;
    // At 1000 pixels per inch, 40 inches make 40000 pixels. The height follows to about 26667,
    // still within the limit, so the width alone makes scale refuse.
    f.start(600, 400, 1000.0, kInches, kInches, 1, false);
    f.typed_width(40.0); // 40000 pixels
    double scale = 0;
    EXPECT_FALSE(f.scale(&scale)) << "a side past 32767 pixels";
}

// Four bytes a pixel, rounded up: 600 x 400 is 960000 bytes, or 937.5 K, shown as 938, and a
// single pixel still shows 1. Exactly 1024 K stays in K; 513 x 512 is 1026 K, just over one
// megabyte, and shows as 2.
TEST(ResizeFields, TheMemoryShown) {
    struct memory_case {
        double w, h;
        int32_t amount;
        bool megabytes;
    } cases[] = {{600, 400, 938, false}, {512, 512, 1024, false}, {513, 512, 2, true}, {1, 1, 1, false}};
    for (const memory_case& k : cases) {
        bool megabytes = false;
        EXPECT_EQ(picture_memory_amount(k.w, k.h, 72.0, kPixels, kPixels, k.w, k.h, &megabytes), k.amount)
            << k.w << " x " << k.h;
        EXPECT_EQ(megabytes, k.megabytes);
    }
}

constexpr int16_t kResizeDialog = 62, kConstrainItem = 9, kWidthUnitName = 19, kResolutionUnitName = 25;

// The cases share one document and run in table order, each starting from what the last one left.
// The two that change nothing come first, then the resolution goes to 150, which is why the
// doubled picture is expected at 150 and not 72. A case added or moved shifts the expected values
// after it, and the two undos at the end.
TEST(ResizeDialogScenario, DISABLED_EdgeCasesFromTheCanvasMenu) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(100, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);

    struct resize_case {
        const char* name;
        bool keep_pixels;       // "constrain file size"
        const char* resolution; // typed first, when given
        const char* width;      // typed into the width, when given
        // Also the number of alerts the case is expected to raise, checked against the alert count
        // below.
        int extra_returns;      // alerts to answer
        bool stays_up;          // OK refused: the dialog is then cancelled
        int16_t width_after, height_after;
        float resolution_after;
        size_t steps_added;
        // Read only when a step is added, so the refused cases leave it 0.
        int16_t step_kind;
    } cases[] = {
        {"resize_too_large", false, nullptr, "40000", 1, true, 100, 60, 72.0f, 0, 0},
        {"resize_too_close", false, "150", "100.05", 1, false, 100, 60, 72.0f, 0, 0},
        {"resize_resolution_only", true, "150", nullptr, 0, false, 100, 60, 150.0f, 1, undo_kind_resolution},
        {"resize_doubled", false, nullptr, "200", 0, false, 200, 120, 150.0f, 1, undo_kind_image_resized},
    };
    for (const resize_case& k : cases) {
        SCOPED_TRACE(k.name);
        // Steps and alerts pile up over the cases, so both are counted before the dialog opens and
        // only the difference is checked.
        const size_t before = undo_step_count(c);
        const int alerts = layer_alerts_shown(nullptr);
        bool shown = false;
        // Set before the menu item is chosen, because the dialog is answered while that choice is
        // still running. It refers to locals of this pass through the loop, so it is cleared once
        // the choice returns.
        dialog_answers::when_shown(kResizeDialog, [&](WindowPtr dialog) {
            shown = true;
            EXPECT_EQ(dialog_item_string(dialog, kResolutionUnitName), "pixels/inch");
            EXPECT_EQ(dialog_item_string(dialog, kWidthUnitName), "pixels");
            // The box starts as the last run left it.
            if (dialog_item_checked(dialog, kConstrainItem) != k.keep_pixels)
                dialog_input::click_item(dialog, kConstrainItem);
            if (k.resolution) {
                dialog_input::click_item(dialog, 12); // the resolution's label selects its field
                dialog_input::type_text(k.resolution);
            }
            // The resolution-only case types no width: with the pixels kept, a different pixel
            // width would turn the constraint off.
            if (k.width) {
                dialog_input::click_item(dialog, 10); // the width's label
                dialog_input::type_text(k.width);
            }
            // The keys follow the order in which things come up: Return for OK, one Return for
            // each alert, then Escape if the refused dialog is still there.
            dialog_input::press_return();
            for (int i = 0; i < k.extra_returns; ++i)
                dialog_input::press_return();
            if (k.stays_up) dialog_input::press_escape();
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Canvas", "Resize..."}));
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        EXPECT_EQ(c->width, k.width_after);
        EXPECT_EQ(c->height, k.height_after);
        EXPECT_FLOAT_EQ(c->canvas_resolution, k.resolution_after);
        EXPECT_EQ(undo_step_count(c), before + k.steps_added);
        if (k.steps_added > 0) {
            // The newest step is at the front of the list. The cast relies on the list link being
            // at the very start of the record.
            EXPECT_EQ(reinterpret_cast<undo_record*>(c->undo_list.next)->kind, k.step_kind);
        }
        EXPECT_EQ(layer_alerts_shown(nullptr), alerts + k.extra_returns);
        if (c->window != nullptr) {
            EXPECT_FALSE(window_png::write_window(static_cast<WindowPtr>(c->window), "edit-ops",
                                                  std::string(k.name) + ".png")
                             .empty());
        }
    }
    // Undo takes the picture back to 100 by 60 at 150 pixels per inch, then the resolution back to 72.
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(c->width, 100);
    EXPECT_FLOAT_EQ(c->canvas_resolution, 150.0f);
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_FLOAT_EQ(c->canvas_resolution, 72.0f);
}

// googletest passes over a test whose name starts with DISABLED_ in an ordinary run, so this one
// starts the scenario, giving its name without that prefix.
TEST(ResizeDialogRun, EdgeCasesFromTheCanvasMenu) {
    program_scenario::run("ResizeDialogScenario", "EdgeCasesFromTheCanvasMenu");
}

} // namespace resize_dialog_test

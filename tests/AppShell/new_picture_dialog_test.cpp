// The new picture dialog answered by a user's clicks and keys in a started program: the size line, the
// largest size OK takes, a size unit changed, the paper colour picked, and the settings kept as 'NEWP'
// for the next time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/new_picture_dialog.h"
#include "Base/byte_fields.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

constexpr int16_t kDialog = 9, kWidthItem = 3, kHeightItem = 4, kWidthUnitItem = 6, kWidthLabel = 9;
constexpr int16_t kSizeItem = 12, kPaperItem = 16;

// The settings the dialog is given and gives back.
struct settings {
    int16_t width = 400, height = 300;
    double resolution = 72.0;
    int16_t width_unit = 1, height_unit = 1, resolution_unit = 1;
    uint32_t paper = 0xFFFFFF;
    uint8_t movie = 1;
    int16_t frames = 1;
    bool run(bool use_given) {
        return new_picture_dialog(&width, &height, &resolution, &width_unit, &height_unit, &resolution_unit,
                                  &paper, &movie, &frames, use_given);
    }
};

std::string item_text(WindowPtr d, int16_t item) {
    Str255 text{};
    get_dialog_item_text(d, item, text);
    return pstring_text(text);
}

TEST(NewPictureRecord, StoredFieldsAndTheTwoWordsOfOne) {
    new_picture_record r;
    r.width = 640 << 16;
    r.height = 480 << 16;
    r.resolution = 300 << 16;
    r.resolution_unit = 2;
    r.paper_color = 0x123456;
    uint8_t bytes[new_picture_record_size];
    std::memset(bytes, 0xEE, sizeof bytes);
    write_new_picture_record(r, bytes);
    EXPECT_EQ(le_get16(bytes + 8), 1);
    EXPECT_EQ(le_get16(bytes + 10), 1);
    new_picture_record back;
    read_new_picture_record(bytes, &back);
    EXPECT_EQ(back.width, r.width);
    EXPECT_EQ(back.height, r.height);
    EXPECT_EQ(back.resolution, r.resolution);
    EXPECT_EQ(back.resolution_unit, 2);
    EXPECT_EQ(back.paper_color, 0x123456u);
}

TEST(NewPictureScenario, DISABLED_AnsweredByTheUser) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());

    // The size line rounds up, in kilobytes below 262144 pixels and in megabytes from there.
    EXPECT_EQ(new_picture_size_text(200, 200), "Size: 157 KB");
    EXPECT_EQ(new_picture_size_text(4000, 3000), "Size: 46 MB");
    EXPECT_EQ(new_picture_size_text(5000, 4000), "Size: 77 MB");

    // Nothing typed: OK gives the given settings back, movie cleared.
    {
        settings s;
        dialog_answers::when_shown(kDialog, [](WindowPtr d) {
            EXPECT_EQ(item_text(d, kWidthItem), "400");
            EXPECT_EQ(item_text(d, kSizeItem), "Size: 469 KB");
            dialog_input::press_return();
        });
        ASSERT_TRUE(s.run(true));
        EXPECT_EQ(s.width, 400);
        EXPECT_EQ(s.height, 300);
        EXPECT_EQ(s.movie, 0);
    }

    // 16383 pixels cannot be confirmed (Return does nothing while OK is dimmed); 16382 can.
    {
        settings s;
        dialog_answers::when_shown(kDialog, [](WindowPtr d) {
            dialog_input::type_text("16383"); // the width starts selected
            dialog_input::press_return();
            dialog_input::click_item(d, kWidthLabel); // selects the width again
            dialog_input::type_text("16382");
            dialog_input::press_return();
        });
        ASSERT_TRUE(s.run(true));
        EXPECT_EQ(s.width, 16382);
    }
    {
        settings s;
        dialog_answers::when_shown(kDialog, [](WindowPtr) {
            dialog_input::type_text("16383");
            dialog_input::press_return();
            dialog_input::press_escape();
        });
        EXPECT_FALSE(s.run(true));
        EXPECT_EQ(s.width, 400) << "a cancelled dialog gives nothing back";
    }

    // Width 1000 pixels at 72 pixels per inch shown in inches; then 2 inches typed make 144 pixels. The
    // paper swatch opens the colour picker, where the shown width is read and red is typed.
    {
        settings s;
        s.width = 1000;
        static std::string shown_in_inches;
        dialog_answers::when_shown(kDialog, [](WindowPtr d) {
            dialog_input::pick_popup_row(d, kWidthUnitItem, 2);
            dialog_input::click_item(d, kPaperItem);
            dialog_answers::when_shown(0, [d](WindowPtr picker) {
                shown_in_inches = item_text(d, kWidthItem);
                // The picture of the dialog is taken with the picker out of the way for a moment.
                hide_window(picker);
                EXPECT_FALSE(dialog_input::write_window_png(d, "new_picture_dialog.png").empty());
                show_window(picker);
                dialog_input::type_text("255");
                dialog_input::press_tab();
                dialog_input::type_text("0");
                dialog_input::press_tab();
                dialog_input::type_text("0");
                dialog_input::press_return();
                // Back in the new picture dialog: 2 inches.
                dialog_input::click_item(d, kWidthLabel);
                dialog_input::type_text("2");
                dialog_input::press_return();
            });
        });
        ASSERT_TRUE(s.run(true));
        EXPECT_EQ(shown_in_inches, "13.889");
        EXPECT_EQ(s.width, 144);
        EXPECT_EQ(s.width_unit, 2);
        EXPECT_EQ(s.paper, 0xFF0000u);
    }

    // Without use_given, OK keeps the settings as 'NEWP' and the next dialog starts from them.
    {
        settings s;
        dialog_answers::when_shown(kDialog, [](WindowPtr) {
            dialog_input::type_text("640");
            dialog_input::press_tab();
            dialog_input::type_text("480");
            dialog_input::press_return();
        });
        ASSERT_TRUE(s.run(false));
        EXPECT_EQ(s.width, 640);
        settings next; // given 400 x 300
        dialog_answers::when_shown(kDialog, [](WindowPtr) { dialog_input::press_return(); });
        ASSERT_TRUE(next.run(false));
        EXPECT_EQ(next.width, 640);
        EXPECT_EQ(next.height, 480);
    }
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
}

TEST(NewPictureRun, InFreshProcess) {
    program_scenario::run("NewPictureScenario", "AnsweredByTheUser");
}

} // namespace

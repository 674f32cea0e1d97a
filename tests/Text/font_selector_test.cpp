// The font selector answered as a user answers it: its list holds the kit's font families, a family
// clicked and OK gives that family's font (applied to the text while the dialog runs), Cancel gives the text
// back its font, and a selector that cannot be had leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Controls/dialog_step.h"
#include "DrawKit/font_manager.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/Tollix/tollix_font.h"
#include "Scripts/undo_steps.h"
#include "Text/font_selector.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"
#include "support/undo_lists.h"

namespace {

std::string family(const CFont* f) { return f->core_font->GetFamilyName().StrGet(); }
std::string style(const CFont* f) { return f->core_font->GetStyleName().StrGet(); }

class FontSelectorTest : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        previous = font_manager;
        fonts = std::make_unique<FontManager>(TFontList::GetFontList(), nullptr);
        fonts->BuildFontList();
        font_manager = fonts.get();
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 200;
        doc->height = 100;
        layer = create_text_layer(0, 0, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
    }
    void TearDown() override {
        if (layer) dispose_text_layer(layer);
        discard_undo_lists(doc);
        current_canvas = nullptr;
        delete doc;
        font_manager = previous;
        fonts.reset();
        DialogFixture::TearDown();
    }
    // A font the selector offers: an outline or bitmap font that writes the keyboard's script. What else is
    // installed (symbol fonts, fonts of other scripts) stays out of the list.
    static bool listed(CFont* f) {
        const int32_t kind = f->core_font->GetKind();
        return (kind == 0 || kind == 1) && f->SupportsScript(int16_t(get_script_setting(22)));
    }
    // The families of the listed fonts where each first appears in the manager's order, one each.
    std::vector<std::string> families() const {
        std::vector<std::string> out;
        for (CFont* f = fonts->FirstFont(); f; f = fonts->NextFont(f))
            if (listed(f) && std::find(out.begin(), out.end(), family(f)) == out.end())
                out.push_back(family(f));
        return out;
    }
    CFont* first_of(const std::string& name, int nth = 0) const {
        for (CFont* f = fonts->FirstFont(); f; f = fonts->NextFont(f))
            if (listed(f) && family(f) == name && nth-- == 0) return f;
        return nullptr;
    }
    // A press on the list's row (from 0) at the middle of its text.
    void click_row(CFontSelector* s, int16_t row) {
        Rect box{};
        get_dialog_item(s->Dialog(), 3, nullptr, nullptr, &box);
        dialog_input::click_at(s->Dialog(), Point{int16_t(box.top + row * 16 + 8), int16_t(box.left + 20)});
    }

    FontManager* previous = nullptr;
    std::unique_ptr<FontManager> fonts;
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(FontSelectorTest, TheListHoldsTheKitsFamiliesAndAnAnswerSetsTheTextsFont) {
    open_program_resources();
    const std::vector<std::string> all = families();
    ASSERT_GE(all.size(), 2u) << "the installed fonts give at least two families";
    CFont* opened_with = b->font;
    ASSERT_NE(opened_with, nullptr);
    // The row clicked is the last family the list shows without scrolling, or the one above it where that
    // is the text's family: a family other than the text's.
    int16_t row = 0;
    {
        CFontSelector* s = create_font_selector(nullptr, b, 0);
        ASSERT_NE(s, nullptr);
        Rect box{};
        get_dialog_item(s->Dialog(), 3, nullptr, nullptr, &box);
        row = int16_t(std::min<int>(int(all.size()), (box.bottom - box.top) / 16) - 1);
        close_font_selector(s);
    }
    if (all[size_t(row)] == family(opened_with)) --row;
    ASSERT_GE(row, 0);
    ASSERT_NE(all[size_t(row)], family(opened_with));
    CFont* wanted = first_of(all[size_t(row)]);

    struct answer_case {
        const char* what;
        int answer; // 0 a click on OK, 1 on Cancel, 2 Return
        bool ok;
        CFont* chosen; // GetChosenFont after the run
        CFont* kept;   // the text's font afterwards
    } cases[] = {
        {"OK keeps the clicked family's first style", 0, true, wanted, wanted},
        {"Cancel puts the text's font back", 1, false, wanted, opened_with},
        {"Return acts as OK", 2, true, wanted, wanted},
    };
    for (const answer_case& k : cases) {
        ASSERT_TRUE(set_font(b, opened_with) != -1) << k.what;
        CFontSelector* s = create_font_selector(nullptr, b, 0);
        ASSERT_NE(s, nullptr) << k.what;
        ASSERT_NE(s->Dialog(), nullptr) << k.what;
        EXPECT_NE(get_menu_by_id(kFontSelectorStyleMenu), nullptr) << k.what;
        ASSERT_EQ(s->FamilyCount(), int16_t(all.size())) << k.what;
        // One row a family, even where the kit's name order parts a family's styles.
        for (int16_t i = 0; i < s->FamilyCount(); ++i)
            EXPECT_EQ(s->FamilyAt(i), all[size_t(i)]) << k.what;
        char selected[256];
        s->GetSelectedFamily(selected);
        EXPECT_EQ(std::string(selected), family(opened_with)) << k.what;
        EXPECT_EQ(s->GetChosenFont(), opened_with) << k.what;

        click_row(s, row);
        if (k.answer == 2)
            dialog_input::press_return();
        else
            dialog_input::click_item(s->Dialog(), k.answer == 0 ? kItemOK : kItemCancel);
        EXPECT_EQ(s->RunModal(true), k.ok ? 1 : 0) << k.what;
        // The dialog as the answer left it, for a person to look at.
        if (k.answer == 0) {
            dialog_input::draw_pending_updates();
            EXPECT_FALSE(dialog_input::write_window_png(s->Dialog(), "font_selector.png").empty());
        }
        EXPECT_EQ(s->GetChosenFont(), k.chosen) << k.what;
        EXPECT_EQ(b->font, k.kept) << k.what;
        close_font_selector(s);
        EXPECT_EQ(get_menu_by_id(kFontSelectorStyleMenu), nullptr) << k.what;
    }
}

TEST_F(FontSelectorTest, TheStylePopupFollowsTheTextsStyleAndAFamilyChangeStartsAtTheFirst) {
    open_program_resources();
    // A family of at least two styles with the text set in its second.
    CFont* second = nullptr;
    std::string with_two;
    for (const std::string& f : families())
        if (CFont* s = first_of(f, 1)) {
            second = s;
            with_two = f;
            break;
        }
    ASSERT_NE(second, nullptr) << "an installed family has two styles";
    ASSERT_NE(set_font(b, second), -1);
    current_canvas = doc;
    CFontSelector* s = create_font_selector(nullptr, b, 0);
    ASSERT_NE(s, nullptr);
    // Opening already makes one step with the text's font.
    EXPECT_EQ(undo_step_count(doc), 1u);
    EXPECT_TRUE(newest_undo_step_is(undo_kind_command_steps, 314));
    EXPECT_EQ(s->StyleIndex(), 2);
    EXPECT_EQ(s->GetChosenFont(), second);
    // Another family: style 1 of it, applied at once.
    std::string other;
    for (const std::string& f : families())
        if (f != with_two) other = f;
    ASSERT_TRUE(s->SelectFamily(other.c_str()));
    EXPECT_EQ(s->StyleIndex(), 1);
    EXPECT_EQ(b->font, first_of(other));
    EXPECT_FALSE(s->SelectFamily("No Such Family"));
    // Back to the first family and its second style from the popup's number.
    ASSERT_TRUE(s->SelectFamily(with_two.c_str()));
    s->ChooseStyle(2);
    EXPECT_EQ(b->font, second);
    EXPECT_EQ(style(b->font), style(second));
    s->ChooseStyle(99); // out of range: the first
    EXPECT_EQ(b->font, first_of(with_two));
    // Each change was a step of its own; Cancel gives the text its font back and keeps them.
    EXPECT_EQ(undo_step_count(doc), 5u);
    dialog_input::click_item(s->Dialog(), kItemCancel);
    EXPECT_EQ(s->RunModal(true), 0);
    EXPECT_EQ(b->font, second);
    EXPECT_EQ(undo_step_count(doc), 5u);
    close_font_selector(s);

    // The second style picked from the Style pop-up by a click, then OK.
    ASSERT_NE(set_font(b, first_of(with_two)), -1);
    s = create_font_selector(nullptr, b, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StyleIndex(), 1);
    // The pop-up is the handler's own: its menu opens over the button, row 1 at the button's top.
    Rect button{};
    get_dialog_item(s->Dialog(), 4, nullptr, nullptr, &button);
    const int16_t across = int16_t((button.left + button.right) / 2);
    dialog_input::click_at(s->Dialog(), Point{int16_t((button.top + button.bottom) / 2), across});
    dialog_input::click_at(s->Dialog(), Point{int16_t(button.top + popup_list_row_height * 3 / 2), across});
    dialog_input::click_item(s->Dialog(), kItemOK);
    EXPECT_EQ(s->RunModal(true), 1);
    EXPECT_EQ(s->StyleIndex(), 2);
    EXPECT_EQ(s->GetChosenFont(), second);
    EXPECT_EQ(b->font, second);
    close_font_selector(s);
}

// An event of another window while the selector runs is the shell's, as under every modal dialog: it
// goes to the filter the shell installed, with the selector's dialog, and answers no item.
TEST_F(FontSelectorTest, AnotherWindowsEventGoesToTheShellsFilter) {
    open_program_resources();
    CFontSelector* s = create_font_selector(nullptr, b, 0);
    ASSERT_NE(s, nullptr);
    static int16_t seen_kind;
    static WindowPtr seen_dialog;
    seen_kind = -1;
    seen_dialog = nullptr;
    set_dialog_event_filter([](event_record* e, WindowPtr dialog) {
        seen_kind = static_cast<int16_t>(e->kind);
        seen_dialog = dialog;
        return true;
    });
    event_record e{};
    e.kind = activate_event;
    EXPECT_EQ(s->OtherEvent(&e), 0);
    install_shell_hooks();
    EXPECT_EQ(seen_kind, static_cast<int16_t>(activate_event));
    EXPECT_EQ(seen_dialog, s->Dialog());
    close_font_selector(s);
}

TEST_F(FontSelectorTest, ASelectorThatCannotBeHadLeavesNothingBehind) {
    // Without the program's resources the dialog cannot be loaded.
    CFont* before = b->font;
    EXPECT_EQ(create_font_selector(nullptr, b, 0), nullptr);
    EXPECT_EQ(get_menu_by_id(kFontSelectorStyleMenu), nullptr);
    EXPECT_EQ(get_window_list(), nullptr);
    EXPECT_EQ(b->font, before);
    // Closing none only makes sure the menu is out of the list.
    close_font_selector(nullptr);
    EXPECT_EQ(get_menu_by_id(kFontSelectorStyleMenu), nullptr);
}

} // namespace

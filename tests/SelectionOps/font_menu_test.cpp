// The text tool's short font menu: at most five fonts then a separator and the more-fonts entry, a default
// entry past the exclusion list, choosing an entry applies its font to the current text layer as one undo
// step and one recorded parameter change, and a font chosen elsewhere moves to the top.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Base/current_document.h"
#include "DrawKit/scan_converter.h"
#include "Effects/text_tool_accessors.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/text_script_commands.h"
#include "Text/font_menu.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_tool_settings.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/named_test_fonts.h"
#include "support/saved_globals.h"

namespace font_menu_test {

constexpr const char* kSix[] = {"Alpha Sans", "Courier", "Gamma", "Delta", "Epsilon", "Zeta"};

class FontMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        kept_.keep(g_text_tool);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("font_menu"));
        reset_undo_pool_for_testing();
        reset_font_menu();
        if (scan_converter == nullptr) scan_converter = made_converter_ = new_scan_converter();
        fonts_ = std::make_unique<testfonts::font_set>();
        strings_ = "/tmp/font_menu_" + std::to_string(getpid()) + ".rsr";
        ASSERT_TRUE(dialog_input::compile_resources(std::string(GESSARY_TEST_DATA) + "/resources/font_menu.r",
                                                    strings_));
        ASSERT_NE(open_resource_file_path(strings_, fsRdPerm), -1);
        doc_ = new_canvas(80, 200, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("font_menu");
    }
    void TearDown() override {
        scripts_.stop();
        std::remove(strings_.c_str());
        reset_font_menu();
        current_canvas = nullptr;
        dispose_picture(doc_);
        fonts_.reset();
        if (made_converter_ != nullptr) {
            scan_converter = nullptr;
            delete made_converter_;
        }
        kept_.put_back();
    }
    void add_fonts(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_NE(fonts_->add(kSix[i]), nullptr) << kSix[i];
    }
    std::string entry_text(int16_t entry) {
        unsigned char t[256];
        get_menu_item_text(font_menu(), entry, t);
        return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
    }
    // The text layer a choice applies to, in the font of entry 1; its last undo step is the typing.
    text_layer* text_in_first_font() {
        text_layer* l = make_text_layer_at(current_canvas, 20 << 16, 40 << 16);
        EXPECT_NE(l, nullptr);
        if (l != nullptr) {
            set_font(l->block, font_menu_font(1));
            text_insert_char(l->block, 'A', 1);
        }
        return l;
    }

    canvas* doc_ = nullptr;
    CScanConverter* made_converter_ = nullptr;
    std::unique_ptr<testfonts::font_set> fonts_;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
    std::string strings_;
};

TEST_F(FontMenu, FiveFontsAreFiveEntriesAndASixthAddsTheSeparatorAndTheMoreFontsEntry) {
    struct Case {
        int fonts;
        int16_t items;
    };
    for (const Case c : {Case{5, 5}, Case{6, 7}}) {
        SCOPED_TRACE(c.fonts);
        reset_font_menu();
        fonts_.reset(); // a font set puts back the manager it replaced: the old one goes first
        fonts_ = std::make_unique<testfonts::font_set>();
        add_fonts(c.fonts);
        build_font_menu();
        ASSERT_NE(font_menu(), nullptr);
        ASSERT_EQ(count_menu_items(font_menu()), c.items);
        for (int16_t e = 1; e <= 5; ++e)
            EXPECT_EQ(entry_text(e), kSix[e - 1]);
        if (c.items == 7) {
            EXPECT_TRUE(is_menu_item_separator(font_menu(), 6));
            EXPECT_EQ(entry_text(7), "Other Fonts");
        }
        EXPECT_EQ(font_menu_font(5), fonts_->manager.FindFont(TQXString255(kSix[4])));
    }
}

TEST_F(FontMenu, AnExcludedFirstFontMakesTheSecondTheDefaultEntry) {
    add_fonts(3);
    build_font_menu();
    EXPECT_FALSE(font_item_allowed(1));
    EXPECT_TRUE(font_item_allowed(2));
    EXPECT_EQ(g_text_tool.font_entry, 2);
    EXPECT_EQ(font_menu_marked_entry(), 2);
    EXPECT_NE(get_menu_item_mark(font_menu(), 2), 0);
    EXPECT_EQ(get_text_tool_font(), font_menu_font(2));
}

TEST_F(FontMenu, ChoosingTheMarkedEntryDoesNothingAndAnotherAppliesItsFontAsOneStepAndOneToken) {
    add_fonts(3);
    build_font_menu();
    text_layer* l = text_in_first_font();
    ASSERT_NE(l, nullptr);
    g_text_tool.font_entry = font_menu_marked_entry();
    int16_t id = scripts_.recorded([] { font_menu_choice(); });
    EXPECT_TRUE(scripts_.bytes_of(id).empty());
    EXPECT_EQ(l->block->font, font_menu_font(1));

    g_text_tool.font_entry = 3;
    id = scripts_.recorded([] { font_menu_choice(); });
    EXPECT_EQ(l->block->font, font_menu_font(3));
    EXPECT_EQ(font_menu_marked_entry(), 3);
    EXPECT_EQ(get_menu_item_mark(font_menu(), 2), 0);
    EXPECT_NE(get_menu_item_mark(font_menu(), 3), 0);
    const std::string printed = scripts_.printed(id);
    EXPECT_EQ(printed.rfind("text_parameter_change "), 0u) << printed; // the only command
    EXPECT_NE(printed.find("font \"Gamma\""), std::string::npos) << printed;
    // One step for the font, then the typing: choosing the marked entry made none.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(l->block->font, font_menu_font(1));
    EXPECT_STREQ(l->block->text, "A");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_STREQ(l->block->text, "");
}

TEST_F(FontMenu, AFontChosenElsewhereGoesToTheTopUnlessTheMenuHasItAndAShortMenuGrows) {
    struct Case {
        const char* what;
        int fonts;        // listed when the menu is built
        const char* font; // the font chosen elsewhere
        int16_t entry;    // where it is marked
        int16_t items;
        const char* first;
        const char* last; // text of entry 5, or of the last entry of a short menu
    };
    const Case cases[] = {
        {"a font the menu has", 6, "Gamma", 3, 7, "Alpha Sans", "Epsilon"},
        {"a sixth font", 6, "Zeta", 1, 7, "Zeta", "Delta"},
        {"a fourth font", 3, "Delta", 1, 4, "Delta", "Gamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_font_menu();
        fonts_.reset(); // a font set puts back the manager it replaced: the old one goes first
        fonts_ = std::make_unique<testfonts::font_set>();
        add_fonts(c.fonts);
        build_font_menu();
        CFont* chosen = fonts_->add(c.font);
        ASSERT_NE(chosen, nullptr);
        select_font_in_menu(chosen);
        EXPECT_EQ(g_text_tool.font_entry, c.entry);
        EXPECT_EQ(font_menu_marked_entry(), c.entry);
        EXPECT_NE(get_menu_item_mark(font_menu(), c.entry), 0);
        ASSERT_EQ(count_menu_items(font_menu()), c.items);
        EXPECT_EQ(entry_text(1), c.first);
        const int16_t last = c.items < 5 ? c.items : 5;
        EXPECT_EQ(entry_text(last), c.last);
        EXPECT_EQ(font_menu_font(c.entry), chosen);
        EXPECT_EQ(get_text_tool_font(), chosen);
    }
}

} // namespace font_menu_test

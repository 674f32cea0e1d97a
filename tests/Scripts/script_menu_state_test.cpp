// The menus while a chosen script plays: every registered menu is disabled as a whole and item by item,
// the application menu stays open with its first item disabled, and all come back once the playback ends.
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "script_test_support.h"

namespace {

constexpr int16_t kItems = 3;

class ScriptMenuState : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        init_menu_registry();
        g_app.menu_1 = make_menu(1);
        for (int16_t id : {20, 21}) {
            MenuHandle menu = make_menu(id);
            register_menu(menu, kItems);
            registered_.push_back(menu);
        }
        bool ok = false;
        compile_text("label \"a\"\nlabel \"b\"\n", &ok);
        ASSERT_TRUE(ok);
        name_ = std::string(reinterpret_cast<const char*>(stored_script_choices().at(0).name + 1),
                            stored_script_choices().at(0).name[0]);
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        end_playback(true);
        reset_playback_buttons();
        g_app.menus_modal = 0;
        init_menu_registry();
        for (MenuHandle menu : registered_)
            free_menu(menu);
        free_menu(g_app.menu_1);
        g_app.menu_1 = nullptr;
        ScriptLibraryTest::TearDown();
    }
    static MenuHandle make_menu(int16_t id) {
        static const unsigned char text[] = "\x04item";
        MenuHandle menu = create_menu(id, text);
        for (int16_t i = 0; i < kItems; ++i)
            append_menu(menu, text);
        insert_menu(menu, id == 1 ? 0 : -1);
        return menu;
    }
    // Every registered menu and each of its items enabled (on) or disabled (off).
    bool registered_all(bool on) const {
        for (MenuHandle menu : registered_)
            for (int16_t item = 0; item <= kItems; ++item)
                if (is_menu_item_enabled(menu, item) != on) return false;
        return true;
    }
    void expect_held() const {
        EXPECT_EQ(g_app.menus_modal, 1);
        EXPECT_TRUE(registered_all(false));
        EXPECT_TRUE(is_menu_item_enabled(g_app.menu_1, 0));
        EXPECT_FALSE(is_menu_item_enabled(g_app.menu_1, 1));
        EXPECT_TRUE(is_menu_item_enabled(g_app.menu_1, 2));
    }
    void expect_free() const {
        EXPECT_EQ(g_app.menus_modal, 0);
        EXPECT_TRUE(registered_all(true));
        EXPECT_TRUE(is_menu_item_enabled(g_app.menu_1, 0));
        EXPECT_TRUE(is_menu_item_enabled(g_app.menu_1, 1));
    }
    static void idle_until_done() {
        for (int pass = 0; pass < 20 && playback_stack != nullptr; ++pass) {
            event_record e{};
            e.kind = null_event;
            e.when = get_ticks();
            event_loop_state state{};
            MainDispatcher::Instance().DispatchEvent(e, &state);
        }
    }
    std::vector<MenuHandle> registered_;
    std::string name_;
};

TEST_F(ScriptMenuState, ChosenScriptHoldsTheMenusUntilItEnds) {
    answer_dialog(kChooserDialog, {"@@" + name_});
    play_script_command();
    ASSERT_EQ(playing, 1);
    expect_held();

    // A refresh asked for by a command of the script must not open the menus mid-playback.
    update_last_effect_items();
    expect_held();

    idle_until_done();
    ASSERT_EQ(playback_stack, nullptr);
    EXPECT_EQ(executed_commands().size(), 2u);
    expect_free();
}

TEST_F(ScriptMenuState, DefaultScriptHoldsTheMenusToo) {
    play_default_script();
    ASSERT_EQ(playing, 1);
    expect_held();
    idle_until_done();
    expect_free();
}

TEST_F(ScriptMenuState, CancelledChoiceNeverHoldsTheMenus) {
    answer_dialog(kChooserDialog, {"#2"});
    play_script_command();
    EXPECT_EQ(playback_stack, nullptr);
    expect_free();
}

// Whichever allocation is refused, a script that could not start leaves no menu disabled.
TEST_F(ScriptMenuState, RefusedMemoryNeverLeavesTheMenusHeld) {
    int refused_starts = 0;
    for (int32_t n = 1; n <= 40; ++n) {
        set_memory_fail_countdown(n);
        play_default_script();
        set_memory_fail_countdown(0);
        if (playback_stack == nullptr) {
            ++refused_starts;
            SCOPED_TRACE(n);
            expect_free();
        }
        end_playback(true);
        reset_playback_buttons();
        expect_free();
    }
    EXPECT_GT(refused_starts, 0);
}

// A modal dialog closed while a script plays leaves the menus to the end of the playback.
TEST_F(ScriptMenuState, DialogClosedDuringPlaybackLeavesTheMenusToItsEnd) {
    play_default_script();
    ASSERT_EQ(playing, 1);
    set_modal_menu_state(true);
    set_modal_menu_state(false);
    EXPECT_EQ(g_app.menus_modal, 0);
    EXPECT_TRUE(registered_all(false));
    idle_until_done();
    expect_free();
}

// Without a playback a dialog's close gives the menus back at once.
TEST_F(ScriptMenuState, ModalDialogWithoutPlayback) {
    set_modal_menu_state(true);
    expect_held();
    EXPECT_EQ(g_app.menu_bar_dirty, 1);
    update_last_effect_items();
    expect_held();
    set_modal_menu_state(false);
    expect_free();
}

TEST_F(ScriptMenuState, UnregisteredMenuIsLeftAlone) {
    unregister_menu(21);
    EXPECT_EQ(find_registered_menu(21), nullptr);
    EXPECT_EQ(find_registered_menu(20), &registered_menus()[0]);
    enable_all_menus(false);
    EXPECT_FALSE(is_menu_item_enabled(registered_[0], 2));
    EXPECT_TRUE(is_menu_item_enabled(registered_[1], 2));
    EXPECT_TRUE(is_menu_item_enabled(registered_[1], 0));
}

} // namespace

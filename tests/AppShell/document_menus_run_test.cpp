// The menus that follow the open documents, in a started program: the frame's File items greyed without a
// document, the Window menu's document list with the current one checked, and the Set Clone Source
// submenu. Each scenario runs in a fresh process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/app_globals.h"
#include "AppShell/current_document.h"
#include "AppShell/document_menus.h"
#include "AppShell/menu_guids.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

const char* const kWindowMenu = "98FC0CC0-9D37-4745-B562-C6C3D1882E82";
const char* const kCloneSourceMenu = "386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8";

// Greyed state of the frame bar item whose text starts with prefix.
bool frame_item_greyed(const std::string& prefix) {
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        HMENU menu = GetSubMenu(bar, m);
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            if (std::string(text).rfind(prefix, 0) == 0)
                return (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0;
        }
    }
    ADD_FAILURE() << "no item " << prefix;
    return false;
}

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string title_of(canvas* c) {
    Str255 title{};
    get_window_title(static_cast<WindowPtr>(c->window), title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

TEST(DocumentMenusScenario, DISABLED_FileItemsFollowTheDocuments) {
    private_environment();
    ASSERT_TRUE(start_shell());
    for (const char* item : {"&Close", "&Save", "Save &As"})
        EXPECT_TRUE(frame_item_greyed(item)) << item;
    EXPECT_FALSE(frame_item_greyed("&New"));
    EXPECT_FALSE(frame_item_greyed("&Open"));
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    for (const char* item : {"&Close", "&Save", "Save &As"})
        EXPECT_FALSE(frame_item_greyed(item)) << item;
    ASSERT_TRUE(close_current_document());
    EXPECT_TRUE(frame_item_greyed("&Save"));
}

// Three documents with the second current: a separator and three items, the second checked; the clone
// source submenu gets the current pattern and the three documents. Closing them all empties the Window
// menu's list but leaves the submenu as it was.
TEST(DocumentMenusScenario, DISABLED_WindowMenuListsTheDocuments) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const unsigned char title[] = "\x06Window";
    MenuHandle window_menu = create_menu(3001, title);
    ASSERT_NE(window_menu, nullptr);
    const unsigned char own[] = "\x07" "Arrange";
    append_menu(window_menu, own);
    set_menu_for_guid(kWindowMenu, window_menu);
    window_menu_first_document_item = int16_t(count_menu_items(window_menu) + 2);
    const unsigned char clone_title[] = "\x0c" "Clone Source";
    MenuHandle clone_menu = create_menu(3002, clone_title);
    set_menu_for_guid(kCloneSourceMenu, clone_menu);

    canvas* docs[3];
    for (auto& d : docs) {
        ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        d = current_canvas;
    }
    activate_document(docs[1]);
    ASSERT_EQ(current_canvas, docs[1]);
    update_document_menus();

    ASSERT_EQ(count_menu_items(window_menu), 1 + 1 + 3);
    EXPECT_TRUE(is_menu_item_separator(window_menu, 2));
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(item_text(window_menu, int16_t(3 + i)), title_of(window_menu_documents[i]));
        EXPECT_EQ(get_menu_item_mark(window_menu, int16_t(3 + i)) != 0, window_menu_documents[i] == docs[1])
            << i;
    }
    MenuHandle rebuilt = find_menu_by_guid(kCloneSourceMenu).menu;
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(get_menu_id(rebuilt), 3002);
    ASSERT_EQ(count_menu_items(rebuilt), 4);
    EXPECT_EQ(item_text(rebuilt, 2), title_of(window_menu_documents[0]));

    set_clone_source_picture(docs[2]);
    EXPECT_EQ(clone_source_document, docs[2]);
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get_menu_item_mark(rebuilt, int16_t(2 + i)) != 0, window_menu_documents[i] == docs[2]) << i;
    EXPECT_EQ(get_menu_item_mark(rebuilt, 1), 0);

    while (current_canvas) {
        current_canvas->changed = 0;
        ASSERT_TRUE(close_current_document());
    }
    update_document_menus();
    EXPECT_EQ(count_menu_items(window_menu), 1) << "the list and its separator go";
    EXPECT_EQ(count_menu_items(find_menu_by_guid(kCloneSourceMenu).menu), 4) << "the submenu stays";
}

class DocumentMenusRun : public ::testing::TestWithParam<const char*> {};
TEST_P(DocumentMenusRun, InFreshProcess) {
    program_scenario::run("DocumentMenusScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, DocumentMenusRun,
                         ::testing::Values("FileItemsFollowTheDocuments", "WindowMenuListsTheDocuments"));

} // namespace

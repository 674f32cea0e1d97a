// The recent documents: the stored record refused when damaged, and in a started program the File menu's
// list kept across a restart, opened from its item, five entries at most. Scenarios run in fresh
// processes of their own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "AppShell/main_loop.h"
#include "AppShell/recent_documents.h"
#include "AppShell/shell_command_services.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/file_dialog_input.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// A record of count entries named a, b, c ... in folder "/tmp/".
std::vector<uint8_t> record_of(int16_t count) {
    std::vector<uint8_t> r(kRecentRecordSize, 0);
    std::memcpy(r.data(), &count, 2);
    for (int i = 0; i < 5 && i < count; ++i) {
        uint8_t* folder = r.data() + 2 + i * 256;
        folder[0] = 5;
        std::memcpy(folder + 1, "/tmp/", 5);
        uint8_t* name = r.data() + 1282 + i * 64;
        name[0] = 1;
        name[1] = uint8_t('a' + i);
    }
    return r;
}

TEST(RecentDocumentsRecord, DamagedRecordsGiveAnEmptyList) {
    std::vector<uint8_t> good = record_of(3);
    EXPECT_TRUE(set_recent_documents_record(good.data(), int32_t(good.size())));
    EXPECT_EQ(recent_document_count(), 3);

    struct damage {
        const char* what;
        std::vector<uint8_t> record;
    };
    std::vector<damage> cases = {{"count 0", record_of(0)},     {"count 6", record_of(5)},
                                 {"count -1", record_of(3)},    {"name of 64", record_of(3)},
                                 {"short block", record_of(3)}, {"empty name", record_of(2)}};
    const int16_t six = 6, minus = -1;
    std::memcpy(cases[1].record.data(), &six, 2);
    std::memcpy(cases[2].record.data(), &minus, 2);
    cases[3].record[1282 + 64] = 64;
    cases[4].record.resize(1601);
    cases[5].record[1282 + 64] = 0;
    const int16_t two = 2;
    std::memcpy(cases[5].record.data(), &two, 2);
    for (const auto& c : cases) {
        ASSERT_TRUE(set_recent_documents_record(good.data(), int32_t(good.size())));
        EXPECT_FALSE(set_recent_documents_record(c.record.data(), int32_t(c.record.size()))) << c.what;
        EXPECT_EQ(recent_document_count(), 0) << c.what;
    }
    clear_recent_documents();
}

// The File menu's items, as texts.
std::vector<std::string> file_menu_items() {
    std::vector<std::string> out;
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window), menu = nullptr;
    for (int m = 0; bar && m < GetMenuItemCount(bar) && !menu; ++m) {
        char title[32] = {};
        GetMenuStringA(bar, m, title, sizeof title, MF_BYPOSITION);
        if (std::string(title) == "File") menu = GetSubMenu(bar, m);
    }
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

std::string root_folder() {
    const char* root = std::getenv("GESSARY_RECENT_ROOT");
    return root ? root : "/tmp";
}

// First run: two documents saved, the newest first in the File menu below a separator.
TEST(RecentDocumentsScenario, DISABLED_SavedDocumentsJoinTheFileMenu) {
    ASSERT_TRUE(start_shell());
    const size_t own = file_menu_items().size();
    for (const char* name : {"Study.RIF", "Sketch.RIF"}) {
        ASSERT_TRUE(create_new_document(60, 40, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        PreparedFileReply reply;
        reply.folder = root_folder();
        reply.name = name;
        queue_file_dialog_reply(reply);
        ASSERT_TRUE(save_current_document_as());
        ASSERT_TRUE(close_current_document());
    }
    const std::vector<std::string> items = file_menu_items();
    ASSERT_EQ(items.size(), own + 3);
    EXPECT_EQ(items[own - 2], "") << "the separator before the list";
    EXPECT_EQ(items[own - 1], "Sketch.RIF");
    EXPECT_EQ(items[own], "Study.RIF");
    EXPECT_EQ(items.back().rfind("Quit", 0), 0u);
}

// Second run: the list is read back, and choosing an item opens its document without moving it; a sixth
// document pushes the oldest out.
TEST(RecentDocumentsScenario, DISABLED_ListIsKeptAndItsItemsOpen) {
    ASSERT_TRUE(start_shell());
    ASSERT_EQ(recent_document_count(), 2);
    // File opened on the bar and shown with its recent items.
    HMENU bar = GetMenu(g_shell.frame_window);
    int file_title = -1;
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        char title[32] = {};
        GetMenuStringA(bar, m, title, sizeof title, MF_BYPOSITION);
        if (std::string(title) == "File") file_title = m;
    }
    ASSERT_NE(file_title, -1);
    RECT tr{};
    ASSERT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, file_title, &tr));
    // The bar's tracking opens the drop-down and, headless with nothing more to come, ends at once.
    event_loop_state state{};
    EXPECT_EQ(win32_track_menu_bar(g_shell.frame_window,
                                   POINT{(tr.left + tr.right) / 2, (tr.top + tr.bottom) / 2}, nullptr,
                                   nullptr),
              0u);
    // The last frame shown still holds the open menu: five items, two separators and the recent items.
    const Rect shot{int16_t(tr.top), int16_t(tr.left), int16_t(tr.bottom + 230), int16_t(tr.left + 240)};
    EXPECT_FALSE(dialog_input::write_screen_png(shot, "frame_file_menu.png").empty());

    // Its second recent item chosen: the item after the separator that follows the File menu's own.
    HMENU file = GetSubMenu(bar, file_title);
    int second = -1;
    for (int i = 0; i < GetMenuItemCount(file) && second < 0; ++i) {
        char text[128] = {};
        GetMenuStringA(file, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == "Study.RIF") second = i;
    }
    ASSERT_GE(second, 0);
    post_menu_command(GetMenuItemID(file, second));
    ASSERT_TRUE(run_until(
        state, [] { return current_canvas != nullptr; }, 60));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current_canvas->file_name + 1),
                          current_canvas->file_name[0]),
              "Study.RIF");
    EXPECT_EQ(current_canvas->width, 60);
    EXPECT_EQ(pstring_text(recent_document_at(0)->name), "Sketch.RIF")
        << "opening from the list moves nothing";

    // The menu command names an entry by its item number, counted after the item before the list.
    first_recent_file_item = 10;
    const size_t open_before = open_document_list().size();
    open_recent_file(10);
    open_recent_file(13);
    EXPECT_EQ(open_document_list().size(), open_before) << "items that name no entry open nothing";
    open_recent_file(11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current_canvas->file_name + 1),
                          current_canvas->file_name[0]),
              "Sketch.RIF");
    first_recent_file_item = 0;

    for (const char* name : {"c.RIF", "d.RIF", "e.RIF", "f.RIF"}) {
        ASSERT_TRUE(create_new_document(20, 20, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        PreparedFileReply reply;
        reply.folder = root_folder();
        reply.name = name;
        queue_file_dialog_reply(reply);
        ASSERT_TRUE(save_current_document_as());
    }
    ASSERT_EQ(recent_document_count(), 5);
    EXPECT_EQ(pstring_text(recent_document_at(0)->name), "f.RIF");
    EXPECT_EQ(pstring_text(recent_document_at(4)->name), "Sketch.RIF");
    const std::vector<std::string> items = file_menu_items();
    int recent_items = 0;
    for (const auto& text : items)
        if (text.find(".RIF") != std::string::npos) ++recent_items;
    EXPECT_EQ(recent_items, 5);

    // Removing the entries one by one takes their items, and with the last one the separator.
    const size_t with_list = items.size();
    for (int i = 0; i < 5; ++i)
        remove_recent_document(0);
    EXPECT_EQ(recent_document_count(), 0);
    EXPECT_EQ(file_menu_items().size(), with_list - 6);
}

TEST(RecentDocumentsRun, KeptAcrossARestart) {
    const std::string root = program_scenario::private_environment();
    setenv("GESSARY_RECENT_ROOT", root.c_str(), 1);
    program_scenario::run("RecentDocumentsScenario", "SavedDocumentsJoinTheFileMenu");
    program_scenario::run("RecentDocumentsScenario", "ListIsKeptAndItsItemsOpen");
}

} // namespace

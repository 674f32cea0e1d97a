// The menus that follow the open documents, in a started program: the frame's File items greyed without a
// document, the Window menu's document list with the current one checked, and the Set Clone Source
// submenu. Each scenario runs in a fresh process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/document_menus.h"
#include "AppShell/document_zoom.h"
#include "AppShell/help_pages.h"
#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "AppShell/quit.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/clone_state.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_platform.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/url_recorder.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

// Greyed state of the frame bar item whose text starts with prefix, as its drop-down shows it when it
// opens (the program sets its items' states then).
bool frame_item_greyed(const std::string& prefix) {
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        HMENU menu = GetSubMenu(bar, m);
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            if (std::string(text).rfind(prefix, 0) != 0) continue;
            // Opened from its title, with nothing more to come: the drop-down shows and closes.
            RECT title{};
            EXPECT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, m, &title));
            win32_track_menu_bar(g_shell.frame_window,
                                 POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2},
                                 nullptr, nullptr);
            draw_menu_bar();
            menu = GetSubMenu(GetMenu(g_shell.frame_window), m);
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
    for (const char* item : {"Close", "Save", "Save As..."})
        EXPECT_TRUE(frame_item_greyed(item)) << item;
    EXPECT_FALSE(frame_item_greyed("New..."));
    EXPECT_FALSE(frame_item_greyed("Open..."));
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    for (const char* item : {"Close", "Save As..."})
        EXPECT_FALSE(frame_item_greyed(item)) << item;
    EXPECT_TRUE(frame_item_greyed("Save")) << "an unchanged document has nothing to save";
    mark_thumbnails_dirty(current_canvas, true);
    EXPECT_FALSE(frame_item_greyed("Save")) << "a changed one has";
    ASSERT_TRUE(close_current_document());
    EXPECT_TRUE(frame_item_greyed("Save"));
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
    const unsigned char own[] = "\x07"
                                "Arrange";
    append_menu(window_menu, own);
    set_menu_for_guid(kGuidWindowMenu, window_menu);
    window_menu_first_document_item = int16_t(count_menu_items(window_menu) + 2);
    const unsigned char clone_title[] = "\x0c"
                                        "Clone Source";
    MenuHandle clone_menu = create_menu(3002, clone_title);
    set_menu_for_guid(kGuidCloneSourceMenu, clone_menu);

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
    MenuHandle rebuilt = find_menu_by_guid(kGuidCloneSourceMenu).menu;
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(get_menu_id(rebuilt), 3002);
    ASSERT_EQ(count_menu_items(rebuilt), 4);
    EXPECT_EQ(item_text(rebuilt, 2), title_of(window_menu_documents[0]));

    clone_source_points[2][0] = clone_source_points[2][1] = -1;
    set_clone_source_picture(docs[2]);
    EXPECT_EQ(clone_source_document, docs[2]);
    EXPECT_EQ(clone_source_points[2][0], 39.0) << "the source points move to the new source's corners";
    EXPECT_EQ(clone_source_points[2][1], 29.0);
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_EQ(get_menu_item_mark(rebuilt, int16_t(2 + i)) != 0, window_menu_documents[i] == docs[2]) << i;
    EXPECT_EQ(get_menu_item_mark(rebuilt, 1), 0);

    while (current_canvas) {
        current_canvas->changed = 0;
        ASSERT_TRUE(close_current_document());
    }
    update_document_menus();
    EXPECT_EQ(count_menu_items(window_menu), 1) << "the list and its separator go";
    EXPECT_EQ(count_menu_items(find_menu_by_guid(kGuidCloneSourceMenu).menu), 4) << "the submenu stays";
}

// The zoom menu's items step the front document's zoom; an item whose GUID property is not 4 bytes long
// is an item of the built-in menu all the same. Without a document the items do nothing, and the menu's
// highlight goes either way.
TEST(DocumentMenusScenario, DISABLED_ZoomMenuChoices) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const unsigned char title[] = "\x04Zoom";
    MenuHandle zoom_menu = create_menu(133, title);
    ASSERT_NE(zoom_menu, nullptr);
    for (const char* text : {"\x03Key", "\x02In", "\x03In2", "\x03Out"})
        append_menu(zoom_menu, reinterpret_cast<const unsigned char*>(text));
    insert_menu(zoom_menu, 0);
    const uint16_t short_property = 7;
    ASSERT_EQ(set_menu_item_property(zoom_menu, 2, four_cc("RUVI"), four_cc("GUID"), sizeof short_property,
                                     &short_property),
              noErr);
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    set_document_zoom(0x10000, nullptr);
    do_menu_choice(133 << 16 | 2, 0, nullptr);
    // The document keeps its zoom through the zoom slider's logarithm, which may round by a unit.
    EXPECT_NEAR(current_canvas->zoom, 0x10000 * 10 / 9, 2);
    do_menu_choice(133 << 16 | 4, 0, nullptr);
    EXPECT_NEAR(current_canvas->zoom, 0x10000, 3);
    EXPECT_EQ(get_highlighted_menu(), 0);

    ASSERT_TRUE(close_current_document());
    highlight_menu(133);
    do_menu_choice(133 << 16 | 3, 0, nullptr);
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_EQ(get_highlighted_menu(), 0);
}

// A modal dialog holds the menus: the window layer is told on the way in and on the way out, and the
// program does not quit under it.
TEST(DocumentMenusScenario, DISABLED_ModalStateIsPassedToTheLayer) {
    private_environment();
    ASSERT_TRUE(start_shell());
    set_modal_menu_state(true);
    EXPECT_EQ(g_app.menus_modal, 1);
    EXPECT_EQ(get_modal_menu_state(), 0);
    EXPECT_FALSE(is_menu_item_enabled(g_app.menu_1, 1)) << "no second welcome screen from a dialog";
    g_app.waiting = 1;
    EXPECT_FALSE(request_quit()) << "the dialog has to end first";
    EXPECT_EQ(g_app.quit, 0);
    set_modal_menu_state(false);
    EXPECT_EQ(g_app.menus_modal, 0);
    EXPECT_EQ(get_modal_menu_state(), 1);
    EXPECT_TRUE(request_quit());
    EXPECT_EQ(g_app.quit, 1);
}

// A document chosen in the started program's Window menu comes to the front and becomes the current one.
TEST(DocumentMenusScenario, DISABLED_ADocumentChosenInTheWindowMenuComesToTheFront) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const guid_menu_entry window_menu = find_menu_by_guid(kGuidWindowMenu);
    ASSERT_NE(window_menu.menu, nullptr);
    canvas* docs[2];
    for (auto& d : docs) {
        ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        d = current_canvas;
    }
    update_document_menus();
    for (int k : {0, 1, 0}) {
        int16_t item = 0;
        for (int16_t i = 1; i <= count_menu_items(window_menu.menu); ++i)
            if (i >= window_menu_first_document_item &&
                window_menu_documents[i - window_menu_first_document_item] == docs[k])
                item = i;
        ASSERT_NE(item, 0) << "document " << k << " is not in the Window menu";
        do_menu_choice((int32_t(window_menu.menu_id) << 16) | item, 0, nullptr);
        EXPECT_EQ(current_canvas, docs[k]) << "document " << k;
        EXPECT_EQ(front_document_window(), static_cast<WindowPtr>(docs[k]->window)) << "document " << k;
    }
    while (current_canvas) {
        current_canvas->changed = 0;
        ASSERT_TRUE(close_current_document());
    }
}

// The Edit menu's undo item names what would be undone; with nothing to undo or redo it says so, and redo
// is greyed.
TEST(DocumentMenusScenario, DISABLED_EditMenuWithNothingToUndo) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const unsigned char title[] = "\x04"
                                  "Edit";
    MenuHandle edit = create_menu(3003, title);
    const unsigned char undo[] = "\x04Undo", redo[] = "\x04Redo";
    append_menu(edit, undo);
    append_menu(edit, redo);
    set_menu_for_guid(kGuidEditMenu, edit);
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    update_edit_menu();
    Str255 nothing_to_undo{}, nothing_to_redo{};
    get_indexed_pstring(nothing_to_undo, 1, 70);
    get_indexed_pstring(nothing_to_redo, 1, 392);
    EXPECT_EQ(item_text(edit, 1),
              std::string(reinterpret_cast<char*>(nothing_to_undo + 1), nothing_to_undo[0]));
    EXPECT_EQ(item_text(edit, 2),
              std::string(reinterpret_cast<char*>(nothing_to_redo + 1), nothing_to_redo[0]));
    EXPECT_FALSE(is_menu_item_enabled(edit, 2));
}

// Help documents open in the system browser as file URLs of their place under the program's folder,
// with forward slashes and each blank as "%20".
TEST(DocumentMenusScenario, DISABLED_HelpDocumentsOpenAsFileUrls) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    std::vector<std::string> lines;
    {
        const url_recorder browser(root);
        open_help_page(218);
        show_help_document(601, 2);
        lines = browser.lines(2);
    }
    ASSERT_EQ(lines.size(), 2u);
    std::sort(lines.begin(), lines.end());
    for (const std::string& url : lines) {
        EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
        EXPECT_EQ(url.find(' '), std::string::npos) << url;
        EXPECT_EQ(url.find('\\'), std::string::npos) << url;
    }
    EXPECT_NE(lines[0].find("/Help/getting_started.html"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("/Help/index.html"), std::string::npos) << lines[1];
}

// Each item of the frame's Help menu, chosen through the frame's command, its key F1 and the welcome
// screen's two help links open a help document that is installed beside the program.
TEST(DocumentMenusScenario, DISABLED_EveryHelpItemOpensAnInstalledPage) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    const url_recorder browser(root);
    // The opener runs in the background: wait for its line.
    auto opened = [&browser](size_t count) {
        const std::vector<std::string> lines = browser.lines(count);
        return lines.size() >= count ? lines[count - 1] : std::string();
    };
    // A way is an item of the frame's menu (its text as the bar holds it), the key F1, or a help document
    // that a link of the welcome screen opens.
    struct way {
        const char* what;
        const char* frame_item;
        int16_t list, item;
    };
    static const way kWays[] = {
        {"Help > Contents", "&Contents", 0, 0},
        {"Help > Getting Started", "&Getting Started", 0, 0},
        {"Help > What's New", "&What's New", 0, 0},
        {"Help > Keyboard Shortcuts", "&Keyboard Shortcuts", 0, 0},
        {"Help > Support", "&Support", 0, 0},
        {"F1", nullptr, 0, 0},
        {"the welcome screen's colour lesson", nullptr, 601, 6},
        {"the welcome screen's news", nullptr, 9880, 24},
    };
    size_t count = 0;
    for (const way& w : kWays) {
        if (w.frame_item) {
            const UINT command = frame_menu_items::command_of(w.frame_item);
            ASSERT_NE(command, 0u) << w.what << " is not on the bar";
            SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
        } else if (w.list) {
            show_help_document(w.list, w.item);
        } else {
            MSG key{g_shell.frame_window, WM_KEYDOWN, 0x70, 0, 0, {}};
            TranslateAcceleratorA(g_shell.frame_window, g_shell.accelerators, &key);
        }
        const std::string url = opened(++count);
        ASSERT_EQ(url.rfind("file://", 0), 0u) << w.what << " opened nothing";
        struct stat st {};
        EXPECT_EQ(stat(url.substr(7).c_str(), &st), 0) << w.what << ": " << url << " is not installed";
    }
}

// Items greyed where they cannot apply: Close All with no document, Revert on a document never saved,
// Select Parent Group with no group around the current layer, the Movie menu's points on a still picture.
TEST(DocumentMenusScenario, DISABLED_ItemsGreyWhereTheyCannotApply) {
    private_environment();
    ASSERT_TRUE(start_shell());
    enum class state { no_document, changed_never_saved, canvas_current, top_level_layer_current };
    struct grey_case {
        const char* item;
        state in;
        bool greyed;
    };
    static const grey_case kCases[] = {
        {"Close All", state::no_document, true},
        {"Close All", state::changed_never_saved, false},
        {"Revert", state::changed_never_saved, true},
        {"Select Parent Group", state::canvas_current, true},
        {"Select Parent Group", state::top_level_layer_current, true},
        {"First Point", state::changed_never_saved, true},
        {"Last Point", state::changed_never_saved, true},
        {"Previous Point", state::changed_never_saved, true},
        {"Next Point", state::changed_never_saved, true},
    };
    for (const grey_case& g : kCases) {
        while (current_canvas) {
            current_canvas->changed = 0;
            ASSERT_TRUE(close_current_document());
        }
        if (g.in != state::no_document) {
            ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
            mark_thumbnails_dirty(current_canvas, true);
        }
        if (g.in == state::top_level_layer_current) {
            ASSERT_TRUE(create_new_layer(false, true, 0));
            ASSERT_NE(current_canvas->current_layer, nullptr);
        }
        EXPECT_EQ(frame_item_greyed(g.item), g.greyed) << g.item << " in state " << int(g.in);
    }
}

// A help document that no browser can show says so in an alert that tells where the page is, once per try:
// where no opener can be started, and where the opener starts but finds no browser (xdg-open ends with
// status 3), which is known only once it has ended.
TEST(DocumentMenusScenario, DISABLED_AHelpPageWithoutABrowserSaysSo) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    const std::string failing = root + "/no-browser.sh";
    {
        std::ofstream script(failing);
        script << "#!/bin/sh\nexit 3\n";
    }
    chmod(failing.c_str(), 0700);
    for (const std::string& opener : {std::string("/nonexistent/opener"), failing}) {
        SCOPED_TRACE(opener);
        TQXPlatformUtilities::SetURLOpener(opener.c_str());
        layer_alert_record last;
        const int before = layer_alerts_shown(&last);
        dialog_input::press_key(VK_RETURN, 13);
        open_help_page(218);
        // The failing opener is heard of on its own thread: the main loop's passes take it.
        event_loop_state state{};
        for (int i = 0; i < 1000 && layer_alerts_shown(nullptr) == before; ++i) {
            state.sleep = 20;
            run_event_loop_pass(&state);
        }
        TQXPlatformUtilities::SetURLOpener(nullptr);
        EXPECT_EQ(layer_alerts_shown(&last), before + 1);
        EXPECT_NE(std::string(last.text).find("browser"), std::string::npos) << last.text;
        EXPECT_NE(std::string(last.text).find("/Help/index.html"), std::string::npos) << last.text;
        EXPECT_EQ(std::string(last.text).find("file://"), std::string::npos) << "a path, not an address";
    }
}

class DocumentMenusRun : public ::testing::TestWithParam<const char*> {};
TEST_P(DocumentMenusRun, InFreshProcess) {
    program_scenario::run("DocumentMenusScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, DocumentMenusRun,
                         ::testing::Values("FileItemsFollowTheDocuments", "WindowMenuListsTheDocuments",
                                           "ZoomMenuChoices", "ModalStateIsPassedToTheLayer",
                                           "EditMenuWithNothingToUndo", "HelpDocumentsOpenAsFileUrls",
                                           "EveryHelpItemOpensAnInstalledPage",
                                           "ADocumentChosenInTheWindowMenuComesToTheFront",
                                           "ItemsGreyWhereTheyCannotApply",
                                           "AHelpPageWithoutABrowserSaysSo"));

} // namespace

// The frame's File menu driven as a user drives it, each scenario in a fresh started program: New makes a
// document window, Save asks for a name the first time and writes the file, Close closes it, Open reads
// it back; the file dialogs are answered by input injected into the headless presenter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "AppShell/document_commands.h"
#include "AppShell/main_loop.h"
#include "AppShell/quit.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Pictures/picture.h"
#include "Pictures/picture_services.h"
#include "Pictures/thumbnails.h"
#include "Pictures/plane_access.h"
#include "Scripts/undo_steps.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/file_dialog_input.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// The command of the first item of the drop-down (or of its submenus) whose text starts with prefix.
UINT item_command_in(HMENU menu, const std::string& prefix) {
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (UINT command = item_command_in(sub, prefix)) return command;
            continue;
        }
        if (std::string(text).rfind(prefix, 0) == 0) return GetMenuItemID(menu, i);
    }
    return 0;
}

// The command of the frame bar item whose text starts with prefix, in bar order, as a press on the bar
// shows the items (the Edit menu names the steps to undo and redo); 0 when the bar has none.
UINT frame_item_command(const std::string& prefix) {
    update_edit_menu();
    draw_menu_bar();
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m)
        if (UINT command = item_command_in(GetSubMenu(bar, m), prefix)) return command;
    return 0;
}

// Chooses the File menu item as the bar's tracking hands a chosen item to the program, then runs the
// loop until done().
bool choose(const std::string& prefix, const std::function<bool()>& done, int passes = 80) {
    const UINT command = frame_item_command(prefix);
    EXPECT_NE(command, 0u) << prefix;
    if (!command) return false;
    post_menu_command(command);
    event_loop_state state{};
    return run_until(state, done, passes);
}

// File > New, its new picture dialog confirmed as it stands.
bool choose_new(const std::function<bool()>& done) {
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    return choose("New...", done);
}

// A choice that is expected to change nothing: a few passes let it run.
void choose_expecting_nothing(const std::string& prefix) {
    choose(
        prefix, [] { return false; }, 6);
}

bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

std::string name_of(const canvas* c) {
    return std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
}

TEST(FrameMenuScenario, DISABLED_NewSaveCloseOpen) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_EQ(current_canvas, nullptr);

    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    canvas* made = current_canvas;
    EXPECT_NE(made->window, nullptr);
    EXPECT_EQ(made->width, 400);
    EXPECT_EQ(made->height, 300);
    EXPECT_EQ(open_document_list().size(), 1u);

    // The first Save of a changed untitled document asks for its name and folder.
    made->changed = 1;
    mark_thumbnails_dirty(made, true);
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Study.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save", [&] { return made->has_file != 0; }));
    EXPECT_TRUE(file_exists(root + "/Study.RIF"));
    EXPECT_EQ(name_of(made), "Study.RIF");
    EXPECT_EQ(made->changed, 0) << "a saved document has no unsaved changes";

    ASSERT_TRUE(choose("Close", [] { return current_canvas == nullptr; }));
    EXPECT_TRUE(open_document_list().empty());

    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Open...", [] { return current_canvas != nullptr; }));
    EXPECT_EQ(current_canvas->width, 400);
    EXPECT_EQ(current_canvas->height, 300);
    EXPECT_EQ(name_of(current_canvas), "Study.RIF");
    EXPECT_NE(current_canvas->window, nullptr);
    EXPECT_EQ(current_canvas->changed, 0);
}

bool shown_now(const palette_record* p) {
    return p && p->window && p->window->visible;
}

// The Edit, Window and Help items that open the preferences, show or hide palettes and start the
// picture show.
TEST(FrameMenuScenario, DISABLED_PreferencesPalettesAndPictureShow) {
    private_environment();
    ASSERT_TRUE(start_shell());
    bool answered = false;
    dialog_answers::when_shown(21, [&](WindowPtr) {
        answered = true;
        dialog_input::press_escape();
    });
    choose_expecting_nothing("General...");
    EXPECT_TRUE(answered) << "the General page opened";

    palette_record* controls = palette_by_id(5);
    ASSERT_NE(controls, nullptr);
    const bool shown = shown_now(controls);
    choose_expecting_nothing("&Brush Controls");
    EXPECT_EQ(shown_now(controls), !shown);
    choose_expecting_nothing("&Brush Controls");
    EXPECT_EQ(shown_now(controls), shown);

    // Hide Palettes hides the shown ones and, chosen again, shows the same ones.
    choose_expecting_nothing("&Toolbox");
    palette_record* toolbox = palette_by_id(1);
    ASSERT_NE(toolbox, nullptr);
    const bool toolbox_shown = shown_now(toolbox);
    choose_expecting_nothing("&Hide Palettes");
    for (palette_record* p : palette_list())
        EXPECT_FALSE(shown_now(p)) << "palette " << (p ? p->palette_id : -1);
    choose_expecting_nothing("&Hide Palettes");
    EXPECT_EQ(shown_now(toolbox), toolbox_shown);

    answered = false;
    dialog_answers::when_shown(2280, [&](WindowPtr d) {
        answered = true;
        dialog_input::click_item(d, 1);
    });
    choose_expecting_nothing("&Picture Show");
    EXPECT_TRUE(answered);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
}

// Opening the same file twice brings the open one forward instead of reading a second copy; a cancelled
// open dialog opens nothing.
TEST(FrameMenuScenario, DISABLED_OpenCancelledAndOpenAgain) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Again.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save As...", [] { return current_canvas->has_file != 0; }));
    ASSERT_TRUE(file_exists(root + "/Again.RIF"));

    clear_file_dialog_replies();
    choose_expecting_nothing("Open...");
    EXPECT_EQ(open_document_list().size(), 1u) << "a cancelled open dialog opens nothing";

    queue_file_dialog_reply(reply);
    choose_expecting_nothing("Open...");
    EXPECT_EQ(open_document_list().size(), 1u) << "a file open already is not read again";
}

// Save without a document, and Close without one, do nothing and keep the program running.
TEST(FrameMenuScenario, DISABLED_WithoutDocument) {
    private_environment();
    ASSERT_TRUE(start_shell());
    choose_expecting_nothing("Save");
    choose_expecting_nothing("Close");
    choose_expecting_nothing("Save As...");
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_EQ(g_app.quit, 0);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A termination request, as a desktop's logout sends it, ends the program at the loop's next pass
// without questions: the changed document's file is left as it was saved, its changes kept in a copy
// beside it, and an unchanged document leaves no copy.
TEST(FrameMenuScenario, DISABLED_TerminationKeepsChangesBesideTheFile) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    install_terminate_handler();
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Kept.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save As...", [] { return current_canvas->has_file != 0; }));
    const std::string saved = read_all(root + "/Kept.RIF");
    ASSERT_FALSE(saved.empty());
    reply.name = "Same.RIF";
    ASSERT_TRUE(choose_new([] { return open_document_list().size() == 2; }));
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save As...", [] { return current_canvas->has_file != 0; }));
    open_document_list()[0]->changed = 1;
    const int alerts = layer_alerts_shown(nullptr);

    raise(SIGTERM);
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 20));
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts) << "nobody is asked";
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_EQ(read_all(root + "/Kept.RIF"), saved) << "the saved file is not written over";
    EXPECT_TRUE(file_exists(root + "/Kept (unsaved).RIF"));
    EXPECT_FALSE(file_exists(root + "/Same (unsaved).RIF"));
}

// An untitled changed document has no folder of its own: its copy goes to the user's folder.
TEST(FrameMenuScenario, DISABLED_TerminationKeepsAnUntitledDocument) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    install_terminate_handler();
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    current_canvas->changed = 1;
    const std::string name(reinterpret_cast<const char*>(current_canvas->file_name + 1),
                           current_canvas->file_name[0]);
    raise(SIGTERM);
    event_loop_state state{};
    EXPECT_TRUE(run_until(
        state, [] { return g_app.quit != 0; }, 20));
    int copies = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == name + " (unsaved).RIF" && entry.file_size() > 0) ++copies;
    EXPECT_EQ(copies, 1);
}

// Revert reads the saved file back into the document: asked first (alert 34), a cancel leaves the change;
// confirmed, every pixel is as saved and there is nothing to undo.
TEST(FrameMenuScenario, DISABLED_RevertRestoresTheSavedPixels) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    for (int16_t y = 0; y < 300; y += 7)
        for (int16_t x = 0; x < 400; x += 5)
            put_plane_pixel(c, plane_image, x, y, 0xFF000000u | uint32_t(x * 613 + y * 97));
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Revert.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save As...", [&] { return c->has_file != 0; }));
    auto saved_pixel = [](int16_t x, int16_t y) {
        return x % 5 == 0 && y % 7 == 0 ? 0xFF000000u | uint32_t(x * 613 + y * 97) : 0xFFFFFFFFu;
    };
    for (int16_t y = 0; y < 300; y += 3)
        for (int16_t x = 0; x < 400; x += 3)
            put_plane_pixel(c, plane_image, x, y, 0xFF102030u);
    c->changed = 1;

    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::press_key(VK_ESCAPE, 27);
    EXPECT_FALSE(revert_document(false));
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1);
    EXPECT_EQ(get_plane_pixel_wrapped(current_canvas, plane_image, 3, 3), 0xFF102030u) << "cancelled: kept";

    ASSERT_TRUE(revert_document(true));
    ASSERT_NE(current_canvas, nullptr);
    int wrong = 0;
    for (int16_t y = 0; y < 300; ++y)
        for (int16_t x = 0; x < 400; ++x)
            if (get_plane_pixel_wrapped(current_canvas, plane_image, x, y) != saved_pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(current_canvas->undo_list.next == nullptr || list_is_empty(&current_canvas->undo_list));
    EXPECT_EQ(current_canvas->changed, 0);
}

// The numbered save writes the next version beside the file; when that name is taken it asks first, and
// a Save As cancelled from there leaves the document with its name.
TEST(FrameMenuScenario, DISABLED_NumberedSave) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Study_007.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("Save As...", [&] { return c->has_file != 0; }));
    EXPECT_FALSE(save_numbered_version()) << "nothing changed: nothing to save";
    c->changed = 1;
    ASSERT_TRUE(save_numbered_version());
    EXPECT_TRUE(file_exists(root + "/Study_008.RIF"));
    EXPECT_EQ(name_of(c), "Study_008.RIF");

    std::ofstream(root + "/Study_009.RIF") << "taken";
    c->changed = 1;
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::press_key(VK_ESCAPE, 27); // Save As..., then the save dialog is cancelled
    EXPECT_FALSE(save_numbered_version());
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 146);
    EXPECT_NE(std::string(last.text).find("\"Study_009.RIF\""), std::string::npos) << last.text;
    EXPECT_EQ(read_all(root + "/Study_009.RIF"), "taken");
    EXPECT_EQ(name_of(c), "Study_008.RIF");

    // A question ended with neither Replace nor Save As (its Cancel; here it ends unanswered, the input
    // run out) writes nothing over the file and asks for no other name.
    const int before_cancel = layer_alerts_shown(nullptr);
    EXPECT_FALSE(save_numbered_version());
    EXPECT_EQ(layer_alerts_shown(nullptr), before_cancel + 1) << "the question was asked";
    EXPECT_EQ(read_all(root + "/Study_009.RIF"), "taken") << "the file was replaced without Replace";
    EXPECT_EQ(name_of(c), "Study_008.RIF");
}

// The Edit menu's Undo and Redo take the document's last step back and forth.
TEST(FrameMenuScenario, DISABLED_EditUndoAndRedo) {
    private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(choose_new([] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    Rect area{0, 0, 10, 10};
    begin_undo_rect(c, &area, 1);
    put_plane_pixel(c, plane_image, 3, 3, 0xFF102030u);
    commit_undo_record();
    ASSERT_EQ(get_plane_pixel_wrapped(c, plane_image, 3, 3), 0xFF102030u);
    EXPECT_TRUE(choose("Undo", [&] { return get_plane_pixel_wrapped(c, plane_image, 3, 3) == 0xFFFFFFFFu; }));
    EXPECT_TRUE(choose("Redo", [&] { return get_plane_pixel_wrapped(c, plane_image, 3, 3) == 0xFF102030u; }));
}

// File > Open on a damaged document, in the open dialog: its path typed, then a click on Open. Alert 6
// shows a message of string list 1 and Escape closes it; no document opens and the file keeps its bytes.
TEST(FrameMenuScenario, DISABLED_OpenADamagedDocument) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    const std::string path = root + "/Broken.RIF";
    const std::string damaged = "RIFF but not a picture";
    std::ofstream(path, std::ios::binary) << damaged;
    static std::string typed;
    typed = path;
    set_file_dialog_observer([](layer_window* dialog, const FileDialogRequest&) {
        for (char c : typed)
            dialog_input::press_key(file_dialog_input::key_of(c), static_cast<unsigned char>(c));
        dialog_input::click_item(dialog, 1); // Open
        dialog_input::press_escape();        // closes the alert
    });
    const int alerts = layer_alerts_shown(nullptr);
    choose_expecting_nothing("Open...");
    set_file_dialog_observer(nullptr);
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 6);
    // The message's first parameter text, where it has one, is the file's name.
    bool from_list = false;
    for (int16_t i = 1; i < 1000 && !from_list; ++i) {
        Str255 entry{};
        get_indexed_pstring(entry, 1, i);
        std::string text = pstring_text(entry);
        if (const size_t at = text.find("^0"); at != std::string::npos) text.replace(at, 2, "Broken.RIF");
        from_list = entry[0] > 0 && std::string(last.text) == text;
    }
    EXPECT_TRUE(from_list) << last.text;
    EXPECT_EQ(current_alert_window(), nullptr);
    for (WindowPtr w = get_window_list(); w; w = w->next)
        EXPECT_FALSE(is_dialog_window(w)) << "the open dialog and the alert have closed";
    EXPECT_EQ(current_canvas, nullptr);
    EXPECT_TRUE(open_document_list().empty());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

class FrameMenuRun : public ::testing::TestWithParam<const char*> {};
// Window > Memory Info... tells the picture store's four figures in a message (which, with no one to answer
// it, ends as its input runs out).
TEST(FrameMenuScenario, DISABLED_MemoryInfoTellsTheStoresFigures) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const int shown = layer_alerts_shown(nullptr);
    choose_expecting_nothing("Memory Info...");
    layer_alert_record last;
    ASSERT_EQ(layer_alerts_shown(&last), shown + 1);
    EXPECT_EQ(last.id, 109);
    const memory_info m = get_memory_info();
    const std::string text = last.text;
    for (int64_t figure : m.numbers)
        EXPECT_NE(text.find(std::to_string(figure)), std::string::npos) << text;
    EXPECT_EQ(text.find('^'), std::string::npos) << text;
}

TEST_P(FrameMenuRun, InFreshProcess) {
    program_scenario::run("FrameMenuScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, FrameMenuRun,
                         ::testing::Values("NewSaveCloseOpen", "OpenCancelledAndOpenAgain", "WithoutDocument",
                                           "TerminationKeepsChangesBesideTheFile",
                                           "TerminationKeepsAnUntitledDocument",
                                           "RevertRestoresTheSavedPixels", "NumberedSave", "EditUndoAndRedo",
                                           "MemoryInfoTellsTheStoresFigures", "OpenADamagedDocument",
                                           "PreferencesPalettesAndPictureShow"));

} // namespace

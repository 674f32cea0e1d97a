// Keyboard shortcuts in the started program, driven by input injected into the headless presenter: the
// command-bar data file shipped with the program binds the keys, a key press in a document window runs
// its command and menus show the key; a user key set saved in one run is found in the next, exported and
// imported back equal; a data file that does not parse ends start-up with a word to the user. Each
// scenario runs in a process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/ring_list.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_registry.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_numbers.h"
#include "Controls/preference_resources.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

constexpr char kUserFolder[] = "/data/Gessary Sparlite/Gessary/Sparlite 3";

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool settle(event_loop_state& state) {
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

// A new 300 x 200 document in its window, with a pixel layer made current.
picture* open_document_with_layer(event_loop_state& state) {
    if (!create_new_document(300, 200, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00F0F0E8u, 0))
        return nullptr;
    if (open_document_list().size() != 1) return nullptr;
    canvas* c = open_document_list()[0];
    picture* layer = new_picture(40, 60, 0xFF000000u);
    if (!layer) return nullptr;
    layer->kind = picture_kind_pixel;
    layer->bounds = Rect{0, 0, 40, 60};
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
    offset_layer_tree(layer, 50, 40);
    layer->selected = 1;
    set_current_layer(c, layer);
    settle(state);
    return layer;
}

// The key a menu item shows once the menu code has given it its command.
std::string shown_key_of_named_item(const char* name) {
    static int16_t next_id = 700;
    const unsigned char title[] = "\x04Test";
    MenuHandle menu = create_menu(next_id++, title);
    const std::string text = std::string(name) + "|" + name;
    unsigned char item[256];
    item[0] = static_cast<unsigned char>(text.size());
    std::memcpy(item + 1, text.data(), text.size());
    append_menu(menu, item);
    build_menu_item_table(menu);
    Str255 shown{};
    get_menu_item_shown_key(menu, 1, shown);
    return pstring_text(shown);
}

TEST(ShortcutProgram, DISABLED_AKeyRunsItsCommandAndMenusShowIt) {
    program_scenario::private_environment();
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    picture* layer = open_document_with_layer(state);
    ASSERT_NE(layer, nullptr);
    canvas* c = open_document_list()[0];

    // The data file's bars, flyouts and the table key presses use.
    ShortcutManager& m = get_shortcut_manager();
    for (const char* bar : {kGuidMenuBar, kGuidAsideMenuBar, kGuidBrushLabMenuBar})
        EXPECT_NE(m.FindCommandBar(bar), nullptr) << bar;
    for (const char* command : {kGuidToggleCustomPalette, kGuidCleanUpPalettes}) {
        const CommandItemData* item = find_command_by_guid(command);
        ASSERT_NE(item, nullptr) << command;
        const CommandBar* flyout = m.FindCommandBar(item->flyout_bar);
        ASSERT_NE(flyout, nullptr);
        EXPECT_FALSE(flyout->items.empty());
    }
    EXPECT_EQ(find_shortcut_for_command(kGuidSelectAll), kShortcutCommandBit | 'a');

    // The right arrow nudges the current layer by the program's own binding.
    const Rect before = layer->bounds;
    const int step = c->zoom >= 0x10000 ? 1 : int((get_zoom_out_factor(c) + 0x8000) >> 16);
    display::inject_key_down(VK_RIGHT, 0x1D, 0);
    display::inject_key_up(VK_RIGHT, 0);
    ASSERT_TRUE(run_until(state, [&] { return layer->bounds.left != before.left; }));
    EXPECT_EQ(layer->bounds.left, before.left + step);
    EXPECT_EQ(layer->bounds.top, before.top);

    // Ctrl with "=" zooms in: the modifier reaches the key's value as the command bit.
    ASSERT_EQ(lookup_shortcut(kShortcutCommandBit | '='), command_handler_of_guid(kGuidViewZoomIn));
    const Fixed zoom = c->zoom;
    display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
    display::inject_key_down(0xBB, '=', display::modifier_control);
    display::inject_key_up(0xBB, display::modifier_control);
    display::inject_key_up(VK_CONTROL, 0);
    ASSERT_TRUE(run_until(state, [&] { return c->zoom != zoom; }));
    EXPECT_GT(c->zoom, zoom);

    // Menus show the keys: an item naming its command, and an item carrying a command's record.
    EXPECT_EQ(shown_key_of_named_item("Select All"), "Ctrl+A");
    EXPECT_EQ(shown_key_of_named_item("Zoom In"), "Ctrl+=");
    add_command_item_data(new CommandItemData{kGuidFileSaveAs, ""});
    const unsigned char title[] = "\x04"
                                  "File";
    MenuHandle file = create_menu(720, title);
    append_menu(file, reinterpret_cast<const unsigned char*>("\x07Save As"));
    insert_menu(file, kHierarchicalMenu);
    menu_item_record record{};
    record.active = 1;
    record.menu_id = 720;
    record.item = 1;
    record.value = command_item_reference(find_command_by_guid(kGuidFileSaveAs));
    apply_menu_item_state(&record);
    Str255 shown{};
    get_menu_item_shown_key(file, 1, shown);
    EXPECT_EQ(pstring_text(shown), "Ctrl+Shift+S");

    // The factory set and the first user set are in the preferences.
    uint8_t first[kShortcutRecordSize];
    EXPECT_TRUE(read_preference_resource(four_cc("SCKD"), 1, first, sizeof first));
    EXPECT_TRUE(read_preference_resource(four_cc("SCKT"), 1, first, sizeof first));
}

TEST(ShortcutProgram, AKeyRunsItsCommandAndMenusShowIt) {
    program_scenario::run("ShortcutProgram", "AKeyRunsItsCommandAndMenusShowIt");
}

// Two runs over one user folder: the first changes and saves the user's key set and selects it, as a key
// set editor would, and exports it; the second finds it, exports it again and imports the file back.
std::string shared_root() {
    const char* root = std::getenv("GESSARY_KEY_SET_ROOT");
    return root ? root : "";
}

void use_shared_root() {
    const std::string root = shared_root();
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    setenv("GESSARY_DISPLAY", "headless", 1);
}

TEST(ShortcutProgram, DISABLED_SaveAUserKeySet) {
    use_shared_root();
    ASSERT_TRUE(start_shell());
    ShortcutManager& m = get_shortcut_manager();
    m.RemoveShortcut(kShortcutCommandBit | 'a');
    m.SetShortcut(kShortcutCommandBit | 'k', kGuidSelectAll);
    m.SetShortcut(kShortcutCommandBit | kShortcutOptionBit | 0x7A10, kGuidFileSaveAs);
    m.SaveKeySet(1);
    const uint8_t selection[2] = {1, 0};
    ASSERT_TRUE(write_preference_resource(four_cc("SCKS"), 1, nullptr, selection, 2));
    update_resource_file(ContentsManager::Instance()->prefsFile.GetRefNum());
    ASSERT_TRUE(m.ExportTable((shared_root() + "/first.txt").c_str()));
}

TEST(ShortcutProgram, DISABLED_TheUserKeySetIsFoundAfterARestart) {
    use_shared_root();
    ASSERT_TRUE(start_shell());
    ShortcutManager& m = get_shortcut_manager();
    EXPECT_EQ(find_shortcut_for_command(kGuidSelectAll), kShortcutCommandBit | 'k');
    EXPECT_EQ(lookup_shortcut(kShortcutCommandBit | 'a'), nullptr);
    EXPECT_NE(lookup_shortcut(kShortcutCommandBit | 'k'), nullptr);
    EXPECT_EQ(shown_key_of_named_item("Select All"), "Ctrl+K");
    const ShortcutTable loaded = *m.CurrentTable();

    const std::string first = shared_root() + "/first.txt", again = shared_root() + "/again.txt";
    ASSERT_TRUE(m.ExportTable(again.c_str()));
    EXPECT_EQ(read_all(again), read_all(first));
    m.SetShortcut('x', kGuidFileSaveAs);
    const unsigned char name[] = "\x08Imported";
    const int16_t id = m.ImportTable(first.c_str(), name);
    ASSERT_GE(id, 128);
    EXPECT_EQ(*m.CurrentTable(), loaded);
    m.RestoreFactorySet();
    EXPECT_EQ(find_shortcut_for_command(kGuidSelectAll), kShortcutCommandBit | 'a');
    m.LoadKeySet(id);
    EXPECT_EQ(*m.CurrentTable(), loaded);
}

TEST(ShortcutProgram, AUserKeySetIsFoundAfterARestartExportedAndImportedBack) {
    char pattern[] = "/tmp/gessary_key_sets_XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string root = made;
    mkdir((root + "/data").c_str(), 0700);
    mkdir((root + "/run").c_str(), 0700);
    setenv("GESSARY_KEY_SET_ROOT", root.c_str(), 1);
    program_scenario::run("ShortcutProgram", "SaveAUserKeySet");
    program_scenario::run("ShortcutProgram", "TheUserKeySetIsFoundAfterARestart");
    unsetenv("GESSARY_KEY_SET_ROOT");
}

// Damaged user copies of the data file; the row is handed to the fresh process by its number. The last
// three are made from the program's own copy: cut in half, cut after its first tag, one byte changed.
const char* const kBrokenDataFiles[] = {
    "<commandBars><table tableID=\"79A807A4-CC19-4AE7-BC6D-02B74BD1F235\"/>",     // no end
    "",                                                                           // empty
    "<commandBars><keySequence itemRef=\"x\"><key>a</keySequence></commandBars>", // crossed tags
    "\x89PNG\r\n\x1a\n not a data file at all",
    "<?xml version=\"1.0\"?><a/><b/>", // two roots
    "half", "first tag", "one byte",
};

std::string shipped_data_file() {
    return read_all(std::string(GESSARY_BUILD_DIR) + "/Support/Shortcuts.kbd");
}

std::string damaged_copy(const std::string& row) {
    const std::string shipped = shipped_data_file();
    if (row == "half") return shipped.substr(0, shipped.size() / 2);
    if (row == "first tag") return shipped.substr(0, shipped.find('>', shipped.find("<commandBars")) + 1);
    if (row == "one byte") {
        // The '<' of the last end tag becomes a letter: the document no longer ends.
        std::string changed = shipped;
        changed[changed.rfind("</")] = 'x';
        return changed;
    }
    return row;
}

// Start-up goes on with the program's own copy: the user's damaged copy is kept aside unchanged, the user
// is told under which name, and the shipped keys work.
TEST(ShortcutProgram, DISABLED_ADamagedDataFileIsKeptAsideAndTheProgramsOwnUsed) {
    const std::string root = program_scenario::private_environment();
    const int row = std::atoi(std::getenv("GESSARY_BROKEN_ROW"));
    std::string folder = root + kUserFolder;
    for (size_t at = 1; (at = folder.find('/', at)) != std::string::npos; ++at)
        mkdir(folder.substr(0, at).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    const std::string damaged = damaged_copy(kBrokenDataFiles[row]);
    std::ofstream(folder + "/Shortcuts.kbd", std::ios::binary) << damaged;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(start_shell());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("The keyboard shortcut file \"Shortcuts.kbd\" could not be read. It has been kept as "
                        "\"Shortcuts.kbd (unreadable)\" and the program's own copy used."),
              std::string::npos)
        << told;
    EXPECT_EQ(read_all(folder + "/Shortcuts.kbd (unreadable)"), damaged) << "the user's copy is kept as it was";
    EXPECT_EQ(read_all(folder + "/Shortcuts.kbd"), shipped_data_file());
    ShortcutManager& manager = get_shortcut_manager();
    EXPECT_NE(manager.FindShortcutForCommand(kGuidSelectAll), 0u) << "the shipped keys are bound";
    EXPECT_NE(manager.FindCommandBar(kGuidMenuBar), nullptr);
}

TEST(ShortcutProgram, ADamagedDataFileIsKeptAsideAndTheProgramsOwnUsed) {
    ASSERT_FALSE(shipped_data_file().empty());
    for (size_t row = 0; row < std::size(kBrokenDataFiles); ++row) {
        SCOPED_TRACE(kBrokenDataFiles[row]);
        setenv("GESSARY_BROKEN_ROW", std::to_string(row).c_str(), 1);
        program_scenario::run("ShortcutProgram", "ADamagedDataFileIsKeptAsideAndTheProgramsOwnUsed");
    }
    unsetenv("GESSARY_BROKEN_ROW");
}

} // namespace

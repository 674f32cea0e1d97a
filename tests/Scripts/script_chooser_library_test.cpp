// The chooser's script library item (choosing a library file or making a new one), the chooser's delete
// button while a script plays, and the script selector following what the chooser changed.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Controls/current_script_library.h"
#include "Controls/alerts.h"
#include "Controls/script_selector.h"
#include "FileFormats/saved_sf_state.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_chooser.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/text_script_compile.h"
#include "script_test_support.h"
#include "support/recording_widget.h"
#include "support/file_dialog_input.h"

namespace {

PreparedFileReply open_reply(const std::string& folder, const std::string& name) {
    PreparedFileReply r;
    r.folder = folder;
    r.name = name;
    return r;
}

PreparedFileReply new_button() {
    PreparedFileReply r;
    r.new_file = true;
    return r;
}

PreparedFileReply cancel_reply() {
    PreparedFileReply r;
    r.cancel = true;
    return r;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChooserLibrary : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        clear_file_dialog_replies();
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, pstring_of("Scripts.lib").data()), noErr);
        script_library* first =
            open_script_library(pstring_of("Scripts.lib").data(), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(first, nullptr);
        set_current_script_library(first);
        script_storage_kind = session_kind_library_script;
        listed_script = -1;
    }
    void TearDown() override {
        end_playback(true);
        clear_file_dialog_replies();
        listed_script = -1;
        // The chooser closes the library it leaves; the one current now is the test's to close.
        if (script_library* current = get_current_script_library()) {
            set_current_script_library(nullptr);
            close_script_library(current);
        }
        script_storage_kind = session_kind_resource_chain;
        ScriptLibraryTest::TearDown();
    }
    // The user's steps in the chooser alone.
    static void answer_chooser(std::vector<std::string> steps) { answer_dialog(kChooserDialog, steps); }
    // The user's steps in the chooser up to the one that opens the file dialogs, the replies to those
    // dialogs, and the chooser's steps once the last of them has closed.
    static void answer_chooser_around_files(std::vector<std::string> before, std::vector<PreparedFileReply> replies,
                                            std::vector<std::string> after) {
        static WindowPtr chooser = nullptr;
        dialog_answers::when_shown(kChooserDialog, [before](WindowPtr dialog) {
            chooser = dialog;
            act_in_dialog(dialog, before);
        });
        queue_files(replies);
        after_file_dialogs([after] { act_in_dialog(chooser, after); });
    }
    static void queue_files(const std::vector<PreparedFileReply>& replies) {
        clear_file_dialog_replies();
        for (const auto& r : replies)
            queue_file_dialog_reply(r);
    }
    // A script compiled into the current library under the name; its entry.
    static int16_t add_script(const std::string& name, const std::string& text) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        const int16_t entry = s->entry;
        EXPECT_TRUE(compile_text_script_text(s, text.data(), text.size()));
        script_library* library = s->library;
        EXPECT_EQ(dispose_session(s), noErr);
        set_library_script_name(library, entry, pstring_of(name).data());
        flush_library_header(library);
        return entry;
    }
    static std::vector<std::string> listed_names() {
        std::vector<std::string> out;
        for (const auto& c : stored_script_choices())
            out.push_back(pstring_text(c.name));
        return out;
    }
    static std::vector<std::string> selector_names() {
        std::vector<std::string> out;
        CScriptSelector* selector = get_script_selector();
        for (int16_t i = 0; i < selector->Count(); ++i)
            out.push_back(pstring_text(selector->GetItemName(i)));
        return out;
    }
    // A second library file beside the first, holding one script; closed again.
    void make_other_library(const std::string& file, const std::string& script) {
        ASSERT_EQ(create_script_library(volume_, folder_, pstring_of(file).data()), noErr);
        script_library* current = get_current_script_library();
        script_library* other = open_script_library(pstring_of(file).data(), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(other, nullptr);
        set_current_script_library(other);
        add_script(script, "label \"x\"\n");
        set_current_script_library(current);
        close_script_library(other);
    }
    // A plain file of a type, with n bytes of data.
    void make_file(const std::string& name, OSType type, size_t n) {
        ASSERT_EQ(create_file(volume_, folder_, pstring_of(name).data(), four_cc("RUVI"), type), noErr);
        std::ofstream(path(name), std::ios::binary | std::ios::app) << std::string(n, 'z');
    }

    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

// A new library made from the chooser: the file is an empty library, it becomes current, and the list
// and the selector show its scripts, of which there are none.
TEST_F(ChooserLibrary, MakesANewLibraryThatBecomesCurrent) {
    add_script("old", "label \"a\"\n");
    script_library* before = get_current_script_library();
    // The selector lives as long as the program: built again here, not left as an earlier test had it.
    get_script_selector()->LoadItems();
    ASSERT_EQ(selector_names(), (std::vector<std::string>{"old"}));
    listed_script = 0;

    answer_chooser_around_files({"#5"}, {new_button(), open_reply(dir_, "Fresh.lib")}, {"@#0", "#1", "#2"});
    EXPECT_EQ(choose_script(-1, 158), -1);        // "old" is not in the new library, so nothing can be chosen
    EXPECT_TRUE(last_file_dialog_request().save); // the second dialog asked for the name

    ASSERT_TRUE(std::filesystem::exists(path("Fresh.lib")));
    EXPECT_EQ(std::filesystem::file_size(path("Fresh.lib")), 65536u);
    script_library* now = get_current_script_library();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, before);
    EXPECT_EQ(pstring_text(now->name), "Fresh.lib");
    script_library_header h{};
    ASSERT_TRUE(get_script_library_header(now, &h));
    EXPECT_EQ(h.capacity, 796);
    EXPECT_EQ(h.entry_count, 0);
    EXPECT_TRUE(listed_names().empty());
    EXPECT_TRUE(selector_names().empty());
    EXPECT_EQ(listed_script, -1); // the list showed a script of the old library
    FileInfo info{};
    ASSERT_EQ(get_file_info_pb(volume_, folder_, pstring_of("Fresh.lib").data(), &info), noErr);
    EXPECT_EQ(info.type, four_cc("P4SD"));
    EXPECT_EQ(info.creator, four_cc("RUVI"));

    // The old library file keeps its script.
    script_library* old = open_script_library(pstring_of("Scripts.lib").data(), volume_, folder_, fsRdPerm);
    ASSERT_NE(old, nullptr);
    EXPECT_GE(find_library_script(old, pstring_of("old").data()), 0);
    close_script_library(old);

    // A script recorded now goes into the new library.
    add_script("fresh script", "label \"b\"\n");
    answer_chooser({"@@fresh script"});
    EXPECT_EQ(choose_script(-1, 158), 0);
}

// Choosing a file: a library becomes current untouched; a small file of the library type is made a
// library; anything else, or a cancel, leaves the current library and the file as they were.
TEST_F(ChooserLibrary, ChoosesAnExistingFile) {
    make_other_library("Other.lib", "elsewhere");
    make_file("Small.lib", four_cc("P4SD"), 999);
    make_file("Large.lib", four_cc("P4SD"), 1000);
    make_file("Notes.txt", four_cc("TEXT"), 20);
    std::filesystem::create_directory(path("Folder.lib"));
    struct row {
        const char* what;
        std::vector<PreparedFileReply> replies;
        const char* current; // the current library's file afterwards
        std::vector<std::string> scripts;
        const char* untouched; // a file whose bytes stay as they were, or null
    } rows[] = {
        {"cancel", {cancel_reply()}, "Scripts.lib", {"mine"}, nullptr},
        {"the new button, then cancel the name",
         {new_button(), cancel_reply()},
         "Scripts.lib",
         {"mine"},
         nullptr},
        {"a text file", {open_reply(dir_, "Notes.txt")}, "Scripts.lib", {"mine"}, "Notes.txt"},
        {"a large file of the type that is no library",
         {open_reply(dir_, "Large.lib")},
         "Scripts.lib",
         {"mine"},
         "Large.lib"},
        {"another library", {open_reply(dir_, "Other.lib")}, "Other.lib", {"elsewhere"}, "Other.lib"},
        {"a small file of the type", {open_reply(dir_, "Small.lib")}, "Small.lib", {}, nullptr},
        {"a new name taken by a folder",
         {new_button(), open_reply(dir_, "Folder.lib")},
         "Scripts.lib",
         {"mine"},
         nullptr},
        {"a new name that is taken keeps that file",
         {new_button(), open_reply(dir_, "Other.lib")},
         "Other.lib",
         {"elsewhere"},
         "Other.lib"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from the first library with its one script.
        script_library* current = get_current_script_library();
        if (current == nullptr || pstring_text(current->name) != "Scripts.lib") {
            script_library* first =
                open_script_library(pstring_of("Scripts.lib").data(), volume_, folder_, fsRdWrPerm);
            ASSERT_NE(first, nullptr);
            set_current_script_library(first);
            if (current != nullptr) close_script_library(current);
        }
        if (listed_names().empty()) add_script("mine", "label \"m\"\n");
        const std::string before = r.untouched ? file_bytes(path(r.untouched)) : std::string();

        answer_chooser_around_files({"#5"}, r.replies, {"#2"});
        EXPECT_EQ(choose_script(-1, 158), -1);
        ASSERT_NE(get_current_script_library(), nullptr);
        EXPECT_EQ(pstring_text(get_current_script_library()->name), r.current);
        EXPECT_EQ(listed_names(), r.scripts);
        if (r.untouched) {
            EXPECT_EQ(file_bytes(path(r.untouched)), before);
        }
    }
    EXPECT_EQ(std::filesystem::file_size(path("Small.lib")), 65536u);
}

// While a script plays, the chooser cannot delete it: the button is dimmed and the deletion refused,
// since the playback still reads its blocks. Other scripts are deleted as before, and so is the playing
// one once the playback has ended.
TEST_F(ChooserLibrary, DeleteSparesThePlayingScript) {
    const int16_t playing_one = add_script("playing", "label \"a\"\nlabel \"b\"\n");
    add_script("idle", "label \"c\"\n");
    ASSERT_TRUE(start_playback(playing_one, chain_kind_script));
    EXPECT_TRUE(script_read_by_playback(playing_one));

    // Delete is dimmed once the playing script is selected: seen while an import's name dialog is open
    // over the chooser, which the user then cancels.
    std::ofstream(path("unused.txt")) << "label \"u\"\n";
    queue_files({open_reply(dir_, "unused.txt")});
    WindowPtr chooser = nullptr;
    bool delete_dimmed = false;
    dialog_answers::when_shown(kChooserDialog, [&](WindowPtr dialog) {
        chooser = dialog;
        act_in_dialog(dialog, {"@playing", "#3", "#8"});
    });
    dialog_answers::when_shown(58, [&](WindowPtr) {
        delete_dimmed =
            get_control_highlight(dialog_item_control(chooser, kChooserDelete)) == control_inactive;
        dialog_input::press_escape();
    });
    choose_script(-1, 158);
    EXPECT_TRUE(delete_dimmed);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"idle", "playing"}));
    delete_script(pstring_of("playing").data());
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"idle", "playing"}));

    answer_chooser({"@idle", "#3", "#2"});
    choose_script(-1, 158);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"playing"}));
    executed_commands().clear();
    while (play_script_step(playback_stack, false)) {
    }
    EXPECT_EQ(executed_commands().size(), 2u); // the playback read its script whole

    end_playback(true);
    EXPECT_FALSE(script_read_by_playback(playing_one));
    answer_chooser({"@playing", "#3", "#2"});
    choose_script(-1, 158);
    EXPECT_TRUE(listed_names().empty());
}

// The script that the script list shows is not deleted from the library.
TEST_F(ChooserLibrary, DeleteSparesTheListedScript) {
    const int16_t shown = add_script("shown", "label \"a\"\n");
    add_script("other", "label \"b\"\n");
    listed_script = shown;
    delete_script(pstring_of("shown").data());
    delete_script(pstring_of("other").data());
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"shown"}));
}

// The selector is built again when the chooser changed the scripts, and only then. It lists them in the
// library's directory order, where an imported script takes the entry a deleted one left.
TEST_F(ChooserLibrary, SelectorFollowsDeleteAndImport) {
    add_script("a", "label \"a\"\n");
    add_script("b", "label \"b\"\n");
    std::ofstream(path("in.txt")) << "label \"c\"\n";
    CScriptSelector* selector = get_script_selector();
    selector->LoadItems();
    ASSERT_EQ(selector_names(), (std::vector<std::string>{"a", "b"}));
    struct row {
        const char* what;
        std::vector<dialog_part> answer; // the chooser's and the name dialog's steps
        std::vector<std::string> shown;
        bool rebuilt;
        bool replace = false; // alerts silenced: the question to replace the script takes its first button
    } rows[] = {
        {"a choice changes nothing", {{57, {"@@a"}}}, {"a", "b"}, false},
        {"a delete", {{57, {"@a", "#3", "#2"}}}, {"b"}, true},
        {"an import", {{57, {"#8"}}, {58, {"c", "\r"}}, {57, {"#2"}}}, {"c", "b"}, true},
        {"an import cancelled at the name", {{57, {"#8"}}, {58, {"\x1b"}}}, {"c", "b"}, false},
        {"an import replacing a script",
         {{57, {"#8"}}, {58, {"b", "\r"}}, {57, {"#2"}}},
         {"c", "b"},
         true,
         true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        queue_files({open_reply(dir_, "in.txt")});
        answer_dialogs(r.answer);
        set_alerts_silenced(r.replace);
        const uint32_t rebuilds = selector->Rebuilds();
        choose_script(-1, 158);
        set_alerts_silenced(false);
        EXPECT_EQ(selector->Rebuilds(), rebuilds + (r.rebuilt ? 1 : 0));
        EXPECT_EQ(selector_names(), r.shown);
    }
    // An imported script has a blank 64 by 64 preview.
    script_library* library = get_current_script_library();
    ASSERT_NE(library, nullptr);
    const unsigned char c_name[] = {1, 'c'};
    const int16_t imported = find_library_script(library, c_name);
    ASSERT_GE(imported, 0);
    Handle preview = NewHandleClear(kLibraryPreviewBytes);
    ASSERT_TRUE(read_library_script_preview(library, imported, preview));
    const Rect frame = *reinterpret_cast<const Rect*>(*preview);
    EXPECT_EQ(frame.bottom, 64);
    EXPECT_EQ(frame.right, 64);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(*preview + 8)[4095], 0xFFFFFFFFu);
    free_handle(preview);
}

// The palette's library choice ends every playback first, even when the dialog is then cancelled; a
// library chosen or made becomes current and the selector shows its scripts.
TEST_F(ChooserLibrary, PaletteChoiceEndsPlaybackThenSwitches) {
    make_other_library("Other.lib", "elsewhere");
    const int16_t entry = add_script("mine", "label \"m\"\n");
    element_listener play_button(kScriptPlayButton);
    auto start = [&] {
        ASSERT_TRUE(start_playback(entry, chain_kind_script));
        set_playing_buttons();
    };
    start();
    EXPECT_TRUE(play_button.heard().on);
    queue_files({cancel_reply()});
    EXPECT_FALSE(choose_script_library());
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_FALSE(play_button.heard().on);
    EXPECT_EQ(pstring_text(get_current_script_library()->name), "Scripts.lib");
    EXPECT_EQ(last_file_dialog_request().types, (std::vector<OSType>{four_cc("P4SD"), four_cc("FSSE")}));
    EXPECT_TRUE(last_file_dialog_request().offers_new);

    start();
    queue_files({open_reply(dir_, "Other.lib")});
    EXPECT_TRUE(choose_script_library());
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(pstring_text(get_current_script_library()->name), "Other.lib");
    EXPECT_EQ(selector_names(), (std::vector<std::string>{"elsewhere"}));
    folder_location* remembered = SavedSFState::Instance().GetLibraryFolder(4);
    ASSERT_NE(remembered, nullptr);
    EXPECT_EQ(remembered->folder_id, folder_);
    EXPECT_EQ(remembered->negated_volume, -volume_);

    queue_files({new_button(), open_reply(dir_, "Made.SSD")});
    EXPECT_TRUE(choose_script_library());
    const std::string default_name = last_file_dialog_request().default_name;
    EXPECT_EQ(default_name.substr(default_name.size() - 4), ".SSD");
    EXPECT_EQ(std::filesystem::file_size(path("Made.SSD")), 65536u);
    EXPECT_EQ(pstring_text(get_current_script_library()->name), "Made.SSD");
    EXPECT_TRUE(selector_names().empty());
    *remembered = folder_location{}; // the folder goes with the test
}

// The networked session's playback is not ended by the palette's library choice, and keeps stepping.
TEST_F(ChooserLibrary, PaletteChoiceLeavesTheNetworkedPlayback) {
    const int16_t shared = add_script("shared", "label \"s\"\n");
    const int16_t local = add_script("local", "label \"l\"\n");
    ASSERT_TRUE(start_playback(shared, chain_kind_script));
    network_script_state.incoming = playback_stack->session;
    ASSERT_TRUE(start_playback(local, chain_kind_script));
    set_playing_buttons();
    queue_files({cancel_reply()});
    EXPECT_FALSE(choose_script_library());
    ASSERT_NE(playback_stack, nullptr);
    EXPECT_EQ(playback_stack->session, network_script_state.incoming);
    EXPECT_EQ(playing, 1);
    network_script_state.incoming = nullptr;
    end_playback(true);
}

// In resource storage too, the chain a playback reads stays until the playback has ended.
TEST_F(ScriptLibraryTest, DeleteSparesTheChainAPlaybackReads) {
    bool ok = false;
    const std::vector<uint8_t> tokens = read_all(compile_text("label \"a\"\n", &ok));
    ASSERT_TRUE(ok);
    ASSERT_FALSE(tokens.empty());
    const int16_t id = 400;
    store_raw_script(id, tokens, "held");
    const std::vector<uint8_t> name = pstring_of("held");
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    delete_script(name.data());
    EXPECT_EQ(read_all(id), tokens);
    end_playback(true);
    delete_script(name.data());
    EXPECT_TRUE(read_all(id).empty());
}

} // namespace

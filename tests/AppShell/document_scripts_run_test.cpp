// The document commands as script lines in a started program: "new", "new_3", "save_as_eps" and
// "set_clone_source" compiled, stored, printed back and played. Each scenario runs in a fresh process of
// its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "AppShell/document_commands.h"
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "WetMedia/script_library_refnum.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/stored_scripts.h"

namespace {

// A started program with a script library of its own to store compiled scripts in.
std::string start_with_script_library() {
    const std::string root = program_scenario::private_environment();
    EXPECT_TRUE(program_scenario::start_shell());
    const std::string library = root + "/Scripts.rsr";
    EXPECT_EQ(create_resource_file_path(library, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(library, fsRdWrPerm);
    EXPECT_GE(ref, 0);
    set_script_library_refnum(ref);
    return root;
}

// Plays every token of a stored script through its handler.
bool play(int16_t id) {
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    if (!s) return false;
    bool ok = true;
    script_token t{};
    while (ok && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
        const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
        ok = e && e->handler && e->handler(script_mode_execute, s, &t, nullptr, 0);
    }
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    return ok;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DocumentScriptsScenario, DISABLED_LinesCompileAndPrintBack) {
    start_with_script_library();
    struct row {
        const char* text;
        const char* printed;
        size_t bytes;
    } cases[] = {
        {"new width 0 height 300 resolution 72 width_unit 1 height_unit 1 resolution_unit 1 paper_color red "
         "300 "
         "green 0 blue 255\n",
         "new width 1 height 300 resolution   72.00000 width_unit 1 height_unit 1 resolution_unit 1 "
         "paper_color "
         "red 255 green 0 blue 255\n",
         34},
        {"new_3 \"Study\" width 0 height 20 resolution 150 width_unit 3 height_unit 3 resolution_unit 2 "
         "paper_color "
         "red 10 green 20 blue 30 movie 1 frames 12\n",
         "new_3 \"Study\" width 0 height 20 resolution  150.00000 width_unit 3 height_unit 3 resolution_unit "
         "2 "
         "paper_color red 10 green 20 blue 30 movie 1 frames 12\n",
         38 + 6},
        {"save_as_eps \"/p/a.eps\" type 5 flags 1 flags2 127 spot_type 2\n",
         "save_as_eps \"/p/a.eps\" type 5 flags 1 flags2 127 spot_type 2\n", 16 + 10},
        {"set_clone_source \"Untitled-1\"\n", "set_clone_source \"Untitled-1\"\n", 8 + 12},
        {"change_file \"Study 2.RIF\"\n", "change_file \"Study 2.RIF\"\n", 8 + 12},
    };
    for (const auto& c : cases) {
        const int16_t id = stored_scripts::compile(c.text);
        ASSERT_NE(id, -1) << c.text;
        EXPECT_EQ(stored_scripts::bytes_of(id).size(), c.bytes) << c.text;
        EXPECT_EQ(stored_scripts::printed(id), c.printed);
    }
    // A missing keyword or number fails the line.
    for (const char* text : {"new width 10 height 10\n", "new_3 width 1 height 1\n",
                             "save_as_eps \"/p\" type\n", "set_clone_source\n"})
        EXPECT_EQ(stored_scripts::compile(text), -1) << text;
}

// A played "new" makes the untitled document; "set_clone_source" names it the clone source, and a name
// no open document has changes nothing.
TEST(DocumentScriptsScenario, DISABLED_NewAndCloneSourcePlay) {
    start_with_script_library();
    ASSERT_TRUE(
        play(stored_scripts::compile("new width 64 height 32 resolution 100 width_unit 1 height_unit 1 "
                                     "resolution_unit 1 paper_color red 0 green 0 blue 255\n")));
    ASSERT_NE(current_canvas, nullptr);
    EXPECT_EQ(current_canvas->width, 64);
    EXPECT_EQ(current_canvas->height, 32);
    EXPECT_EQ(new_settings.paper_color, 0x0000FFu);
    canvas* made = current_canvas;
    const std::string name(reinterpret_cast<const char*>(made->file_name + 1), made->file_name[0]);
    clone_source = nullptr;
    clone_source_document = nullptr;
    ASSERT_TRUE(play(stored_scripts::compile("set_clone_source \"no such document\"\n")));
    EXPECT_EQ(clone_source, nullptr);
    ASSERT_TRUE(play(stored_scripts::compile("set_clone_source \"" + name + "\"\n")));
    EXPECT_EQ(clone_source, made);
}

// A "new" played while a script is being recorded records a "new_3" line that names the new document.
TEST(DocumentScriptsScenario, DISABLED_PlayedNewIsRecordedAsNew3) {
    start_with_script_library();
    const int16_t played =
        stored_scripts::compile("new width 64 height 32 resolution 100 width_unit 1 height_unit 1 "
                                "resolution_unit 1 paper_color red 0 green 0 blue 255\n");
    ASSERT_NE(played, -1);
    script_session* recording = start_script_recording(false);
    ASSERT_NE(recording, nullptr);
    const int16_t id = recording->next_id;
    ASSERT_TRUE(play(played));
    ASSERT_NE(current_canvas, nullptr);
    const std::string name(reinterpret_cast<const char*>(current_canvas->file_name + 1),
                           current_canvas->file_name[0]);
    // The user names the script in the naming dialog.
    dialog_answers::when_shown(58, [](WindowPtr) {
        dialog_input::type_text("Recorded");
        dialog_input::press_return();
    });
    stop_script_recording(recording);
    const std::string text = stored_scripts::printed(id);
    EXPECT_NE(text.find("new_3 \"" + name + "\" width 64 height 32 resolution  100.00000"), std::string::npos)
        << text;
}

// A played "save_as_eps" naming a file that is there asks first; answered without Replace, the file is
// left as it was. Naming a new file writes it.
TEST(DocumentScriptsScenario, DISABLED_SaveAsEpsNeverReplacesSilently) {
    const std::string root = start_with_script_library();
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    std::ofstream(root + "/There.RIF") << "a file the user keeps";
    const int alerts = layer_alerts_shown(nullptr);
    const int16_t id = stored_scripts::compile("save_as_eps \"" + root +
                                               "/There.RIF\" type 1 flags 1 flags2 0 spot_type 0\n");
    ASSERT_NE(id, -1);
    // Escape answers the question; typed before compiling, it would have stopped the compiler.
    dialog_input::press_key(VK_ESCAPE, 27);
    play(id);
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1) << "asked before replacing";
    EXPECT_EQ(read_all(root + "/There.RIF"), "a file the user keeps");

    ASSERT_TRUE(play(stored_scripts::compile("save_as_eps \"" + root +
                                             "/New.RIF\" type 1 flags 1 flags2 3 spot_type 0\n")));
    struct stat st {};
    EXPECT_EQ(stat((root + "/New.RIF").c_str(), &st), 0);
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts + 1);
}

// Making another document active while recording records one "change_file" line naming it, whether the
// user switches or a played "change_file" does.
TEST(DocumentScriptsScenario, DISABLED_SwitchingDocumentsIsRecorded) {
    start_with_script_library();
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* first = current_canvas;
    ASSERT_TRUE(create_new_document(40, 30, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* second = current_canvas;
    ASSERT_NE(first, second);
    const int16_t played = stored_scripts::compile(
        "change_file \"" +
        std::string(reinterpret_cast<const char*>(second->file_name + 1), second->file_name[0]) + "\"\n");
    ASSERT_NE(played, -1);
    script_session* recording = start_script_recording(false);
    ASSERT_NE(recording, nullptr);
    const int16_t id = recording->next_id;
    activate_document(first);
    EXPECT_EQ(current_canvas, first);
    activate_document(first); // already active: nothing more
    ASSERT_TRUE(play(played));
    EXPECT_EQ(current_canvas, second);
    // The user names the script in the naming dialog.
    dialog_answers::when_shown(58, [](WindowPtr) {
        dialog_input::type_text("Switched");
        dialog_input::press_return();
    });
    stop_script_recording(recording);
    const std::string name_of_first(reinterpret_cast<const char*>(first->file_name + 1), first->file_name[0]);
    const std::string name_of_second(reinterpret_cast<const char*>(second->file_name + 1),
                                     second->file_name[0]);
    // The recording's header and end lines aside, only the two switches are there.
    const std::string text = stored_scripts::printed(id);
    std::string switches;
    for (size_t at = text.find("change_file"); at != std::string::npos; at = text.find("change_file", at + 1))
        switches += text.substr(at, text.find('\n', at) - at + 1);
    EXPECT_EQ(switches, "change_file \"" + name_of_first + "\"\nchange_file \"" + name_of_second + "\"\n")
        << text;
}

class DocumentScriptsRun : public ::testing::TestWithParam<const char*> {};
TEST_P(DocumentScriptsRun, InFreshProcess) {
    program_scenario::run("DocumentScriptsScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, DocumentScriptsRun,
                         ::testing::Values("LinesCompileAndPrintBack", "NewAndCloneSourcePlay",
                                           "SaveAsEpsNeverReplacesSilently", "PlayedNewIsRecordedAsNew3",
                                           "SwitchingDocumentsIsRecorded"));

} // namespace

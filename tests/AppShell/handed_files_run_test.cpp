// Documents handed to a started program outside the Open command: dropped on the frame, and named for
// printing. Each scenario runs in a fresh process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "AppShell/dropped_files.h"
#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_printing.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/file_dialog_input.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// A native document saved as name in folder and closed again.
void make_document_file(const std::string& folder, const std::string& name) {
    ASSERT_TRUE(create_new_document(64, 48, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    PreparedFileReply reply;
    reply.folder = folder;
    reply.name = name;
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(save_current_document_as());
    ASSERT_TRUE(close_current_document());
}

// A CF_HDROP block naming the paths, as the system hands it to WM_DROPFILES.
HDROP make_drop(const std::vector<std::string>& paths) {
    size_t size = 20 + 1;
    for (const auto& p : paths)
        size += p.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    bytes[0] = 20;
    size_t at = 20;
    for (const auto& p : paths) {
        std::memcpy(bytes + at, p.data(), p.size());
        at += p.size() + 1;
    }
    GlobalUnlock(block);
    return reinterpret_cast<HDROP>(block);
}

std::string name_of(const canvas* c) {
    return std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
}

// Two documents dropped on the frame open in windows of their own, the later one first; a dropped
// document that is open already is brought forward, not read again.
TEST(HandedFilesScenario, DISABLED_DroppedOnTheFrame) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    make_document_file(root, "One.RIF");
    make_document_file(root, "Two.RIF");
    ASSERT_TRUE(open_document_list().empty());

    PostMessageA(g_shell.frame_window, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(make_drop({root + "/One.RIF", root + "/Two.RIF"})), 0);
    event_loop_state state{};
    ASSERT_TRUE(run_until(
        state, [] { return open_document_list().size() == 2; }, 80));
    EXPECT_EQ(name_of(open_document_list()[0]), "Two.RIF");
    EXPECT_EQ(name_of(open_document_list()[1]), "One.RIF");
    EXPECT_EQ(g_app.no_document_opened_yet, 0);

    PostMessageA(g_shell.frame_window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({root + "/Two.RIF"})),
                 0);
    run_until(
        state, [] { return false; }, 20);
    EXPECT_EQ(open_document_list().size(), 2u);
}

// A print request sets the page up, prints the handed document with the print dialog (to the "PDF File"
// printer, the first) and closes it again; the later documents of the request print with the same set-up.
TEST(HandedFilesScenario, DISABLED_PrintRequestPrintsTheDocument) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    make_document_file(root, "Print me.RIF");
    // Page Setup and Print are answered as a user answers them.
    dialog_input::press_key(VK_RETURN, 13);
    dialog_input::press_key(VK_RETURN, 13);
    const int alerts = layer_alerts_shown(nullptr);
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(root, &volume, &folder), noErr);
    set_print_file_folder(root);
    uint8_t first_print = 1;
    const unsigned char name[] = "\x0cPrint me.RIF";
    queue_document_to_open(name, volume, folder, true, &first_print);
    EXPECT_EQ(layer_alerts_shown(nullptr), alerts) << "nothing went wrong";
    EXPECT_TRUE(open_document_list().empty()) << "the printed document is closed again";
    EXPECT_EQ(first_print, 0) << "the set-up is made";
    struct stat printed {};
    ASSERT_EQ(stat((root + "/Print me.RIF.pdf").c_str(), &printed), 0);
    EXPECT_GT(printed.st_size, 100);
}

std::string shared_root() {
    const char* root = std::getenv("GESSARY_HANDED_ROOT");
    return root ? root : "/tmp";
}

// First run: a document saved for the second to be started with.
TEST(HandedFilesScenario, DISABLED_SaveADocumentToHandOver) {
    ASSERT_TRUE(start_shell());
    make_document_file(shared_root(), "Handed.RIF");
}

// Second run: the document named on the command line opens at the end of start-up, and the welcome
// screen is not asked for.
TEST(HandedFilesScenario, DISABLED_NamedOnTheCommandLine) {
    const std::string path = shared_root() + "/Handed.RIF";
    set_application_file_paths(0, &path, 1);
    ASSERT_TRUE(start_shell());
    ASSERT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(current_canvas->width, 64);
    EXPECT_EQ(current_canvas->height, 48);
    EXPECT_EQ(g_app.no_document_opened_yet, 0);
}

TEST(HandedFilesRestart, NamedOnTheCommandLineOfTheNextStart) {
    const std::string root = private_environment();
    setenv("GESSARY_HANDED_ROOT", root.c_str(), 1);
    program_scenario::run("HandedFilesScenario", "SaveADocumentToHandOver");
    program_scenario::run("HandedFilesScenario", "NamedOnTheCommandLine");
}

class HandedFilesRun : public ::testing::TestWithParam<const char*> {};
TEST_P(HandedFilesRun, InFreshProcess) {
    program_scenario::run("HandedFilesScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, HandedFilesRun,
                         ::testing::Values("DroppedOnTheFrame", "PrintRequestPrintsTheDocument"));

} // namespace

// What File > Open... and File > Place... say about a file they do not read, in a fresh started program
// driven by injected input: a file named as a Photoshop document that is none is a damaged Photoshop
// document; a text file, whatever its name, is no picture of a known kind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/jpeg_files.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;

// Chooses the frame's item whose text starts with prefix and runs the loop until the alerts shown reach
// count (or the pass limit); the last alert's text, empty when none came.
std::string choose_until_alert(const std::string& prefix, int count) {
    const UINT command = frame_menu_items::command_of(prefix);
    EXPECT_NE(command, 0u) << prefix;
    post_menu_command(command);
    event_loop_state state{};
    run_until(state, [&] { return layer_alerts_shown(nullptr) >= count && !current_alert_window(); }, 200);
    layer_alert_record last;
    return layer_alerts_shown(&last) >= count ? std::string(last.text) : std::string();
}

TEST(OpenMessagesScenario, DISABLED_FilesThatAreNotReadSayWhy) {
    const std::string root = program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    post_menu_command(frame_menu_items::command_of("New..."));
    event_loop_state state{};
    ASSERT_TRUE(run_until(state, [] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;

    std::vector<uint32_t> gradient(300 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            gradient[size_t(y) * 300 + size_t(x)] = uint32_t(255 - y * 255 / 199) << 16 | uint32_t(y * 255 / 199);
    ASSERT_EQ(write_rgb_jpeg_file((root + "/g.psd").c_str(), 300, 200, gradient.data()), 0);
    std::ofstream(root + "/x.rif") << "Not a picture: a few lines of text.\nThe second line.\n";
    std::ofstream(root + "/notes.txt") << "Some notes.\n";

    const std::string kind = "could not be read: it is damaged";
    const std::string unknown = "is not a picture of a kind this program knows";
    const struct {
        const char* item;
        const char* file;
        const std::string& says;
    } cases[] = {
        {"Open...", "g.psd", kind},       {"Open...", "x.rif", unknown},  {"Open...", "notes.txt", unknown},
        {"Place...", "x.rif", unknown}, {"Place...", "notes.txt", unknown},
    };
    int alerts = layer_alerts_shown(nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item) + " " + k.file);
        PreparedFileReply reply;
        reply.folder = root;
        reply.name = k.file;
        queue_file_dialog_reply(reply);
        const std::string text = choose_until_alert(k.item, ++alerts);
        EXPECT_NE(text.find(k.says), std::string::npos) << text;
        EXPECT_NE(text.find(k.file), std::string::npos) << "the message names the file: " << text;
        EXPECT_EQ(open_document_list().size(), 1u);
        EXPECT_EQ(list_count(&c->children), 0) << "nothing was placed";
    }
}

TEST(OpenMessages, FilesThatAreNotReadSayWhy) {
    program_scenario::run("OpenMessagesScenario", "FilesThatAreNotReadSayWhy");
}

} // namespace

// The open dialog with a New button: only that dialog passes the button on; a plain open dialog has no
// such button, and a reply asking for it cancels.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/pstring.h"
#include "support/evt_fixture.h"
#include "support/file_dialog_input.h"

namespace {

PreparedFileReply new_button() {
    PreparedFileReply r;
    r.new_file = true;
    return r;
}

struct FileDialogNewButton : evt_test::LayerFixture {
    void TearDown() override {
        clear_file_dialog_replies();
        evt_test::LayerFixture::TearDown();
    }
};

TEST_F(FileDialogNewButton, OnlyTheDialogWithTheButtonPassesItOn) {
    char pattern[] = "/tmp/dar_new_button_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    const std::string root = resolved;
    std::ofstream(root + "/There.lib") << "x";
    const OSType types[] = {four_cc("P4SD")};
    FileReply reply{};

    clear_file_dialog_replies();
    queue_file_dialog_reply(new_button());
    show_open_dialog({80, 100}, P("Open"), nullptr, 1, types, nullptr, &reply);
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, 0);
    EXPECT_FALSE(last_file_dialog_request().offers_new);

    queue_file_dialog_reply(new_button());
    show_open_or_new_dialog({80, 100}, P("Library"), 1, types, &reply);
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, kFileReplyNew);
    EXPECT_TRUE(last_file_dialog_request().offers_new);
    EXPECT_EQ(last_file_dialog_request().prompt, "Library");
    EXPECT_EQ(last_file_dialog_request().types, (std::vector<OSType>{four_cc("P4SD")}));

    // A chosen file and a cancel answer as in the plain dialog.
    PreparedFileReply chosen;
    chosen.folder = root;
    chosen.name = "There.lib";
    queue_file_dialog_reply(chosen);
    show_open_or_new_dialog({80, 100}, P("Library"), 1, types, &reply);
    EXPECT_EQ(reply.good, 1);
    EXPECT_EQ(reply.flag, 0);
    EXPECT_EQ(pstring_text(reply.name), "There.lib");
    show_open_or_new_dialog({80, 100}, P("Library"), 1, types, &reply); // nothing prepared: Cancel
    EXPECT_EQ(reply.good, 0);
    EXPECT_EQ(reply.flag, 0);
    std::filesystem::remove_all(root);
}

} // namespace

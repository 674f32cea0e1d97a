/*
 * Drives the open and save dialogs with prepared replies instead of a user, and checks folder
 * locations and the version text. A test queues a reply, calls the dialog function, then compares
 * the returned spec, type and remembered folder with what the reply named. Replies and the
 * dialog's default folder live outside the tests, so the dialog tests clear the queue before
 * filling it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "AppShell/app_startup.h"
#include "AppShell/file_dialogs.h"
#include "AppShell/file_types.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_types.h"
#include "support/file_dialog_input.h"

namespace {

std::string temp_folder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/gessary_dialogs_XXXXXX";
    return mkdtemp(pattern);
}

TEST(FileDialogs, OpenRemembersTheChosenFolder) {
    // Start-up hands the file-type table to the window layer, which types the chosen file by its extension.
    set_file_type_table(file_type_table(), 0);
    std::string folder = temp_folder();
    // The temporary stream closes at the end of this statement, so the one-byte file is on disk
    // before the dialog runs.
    std::ofstream(folder + "/picture.rif") << "x";
    clear_file_dialog_replies();
    PreparedFileReply reply;
    reply.folder = folder;
    reply.name = "picture.rif";
    reply.type = four_cc("RIFF");
    queue_file_dialog_reply(reply);

    FSSpec spec{};
    OSType type = 0;
    folder_location memory{};
    unsigned char prompt[256];
    set_pstring(prompt, "Open a picture");
    OSType types[] = {four_cc("RIFF")};
    ASSERT_TRUE(ask_open_file(&spec, &type, prompt, 1, types, nullptr, nullptr, &memory));
    std::string path;
    ASSERT_TRUE(fsspec_to_path(spec, path));
    EXPECT_EQ(path, folder + "/picture.rif");
    EXPECT_EQ(type, four_cc("RIFF"));
    EXPECT_EQ(memory.folder_id, spec.parID);
    // The location stores the volume with its sign flipped: a vRefNum of -1 is kept as 1.
    EXPECT_EQ(memory.negated_volume, -spec.vRefNum);

    // The next dialog starts in the remembered folder.
    clear_file_dialog_replies();
    // This reply names no file and the call returns false, yet the dialog has by then taken its
    // defaults from memory.
    queue_file_dialog_reply(PreparedFileReply{true, "", "", 0});
    EXPECT_FALSE(ask_open_file(&spec, &type, prompt, 1, types, nullptr, nullptr, &memory));
    EXPECT_EQ(dialog_default_folder_id, memory.folder_id);
    EXPECT_EQ(dialog_default_volume, memory.negated_volume);
}

TEST(FileDialogs, SaveOffersOnlyTheGivenType) {
    std::string folder = temp_folder();
    clear_file_dialog_replies();
    PreparedFileReply reply;
    reply.folder = folder;
    reply.name = "new.tif";
    queue_file_dialog_reply(reply);
    FSSpec spec{};
    OSType type = 0;
    unsigned char prompt[256], name[256];
    set_pstring(prompt, "Save as");
    set_pstring(name, "Untitled");
    // The reply sets no type, so the TIFF expected below comes from this call's argument.
    ASSERT_TRUE(ask_save_file(&spec, &type, prompt, name, nullptr, nullptr, four_cc("TIFF"), nullptr));
    EXPECT_EQ(type, four_cc("TIFF"));
    FileDialogRequest request = last_file_dialog_request();
    EXPECT_TRUE(request.save);
    ASSERT_EQ(request.types.size(), 1u);
    EXPECT_EQ(request.types[0], four_cc("TIFF"));
}

TEST(FolderLocations, PathToLocationAndBack) {
    std::string folder = temp_folder();
    unsigned char path[256];
    set_pstring(path, folder.c_str());
    folder_location location{};
    ASSERT_EQ(folder_path_to_location(&location, path), 0);
    EXPECT_NE(location.negated_volume, 0);
    unsigned char back[256];
    location_to_folder_path(&location, back);
    // The path went in without a trailing slash and comes back with one.
    EXPECT_EQ(pstring_text(back), folder + "/");

    set_pstring(path, "");
    // An empty path is no error: it gives volume 0, which converts back to an empty string.
    EXPECT_EQ(folder_path_to_location(&location, path), 0);
    EXPECT_EQ(location.negated_volume, 0);
    location_to_folder_path(&location, back);
    EXPECT_EQ(back[0], 0);

    set_pstring(path, (folder + "/missing").c_str());
    EXPECT_NE(folder_path_to_location(&location, path), 0);
    EXPECT_EQ(location.negated_volume, 0);
}

TEST(VersionText, IsThreeZeroZeroAndABlank) {
    unsigned char* text = make_version_text();
    ASSERT_NE(text, nullptr);
    // Byte 0 holds the length: five characters of 3.0.0 plus the blank make 6.
    EXPECT_EQ(text[0], 6);
    EXPECT_EQ(pstring_text(text), "3.0.0 ");
    // The caller owns the text and releases it with free_ptr.
    free_ptr(reinterpret_cast<Ptr>(text));
}

} // namespace

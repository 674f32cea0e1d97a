// Choosing a file or making a new one through the open dialog's New button and the name dialog after it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppShell/file_dialogs.h"
#include "Controls/choose_or_create_file.h"
#include "Controls/resource_files.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/pstring.h"
#include "support/file_dialog_input.h"

namespace {

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ChooseOrCreateFile, ChoosesMakesOrGivesUp) {
    // mkdtemp writes the name it made over the X's, so this must be a writable array.
    char pattern[] = "/tmp/choose_or_create_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char resolved[PATH_MAX];
    // /tmp may be a symbolic link. The paths compared below come back from a folder id, so the
    // expected ones are built on the resolved name.
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    const std::string dir = resolved;
    std::ofstream(dir + "/Kept.lib") << "old bytes";
    // A folder with a file's name, for the case in which the name typed is already taken by
    // something that is no file.
    std::filesystem::create_directory(dir + "/Folder.lib");
    const OSType type = four_cc("P4SD"), creator = four_cc("RUVI");

    PreparedFileReply cancel;
    cancel.cancel = true;
    PreparedFileReply press_new;
    press_new.new_file = true;
    auto named = [&](const char* name) {
        PreparedFileReply r;
        r.folder = dir;
        r.name = name;
        return r;
    };
    struct row {
        const char* what;
        // Taken in order: the first reply answers the open dialog, the second the name dialog that
        // New leads to.
        std::vector<PreparedFileReply> replies;
        bool chosen;
        const char* name; // the file answered, when chosen
    } rows[] = {
        {"cancel", {cancel}, false, nullptr},
        {"an existing file", {named("Kept.lib")}, true, "Kept.lib"},
        {"new, then cancel the name", {press_new, cancel}, false, nullptr},
        {"new, with a new name", {press_new, named("Made.lib")}, true, "Made.lib"},
        {"new, with the name of a file", {press_new, named("Kept.lib")}, true, "Kept.lib"},
        {"new, with the name of a folder", {press_new, named("Folder.lib")}, false, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Drops a reply the previous row may not have used, which would otherwise answer this
        // row's first dialog.
        clear_file_dialog_replies();
        for (const auto& reply : r.replies)
            queue_file_dialog_reply(reply);
        FSSpec spec{};
        // The three parts of the answer go straight into one FSSpec, so that it can be turned back
        // into a path below. The zero is an unused second type, and nullptr means that no start
        // folder record is given.
        ASSERT_EQ(open_or_create_file(P("Library"), spec.name, &spec.vRefNum, &spec.parID, type, 0, creator,
                                      nullptr),
                  r.chosen);
        // The answered name and folder are compared only when a file was chosen.
        if (!r.chosen) continue;
        EXPECT_EQ(pstring_text(spec.name), r.name);
        std::string path;
        ASSERT_TRUE(fsspec_to_path(spec, path));
        EXPECT_EQ(path, dir + "/" + r.name);
    }
    // The new file is made an empty resource file with the type and creator asked for; the file whose name
    // was taken keeps its bytes.
    FileInfo info{};
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    ASSERT_EQ(get_file_info_pb(volume, folder, P("Made.lib"), &info), noErr);
    EXPECT_EQ(info.type, type);
    EXPECT_EQ(info.creator, creator);
    const int16_t ref = open_resource_file_path(dir + "/Made.lib", fsRdPerm);
    // Opening it at all shows that the new file has a valid, if empty, resource structure.
    ASSERT_GT(ref, 0);
    EXPECT_EQ(count_resources_in_file(ref, four_cc("STR#")), 0);
    close_resource_file(ref);
    EXPECT_EQ(bytes_of(dir + "/Kept.lib"), "old bytes");
    // The last row ended in the name dialog, so the request remembered last must be for saving.
    EXPECT_TRUE(last_file_dialog_request().save);
    clear_file_dialog_replies();
    std::filesystem::remove_all(dir);
}

// Two types are offered together; the start folder record leads the dialog and takes its folder back only
// when a file was chosen.
TEST(ChooseOrCreateFile, StartFolderRecordAndTypes) {
    char pattern[] = "/tmp/choose_or_create_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    const std::string dir = resolved;
    std::ofstream(dir + "/Kept.lib") << "old bytes";
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);

    // The record keeps the volume number negated, so the sign is turned here and again for
    // set_last_file_folder below.
    folder_location start{folder, int16_t(-volume)};
    // With the remembered folder cleared, the folder read back after the call can only have come
    // from the record.
    set_last_file_folder(0, 0);
    clear_file_dialog_replies();
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    Str255 name{};
    int16_t out_volume = 0;
    int32_t out_folder = 0;
    EXPECT_FALSE(open_or_create_file(P("Pick"), name, &out_volume, &out_folder, four_cc("AAAA"),
                                     four_cc("BBBB"), four_cc("RUVI"), &start));
    EXPECT_EQ(last_file_dialog_request().types, (std::vector<OSType>{four_cc("AAAA"), four_cc("BBBB")}));
    int16_t negated = 0;
    int32_t last = 0;
    get_last_file_folder(&negated, &last);
    EXPECT_EQ(last, folder) << "the record's folder leads the dialog";
    EXPECT_EQ(start.folder_id, folder) << "a cancelled dialog leaves the record";

    PreparedFileReply chosen;
    chosen.folder = dir;
    chosen.name = "Kept.lib";
    queue_file_dialog_reply(chosen);
    // The opposite case: the record is empty and the dialog has a remembered folder, so the record
    // must be filled from the dialog.
    folder_location empty{0, 0};
    set_last_file_folder(int16_t(-volume), folder);
    ASSERT_TRUE(
        open_or_create_file(P("Pick"), name, &out_volume, &out_folder, 0, 0, four_cc("RUVI"), &empty));
    EXPECT_TRUE(last_file_dialog_request().types.empty()) << "no type: every file";
    EXPECT_EQ(pstring_text(name), "Kept.lib");
    // The folder is answered apart from the name, as the id that path_to_folder gave for the same
    // directory.
    EXPECT_EQ(out_folder, folder);
    EXPECT_EQ(empty.folder_id, folder) << "the dialog's folder goes back into the record";
    clear_file_dialog_replies();
    std::filesystem::remove_all(dir);
}

} // namespace

// Choosing a file or making a new one through the open dialog's New button and the name dialog after it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Controls/choose_or_create_file.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/pstring.h"

namespace {

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ChooseOrCreateFile, ChoosesMakesOrGivesUp) {
    char pattern[] = "/tmp/choose_or_create_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(pattern, resolved), nullptr);
    const std::string dir = resolved;
    std::ofstream(dir + "/Kept.lib") << "old bytes";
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
        clear_file_dialog_replies();
        for (const auto& reply : r.replies)
            queue_file_dialog_reply(reply);
        FSSpec spec{};
        ASSERT_EQ(choose_or_create_file(P("Library"), type, creator, &spec), r.chosen);
        if (!r.chosen) continue;
        EXPECT_EQ(pstring_text(spec.name), r.name);
        std::string path;
        ASSERT_TRUE(fsspec_to_path(spec, path));
        EXPECT_EQ(path, dir + "/" + r.name);
    }
    // The new file is made empty with the type and creator asked for; the file whose name was taken keeps
    // its bytes.
    FileInfo info{};
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    ASSERT_EQ(get_file_info_pb(volume, folder, P("Made.lib"), &info), noErr);
    EXPECT_EQ(info.type, type);
    EXPECT_EQ(info.creator, creator);
    EXPECT_EQ(info.data_length, 0);
    EXPECT_EQ(bytes_of(dir + "/Kept.lib"), "old bytes");
    EXPECT_TRUE(last_file_dialog_request().save);
    clear_file_dialog_replies();
    std::filesystem::remove_all(dir);
}

} // namespace

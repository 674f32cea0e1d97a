// Where a custom palette command looks for its library: in the user folder and what lies below it (files
// of a folder before its sub-folders), then at the top of the application folder, never deeper in it; and
// a script command whose script cannot be found starts nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Palettes/custom_palette_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/playback_state.h"

namespace {

void add_string_list(int16_t id, const std::map<int, std::string>& items) {
    int count = items.empty() ? 0 : items.rbegin()->first;
    std::string data(2, '\0');
    data[0] = char(count >> 8);
    data[1] = char(count & 0xFF);
    for (int i = 1; i <= count; ++i) {
        auto it = items.find(i);
        const std::string s = it == items.end() ? "" : it->second;
        data += char(s.size());
        data += s;
    }
    Handle h = NewHandle(int32_t(data.size()));
    std::memcpy(*h, data.data(), data.size());
    AddResource(h, four_cc("STR#"), id, nullptr);
}

struct pstr {
    unsigned char s[256] = {};
    explicit pstr(const std::string& t) {
        s[0] = uint8_t(t.size());
        std::memcpy(s + 1, t.data(), t.size());
    }
};

class LibrarySearch : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        char pattern[] = "/tmp/library_search_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char buffer[PATH_MAX];
        root = realpath(pattern, buffer);
        const char* old = getenv("XDG_DATA_HOME");
        had_xdg = old != nullptr;
        if (old) old_xdg = old;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        app = root + "/app";
        mkdir(app.c_str(), 0755);
        const std::string strings = root + "/strings.rsr";
        ASSERT_EQ(create_resource_file_path(strings, four_cc("rsrc"), four_cc("RUVI")), noErr);
        strings_ref = open_resource_file_path(strings, fsRdWrPerm);
        ASSERT_NE(strings_ref, -1);
        add_string_list(3, {{7, "Prefs"}, {8, "Prefs.prf"}, {76, "Support"}, {77, "Support.rsr"}});
        add_string_list(400, {{223, "Gessary"}, {224, "Sparlite 3"}});
        update_resource_file(strings_ref);
        ASSERT_EQ(create_resource_file_path(app + "/Support.rsr", four_cc("rsrc"), four_cc("RUVI")), noErr);
        int16_t volume = 0;
        int32_t folder = 0;
        ASSERT_EQ(path_to_folder(app, &volume, &folder), noErr);
        ASSERT_EQ(ContentsManager::Instance()->Init(volume, folder, strings_ref, false), 0);
        user = root + "/data/Gessary Sparlite/Gessary/Sparlite 3";
    }
    void TearDown() override {
        ContentsManager::DeleteInstance();
        close_resource_file(strings_ref);
        had_xdg ? setenv("XDG_DATA_HOME", old_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        std::system(("rm -rf '" + root + "'").c_str());
        set_alerts_silenced(false);
    }
    // A library file of that type in a folder (made with its parents).
    void library(const std::string& folder, const std::string& name, OSType type) {
        std::system(("mkdir -p '" + folder + "'").c_str());
        int16_t volume = 0;
        int32_t dir = 0;
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        ASSERT_EQ(create_file(volume, dir, pstr(name).s, four_cc("RUVI"), type), noErr);
    }
    std::string found(const std::string& name, OSType type) {
        int16_t volume = 0;
        int32_t dir = 0;
        if (!find_library_file(type, pstr(name).s, &volume, &dir)) return "(none)";
        char full[256];
        EXPECT_EQ(get_full_path(volume, dir, full), noErr);
        std::string path = full;
        if (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    }
    std::string root, app, user, old_xdg;
    bool had_xdg = false;
    int16_t strings_ref = -1;
};

} // namespace

TEST_F(LibrarySearch, UserFolderFirstThenOnlyTheTopOfTheApplicationFolder) {
    const OSType papers = four_cc("FSPP");
    library(user + "/Papers/More", "Grain.pap", papers);
    library(user + "/Papers", "Grain.pap", four_cc("PATL")); // another type of the same name
    library(app, "Top.pap", papers);
    library(app + "/Deep/Below", "Hidden.pap", papers);
    library(user + "/A", "Twice.pap", papers);
    library(user + "/B", "Twice.pap", papers);
    library(user, "Here.pap", papers);
    library(user + "/Sub", "Here.pap", papers);

    EXPECT_EQ(found("Grain.pap", papers), user + "/Papers/More");
    EXPECT_EQ(found("Top.pap", papers), app);
    // Not looked for below the top of the application folder.
    EXPECT_EQ(found("Hidden.pap", papers), "(none)");
    // Depth first, the folder's own files before its sub-folders, sub-folders in the order listed.
    EXPECT_EQ(found("Twice.pap", papers), user + "/A");
    EXPECT_EQ(found("Here.pap", papers), user);
    // Nothing found leaves the user folder as the place.
    int16_t volume = 0;
    int32_t dir = 0;
    EXPECT_FALSE(find_library_file(papers, pstr("Absent.pap").s, &volume, &dir));
    EXPECT_EQ(volume, ContentsManager::Instance()->GetFolderVolume(2));
    EXPECT_EQ(dir, ContentsManager::Instance()->GetFolderDirID(2));
}

TEST_F(LibrarySearch, AScriptThatCannotBeFoundStartsNothing) {
    CCmdDoScript play(pstr("Absent.lib").s, pstr("Harbour").s, pstr("Harbour").s);
    EXPECT_FALSE(play.Run());
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(playback_stack, nullptr);
}

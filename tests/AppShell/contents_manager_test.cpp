/*
 * Checks how the contents manager finds the program's support items, copies or creates them in a
 * per-user folder, and refuses bad names and damaged libraries. The fixture builds a throwaway
 * program folder, points the user data folder beside it and opens a resource file of item names; a
 * test then calls init() and opens items through the manager's members. Mode 2 works through the
 * user folder and mode 0 uses the default location. The manager is a single shared instance, and
 * the current resource file and the environment are shared too, so teardown deletes the instance
 * first and puts the rest back. The last test runs without the fixture, against the resource file
 * of the build.
 */
#include "Controls/contents_manager.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Controls/alerts.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/script_library.h"
#include "support/pstring.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison with the expected text.
std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are in the file before the next call looks at it. The folder must already exist, because a
// failed open is not reported.
void write(const std::string& path, const std::string& data) {
    std::ofstream(path) << data;
}

// lstat does not follow links, so a folder or even a dangling link counts as existing, not just a
// regular file.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A string list in the stored form: a big-endian count, then length-prefixed strings.
void add_string_list(int16_t id, const std::map<int, std::string>& items) {
    // The map is sorted, so its last key is the highest index and becomes the count. Indices left
    // out are stored as empty strings to keep later ones in place: list 400 with items 223 and 224
    // is written as count 00 E0, 222 zero bytes, then 07 "Gessary" and 0A "Sparlite 3".
    int count = items.empty() ? 0 : items.rbegin()->first;
    std::string data;
    data += static_cast<char>(count >> 8);
    data += static_cast<char>(count & 0xFF);
    for (int i = 1; i <= count; ++i) {
        auto it = items.find(i);
        std::string item = it == items.end() ? std::string() : it->second;
        // The length is a single byte, so an item may hold at most 255 characters.
        data += static_cast<char>(item.size());
        data += item;
    }
    Handle h = NewHandle(static_cast<int32_t>(data.size()));
    std::memcpy(*h, data.data(), data.size());
    // The call names no file: the list goes to the current resource file, so SetUp adds its lists
    // right after opening the one meant for them.
    AddResource(h, four_cc("STR#"), id, nullptr);
}

// Gives each test its own folder tree, with "app" as the program folder and "data" as the user
// data folder. "data" is not made here; creating it is part of what Init is tested for.
class ContentsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        char pattern[] = "/tmp/contents_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char buffer[PATH_MAX];
        // Resolves links in the temporary path, since the tests compare it as text with full paths
        // that the file layer reports.
        root = realpath(pattern, buffer);
        const char* old = getenv("XDG_DATA_HOME");
        // An unset variable and one set to an empty string are kept apart, so that TearDown can
        // restore either. The value is copied because the setenv below may invalidate the pointer
        // from getenv.
        had_xdg = old != nullptr;
        if (old) old_xdg = old;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);

        app = root + "/app";
        mkdir(app.c_str(), 0755);
        mkdir((app + "/Plug-in Support").c_str(), 0755);
        // The names of the support items, as the program's resource file holds them.
        std::string strings = root + "/strings.rsr";
        ASSERT_EQ(create_resource_file_path(strings, four_cc("rsrc"), four_cc("RUVI")), noErr);
        strings_ref = open_resource_file_path(strings, fsRdWrPerm);
        ASSERT_NE(strings_ref, -1);
        // The indices matter, not the order: item names are looked up by list and index, for
        // instance 7 for "Prefs" and 8 for "Prefs.prf". Index 64 has to match the folder made
        // above.
        add_string_list(3, {{1, "Brushes Set"},
                            {3, "Papers"},
                            {4, "Papers.pap"},
                            {7, "Prefs"},
                            {8, "Prefs.prf"},
                            {28, "Colors"},
                            {29, "Colors.txt"},
                            {39, "Patterns"},
                            {40, "Patterns.pat"},
                            {64, "Plug-in Support"},
                            {75, "Brushes"},
                            {76, "Support"},
                            {77, "Support.rsr"},
                            {78, "Shortcuts.kbd"}});
        // Items 223 and 224 become the last two folders of the user path. "Dialog Start" is named
        // here but never made, which gives the tests a missing folder.
        add_string_list(400, {{223, "Gessary"}, {224, "Sparlite 3"}});
        add_string_list(1003, {{1, "Tracker.xml"}, {2, "Dialog Start"}});
        update_resource_file(strings_ref);

        // Only some of the named items get a default file. Papers.pap, Tracker.xml and Prefs.prf
        // are left out on purpose for the tests of missing and created items.
        write(app + "/Colors.txt", "colour set");
        write(app + "/Shortcuts.kbd", "keys");
        write(app + "/Plug-in Support/VedezOP.ini", "[plug-ins]");
        ASSERT_EQ(create_resource_file_path(app + "/Support.rsr", four_cc("rsrc"), four_cc("RUVI")), noErr);
        ASSERT_EQ(path_to_folder(app, &app_volume, &app_folder), noErr);
        // A pattern library of no patterns: a file that is no library is refused.
        ASSERT_TRUE(create_library_file(P("Patterns.pat"), app_volume, app_folder, four_cc("PATL")));
        user = root + "/data/Gessary Sparlite/Gessary/Sparlite 3";
    }

    void TearDown() override {
        // The instance goes first, while the resource file it was given is still open, and the
        // next test then starts with an uninitialised manager.
        ContentsManager::DeleteInstance();
        close_resource_file(strings_ref);
        had_xdg ? setenv("XDG_DATA_HOME", old_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        std::system(("rm -rf '" + root + "'").c_str());
        set_alerts_silenced(false);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed Init
    // is reported and the test carries on. With reset true, Init empties the user folder.
    ContentsManager* init(bool reset = false) {
        ContentsManager* cm = ContentsManager::Instance();
        EXPECT_EQ(cm->Init(app_volume, app_folder, strings_ref, reset), 0);
        return cm;
    }

    // Gives the folder in which the item was found, without the item's own name.
    std::string found_path(const GessaryContents& item) {
        char full[256];
        EXPECT_EQ(get_full_path(item.GetVRefNum(), item.GetDirID(), full), noErr);
        return full;
    }

    std::string root, app, user, old_xdg;
    bool had_xdg = false;
    int16_t strings_ref = -1;
    int16_t app_volume = 0;
    int32_t app_folder = 0;
};

// Catches only thrown C strings, the form these errors take. An exception of another type passes
// through and fails the test.
std::string thrown_text(const std::function<void()>& f) {
    try {
        f();
    } catch (const char* text) {
        return text;
    }
    return "(nothing thrown)";
}

TEST_F(ContentsManagerTest, UseBeforeInitThrowsTexts) {
    ContentsManager* cm = ContentsManager::Instance();
    EXPECT_EQ(cm, ContentsManager::Instance());
    EXPECT_FALSE(cm->IsInitialised());
    EXPECT_EQ(thrown_text([&] { cm->GetFolderVolume(0); }), "Uninitialized ContentsManager");
    EXPECT_EQ(thrown_text([&] { cm->GetFolderDirID(2); }), "Uninitialized ContentsManager");
    EXPECT_EQ(thrown_text([&] { (void)cm->prefsFile.Open(P("Prefs.prf"), 2, four_cc("FSST")); }),
              "Uninitialized GessaryContents");
    // Closing is an error for this kind of item, whereas supportFile and prefsFile, which hold a
    // resource file reference, can be closed.
    EXPECT_EQ(thrown_text([&] { cm->colorSetFile.Close(); }),
              "Unimplemented Close() for this GessaryContents");
}

TEST_F(ContentsManagerTest, InitMakesTheUserFolderAndFindsSubFolders) {
    ContentsManager* cm = init();
    struct stat st;
    ASSERT_EQ(stat(user.c_str(), &st), 0);
    ASSERT_EQ(stat((root + "/data/Gessary Sparlite").c_str(), &st), 0);
    // The top folder of the user's data is open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    char full[256];
    ASSERT_EQ(get_full_path(cm->GetFolderVolume(2), cm->GetFolderDirID(2), full), noErr);
    EXPECT_EQ(std::string(full), user);
    TQXString1023 path;
    cm->fileObject->GetPath(path);
    EXPECT_EQ(std::string(path.StrGet()), user + "/");
    // Kinds 0 and 1 both mean the program folder and 2 the user folder. A kind outside these
    // answers 0, while a known folder that is missing on disk answers -1.
    for (int kind : {0, 1}) {
        EXPECT_EQ(cm->GetFolderVolume(kind), app_volume);
        EXPECT_EQ(cm->GetFolderDirID(kind), app_folder);
    }
    EXPECT_EQ(cm->GetFolderVolume(7), 0);
    EXPECT_EQ(cm->GetFolderDirID(-1), 0);
    ASSERT_EQ(get_full_path(cm->GetPlugInSupportVolume(), cm->GetPlugInSupportDirID(), full), noErr);
    EXPECT_EQ(std::string(full), app + "/Plug-in Support");
    EXPECT_EQ(cm->GetDialogFolderVolume(), -1); // "Dialog Start" does not exist
    EXPECT_EQ(cm->GetDialogFolderDirID(), -1);
    EXPECT_EQ(cm->plugInIniFile.GetDefaultDirID(), cm->GetPlugInSupportDirID());
    EXPECT_EQ(cm->colorSetFile.GetDefaultDirID(), app_folder);
}

TEST_F(ContentsManagerTest, FirstUseCopiesThenTheUserCopyIsUsed) {
    ContentsManager* cm = init();
    // Init alone copies nothing; the copy is made when the item is first opened.
    EXPECT_FALSE(exists(user + "/Colors.txt"));
    ASSERT_EQ(cm->colorSetFile.Open(P("Colors.txt"), 2, 0), noErr);
    EXPECT_EQ(read(user + "/Colors.txt"), "colour set");
    EXPECT_EQ(found_path(cm->colorSetFile), user);
    // The user's own changes survive: the next opening finds the copy and copies nothing.
    write(user + "/Colors.txt", "edited by the user");
    ASSERT_EQ(cm->colorSetFile.Open(P("Colors.txt"), 2, 0), noErr);
    EXPECT_EQ(read(user + "/Colors.txt"), "edited by the user");
    EXPECT_EQ(read(app + "/Colors.txt"), "colour set");

    // The plug-in host's file comes from the plug-in support folder.
    ASSERT_EQ(cm->plugInIniFile.Open(P("VedezOP.ini"), 2, 0), noErr);
    EXPECT_EQ(read(user + "/VedezOP.ini"), "[plug-ins]");
    // Mode 0 uses the default location as it is.
    ASSERT_EQ(cm->shortcutFile.Open(P("Shortcuts.kbd"), 0, 0), noErr);
    EXPECT_EQ(found_path(cm->shortcutFile), app);
    EXPECT_FALSE(exists(user + "/Shortcuts.kbd"));
    // Mode 1 is refused although the file exists, so the error comes from the mode and not from a
    // failed search.
    EXPECT_EQ(cm->shortcutFile.Open(P("Shortcuts.kbd"), 1, 0), paramErr);
}

TEST_F(ContentsManagerTest, ResourceItemsOpenWithoutChangingTheCurrentFile) {
    ContentsManager* cm = init();
    // Makes a known file current, so that the check after the opening would notice if the support
    // file had taken its place.
    set_current_resource_file(strings_ref);
    ASSERT_EQ(cm->supportFile.Open(P("Support.rsr"), 2, 0), noErr);
    EXPECT_TRUE(exists(user + "/Support.rsr"));
    int16_t ref = cm->supportFile.GetRefNum();
    ASSERT_NE(ref, -1);
    EXPECT_EQ(get_current_resource_file(), strings_ref);
    std::string path;
    ASSERT_TRUE(get_resource_file_path(ref, path));
    EXPECT_EQ(path, user + "/Support.rsr");
    cm->supportFile.Close();
    EXPECT_EQ(cm->supportFile.GetRefNum(), -1);
    EXPECT_FALSE(get_resource_file_path(ref, path));
    cm->supportFile.Close(); // closing again changes nothing

    // SetRefNum takes a reference from its owner, closing the old one when asked.
    int16_t first = open_resource_file_path(user + "/Support.rsr", fsRdPerm);
    // With false the item takes the new reference without closing its former one. The call below
    // passes true and -1, which closes the file and leaves the item empty.
    cm->pathLibrary.SetRefNum(first, false);
    EXPECT_EQ(cm->pathLibrary.GetRefNum(), first);
    cm->pathLibrary.SetRefNum(-1, true);
    EXPECT_FALSE(get_resource_file_path(first, path));
    set_current_resource_file(strings_ref);
}

TEST_F(ContentsManagerTest, MissingItemsAndCreatedPreferences) {
    ContentsManager* cm = init();
    // The file is in neither folder and the type is 0, so nothing is created and the item keeps no
    // reference.
    EXPECT_EQ(cm->paperLibrary.Open(P("Papers.pap"), 2, 0), fnfErr);
    EXPECT_EQ(cm->paperLibrary.GetRefNum(), -1);
    EXPECT_EQ(cm->trackerListFile.Open(P("Tracker.xml"), 2, 0), fnfErr);
    // Something of the item's name that is no file: found, but it cannot be opened.
    mkdir((user + "/Tracker.xml").c_str(), 0755);
    EXPECT_EQ(cm->trackerListFile.Open(P("Tracker.xml"), 2, 0), fnfErr);
    // The item records the place where the name was found even though the opening failed.
    EXPECT_EQ(found_path(cm->trackerListFile), user);
    // With a file type a missing item is created as an empty resource file in the user folder.
    ASSERT_EQ(cm->prefsFile.Open(P("Prefs.prf"), 2, four_cc("FSST")), noErr);
    int16_t ref = cm->prefsFile.GetRefNum();
    ASSERT_NE(ref, -1);
    OSType type = 0, creator = 0;
    ASSERT_TRUE(get_resource_file_type(ref, &type, &creator));
    EXPECT_EQ(type, four_cc("FSST"));
    EXPECT_EQ(creator, four_cc("RUVI"));
    EXPECT_TRUE(exists(user + "/Prefs.prf"));
    EXPECT_FALSE(exists(app + "/Prefs.prf"));
    cm->prefsFile.Close();
    set_current_resource_file(strings_ref);
}

TEST_F(ContentsManagerTest, BrushFolderIsCreatedEmptyInTheUserFolder) {
    // A plain file of the same name in the program folder: if the default were copied as for other
    // items, the user folder would get a file instead of a folder.
    write(app + "/Brushes", "never copied");
    ContentsManager* cm = init();
    ASSERT_EQ(cm->brushFolder.Open(P("Brushes"), 2, 0), noErr);
    struct stat st;
    ASSERT_EQ(stat((user + "/Brushes").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(found_path(cm->brushFolder), user);
    ASSERT_EQ(cm->brushFolder.Open(P("Brushes"), 2, 0), noErr); // found the second time
}

TEST_F(ContentsManagerTest, NamesFromOutsideMustBeOneName) {
    ContentsManager* cm = init();
    // This is one level above the user folder, exactly where "../secret.txt" would lead, so an
    // unchecked name would find a real file. It is written after init(), which makes the folder.
    write(root + "/data/Gessary Sparlite/Gessary/secret.txt", "outside the user folder");
    // The explicit length 3 keeps the zero byte inside the name; built from the literal alone, the
    // string would end after "a".
    const std::string refused[] = {"../secret.txt",        "sub/Colors.txt", "..", ".", "",
                                   std::string("a\0b", 3), "/etc/passwd"};
    // The four calls cover the separate ways a name is used: copying a default, creating a typed
    // file, making a folder and using the default location.
    for (const std::string& name : refused) {
        EXPECT_EQ(cm->colorSetFile.Open(P(name), 2, 0), bdNamErr) << name;
        EXPECT_EQ(cm->prefsFile.Open(P(name), 2, four_cc("FSST")), bdNamErr) << name;
        EXPECT_EQ(cm->brushFolder.Open(P(name), 2, 0), bdNamErr) << name;
        EXPECT_EQ(cm->colorSetFile.Open(P(name), 0, 0), bdNamErr) << name;
    }
    EXPECT_FALSE(exists(user + "/secret.txt"));
    EXPECT_EQ(cm->prefsFile.GetRefNum(), -1);
}

TEST_F(ContentsManagerTest, ItemNames) {
    // Init is not called: names come from the open resource file or, for "VedezOP.ini" and "Color
    // Profiles", which are in none of the lists, from the manager itself.
    ContentsManager* cm = ContentsManager::Instance();
    const struct {
        int item, form;
        const char* name;
    } cases[] = {
        {1, 0, "Prefs.prf"},    {1, 1, "Prefs"},        {1, 2, "Prefs.prf"},    {15, 1, "Brushes"},
        {15, 2, "Brushes"},     {16, 2, "Brushes Set"}, {19, 1, "VedezOP.ini"}, {21, 2, "Color Profiles"},
        {20, 1, "Tracker.xml"}, {7, 2, "Papers.pap"},   {17, 1, "Support"},
    };
    for (const auto& c : cases) {
        unsigned char name[256] = {};
        cm->GetItemName(name, c.item, c.form);
        EXPECT_EQ(pstring_text(name), c.name) << c.item << " form " << c.form;
    }
    // Item numbers without a name and forms outside 0 to 2 leave the caller's buffer untouched, so
    // callers must clear it beforehand. The 0xEE filling makes a write to the length byte visible.
    const struct {
        int item, form;
    } nothing[] = {{0, 2}, {22, 2}, {4, 2}, {5, 1}, {6, 1}, {11, 2}, {13, 2}, {1, 3}, {1, -1}};
    for (const auto& c : nothing) {
        unsigned char name[256];
        std::memset(name, 0xEE, sizeof name);
        cm->GetItemName(name, c.item, c.form);
        EXPECT_EQ(name[0], 0xEE) << c.item << " form " << c.form;
    }
}

TEST_F(ContentsManagerTest, ResetEmptiesTheUserFolder) {
    ContentsManager* cm = init();
    ASSERT_EQ(cm->colorSetFile.Open(P("Colors.txt"), 2, 0), noErr);
    write(user + "/Colors.txt", "edited by the user");
    mkdir((user + "/Brushes").c_str(), 0755);
    // A file inside the folder means the reset has to delete whole trees, not just files and empty
    // folders.
    write(user + "/Brushes/mine.brs", "x");
    ContentsManager::DeleteInstance();
    cm = init(true);
    EXPECT_FALSE(exists(user + "/Colors.txt"));
    EXPECT_FALSE(exists(user + "/Brushes"));
    EXPECT_TRUE(exists(user));
    ASSERT_EQ(cm->colorSetFile.Open(P("Colors.txt"), 2, 0), noErr);
    EXPECT_EQ(read(user + "/Colors.txt"), "colour set"); // copied afresh
}

TEST_F(ContentsManagerTest, UserFolderFailureIsReported) {
    // The per-user data folder cannot be made where a file stands in its way.
    write(root + "/data", "a file, not a folder");
    // Calls Init directly because the init() helper expects success. The program folder stays
    // usable after the failure; only the user folder answers 0.
    ContentsManager* cm = ContentsManager::Instance();
    EXPECT_NE(cm->Init(app_volume, app_folder, strings_ref, false), 0);
    EXPECT_EQ(cm->GetFolderVolume(2), 0);
    EXPECT_EQ(cm->GetFolderDirID(2), 0);
    EXPECT_EQ(cm->GetFolderDirID(0), app_folder);
}

TEST_F(ContentsManagerTest, PortfolioItemsHoldTheirLibrary) {
    ContentsManager* cm = init();
    ASSERT_EQ(cm->patternPortfolio->Open(P("Patterns.pat"), 2, 0), noErr);
    // Portfolio items hold a library record instead of a file reference. Setting the record
    // already held must not close it; after SetLibrary(nullptr), "first" must no longer be used.
    library_file* first = cm->patternPortfolio->GetLibrary();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pstring_text(first->name), "Patterns.pat");
    cm->patternPortfolio->SetLibrary(first); // the same record stays open
    EXPECT_TRUE(cm->patternPortfolio->GetLibrary()->is_open);
    cm->patternPortfolio->SetLibrary(nullptr); // closes the held record
    EXPECT_EQ(cm->nozzlePortfolio->Open(P("Nozzles.noz"), 2, 0), fnfErr);
    EXPECT_EQ(cm->nozzlePortfolio->GetLibrary(), nullptr);
}

TEST_F(ContentsManagerTest, ScriptLibraryIsCreatedOnlyWhenMissing) {
    ContentsManager* cm = init();
    // Mode 0 places the new library in the program folder, and unlike other items it is created
    // without a file type being passed.
    ASSERT_EQ(cm->scriptData->Open(P("Scripts.lib"), 0, 0), noErr);
    struct stat st;
    ASSERT_EQ(stat((app + "/Scripts.lib").c_str(), &st), 0);
    // The bitmap starts at 57344 and takes the last 8192 bytes: 57344 + 8192 = 65536.
    EXPECT_EQ(st.st_size, 65536);
    script_library* lib = open_script_library(P("Scripts.lib"), app_volume, app_folder, fsRdPerm);
    ASSERT_NE(lib, nullptr);
    script_library_header h;
    ASSERT_TRUE(get_script_library_header(lib, &h));
    EXPECT_EQ(h.capacity, 796);
    EXPECT_EQ(h.link_count, 3980);
    EXPECT_EQ(h.block_count, 1);
    EXPECT_EQ(h.bitmap_offset, 57344u);
    EXPECT_EQ(open_script_library(P("Scripts.lib"), app_volume, app_folder, fsRdPerm),
              lib);                               // the same record
    EXPECT_EQ(cm->scriptData->GetLibrary(), lib); // the palette's current library from now on
    // The item lets go of the record before it is closed, so it is not left pointing at a closed
    // library.
    cm->scriptData->SetLibrary(nullptr);
    close_script_library(lib);
    std::string bytes = read(app + "/Scripts.lib");
    // 796 is 0x031C, so the bytes at offsets 2 and 3 are 0x03 and 0x1C.
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 796 >> 8); // big-endian on disk
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 796 & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[57344]), 1);

    // A damaged library keeps its bytes: it is not replaced by an empty one.
    write(app + "/Broken.lib", "not a script library");
    // The result cannot tell a damaged library from a good one, so the test compares the bytes of
    // the file.
    ASSERT_EQ(cm->scriptData->Open(P("Broken.lib"), 0, 0), noErr); // the result is always 0
    EXPECT_EQ(read(app + "/Broken.lib"), "not a script library");
}

TEST_F(ContentsManagerTest, DamagedScriptLibrariesAreRefused) {
    ASSERT_EQ(create_script_library(app_volume, app_folder, P("Good.lib")), noErr);
    const std::string good = read(app + "/Good.lib");
    ASSERT_EQ(good.size(), 65536u);
    // Starts from the intact bytes on each call and overwrites Bad.lib, so a case has only its own
    // damage and does not inherit that of the one before.
    auto patched = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        std::string copy = good;
        for (uint8_t b : bytes)
            copy[offset++] = static_cast<char>(b);
        std::ofstream(app + "/Bad.lib", std::ios::binary) << copy;
    };
    // Values are big-endian and several sit just past a limit: 0x031D is 797 entries against a
    // capacity of 796, and 0xE001 is 57345, one byte after the true bitmap offset. A link table at
    // 0xE000 starts exactly on the bitmap.
    const struct {
        const char* what;
        size_t offset;
        std::initializer_list<uint8_t> bytes;
    } cases[] = {
        {"header area of 101 blocks", 6, {0, 101}},
        {"negative header area", 6, {0xFF, 0xFF}},
        {"no directory", 2, {0, 0}},
        {"more entries than the directory holds", 0, {0x03, 0x1D}},
        {"bitmap not at the end of the header area", 18, {0, 0, 0xE0, 0x01}},
        {"directory beyond the header area", 10, {0, 0, 0xFF, 0x00}},
        {"link table over the bitmap", 14, {0, 0, 0xE0, 0x00}},
    };
    for (const auto& c : cases) {
        patched(c.offset, c.bytes);
        EXPECT_EQ(open_script_library(P("Bad.lib"), app_volume, app_folder, fsRdPerm), nullptr) << c.what;
    }
    // The unpatched file still opens, which shows that the refusals above come from the changed
    // fields.
    script_library* lib = open_script_library(P("Good.lib"), app_volume, app_folder, fsRdWrPerm);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->permission, fsRdWrPerm);
    close_script_library(lib);
    EXPECT_EQ(open_script_library(P("../Good.lib"), app_volume, app_folder, fsRdPerm), nullptr);
}

// The program's own resource file names every item the manager asks for.
TEST(ContentsManagerResources, ProgramResourcesNameEveryItem) {
    int16_t ref =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(ref, -1);
    ContentsManager* cm = ContentsManager::Instance();
    // Leaves out 4, 5, 6, 11 and 13, the numbers in this range for which the manager has no name.
    for (int item : {1, 2, 3, 7, 8, 9, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21}) {
        for (int form : {1, 2}) {
            // Cleared first: an item without a name leaves the buffer alone, so its length stays 0
            // and the check fails.
            unsigned char name[256] = {};
            cm->GetItemName(name, item, form);
            EXPECT_GT(name[0], 0) << "item " << item << " form " << form;
            EXPECT_TRUE(is_single_component_name(name)) << "item " << item;
        }
    }
    // The names of folders, which do not come through GetItemName: the two levels of the user
    // folder, the plug-in support folder and the dialog folder.
    const struct { int16_t list, index; } folders[] = {{400, 223}, {400, 224}, {3, 64}, {1003, 2}};
    for (const auto& f : folders) {
        Str255 name;
        get_indexed_pstring(name, f.list, f.index);
        EXPECT_TRUE(is_single_component_name(name)) << f.list << "/" << f.index;
    }
    // There is no fixture to do this here; a left-over instance would be met by whichever test
    // runs next in the same process.
    ContentsManager::DeleteInstance();
    close_resource_file(ref);
}

} // namespace

// Key sets of the shortcut manager in a preferences file of the test's own: the factory set and the first
// user set written from the current table, the selected user set loaded, damaged stored sets and
// selections, the shortcut text file exported and imported, single bindings, the keys declared to the
// window layer and the bars whose menus come and go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppShell/menu_guids.h"
#include "Base/byte_fields.h"
#include "Base/command_guids.h"
#include "Controls/contents_manager.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_command_keys.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Runs the one global shortcut manager against a throwaway preferences file and compares the
// stored bytes, the current table and the exported text with expected values. Resource type 'SCKD'
// holds the factory set, 'SCKT' the user sets and 'SCKS' the selected set's id. The fixture makes
// an empty table "keys" current, and add_shortcut and SetShortcut then work on whichever table is
// current. Tests plant stored data with put, read it back with stored, and build it from record
// and join. The later tests without the fixture share the same manager and menu bar, so they undo
// their own changes.
constexpr ResType kFactory = four_cc("SCKD"), kUserSet = four_cc("SCKT"), kSelection = four_cc("SCKS");

// Builds one stored binding: a GUID field of fixed width, then the value in little-endian order.
// Bytes not written stay 0xEE, so a reader that runs past the GUID's terminator picks up garbage
// instead of zeros. A longer GUID is cut to the field.
std::vector<uint8_t> record(const std::string& guid_field, uint32_t value) {
    std::vector<uint8_t> r(kShortcutRecordSize, 0xEE);
    std::memcpy(r.data(), guid_field.data(), std::min<size_t>(guid_field.size(), kShortcutGuidField));
    le_put32(r.data() + kShortcutGuidField, value);
    return r;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The terminator is added explicitly because record copies only the string's own characters;
// leaving it out is how a test makes an unterminated GUID.
std::string with_zero(const char* guid) {
    return std::string(guid) + '\0';
}

class KeySetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        strings_ref = open_resource_file_path(
            std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        ASSERT_GT(strings_ref, 0);
        folder = "/tmp/key_set_test_" + std::to_string(getpid());
        prefs_path = folder + "_prefs.rsr";
        // Clears away a file left by a run that ended before TearDown, since a process id can come
        // round again.
        std::remove(prefs_path.c_str());
        ASSERT_EQ(create_resource_file_path(prefs_path, 0x70726566, 0x52555649), noErr);
        prefs_ref = open_resource_file_path(prefs_path, fsRdWrPerm);
        ASSERT_NE(prefs_ref, -1);
        ContentsManager::Instance()->prefsFile.SetRefNum(prefs_ref, false);
        // The strings file, not the preferences file, is current when a test starts. The manager
        // therefore has to switch files by itself and switch back, which StoredSetsAndSelections
        // checks.
        set_current_resource_file(strings_ref);
        manager().CreateTable("keys");
    }
    void TearDown() override {
        manager().DeleteTables();
        // The preferences reference is withdrawn before the file is closed, so the contents
        // manager does not keep the number of a closed file.
        ContentsManager::Instance()->prefsFile.SetRefNum(-1, false);
        close_resource_file(prefs_ref);
        close_resource_file(strings_ref);
        std::remove(prefs_path.c_str());
    }
    static ShortcutManager& manager() { return get_shortcut_manager(); }
    // Dereferences without a check: call it only while a table is current, not after SelectTable
    // with an unknown id, when CurrentTable is null. The reference follows the live table, so copy
    // it to keep an earlier state.
    static const ShortcutTable& table() { return *manager().CurrentTable(); }

    // The stored bytes of a resource of the preferences file and its name; false when it is missing.
    bool stored(ResType type, int16_t id, std::vector<uint8_t>* bytes, std::string* name = nullptr) {
        // The preferences file is made current for the lookup and the earlier file is put back
        // afterwards, so that reading does not disturb what a test says about the current file.
        // When the resource is missing, bytes and name stay as they were.
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(prefs_ref);
        Handle h = get_current_file_resource(type, id);
        if (h) {
            bytes->assign(reinterpret_cast<uint8_t*>(*h),
                          reinterpret_cast<uint8_t*>(*h) + get_handle_size(h));
            Str255 n{};
            int16_t got_id = 0;
            ResType got_type = 0;
            get_resource_info(h, &got_id, &got_type, n);
            if (name) *name = pstring_text(n);
            release_resource(h);
        }
        set_current_resource_file(saved);
        return h != nullptr;
    }
    void put(ResType type, int16_t id, const std::vector<uint8_t>& bytes) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(prefs_ref);
        // An older resource of the same type and id goes first, so the rows of a table-driven test
        // can each plant their own version.
        if (Handle old = get_current_file_resource(type, id)) delete_resource(old);
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        // An empty vector may have a null data pointer, so the copy is skipped; the resource is
        // still added with no bytes.
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        release_resource(h);
        set_current_resource_file(saved);
    }

    int16_t strings_ref = -1, prefs_ref = -1;
    std::string folder, prefs_path;
};

TEST_F(KeySetTest, FactoryAndFirstUserSetAreWrittenFromTheCurrentTable) {
    add_shortcut(kShortcutCommandBit | 'z', kGuidEditUndo);
    add_shortcut(0x7A10, kGuidFileQuit);
    manager().SaveFactoryTable();
    // Records are stored in ascending order of value, not in the order of adding: 0x7A10 comes
    // before Ctrl+Z, which is 0x1000000 plus 0x7A, or 0x100007A.
    const std::vector<uint8_t> expected =
        join({record(with_zero(kGuidFileQuit), 0x7A10), record(with_zero(kGuidEditUndo), 0x100007A)});
    std::vector<uint8_t> bytes;
    std::string name;
    ASSERT_TRUE(stored(kFactory, 1, &bytes, &name));
    EXPECT_EQ(name, "Factory");
    ASSERT_EQ(bytes.size(), 2u * kShortcutRecordSize);
    for (size_t i : {size_t(0), size_t(kShortcutRecordSize)}) {
        // Only the GUID up to its terminator and the value at offset 64 are compared; the padding
        // between them is left open, so the 0xEE filler of the expected records does not matter.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[i])),
                  std::string(reinterpret_cast<const char*>(&expected[i])));
        EXPECT_EQ(le_get32(&bytes[i + 64]), le_get32(&expected[i + 64]));
    }
    ASSERT_TRUE(stored(kUserSet, 1, &bytes, &name));
    EXPECT_EQ(name, "My Shortcuts");

    // The next start rewrites the factory set and keeps the user's.
    manager().SetShortcut(kShortcutCommandBit | 'z', kGuidFileSave);
    manager().SaveKeySet(1);
    // Creating a table under an id already in use starts it empty, as at a fresh start of the
    // program. The factory set then shrinks to one record while the user set keeps two.
    manager().CreateTable("keys");
    add_shortcut(kShortcutCommandBit | 's', kGuidFileSave);
    manager().SaveFactoryTable();
    ASSERT_TRUE(stored(kFactory, 1, &bytes));
    EXPECT_EQ(bytes.size(), size_t(kShortcutRecordSize));
    ASSERT_TRUE(stored(kUserSet, 1, &bytes, &name));
    EXPECT_EQ(name, "My Shortcuts") << "saving keeps the set's name";
    EXPECT_EQ(bytes.size(), 2u * kShortcutRecordSize);
}

TEST_F(KeySetTest, NothingIsWrittenForAnEmptyOrMissingTable) {
    std::vector<uint8_t> bytes;
    manager().SaveFactoryTable();
    EXPECT_FALSE(stored(kFactory, 1, &bytes));
    EXPECT_FALSE(stored(kUserSet, 1, &bytes));
    // Selecting an unknown id leaves no current table. From here on, bindings, saves, export and
    // import have to do nothing and report it by null, false, -1 or an empty string.
    manager().SelectTable("no such table");
    add_shortcut('a', kGuidFileQuit);
    manager().SetShortcut('b', kGuidFileQuit);
    manager().SaveFactoryTable();
    manager().SaveKeySet(3);
    EXPECT_FALSE(stored(kFactory, 1, &bytes));
    EXPECT_FALSE(stored(kUserSet, 3, &bytes));
    EXPECT_EQ(manager().BuildTableBlock(), nullptr);
    EXPECT_EQ(manager().CommandForShortcut('b'), "");
    const std::string path = folder + "_none.txt";
    EXPECT_FALSE(manager().ExportTable(path.c_str()));
    EXPECT_EQ(manager().ImportTable(path.c_str(), reinterpret_cast<const unsigned char*>("\x01x")), -1);
    // The selection names set 2 and that set exists, so the missing table is the only reason for
    // nothing to load.
    put(kSelection, 1, {2, 0});
    put(kUserSet, 2, record(with_zero(kGuidFileQuit), 'q'));
    manager().LoadSavedKeySet(); // no table to load into: nothing happens
    EXPECT_EQ(manager().CurrentTable(), nullptr);
}

// Each row: the 'SCKS' selection and the 'SCKT' 2 it may select (absent when empty), and the table after
// loading over a table that binds Ctrl+S to Save.
TEST_F(KeySetTest, StoredSetsAndSelections) {
    struct row {
        const char* what;
        std::vector<uint8_t> selection;
        std::vector<uint8_t> set;
        ShortcutTable after;
    };
    // What the table holds before each load; a row expects it back when its selection leads to no
    // set.
    const ShortcutTable untouched{{kShortcutCommandBit | 's', kGuidFileSave}};
    // The selection is a 16-bit id in little-endian order, so {2, 0} means set 2.
    const std::vector<uint8_t> two{2, 0};
    // A set that is found replaces the whole table, even when it yields no binding. A selection
    // that leads nowhere leaves the table alone. 67 bytes are one short of the 64-byte GUID plus
    // the 4-byte value, so they hold no record. {0xFE, 0xFF} reads as -2. One byte is too short
    // for an id, although set 2 is there to be found.
    const row rows[] = {
        {"a selected set replaces the bindings",
         two,
         join({record(with_zero(kGuidFileQuit), 'q'), record(with_zero(kGuidEditUndo), 'u')}),
         {{'q', kGuidFileQuit}, {'u', kGuidEditUndo}}},
        {"the first record of a value wins",
         two,
         join({record(with_zero(kGuidFileQuit), 'q'), record(with_zero(kGuidEditUndo), 'q')}),
         {{'q', kGuidFileQuit}}},
        {"100 bytes hold one record",
         two,
         [] {
             auto r = record(with_zero(kGuidFileQuit), 'q');
             // The 32 bytes after the first 68-byte record are filled with 'A'. They are too few
             // for a second record and have to be ignored, not read beyond their end.
             r.resize(100, 0x41);
             return r;
         }(),
         {{'q', kGuidFileQuit}}},
        {"a GUID without a terminator in its 64 bytes binds nothing",
         two,
         join({record(std::string(64, 'A'), 'a'), record(with_zero(kGuidEditUndo), 'u')}),
         {{'u', kGuidEditUndo}}},
        {"a GUID ending at byte 63 is whole",
         two,
         record(std::string(63, 'B') + '\0', 'b'),
         {{'b', std::string(63, 'B')}}},
        {"an empty set empties the table", two, std::vector<uint8_t>(67, 0), {}},
        {"a set of no bytes empties the table", two, {}, {}},
        {"a one-byte selection selects nothing", {2}, record(with_zero(kGuidFileQuit), 'q'), untouched},
        {"an empty selection selects nothing", {}, record(with_zero(kGuidFileQuit), 'q'), untouched},
        {"a selection of a missing set changes nothing",
         {7, 0},
         record(with_zero(kGuidFileQuit), 'q'),
         untouched},
        {"a negative selection finds no set", {0xFE, 0xFF}, record(with_zero(kGuidFileQuit), 'q'), untouched},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from the same single Ctrl+S binding, so nothing carries over from the
        // row before.
        manager().CreateTable("keys");
        add_shortcut(kShortcutCommandBit | 's', kGuidFileSave);
        put(kSelection, 1, r.selection);
        put(kUserSet, 2, r.set);
        manager().LoadSavedKeySet();
        EXPECT_EQ(table(), r.after);
        EXPECT_EQ(get_current_resource_file(), strings_ref) << "the current resource file comes back";
    }
}

TEST_F(KeySetTest, RestoreFactorySetAndSingleBindings) {
    add_shortcut('a', kGuidFileQuit);
    manager().SaveFactoryTable();
    // The stored factory set keeps 'a' bound to Quit while the live table changes, so restoring
    // has to bring back the old command and also drop anything added since.
    manager().SetShortcut('a', kGuidEditUndo);
    manager().SetShortcut('b', kGuidFileSave);
    EXPECT_EQ(manager().CommandForShortcut('a'), kGuidEditUndo) << "set replaces a binding";
    manager().RemoveShortcut('b');
    // 'z' was not bound; removing it has to be harmless.
    manager().RemoveShortcut('z');
    EXPECT_EQ(manager().CommandForShortcut('b'), "");
    manager().RestoreFactorySet();
    EXPECT_EQ(table(), (ShortcutTable{{'a', kGuidFileQuit}}));
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(KeySetTest, ExportedSetImportsBackEqual) {
    add_shortcut(0x7A10, kGuidFileQuit);
    add_shortcut(kShortcutCommandBit | kShortcutShiftBit | 's', kGuidFileSave);
    add_shortcut(kShortcutControlBit | kShortcutOptionBit | 0x757F, kGuidEditUndo);
    // A copy, because table() refers to the current table and CreateTable below replaces its
    // contents.
    const ShortcutTable before = table();
    const std::string path = folder + "_keys.txt";
    // The export goes over a file that already has text, so leftovers of the old contents would
    // show in the comparison.
    std::ofstream(path) << "an older file";
    ASSERT_TRUE(manager().ExportTable(path.c_str()));
    const std::string text = read_all(path);
    // One line per binding, ordered by value and written in decimal: 0x7A10 is 31248, and
    // Ctrl+Shift+S is 0x1000000 + 0x2000000 + 0x73 = 50331763.
    EXPECT_EQ(text, std::string(kGuidFileQuit) + ",31248\n" + kGuidFileSave + ",50331763\n" + kGuidEditUndo +
                        ",402683263\n");
    manager().CreateTable("keys");
    // A Pascal string: the first byte is the length, 8. The hex escape ends by itself because 'I'
    // is not a hex digit; a name starting with A to F would be swallowed into it.
    const unsigned char name[] = "\x08Imported";
    const int16_t id = manager().ImportTable(path.c_str(), name);
    ASSERT_GE(id, 128);
    EXPECT_EQ(table(), before);
    std::vector<uint8_t> bytes;
    std::string stored_name;
    ASSERT_TRUE(stored(kUserSet, id, &bytes, &stored_name));
    EXPECT_EQ(stored_name, "Imported");
    // Import fills the current table and also stores the set. Emptying the table first shows that
    // LoadKeySet rebuilds it from the stored copy alone.
    manager().CreateTable("keys");
    manager().LoadKeySet(id);
    EXPECT_EQ(table(), before);
    ASSERT_TRUE(manager().ExportTable(path.c_str()));
    EXPECT_EQ(read_all(path), text);
    // A second import takes another id.
    EXPECT_NE(manager().ImportTable(path.c_str(), name), id);
    std::remove(path.c_str());
    EXPECT_EQ(manager().ImportTable(path.c_str(), name), -1) << "a missing file";
    EXPECT_EQ(table(), before) << "leaves the table alone";
    EXPECT_EQ(manager().ImportTable(nullptr, name), -1);
}

TEST_F(KeySetTest, ImportSkipsLinesThatAreNotBindings) {
    // Nearly all lines bind the same command but carry different numbers, so the numbers left in
    // the table tell which lines were accepted. The two spellings of 0xFFFFFFFF share one entry.
    const std::string q = kGuidFileQuit;
    const std::string lines[] = {
        q + ",97",                                 // kept
        q + ",98 and words after",                 // kept: what follows the number is not read
        q + ", 99",                                // kept: space before the number
        q + ",-1",                                 // kept as 0xFFFFFFFF
        q + ",4294967295",                         // the same value: the first line wins
        q + ",4294967296",                         // past 32 bits
        q + ",99999999999999999999999",            // far past 32 bits
        q + ",-2147483649",                        // below the smallest 32-bit number
        q + ",",                                   // no number
        q + ",x1",                                 // not a number
        "SHORT,100",                               // the word runs on past the comma: no comma after it
        "SHORT ,100",                              // white space before the comma
        q + "X,101",                               // 37 characters: no comma after 36
        q + " 102",                                // no comma
        "",                                        // empty
        std::string(600, 'x') + "\n" + q + ",103", // the tail of an over-long line is not a line; the next is
    };
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    const std::string path = folder + "_import.txt";
    // Binary mode keeps the line ends exactly as built.
    std::ofstream(path, std::ios::binary) << text;
    const unsigned char name[] = "\x01x";
    ASSERT_GE(manager().ImportTable(path.c_str(), name), 128);
    EXPECT_EQ(table(), (ShortcutTable{{97, q}, {98, q}, {99, q}, {0xFFFFFFFFu, q}, {103, q}}));
    std::remove(path.c_str());
}

TEST_F(KeySetTest, ALongLineEndingInABindingIsNotRead) {
    const std::string path = folder + "_long.txt";
    // After the 511 spaces comes what would be a perfectly good line of its own. A reader that
    // takes 511 characters at a time and treats the rest as a new line would bind 104; only the
    // separate second line may count.
    std::ofstream(path, std::ios::binary) << std::string(511, ' ') << kGuidFileQuit << ",104\n"
                                          << kGuidEditUndo << ",105\n";
    const unsigned char name[] = "\x01x";
    ASSERT_GE(manager().ImportTable(path.c_str(), name), 128);
    EXPECT_EQ(table(), (ShortcutTable{{105, kGuidEditUndo}}));
    std::remove(path.c_str());
}

TEST(ShortcutTables, SelectingATableDeclaresItsCtrlAltKeys) {
    ShortcutManager& m = get_shortcut_manager();
    m.CreateTable("declared");
    // Only values with both the command and the option bit are declared, so 'j' and 'm' below stay
    // out. The shift bit does not prevent it but makes the value larger, which puts B after K.
    add_shortcut(kShortcutCommandBit | kShortcutOptionBit | 'k', kGuidFileQuit);
    add_shortcut(kShortcutCommandBit | kShortcutOptionBit | kShortcutShiftBit | 'b', kGuidFileQuit);
    add_shortcut(kShortcutCommandBit | 'j', kGuidFileQuit);
    add_shortcut(kShortcutOptionBit | 'm', kGuidFileQuit);
    m.CreateTable("other");
    // Plants a key that no table holds. It has to vanish on the next SelectTable, which shows that
    // selecting replaces the declared keys instead of adding to them.
    declare_command_option_key('X', 1);
    m.SelectTable("declared");
    EXPECT_EQ(declared_command_option_keys(), (std::vector<uint8_t>{'K', 'B'})) << "in ascending value";
    m.SelectTable("other");
    EXPECT_TRUE(declared_command_option_keys().empty());
    m.DeleteTables();
}

TEST(ShortcutTables, DisplayTextCarriesTheModifiers) {
    // The names of keys such as Space come from this resource file, so it has to be open while the
    // rows run.
    const int16_t ref =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(ref, 0);
    struct row {
        uint32_t value;
        const char* text;
    };
    // The command bit is shown as Ctrl and the option bit as Alt. The control bit adds no text, so
    // the last row is a bare A.
    const row rows[] = {
        {kShortcutCommandBit | kShortcutShiftBit | 's', "Ctrl+Shift+S"},
        {0x7A10, "F1"},
        {kShortcutOptionBit | kShortcutCommandBit | 0x3120, "Ctrl+Alt+Space"},
        {kShortcutControlBit | 'a', "A"},
    };
    for (const row& r : rows) {
        unsigned char out[256] = {};
        shortcut_display_text(r.value, out);
        EXPECT_EQ(pstring_text(out), r.text);
    }
    close_resource_file(ref);
}

TEST(CommandBars, MenusOfABarLeaveAndJoinTheMenuBar) {
    // An added bar is not taken back at the end, so a repeated run in the same process needs fresh
    // GUIDs. The counter is added to a 12-digit number, which keeps the last group at full length:
    // the first run gives 100000000001.
    static int runs = 0;
    const std::string bar_guid = "DDDDDDDD-0000-0000-0000-" + std::to_string(100000000000 + ++runs);
    const std::string menu_guid = "EEEEEEEE-0000-0000-0000-" + std::to_string(100000000000 + runs);
    auto* bar = new CommandBar;
    bar->guid = bar_guid;
    // The first item has no menu registered; removing and inserting the bar's menus has to pass
    // over it and still reach the second.
    bar->items = {"no menu for this item", menu_guid};
    add_command_bar(bar);
    // A null bar has to be tolerated.
    add_command_bar(nullptr);
    const unsigned char title[] = "\x04Test";
    MenuHandle menu = create_menu(612, title);
    ASSERT_NE(menu, nullptr);
    set_menu_for_guid(menu_guid, menu);
    insert_menu(menu, 0);
    // Taken with the test menu on the bar, so the checks work whatever other menus are there.
    const int16_t count = count_bar_menus();
    remove_command_bar_menus("no such bar");
    EXPECT_EQ(count_bar_menus(), count);
    remove_command_bar_menus(bar_guid);
    EXPECT_EQ(count_bar_menus(), count - 1);
    insert_command_bar_menus(bar_guid);
    ASSERT_EQ(count_bar_menus(), count);
    // Menus that join again go to the end of the bar.
    EXPECT_EQ(get_bar_menu(count - 1), menu);
    // The GUID lets go of the menu before the menu leaves the bar, so later lookups do not find
    // it.
    set_menu_for_guid(menu_guid, nullptr);
    remove_menu(menu);
}

// The brush lab's bars and table, as the data file names them; no other test of this program uses them.
TEST(CommandBars, TheBrushLabSwapsMenusAndKeys) {
    const std::string program_menu = "FFFFFFFF-0000-0000-0000-000000000001";
    const std::string lab_menu = "FFFFFFFF-0000-0000-0000-000000000002";
    add_command_bar(new CommandBar{kGuidMenuBar, {program_menu}, {}, {}, {}});
    add_command_bar(new CommandBar{kGuidBrushLabMenuBar, {lab_menu}, {}, {}, {}});
    ShortcutManager& m = get_shortcut_manager();
    m.CreateTable(kGuidBrushLabKeys);
    add_shortcut('l', kGuidEditUndo);
    // The program's table is created last and is therefore current, as it would be before the lab
    // opens.
    m.CreateTable(kGuidProgramKeys);
    add_shortcut('p', kGuidFileQuit);
    const unsigned char program_title[] = "\x07Program", lab_title[] = "\x03Lab";
    MenuHandle program = create_menu(613, program_title), lab = create_menu(614, lab_title);
    ASSERT_TRUE(program && lab);
    set_menu_for_guid(program_menu, program);
    set_menu_for_guid(lab_menu, lab);
    // Only the program's menu goes on the bar at first; the lab's menu is registered but stays off
    // until the switch.
    insert_menu(program, 0);
    const int16_t count = count_bar_menus();
    auto on_bar = [&](MenuHandle menu) {
        for (int16_t i = 0; i < count_bar_menus(); ++i)
            if (get_bar_menu(i) == menu) return true;
        return false;
    };

    // Entering the lab takes the program's menus off, puts the lab's on and selects the lab's key
    // table. One menu leaves and one joins, so the count stays the same, and 'p' is no longer
    // bound.
    switch_brush_lab_command_bars(true);
    EXPECT_FALSE(on_bar(program));
    EXPECT_TRUE(on_bar(lab));
    EXPECT_EQ(count_bar_menus(), count);
    EXPECT_EQ(m.CommandForShortcut('l'), kGuidEditUndo);
    EXPECT_EQ(m.CommandForShortcut('p'), "");

    // Leaving has to reverse both swaps. The program's table was only deselected, so its binding
    // is still there.
    switch_brush_lab_command_bars(false);
    EXPECT_TRUE(on_bar(program));
    EXPECT_FALSE(on_bar(lab));
    EXPECT_EQ(m.CommandForShortcut('p'), kGuidFileQuit);
    EXPECT_EQ(m.CommandForShortcut('l'), "");

    set_menu_for_guid(program_menu, nullptr);
    set_menu_for_guid(lab_menu, nullptr);
    // Only the program's menu is on the bar by now; the lab's left with the switch back.
    remove_menu(program);
    m.DeleteTables();
}

} // namespace

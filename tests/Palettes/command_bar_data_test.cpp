// The command-bar data file read into the shortcut manager: key names and key texts, bars with their
// marked items, flyout records, tables and key sequences; values too long for their fields refused, a key
// whose text the reader hands over in two pieces joined, and documents that do not parse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "Base/command_guids.h"
#include "Palettes/command_bar_data.h"
#include "Palettes/shortcut_keys.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

// The first 36 characters are a real command's GUID, so a reader that cut the text to its field
// would bind or list File Quit instead of dropping it, and the rows using this value would show
// it.
const std::string kLongGuid = std::string(kGuidFileQuit) + "X"; // 37 characters

// The value has the key code in its high byte and the character in its low byte: VK_SPACE gives
// 0x3120, key code 0x31 and character 0x20. A text of one plain character gives its own code with
// no key code, "a" being 0x61. Names match exactly, so a wrong case, a missing prefix or an
// unlisted name gives 0, as does empty text.
TEST(KeyNames, KeyTextsGiveTheLowBitsOfAShortcut) {
    get_shortcut_manager(); // fills the key names
    struct row {
        const char* text;
        uint32_t value;
    };
    const row rows[] = {
        {"VK_F1", 0x7A10},
        {"VK_F5", 0x6010},
        {"VK_F12", 0x6F10},
        {"VK_SPACE", 0x3120},
        {"VK_DELETE", 0x757F},
        {"VK_NUMLOCK", 0x471B},
        {"VK_TAB", 0x3009},
        {"VK_RIGHT", 0x7C1D},
        {"vk_f1", 0},
        {"F1", 0},
        {"VK_F13", 0},
        {"a", 0x61},
        {"A", 0x41},
        {"=", 0x3D},
        {"", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(key_text_value(r.text, std::string(r.text).size()), r.value);
    }
    // Stored with the key code low and the character high.
    ASSERT_NE(find_key_name("VK_F1"), nullptr);
    // The two bytes are the other way round from what key_text_value returns: 0x107A here becomes
    // 0x7A10 there.
    EXPECT_EQ(*find_key_name("VK_F1"), 0x107A);
    EXPECT_EQ(find_key_name("VK_F1 "), nullptr);
    EXPECT_EQ(find_key_name(nullptr), nullptr);
}

// Each run of the parser gets GUIDs of its own: bars and flyout records live as long as the process.
std::string unique_guid(int n) {
    // The counter grows with each call, so two calls with the same n still differ. A first call
    // with n = 1 gives AAAAAAAA-BBBB-CCCC-0001-000000000001. That is exactly 36 characters, the
    // longest the reader accepts; an n above 9999 would make it longer and have it refused.
    static int runs = 0;
    char text[40];
    std::snprintf(text, sizeof text, "AAAAAAAA-BBBB-CCCC-%04d-%012d", n, ++runs);
    return text;
}

// Takes the text through a real file, as the parser reads from a TQXFile. The process ID in the
// name keeps test processes running side by side from overwriting each other's document.
bool parse_text(const std::string& xml) {
    const std::string path = "/tmp/command_bar_test_" + std::to_string(getpid()) + ".xml";
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the file is opened for reading. Binary mode keeps them unchanged.
    std::ofstream(path, std::ios::binary) << xml;
    TQXFile* file = TQXFile::Create();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function returning bool.
    EXPECT_EQ(file->SetPath(path.c_str()), 0);
    file->SetPermission(1);
    EXPECT_EQ(file->Open(), 0);
    // The result is held back so that the file is closed, released and removed whether or not the
    // document parsed.
    const bool ok = parse_command_bar_file(file);
    file->Close();
    file->Release();
    std::remove(path.c_str());
    return ok;
}

// The shortcut manager is shared by the whole process, so tables left by one test would still be
// there in the next.
class CommandBarDataTest : public ::testing::Test {
  protected:
    void TearDown() override { get_shortcut_manager().DeleteTables(); }
    // Looks up the current table at each call and follows the pointer unchecked, so a table must
    // exist. Call it again after switching tables.
    static const ShortcutTable& table() { return *get_shortcut_manager().CurrentTable(); }
};

TEST_F(CommandBarDataTest, BarsItemDataAndKeys) {
    const std::string bar = unique_guid(1), flyout = unique_guid(2), command = unique_guid(3);
    const std::string xml = "<?xml version=\"1.0\"?><root>"
                            "<commandBarData guid=\"" +
                            bar +
                            "\">"
                            "<item guidRef=\"" +
                            std::string(kGuidFileQuit) +
                            "\"/>"
                            "<item guidRef=\"" +
                            kGuidEditUndo +
                            "\" os=\"mac\" customizable=\"false\"/>"
                            "<item guidRef=\"" +
                            kGuidEditUndo +
                            "\" customizable=\"yes\"/>"
                            "<item guidRef=\"" +
                            kGuidProgramKeys +
                            "\" customizable=\"True\" readonly=\"true\" indent=\"true\"/>"
                            "<item guidRef=\"" +
                            kGuidFileQuit +
                            "\" readonly=\"yes\" indent=\"1\" extra=\"x\"/>"
                            "<unknown guid=\"" +
                            kGuidFileQuit +
                            "\"/>"
                            "</commandBarData>"
                            "<itemData guid=\"" +
                            command + "\" flyoutBarRef=\"" + flyout +
                            "\"/>"
                            "<table tableID=\"first\"/>"
                            "<keySequence itemRef=\"" +
                            kGuidEditUndo +
                            "\"><key cmd=\"true\">z</key></keySequence>"
                            "<table tableID=\"second\"/>"
                            "<keySequence itemRef=\"" +
                            kGuidFileQuit +
                            "\"><key>VK_F1</key></keySequence>"
                            "<table tableID=\"second\"/>"
                            "<keySequence itemRef=\"" +
                            kGuidEditUndo +
                            "\"><key cmd=\"true\">a</key></keySequence>"
                            "<keySequence itemRef=\"" +
                            kGuidFileQuit +
                            "\"><key shift=\"true\">VK_F5</key></keySequence>"
                            "<keySequence itemRef=\"" +
                            kGuidProgramKeys +
                            "\"><key cmd=\"true\">a</key></keySequence>"
                            "<keySequence itemRef=\"" +
                            kGuidFileQuit +
                            "\"><key alt=\"true\" ctrl=\"true\" cmd=\"yes\">VK_F9</key></keySequence>"
                            "<keySequence itemRef=\"" +
                            kGuidEditUndo +
                            "\"><key shift=\"true\">NOT_A_KEY</key></keySequence>"
                            "</root>";
    ASSERT_TRUE(parse_text(xml));
    const CommandBar* b = get_shortcut_manager().FindCommandBar(bar);
    ASSERT_NE(b, nullptr);
    // Items keep document order and repeats: File Quit is listed twice. The element named unknown
    // adds nothing, though it carries a GUID.
    EXPECT_EQ(b->items,
              (std::vector<std::string>{kGuidFileQuit, kGuidEditUndo, kGuidProgramKeys, kGuidFileQuit}))
        << "the mac item is left out";
    // Just the exact text "true" counts as true, so "True" marks the program keys item as not
    // customizable. File Quit has no such attribute and stays customizable.
    EXPECT_EQ(b->not_customizable, (std::set<std::string>{kGuidEditUndo, kGuidProgramKeys}));
    // File Quit's readonly="yes" and indent="1" are not "true" either, so neither set holds it.
    EXPECT_EQ(b->read_only, (std::set<std::string>{kGuidProgramKeys}));
    EXPECT_EQ(b->indented, (std::set<std::string>{kGuidProgramKeys}));
    const CommandItemData* item = find_command_by_guid(command);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->flyout_bar, flyout);

    // The second "second" replaced the first with its F1; the last table stays current.
    EXPECT_EQ(table(), (ShortcutTable{{0x1000061, kGuidEditUndo},
                                      {0x2006010, kGuidFileQuit},
                                      {0x2000000, kGuidEditUndo},
                                      {0x18006510, kGuidFileQuit}}));
    // Selecting by ID brings back the earlier table with its own binding: the command bit
    // 0x1000000 plus "z", 0x7A.
    get_shortcut_manager().SelectTable("first");
    EXPECT_EQ(table(), (ShortcutTable{{0x100007A, kGuidEditUndo}}));
}

// Each row is a document and what it leaves in the table and the bars.
TEST_F(CommandBarDataTest, DamagedDocuments) {
    struct row {
        const char* what;
        // A function rather than a string, because the bar's GUID is made afresh for each row when
        // it runs.
        std::function<std::string(const std::string& bar)> xml;
        bool parses;
        ShortcutTable bindings;
        std::vector<std::string> bar_items; // empty: no bar of that GUID
    };
    const std::string q = kGuidFileQuit, u = kGuidEditUndo, l = kLongGuid;
    // The command modifier is set on every key made here, so a binding is 0x1000000 plus the
    // character: "w" gives 0x1000077.
    auto key = [](const std::string& ref, const std::string& text) {
        return "<keySequence itemRef=\"" + ref + "\"><key cmd=\"true\">" + text + "</key></keySequence>";
    };
    const row rows[] = {
        {"a GUID reference over 36 characters binds nothing",
         [&](const std::string&) { return "<r><table tableID=\"t\"/>" + key(l, "q") + key(q, "w") + "</r>"; },
         true,
         {{0x1000077, q}},
         {}},
        {"an item over 36 characters is left out of its bar",
         [&](const std::string& bar) {
             return "<r><commandBarData guid=\"" + bar + "\"><item guidRef=\"" + l + "\"/><item guidRef=\"" +
                    q + "\"/></commandBarData><table tableID=\"t\"/></r>";
         },
         true,
         {},
         {q}},
        {"a table ID over 36 characters takes its key sequences with it",
         [&](const std::string&) {
             // The refused table does not let its keys fall into the one before it: "t" stays
             // current with "q" alone, and "u" is not added to it.
             return "<r><table tableID=\"t\"/>" + key(q, "q") + "<table tableID=\"" + l + "\"/>" +
                    key(u, "u") + "</r>";
         },
         true,
         {{0x1000071, q}},
         {}},
        {"a bar GUID over 36 characters drops the bar",
         [&](const std::string&) {
             return "<r><commandBarData guid=\"" + l + "\"><item guidRef=\"" + q +
                    "\"/></commandBarData><table tableID=\"t\"/></r>";
         },
         true,
         {},
         {}},
        {"a key text over 22 characters is refused",
         [&](const std::string&) {
             // The text is refused whole, not cut to a prefix, and its sequence binds nothing. The
             // next sequence is read as usual.
             return "<r><table tableID=\"t\"/>" + key(q, "VK_F1_AND_A_GREAT_DEAL_MORE") + key(u, "u") +
                    "</r>";
         },
         true,
         {{0x1000075, u}},
         {}},
        {"a key text of exactly 22 characters is an unknown name",
         [&](const std::string&) {
             // This text fits its field, so the sequence is bound. The unknown name adds 0, which
             // leaves the command bit alone: 0x1000000.
             return "<r><table tableID=\"t\"/>" + key(q, std::string(22, 'x')) + "</r>";
         },
         true,
         {{0x1000000, q}},
         {}},
        {"a key sequence before any table binds nothing",
         [&](const std::string&) {
             // The early sequence is not saved up for the table that follows it.
             return "<r>" + key(q, "q") + "<table tableID=\"t\"/>" + key(u, "u") + "</r>";
         },
         true,
         {{0x1000075, u}},
         {}},
        {"malformed XML keeps what came before the error",
         [&](const std::string&) { return "<r><table tableID=\"t\"/>" + key(q, "q") + "<keySequence></r>"; },
         false,
         {{0x1000071, q}},
         {}},
        {"a bar whose end never comes is not handed over",
         [&](const std::string& bar) {
             // The table is complete and becomes current, but the document breaks off inside the
             // bar, so no bar of that GUID may be found.
             return "<r><table tableID=\"t\"/><commandBarData guid=\"" + bar + "\"><item guidRef=\"" + q +
                    "\"/>";
         },
         false,
         {},
         {}},
        {"an empty file", [&](const std::string&) { return std::string(); }, false, {}, {}},
        {"not XML",
         [&](const std::string&) { return std::string("\x01\x02PK\x03\x04 binary", 14); },
         false,
         {},
         {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string bar = unique_guid(9);
        get_shortcut_manager().CreateTable("before"); // a document without a table leaves this one
        EXPECT_EQ(parse_text(r.xml(bar)), r.parses);
        const ShortcutTable* t = get_shortcut_manager().CurrentTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(*t, r.bindings);
        const CommandBar* b = get_shortcut_manager().FindCommandBar(bar);
        // An empty list asks for the bar to be absent; a bar present without items would fail
        // here.
        if (r.bar_items.empty()) {
            EXPECT_EQ(b, nullptr);
        } else {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->items, r.bar_items);
        }
        // TearDown runs once, after the last row, so the tables are cleared here between rows.
        get_shortcut_manager().DeleteTables();
    }
}

// A key text 8192 bytes in, where a reader handing the parser pieces of that size would cut it, is read
// whole however the parser hands it to the handler.
TEST_F(CommandBarDataTest, AKeySplitAcrossPiecesIsJoined) {
    constexpr int kCommandBarChunk = 8192;
    const std::string head =
        "<r><table tableID=\"t\"/><keySequence itemRef=\"" + std::string(kGuidFileQuit) + "\"><key>";
    // "VK_F12" has six characters, so cuts of 1 to 5 cover every split with text on both sides. A
    // cut of 5 leaves "VK_F1" in the first piece, a valid name by itself, so a reader that did not
    // join the pieces could bind the wrong key.
    for (int cut = 1; cut < 6; ++cut) {
        SCOPED_TRACE(cut);
        // A comment fills the document so that "VK_F12" begins cut bytes before the end of the piece.
        const size_t filler = size_t(kCommandBarChunk) - cut - head.size() - 7;
        // The comment goes in after "<r>", the three characters skipped in head, and its marks
        // "<!--" and "-->" take the 7 subtracted above. The key text thus starts at filler + 7 +
        // head.size(), which is 8192 - cut.
        const std::string xml =
            "<r><!--" + std::string(filler, 'x') + "-->" + head.substr(3) + "VK_F12</key></keySequence></r>";
        ASSERT_EQ(xml.find("VK_F12"), size_t(kCommandBarChunk - cut));
        ASSERT_TRUE(parse_text(xml));
        // 0x6F10 is VK_F12 with no modifier bits, found only if the whole name was read.
        EXPECT_EQ(get_shortcut_manager().CurrentTable()->count(0x6F10), 1u);
        get_shortcut_manager().DeleteTables();
    }
}

// The callbacks are called directly, first without a parse state and then with a state but no
// element name. Passing means returning without a crash; only the missing file has a result to
// check.
TEST(CommandBarData, CallbacksIgnoreNullArguments) {
    const char* attributes[] = {nullptr};
    command_bar_start_element(nullptr, "table", attributes);
    command_bar_end_element(nullptr, "keySequence");
    command_bar_character_data(nullptr, "a", 1);
    command_bar_parse_state state;
    command_bar_start_element(&state, nullptr, attributes);
    command_bar_end_element(&state, nullptr);
    EXPECT_FALSE(parse_command_bar_file(nullptr));
}

} // namespace

// Custom palettes: the command classes written as text and read back through the factory, cards and the
// grid their buttons take, "CustomPalettes.pal" saved and read back equal with every command class,
// damaged files that lose only what is damaged, and a menu command torn off through the dialog by
// injected input becoming a button of a new custom palette that runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "PlugIns/plugin_menus.h"
#include "support/dialog_fixture.h"
#include "Controls/drop_down_list.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/custom_palette_menu.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/shortcut_manager.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "support/dialog_input.h"
#include "support/dialog_answers.h"
#include "support/saved_globals.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/pstring.h"

namespace {

// Two commands count as equal in these tests when Write gives the same text for both, so the
// classes need no comparison of their own.
std::string written(const CCommand& c) {
    std::ostringstream out;
    c.Write(out);
    return out.str();
}

// Makes a picture of 3 by 4 pixels. The handle's block starts with a Rect and the 32-bit pixels
// follow it, hence the offset. Seed 1 fills it with 0x01010101 to 0x0101010C and seed 7 starts at
// 0x07070707, so pictures of different seeds can be told apart byte by byte.
pixel_handle small_icon(uint32_t seed) {
    pixel_handle h = new_pixel_handle(3, 4);
    auto* p = reinterpret_cast<uint32_t*>(*h + sizeof(Rect));
    for (int i = 0; i < 12; ++i)
        p[i] = seed * 0x01010101u + uint32_t(i);
    return h;
}

// The variant text is 63 times 'V' instead, so a library and a variant written or read in each
// other's place would show up.
const std::string k63(63, 'L');

// One command of every class, each with texts that take whole fields.
std::vector<std::unique_ptr<CCustomPalCommand>> every_class() {
    // The order matters: the brush command has to stay first, because a test below reads list[0]
    // back as a CCmdSetBrush.
    std::vector<std::unique_ptr<CCustomPalCommand>> list;
    const P lib(k63), name("Basic Paper"), label("Paper label"), variant(std::string(63, 'V'));
    // The texts made inside these calls end with the statement, while the tests read the commands'
    // fields much later, so the constructors have to keep copies of what they are given.
    list.emplace_back(new CCmdSetBrush(lib.s, P("Pencils").s, P("2B Pencil").s, variant.s));
    list.emplace_back(new CCmdSetPaper(lib.s, name.s, label.s));
    list.emplace_back(new CCmdSetPattern(lib.s, P("Tiles").s, P("Tiles").s));
    list.emplace_back(new CCmdSetGrad(lib.s, P("Sunset").s, P("Sunset").s));
    list.emplace_back(new CCmdSetWeave(lib.s, P("Tweed").s, P("Tweed").s));
    list.emplace_back(new CCmdSetNozzle(lib.s, P("Leaves").s, P("Leaves").s));
    list.emplace_back(new CCmdSetBrushLook(lib.s, P("Chalky").s, P("Chalky").s));
    list.emplace_back(new CCmdDoScript(P("Scripts.lib").s, P("Harbour").s, P("Harbour").s));
    list.emplace_back(new CCmdMenuCmd(P("Undo").s, P("Undo").s, P(kGuidEditUndo).s));
    uint32_t seed = 1;
    for (auto& c : list) {
        // Gives the commands cells that do not overlap: with seeds 1 to 9, the first lands in row
        // 0, column 1, the third in row 1, column 0 and the ninth in row 3, column 0.
        c->row = int16_t(seed / 3);
        c->column = int16_t(seed % 3);
        c->span = 1;
        // The menu command stays without a picture, so the list covers both written forms, with an
        // icon block and without one.
        if (!dynamic_cast<CCmdMenuCmd*>(c.get())) c->icon = small_icon(seed);
        ++seed;
    }
    return list;
}

} // namespace

TEST(CustomPaletteCommands, EveryClassWritesAndReadsBackTheSameLines) {
    const auto list = every_class();
    // The factory knows as many classes as every_class makes. A newly registered class fails here,
    // as a reminder to add it to that list too.
    EXPECT_EQ(get_command_factory().size(), 9u);
    for (const auto& c : list) {
        const std::string first = written(*c);
        // A stream that holds a single command shows whether the reader stops exactly at its end.
        // In a palette file the next command follows directly, so one line too many or too few
        // would spoil that one as well.
        std::istringstream in(first);
        std::unique_ptr<CCommand> back(read_command(in));
        ASSERT_NE(back, nullptr) << c->ClassKey();
        EXPECT_STREQ(back->ClassKey(), c->ClassKey());
        // Writing the command a second time compares its icon, label and span as well, which are
        // not checked one by one here.
        EXPECT_EQ(written(*back), first) << c->ClassKey();
        auto* custom = dynamic_cast<CCustomPalCommand*>(back.get());
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(pstring_text(custom->name), pstring_text(c->name));
        EXPECT_EQ(custom->row, c->row);
        EXPECT_EQ(custom->column, c->column);
        // The whole stream was taken, no more.
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
    }
    // A library and a variant of 63 characters come back whole.
    std::istringstream in(written(*list[0]));
    std::unique_ptr<CCommand> brush(read_command(in));
    auto* b = dynamic_cast<CCmdSetBrush*>(brush.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pstring_text(b->library), k63);
    EXPECT_EQ(pstring_text(b->variant), std::string(63, 'V'));
    EXPECT_EQ(std::string(b->ClassKey()), "class Ombrant::Gessary::Commands::CCmdSetBrush");
}

TEST(CustomPaletteCommands, DamagedLinesGiveNoCommand) {
    // A whole menu command is this key, an icon line, the name, the label, the cell as
    // column*row*span, and the GUID text, each on its own line.
    const std::string key = "class Ombrant::Gessary::Commands::CCmdMenuCmd\n";
    // Each row spoils one thing. An icon's stated size must be 8 bytes for its rectangle plus 4
    // per pixel: 3 by 4 pixels need 56, so 1000000 is refused. For 10000 by 10000 the size
    // 400000008 is the right sum, so that row can fail only for being too large.
    const struct {
        const char* what;
        std::string lines;
    } cases[] = {
        {"the empty line ending a card", "\n"},
        {"an unknown key", "class Ombrant::Gessary::Commands::CCmdNothing\nNo Icon\na\nb\n1*2*1\nguid\n"},
        {"a cell line of two numbers", key + "No Icon\nUndo\nUndo\n3*2\nguid\n"},
        {"a key longer than a line", std::string(300, 'k') + "\n"},
        {"a name line longer than 255", key + "No Icon\n" + std::string(256, 'n') + "\nUndo\n1*1*1\nguid\n"},
        {"an icon size that is not its pixels", key + "Has Icon\n1000000\n0\n3\n0\n4\n0 0 0\n"},
        {"an icon size of 0", key + "Has Icon\n0\n0\n0\n0\n0\nUndo\nUndo\n1*1*1\nguid\n"},
        {"an icon too large", key + "Has Icon\n400000008\n0\n10000\n0\n10000\n"},
        {"a cut-off command", key + "No Icon\nUndo\n"},
    };
    // The reader has to report damage by returning null; an exception leaving read_command would
    // fail the test just as a command would.
    for (const auto& c : cases) {
        std::istringstream in(c.lines);
        std::unique_ptr<CCommand> command(read_command(in));
        EXPECT_EQ(command, nullptr) << c.what;
    }
    // A cell line of three numbers reads as column, row and span.
    std::istringstream good(key + "No Icon\nUndo\nUndo label\n3*2*1\n" + kGuidEditUndo + "\n");
    std::unique_ptr<CCommand> command(read_command(good));
    // The cast checks that the key led the factory to the right class. The cell 3*2*1 uses three
    // different numbers, so that an exchanged column and row cannot pass unnoticed.
    auto* menu = dynamic_cast<CCmdMenuCmd*>(command.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->column, 3);
    EXPECT_EQ(menu->row, 2);
    EXPECT_EQ(menu->span, 1);
    EXPECT_EQ(pstring_text(menu->label), "Undo label");
    EXPECT_EQ(pstring_text(menu->command_text), kGuidEditUndo);
}

TEST(CustomPaletteCommands, ABrushCommandNeedsAVariantName) {
    const P t("x");
    try {
        // The other texts are valid, so the exception can come only from the null variant. FAIL on
        // the next line records the failure and returns, so the handler does not see it.
        CCmdSetBrush b(t.s, t.s, t.s, nullptr);
        FAIL() << "made without a variant";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad Var Name");
    }
}

namespace {

// Gives each test an empty set of custom palettes and a command runner that records instead of
// running. The cards, the runner and the menu state are shared by the whole process, so whatever
// SetUp or a test changes in them has to be put back in TearDown.
struct CustomPalettes : DialogFixture {
    int16_t file = -1;
    // A prefix for file names, not a directory: with process 1234, "saved.pal" becomes
    // "/tmp/custom_palettes_1234_saved.pal".
    std::string dir;
    // The files handed out by path, which TearDown deletes.
    std::vector<std::string> names;

    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        // Fills the numbers of the built-in cards with empty slots, so that the first custom card
        // gets the number after them, as it does in the program.
        palette_card_list().assign(kBuiltInPaletteCards, nullptr);
        // From here on a clicked button only adds its command name to ran(). That list outlives a
        // single test, so it is emptied as well.
        widget_command_runner = record_command;
        ran().clear();
        // The process number keeps test runs that go on at the same time from writing over each
        // other's files.
        dir = "/tmp/custom_palettes_" + std::to_string(getpid());
    }
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        // The custom cards are found through the card list, so they must be discarded before the
        // list is cleared; the other way round discard_all would find none.
        discard_all();
        palette_card_list().clear();
        dispose_all_palettes();
        close_resource_file(file);
        // A name can be listed more than once, as "damaged.pal" is. Deleting it a second time
        // simply fails, and the result is ignored.
        for (const std::string& n : names)
            std::remove(n.c_str());
        // A test that stops at a failed assertion can leave the menu capture, a picked item or a
        // waiting dialog answer behind, so all three are cleared here for the next test.
        g_app.menu_capture_mode = 0;
        record_picked_menu_item(0, 0);
        dialog_answers::clear();
        DialogFixture::TearDown();
    }
    // The list is a static inside a static function because record_command, which is called
    // through a plain function pointer, has no fixture object to store into.
    static std::vector<std::string>& ran() {
        static std::vector<std::string> list;
        return list;
    }
    static void record_command(ConstStringPtr name, palette_obj*, uint32_t, int16_t) {
        ran().push_back(pstring_text(name));
    }
    // The name is noted before the file exists, so the file is deleted even when the test fails
    // halfway.
    std::string path(const std::string& name) {
        names.push_back(dir + "_" + name);
        return names.back();
    }
    // Collects the existing cards in order of their numbers and skips empty slots, so a position
    // in the result is not a card number: with cards 9 and 11, entry 1 is card 11. The result is a
    // snapshot and has to be fetched again after cards are added or discarded.
    static std::vector<score_card_object*> custom_cards() {
        std::vector<score_card_object*> cards;
        auto& list = palette_card_list();
        for (size_t i = kFirstCustomPaletteCard; i < list.size(); ++i)
            if (list[i]) cards.push_back(list[i]);
        return cards;
    }
    static void discard_all() {
        auto cards = custom_cards();
        // Works from the copied pointers, because discarding empties the very slots custom_cards
        // reads.
        if (!cards.empty()) discard_custom_palettes(cards.data(), int(cards.size()));
    }
    // Follows the card's children and stops both at a null link and on coming back to the first
    // child, so it works for an open chain and for a ring. A card without children gives an empty
    // list.
    static std::vector<palette_obj*> buttons(score_card_object* card) {
        std::vector<palette_obj*> list;
        for (palette_obj* o = card->children; o;) {
            list.push_back(o);
            o = o->next;
            if (o == card->children) break;
        }
        return list;
    }
    // A file that cannot be opened gives an empty text, which then fails the comparison in the
    // caller.
    std::string file_text(const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is closed on return, so the text is in the file before it is loaded. An older
    // file of the same name is replaced, which lets one name serve for all damaged cases.
    void write_file(const std::string& p, const std::string& body) {
        std::ofstream out(p);
        out << body;
    }
    // The number -1 asks for the end of the card list. Without a title a null name is passed, and
    // the palette then gets a numbered default name. The 64 is the second number of the card's
    // line in a saved file.
    score_card_object* new_card(const char* title = nullptr) {
        const P t(title ? title : "");
        return create_custom_palette(Rect{100, 100, 200, 200}, -1, title ? t.s : nullptr, 64, true);
    }
};

} // namespace

TEST_F(CustomPalettes, CardNumbersStartAtNineAndFreedSlotsBelowTheEndStayFree) {
    score_card_object* a = new_card();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->card_index, 9);
    // Checks just the last three characters, the number within the default name, so the words
    // before it may change.
    EXPECT_EQ(pstring_text(a->name).substr(pstring_text(a->name).size() - 3), "  1");
    score_card_object* b = new_card("Second");
    score_card_object* c = new_card("Third");
    ASSERT_TRUE(b && c);
    EXPECT_EQ(b->card_index, 10);
    EXPECT_EQ(c->card_index, 11);
    EXPECT_NE(b->palette, nullptr);
    EXPECT_EQ(b->window_index, b->palette->palette_id);
    // Slot 10 becomes empty, but the list keeps its length of 12. That is why the next card asked
    // for with -1 gets number 12 and not 10, and why slot 10 can still be asked for by number
    // below.
    discard_custom_palettes(&b, 1);
    EXPECT_EQ(palette_card_list()[10], nullptr);
    // -1 takes the end of the list; a free slot asked for by number is used.
    score_card_object* d = new_card("Fourth");
    EXPECT_EQ(d->card_index, 12);
    const P t("Back");
    score_card_object* e = create_custom_palette(Rect{0, 0, 100, 100}, 10, t.s, 64, true);
    EXPECT_EQ(e->card_index, 10);
    // A taken number gives the end.
    score_card_object* f = create_custom_palette(Rect{0, 0, 100, 100}, 9, t.s, 64, true);
    EXPECT_EQ(f->card_index, 13);
    // A long title is cut to its field.
    score_card_object* g = new_card(std::string(80, 'T').c_str());
    // The first byte of the name is its length, so the 80 letters were cut to 31.
    EXPECT_EQ(g->name[0], 31);
}

TEST_F(CustomPalettes, ButtonsTakeTheCellAfterTheLastAndWideOnesTwoCells) {
    score_card_object* card = new_card("Grid");
    ASSERT_NE(card, nullptr);
    // A cell is packed with the column in the high half and the row in the low half. On an empty
    // card both halves are -1, which no real cell has.
    EXPECT_EQ(last_command_cell(card), int32_t(0xFFFFFFFF));
    const P guid(kGuidEditUndo), small("A"), wide("A Long Command Name");
    push_btn_object* first = add_menu_command_button(card, small.s, small.s, guid.s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->command->row, 0);
    EXPECT_EQ(first->command->column, 0);
    EXPECT_EQ(first->command->span, 1);
    // The longer text does not fit one cell, so this button gets a span of 2 and covers columns 1
    // and 2.
    push_btn_object* second = add_menu_command_button(card, wide.s, wide.s, guid.s);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->command->column, 1);
    EXPECT_EQ(second->command->span, 2);
    EXPECT_EQ(second->bounds.right - second->bounds.left, 88);
    // After a two-cell button in columns 1 and 2 the next goes to column 3 of that row.
    EXPECT_EQ(last_command_cell(card), int32_t(2 << 16 | 0));
    // The button before starts in column 1 with span 2, so the last cell it covers is 1 + 2 - 1 =
    // 2 and the next button starts in column 3. Counting from its start column would put the new
    // button on top of it.
    push_btn_object* third = add_menu_command_button(card, small.s, small.s, guid.s);
    EXPECT_EQ(third->command->column, 3);
    // The arguments after the card are column, row and span. The next check therefore asks about
    // column 2 of row 0, and the one after it about four cells from the start of row 1.
    EXPECT_FALSE(is_cell_free(card, 0, 0, 1));
    EXPECT_TRUE(is_cell_free(card, 2, 0, 1)); // covered by the span, but no button starts there
    EXPECT_TRUE(is_cell_free(card, 0, 1, 4));
    // A null label or a null card is answered with null, and no button is added.
    EXPECT_EQ(add_menu_command_button(card, small.s, nullptr, guid.s), nullptr);
    EXPECT_EQ(add_menu_command_button(nullptr, small.s, small.s, guid.s), nullptr);
    // The buttons sit in their cells below the title bar.
    EXPECT_EQ(first->bounds.top >= card->bounds.bottom + kCardCellInset, true);
    EXPECT_LT(first->bounds.right, third->bounds.left);
}

TEST_F(CustomPalettes, EveryCommandClassIsSavedAndReadBackEqual) {
    score_card_object* one = new_card("Materials");
    score_card_object* two = new_card("Commands");
    ASSERT_TRUE(one && two);
    for (auto& c : every_class()) {
        // From here on no smart pointer owns the command; the button made from it takes it over,
        // so it must not be deleted here.
        CCustomPalCommand* command = c.release();
        // Menu commands become push buttons with text on the second card, the others picture
        // buttons on the first. Of the nine commands, eight land on "Materials" and one on
        // "Commands", the counts checked after loading.
        if (auto* menu = dynamic_cast<CCmdMenuCmd*>(command))
            ASSERT_NE(add_command_push_button(two, menu), nullptr);
        else
            ASSERT_NE(add_command_picture_button(one, command), nullptr);
    }
    const std::string saved = path("saved.pal");
    ASSERT_TRUE(save_custom_palettes_to(saved.c_str()));
    const std::string first = file_text(saved);
    // Compares the 26 characters up to "</card": 6 for the opening tag, 5 for "9,64,", 9 for the
    // title and 6 for the closing tag.
    EXPECT_EQ(first.compare(0, 26, "<card>9,64,Materials</card"), 0) << first.substr(0, 40);

    // The cards in memory have to go first. Otherwise numbers 9 and 10 would be taken and the
    // loaded cards would be put at the end of the list.
    discard_all();
    EXPECT_TRUE(custom_cards().empty());
    load_custom_palettes(saved.c_str());
    auto cards = custom_cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->card_index, 9);
    EXPECT_EQ(pstring_text(cards[1]->name), "Commands");
    EXPECT_EQ(buttons(cards[0]).size(), 8u);
    ASSERT_EQ(buttons(cards[1]).size(), 1u);
    EXPECT_EQ(buttons(cards[1])[0]->kind, palette_kind_push_btn);
    // Saving the loaded cards must give the same file byte for byte, which compares titles, cells,
    // texts and icons in one step.
    const std::string again = path("again.pal");
    ASSERT_TRUE(save_custom_palettes_to(again.c_str()));
    EXPECT_EQ(file_text(again), first);

    // Exported cards carry no number.
    const std::string exported = path("exported.pal");
    // A count of 1 exports just the first card. Its line starts with -1, the number with which
    // create_custom_palette takes the end of the list, so it claims no fixed slot.
    ASSERT_TRUE(export_custom_palettes(exported.c_str(), cards.data(), 1));
    EXPECT_EQ(file_text(exported).compare(0, 27, "<card>-1,64,Materials</card"), 0);
    // A file that cannot be written leaves the old one whole.
    EXPECT_FALSE(save_custom_palettes_to((dir + "_missing/dir/x.pal").c_str()));
}

TEST_F(CustomPalettes, DamagedLinesLoseNothingElse) {
    const std::string menu_key = "class Ombrant::Gessary::Commands::CCmdMenuCmd\n";
    // Builds one whole command block; the cell is given as column*row*span, so "1*0*1" is the
    // second column of the first row.
    auto button = [&](const std::string& name, const std::string& cell) {
        return menu_key + "No Icon\n" + name + "\n" + name + "\n" + cell + "\n" + kGuidEditUndo + "\n";
    };
    // This card follows the damage in each file, so a reader that loses its place shows up here.
    // The empty line ends the card, and number 20 keeps it clear of card 9, which the damaged
    // cards use.
    const std::string good_card = "<card>20,64,Kept</card>\n" + button("One", "0*0*1") + "\n";
    // When the card line itself is refused, the commands behind it must go with it rather than
    // land on another card. When one command is refused, the reader has to go on to the next key
    // line: the icon of 2 by 2 pixels needs 8 + 4 * 4 = 24 bytes, not 999, and "Good" after it
    // must still arrive.
    const struct {
        const char* what;
        std::string damage;
        size_t first_buttons; // of the card holding the damage
    } cases[] = {
        {"a card line that does not parse", "<card>x,64,Bad</card>\n" + button("Lost", "0*0*1") + "\n", 0},
        {"a command with a bad cell line",
         "<card>9,64,Damaged</card>\n" + button("Bad", "1*1") + button("Good", "1*0*1") + "\n", 1},
        {"a damaged icon block",
         "<card>9,64,Damaged</card>\n" + menu_key + "Has Icon\n999\n0\n2\n0\n2\n1 2 3 4\nBad\nBad\n0*0*1\n" +
             kGuidEditUndo + "\n" + button("Good", "1*0*1") + "\n",
         1},
        {"a title longer than its field",
         "<card>9,64," + std::string(400, 't') + "</card>\n" + button("Good", "0*0*1") + "\n", 1},
        {"a line over 511 characters", std::string(600, '<') + "\n", 0},
        {"a card taller than window coordinates hold",
         "<card>9,32767,Tall</card>\n" + button("Lost", "0*0*1") + "\n", 0},
        {"an unknown key", "<card>9,64,Damaged</card>\nclass Nothing\n" + button("Good", "0*0*1") + "\n", 1},
    };
    for (const auto& c : cases) {
        const std::string p = path("damaged.pal");
        write_file(p, c.damage + good_card);
        load_custom_palettes(p.c_str());
        auto cards = custom_cards();
        ASSERT_FALSE(cards.empty()) << c.what;
        // custom_cards goes by number, so card 20 comes last whether or not the damaged card 9 was
        // made.
        score_card_object* kept = cards.back();
        EXPECT_EQ(pstring_text(kept->name), "Kept") << c.what;
        EXPECT_EQ(kept->card_index, 20) << c.what;
        EXPECT_EQ(buttons(kept).size(), 1u) << c.what;
        if (c.first_buttons) {
            ASSERT_EQ(cards.size(), 2u) << c.what;
            EXPECT_EQ(buttons(cards[0]).size(), c.first_buttons) << c.what;
            EXPECT_LE(cards[0]->name[0], 32) << c.what;
        } else {
            EXPECT_EQ(cards.size(), 1u) << c.what;
        }
        // Frees the numbers for the next case. With card 20 still there, the next "Kept" would
        // find its number taken and go to the end of the list.
        discard_all();
    }
    // A title holding "<" is taken up to it, and a file without the empty line after the last card reads
    // the same.
    const std::string p = path("title.pal");
    // Both cases share one file: the title "A<B" must neither swallow the buttons after it nor
    // disturb the second card, whose last button ends with the file.
    write_file(p, "<card>9,64,A<B</card>\n" + button("One", "0*0*1") + "\n<card>10,64,Last</card>\n" +
                      button("Two", "0*0*1"));
    load_custom_palettes(p.c_str());
    auto cards = custom_cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(pstring_text(cards[0]->name), "A");
    EXPECT_EQ(buttons(cards[0]).size(), 1u);
    EXPECT_EQ(buttons(cards[1]).size(), 1u);
}

TEST_F(CustomPalettes, AMenuCommandTornOffThroughTheDialogBecomesAButtonThatRunsIt) {
    // A menu of the bar whose item carries the command's 'GUID' property, as the menus are built.
    auto* data = new CommandItemData{kGuidEditUndo, ""};
    // The command has to be registered first, because the lookup by GUID and the reference put on
    // the menu item both depend on it.
    add_command_item_data(data);
    CommandItemData* item_data = find_command_by_guid(kGuidEditUndo);
    ASSERT_NE(item_data, nullptr);
    MenuHandle menu = create_menu(40, P("Edit").s);
    append_menu(menu, P("Undo").s);
    append_menu(menu, P("Other").s);
    const uint32_t reference = command_item_reference(item_data);
    // This four-byte reference is the link from the menu item to its command. Item 2, "Other",
    // gets none and serves below as the item that cannot become a button.
    ASSERT_EQ(set_menu_item_property(menu, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), 0);
    insert_menu(menu, 0);
    MenuHandle app = create_menu(1, P("App").s);
    append_menu(app, P("About").s);
    insert_menu(app, 0);
    draw_menu_bar();

    // The frame's own last menu, outside the registered menus, is greyed while the dialog runs.
    saved_globals shell{g_shell.frame_window};
    g_shell.frame_window = frame;
    // Looks at the last entry of the real menu bar by position, since this menu is not among those
    // the menu calls know. It is asked before, during and after the dialog, to see that the
    // greying is undone.
    const auto frame_last_menu_greyed = [&] {
        const int count = GetMenuItemCount(menu_bar);
        return count > 0 && (GetMenuState(menu_bar, UINT(count - 1), MF_BYPOSITION) & MF_GRAYED) != 0;
    };
    ASSERT_FALSE(frame_last_menu_greyed());
    // A plug-in menu, which no button can hold.
    MenuHandle plugins = create_menu(kPluginFilterMenuId, P("Plug-in Filters").s);
    append_menu(plugins, P("Ripple").s);
    insert_menu(plugins, -1);
    // Tells the dialog how far the plug-in menus reach. Below, the value one less than the first
    // plug-in menu number makes that range empty again.
    last_plugin_menu_id = kPluginFilterMenuId;

    // Cancelled after a pick: nothing is added, nothing ran, every greyed menu is given back.
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        EXPECT_TRUE(frame_last_menu_greyed());
        EXPECT_FALSE(is_menu_item_enabled(plugins, 0)) << "the plug-in menus are greyed";
        // OK stays dimmed until something is picked.
        EXPECT_EQ(get_control_highlight(dialog_item_control(dialog, 1)), control_inactive);
        draw_dialog(dialog);
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "tear_off_dialog.png").empty());
        // Posts the native command of menu 40, item 1, as if the user had chosen "Undo". It comes
        // before the click, so the dialog already holds a pick when it is cancelled through item
        // 2.
        post_menu_command(native_command_of_item(40, 1));
        dialog_input::click_item(dialog, 2);
    });
    // The call returns when the dialog has closed, so the answer has to be registered before it,
    // and its checks run while the dialog is open.
    run_tear_off_dialog(0);
    EXPECT_FALSE(frame_last_menu_greyed());
    EXPECT_TRUE(is_menu_item_enabled(plugins, 0));
    last_plugin_menu_id = kFirstPluginMenuId - 1;
    shell.put_back();
    // Without this check a dialog that did not open would go unnoticed, because the checks inside
    // the answer would not have run.
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_TRUE(custom_cards().empty());
    EXPECT_TRUE(ran().empty());
    EXPECT_TRUE(is_menu_item_enabled(app, 0));
    EXPECT_EQ(g_app.menu_capture_mode, 0);
    // The pick is packed with the menu number in the high half and the item in the low half: menu
    // 40, item 1 gives 2621441. Cancelling does not clear it.
    EXPECT_EQ(tear_off_choice(), int32_t(40 << 16 | 1));

    // Picked and confirmed: a new custom palette with a button of the command, which runs it.
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        EXPECT_FALSE(is_menu_item_enabled(app, 0));
        // While this mode is on, a chosen menu item is recorded as the pick instead of being
        // carried out, which is why nothing has run after the dialog.
        EXPECT_EQ(g_app.menu_capture_mode, 1);
        post_menu_command(native_command_of_item(40, 1));
        dialog_input::click_item(dialog, 1);
    });
    run_tear_off_dialog(0);
    EXPECT_TRUE(ran().empty());
    EXPECT_TRUE(is_menu_item_enabled(app, 0));
    auto cards = custom_cards();
    ASSERT_EQ(cards.size(), 1u);
    auto list = buttons(cards[0]);
    ASSERT_EQ(list.size(), 1u);
    auto* button = static_cast<push_btn_object*>(list[0]);
    EXPECT_EQ(pstring_text(button->command_name), kGuidEditUndo);
    EXPECT_EQ(pstring_text(button->name), "Undo");
    EXPECT_EQ(button->disabled, 0);
    palette_record* p = cards[0]->palette;
    ASSERT_NE(p, nullptr);
    set_palette_window_shown(p, true);
    const Rect content = palette_content_rect(p);
    draw_palette_rect(p, &content, 0);
    EXPECT_FALSE(dialog_input::write_window_png(p->window, "custom_palette.png").empty());
    // A click on the button runs the command by its GUID text.
    const Point o = port_global_origin(p->window);
    // The middle of the button, moved from the window's coordinates to the screen's. A Point holds
    // the vertical value first, while the inject calls below take the horizontal one first.
    const Point at{int16_t(o.v + (button->bounds.top + button->bounds.bottom) / 2),
                   int16_t(o.h + (button->bounds.left + button->bounds.right) / 2)};
    display::inject_mouse_move(at.h, at.v, 0, 0);
    display::inject_mouse_down(at.h, at.v, display::button_left, 0);
    // The release is queued before the press is handled, so that a button following the mouse
    // finds it and does not wait for more input.
    display::inject_mouse_up(at.h, at.v, display::button_left, 0);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    // The event carries a screen position, while palette_window_click looks for the button in the
    // window's own coordinates.
    dialog_input::make_local(p->window, &down.where);
    palette_window_click(palette_window_record(p), &down);
    ASSERT_EQ(ran().size(), 1u);
    EXPECT_EQ(ran()[0], kGuidEditUndo);
    // Through the program's dispatcher that text runs the command of its GUID.
    static int undo_runs = 0;
    static const guid_command_row rows[] = {
        {kGuidEditUndo, kNoNamedCommand, [](menu_item_record*) { ++undo_runs; }}};
    static const GuidCommandTable table(rows);
    {
        ScopedGuidCommandTable scoped(&table);
        // As start-up leaves it: no menu stands for palette menu 149.
        const saved_globals menu{g_app.palette_menu_149_id};
        g_app.palette_menu_149_id = -1;
        // Called directly, because the fixture has replaced widget_command_runner with the
        // recorder and a click would not get this far.
        dispatch_named_command(button->command_name, button, 0, 0);
    }
    EXPECT_EQ(undo_runs, 1);

    // An item without a 'GUID' property adds nothing: the new custom palette stays empty.
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        post_menu_command(native_command_of_item(40, 2));
        dialog_input::click_item(dialog, 1);
    });
    run_tear_off_dialog(0);
    EXPECT_EQ(custom_cards().size(), 2u); // a new, empty custom palette
    EXPECT_TRUE(buttons(custom_cards()[1]).empty());

    // The menu is taken out of the bar before it is freed, so that the bar does not keep a freed
    // menu.
    remove_menu(menu);
    free_menu(menu);
    remove_menu(app);
    free_menu(app);
}

TEST_F(CustomPalettes, TheWindowMenuListsTheCardsAndItsItemsToggleThem) {
    MenuHandle window_menu = create_menu(41, P("Window").s);
    append_menu(window_menu, P("Arrange").s);
    insert_menu(window_menu, 0);
    set_menu_for_guid(kGuidWindowMenu, window_menu);
    const int16_t saved_first = first_custom_palette_item;
    // "Arrange" is item 1 and the separator item 2, so the first card is item 3.
    first_custom_palette_item = 3;
    // Without custom palettes the list is only its separator.
    rebuild_custom_palette_menu();
    ASSERT_EQ(count_menu_items(window_menu), 2);

    score_card_object* a = new_card("First");
    score_card_object* b = new_card("Second");
    score_card_object* c = new_card("Third");
    discard_custom_palettes(&b, 1); // cards 9 and 11, slot 10 empty
    // "Arrange", the separator, "First" and "Third". Nothing rebuilds the menu here, so creating
    // and discarding palettes must have kept it up to date themselves.
    ASSERT_EQ(count_menu_items(window_menu), 4);
    Str255 item{};
    get_menu_item_text(window_menu, 4, item);
    EXPECT_EQ(pstring_text(item), "Third");
    // The second item counted from the first custom palette item is the second card that exists.
    menu_item_record record;
    record.active = 1;
    record.menu_id = 41;
    // Item 4 less the first palette item 3 gives index 1 among the existing cards, which is card
    // 11. Counting slots instead would lead to the empty slot 10.
    record.item = 4;
    // New custom palettes are shown; choosing the item hides the card's palette and shows it again.
    ASSERT_TRUE(a->palette->window->visible && c->palette->window->visible);
    run_command_by_guid(kGuidToggleCustomPalette, &record);
    EXPECT_FALSE(c->palette->window->visible);
    EXPECT_TRUE(a->palette->window->visible);
    rebuild_custom_palette_menu();
    EXPECT_NE(get_menu_item_mark(window_menu, 4), kCheckMark);
    EXPECT_EQ(get_menu_item_mark(window_menu, 3), kCheckMark);
    // No rebuild follows this time, so the toggle itself must set the check mark seen below.
    run_command_by_guid(kGuidToggleCustomPalette, &record);
    EXPECT_TRUE(c->palette->window->visible);
    EXPECT_EQ(get_menu_item_mark(window_menu, 4), kCheckMark);

    // The destination pop-up lists the two cards; its second card entry is card 11.
    EXPECT_EQ(nth_custom_palette(1), c);
    // A title whose characters take more room once converted for display stays within its field.
    const std::string accented(31, char(0xE9));
    // The 31 characters fill the title field, and none of them is plain ASCII, so the converted
    // text can be longer than the stored one.
    ASSERT_NE(new_card(accented.c_str()), nullptr);
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        // Menu 524 holds the dialog's list of destinations and exists just while the dialog is
        // open. Its card entries start at item 3, so item 4 is "Third" and item 5 the accented
        // title.
        Str255 shown{};
        get_menu_item_text(get_menu_by_id(524), 4, shown);
        EXPECT_EQ(pstring_text(shown), "Third");
        get_menu_item_text(get_menu_by_id(524), 5, shown);
        EXPECT_GT(shown[0], 0);
        EXPECT_LE(shown[0], 63);
        set_dialog_popup_value(dialog, 7, 4);
        dialog_input::click_item(dialog, 1); // refused: nothing picked yet
        // Item 1 is "Arrange". It counts as a pick, so OK now closes the dialog, but there is no
        // command behind it to make a button of.
        post_menu_command(native_command_of_item(41, 1));
        dialog_input::click_item(dialog, 1);
    });
    run_tear_off_dialog(0);
    EXPECT_EQ(get_menu_by_id(524), nullptr);
    EXPECT_EQ(custom_cards().size(), 3u); // nothing new: the item has no 'GUID' property
    EXPECT_TRUE(buttons(c).empty());

    // Must come before the menu is freed: TearDown still discards the cards, and that updates the
    // Window menu found under this GUID.
    set_menu_for_guid(kGuidWindowMenu, nullptr);
    first_custom_palette_item = saved_first;
    remove_menu(window_menu);
    free_menu(window_menu);
}

TEST_F(CustomPalettes, PickingKeepsMenuStatesAndADisabledCommandStartsDisabled) {
    auto* data = new CommandItemData{kGuidEditUndo, ""};
    add_command_item_data(data);
    const uint32_t reference = command_item_reference(find_command_by_guid(kGuidEditUndo));
    MenuHandle menu = create_menu(42, P("Edit").s);
    append_menu(menu, P("Undo").s);
    ASSERT_EQ(set_menu_item_property(menu, 1, four_cc("RUVI"), four_cc("GUID"), 4, &reference), 0);
    // Greyed before the dialog opens, so the test can tell whether the dialog gives back the
    // former state or simply enables everything on the way out.
    disable_menu_item(menu, 1);
    insert_menu(menu, 0);
    MenuHandle ignored = create_menu(185, P("Ignored").s);
    append_menu(ignored, P("Item").s);
    insert_menu(ignored, 0);
    score_card_object* card = new_card("Target");

    // A choice in menu 185 counts as nothing: OK stays refused and the input runs out (Cancel).
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        EXPECT_TRUE(is_menu_item_enabled(menu, 1)); // every item may be picked meanwhile
        post_menu_command(native_command_of_item(185, 1));
        dialog_input::click_item(dialog, 1);
    });
    run_tear_off_dialog(0);
    EXPECT_EQ(tear_off_choice(), 0);
    EXPECT_TRUE(buttons(card).empty());
    EXPECT_FALSE(is_menu_item_enabled(menu, 1)); // greyed again on the way out

    // A disabled command picked into the card starts disabled.
    dialog_answers::when_shown(526, [&](WindowPtr dialog) {
        // Entry 3 is the first card in the list, here "Target", so the button goes onto the
        // existing card and no new palette is made.
        set_dialog_popup_value(dialog, 7, 3);
        post_menu_command(native_command_of_item(42, 1));
        dialog_input::click_item(dialog, 1);
    });
    run_tear_off_dialog(0);
    auto list = buttons(card);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(static_cast<push_btn_object*>(list[0])->disabled, 1);
    // The new button has taken over the command's own disabled state, not the enabled one the menu
    // shows during the dialog, and the menu is greyed again.
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));

    // An initial pick in menu 1 opens nothing.
    run_tear_off_dialog(int32_t(1 << 16 | 1));
    EXPECT_EQ(get_menu_by_id(524), nullptr);

    remove_menu(menu);
    free_menu(menu);
    remove_menu(ignored);
    free_menu(ignored);
}

namespace {

// A selector of two papers whose items make paper commands carrying their thumbnails.
class paper_selector : public CDropDownListControl {
  public:
    // The items are numbered from 0, so "Grain" is 0 and "Laid" is 1. The current item is the
    // second one on purpose, so that a drop of the current item can be told from a drop of item 0.
    paper_selector() : CDropDownListControl(4) {
        AppendItem(new CellInfo(small_icon(7), P("Grain").s));
        AppendItem(new CellInfo(small_icon(8), P("Laid").s));
        count = 2;
        current = 1;
    }
    // The command gets a duplicate of the picture, so it and the selector each hold a handle of
    // their own, and discarding the button leaves the selector's picture alone.
    CCustomPalCommand* NewCommand(int16_t n) override {
        auto* c = new CCmdSetPaper(P("Papers.pap").s, GetItemName(n), GetItemName(n));
        c->icon = duplicate_handle(GetItemData(n));
        return c;
    }
};

} // namespace

TEST_F(CustomPalettes, ADroppedItemLandsInTheFirstFreeCellUnderItOrOnANewPalette) {
    paper_selector papers;
    // Nowhere over a custom palette: a new one is made there, the item in its first cell.
    drop_command_on_palettes(Point{400, 500}, &papers, 0);
    auto cards = custom_cards();
    ASSERT_EQ(cards.size(), 1u);
    score_card_object* card = cards[0];
    ASSERT_EQ(buttons(card).size(), 1u);
    EXPECT_EQ(buttons(card)[0]->kind, palette_kind_rect_picture);
    EXPECT_EQ(pstring_text(buttons(card)[0]->command->name), "Grain");
    // The new window is placed so that the drop point lies 16 inside its left edge: a drop at 500
    // gives an origin of 484.
    EXPECT_EQ(get_palette_window_origin(card->palette).h, 500 - 16);

    // Onto the taken first cell: the next free column of that row; 0x8000 names the current item.
    const Point origin = get_palette_window_origin(card->palette);
    // A screen point 12 down and 12 across from the corner of the card's area, which lies in the
    // first cell, already taken by "Grain".
    const Point over{int16_t(origin.v + card->extent.top + 12), int16_t(origin.h + card->extent.left + 12)};
    drop_command_on_palettes(over, &papers, int16_t(0x8000));
    auto list = buttons(card);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(pstring_text(list[1]->command->name), "Laid");
    EXPECT_EQ(list[1]->command->row, 0);
    EXPECT_EQ(list[1]->command->column, 1);
    // An item past the selector's end drops nothing.
    drop_command_on_palettes(over, &papers, 2);
    EXPECT_EQ(buttons(card).size(), 2u);
    EXPECT_EQ(custom_cards().size(), 1u);
}

TEST(CustomPaletteCommands, TheIconIsACopyOfTheSelectorItemOfTheSameName) {
    // Lets the test choose the selector GetIcon searches, so no real paper selector has to be set
    // up. A null selector stands for one that does not exist.
    struct from_papers : CCmdSetPaper {
        using CCmdSetPaper::CCmdSetPaper;
        CDropDownListControl* selector = nullptr;
        CDropDownListControl* GetSelector() const override { return selector; }
    };
    paper_selector papers;
    from_papers laid(P("Papers.pap").s, P("Laid").s, P("Laid").s);
    laid.selector = &papers;
    pixel_handle icon = laid.GetIcon();
    ASSERT_NE(icon, nullptr);
    // The handle must differ while size and bytes agree: the command has made its own copy, so
    // neither side depends on how long the other keeps its picture. Asking again gives the same
    // handle, so the copy is made once.
    EXPECT_NE(icon, papers.GetItemData(1));
    EXPECT_EQ(get_handle_size(icon), get_handle_size(papers.GetItemData(1)));
    EXPECT_EQ(std::memcmp(*icon, *papers.GetItemData(1), size_t(get_handle_size(icon))), 0);
    EXPECT_EQ(laid.GetIcon(), icon);
    // Names are compared exactly.
    from_papers other(P("Papers.pap").s, P("laid").s, P("laid").s);
    other.selector = &papers;
    EXPECT_EQ(other.GetIcon(), nullptr);
    from_papers none(P("Papers.pap").s, P("Laid").s, P("Laid").s);
    // Without a selector there is no picture to copy, and GetIcon answers null instead of failing.
    EXPECT_EQ(none.GetIcon(), nullptr);
}

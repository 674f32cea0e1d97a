// The window layer's menus: items and their properties, the menu list and bar, menus from resources,
// high-level events, and the bar shown on the frame with drop-downs tracked from injected input.
#include "Platform/DAR32_14/dar_char_types.h"
#include "Platform/DAR32_14/dar_high_level_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Win32/win32.h"
#include "support/evt_fixture.h"
#include "resources_test_support.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Returns the bytes by value, so a pointer taken with data() lasts only to the end of the full
// expression, long enough for the call it is passed to.
std::vector<uint8_t> p(const std::string& s) {
    return pstr(s);
}

std::string item_text(MenuHandle menu, int16_t item) {
    Str255 text;
    get_menu_item_text(menu, item, text);
    return pstring_text(text);
}

// Gives the key as a reader of the menu sees it, modifiers spelled out, and not the bare command
// character.
std::string shown_key(MenuHandle menu, int16_t item) {
    Str255 text;
    get_menu_item_shown_key(menu, item, text);
    return pstring_text(text);
}

// Items go through append_menu, which reads markup, so "(-" makes a separator and "(Greyed" a
// disabled item. The new menu is not in the menu list until a test inserts it.
MenuHandle menu_with(int16_t id, const std::string& title, const std::vector<std::string>& items) {
    MenuHandle menu = create_menu(id, p(title).data());
    for (const std::string& text : items)
        append_menu(menu, p(text).data());
    return menu;
}

// Frees every menu a test made, whatever it left in the list.
struct MenuTest : ::testing::Test {
    void TearDown() override { free_all_menus(); }
};

TEST_F(MenuTest, ItemTextMarkupGivesSeparatorsAndDisabledItems) {
    const struct {
        const char* text;
        const char* shown;
        bool enabled, separator;
    } cases[] = {
        {"Plain", "Plain", true, false},
        {"(-", "-", false, true},
        {"-", "-", false, true},
        {"(---", "-", false, true},
        {"(Greyed", "Greyed", false, false},
        {" ", " ", true, false},
        {"(", "", false, false},
        {"Say (this)", "Say (this)", true, false},
    };
    // A leading parenthesis disables the item and is dropped, and a text that then starts with "-"
    // is a separator shown as a single "-". A parenthesis further on is plain text.
    for (const auto& c : cases) {
        MenuHandle menu = menu_with(300, "M", {c.text});
        ASSERT_EQ(count_menu_items(menu), 1) << c.text;
        EXPECT_EQ(item_text(menu, 1), c.shown) << c.text;
        EXPECT_EQ(is_menu_item_enabled(menu, 1), c.enabled) << c.text;
        EXPECT_EQ(is_menu_item_separator(menu, 1), c.separator) << c.text;
        // set_menu_item_text takes its text literally.
        set_menu_item_text(menu, 1, p("(-").data());
        EXPECT_EQ(item_text(menu, 1), "(-") << c.text;
        // Rows that began as separators turn into ordinary items here, so being a separator must
        // follow the new text.
        EXPECT_FALSE(is_menu_item_separator(menu, 1)) << c.text;
        free_menu(menu);
    }
}

TEST_F(MenuTest, ItemsInsertAfterAnItemAndDeleteWithinTheMenu) {
    // The new item goes after the item with this number. Zero and below mean the front, and a
    // number past the last item means the end.
    const struct {
        int16_t after;
        std::vector<std::string> expect;
    } cases[] = {{0, {"new", "a", "b", "c"}},
                 {-3, {"new", "a", "b", "c"}},
                 {2, {"a", "b", "new", "c"}},
                 {3, {"a", "b", "c", "new"}},
                 {99, {"a", "b", "c", "new"}}};
    for (const auto& c : cases) {
        MenuHandle menu = menu_with(301, "M", {"a", "b", "c"});
        insert_menu_item_after(menu, p("new").data(), c.after);
        ASSERT_EQ(count_menu_items(menu), 4) << c.after;
        for (int16_t i = 1; i <= 4; ++i)
            EXPECT_EQ(item_text(menu, i), c.expect[size_t(i - 1)]) << c.after << " item " << i;
        free_menu(menu);
    }
    MenuHandle menu = menu_with(302, "M", {"a", "b", "c"});
    insert_menu_item_after(menu, p("(-").data(), 1);
    EXPECT_TRUE(is_menu_item_separator(menu, 2));
    // Items are numbered from 1 and the menu now holds four, so these three are just outside and
    // must delete nothing.
    for (int16_t outside : {int16_t(0), int16_t(-1), int16_t(5)})
        delete_menu_item(menu, outside);
    EXPECT_EQ(count_menu_items(menu), 4);
    delete_menu_item(menu, 2);
    EXPECT_EQ(item_text(menu, 2), "b");
    EXPECT_EQ(count_menu_items(menu), 3);
    // Reading an item that does not exist gives an empty string, not an error.
    EXPECT_EQ(item_text(menu, 9), "");
    EXPECT_EQ(count_menu_items(nullptr), 0);
}

TEST_F(MenuTest, EnablingAndMarksFollowTheirItemsAndItemZeroIsTheWholeMenu) {
    MenuHandle menu = menu_with(303, "M", {"a", "(-", "c"});
    // Item 0 addresses the menu as a whole, whose state is kept apart from that of its items.
    disable_menu_item(menu, 0);
    EXPECT_FALSE(is_menu_item_enabled(menu, 0));
    EXPECT_TRUE(is_menu_item_enabled(menu, 1)) << "the items keep their own state";
    enable_menu_item(menu, 0);
    // The menu itself is enabled again by now, so what is read for item 3 below is the item's own
    // state.
    disable_menu_item(menu, 3);
    EXPECT_TRUE(is_menu_item_enabled(menu, 0));
    EXPECT_FALSE(is_menu_item_enabled(menu, 3));
    enable_menu_item(menu, 2);
    EXPECT_FALSE(is_menu_item_enabled(menu, 2)) << "a separator stays greyed";
    // There are three items, so 4 is outside and counts as not enabled, as does a null menu.
    EXPECT_FALSE(is_menu_item_enabled(menu, 4));
    EXPECT_FALSE(is_menu_item_enabled(nullptr, 0));

    const struct {
        int16_t flag, mark;
    } checks[] = {{1, kCheckMark}, {0, 0}, {2, kCheckMark}, {-1, kCheckMark}};
    // The mark is set for a flag other than 0, -1 included, and taken away for 0. Clearing right
    // after setting shows that the second row really removes it.
    for (const auto& c : checks) {
        check_menu_item(menu, 1, c.flag);
        EXPECT_EQ(get_menu_item_mark(menu, 1), c.mark) << c.flag;
    }
}

// With no modifier bits the key already means Ctrl, and kMenuNoCommandModifier takes that away.
// The control modifier is shown as Super, and the order is fixed as Ctrl, Super, Alt, Shift. A key
// text replaces the character but not the modifiers, so 'Z' with "Tab" reads "Ctrl+Tab".
TEST_F(MenuTest, ShownKeysCarryTheirModifiers) {
    const struct {
        uint8_t ch, modifiers;
        const char* key_text;
        const char* shown;
    } cases[] = {
        {'S', 0, nullptr, "Ctrl+S"},
        {'S', kMenuShiftModifier, nullptr, "Ctrl+Shift+S"},
        {'S', kMenuNoCommandModifier | kMenuOptionModifier, nullptr, "Alt+S"},
        {'S', kMenuControlModifier | kMenuOptionModifier | kMenuShiftModifier, nullptr,
         "Ctrl+Super+Alt+Shift+S"},
        {'Z', kMenuNoCommandModifier, "F5", "F5"},
        {'Z', 0, "Tab", "Ctrl+Tab"},
        {0, 0, nullptr, ""},
        {kSubmenuCommandChar, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        MenuHandle menu = menu_with(304, "M", {"a"});
        set_menu_item_command_char(menu, 1, c.ch);
        set_menu_item_modifiers(menu, 1, c.modifiers);
        // Rows without a key text never set one, so they test the name made from the character
        // itself.
        if (c.key_text) set_menu_item_key_text(menu, 1, p(c.key_text).data());
        EXPECT_EQ(shown_key(menu, 1), c.shown) << c.shown;
        EXPECT_EQ(get_menu_item_modifiers(menu, 1), c.modifiers);
        free_menu(menu);
    }
    MenuHandle menu = menu_with(305, "M", {"a"});
    set_menu_item_command_char(menu, 1, 'K');
    // Without this the shown key would begin with "Ctrl+" and the 31 characters could not be
    // compared alone.
    set_menu_item_modifiers(menu, 1, kMenuNoCommandModifier);
    set_menu_item_key_text(menu, 1, p(std::string(40, 'x')).data());
    EXPECT_EQ(shown_key(menu, 1), std::string(31, 'x')) << "a key text holds at most 31 characters";
    set_menu_item_command_char(menu, 1, 0);
    EXPECT_EQ(shown_key(menu, 1), "") << "character 0 shows no key, whatever text it had";
}

TEST_F(MenuTest, ItemPropertiesAreKeptByCreatorAndTagWithTheirSize) {
    MenuHandle menu = menu_with(306, "M", {"a", "b"});
    const OSType creator = four_cc("RUVI"), tag = four_cc("GUID");
    const uint32_t id = 0x12345678;
    // The value is given by size and address, as plain bytes with no type attached.
    ASSERT_EQ(set_menu_item_property(menu, 1, creator, tag, sizeof id, &id), noErr);
    const uint8_t longer[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(set_menu_item_property(menu, 1, creator, four_cc("LONG"), sizeof longer, longer), noErr);

    const struct {
        // Here buffer is the room the caller offers and size the length reported back. The
        // reported length is the stored one even if fewer bytes fit: 6 for the longer value read
        // into 4.
        const char* what;
        int16_t item;
        OSType creator, tag;
        uint32_t buffer;
        OSErr err;
        uint32_t size;
    } cases[] = {
        {"the stored value", 1, creator, tag, 4, noErr, 4},
        {"a larger buffer", 1, creator, tag, 16, noErr, 4},
        {"a smaller buffer gets the first bytes", 1, creator, four_cc("LONG"), 4, noErr, 6},
        {"another tag", 1, creator, four_cc("NAME"), 4, menuPropertyNotFoundErr, 0},
        {"another creator", 1, four_cc("XXXX"), tag, 4, menuPropertyNotFoundErr, 0},
        {"another item", 2, creator, tag, 4, menuPropertyNotFoundErr, 0},
        {"an item outside", 3, creator, tag, 4, menuItemNotFoundErr, 0},
    };
    for (const auto& c : cases) {
        uint8_t buffer[16] = {};
        // Starts at 99 so that the failing rows show that the size is set to 0 and not left alone.
        uint32_t size = 99;
        EXPECT_EQ(get_menu_item_property(menu, c.item, c.creator, c.tag, c.buffer, &size, buffer), c.err)
            << c.what;
        EXPECT_EQ(size, c.size) << c.what;
        if (c.err == noErr && c.size == 4) {
            uint32_t value = 0;
            // Copies the bytes out because a byte array need not be aligned for a uint32_t.
            std::memcpy(&value, buffer, 4);
            EXPECT_EQ(value, id) << c.what;
        }
        if (c.size == 6) {
            // Byte 3 is the last one that fits into the 4 offered, and byte 4 still holds the zero
            // it was initialised with.
            EXPECT_EQ(buffer[3], 4) << c.what;
            EXPECT_EQ(buffer[4], 0) << c.what << ": nothing past the buffer";
        }
    }
    const uint32_t replaced = 7;
    // Setting the same creator and tag again replaces the value, so the read below finds 7 and not
    // the earlier id.
    ASSERT_EQ(set_menu_item_property(menu, 1, creator, tag, sizeof replaced, &replaced), noErr);
    uint32_t value = 0, size = 0;
    ASSERT_EQ(get_menu_item_property(menu, 1, creator, tag, 4, &size, &value), noErr);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(remove_menu_item_property(menu, 1, creator, tag), noErr);
    EXPECT_EQ(get_menu_item_property(menu, 1, creator, tag, 4, &size, &value), menuPropertyNotFoundErr);
    EXPECT_EQ(set_menu_item_property(menu, 5, creator, tag, 4, &value), menuItemNotFoundErr);
    // Inserting an item before it moves the property along with its item.
    ASSERT_EQ(set_menu_item_property(menu, 2, creator, tag, sizeof id, &id), noErr);
    // Inserting after item 0 puts the new item in front, so the old item 2 is item 3 and its
    // property has to be found there.
    insert_menu_item_after(menu, p("first").data(), 0);
    EXPECT_EQ(get_menu_item_property(menu, 3, creator, tag, 4, &size, &value), noErr);
    EXPECT_EQ(value, id);
}

TEST_F(MenuTest, TheMenuListKeepsTheBarInOrderAndHiddenMenusApart) {
    MenuHandle a = menu_with(1, "App", {"x"});
    MenuHandle b = menu_with(24, "File", {"x"});
    MenuHandle c = menu_with(28, "Edit", {"x"});
    MenuHandle hidden = menu_with(4565, " ", {" "});
    MenuHandle d = menu_with(30, "Canvas", {"x"});
    insert_menu(a, 0);
    // With 0 a menu goes to the end, giving App, Edit. Inserting File before id 28 then gives App,
    // File, Edit, and Canvas ends up last.
    insert_menu(c, 0);
    insert_menu(b, 28); // before Edit
    insert_menu(hidden, kHierarchicalMenu);
    insert_menu(d, 999); // before a menu the bar does not hold: at the end
    insert_menu(d, 0);   // already listed: stays where it is
    const std::vector<MenuHandle> bar{a, b, c, d};
    ASSERT_EQ(count_bar_menus(), 4);
    for (int16_t i = 0; i < 4; ++i)
        EXPECT_EQ(get_bar_menu(i), bar[size_t(i)]) << i;
    EXPECT_EQ(get_bar_menu(4), nullptr);
    EXPECT_EQ(get_menu_by_id(4565), hidden);
    // The list finds a hierarchical menu by its id, but the bar neither counts nor shows it.
    EXPECT_FALSE(is_menu_in_bar(hidden));
    EXPECT_EQ(get_menu_by_id(77), nullptr);

    // Taken out of the list, a menu lives on (its reference too) until freed.
    const uint32_t ref = get_menu_reference(c);
    // Zero is kept from being a reference to a menu.
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(menu_from_reference(ref), c);
    remove_menu(c);
    EXPECT_EQ(get_menu_by_id(28), nullptr);
    EXPECT_EQ(count_bar_menus(), 3);
    EXPECT_EQ(menu_from_reference(ref), c);
    EXPECT_EQ(item_text(c, 1), "x");
    // Freeing the menu ends its reference, which then gives null and not a pointer to freed
    // memory.
    free_menu(c);
    EXPECT_EQ(menu_from_reference(ref), nullptr);
    Str255 title;
    get_menu_title(b, title);
    EXPECT_EQ(pstring_text(title), "File");
}

TEST_F(MenuTest, ASubmenuIsNamedByCommandCharacter27AndItsIdAsTheMark) {
    MenuHandle top = menu_with(31, "Top", {"Open sub", "Plain"});
    MenuHandle sub = menu_with(1000, "Sub", {"s1"});
    insert_menu(sub, kHierarchicalMenu);
    // The two settings work together: the character says that the item opens a submenu, and the
    // mark holds that submenu's id instead of a check mark.
    set_menu_item_command_char(top, 1, kSubmenuCommandChar);
    set_menu_item_mark(top, 1, 1000);
    EXPECT_EQ(get_menu_item_submenu(top, 1), sub);
    EXPECT_EQ(get_menu_item_submenu(top, 2), nullptr);
    set_menu_item_mark(top, 2, 1000); // a mark without character 27 names no submenu
    EXPECT_EQ(get_menu_item_submenu(top, 2), nullptr);
    // The item still holds character 27 and mark 1000. The submenu is looked up by id in the menu
    // list, so taking it out of the list is enough to break the link.
    remove_menu(sub);
    EXPECT_EQ(get_menu_item_submenu(top, 1), nullptr) << "only a listed menu opens";
}

struct MenuResourceTest : ResourceFolder {
    // Menus are freed before the base class takes down its resource folder.
    void TearDown() override {
        free_all_menus();
        ResourceFolder::TearDown();
    }
    // Wraps the bytes in a handle and adds them to the current resource file. A failed assertion
    // ends only this helper, not the test that called it.
    void add_menu_resource(int16_t id, const std::vector<uint8_t>& bytes) {
        Handle h = handle_with(bytes);
        AddResource(h, four_cc("MENU"), id, p("").data());
        ASSERT_EQ(get_resource_error(), noErr);
    }
    // Builds a menu resource: a big-endian id, the title as a length-prefixed string, a big-endian
    // item count, and for each item its text, key, mark and flags. Flags of 1 mean enabled and 3
    // enabled and checked.
    static std::vector<uint8_t>
    menu_bytes(int16_t id, const std::string& title,
               const std::vector<std::tuple<std::string, uint8_t, uint8_t, uint8_t>>& items) {
        // The cast to unsigned comes before the shift, so a negative id is split into its two
        // plain bytes.
        std::vector<uint8_t> b{uint8_t(uint16_t(id) >> 8), uint8_t(id)};
        auto t = p(title);
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(uint8_t(items.size() >> 8));
        b.push_back(uint8_t(items.size()));
        for (const auto& [text, key, mark, flags] : items) {
            auto s = p(text);
            b.insert(b.end(), s.begin(), s.end());
            b.push_back(key);
            b.push_back(mark);
            b.push_back(flags);
        }
        return b;
    }
};

TEST_F(MenuResourceTest, LoadMenuBuildsItemsFromTheResourceAndRefusesDamage) {
    ASSERT_EQ(create_resource_file_path(path("menus.rsr"), four_cc("rsrc"), four_cc("TEST")), noErr);
    ASSERT_NE(open_resource_file_path(path("menus.rsr"), 3), -1);
    const auto good = menu_bytes(24, "File",
                                 {{"New|NewDocument", 'N', 0, 1},
                                  {"(-", 0, 0, 0},
                                  {"Recent", kSubmenuCommandChar, 167, 1},
                                  {"Grid", 0, 0, 3},
                                  {"Off", 0, 0, 0}});
    add_menu_resource(24, good);
    MenuHandle menu = load_menu(24);
    // The data starts with the markup "(-" and a flags byte of 0 in its second item, so the checks
    // below cover both the text and the flags.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(get_menu_id(menu), 24);
    EXPECT_EQ(get_menu_by_id(24), nullptr) << "loaded, not yet in the list";
    ASSERT_EQ(count_menu_items(menu), 5);
    EXPECT_EQ(item_text(menu, 1), "New|NewDocument") << "the '|' split is the registry's";
    EXPECT_EQ(get_menu_item_command_char(menu, 1), 'N');
    EXPECT_TRUE(is_menu_item_separator(menu, 2));
    EXPECT_EQ(get_menu_item_command_char(menu, 3), kSubmenuCommandChar);
    // 167 is the id of a submenu here, so it must come through as the number it is and not as a
    // check mark.
    EXPECT_EQ(get_menu_item_mark(menu, 3), 167);
    EXPECT_EQ(get_menu_item_mark(menu, 4), kCheckMark);
    EXPECT_TRUE(is_menu_item_enabled(menu, 4));
    EXPECT_FALSE(is_menu_item_enabled(menu, 5));

    // Every cut of the resource short of its end is refused, never read past.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        add_menu_resource(int16_t(2000 + cut), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        EXPECT_EQ(load_menu(int16_t(2000 + cut)), nullptr) << "cut at " << cut;
    }
    auto lying = good;
    // Two bytes of id and five of "File" come first, so byte 7 is the high byte of the count, and
    // 5 items become 0xFF05 = 65285.
    lying[7] = 0xFF; // the item count claims more items than the data holds
    add_menu_resource(3000, lying);
    EXPECT_EQ(load_menu(3000), nullptr);
    EXPECT_EQ(load_menu(4000), nullptr) << "no such resource";
}

TEST_F(MenuResourceTest, ResourceNamesOfATypeAppendAsLiteralItems) {
    ASSERT_EQ(create_resource_file_path(path("drivers.rsr"), four_cc("rsrc"), four_cc("TEST")), noErr);
    ASSERT_NE(open_resource_file_path(path("drivers.rsr"), 3), -1);
    const char* names[] = {"Key Caps", "", "(Calculator"};
    // Resources 12 to 14 are added, the second without a name; only the two named ones may turn
    // into items.
    for (int16_t i = 0; i < 3; ++i) {
        AddResource(handle_with({1}), four_cc("DRVR"), int16_t(12 + i), p(names[i]).data());
        ASSERT_EQ(get_resource_error(), noErr);
    }
    MenuHandle menu = menu_with(1, "App", {"About"});
    append_resource_menu(menu, four_cc("DRVR"));
    // "About" and the two named resources make three; the nameless one adds no empty item.
    ASSERT_EQ(count_menu_items(menu), 3);
    EXPECT_EQ(item_text(menu, 2), "Key Caps");
    EXPECT_EQ(item_text(menu, 3), "(Calculator") << "a name is not markup";
    EXPECT_TRUE(is_menu_item_enabled(menu, 3));
    // A type without resources leaves the menu as it was.
    append_resource_menu(menu, four_cc("NONE"));
    EXPECT_EQ(count_menu_items(menu), 3);
}

// ---- High-level events --------------------------------------------------------------------------

struct seen_event {
    // In an entry, handler is the number given as the user pointer at installation, so a test can
    // tell which handler was asked.
    uint32_t event_class, kind;
    int handler;
};
// Handlers are plain function pointers without captures, so they report through this list, which
// outlives each test and has to be cleared by hand.
std::vector<seen_event>& seen() {
    static std::vector<seen_event> s;
    return s;
}
// Returning eventNotHandledErr passes the event on to the next handler that wants it.
OSStatus record_and_pass(EventHandlerCallRef, EventRef event, void* user) {
    seen().push_back({get_event_class(event), get_event_kind(event), int(reinterpret_cast<intptr_t>(user))});
    return eventNotHandledErr;
}
// Returning 0 takes the event, so handlers installed earlier are not asked about it.
OSStatus record_and_take(EventHandlerCallRef, EventRef event, void* user) {
    seen().push_back({get_event_class(event), get_event_kind(event), int(reinterpret_cast<intptr_t>(user))});
    return 0;
}

struct HighLevelEventTest : ::testing::Test {
    // Both steps undo shared state: the list would still hold events of an earlier test, and
    // handlers left installed would be asked during later ones.
    void SetUp() override { seen().clear(); }
    void TearDown() override { remove_all_event_handlers(); }
};

TEST_F(HighLevelEventTest, HandlersAreAskedNewestFirstForTheirTypesUntilOneTakesTheEvent) {
    const EventTypeSpec both[] = {{kEventClassMenu, kEventMenuOpening},
                                  {kEventClassMouse, kEventMouseWheelMoved}};
    // The second handler asks for wheel events only, so menu events have to pass it by without a
    // call.
    const EventTypeSpec wheel[] = {{kEventClassMouse, kEventMouseWheelMoved}};
    EventHandlerRef first = nullptr, second = nullptr;
    ASSERT_EQ(install_event_handler(get_application_event_target(), record_and_pass, 2, both,
                                    reinterpret_cast<void*>(1), &first),
              0);
    ASSERT_EQ(install_event_handler(get_application_event_target(), record_and_take, 1, wheel,
                                    reinterpret_cast<void*>(2), &second),
              0);
    // The types and the handler are valid, so only the null target can cause this refusal.
    EXPECT_NE(install_event_handler(nullptr, record_and_pass, 1, wheel, nullptr, nullptr), 0)
        << "unknown target";

    // The wheel event goes to the newer handler 2, which takes it, and so handler 1 is not asked.
    // The menu opening concerns only handler 1, which passes it on. Kind 99 matches no handler, so
    // nobody is asked and the result is still eventNotHandledErr.
    const struct {
        uint32_t event_class, kind;
        OSStatus result;
        std::vector<int> asked;
    } cases[] = {{kEventClassMenu, kEventMenuOpening, eventNotHandledErr, {1}},
                 {kEventClassMouse, kEventMouseWheelMoved, 0, {2}},
                 {kEventClassMenu, 99, eventNotHandledErr, {}}};
    for (const auto& c : cases) {
        // Each row is judged on its own list, so the calls of the row before are dropped.
        seen().clear();
        EXPECT_EQ(send_layer_event(c.event_class, c.kind, nullptr, 0), c.result);
        ASSERT_EQ(seen().size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(seen()[i].handler, c.asked[i]);
    }
    ASSERT_EQ(remove_event_handler(second), 0);
    // The reference is no longer installed, so removing it again has to fail.
    EXPECT_NE(remove_event_handler(second), 0);
    seen().clear();
    // With handler 2 gone, the same wheel event reaches handler 1, which was hidden behind it
    // before.
    EXPECT_EQ(send_layer_event(kEventClassMouse, kEventMouseWheelMoved, nullptr, 0), eventNotHandledErr);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].handler, 1);
}

// Checks the parameters from inside the handler, while the event exists. Type 0 accepts whatever
// type is stored, a different type is refused, and so is a name the event does not carry; refused
// reads give size 0.
OSStatus read_parameters(EventHandlerCallRef, EventRef event, void*) {
    const struct {
        OSType name, type;
        OSStatus result;
        uint32_t size;
    } cases[] = {{kEventParamMouseWheelDelta, typeLongInteger, 0, 4},
                 {kEventParamMouseWheelDelta, 0, 0, 4},
                 {kEventParamMouseWheelDelta, typePoint, eventParameterNotFoundErr, 0},
                 {kEventParamMouseLocation, typePoint, eventParameterNotFoundErr, 0}};
    for (const auto& c : cases) {
        int32_t value = 0;
        uint32_t size = 0;
        OSType type = 0;
        EXPECT_EQ(get_event_parameter(event, c.name, c.type, &type, sizeof value, &size, &value), c.result);
        EXPECT_EQ(size, c.size);
        if (c.result == 0) {
            EXPECT_EQ(value, -3);
            EXPECT_EQ(type, typeLongInteger);
        }
    }
    // Taking the event makes the sender return 0, which is how the test below knows that this
    // function ran.
    return 0;
}

TEST_F(HighLevelEventTest, ParametersAreReadByNameAndType) {
    const EventTypeSpec wheel[] = {{kEventClassMouse, kEventMouseWheelMoved}};
    ASSERT_EQ(
        install_event_handler(get_application_event_target(), read_parameters, 1, wheel, nullptr, nullptr),
        0);
    // The parameter entry holds the address of this variable, so it has to stay alive until
    // send_layer_event returns.
    const int32_t delta = -3;
    const layer_event_parameter params[] = {{kEventParamMouseWheelDelta, typeLongInteger, 4, &delta}};
    // With no handler called, the result would be eventNotHandledErr, so the 0 also proves that
    // the checks in the handler took place.
    EXPECT_EQ(send_layer_event(kEventClassMouse, kEventMouseWheelMoved, params, 1), 0);
}

// ---- Native commands ----------------------------------------------------------------------------

TEST(MenuCommandTest, EveryMenuIdAndItemComesBackFromItsNativeCommand) {
    // An id up to 0xEF and an item up to 255 fit into two bytes below 0xF000, at most 0xEFFF. Ids
    // from 0xF0, negative ids and items from 256 do not, and get commands from 0xF000 up.
    const struct {
        int16_t menu_id, item;
        bool packed;
    } cases[] = {{1, 1, true},    {0x81, 2, true},  {0xEF, 255, true},      {0xF0, 1, false},
                 {255, 3, false}, {256, 1, false},  {1000, 7, false},       {4565, 1, false},
                 {-3, 2, false},  {24, 256, false}, {0x7FFF, 0x7FFF, false}};
    for (const auto& c : cases) {
        const uint32_t command = native_command_of_item(c.menu_id, c.item);
        // Zero would mean that no command could be given to the item, so nothing further is
        // checked for the row.
        ASSERT_NE(command, 0u) << c.menu_id;
        // WM_COMMAND carries the command in a 16-bit half of its parameter, so larger values would
        // not arrive whole.
        EXPECT_LE(command, 0xFFFEu);
        EXPECT_EQ(command < 0xF000, c.packed) << c.menu_id << "," << c.item;
        // The choice holds the menu id in its high half and the item in its low half. Going
        // through uint16_t stops sign bits from spreading: -3 and 2 give 0xFFFD0002.
        EXPECT_EQ(menu_choice_of_command(command),
                  int32_t((uint32_t(uint16_t(c.menu_id)) << 16) | uint16_t(c.item)))
            << c.menu_id << "," << c.item;
        EXPECT_EQ(native_command_of_item(c.menu_id, c.item), command) << "the same item, the same command";
    }
}

// ---- The bar on the frame -----------------------------------------------------------------------

struct opening {
    int16_t menu_id;
    bool enabled_before; // the item the handler greys was still enabled when the event came
};
// Shared with the opening handler, which has no other way to reach the test's data.
std::vector<opening>& openings() {
    static std::vector<opening> o;
    return o;
}

// The program's handler of menu openings: notes the menu and greys item 3 of menu 128, as a state
// procedure would.
OSStatus on_menu_opening(EventHandlerCallRef, EventRef event, void*) {
    // Starts as 0, and the handler gives up if the event carries no menu reference of the expected
    // type.
    uint32_t ref = 0, size = 0;
    OSType type = 0;
    if (get_event_parameter(event, kEventParamDirectObject, typeMenuRef, &type, sizeof ref, &size, &ref) != 0)
        return eventNotHandledErr;
    MenuHandle menu = menu_from_reference(ref);
    EXPECT_EQ(size, 4u);
    EXPECT_NE(menu, nullptr);
    // EXPECT_NE reports a null menu but goes on, so this line keeps the calls below from using it.
    if (!menu) return eventNotHandledErr;
    // The state of item 3 is noted before the next line greys it; the other way round it would
    // always read as disabled for menu 128.
    openings().push_back({get_menu_id(menu), is_menu_item_enabled(menu, 3)});
    if (get_menu_id(menu) == 128) disable_menu_item(menu, 3);
    // The menu is only prepared here, so the event is passed on as not handled.
    return eventNotHandledErr;
}

struct LayerMenuBarTest : evt_test::LayerFixture {
    // Kept so that tests can change these menus after the bar has been drawn; free_all_menus frees
    // them.
    MenuHandle app = nullptr, paint = nullptr, shapes = nullptr, layouts = nullptr;

    // Builds three bar menus and one submenu on top of the base fixture. The tests rely on the
    // exact numbers of the items, so adding or moving one changes their key sequences and expected
    // rows.
    void SetUp() override {
        evt_test::LayerFixture::SetUp();
        openings().clear();
        const EventTypeSpec types[] = {{kEventClassMenu, kEventMenuOpening}};
        ASSERT_EQ(install_event_handler(get_application_event_target(), on_menu_opening, 1, types, nullptr,
                                        nullptr),
                  0);
        app = menu_with(1, "Gessary", {"Welcome...", "Help"});
        // Item: 1 key with modifiers, 2 checked, 3 greyed by the opening handler, 4 separator, 5 submenu,
        // 6 greyed from the start, 7 a key text.
        paint = menu_with(128, "Paint",
                          {"Brush Size", "Show Grid", "Fill", "(-", "Layouts", "(Locked", "Zoom In"});
        set_menu_item_command_char(paint, 1, 'B');
        set_menu_item_modifiers(paint, 1, kMenuShiftModifier);
        check_menu_item(paint, 2, 1);
        set_menu_item_command_char(paint, 3, 'F');
        // Item 5 opens the menu with id 1001, which is Layouts below. The link is by id, so it can
        // be made before that menu exists.
        set_menu_item_command_char(paint, 5, kSubmenuCommandChar);
        set_menu_item_mark(paint, 5, 1001);
        set_menu_item_command_char(paint, 7, '+');
        set_menu_item_modifiers(paint, 7, kMenuNoCommandModifier);
        set_menu_item_key_text(paint, 7, p("Num +").data());
        layouts = menu_with(1001, "Layouts", {"Portrait", "Landscape", "Square"});
        check_menu_item(layouts, 2, 1);
        shapes = menu_with(300, "Shapes", {"Join"});
        // Item 0 greys the whole menu, so its title is grey although "Join" itself stays enabled.
        disable_menu_item(shapes, 0);
        insert_menu(app, 0);
        insert_menu(paint, 0);
        insert_menu(shapes, 0);
        // Puts Layouts into the list without a title in the bar, where item 5 of Paint can find
        // it.
        insert_menu(layouts, kHierarchicalMenu);
        // The frame's bar takes over the layer's menus when it is drawn, so this comes after every
        // insertion.
        draw_menu_bar();
    }
    // The base fixture comes down while the menus still exist; they are freed afterwards.
    void TearDown() override {
        evt_test::LayerFixture::TearDown();
        free_all_menus();
    }
    // A title that cannot be found is reported and gives the point (0, 0), because the rectangle
    // starts out as zeros.
    POINT title_centre(int index) {
        RECT r{};
        EXPECT_TRUE(win32_menu_bar_title_rect(frame, index, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A click on a title opens its drop-down; the press itself is taken from the layer's queue.
    int32_t click_title_then(int index, const std::vector<int>& keys) {
        POINT t = title_centre(index);
        // The keys are queued before menu_select is called, because that call tracks the menu
        // itself and returns only once a choice is made or the input ends.
        for (int key : keys)
            display::inject_key_down(key);
        // Point takes the vertical coordinate first, the reverse of POINT, so y and x change
        // places.
        return menu_select(Point{int16_t(t.y), int16_t(t.x)});
    }
    // Gives the ids in the order in which the opening events came, so a test can compare both
    // order and number.
    std::vector<int16_t> opened_ids() const {
        std::vector<int16_t> ids;
        for (const opening& o : openings())
            ids.push_back(o.menu_id);
        return ids;
    }
};

TEST_F(LayerMenuBarTest, TheFrameShowsTheLayersBarMenusFirstThenItsOwnTitles) {
    HMENU bar = GetMenu(frame);
    // Three menus belong to the layer and the fourth is the frame's own File menu; Layouts is in
    // the list but not in the bar.
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    const char* titles[] = {"Gessary", "Paint", "Shapes", "File"};
    for (int i = 0; i < 4; ++i) {
        char text[64] = {};
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]) << i;
    }
    EXPECT_TRUE(GetMenuState(bar, 2, MF_BYPOSITION) & MF_GRAYED) << "a whole menu greyed greys its title";
    EXPECT_FALSE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    // The native drop-down of Paint holds the items as shown: key texts after a tab, marks, greys.
    HMENU native = GetSubMenu(bar, 1);
    // The bar and the layer name the same native menu, so changes made through either one are seen
    // by the other.
    ASSERT_EQ(native, native_menu_of(paint));
    ASSERT_EQ(GetMenuItemCount(native), 7);
    char text[64] = {};
    GetMenuStringA(native, 0, text, sizeof text, MF_BYPOSITION);
    // A tab separates the text from the shown key, which is the same text that
    // get_menu_item_shown_key gives.
    EXPECT_STREQ(text, "Brush Size\tCtrl+Shift+B");
    GetMenuStringA(native, 6, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Zoom In\tNum +");
    EXPECT_TRUE(GetMenuState(native, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(native, 3, MF_BYPOSITION) & MF_SEPARATOR);
    // Native positions count from 0, so position 4 is item 5, the one that opens Layouts.
    EXPECT_EQ(GetSubMenu(native, 4), native_menu_of(layouts));
    EXPECT_TRUE(GetMenuState(native, 5, MF_BYPOSITION) & MF_GRAYED);

    // Changes reach the bar when it is drawn again; a removed menu leaves it.
    set_menu_item_text(app, 2, p("Help Topics").data());
    remove_menu(shapes);
    draw_menu_bar();
    // The handle taken at the start still answers for the redrawn bar, and removing Shapes has
    // moved File from position 3 to 2.
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    GetMenuStringA(GetSubMenu(bar, 0), 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Help Topics");
    GetMenuStringA(bar, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "File");
}

// Layer menus have no mnemonics: an ampersand of an item or a title reaches the native menu doubled, so
// that it is drawn as itself rather than taken as the mark of the next character.
TEST_F(LayerMenuBarTest, AnAmpersandOfATitleOrAnItemStandsForItself) {
    set_menu_item_text(paint, 3, p("Memory & Scratch...").data());
    // Inserted with 0, the new menu follows Shapes, which places its title at position 3, ahead of
    // the frame's File.
    insert_menu(menu_with(301, "Cut & Paste", {"Join"}), 0);
    draw_menu_bar();
    HMENU bar = GetMenu(frame);
    char text[64] = {};
    GetMenuStringA(GetSubMenu(bar, 1), 2, text, sizeof text, MF_BYPOSITION);
    // The item keeps the command character 'F' from the setup, since changing its text does not
    // touch its key.
    EXPECT_STREQ(text, "Memory && Scratch...\tCtrl+F");
    GetMenuStringA(bar, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Cut && Paste");
}

TEST_F(LayerMenuBarTest, KeysMoveThroughTheDropDownAndChooseAnItem) {
    // Each row clicks a title and plays the keys. The choice holds the menu id in its high half
    // and the item in its low half, with 0 for none, and opened lists the menus announced on the
    // way.
    const struct {
        const char* how;
        int title;
        std::vector<int> keys;
        int32_t choice;
        std::vector<int16_t> opened;
    } cases[] = {
        {"first item", 1, {VK_DOWN, VK_RETURN}, (128 << 16) | 1, {128}},
        {"checked item", 1, {VK_DOWN, VK_DOWN, VK_RETURN}, (128 << 16) | 2, {128}},
        {"up wraps to the last item", 1, {VK_UP, VK_RETURN}, (128 << 16) | 7, {128}},
        {"the item greyed on opening is not chosen",
         1,
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE},
         0,
         {128}},
        {"the item greyed from the start is not chosen", 1, {VK_UP, VK_UP, VK_RETURN, VK_ESCAPE}, 0, {128}},
        {"a submenu item, by the right key",
         1,
         {VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN},
         (1001 << 16) | 2,
         {128, 1001}},
        {"a submenu item, by return",
         1,
         {VK_UP, VK_UP, VK_UP, VK_RETURN, VK_RETURN},
         (1001 << 16) | 1,
         {128, 1001}},
        {"left closes the submenu",
         1,
         {VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_UP, VK_RETURN},
         (128 << 16) | 2,
         {128, 1001}},
        {"right moves to the next title", 0, {VK_RIGHT, VK_DOWN, VK_RETURN}, (128 << 16) | 1, {1, 128}},
        {"a greyed menu opens nothing", 2, {VK_DOWN, VK_RETURN, VK_ESCAPE}, 0, {300}},
        {"escape chooses nothing", 1, {VK_DOWN, VK_ESCAPE}, 0, {128}},
    };
    // Up from a fresh drop-down starts at the last item, so three of them give 7, 6, 5 and stop at
    // Layouts. In the row that closes the submenu, Left returns to item 5, the next Up skips the
    // separator to 3, another reaches 2, and Return chooses it. Greyed items can be reached by
    // keys, but Return does not choose them, so those rows end with Escape.
    for (const auto& c : cases) {
        openings().clear();
        // The handler greyed this item in an earlier round. Without enabling it again,
        // enabled_before would be false and the check below would fail.
        enable_menu_item(paint, 3);
        draw_menu_bar();
        EXPECT_EQ(click_title_then(c.title, c.keys), c.choice) << c.how;
        // Opening a submenu sends an event of its own, and moving to the next title sends one for
        // each title visited.
        EXPECT_EQ(opened_ids(), c.opened) << c.how;
        for (const opening& o : openings()) {
            if (o.menu_id == 128) {
                EXPECT_TRUE(o.enabled_before) << c.how << ": the event comes before the menu opens";
            }
        }
        // Removes what the round left in the queue, so that unread input does not steer the next
        // menu.
        drain();
    }
}

TEST_F(LayerMenuBarTest, TheChosenMenusTitleStaysPressedUntilTheHighlightIsRemoved) {
    HMENU bar = GetMenu(frame);
    // MF_HILITE is how the native bar records that a title is shown as pressed.
    auto pressed = [&](int title) {
        return (GetMenuState(bar, UINT(title), MF_BYPOSITION) & MF_HILITE) != 0;
    };
    // A choice from the submenu presses the bar title it hangs from.
    EXPECT_EQ(click_title_then(1, {VK_UP, VK_UP, VK_UP, VK_RETURN, VK_RETURN}), (1001 << 16) | 1);
    // The choice came from menu 1001, which has no title, so the highlight belongs to Paint,
    // through which it was opened.
    EXPECT_EQ(get_highlighted_menu(), 128);
    EXPECT_TRUE(pressed(1));
    EXPECT_FALSE(pressed(0));
    drain(); // the frame's bar is drawn again as the native queue runs
    win32_present();
    int w = 0, h = 0;
    const uint32_t* px = display::frame(&w, &h);
    RECT title{};
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 1, &title));
    // Samples a point two pixels in from the title's corner, where its background shows. The mask
    // leaves the 24 colour bits.
    EXPECT_EQ(px[size_t(title.top + 2) * size_t(w) + size_t(title.left + 2)] & 0xFFFFFF, 0x0A246Au);
    draw_menu_bar(); // a redrawn bar keeps it
    EXPECT_TRUE(pressed(1));
    // Zero names no menu, so this releases whichever title is pressed.
    highlight_menu(0);
    EXPECT_FALSE(pressed(1));
    // Nothing chosen, nothing pressed.
    EXPECT_EQ(click_title_then(1, {VK_ESCAPE}), 0);
    EXPECT_EQ(get_highlighted_menu(), 0);
    EXPECT_FALSE(pressed(1));
}

TEST_F(LayerMenuBarTest, ASubmenuThatOpensItsOwnParentNeitherHangsNorBreaksChoosing) {
    // Item 5 of Paint opens Layouts, and item 3 of Layouts now opens Paint, so following the
    // submenus never reaches an end.
    set_menu_item_command_char(layouts, 3, kSubmenuCommandChar);
    set_menu_item_mark(layouts, 3, 128);
    draw_menu_bar();
    HMENU bar = GetMenu(frame);
    // A search by command also goes down into submenus. None of these items has this command, so
    // the whole ring is walked before -1 comes back.
    EXPECT_EQ(EnableMenuItem(bar, 0x7777, MF_BYCOMMAND | MF_GRAYED), -1) << "a search by command ends";
    EXPECT_EQ(GetSubMenu(native_menu_of(layouts), 2), native_menu_of(paint));
    // Right opens the submenu with its first row already selected, so one Return is enough to
    // choose item 1.
    EXPECT_EQ(click_title_then(1, {VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_RETURN}), (1001 << 16) | 1);
}

TEST_F(LayerMenuBarTest, AnInjectedPressOpensTheMenuAndTheReleaseChooses) {
    RECT title{};
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 1, &title));
    // Rows of Paint's drop-down from the bar: items are 20 high from 2 below it, the separator 8.
    const int row_top[] = {2, 22, 42, 62, 70, 90, 110};
    // The offset dy is counted from the top of the row; 10 is the middle of an item and 4 the
    // middle of the separator.
    auto row = [&](int index, int dy) { return POINT{title.left + 30, title.bottom + row_top[index] + dy}; };
    const struct {
        const char* how;
        POINT release;
        std::vector<int> keys; // typed before the release, when there is none
        bool released;
        int32_t choice;
        std::vector<int16_t> opened;
    } cases[] = {
        {"drag to Show Grid and release", row(1, 10), {}, true, (128 << 16) | 2, {128}},
        {"release on the greyed Locked", row(5, 10), {}, true, 0, {128}},
        {"release on the separator", row(3, 4), {}, true, 0, {128}},
        {"point at Layouts, choose in its submenu by keys",
         row(4, 10),
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         false,
         (1001 << 16) | 3,
         {128, 1001}},
    };
    for (const auto& c : cases) {
        openings().clear();
        const POINT t = title_centre(1);
        display::inject_mouse_down(t.x, t.y);
        event_record e;
        // Takes the press out of the queue, so menu_select starts from its position and finds only
        // the move and the release or keys still waiting.
        ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr)) << c.how;
        ASSERT_EQ(find_window(e.where, nullptr), in_menu_bar) << c.how;
        // The button is reported as still held, which makes the move a drag from the title into
        // the drop-down.
        display::inject_mouse_move(c.release.x, c.release.y, display::button_left);
        for (int key : c.keys)
            display::inject_key_down(key);
        // Rows without a release end through their keys. Pointing at Layouts opens its submenu
        // with no row selected, so three Downs are needed to reach item 3.
        if (c.released) display::inject_mouse_up(c.release.x, c.release.y);
        EXPECT_EQ(menu_select(e.where), c.choice) << c.how;
        // Only the ids are compared here, because item 3 stays grey after the first round and
        // enabled_before no longer says anything.
        EXPECT_EQ(opened_ids(), c.opened) << c.how;
        // A choice leaves its title pressed, so it is released before the next press.
        highlight_menu(0);
        drain();
    }
}

TEST_F(LayerMenuBarTest, NativeCommandsOfTheLayersItemsReachTheProgramAsChoices) {
    const struct { int16_t menu_id, item; } items[] = {{128, 2}, {1001, 3}, {1, 1}};
    for (const auto& it : items) {
        // Sends the command as the native menu would, with no pointer or key input at all.
        SendMessageA(frame, WM_COMMAND, native_command_of_item(it.menu_id, it.item), 0);
        event_record e;
        ASSERT_TRUE(wait_next_event(every_event, &e, 0, nullptr));
        // The command reaches the program as a press in the menu bar, the same path as a real
        // click, so its event loop needs no special case.
        ASSERT_EQ(e.kind, mouse_down_event);
        ASSERT_EQ(find_window(e.where, nullptr), in_menu_bar);
        // Nothing was injected to steer the menu, so the answer can only come from the command
        // sent above.
        EXPECT_EQ(menu_select(e.where), (int32_t(it.menu_id) << 16) | it.item);
    }
}

TEST_F(LayerMenuBarTest, AnOpenMenuWithItsSubmenuIsDrawnOverTheFrame) {
    // Open Paint, walk down to Layouts and into its submenu; the loop ends when the input runs out,
    // and the last frame shown holds both drop-downs.
    EXPECT_EQ(click_title_then(1, {VK_DOWN, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_DOWN}), 0);
    int w = 0, h = 0;
    const uint32_t* px = display::frame(&w, &h);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; };
    RECT title{};
    ASSERT_TRUE(win32_menu_bar_title_rect(frame, 1, &title));
    const uint32_t highlight = 0x0A246A, menu_face = 0xD4D0C8;
    EXPECT_EQ(at(title.left + 2, title.top + 2), highlight) << "the pressed title";
    EXPECT_EQ(at(title.left + 4, title.bottom + 4), menu_face) << "the drop-down below it";
    // The highlighted Layouts row, and the submenu's highlighted Landscape row to its right.
    const int layouts_row = title.bottom + 2 + 3 * 20 + 8 + 2;
    EXPECT_EQ(at(title.left + 4, layouts_row), highlight);
    // The submenu's top lies 2 above its item's; its second row (Landscape) is highlighted.
    const int landscape_row = title.bottom + 2 + 3 * 20 + 8 - 2 + 2 + 20 + 5;
    int sub_left = -1;
    // Looks for the first place where highlight follows another colour, which is the left end of
    // the highlighted row. The value stays -1 if there is none, and the check below then fails.
    for (int x = title.left + 100; x < w - 1 && sub_left < 0; ++x)
        if (at(x, landscape_row) == highlight && at(x - 1, landscape_row) != highlight) sub_left = x;
    EXPECT_GT(sub_left, title.left + 100) << "the submenu opens to the right of its item";
    // Dark text pixels in the key text column of the first row.
    int dark = 0;
    // Counts pixels with little red in the first row. The highlight colour has a red part of only
    // 0x0A and would pass as dark, so it is left out.
    for (int y = title.bottom + 2; y < title.bottom + 22; ++y)
        for (int x = title.left; x < title.left + 240; ++x)
            if (((at(x, y) >> 16) & 0xFF) < 0x60 && at(x, y) != highlight) ++dark;
    EXPECT_GT(dark, 20);

    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    // The environment variable comes first, and an empty one counts as not set; the folder fixed
    // at build time is the fallback.
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/menus";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_frame_png(folder + "/menu_bar_open.png"));
}

TEST_F(LayerMenuBarTest, TheWheelReachesTheProgramsHandlerWithItsParameters) {
    struct wheel_seen {
        uint32_t modifiers = 0;
        uint16_t axis = 0;
        int32_t delta = 0;
        Point where{};
        int calls = 0;
        OSStatus answer = 0;
    };
    // The handler has to turn into a plain function pointer and so cannot capture anything; a
    // static is what it can still reach.
    static wheel_seen got;
    // The static keeps its values between runs in one process, so it starts afresh here, above all
    // the call count.
    got = wheel_seen{};
    auto handler = [](EventHandlerCallRef, EventRef event, void*) -> OSStatus {
        ++got.calls;
        // The places for the actual type and size are null, since both are known from the request.
        get_event_parameter(event, kEventParamKeyModifiers, typeModifiers, nullptr, 4, nullptr,
                            &got.modifiers);
        get_event_parameter(event, kEventParamMouseWheelAxis, typeWheelAxis, nullptr, 2, nullptr, &got.axis);
        get_event_parameter(event, kEventParamMouseWheelDelta, typeLongInteger, nullptr, 4, nullptr,
                            &got.delta);
        get_event_parameter(event, kEventParamMouseLocation, typePoint, nullptr, sizeof got.where, nullptr,
                            &got.where);
        // The answer stays 0 in this test, so the handler takes each wheel event.
        return got.answer;
    };
    const EventTypeSpec types[] = {{kEventClassMouse, kEventMouseWheelMoved}};
    ASSERT_EQ(install_event_handler(get_application_event_target(), handler, 1, types, nullptr, nullptr), 0);
    const struct {
        WPARAM keys;
        int delta;
        uint32_t modifiers;
        int32_t steps;
    } cases[] = {{0, 240, 0, 2}, {MK_CONTROL, -120, 0x100, -1}, {MK_SHIFT | MK_CONTROL, 60, 0x300, 1}};
    for (const auto& c : cases) {
        // The keys go into the low half and the distance into the high half. The distance passes
        // through int16_t so that -120 keeps its sign bits.
        SendMessageA(frame, WM_MOUSEWHEEL, MAKEWPARAM(WORD(c.keys), WORD(int16_t(c.delta))),
                     MAKELPARAM(400, 300));
        EXPECT_EQ(got.modifiers, c.modifiers);
        EXPECT_EQ(got.axis, kWheelAxisVertical);
        EXPECT_EQ(got.delta, c.steps);
        // The position arrives as sent, with the horizontal part in h and the vertical part in v.
        EXPECT_EQ(got.where.h, 400);
        EXPECT_EQ(got.where.v, 300);
    }
    // One call for each message; a lost one would leave the previous values standing in got.
    EXPECT_EQ(got.calls, 3);
}

TEST_F(LayerMenuBarTest, TheModalStateIsKeptAsTheProgramReportsIt) {
    // The state is 1 before the program has reported anything.
    EXPECT_EQ(get_modal_menu_state(), 1);
    notify_modal_menu_state(0);
    EXPECT_EQ(get_modal_menu_state(), 0);
    notify_modal_menu_state(1);
    EXPECT_EQ(get_modal_menu_state(), 1);
}

} // namespace

// ---- Two-byte characters ------------------------------------------------------------------------

namespace {

// Sets the locale variables for one test and gives the old values back.
struct locale_override {
    // Variables that had a value are kept apart from those that had none, because an empty
    // variable is not the same as a missing one.
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> unset;
    explicit locale_override(const char* lang) {
        // These are the variables a C library consults for the character type, LC_ALL first.
        // Setting all three rules out that one from outside decides the result.
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            // The value is copied into a string, since the setenv below may overwrite what getenv
            // points at.
            if (const char* v = std::getenv(name))
                saved.emplace_back(name, v);
            else
                unset.emplace_back(name);
            setenv(name, lang, 1);
        }
        // The code page is kept after the first question, so changing the variables alone would
        // have no effect.
        reread_system_code_page();
    }
    ~locale_override() {
        for (const auto& [name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
        for (const auto& name : unset)
            unsetenv(name.c_str());
        // Comes after the variables are back, so that later tests see the code page of the real
        // environment.
        reread_system_code_page();
    }
};

TEST(CharByteTypeTest, TwoByteCharactersFollowTheSystemCodePage) {
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the \xA0 escape.
    const char text[] = "a\x82\xA0"
                        "b\x82\x82\x82\x41";
    const struct {
        const char* locale;
        std::vector<int16_t> types;
    } cases[] = {{"ja_JP.SJIS", {0, -1, 1, 0, -1, 1, -1, 1}}, {"en_US.UTF-8", {0, 0, 0, 0, 0, 0, 0, 0}}};
    // Type -1 is a first byte, 1 a second byte and 0 a character of one byte. The byte 0x82 is a
    // second byte at offset 5 and a first byte at offset 6, and 0x41 at offset 7 is a second byte
    // although alone it is the letter A, so the answer depends on the bytes before it. Under UTF-8
    // no byte counts as half of a pair.
    for (const auto& c : cases) {
        // Lives for one round, so the old variables are back before the next locale is set.
        locale_override locale(c.locale);
        for (int16_t offset = 0; offset < int16_t(c.types.size()); ++offset) {
            EXPECT_EQ(char_byte_type_in_system_code_page(text, offset), c.types[size_t(offset)])
                << c.locale << " offset " << offset;
            // The layer's text call answers the same.
            EXPECT_EQ(get_char_byte_type(text, offset), c.types[size_t(offset)]) << c.locale << " offset " << offset;
        }
    }
    // Without a text there is no pair to be part of, so the answer is that of a one-byte
    // character.
    EXPECT_EQ(char_byte_type_in_system_code_page(nullptr, 0), 0);
}

// The code page is read from the locale variables at the first question and kept: a change of them
// afterwards is seen only once the stand-in is asked to read them again.
TEST(CharByteTypeTest, TheCodePageIsReadOnceAndKept) {
    // Rereads the code page on construction and saves LC_ALL, so the change made to it below is
    // undone as well.
    locale_override japanese("ja_JP.SJIS");
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(IsDBCSLeadByte(0x82)) << "kept from the first question";
    reread_system_code_page();
    // In the C locale 0x82 starts no pair, so the answer changes only now.
    EXPECT_FALSE(IsDBCSLeadByte(0x82));
}

} // namespace

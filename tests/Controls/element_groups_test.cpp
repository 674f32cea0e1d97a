// Radio groups of palettes (radio buttons, icon buttons with and without cards, card-level groups) and the
// element groups enabled together.
#include "Controls/element_groups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Base/ring_list.h"
#include "Brushes/clone_state.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Controls/custom_slider.h"
#include "Palettes/palette_slider.h"
#include "Palettes/radio_group.h"
#include "support/dialog_fixture.h"
#include "support/recording_widget.h"

namespace {

// Wraps a radio member class so that Redraw only counts the call and keeps its flag. The override
// does not call the base class, so a test can tell how often and with which flag a member was
// asked to redraw without any drawing. The inherited constructors let ring::add build it with or
// without a kind.
template <class Member> struct counted : Member {
    using Member::Member;
    int redraws = 0;
    std::vector<bool> redraw_flags;
    void Redraw(bool now) override {
        ++redraws;
        redraw_flags.push_back(now);
    }
};
using counted_radio = counted<radio_btn_object>;
using counted_icon = counted<rect_rb_icon_object>;

// One window shared by the ring members. It only has to be non-null, because a choice on a group
// whose current member has no palette changes nothing.
WindowPtr some_palette() {
    static layer_window palette;
    return &palette;
}

// Widgets in one ring, with an unrelated widget first; the first member given is on.
struct ring {
    // Owns the widgets. The next links and the siblings pointers are raw, so the widgets are held
    // by pointer: their addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<palette_obj>> widgets;
    // Each added member's siblings field holds the address of this field, and its group field the
    // address of the group below, so a ring must stay where it was built. Tests may assign a new
    // value to group, which keeps its address.
    palette_obj* head = nullptr;
    radio_group group;

    template <class Member>
    Member* add(int16_t item, PaletteObjKind kind = PaletteObjKind(0), bool cards = false) {
        std::unique_ptr<Member> m;
        // A kind of 0 stands for the default constructor. The test is made at compile time, so a
        // class with no constructor from a kind can be added too; the kind passed for it is
        // ignored.
        if constexpr (std::is_constructible_v<Member, PaletteObjKind>)
            m = kind ? std::make_unique<Member>(kind) : std::make_unique<Member>();
        else
            m = std::make_unique<Member>();
        m->item = item;
        m->group = &group;
        m->palette = some_palette();
        m->palette_has_cards = cards;
        m->siblings = &head;
        // Taken before the move below, which leaves m empty.
        Member* raw = m.get();
        link(std::move(m));
        return raw;
    }
    // Appends a widget and closes the ring again: the old last widget points to the new one, and
    // the new one back to the first. With a single widget, next points to the widget itself, so a
    // walk round the ring needs no null check.
    void link(std::unique_ptr<palette_obj> w) {
        if (!widgets.empty()) widgets.back()->next = w.get();
        widgets.push_back(std::move(w));
        widgets.back()->next = widgets.front().get();
        head = widgets.front().get();
    }
    // The unrelated widget makes head something other than a member of the group, so a search that
    // took the first sibling for the first member would fail.
    ring() { link(std::make_unique<palette_obj>(palette_kind_rect_program)); }
};

TEST(RadioGroups, ARadioButtonGroupTurnsTheChosenMemberOnAndTheOldOneOff) {
    struct row {
        const char* what;
        int16_t choice;
        int on_after; // index of the member on afterwards, -1 none
        int16_t choice_after;
        int old_redraws, new_redraws;
    };
    // The group starts at item 40, so choice 2 means item 42, the third member. Choices 5 and -1
    // match no member: the old one is still turned off and redrawn, but the stored choice stays 0.
    const row rows[] = {
        {"choice 2", 2, 2, 2, 1, 1},
        {"the same choice", 0, 0, 0, 0, 0},
        {"no such member", 5, -1, 0, 1, 0},
        {"a negative choice", -1, -1, 0, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ring g;
        g.group = radio_group{nullptr, 0, 40, 3, kRadioGroupButtons, nullptr};
        counted_radio* members[3] = {g.add<counted_radio>(40), g.add<counted_radio>(41),
                                     g.add<counted_radio>(42)};
        members[0]->on = 1;
        g.group.current = members[0];
        set_radio_group_choice(&g.group, r.choice, true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(members[i]->on, i == r.on_after ? 1 : 0) << i;
        EXPECT_EQ(g.group.choice, r.choice_after);
        // When no member matches, current keeps pointing to the old member although its on is now
        // 0, so current alone does not show that a member is on.
        EXPECT_EQ(g.group.current, r.on_after >= 0 ? members[r.on_after] : members[0]);
        EXPECT_EQ(members[0]->redraws, r.old_redraws);
        EXPECT_EQ(members[2]->redraws, r.new_redraws);
    }
    // Without a current member, or without its palette window, nothing changes.
    ring g;
    // A new ring whose group has no current member: the choice of 1 must leave the stored choice
    // at 0.
    g.group = radio_group{nullptr, 0, 40, 2, kRadioGroupButtons, nullptr};
    counted_radio* a = g.add<counted_radio>(40);
    set_radio_group_choice(&g.group, 1, true);
    EXPECT_EQ(g.group.choice, 0);
    a->on = 1;
    a->palette = nullptr;
    g.group.current = a;
    set_radio_group_choice(&g.group, 1, true);
    EXPECT_EQ(a->on, 1);
    EXPECT_EQ(a->redraws, 0);
    // A null group has nothing to check afterwards; the call only has to return.
    set_radio_group_choice(nullptr, 1, true);
}

TEST(RadioGroups, IconButtonsWithoutCardsAcceptTheCrossedKindAndWithCardsOnlyThePlainOne) {
    struct row {
        bool cards;
        bool chosen;
    };
    // Both rows ask for choice 1, item 11, which is the crossed button. Without cards it is found
    // and becomes current. With cards it is not accepted, so the outcome is that of a missing
    // member: the plain button goes off and choice stays 0.
    for (const row r : {row{false, true}, row{true, false}}) {
        SCOPED_TRACE(r.cards);
        ring g;
        g.group = radio_group{nullptr, 0, 10, 2, 0, nullptr};
        counted_icon* plain = g.add<counted_icon>(10, palette_kind_rect_rb_icon, r.cards);
        counted_icon* crossed = g.add<counted_icon>(11, palette_kind_rect_rb_icon_X, r.cards);
        plain->on = 1;
        g.group.current = plain;
        set_radio_group_choice(&g.group, 1, false);
        EXPECT_EQ(plain->on, 0);
        EXPECT_EQ(crossed->on, r.chosen ? 1 : 0);
        EXPECT_EQ(g.group.current, r.chosen ? crossed : plain);
        EXPECT_EQ(g.group.choice, r.chosen ? 1 : 0);
        // The false given to set_radio_group_choice arrives as the redraw flag, once, whether or
        // not a new member was found.
        EXPECT_EQ(plain->redraw_flags, std::vector<bool>{false});
    }
}

TEST(RadioGroups, ChoosingAnIconButtonMovesItsCardLevelGroupToIt) {
    ring g;
    // The two kinds of group count differently. Here choice holds the item number itself, 10 at
    // the start, while in g.group it is the distance from the first item, so b is 11 in this group
    // and 1 in the other.
    radio_group card_level{nullptr, 10, 10, 4, kRadioGroupCardLevel, nullptr};
    g.group = radio_group{nullptr, 0, 10, 2, 0, nullptr};
    counted_icon* a = g.add<counted_icon>(10);
    counted_icon* b = g.add<counted_icon>(11);
    a->card_group = b->card_group = &card_level;
    a->on = 1;
    g.group.current = a;
    card_level.current = a;
    set_radio_group_choice(&g.group, 1, true);
    EXPECT_EQ(card_level.current, b);
    EXPECT_EQ(card_level.choice, 11);
    EXPECT_EQ(g.group.choice, 1);
    // The card-level group itself chooses by item number, on a palette without cards among the siblings.
    set_radio_group_choice(&card_level, 10, true);
    EXPECT_EQ(card_level.current, a);
    EXPECT_EQ(a->on, 1);
    EXPECT_EQ(b->on, 0);
}

TEST(RadioGroups, ACardLevelGroupOnAPaletteWithCardsLooksInTheCardOfItsCurrentMember) {
    score_card_object card;
    counted_icon a, b;
    a.item = 20;
    b.item = 21;
    a.next = &b;
    b.next = &a;
    // The card's children field enters the same ring of two that siblings reaches. No struct ring
    // is used here, so the links are made by hand.
    card.children = &a;
    a.palette_has_cards = b.palette_has_cards = true;
    palette_obj* head = &a;
    a.siblings = b.siblings = &head;
    radio_group card_level{nullptr, 20, 20, 2, kRadioGroupCardLevel, &a};
    a.card_group = b.card_group = &card_level;
    a.on = 1;
    // The card list is global and the card is a local, so the card is taken out again straight
    // after the call; otherwise the list would keep a pointer to a dead object.
    std::vector<score_card_object*>& cards = palette_card_list();
    cards.push_back(&card);
    set_radio_group_choice(&card_level, 21, true);
    cards.pop_back();
    EXPECT_EQ(card_level.current, &b);
    EXPECT_EQ(card_level.choice, 21);
    EXPECT_EQ(b.on, 1);
}

TEST(RadioGroups, DisablingTwiceRedrawsTheMembersOnlyOnce) {
    ring g;
    g.group = radio_group{nullptr, 0, 40, 2, kRadioGroupButtons, nullptr};
    counted_radio* a = g.add<counted_radio>(40);
    counted_radio* b = g.add<counted_radio>(41);
    // The stranger sits in the same ring but points to another group, and its item 42 lies outside
    // the group's two items, 40 and 41. Being a sibling must not be enough to be disabled.
    radio_group other{};
    counted_radio* stranger = g.add<counted_radio>(42);
    stranger->group = &other;
    g.group.current = a;
    enable_radio_group(false, &g.group, true);
    // The members are already disabled, so this call must leave both redraw counts at 1.
    enable_radio_group(false, &g.group, true);
    EXPECT_EQ(a->disabled, 1);
    EXPECT_EQ(b->disabled, 1);
    EXPECT_EQ(a->redraws, 1);
    EXPECT_EQ(b->redraws, 1);
    EXPECT_EQ(stranger->disabled, 0);
    EXPECT_EQ(stranger->redraws, 0);
    // Through the member, as an element broadcast reaches it.
    b->SetEnabled(true, true);
    EXPECT_EQ(a->disabled, 0);
    EXPECT_EQ(b->redraws, 2);
}

TEST(RadioGroups, AnElementBroadcastOfAShortValueSelectsTheChoice) {
    const int16_t id = find_element_id("Delayed Diffuse");
    ring g;
    g.group = radio_group{nullptr, 0, 40, 3, kRadioGroupButtons, nullptr};
    counted_radio* a = g.add<counted_radio>(40);
    g.add<counted_radio>(41);
    counted_radio* c = g.add<counted_radio>(42);
    a->on = 1;
    g.group.current = a;
    // Only the first member is registered. The value 2 still turns on the third one, because the
    // member that hears the broadcast passes it to its whole group. GetIndex on the first member
    // then gives the group's choice, not the member's own position.
    add_element_instance(id, a);
    set_element_short_value(id, 2, true);
    // The registry is global and outlives the ring, so the member has to leave it before the ring
    // frees it.
    remove_element_instance(id, a);
    EXPECT_EQ(g.group.current, c);
    EXPECT_EQ(a->GetIndex(), 2);
}

TEST(RadioGroups, OnlyTheFirstIconButtonRegistersButEveryRadioButtonDoes) {
    const int16_t id = find_element_id("Diffuse Accurate");
    struct row {
        uint16_t flags;
        int registered;
    };
    // The flags decide the widget class below as well as the expected count: 0 builds icon
    // buttons, of which one registers, and the button flag builds radio buttons, of which all
    // three do.
    for (const row r : {row{0, 1}, row{kRadioGroupButtons, 3}}) {
        SCOPED_TRACE(r.flags);
        ring g;
        g.group = radio_group{nullptr, 0, 40, 3, r.flags, nullptr};
        std::vector<radio_member*> members;
        for (int16_t item = 40; item < 43; ++item) {
            radio_member* m = r.flags ? static_cast<radio_member*>(g.add<counted_radio>(item))
                                      : static_cast<radio_member*>(g.add<counted_icon>(item));
            // A Pascal string: the length byte 16, then the 16 characters of the name without a
            // terminating zero.
            m->element_name[0] = 16;
            std::memcpy(m->element_name + 1, "Diffuse Accurate", 16);
            members.push_back(m);
        }
        const int16_t before = element_registry[id].count;
        for (radio_member* m : members)
            m->RegisterElement(true);
        int found = 0;
        for (int16_t i = 0; i < element_registry[id].count; ++i) {
            // The instances field is a handle, so one dereference gives the array of widget
            // pointers. Free places hold null and match no member.
            palette_obj* w = reinterpret_cast<palette_obj**>(*element_registry[id].instances)[i];
            for (radio_member* m : members)
                if (w == m) ++found;
        }
        EXPECT_EQ(found, r.registered);
        for (radio_member* m : members)
            m->RegisterElement(false);
        // Unregistering empties places but never shortens the array, so the count may be larger
        // than before, not smaller.
        EXPECT_GE(element_registry[id].count, before);
    }
}

TEST(ElementGroups, CloneElementsEnableFourPointTilingOnlyWithFourPoints) {
    const char* clone[] = {"Clone Location Text",
                           "Clone Location Randomness",
                           "Clone How Often Randomness",
                           "Clone Source Random",
                           "Clone Type",
                           "Obey Source Selection",
                           "Copy Source Selection"};
    // Tiling is expected on only when the group is enabled and there are four points; the third
    // row shows that four points do not turn it on in a disabled group.
    struct row {
        bool enabled;
        int16_t points;
        bool tiling;
    };
    const int16_t saved = clone_point_count;
    for (const row r : {row{true, 2, false}, row{true, 4, true}, row{false, 4, false}}) {
        SCOPED_TRACE(r.points);
        clone_point_count = r.points;
        std::vector<std::unique_ptr<element_listener>> heard;
        for (const char* name : clone)
            heard.push_back(std::make_unique<element_listener>(find_element_id(name)));
        element_listener tiling(find_element_id("4-Point Tiling"));
        enable_clone_elements(r.enabled, false);
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i]->heard().enabled, r.enabled) << clone[i];
            // Comparing the whole list of calls also shows that each element is reached once and
            // by no other broadcast.
            EXPECT_EQ(heard[i]->heard().calls, std::vector<std::string>{"SetEnabled"}) << clone[i];
        }
        EXPECT_EQ(tiling.heard().enabled, r.tiling);
    }
    clone_point_count = saved;
}

TEST(ElementGroups, EachGroupReachesItsElements) {
    struct row {
        void (*enable)(bool, bool);
        std::vector<const char*> names;
    };
    const row rows[] = {
        {enable_rake_elements,
         {"Rake Brush Scale", "Rake Contact Angle", "Rake Spread Bristles", "Rake Soften Bristle Edge",
          "Rake Turn Amount"}},
        {enable_water_elements,
         {"Brush Wetness", "Brush Pickup", "Brush Dry Rate", "Brush Evaporation Threshold",
          "Brush Diffusion Amount", "Brush Capillary Factor", "Brush Grain Soak In", "Wind Direction",
          "Wind Direction Indicator", "Brush Diffuse Direction Amount", "Diffuse Accurate",
          "Delayed Diffuse"}},
        {enable_bristle_elements,
         {"Bristle Clumpiness", "Bristle Hair Scale", "Bristle Scale Size", "Bristle Thickness"}},
    };
    for (const row& r : rows) {
        std::vector<std::unique_ptr<element_listener>> heard;
        for (const char* name : r.names) {
            // A misspelled name stops the test here, instead of showing up later as an element
            // that its group failed to reach.
            ASSERT_NE(find_element_id(name), kNoElement) << name;
            heard.push_back(std::make_unique<element_listener>(find_element_id(name)));
        }
        // The two arguments differ on purpose: if a group function swapped them, the listeners
        // would record enabled as true and the redraw flag as false, and both checks below would
        // fail.
        r.enable(false, true);
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_FALSE(heard[i]->heard().enabled) << r.names[i];
            EXPECT_EQ(heard[i]->heard().redraw_flags, std::vector<bool>{true}) << r.names[i];
        }
    }
}

} // namespace

namespace {

struct SliderTitles : DialogFixture {
    // A failing ASSERT leaves the test body early, but TearDown still runs, so the registrations
    // are undone in that case as well.
    void TearDown() override {
        for (const int16_t id : ids)
            for (palette_obj* w : widgets)
                remove_element_instance(id, w);
        DialogFixture::TearDown();
    }
    std::vector<int16_t> ids;
    std::vector<palette_obj*> widgets;
};

TEST_F(SliderTitles, TitlesReachEverySliderWidgetOfTheElementAndNoOtherKind) {
    const int16_t id = find_element_id("Rake Turn Amount");
    ids.push_back(id);
    const Rect bounds{100, 100, 300, 500};
    WindowPtr window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001S"), true, 1,
                                  window_in_front(), false, nullptr);
    ASSERT_NE(window, nullptr);
    int32_t value = 0;
    const Rect track{40, 120, 56, 300};
    custom_slider* control =
        new_slider(&track, 0, 100 << 16, &value, window, nullptr, "Amount", nullptr, 1 << 16, false);
    ASSERT_NE(control, nullptr);
    // Only the first slider widget has a control. The second shows that a title can be kept for a
    // slider without one, and the recording widget that other kinds are passed over.
    slider_object one, two;
    one.slider = control;
    recording_widget other(palette_kind_rect_program);
    for (palette_obj* w : std::initializer_list<palette_obj*>{&one, &two, &other}) {
        widgets.push_back(w);
        add_element_instance(id, w);
    }
    const unsigned char turn[] = "\004Turn";
    // This call sets the title of the live control and leaves the widget's own title field empty.
    // The store call further down does the reverse, so the control still reads "Turn" at the end.
    set_element_slider_title(id, turn);
    EXPECT_EQ(pstring_text(control->title), "Turn");
    EXPECT_EQ(one.title[0], 0) << "the kept title is another";
    // A title longer than the kept one's 31 characters is cut there.
    unsigned char long_title[41];
    long_title[0] = 40;
    std::memset(long_title + 1, 'x', 40);
    store_element_slider_title(id, long_title);
    EXPECT_EQ(pstring_text(one.title), std::string(31, 'x'));
    EXPECT_EQ(pstring_text(two.title), std::string(31, 'x'));
    EXPECT_TRUE(other.record.calls.empty());
    EXPECT_EQ(pstring_text(control->title), "Turn");
    list_remove_and_free(as_node(control));
}

} // namespace

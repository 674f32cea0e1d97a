// The UI element registry: widgets registered by element ID or name, the growth of each element's array
// and its refusal, the broadcasts that reach every widget of an element, the finders by widget kind, and
// the refresh of custom palette buttons that most broadcasts make first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// Elements that no code of the program broadcasts to while these tests run.
constexpr int16_t kElement = 5;
// The second element serves as a control: a widget registered here must not hear what is sent to
// kElement, and lookups here must not find what is registered there.
constexpr int16_t kOther = 6;

// The registry is a global table, so the fixture clears the slots its tests use both before and
// after each test. The expected array sizes hold only when a slot starts with no array.
class ElementRegistry : public ::testing::Test {
  protected:
    void SetUp() override { forget_used(); }
    void TearDown() override {
        // Turns off a planned allocation failure, so that a test which ended before its failure
        // came due does not pass it on to the next one.
        set_memory_fail_countdown(0);
        forget_used();
    }
    // These are the IDs under which the tests of this fixture register widgets. A test that
    // registers under another ID must add it here, or its array and its pointers to dead widgets
    // stay in the global table.
    static void forget_used() {
        for (int16_t id : {kElement, kOther, int16_t(0), int16_t(430), int16_t(75), int16_t(108)})
            forget(id);
    }
    // The arrays are never freed by the registry; the test gives back the ones it made.
    static void forget(int16_t id) {
        free_handle(element_registry[id].instances);
        // Count and handle are reset together, since a count left above zero would send the next
        // broadcast through an array that is gone.
        element_registry[id] = element_slot{0, nullptr};
    }
    // Copies the slot's places, with null for a free one. The handle is dereferenced anew for each
    // read, because the array may move when it grows. A slot without an array has count 0 and
    // gives an empty list.
    static std::vector<palette_obj*> places(int16_t id) {
        const element_slot& slot = element_registry[id];
        std::vector<palette_obj*> out;
        for (int16_t i = 0; i < slot.count; ++i)
            out.push_back(reinterpret_cast<palette_obj**>(*slot.instances)[i]);
        return out;
    }
};

TEST_F(ElementRegistry, ArraysStartAtOnePlaceAndDoubleWhenFull) {
    // The array length after each registration. The third widget finds both places taken and
    // doubles 2 to 4, the fourth fits, the fifth makes it 8 and the ninth 16. The count is
    // therefore the number of places, not of widgets.
    const int16_t counts[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    recording_widget widgets[9] = {
        recording_widget{palette_kind_slider}, recording_widget{palette_kind_slider},
        recording_widget{palette_kind_slider}, recording_widget{palette_kind_slider},
        recording_widget{palette_kind_slider}, recording_widget{palette_kind_slider},
        recording_widget{palette_kind_slider}, recording_widget{palette_kind_slider},
        recording_widget{palette_kind_slider},
    };
    for (int n = 0; n < 9; ++n) {
        add_element_instance(kElement, &widgets[n]);
        ASSERT_EQ(element_registry[kElement].count, counts[n]) << n + 1 << " widgets";
        const std::vector<palette_obj*> now = places(kElement);
        // Also checks that the places added by doubling hold null, since broadcasts and finders go
        // by that to tell a free place.
        for (int i = 0; i < int(now.size()); ++i)
            EXPECT_EQ(now[i], i <= n ? &widgets[i] : nullptr) << n + 1 << " widgets, place " << i;
    }
    for (recording_widget& w : widgets)
        remove_element_instance(kElement, &w);
    EXPECT_EQ(element_registry[kElement].count, 16) << "the array never shrinks";
    EXPECT_EQ(places(kElement), std::vector<palette_obj*>(16, nullptr));
}

TEST_F(ElementRegistry, AFreedPlaceIsTakenByTheNextWidget) {
    recording_widget a{palette_kind_slider}, b{palette_kind_slider}, c{palette_kind_slider},
        d{palette_kind_slider};
    for (palette_obj* w : {&a, &b, &c})
        add_element_instance(kElement, w);
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a, &b, &c, nullptr}));
    remove_element_instance(kElement, &b);
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a, nullptr, &c, nullptr}));
    add_element_instance(kElement, &d);
    // Place 3 is free as well, but the search goes from the front, so the new widget gets place 1.
    // Place order is therefore not always the order of registration.
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a, &d, &c, nullptr}));
}

TEST_F(ElementRegistry, RemovingAWidgetThatIsNotThereChangesNothing) {
    recording_widget a{palette_kind_slider}, stranger{palette_kind_slider};
    // Removing from an element that never had a widget must not create an array for it.
    remove_element_instance(kOther, &stranger);
    EXPECT_EQ(element_registry[kOther].count, 0);
    EXPECT_EQ(element_registry[kOther].instances, nullptr);
    add_element_instance(kElement, &a);
    remove_element_instance(kElement, &stranger);
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a}));
}

TEST_F(ElementRegistry, AWidgetRegisteredTwiceHearsEachBroadcastTwice) {
    recording_widget a{palette_kind_slider}, b{palette_kind_slider};
    add_element_instance(kElement, &a);
    add_element_instance(kElement, &b);
    // Registration does not look for duplicates, so this widget now holds places 0 and 2 and is
    // called once for each.
    add_element_instance(kElement, &a);
    set_element_value(kElement, 7, false);
    EXPECT_EQ(a.record.calls.size(), 2u);
    EXPECT_EQ(b.record.calls.size(), 1u);
    // Removal clears only the first place that matches. A widget registered twice must be removed
    // twice before it may be destroyed.
    remove_element_instance(kElement, &a);
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{nullptr, &b, &a, nullptr}));
}

TEST_F(ElementRegistry, RegistrationByNameIsByWholeElementName) {
    recording_widget w{palette_kind_slider};
    const struct {
        std::string name;
        int16_t registered_under;
    } cases[] = {
        {"Brush Opacity", 75},
        {"Red", 108},
        {"Color Red", 108},
        {"brush opacity", -1},
        {"Brush Opacity ", -1},
        {"", -1},
        // Longer than any element name can be: not cut down to one that might match.
        {"Brush Opacity" + std::string(70, ' '), -1},
    };
    for (const auto& c : cases) {
        register_element_by_name(true, P(c.name), &w);
        // Both IDs are checked for each name, so a registration under the wrong one of them fails
        // too. For a name that must be refused, both finders have to give null.
        for (int16_t id : {int16_t(75), int16_t(108)})
            EXPECT_EQ(find_element_slider(id), id == c.registered_under ? &w : nullptr)
                << '"' << c.name << '"';
        // Undoes the registration by the same name. For a refused name there is nothing to undo,
        // and the call must do no harm.
        register_element_by_name(false, P(c.name), &w);
        for (int16_t id : {int16_t(75), int16_t(108)})
            EXPECT_EQ(find_element_slider(id), nullptr) << '"' << c.name << '"';
    }
}

TEST_F(ElementRegistry, AWidgetRegistersUnderTheNameItWasBuiltWith) {
    recording_widget w{palette_kind_check_box};
    const P name("Brush Opacity");
    // Copies the length byte and the characters it counts, 1 + 13 bytes for this name;
    // RegisterElement reads the ID's name from this field.
    std::copy(name.s, name.s + 1 + name.s[0], w.element_name);
    w.RegisterElement(true);
    EXPECT_EQ(find_element_check_box(75), &w);
    w.RegisterElement(false);
    EXPECT_EQ(find_element_check_box(75), nullptr);
}

TEST_F(ElementRegistry, IdsOutsideTheTableAreIgnored) {
    recording_widget w{palette_kind_slider};
    // An unknown name gives -1, so this ID reaches the registration call in ordinary use and has
    // to be ignored in both directions.
    for (bool add : {true, false})
        set_element_registration(add, -1, &w);
    // Valid IDs run from 0 to 430, so 431 is the first one too high. The two ends of the 16-bit
    // range catch a check that looks at only one side. The widget must hear none of the calls
    // below.
    for (int16_t id : {int16_t(-2), int16_t(431), int16_t(1000), int16_t(-32768), int16_t(32767)}) {
        set_element_registration(true, id, &w);
        add_element_instance(id, &w);
        redraw_element(id, true);
        enable_element(false, id, true);
        set_element_state(id, true, true);
        set_element_short_value(id, 1, true);
        set_element_value(id, 1, true);
        set_element_data(id, &w, true);
        set_element_text(id, P("x"), true);
        EXPECT_EQ(find_element_slider(id), nullptr) << id;
        remove_element_instance(id, &w);
        set_element_registration(false, id, &w);
    }
    EXPECT_TRUE(w.record.calls.empty());
    // The first and the last IDs of the table are kept.
    set_element_registration(true, 0, &w);
    set_element_registration(true, 430, &w);
    EXPECT_EQ(find_element_slider(0), &w);
    EXPECT_EQ(find_element_slider(430), &w);
}

TEST_F(ElementRegistry, AnArrayThatCannotBeHadOrGrownLeavesTheWidgetOut) {
    recording_widget a{palette_kind_slider}, b{palette_kind_slider}, c{palette_kind_slider};
    // Makes the next allocation fail, once. The slot must stay as it was, with count 0 and no
    // array, so that the same registration can succeed when it is repeated below.
    set_memory_fail_countdown(1);
    add_element_instance(kElement, &a);
    EXPECT_EQ(element_registry[kElement].count, 0);
    EXPECT_EQ(element_registry[kElement].instances, nullptr);

    add_element_instance(kElement, &a);
    ASSERT_EQ(places(kElement), (std::vector<palette_obj*>{&a}));
    // This time the growth from one place to two fails. The old array and the widget in it must
    // survive, and the count must not run ahead of the places that exist.
    set_memory_fail_countdown(1);
    add_element_instance(kElement, &b);
    EXPECT_EQ(element_registry[kElement].count, 1);
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a}));
    set_element_value(kElement, 3, false);
    EXPECT_EQ(a.record.value32, 3);
    EXPECT_TRUE(b.record.calls.empty());

    // With memory back the next registration grows the array as usual.
    add_element_instance(kElement, &c);
    // The refused widget was not remembered: the new one takes place 1, and the refused one would
    // have to register again.
    EXPECT_EQ(places(kElement), (std::vector<palette_obj*>{&a, &c}));
}

TEST_F(ElementRegistry, EachBroadcastReachesEveryWidgetInPlaceOrder) {
    // Static, so the lambdas below can take its address without a capture.
    static int16_t colour = 0;
    // Each case pairs a broadcast with the widget method it must call and a check that the value
    // arrived whole. 0x18000, for example, does not fit in 16 bits, so cutting it down on the way
    // would be noticed.
    const struct {
        const char* operation;
        std::function<void(bool)> send;
        std::function<bool(const widget_record&)> heard;
    } cases[] = {
        {"Redraw", [](bool f) { redraw_element(kElement, f); },
         [](const widget_record& r) { return r.redraw_requests == 1; }},
        {"SetEnabled", [](bool f) { enable_element(false, kElement, f); },
         [](const widget_record& r) { return !r.enabled; }},
        {"SetState", [](bool f) { set_element_state(kElement, true, f); },
         [](const widget_record& r) { return r.on; }},
        {"SetValue16", [](bool f) { set_element_short_value(kElement, -12, f); },
         [](const widget_record& r) { return r.value16 == -12; }},
        {"SetValue32", [](bool f) { set_element_value(kElement, 0x18000, f); },
         [](const widget_record& r) { return r.value32 == 0x18000; }},
        {"SetData", [](bool f) { set_element_data(kElement, &colour, f); },
         [](const widget_record& r) { return r.data == &colour; }},
        {"SetText", [](bool f) { set_element_text(kElement, P("12 px"), f); },
         [](const widget_record& r) { return r.text == "12 px"; }},
    };
    for (const auto& c : cases) {
        for (bool flag : {false, true}) {
            SCOPED_TRACE(std::string(c.operation) + (flag ? " with redraw" : " without redraw"));
            // The widgets of the previous round are gone by now, but their addresses are still in
            // the array. Dropping the array clears them without calling any widget.
            forget(kElement);
            std::vector<std::string> order;
            struct ordered : recording_widget {
                ordered(std::vector<std::string>* order, std::string name)
                    : recording_widget(palette_kind_popup), order_(order), name_(std::move(name)) {}
                // Notes the name in the list shared by the widgets before recording the call,
                // which gives the order across widgets that their separate records cannot. The
                // other overrides do the same; a broadcast method without one would leave the list
                // empty.
                void Redraw(bool now) override {
                    order_->push_back(name_);
                    recording_widget::Redraw(now);
                }
                void SetEnabled(bool e, bool r) override {
                    order_->push_back(name_), recording_widget::SetEnabled(e, r);
                }
                void SetState(bool o, bool r) override {
                    order_->push_back(name_), recording_widget::SetState(o, r);
                }
                void SetValue16(int16_t v, bool r) override {
                    order_->push_back(name_), recording_widget::SetValue16(v, r);
                }
                void SetValue32(int32_t v, bool r) override {
                    order_->push_back(name_), recording_widget::SetValue32(v, r);
                }
                void SetData(const void* d, bool r) override {
                    order_->push_back(name_), recording_widget::SetData(d, r);
                }
                void SetText(ConstStringPtr t, bool r) override {
                    order_->push_back(name_), recording_widget::SetText(t, r);
                }
                std::vector<std::string>* order_;
                std::string name_;
            } first(&order, "first"), second(&order, "second"), third(&order, "third"),
                elsewhere(&order, "elsewhere");
            for (palette_obj* w : {&first, &second, &third})
                add_element_instance(kElement, w);
            // Frees place 0 and fills it again, so the first widget is now the one registered
            // last. The order expected below therefore proves that a broadcast goes by place and
            // not by time of registration.
            remove_element_instance(kElement, &first);
            add_element_instance(kElement, &first); // back in place 0
            add_element_instance(kOther, &elsewhere);
            c.send(flag);
            EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
            for (const recording_widget* w : {&first, &second, &third}) {
                EXPECT_EQ(w->record.calls, std::vector<std::string>{c.operation});
                EXPECT_EQ(w->record.redraw_flags, std::vector<bool>{flag});
                EXPECT_TRUE(c.heard(w->record));
            }
            // The start of the next round clears only kElement, so this widget must be taken out
            // before it goes out of scope.
            remove_element_instance(kOther, &elsewhere);
        }
    }
}

// A widget that runs a step of the test when it is told to redraw.
struct acting_widget : recording_widget {
    acting_widget() : recording_widget(palette_kind_slider) {}
    // Records the redraw first and then runs the step, which therefore happens in the middle of
    // the broadcast. An empty step is skipped, as calling an empty std::function throws.
    void Redraw(bool now) override {
        recording_widget::Redraw(now);
        if (act) act();
    }
    std::function<void()> act;
};

TEST_F(ElementRegistry, ABroadcastSkipsPlacesFreedDuringItAndNewcomers) {
    acting_widget a;
    recording_widget b{palette_kind_slider}, c{palette_kind_slider}, d{palette_kind_slider},
        e{palette_kind_slider};
    for (palette_obj* w : {static_cast<palette_obj*>(&a), static_cast<palette_obj*>(&b),
                           static_cast<palette_obj*>(&c), static_cast<palette_obj*>(&d)})
        add_element_instance(kElement, w);
    ASSERT_EQ(element_registry[kElement].count, 4);
    // The first widget takes the second out and brings in one that makes the array grow (and move).
    a.act = [&] {
        remove_element_instance(kElement, &b);
        add_element_instance(kElement, &b);
        add_element_instance(kElement, &e);
        // Must come after the new widget is added. Done earlier, it would free place 2 for the
        // newcomer, which the broadcast would then reach.
        remove_element_instance(kElement, &c);
    };
    redraw_element(kElement, false);
    EXPECT_EQ(a.record.redraw_requests, 1);
    EXPECT_EQ(b.record.redraw_requests, 1) << "back in its own place before it was reached";
    EXPECT_EQ(c.record.redraw_requests, 0) << "freed before it was reached";
    EXPECT_EQ(d.record.redraw_requests, 1);
    EXPECT_EQ(e.record.redraw_requests, 0) << "registered during the broadcast";
    EXPECT_EQ(element_registry[kElement].count, 8);
    // The step is taken away so that only the two registrations below change the array. The third
    // widget returns to place 2 and the fourth takes place 5 as a second one, which makes six of
    // eight places used.
    a.act = nullptr;
    add_element_instance(kElement, &c);
    add_element_instance(kElement, &d);
    EXPECT_EQ(element_registry[kElement].count, 8);
    // Twenty more registrations on top of six need 26 places, so the array doubles twice during
    // one broadcast, from 8 to 16 to 32. The broadcast has to keep working although its array may
    // move each time.
    a.act = [&] {
        for (int i = 0; i < 20; ++i)
            add_element_instance(kElement, &b);
    };
    redraw_element(kElement, true);
    EXPECT_EQ(element_registry[kElement].count, 32);
}

TEST_F(ElementRegistry, FindersGiveTheFirstWidgetOfTheirKind) {
    recording_widget box1{palette_kind_check_box}, box2{palette_kind_check_box}, slider{palette_kind_slider},
        popup{palette_kind_popup}, rect{palette_kind_quickdraw_rect};
    for (palette_obj* w : {&box1, &box2})
        add_element_instance(kElement, w);
    EXPECT_EQ(find_element_slider(kElement), nullptr);
    EXPECT_EQ(find_element_popup(kElement), nullptr);
    EXPECT_EQ(find_element_quickdraw_rect(kElement), nullptr);
    EXPECT_EQ(find_element_check_box(kElement), &box1);
    remove_element_instance(kElement, &box1);
    EXPECT_EQ(find_element_check_box(kElement), &box2);
    // The rectangle takes the place freed by the first check box, and that box comes back in a
    // place behind the second one. This is why the finder still gives the second box below.
    for (palette_obj* w : {&rect, &popup, &slider, &box1})
        add_element_instance(kElement, w);
    EXPECT_EQ(find_element_slider(kElement), &slider);
    EXPECT_EQ(find_element_popup(kElement), &popup);
    EXPECT_EQ(find_element_quickdraw_rect(kElement), &rect);
    EXPECT_EQ(find_element_check_box(kElement), &box2);
    EXPECT_EQ(find_element_check_box(kOther), nullptr) << "an element without an array";
}

TEST_F(ElementRegistry, OneWidgetIsEnabledDirectly) {
    recording_widget w{palette_kind_push_btn};
    enable_palette_obj(false, &w, true);
    EXPECT_FALSE(w.record.enabled);
    EXPECT_EQ(w.record.redraw_flags, std::vector<bool>{true});
    // A null widget must simply be ignored; there is nothing to check after the call.
    enable_palette_obj(true, nullptr, true);
}

// Custom palette buttons: cards after the ninth of the card list hold the custom palettes.
class CustomPaletteButtons : public ElementRegistry {
  protected:
    void SetUp() override {
        ElementRegistry::SetUp();
        // Saves the card list and the suspension counter, both global, so that each test can
        // replace them and TearDown can put them back.
        kept_.keep(palette_card_list(), custom_button_refresh_suspended);
        // Fills the built-in positions with null, so that the card pushed below is the first
        // custom one. The refresh must pass over these empty entries.
        palette_card_list().assign(kBuiltInPaletteCards, nullptr);
        custom_button_refresh_suspended = 0;
        command(button_, "Undo");
        card_.children = &button_;
        button_.next = &button_;
        palette_card_list().push_back(&card_);
    }
    void TearDown() override {
        // Takes the fixture's own card out of the global list before the fixture, and the card
        // with it, is destroyed.
        kept_.put_back();
        ElementRegistry::TearDown();
    }
    static void command(push_btn_object& button, const std::string& name) {
        const P text(name);
        std::copy(text.s, text.s + 1 + text.s[0], button.command_name);
    }
    // Whether the button was brought up to date, and forgets it.
    bool refreshed() {
        const bool was = !button_.record.calls.empty();
        if (was) {
            // An update has to be exactly one SetEnabled without an immediate redraw. Anything
            // more, such as a second refresh for one broadcast, fails here.
            EXPECT_EQ(button_.record.calls, std::vector<std::string>{"SetEnabled"});
            EXPECT_EQ(button_.record.redraw_flags, std::vector<bool>{false});
        }
        // Clears the record, so that each check covers only what was sent since the last one.
        button_.record = widget_record{};
        return was;
    }
    score_card_object card_;
    recording_button button_;
    saved_globals kept_;
};

TEST_F(CustomPaletteButtons, MostBroadcastsRefreshThemFirst) {
    // No widget is registered for these elements, so the refresh does not depend on a broadcast
    // reaching one. The exceptions belong to an operation as well as an ID: 372 skips the refresh
    // for a redraw but not for a state, and enabling skips it for kElement.
    const struct {
        const char* what;
        std::function<void()> send;
        bool refreshes;
    } cases[] = {
        {"redraw", [] { redraw_element(kElement, true); }, true},
        {"redraw Info XY", [] { redraw_element(372, true); }, false},
        {"enable", [] { enable_element(true, kElement, true); }, false},
        {"state", [] { set_element_state(kElement, true, true); }, true},
        {"state Toggle Align to Path", [] { set_element_state(411, true, true); }, false},
        {"state Info XY", [] { set_element_state(372, true, true); }, true},
        {"short value", [] { set_element_short_value(kElement, 1, true); }, true},
        {"value", [] { set_element_value(kElement, 1, true); }, true},
        {"data", [] { set_element_data(kElement, nullptr, true); }, true},
        {"text", [] { set_element_text(kElement, P("a"), true); }, true},
        {"on its own", [] { refresh_custom_palette_buttons(); }, true},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(refreshed(), c.refreshes) << c.what;
        // Any broadcast, and the direct call too, must leave the buttons alone while the counter
        // is not zero.
        custom_button_refresh_suspended = 1;
        c.send();
        EXPECT_FALSE(refreshed()) << c.what << " while suspended";
        custom_button_refresh_suspended = 0;
    }
}

TEST_F(CustomPaletteButtons, OnlyButtonsOfShownOpenCustomCardsAreRefreshed) {
    // A built-in card, a hidden one, a collapsed one, and a shown one holding a ring of three widgets.
    score_card_object built_in, hidden, collapsed, shown;
    recording_button in_built_in, in_hidden, in_collapsed, first, third;
    recording_widget second{palette_kind_check_box};
    // Gives each card that must be skipped a command button in a ring of its own. If such a card
    // were visited, its button would record a call.
    const std::pair<score_card_object*, recording_button*> lone[] = {
        {&built_in, &in_built_in}, {&hidden, &in_hidden}, {&collapsed, &in_collapsed}};
    for (const auto& [card, button] : lone) {
        command(*button, "Undo");
        card->children = button;
        button->next = button;
    }
    hidden.display_state = 1;
    collapsed.collapsed = 1;
    command(first, "Undo");
    command(third, "Set Brush Opacity");
    shown.children = &first;
    first.next = &second;
    second.next = &third;
    third.next = &first;
    // A length byte beyond the 63 characters the field holds is not followed past it.
    third.command_name[0] = 200;
    // Replaces one of the null entries in the built-in part of the list, so this card is skipped
    // for its position alone: it is neither hidden nor collapsed.
    palette_card_list()[3] = &built_in;
    palette_card_list().push_back(&hidden);
    // An empty entry among the custom cards must be stepped over without ending the walk, since
    // the shown card comes after it.
    palette_card_list().push_back(nullptr);
    palette_card_list().push_back(&collapsed);
    palette_card_list().push_back(&shown);
    // Starts the buttons as disabled, so that finding one enabled afterwards proves that the
    // refresh reached it.
    for (recording_button* b : {&in_built_in, &in_hidden, &in_collapsed, &first, &third})
        b->record.enabled = false;

    refresh_custom_palette_buttons();
    for (const recording_button* b : {&in_built_in, &in_hidden, &in_collapsed})
        EXPECT_TRUE(b->record.calls.empty());
    // The first and third widgets of the ring are both reached, so the walk goes on past the check
    // box between them, and the overlong length byte does not keep the third from being updated.
    for (const recording_button* b : {&first, &third}) {
        EXPECT_TRUE(b->record.enabled);
        EXPECT_EQ(b->record.redraw_flags, std::vector<bool>{false});
    }
    EXPECT_TRUE(second.record.calls.empty()) << "not a command button";
    EXPECT_TRUE(refreshed()) << "the first custom card";
}

} // namespace

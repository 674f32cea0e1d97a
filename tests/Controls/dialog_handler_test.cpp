// Dialogs written as handler classes: a subclass with two picture choices, a slider with its percent field
// and a name field, run modally by keys and clicks injected into the headless presenter.
#include "Controls/dialog_handler.h"

#include "Base/app_globals.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_utilities.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kChoiceOne = 3, kChoiceTwo = 4, kSlider = 5, kPercentField = 6, kNameField = 7;

// The keypad's Enter as the window layer reports it.
void press_enter() {
    pump_native_messages();
    post_event(key_down_event, uintptr_t(0x03) | (uintptr_t(0x4C) << 8));
}

class LookDialog : public CDialogHandler {
  public:
    explicit LookDialog(double maximum = 1.0, double start = 0.5)
        : CDialogHandler(9310, nullptr, nullptr, nullptr), opacity(start) {
        group.handler = this;
        AddPictureItem(kChoiceOne, 9311, &group);
        AddPictureItem(kChoiceTwo, 9312, &group);
        AddSliderWithField(kSlider, kPercentField, &binding, 0.0, maximum, "Opacity", 0.1);
        AddTextItem(kNameField, "Round");
    }

    int16_t OtherEvent(event_record* e) override {
        if (e->kind == update_event) {
            begin_window_update(event_window(*e));
            end_window_update(event_window(*e));
        }
        return 0;
    }
    void ClickInTarget(event_record*, Point) override {}
    void HoverInTarget(event_record*, Point) override {}
    bool Validate() override {
        ++validated;
        menus_modal_seen = g_app.menus_modal;
        return valid;
    }
    void Cancelled() override { ++cancelled; }
    // Once the injected input has run out, the user gives up: Escape.
    void Idle(event_record*) override {
        if (!display::current().has_pending()) {
            ++gave_up;
            post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8));
        }
    }
    void Notify(uint32_t code, int32_t item, void*) override { notes.emplace_back(code, item); }
    int16_t SetItemValue(int32_t item, double value) override {
        if (item == kSlider) {
            opacity = value;
            set_values.push_back(value);
        }
        return 0;
    }
    double GetItemValue(int32_t item) override { return item == kSlider ? opacity : 0.0; }

    std::string Text(int32_t item) {
        Str255 text;
        GetItemText(item, text);
        return pstring_text(text);
    }

    double opacity = 0.5;
    dialog_item_group group;
    slider_binding binding;
    std::vector<std::pair<uint32_t, int32_t>> notes;
    std::vector<double> set_values;
    bool valid = true;
    int validated = 0, cancelled = 0, gave_up = 0;
    int menus_modal_seen = -1;
};

struct DialogHandlerTest : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("numeric_fields.r");
        load_standard_dialog_filter();
    }
};

TEST_F(DialogHandlerTest, ReturnEnterAndEscapeEndTheDialogAndADisabledOKKeepsItOpen) {
    enum Key { kReturn, kEnter, kEscape, kClickOK, kClickCancel };
    struct row {
        const char* name;
        std::vector<Key> keys;
        bool return_means_ok, ok_enabled, valid;
        int16_t result;
        int validated, cancelled;
        bool gave_up;
    };
    const row rows[] = {
        {"Return", {kReturn}, true, true, true, 1, 1, 0, false},
        {"Enter", {kEnter}, true, true, true, 1, 1, 0, false},
        {"Escape", {kEscape}, true, true, true, 0, 0, 1, false},
        {"OK", {kClickOK}, true, true, true, 1, 1, 0, false},
        {"Cancel", {kClickCancel}, true, true, true, 0, 0, 1, false},
        // Without Return as OK the name field takes it; Enter still means OK.
        {"Return typed", {kReturn}, false, true, true, 0, 0, 1, true},
        {"Enter without Return", {kReturn, kEnter}, false, true, true, 1, 1, 0, false},
        // OK disabled: Return, Enter and the button leave the dialog open.
        {"OK disabled", {kReturn, kEnter, kClickOK}, true, false, true, 0, 0, 1, true},
        // A refusing Validate keeps it open too.
        {"invalid", {kReturn, kClickOK}, true, true, false, 0, 2, 1, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        LookDialog d;
        ASSERT_NE(d.Dialog(), nullptr);
        d.SetReturnMeansOK(r.return_means_ok);
        d.valid = r.valid;
        if (!r.ok_enabled) d.DisableOK();
        EXPECT_EQ(d.OKEnabled(), r.ok_enabled);
        d.SelectItemText(kNameField);
        for (Key k : r.keys) {
            switch (k) {
            case kReturn:
                dialog_input::press_return();
                break;
            case kEnter:
                press_enter();
                break;
            case kEscape:
                dialog_input::press_escape();
                break;
            case kClickOK:
                dialog_input::click_item(d.Dialog(), 1);
                break;
            case kClickCancel:
                dialog_input::click_item(d.Dialog(), 2);
                break;
            }
        }
        EXPECT_EQ(d.RunModal(true), r.result);
        EXPECT_EQ(d.validated, r.validated);
        EXPECT_EQ(d.cancelled, r.cancelled);
        EXPECT_EQ(d.gave_up > 0, r.gave_up);
    }
}

TEST_F(DialogHandlerTest, PictureChoicesAreSelectedByClicksAndATimelySecondClickIsADoubleClick) {
    LookDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    EXPECT_EQ(d.EntryCount(), 5);
    dialog_input::click_item(d.Dialog(), kChoiceOne);
    dialog_input::click_item(d.Dialog(), kChoiceTwo);
    dialog_input::press_return();
    EXPECT_EQ(d.RunModal(true), 1);
    // A change reaches Notify twice: from the group and from the hit.
    const std::vector<std::pair<uint32_t, int32_t>> changed = {{kNotifyChoiceChanged, kChoiceOne},
                                                               {kNotifyChoiceChanged, kChoiceOne},
                                                               {kNotifyChoiceChanged, kChoiceTwo},
                                                               {kNotifyChoiceChanged, kChoiceTwo}};
    EXPECT_EQ(d.notes, changed);
    EXPECT_EQ(d.group.current, kChoiceTwo);
    // The current choice is framed in red, the other in white.
    dialog_input::draw_pending_updates();
    win32_present();
    int16_t kind = 0;
    Handle h = nullptr;
    Rect one{}, two{};
    get_dialog_item(d.Dialog(), kChoiceOne, &kind, &h, &one);
    get_dialog_item(d.Dialog(), kChoiceTwo, &kind, &h, &two);
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    const Point o = port_global_origin(d.Dialog());
    auto at = [&](int16_t hh, int16_t v) {
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + hh)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(two.left, two.top), 0xFF0000u);
    EXPECT_EQ(at(one.left, one.top), 0xFFFFFFu);
    EXPECT_FALSE(dialog_input::write_window_png(d.Dialog(), "dialog_handler_choices.png").empty());

    // Hits of a picture choice timed by their events: a second within the double-click time is a double
    // click; a third right after starts afresh; one on the current choice changes nothing.
    d.notes.clear();
    event_record hit{mouse_down_event, 0, 1000, {}, 0};
    d.ItemHit(kChoiceOne, &hit);
    hit.when = 1000 + get_double_click_time() - 1;
    d.ItemHit(kChoiceOne, &hit);
    hit.when += 1;
    d.ItemHit(kChoiceOne, &hit);
    hit.when += get_double_click_time();
    d.ItemHit(kChoiceOne, &hit);
    const std::vector<std::pair<uint32_t, int32_t>> clicks = {{kNotifyChoiceChanged, kChoiceOne},
                                                              {kNotifyChoiceChanged, kChoiceOne},
                                                              {kNotifyDoubleClick, kChoiceOne}};
    EXPECT_EQ(d.notes, clicks);
}

TEST_F(DialogHandlerTest, ASliderAndItsPercentFieldFollowEachOther) {
    LookDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    ASSERT_NE(d.binding.slider, nullptr);
    // A maximum of 1.0 shows 0.5 as 50.0.
    EXPECT_EQ(d.Text(kPercentField), "50.0");
    EXPECT_EQ(d.binding.value, 0x8000);
    const custom_slider* s = d.binding.slider;
    // Typing 25 sets 0.25, key by key.
    d.SelectItemText(kPercentField);
    dialog_input::type_text("25");
    // Leaving the field shows the value again.
    dialog_input::click_item(d.Dialog(), kNameField);
    // A second separator put in before the 0 makes the text invalid: leaving keeps 0.25 and shows it.
    dialog_input::click_item(d.Dialog(), kPercentField);
    dialog_input::press_key(VK_DOWN);
    dialog_input::press_key(VK_LEFT);
    dialog_input::press_key(VK_LEFT);
    dialog_input::type_text(".");
    dialog_input::click_item(d.Dialog(), kNameField);
    dialog_input::press_return();
    EXPECT_EQ(d.RunModal(true), 1);
    EXPECT_EQ(d.set_values, (std::vector<double>{0.02, 0.25}));
    EXPECT_EQ(d.Text(kPercentField), "25.0");
    EXPECT_EQ(d.binding.value, 0x4000);
    EXPECT_EQ(s->position, (s->track_length + 2) / 4);

    // A press three quarters along the track moves the value and the field with it.
    d.set_values.clear();
    const int16_t mid = int16_t((s->track.top + s->track.bottom) / 2);
    dialog_input::click_at(d.Dialog(), Point{mid, int16_t(s->track.left + s->track_length * 3 / 4)});
    dialog_input::press_return();
    EXPECT_EQ(d.RunModal(true), 1);
    ASSERT_FALSE(d.set_values.empty());
    for (double v : d.set_values)
        EXPECT_NEAR(v, 0.75, 0.01);
    EXPECT_NEAR(d.opacity, 0.75, 0.01);
    EXPECT_EQ(d.binding.value, int32_t(std::lround(d.opacity * 65536)));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%4.1f", d.binding.value / 65536.0 * 100);
    EXPECT_EQ(d.Text(kPercentField), shown);
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(dialog_input::write_window_png(d.Dialog(), "dialog_handler_slider.png").empty());
}

TEST_F(DialogHandlerTest, AFieldOfASliderReachingTenOrMoreShowsTheValueItself) {
    LookDialog d(100.0, 40.0);
    ASSERT_NE(d.Dialog(), nullptr);
    EXPECT_EQ(d.Text(kPercentField), "40.0");
    d.SelectItemText(kPercentField);
    dialog_input::type_text("250");
    dialog_input::click_item(d.Dialog(), kNameField);
    // The menus are held for the run unless the caller keeps them.
    dialog_input::press_return();
    EXPECT_EQ(d.RunModal(false), 1);
    EXPECT_EQ(d.menus_modal_seen, 1);
    EXPECT_EQ(g_app.menus_modal, 0);
    // 250 is clamped to the maximum, and shown so when the field is left.
    EXPECT_EQ(d.set_values, (std::vector<double>{2, 25, 100}));
    EXPECT_EQ(d.Text(kPercentField), "100.0");
    EXPECT_EQ(d.binding.value, 100 * 65536);
}

TEST_F(DialogHandlerTest, FieldTextIsANumberWithOneSeparatorAndDigitsBeforeIt) {
    const std::pair<const char*, double> valid[] = {
        {"25", 25}, {" 2.5\t", 2.5}, {"-3", -3}, {"7.", 7}, {"0.25", 0.25}, {"\t12 ", 12},
    };
    for (const auto& [text, value] : valid) {
        unsigned char p[256];
        p[0] = uint8_t(std::strlen(text));
        std::memcpy(p + 1, text, p[0]);
        double out = -1;
        EXPECT_TRUE(parse_slider_field_text(p, &out)) << text;
        EXPECT_DOUBLE_EQ(out, value) << text;
    }
    for (const char* text : {"", "2.5.0", ".5", "-", "2a", "2 5", "+2", "1e3", "25%"}) {
        unsigned char p[256];
        p[0] = uint8_t(std::strlen(text));
        std::memcpy(p + 1, text, p[0]);
        double out = -1;
        EXPECT_FALSE(parse_slider_field_text(p, &out)) << text;
        EXPECT_EQ(out, -1);
    }
}

TEST_F(DialogHandlerTest, AHandlerWhoseDialogCannotBeLoadedHasNone) {
    class Bare : public CDialogHandler {
      public:
        Bare() : CDialogHandler(9999, nullptr, nullptr, nullptr) {}
        int16_t OtherEvent(event_record*) override { return 0; }
        void ClickInTarget(event_record*, Point) override {}
        void HoverInTarget(event_record*, Point) override {}
        bool Validate() override { return true; }
        void Cancelled() override {}
    };
    Bare b;
    EXPECT_EQ(b.Dialog(), nullptr);
    EXPECT_EQ(b.RunModal(true), 0);
    // A placed dialog stands where it was asked to.
    const Point at{120, 140};
    struct PlacedLook : CDialogHandler {
        explicit PlacedLook(const Point* p) : CDialogHandler(9310, nullptr, p, nullptr) {}
        int16_t OtherEvent(event_record*) override { return 0; }
        void ClickInTarget(event_record*, Point) override {}
        void HoverInTarget(event_record*, Point) override {}
        bool Validate() override { return true; }
        void Cancelled() override {}
    } placed(&at);
    ASSERT_NE(placed.Dialog(), nullptr);
    EXPECT_EQ(get_window_user_data(placed.Dialog()), &placed);
    int16_t h = 0, v = 0;
    get_window_screen_position(placed.Dialog(), &h, &v);
    EXPECT_EQ(h, 140);
    EXPECT_EQ(v, 120);
}

// A custom item that counts its drawings and clicks.
struct counting_object : dialog_custom_object {
    int draws = 0;
    std::vector<Point> clicks;
    void Draw() override { ++draws; }
    void Click(Point local) override { clicks.push_back(local); }
};

class ToolsDialog : public LookDialog {
  public:
    ToolsDialog() {
        popup.Setup(this, 8, 9, 9313, nullptr, &tip);
        AddGroupBox(10);
        AddCustomItem(12, &custom);
    }
    int16_t ItemHit(int32_t item, event_record* e) override {
        hits.push_back(item);
        return CDialogHandler::ItemHit(item, e);
    }
    int16_t tip = 2;
    CDialogPopup popup;
    counting_object custom;
    std::vector<int32_t> hits;
};

TEST_F(DialogHandlerTest, PopupsGroupBoxesAndCustomItemsLiveBesideTheBoundHandler) {
    ToolsDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    // The handler stays bound while the popup list is kept behind it.
    EXPECT_EQ(get_window_user_data(d.Dialog()), static_cast<CDialogHandler*>(&d));
    EXPECT_EQ(d.popup.ItemCount(), 3);
    ASSERT_NE(d.popup.Record()->menu, nullptr);
    EXPECT_EQ(d.popup.Record()->dialog, d.Dialog());
    // The group box's title item went out of view with its text kept in the entry.
    dialog_entry* box = d.FindEntry(10);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "Look");
    int16_t kind = 0;
    Handle h = nullptr;
    Rect title{}, custom{};
    get_dialog_item(d.Dialog(), 11, &kind, &h, &title);
    EXPECT_EQ(title.top, 1997);
    EXPECT_EQ(title.bottom, 2001);
    // A click on the custom item reaches its object with the local point.
    get_dialog_item(d.Dialog(), 12, &kind, &h, &custom);
    dialog_input::click_item(d.Dialog(), 12);
    dialog_input::press_escape();
    EXPECT_EQ(d.RunModal(true), 0);
    ASSERT_EQ(d.custom.clicks.size(), 1u);
    EXPECT_EQ(d.custom.clicks[0].h, (custom.left + custom.right) / 2);
    EXPECT_EQ(d.hits, (std::vector<int32_t>{12}));
    dialog_input::draw_pending_updates();
    EXPECT_GT(d.custom.draws, 0);
    // The popup item was drawn through its own procedure with the handler detached, then bound again.
    EXPECT_EQ(get_window_user_data(d.Dialog()), static_cast<CDialogHandler*>(&d));
    d.Update();
    EXPECT_FALSE(dialog_input::write_window_png(d.Dialog(), "dialog_handler_items.png").empty());
    // A hidden item is never drawn.
    const int before = d.custom.draws;
    d.HideItem(12);
    d.DrawItem(12);
    EXPECT_EQ(d.custom.draws, before);
    d.ShowItem(12);
    d.DrawItem(12);
    EXPECT_EQ(d.custom.draws, before + 1);
    // Clearing the popup deletes its menu's items.
    d.popup.Clear();
    EXPECT_EQ(d.popup.ItemCount(), 0);
    EXPECT_EQ(count_menu_items(d.popup.Record()->menu), 0);
}

TEST_F(DialogHandlerTest, TheDialogDrawnAnewKeepsItsGroupBoxAndTheDefaultButtonsOutline) {
    ToolsDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    const auto pixel = [&](int16_t v, int16_t h) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(d.Dialog());
        return frame ? frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF : 0xFFFFFFFFu;
    };
    const DWORD c = GetSysColor(COLOR_BTNSHADOW);
    const uint32_t shadow = uint32_t(c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    // Shown, drawn by its first update, then given up; and again after the whole dialog was invalidated.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1) invalidate_window_rect(d.Dialog(), &d.Dialog()->port_rect);
        const int gave_up = d.gave_up;
        EXPECT_EQ(d.RunModal(true), 0);
        EXPECT_GT(d.gave_up, gave_up);
        // OK spans (140, 310) to (164, 390): the outline's left stroke lies 4 pixels outside it.
        EXPECT_EQ(pixel(152, 307), 0u) << "default button outline";
        // The group box of item 10 (132, 12) to (168, 110): its shadow edge runs down its right side, one
        // pixel in from the highlight.
        EXPECT_EQ(pixel(150, 108), shadow) << "group box";
        EXPECT_NE(pixel(150, 60), shadow);
    }
}

TEST_F(DialogHandlerTest, ItemOperationsReachTheDialogsItems) {
    LookDialog d;
    ASSERT_NE(d.Dialog(), nullptr);
    d.SetItemNumber(kNameField, -42);
    EXPECT_EQ(d.GetItemNumber(kNameField), -42);
    d.SetItemText(kNameField, reinterpret_cast<ConstStringPtr>("\004Flat"));
    EXPECT_EQ(d.Text(kNameField), "Flat");
    EXPECT_EQ(d.GetItemNumber(kNameField), 0);
    // Moving the slider item moves the slider's rectangles with it.
    const custom_slider* s = d.binding.slider;
    const Rect track = s->track;
    d.OffsetItem(kSlider, 5, -3);
    EXPECT_EQ(s->track.top, track.top + 5);
    EXPECT_EQ(s->track.left, track.left - 3);
    // Disabling OK twice and enabling it again.
    d.DisableOK();
    d.DisableOK();
    EXPECT_FALSE(d.OKEnabled());
    EXPECT_EQ(get_control_highlight(dialog_item_control(d.Dialog(), 1)), 255);
    d.EnableOK();
    EXPECT_TRUE(d.OKEnabled());
    EXPECT_EQ(get_control_highlight(dialog_item_control(d.Dialog(), 1)), 0);
    EXPECT_EQ(d.FindEntry(99), nullptr);
    // Refused memory drops the new entry and keeps the table.
    const int32_t count = d.EntryCount();
    for (int i = 0; i < 8; ++i)
        d.AddTextItem(20 + i, nullptr);
    set_memory_fail_countdown(1);
    for (int i = 0; i < 40 && d.EntryCount() == count + 8 + i; ++i)
        d.AddTextItem(40 + i, "x");
    set_memory_fail_countdown(0);
    EXPECT_LT(d.EntryCount(), count + 8 + 40);
    EXPECT_NE(d.FindEntry(kSlider), nullptr);
    EXPECT_NE(d.FindEntry(27), nullptr);
}

} // namespace

namespace {

// Another window's update that arrives while the dialog runs is drawn by the dialog step, also for a dialog
// whose own handling of other events leaves updates alone: taken and dropped, the update stayed pending and
// came back before any idle time, so the screen was never shown again (here: the dialog never ended).
struct UpdatesLeftAloneDialog : LookDialog {
    int16_t OtherEvent(event_record*) override { return 0; }
};

TEST_F(DialogHandlerTest, AnotherWindowsUpdateIsDrawnWhileTheDialogRuns) {
    const Rect bounds{40, 40, 120, 200};
    WindowPtr other = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001O"), true, 1,
                                 window_in_front(), false, nullptr);
    ASSERT_NE(other, nullptr);
    {
        UpdatesLeftAloneDialog d;
        ASSERT_NE(d.Dialog(), nullptr);
        const Rect area{0, 0, 20, 20};
        invalidate_window_rect(other, &area);
        EXPECT_EQ(d.RunModal(true), 0) << "given up by Escape once the input ran out";
        EXPECT_NE(first_window_needing_update(), other);
    }
    dispose_window(other);
}

} // namespace

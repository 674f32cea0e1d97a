// Numbers typed into dialog fields: units, whole and real numbers with their range checks and reports,
// reals written back, and EditControlHelper stepping fields with the arrow keys in a real dialog driven by
// injected keys.
#include "Controls/dialog_numbers.h"

#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

#include <unistd.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// A text item's handle holding a text, freed at the end of the scope.
struct text_item {
    // Allocated by the member initializer, so it already exists when the constructor body calls
    // set(). The tests pass this handle to the readers, and it is valid only as long as the
    // text_item lives.
    Handle handle = NewHandle(0);
    explicit text_item(const std::string& text) { set(text); }
    ~text_item() { free_handle(handle); }
    // The text goes through a Pascal string, so it can hold at most 255 characters.
    void set(const std::string& text) {
        Str255 p;
        set_pstring(p, text.c_str());
        set_item_text(handle, p);
    }
    std::string text() const {
        Str255 p;
        get_item_text(handle, p);
        return pstring_text(p);
    }
};

// Alerts are silenced, so each report is one system beep.
struct reports {
    // Taken at construction, so count() covers only the beeps since then. Declare it after the
    // text_item and right before the call under test.
    uint32_t start = win32_message_beeps();
    uint32_t count() const { return win32_message_beeps() - start; }
};

// Silencing is a setting outside the fixture object, so TearDown must lift it again: the tests
// further down that count shown alerts need them to appear.
struct SilencedAlerts : ::testing::Test {
    void SetUp() override { set_alerts_silenced(true); }
    void TearDown() override { set_alerts_silenced(false); }
};

TEST(Units, LengthsConvertBetweenPixelsAndEveryUnitAt300PixelsPerInch) {
    // The two values of a row are the same length, so one row checks both directions. At 300
    // pixels per inch, 300 pixels are 1 inch, 2.54 cm, 72.27 points or 72.27 / 12 = 6.0225 picas.
    // Units 0 and 9 are no known unit, and the value passes through as pixels.
    struct row {
        int16_t unit;
        double pixels, in_unit;
    };
    const row rows[] = {
        {unit_pixels, 300, 300},
        {unit_inches, 300, 1.0},
        {unit_centimetres, 300, 2.54},
        {unit_points, 300, 72.27},
        {unit_picas, 300, 6.0225},
        {unit_double_inches, 300, 0.5},
        {unit_percent, 150, 25.0},
        {0, 300, 300},
        {9, 123.5, 123.5},
        {unit_centimetres, 30, 0.254},
        {unit_points, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.unit);
        // Percent is of a reference of 600 pixels.
        EXPECT_NEAR(pixels_to_unit(r.pixels, r.unit, 300.0, 600.0), r.in_unit, 1e-9);
        // The inverse has to land on the row's pixels again. Percent shows that the reference
        // matters: 25% of 600 is 150, while the resolution plays no part.
        EXPECT_NEAR(unit_to_pixels(r.in_unit, r.unit, 300.0, 600.0), r.pixels, 1e-9);
    }
    EXPECT_FLOAT_EQ(inches_to_cm(2.0f), 5.08f);
    EXPECT_FLOAT_EQ(cm_to_inches(5.08f), 2.0f);
    EXPECT_FLOAT_EQ(inches_to_inches(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(inches_from_inches(1.5f), 1.5f);
}

TEST_F(SilencedAlerts, WholeNumbersAreReadWithinTheirRangeAndTooLargeOnesNeverWrap) {
    // A range with minimum above maximum (0, -1) means no range: text that is not a number is then
    // refused without a report. A number too large for the type is still reported, as "32768"
    // shows. value is ignored when ok is false.
    struct row {
        const char* text;
        int32_t minimum, maximum;
        bool ok;
        int32_t value;
        uint32_t reports;
    };
    // 16 bits.
    const row shorts[] = {
        {"42", 1, 100, true, 42, 0},      {" 12 ", 1, 100, true, 12, 0},
        {"-5", 1, 100, false, 0, 1},      {"5-", 1, 100, false, 0, 1},
        {"", 1, 100, false, 0, 1},        {"1.5", 1, 100, false, 0, 1},
        {"-", 1, 100, false, 0, 1},       {"", 0, -1, false, 0, 0},
        {"abc", 0, -1, false, 0, 0},      {"-32768", 0, -1, true, -32768, 0},
        {"32767", 0, -1, true, 32767, 0}, {"32768", 0, -1, false, 0, 1},
        {"65537", 0, 100, false, 0, 1},   {"99999999999999999999", 0, -1, false, 0, 1},
    };
    for (const row& r : shorts) {
        SCOPED_TRACE(r.text);
        text_item item(r.text);
        reports seen;
        // No row expects -7, so finding it afterwards proves that a refused text left the output
        // alone.
        int16_t out = -7;
        // "65537" with the range 1 to 100 or 0 to 100 is the telling case: cut to 16 bits it would
        // be 1 and pass the check, so the size has to be tested before the value is narrowed.
        EXPECT_EQ(get_item_short(item.handle, &out, int16_t(r.minimum), int16_t(r.maximum)), r.ok);
        EXPECT_EQ(out, r.ok ? r.value : -7);
        EXPECT_EQ(seen.count(), r.reports);
    }
    // 32 bits.
    const row longs[] = {
        {"2147483647", 0, -1, true, 2147483647, 0},
        {"-2147483648", 0, -1, true, INT32_MIN, 0},
        {"2147483648", 0, -1, false, 0, 1},
        {"4294967297", 0, 10, false, 0, 1},
        {"100000", 0, 65535, false, 0, 1},
        {"65535", 0, 65535, true, 65535, 0},
        {"", 0, -1, false, 0, 0},
    };
    // The same trap at 32 bits: 4294967297 is 2^32 + 1 and would wrap to 1, inside 0 to 10. The
    // lowest value, -2147483648, must still be read, so a reader that builds the positive number
    // first and then negates it needs a wider type.
    for (const row& r : longs) {
        SCOPED_TRACE(r.text);
        text_item item(r.text);
        reports seen;
        int32_t out = -7;
        EXPECT_EQ(get_item_long(item.handle, &out, r.minimum, r.maximum), r.ok);
        EXPECT_EQ(out, r.ok ? r.value : -7);
        EXPECT_EQ(seen.count(), r.reports);
    }
}

TEST_F(SilencedAlerts, RealsAreReadWithTheirAllowedCharactersAndRange) {
    // report asks for a beep on refusal, but a reversed range silences it as well: "1x" with 10
    // and 0 gives no report although report is true.
    struct row {
        const char* text;
        double minimum, maximum;
        bool report;
        bool ok;
        double value;
        uint32_t reports;
    };
    // Both ends of the range belong to it ("100" passes in 0 to 100). Unlike a whole-number field,
    // an empty text is accepted and reads as 0. A reversed range lifts the limit, so "200" passes
    // with 1 and 0.
    const row rows[] = {
        {"1.5", 0, 10, true, true, 1.5, 0},  {"  -2e1", -100, 100, true, true, -20, 0},
        {"", 0, 10, true, true, 0.0, 0},     {"50%", 0, 100, true, true, 50, 0},
        {"+3", 0, 10, true, true, 3, 0},     {"1x", 0, 10, true, false, 0, 1},
        {"1x", 0, 10, false, false, 0, 0},   {"1x", 10, 0, true, false, 0, 0},
        {"200", 0, 100, true, false, 0, 1},  {"200", 0, 100, false, false, 0, 0},
        {"200", 1, 0, true, true, 200, 0},   {"100", 0, 100, true, true, 100, 0},
        {"-0.5", 0, 100, true, false, 0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        text_item item(r.text);
        reports seen;
        double out = -7;
        // The return value, the output and the number of beeps are checked separately, since a
        // refusal may be silent.
        EXPECT_EQ(get_item_real_in_range(item.handle, &out, r.minimum, r.maximum, r.report), r.ok);
        EXPECT_DOUBLE_EQ(out, r.ok ? r.value : -7);
        EXPECT_EQ(seen.count(), r.reports);
    }
    // The text itself becomes zero-terminated in place.
    Str255 text;
    // As a Pascal string this is a length byte of 5 followed by the five characters.
    set_pstring(text, " 2.25");
    double out = 0;
    EXPECT_TRUE(parse_real_text(text, &out, 0, 10, false));
    // The characters have moved down over the length byte and a zero follows them. After the call
    // the buffer is a C string and must not be handed to a Pascal string routine: its first byte
    // is now a space, which would read as length 32.
    EXPECT_STREQ(reinterpret_cast<char*>(text), " 2.25");
    EXPECT_DOUBLE_EQ(out, 2.25);
}

TEST(RealText, AnItemReadsAsARealOnlyWhenItStartsWithADigitOrMinus) {
    // Leading spaces are skipped and whatever follows the number is ignored, so "  -1.5abc" gives
    // -1.5. Anything else gives 0.0 with no sign of failure. "+3" is 0.0 here, though
    // get_item_real_in_range reads it as 3.
    const std::pair<const char*, double> rows[] = {
        {"  -1.5abc", -1.5}, {"abc", 0.0}, {"", 0.0}, {"3", 3.0}, {"+3", 0.0}, {".5", 0.0}, {"0.25", 0.25},
    };
    for (const auto& [text, value] : rows) {
        text_item item(text);
        EXPECT_DOUBLE_EQ(get_item_real(item.handle), value) << text;
    }
}

TEST(RealText, ValuesAreWrittenWholeInPixelsAndWithOneToThreeDecimalsOtherwise) {
    // Pixels are rounded to whole numbers with halves away from zero (2.5 to 3, -2.5 to -3) and
    // held within 16 bits, so 40000 becomes 32767. Other units keep up to three decimals, drop
    // trailing zeros but leave at least one decimal: 1.2544 gives 1.254 and 3.0 stays 3.0.
    struct row {
        double value;
        int16_t unit;
        const char* text;
    };
    const row rows[] = {
        {3.0, unit_inches, "3.0"},      {2.6, unit_pixels, "3"},          {-2.5, unit_pixels, "-3"},
        {2.5, unit_pixels, "3"},        {1.25, unit_centimetres, "1.25"}, {0.254, unit_centimetres, "0.254"},
        {1.2544, unit_points, "1.254"}, {-0.5, unit_picas, "-0.5"},       {12345.0, unit_percent, "12345.0"},
        {40000, unit_pixels, "32767"},  {-40000, unit_pixels, "-32768"},  {0.0, unit_inches, "0.0"},
    };
    for (const row& r : rows) {
        // Starts with other text, so the comparison also shows that the old text is replaced and
        // not added to.
        text_item item("old");
        format_real_text(item.handle, r.value, r.unit);
        EXPECT_EQ(item.text(), r.text) << r.value << " in unit " << r.unit;
    }
}

struct NumericDialogTest : DialogFixture {
    // The base fixture is set up first, and the resource file has to be open before shown() asks
    // for dialog 9300.
    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("numeric_fields.r");
        load_standard_dialog_filter();
    }

    // Null when the dialog cannot be made, so callers assert on it before going on. The pump
    // without a helper empties the queue of the events that opening caused, and later counts begin
    // with the test's own input.
    WindowPtr shown() {
        WindowPtr d = show_centered_dialog(9300, nullptr, window_in_front());
        if (!d) return nullptr;
        activate_window(d);
        pump(d, nullptr);
        return d;
    }

    // Every pending event: keys go first to the helper for the current field, the rest to the dialog.
    // The number of keys the helper took.
    static int pump(WindowPtr d, EditControlHelper* helper) {
        int taken = 0;
        event_record e;
        // A wait of 0 makes the loop end as soon as the queue is empty.
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            if (helper && (e.kind == key_down_event || e.kind == auto_key_event)) {
                // The edit index counts from 0 and is negative when no field is current, while the
                // helper knows items by their number from 1, hence the + 1 below.
                const int16_t field = get_dialog_edit_index(d);
                // A key the helper refuses falls through to the dialog and is typed as usual. A
                // key it takes must not reach the dialog too, or the field would handle it twice.
                if (field >= 0 && helper->HandleItemKey(field + 1, &e)) {
                    ++taken;
                    continue;
                }
            }
            // An update of another window is opened and closed without drawing, which marks it as
            // handled. Left pending, the same event could come back on each turn and keep the loop
            // from ending.
            if (e.kind == update_event && event_window(e) != d) {
                begin_window_update(event_window(e));
                end_window_update(event_window(e));
                continue;
            }
            WindowPtr hit = nullptr;
            int16_t item = 0;
            if (is_dialog_event(&e)) handle_dialog_event(&e, &hit, &item);
        }
        return taken;
    }

    static std::string item_text(WindowPtr d, int16_t item) {
        Str255 text;
        get_dialog_item_text(d, item, text);
        return pstring_text(text);
    }
};

TEST_F(NumericDialogTest, ArrowKeysStepAFieldInCentimetresAt300PixelsPerInchWithinItsRange) {
    WindowPtr d = shown();
    ASSERT_NE(d, nullptr);
    // The helper is given the addresses of unit and resolution and reads them when a key arrives,
    // so the change to inches further down takes effect without adding the item again. Both must
    // outlive the helper.
    int16_t unit = unit_centimetres;
    double resolution = 300.0;
    EditControlHelper helper(d);
    // 0 to 600 pixels (5.08 cm), 30 pixels (0.254 cm) a step.
    helper.AddRealItem(4, 0.0, 600.0, 30.0, &unit, &resolution);
    // Item, minimum, maximum and step, in the field's own whole numbers; no unit is involved.
    helper.AddRangeItem(6, 1, 10, 1);
    // The click makes item 4 the current field. It is still queued when the arrow key is added,
    // and pump handles the two in that order.
    dialog_input::click_item(d, 4);
    dialog_input::press_key(VK_UP);
    EXPECT_EQ(pump(d, &helper), 1);
    // The field held 1 cm: 300 / 2.54 = 118.11 pixels, plus 30 is 148.11 pixels, which is 1.254
    // cm. The step is made in pixels and the result written in the current unit.
    EXPECT_EQ(item_text(d, 4), "1.254");
    // The whole new text is selected, so typing replaces it.
    dialog_text_field* field = get_dialog_text_field(d);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selection_start, 0);
    EXPECT_EQ(field->selection_end, 5);
    dialog_input::press_key(VK_UP);
    dialog_input::press_key(VK_UP);
    dialog_input::press_key(VK_DOWN);
    // Two steps up and one down leave one step up: 1.254, 1.508, 1.762 and back to 1.508.
    EXPECT_EQ(pump(d, &helper), 3);
    EXPECT_EQ(item_text(d, 4), "1.508");
    // Near the top a step stops at the maximum, 5.08 cm.
    dialog_input::type_text("4.9");
    // The typed digits replace the selected text and none of them is taken by the helper.
    EXPECT_EQ(pump(d, &helper), 0);
    dialog_input::press_key(VK_UP);
    // 4.9 cm is 578.74 pixels, and 30 more would be 608.74, so the value is held at 600.
    EXPECT_EQ(pump(d, &helper), 1);
    EXPECT_EQ(item_text(d, 4), "5.08");
    // Another unit reads the text in it: 1 inch less 30 pixels.
    unit = unit_inches;
    dialog_input::type_text("1");
    dialog_input::press_key(VK_DOWN);
    // 1 inch is 300 pixels, less 30 is 270, which is 0.9 inch.
    EXPECT_EQ(pump(d, &helper), 1);
    EXPECT_EQ(item_text(d, 4), "0.9");
    // Text that is not a number, or a number beyond the range in the current unit, is left alone.
    dialog_input::type_text("x");
    dialog_input::press_key(VK_UP);
    EXPECT_EQ(pump(d, &helper), 0);
    EXPECT_EQ(item_text(d, 4), "x");
    // A refused key does not select the text, so the "x" has to be selected by hand before the
    // next text can replace it. The end 0x7FFF is far beyond the text and stands for its end.
    select_item_text(d, 4, 0, 0x7FFF);
    dialog_input::type_text("9");
    dialog_input::press_key(VK_UP);
    // 9 inches are 2700 pixels, beyond 600. A start value outside the range is refused and not
    // pulled back to the maximum, unlike a step that would pass it.
    EXPECT_EQ(pump(d, &helper), 0);
    EXPECT_EQ(item_text(d, 4), "9");

    // The whole-number field stops at its maximum and still rewrites and selects its text.
    dialog_input::click_item(d, 6);
    // The field starts at 5, so five presses reach 10 and two more find it at the maximum. Those
    // two count as taken as well, which keeps them from reaching the dialog.
    for (int i = 0; i < 7; ++i)
        dialog_input::press_key(VK_UP);
    EXPECT_EQ(pump(d, &helper), 7);
    EXPECT_EQ(item_text(d, 6), "10");
    // The field record fetched while item 4 was current now describes item 6, the new current
    // field.
    EXPECT_EQ(field->selection_start, 0);
    EXPECT_EQ(field->selection_end, 2);
    // Keys other than the arrows are typed as usual.
    dialog_input::type_text("3");
    EXPECT_EQ(pump(d, &helper), 0);
    EXPECT_EQ(item_text(d, 6), "3");
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(dialog_input::write_window_png(d, "numeric_fields_arrow_keys.png").empty());
}

TEST_F(NumericDialogTest, ReportsNameWhatIsWrongWithTheText) {
    // minimum and maximum are doubles to serve the three readers and are cast for the one that
    // width chooses.
    struct row {
        const char* text;
        int width; // 16, 32, or 0 for a real
        double minimum, maximum;
        const char* message; // null: nothing reported
    };
    const row rows[] = {
        {"-5", 16, 1, 100, "message 13"},
        {"5-", 16, 1, 100, "message 12"},
        {"70000", 16, 0, -1, "message 13"},
        {"70000", 16, 0, 100000, "message 13"},
        {"99999999999", 32, 0, -1, "message 13"},
        {"12x", 32, 0, 10, "message 12"},
        {"12x", 32, 0, -1, nullptr},
        {"50", 16, 1, 100, nullptr},
        {"1,5x", 0, 0, 10, "message 87"},
        {"11", 0, 0, 10, "message 13"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        text_item item(r.text);
        // The count of alerts keeps running from test to test, so only its growth is compared.
        const int before = layer_alerts_shown(nullptr);
        if (r.width == 16) {
            int16_t out = 0;
            // The maximum 100000 does not fit 16 bits and becomes -31072, which is below the
            // minimum 0 and so means no range. 70000 is then refused because it does not fit the
            // type, with the same message as a broken range.
            get_item_short(item.handle, &out, int16_t(r.minimum), int16_t(r.maximum));
        } else if (r.width == 32) {
            int32_t out = 0;
            get_item_long(item.handle, &out, int32_t(r.minimum), int32_t(r.maximum));
        } else {
            double out = 0;
            get_item_real_in_range(item.handle, &out, r.minimum, r.maximum, true);
        }
        // Filled by the call below, and compared only in rows that expect an alert, as it would
        // otherwise hold an earlier one.
        layer_alert_record last;
        EXPECT_EQ(layer_alerts_shown(&last), before + (r.message ? 1 : 0));
        if (r.message) {
            EXPECT_STREQ(last.text, r.message);
        }
    }
}

TEST_F(NumericDialogTest, TheHelperRefusesMisuseAndKeepsItsListWhenMemoryIsShort) {
    WindowPtr d = shown();
    ASSERT_NE(d, nullptr);
    // Made without a dialog. Adding an item must throw before anything is put in the list.
    EditControlHelper unbound;
    try {
        unbound.AddRangeItem(6, 0, 10, 1);
        FAIL() << "no dialog";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "AddNewItem: you forgot to specify a DialogRef");
    }
    EXPECT_EQ(unbound.FirstItem(), nullptr);

    EditControlHelper helper(d);
    helper.AddRangeItem(6, 0, 10, 1);
    // A countdown of n refuses the nth allocation from here on, so 1 refuses the very next one; 0
    // switches it off again.
    set_memory_fail_countdown(1);
    try {
        helper.AddRealItem(4, 0, 10, 1, nullptr, nullptr);
        FAIL() << "memory refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "AddNewItem: could not create new_item");
    }
    set_memory_fail_countdown(0);
    // The first item is still there and ends the list, so the failed one was never linked in.
    ASSERT_NE(helper.FirstItem(), nullptr);
    EXPECT_EQ(helper.FirstItem()->next, nullptr);

    // An item of no value type cannot be stepped; one with a key handler of its own is left alone.
    edit_item* plain = helper.AddNewItem(4, nullptr, nullptr);
    // Stands for a press of the up arrow; the last lines show it taking item 6 from 5 to 6.
    event_record up{key_down_event, uintptr_t(0x7E00), 0, {}, 0};
    EXPECT_THROW(helper.HandleUpDownArrows(plain, &up), std::runtime_error);
    plain->key_handler = [](const event_record*) { return true; };
    // The handler answers true, yet the result is false: an item with its own handler is not
    // stepped here.
    EXPECT_FALSE(helper.HandleItemKey(4, &up));
    // Key-up events and unknown items change nothing.
    event_record released{key_up_event, uintptr_t(0x7E00), 0, {}, 0};
    EXPECT_FALSE(helper.HandleItemKey(6, &released));
    EXPECT_FALSE(helper.HandleItemKey(99, &up));
    // Read before the accepted key, to show that the released key did not step the field.
    EXPECT_EQ(item_text(d, 6), "5");
    EXPECT_TRUE(helper.HandleItemKey(6, &up));
    EXPECT_EQ(item_text(d, 6), "6");
}

} // namespace

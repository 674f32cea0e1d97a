/*
 * Turns the text of dialog fields into numbers and back, converts pixels to and from other units,
 * and steps numeric fields with the arrow keys. Whole numbers pass through read_whole_item, which
 * checks range and field width, while ranged reals pass through parse_real_text. EditControlHelper
 * owns a linked list of field records; HandleItemKey finds one and HandleUpDownArrows parses its
 * text, steps it in pixels where a unit is set, and writes it back. In the readers a minimum above
 * the maximum switches the range check off.
 */
#include "Controls/dialog_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Base/number_text.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t message_not_a_whole_number = 12;
constexpr int16_t message_out_of_range = 13;
constexpr int16_t message_not_a_number = 87;

constexpr uint8_t key_code_up = 0x7E;
constexpr uint8_t key_code_down = 0x7D;

// Reads a whole number of a length-prefixed text into a 64-bit value, saturated well past 32 bits so
// that a long run of digits reads as out of range instead of wrapping. 0: not a number; 1: read.
int whole_number(const unsigned char* text, int64_t* out) {
    bool digit = false, negative = false;
    int64_t value = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            // Digits are dropped once the value reaches 2^40: a long row of nines stops at
            // 9999999999999, beyond 32 bits yet far from overflowing 64.
            if (value < (int64_t(1) << 40)) value = value * 10 + (c - '0');
        } else if (c == ' ') {
            // Blanks are skipped anywhere, so "1 2" reads as 12, unlike in whole_number_in_field.
            continue;
        } else if (c == '-' && !digit) {
            negative = true;
        } else {
            return 0;
        }
    }
    // An empty text or a lone minus sign ends here.
    if (!digit) return 0;
    *out = negative ? -value : value;
    return 1;
}

// The shared rule of get_item_short and get_item_long; lowest and highest bound the field's width.
bool read_whole_item(Handle item, int64_t* out, int64_t minimum, int64_t maximum, int64_t lowest,
                     int64_t highest) {
    Str255 text{};
    get_item_text(item, text);
    // Without a range, unreadable text fails silently, but a number too wide for the field is
    // still reported: 40000 read by get_item_short with minimum 1 and maximum 0 gives the out of
    // range message.
    const bool ranged = maximum >= minimum;
    int64_t value = 0;
    if (!whole_number(text, &value)) {
        if (ranged) report_error(message_not_a_whole_number);
        return false;
    }
    const bool fits = value >= lowest && value <= highest;
    if (fits && (!ranged || (minimum <= value && value <= maximum))) {
        *out = value;
        return true;
    }
    report_error(message_out_of_range);
    return false;
}

} // namespace

// Accepts blanks only around the digits and returns -1 for an empty, signed or otherwise
// unreadable text. Leading zeros count as digits: with max_digits 3, "042" gives 42 and "0042"
// gives -1. Keep max_digits at 9 or less so that value cannot overflow 32 bits.
int32_t whole_number_in_field(const unsigned char* text, int max_digits) {
    int i = 1;
    const int end = text[0] + 1;
    while (i < end && text[i] == ' ')
        ++i;
    int32_t value = 0;
    int digits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (digits == max_digits) return -1;
        value = value * 10 + (text[i] - '0');
    }
    while (i < end && text[i] == ' ')
        ++i;
    return digits > 0 && i == end ? value : -1;
}

// The resolution is in pixels per inch: 600 pixels at 300 are 2 inches, 5.08 centimetres or 1
// double inch. A pica is 12 points, 72.27 / 12 = 6.0225. Only percent uses the reference, which
// must not be 0 then; 150 of 600 gives 25. Other unit codes return the value unchanged.
double pixels_to_unit(double value, int16_t unit, double resolution, double reference) {
    switch (unit) {
    case unit_inches:
        return value / resolution;
    case unit_centimetres:
        return value / (resolution / 2.54);
    case unit_points:
        return value / (resolution / 72.27);
    case unit_picas:
        return value / (resolution / 6.0225);
    case unit_double_inches:
        return value / (2 * resolution);
    case unit_percent:
        return value * 100 / reference;
    default:
        return value;
    }
}

// The inverse of pixels_to_unit, provided the same resolution and reference are passed.
double unit_to_pixels(double value, int16_t unit, double resolution, double reference) {
    switch (unit) {
    case unit_inches:
        return value * resolution;
    case unit_centimetres:
        return value * (resolution / 2.54);
    case unit_points:
        return value * (resolution / 72.27);
    case unit_picas:
        return value * (resolution / 6.0225);
    case unit_double_inches:
        return value * 2 * resolution;
    case unit_percent:
        return value * reference / 100;
    default:
        return value;
    }
}

float inches_to_cm(float inches) {
    return inches * 2.54f;
}
float cm_to_inches(float cm) {
    return cm / 2.54f;
}
float inches_to_inches(float inches) {
    return inches;
}
float inches_from_inches(float inches) {
    return inches;
}

bool get_item_short(Handle item, int16_t* out, int16_t minimum, int16_t maximum) {
    int64_t value = 0;
    // The INT16 limits make the narrowing below lossless; on failure the caller's number stays as
    // it was.
    if (!read_whole_item(item, &value, minimum, maximum, INT16_MIN, INT16_MAX)) return false;
    *out = int16_t(value);
    return true;
}

bool get_item_long(Handle item, int32_t* out, int32_t minimum, int32_t maximum) {
    int64_t value = 0;
    if (!read_whole_item(item, &value, minimum, maximum, INT32_MIN, INT32_MAX)) return false;
    *out = int32_t(value);
    return true;
}

double get_item_real(Handle item) {
    Str255 text{};
    get_item_text(item, text);
    char c[256];
    std::memcpy(c, text + 1, text[0]);
    c[text[0]] = 0;
    strip_leading_blanks(c);
    const char separator = decimal_separator();
    for (char* p = c; *p; ++p)
        if (*p == separator) *p = '.';
    double value = 0.0;
    // A text that starts with neither a digit nor a minus sign gives 0, so callers cannot tell a
    // failed read from a real zero. Reading stops at the first character that does not fit:
    // "12abc" gives 12.
    if (c[0] == '-' || (c[0] >= '0' && c[0] <= '9')) std::sscanf(c, "%lf", &value);
    return value;
}

bool get_item_real_in_range(Handle item, double* out, double minimum, double maximum, bool report) {
    Str255 text{};
    get_item_text(item, text);
    return parse_real_text(text, out, minimum, maximum, report);
}

bool parse_real_text(unsigned char* text, double* out, double minimum, double maximum, bool report) {
    const int length = text[0];
    // Turns the length-prefixed text into a zero-terminated one in place: dropping the length byte
    // makes room for the terminator. The caller's buffer is no longer a Pascal string afterwards.
    std::memmove(text, text + 1, size_t(length));
    text[length] = 0;
    char* p = reinterpret_cast<char*>(text);
    while (*p == ' ')
        ++p;
    const char separator = decimal_separator();
    double value = 0.0;
    // An empty or blank text counts as 0 and still has to pass the range check.
    if (*p) {
        for (char* q = p; *q; ++q) {
            if (*q >= '0' && *q <= '9') continue;
            if (*q == separator) {
                *q = '.';
                continue;
            }
            // The percent sign is let through because sscanf stops in front of it, so "50%" reads
            // as 50. A blank after the number is not in the set and rejects the text.
            if (std::strchr("%+-.Ee", *q)) continue;
            if (report && minimum <= maximum) report_error(message_not_a_number);
            return false;
        }
        if (std::sscanf(p, "%lf", &value) != 1) value = 0.0;
    }
    if (minimum > maximum || (minimum <= value && !(value > maximum))) {
        *out = value;
        return true;
    }
    if (report) report_error(message_out_of_range);
    return false;
}

void format_real_text(Handle item, double value, int16_t unit) {
    char text[400];
    if (unit == unit_pixels) {
        // Pinned to 16 bits rather than wrapped, so a large length never shows as a negative one.
        const double rounded = std::round(value);
        // NaN is tested first because its comparisons are false and it would otherwise reach the
        // cast to long. 70000 shows as 32767.
        const long n = std::isnan(rounded)   ? 0
                       : rounded > INT16_MAX ? INT16_MAX
                       : rounded < INT16_MIN ? INT16_MIN
                                             : long(rounded);
        std::snprintf(text, sizeof text, "%ld", n);
    } else {
        std::snprintf(text, sizeof text, "%9.3f", value);
        size_t n = std::strlen(text);
        // One digit always stays after the point.
        while (n > 2 && text[n - 1] == '0' && text[n - 2] != '.')
            text[--n] = 0;
        // Comes after the trimming, which looks for a point: 12.500 has become 12.5 and 3.000 has
        // become 3.0 by now.
        localize_decimal_point(text);
    }
    // The width of 9 in the format pads short numbers with blanks in front, which are removed
    // here.
    strip_leading_blanks(text);
    unsigned char pstring[256];
    set_pstring(pstring, text);
    set_item_text(item, pstring);
}

EditControlHelper::EditControlHelper(WindowPtr dialog) : dialog_(dialog) {}

EditControlHelper::~EditControlHelper() {
    while (head_) {
        // The link is read before the record is freed. Pointers returned by the Add methods are
        // invalid once the helper is gone.
        edit_item* next = head_->next;
        free_ptr(reinterpret_cast<Ptr>(head_));
        head_ = next;
    }
}

// Records already added keep the handle and box read from the earlier dialog, so set the dialog
// before adding items.
void EditControlHelper::SetDialog(WindowPtr dialog) {
    dialog_ = dialog;
}

edit_item* EditControlHelper::AddNewItem(int32_t item, int16_t* unit, double* resolution) {
    if (!dialog_) throw std::runtime_error("AddNewItem: you forgot to specify a DialogRef");
    auto* record = reinterpret_cast<edit_item*>(alloc_ptr_clear(sizeof(edit_item)));
    if (!record) throw std::runtime_error("AddNewItem: could not create new_item");
    record->item = item;
    record->key_handler = nullptr;
    // A placeholder that HandleUpDownArrows answers with an exception; AddRealItem and
    // AddRangeItem replace it with the real type.
    record->value_type = unit_type_none;
    // The pointers are stored, not the numbers, so a change of unit counts at the next key press
    // and both variables must outlive the helper's use of them.
    record->unit = unit;
    record->resolution = resolution;
    get_dialog_item(dialog_, int16_t(item), &record->item_type, &record->item_handle, &record->item_rect);
    record->next = nullptr;
    // Walking the links rather than the records lets an empty list need no special case. Appending
    // means that of two records for one item HandleItemKey finds the one added first.
    edit_item** tail = &head_;
    while (*tail)
        tail = &(*tail)->next;
    *tail = record;
    return record;
}

// With a unit and a resolution given, minimum, maximum and step are in pixels, not in the unit
// shown.
edit_item* EditControlHelper::AddRealItem(int32_t item, double minimum, double maximum, double step,
                                          int16_t* unit, double* resolution) {
    edit_item* record = AddNewItem(item, unit, resolution);
    record->value_type = unit_type_real;
    record->real_minimum = minimum;
    record->real_maximum = maximum;
    record->real_step = step;
    return record;
}

edit_item* EditControlHelper::AddRangeItem(int32_t item, int32_t minimum, int32_t maximum, int32_t step) {
    edit_item* record = AddNewItem(item, nullptr, nullptr);
    record->value_type = unit_type_integer;
    record->integer_minimum = minimum;
    record->integer_maximum = maximum;
    record->integer_step = step;
    return record;
}

bool EditControlHelper::HandleItemKey(int32_t item, const event_record* event) {
    edit_item* record = head_;
    while (record && int16_t(record->item) != int16_t(item))
        record = record->next;
    // A record with its own key handler is left alone; the handler is not called from here.
    if (!record || record->key_handler) return false;
    return HandleUpDownArrows(record, event);
}

bool EditControlHelper::HandleUpDownArrows(edit_item* item, const event_record* event) {
    if (event->kind != key_down_event && event->kind != auto_key_event) return false;
    double minimum = 0, maximum = 0, step = 0;
    if (item->value_type == unit_type_real) {
        minimum = item->real_minimum;
        maximum = item->real_maximum;
        step = item->real_step;
    } else if (item->value_type == unit_type_integer) {
        minimum = item->integer_minimum;
        maximum = item->integer_maximum;
        step = item->integer_step;
    } else {
        throw std::runtime_error("HandleUpDownArrows: undefined UnitType");
    }
    const bool units = item->unit && item->resolution;
    double shown_minimum = minimum, shown_maximum = maximum;
    if (units) {
        // The text is in the shown unit, so the pixel limits are converted before it is parsed
        // against them.
        shown_minimum = pixels_to_unit(minimum, *item->unit, *item->resolution, minimum);
        shown_maximum = pixels_to_unit(maximum, *item->unit, *item->resolution, maximum);
    }
    Str255 text{};
    get_item_text(item->item_handle, text);
    double value = 0;
    // Unreadable or out of range text is left as it is, without a message, and the key counts as
    // not handled.
    if (!parse_real_text(text, &value, shown_minimum, shown_maximum, false)) return false;
    // Steps are taken in pixels: 2 inches at 300 become 600, a step of 30 gives 630, and the field
    // then shows 2.1.
    if (units) value = unit_to_pixels(value, *item->unit, *item->resolution, value);
    const uint8_t key = uint8_t(event->message >> 8);
    const bool arrow = key == key_code_up || key == key_code_down;
    // A step past a limit lands on it: 95 plus 10 with a maximum of 100 gives 100.
    if (key == key_code_up) value = value + step < maximum ? value + step : maximum;
    if (key == key_code_down) value = value - step > minimum ? value - step : minimum;
    if (units) value = pixels_to_unit(value, *item->unit, *item->resolution, value);
    if (!arrow) return false;
    if (item->value_type == unit_type_real) {
        if (units)
            format_real_text(item->item_handle, value, *item->unit);
        else
            set_item_text_real1(item->item_handle, value);
    } else {
        // The cast drops a fraction the user typed: 7.9 stepped up by 1 is 8.9 and is written as
        // 8.
        set_item_text_long(item->item_handle, int32_t(value));
    }
    if (dialog_) {
        invalidate_window_rect(dialog_, &item->item_rect);
        select_item_text(dialog_, int16_t(item->item), 0, 0x7FFF);
    }
    return true;
}

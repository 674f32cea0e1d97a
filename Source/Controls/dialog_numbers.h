#pragma once
// Numbers typed into dialog fields: whole and real numbers read with range checks and their error
// reports, reals written back compactly, lengths converted between pixels and the measuring units, and
// EditControlHelper, which steps a dialog's numeric fields with the Up and Down arrow keys.
#include <cstdint>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"

// The value of a length-prefixed text holding a whole number of at most max_digits digits, with blanks
// allowed around it; -1 for any other text (empty, signs, other characters, too many digits).
int32_t whole_number_in_field(const unsigned char* text, int max_digits);

// Measuring units of lengths typed into dialogs. Points are 72.27 and picas 6.0225 to the inch.
enum UnitKind : int16_t {
    unit_pixels = 1,
    unit_inches = 2,
    unit_centimetres = 3,
    unit_points = 4,
    unit_picas = 5,
    unit_double_inches = 6,
    unit_percent = 7, // of the reference length
};

// resolution in pixels per inch; reference: the length in pixels that is 100 percent. Other unit kinds
// give the value unchanged.
double pixels_to_unit(double value, int16_t unit, double resolution, double reference);
double unit_to_pixels(double value, int16_t unit, double resolution, double reference);
float inches_to_cm(float inches);
float cm_to_inches(float cm);
// The identities of the inch setting, in the shape of the two above.
float inches_to_inches(float inches);
float inches_from_inches(float inches);

// Whole numbers of a text item (blanks allowed, '-' only before the digits). A maximum below the minimum
// means no range: then nothing is reported. Otherwise text that is not a whole number reports message 12,
// and a number outside the range message 13; a number too large for the field's width is out of range
// whether or not a range is given. True when a number was stored.
bool get_item_short(Handle item, int16_t* out, int16_t minimum, int16_t maximum);
bool get_item_long(Handle item, int32_t* out, int32_t minimum, int32_t maximum);
// The item's text as a real; 0.0 unless it starts (after blanks) with a digit or '-'.
double get_item_real(Handle item);
bool get_item_real_in_range(Handle item, double* out, double minimum, double maximum, bool report);
// Reads a length-prefixed text (a 256-byte buffer) as a real, turning it into a zero-terminated text in
// place. Empty text reads 0.0. A character other than digits, the decimal separator, '%', '+', '-',
// '.', 'E' and 'e' fails (message 87 when reporting with a range); a value outside a range (minimum not
// above maximum) fails (message 13 when reporting).
bool parse_real_text(unsigned char* text, double* out, double minimum, double maximum, bool report);
// Writes a value into a text item: pixels as a rounded whole number, other units with up to three
// decimals and at least one.
void format_real_text(Handle item, double value, int16_t unit);

// The kinds of value an edit item holds.
enum UnitType : int32_t {
    unit_type_none = 0,
    unit_type_real = 1,
    unit_type_integer = 2,
};

// A key handler of the item's own: the helper then leaves its keys alone.
using edit_item_key_handler = bool (*)(const event_record* event);

// One numeric text item. Minimum, maximum and step are in pixels; the text shows the current unit.
struct edit_item {
    int32_t item;
    edit_item_key_handler key_handler;
    int32_t value_type; // UnitType
    int16_t* unit;      // the dialog's current unit kind; null without units
    double* resolution; // pixels per inch; null without units
    double real_minimum, real_maximum, real_step;
    int32_t integer_minimum, integer_maximum, integer_step;
    int16_t item_type;
    Handle item_handle;
    Rect item_rect;
    edit_item* next;
};

class EditControlHelper {
  public:
    explicit EditControlHelper(WindowPtr dialog = nullptr);
    virtual ~EditControlHelper();
    EditControlHelper(const EditControlHelper&) = delete;
    EditControlHelper& operator=(const EditControlHelper&) = delete;

    void SetDialog(WindowPtr dialog);
    // Appends an item of value type none. Throws std::runtime_error without a dialog or memory; nothing is
    // added then.
    edit_item* AddNewItem(int32_t item, int16_t* unit, double* resolution);
    edit_item* AddRealItem(int32_t item, double minimum, double maximum, double step, int16_t* unit,
                           double* resolution);
    edit_item* AddRangeItem(int32_t item, int32_t minimum, int32_t maximum, int32_t step);
    // True when the key stepped the first item of that number.
    bool HandleItemKey(int32_t item, const event_record* event);
    bool HandleUpDownArrows(edit_item* item, const event_record* event);

    edit_item* FirstItem() const { return head_; }

  private:
    WindowPtr dialog_ = nullptr;
    edit_item* head_ = nullptr;
};

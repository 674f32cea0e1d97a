#pragma once
// What an operation that takes parameters and changes pixels declares of itself: its fields (each one
// row: token keyword and form, text and dialog ranges, default, where it lives in the parameter record,
// the dialog item that shows it), its command names, its target and undo, and its engine. The runner
// (Effects/effect_runner.h) does the rest for every operation alike; the token codec (Scripts/token_fields.h)
// reads and writes a token from the same rows. Records only: nothing here calls anything.
#include <cstddef>
#include <cstdint>
#include <span>

struct picture;
struct canvas;
struct Rect;
struct effect_row_call;
struct effect_area_call;
struct effect_declaration;
struct script_session;
struct event_record;

// How a field is stored in a token and written in a script's text line.
enum class field_kind : uint8_t {
    short_value,    // 16-bit whole number, printed as a whole number
    long_value,     // 32-bit whole number
    fixed_value,    // 32-bit 16.16, written as a real
    float_value,    // 32-bit float, written as a real
    extended_value, // one double, stored as the stream's extended real
    word_fraction,  // 16-bit 0..0xffff standing for 0..1, written as a real
    menu,           // 16-bit index into a menu of choices
    colour,         // 32-bit 0x00rrggbb, written "red r green g blue b"
    flag,           // 16-bit 0 or 1
    fraction_value, // 32-bit 2.30, written as a real
};

// The C type of the field's member in the parameter record.
enum class field_storage : uint8_t { i16, u16, i32, u32, u8, f32, f64 };

// How the dialog shows a field.
enum class field_control : uint8_t {
    none,           // the field is not in the dialog (or the dialog's hooks show it)
    percent_slider, // a slider of 0..100 % over the dialog range
    value_slider,   // a slider of the value itself over the dialog range, shown "%4.2f", a thousandth a step
    radio_group,    // radio buttons from dialog_item on, one per value of the dialog range
    check_box,
    popup_menu,
    real_slider,    // the value in 16.16 over the dialog range, which may be negative
};

// Writes a 16.16 slider value as a length-prefixed text (flag non-zero: with its units), as the sliders'
// formatters do.
using field_value_format = void (*)(int32_t value, unsigned char* out, int16_t flag);

// Announces a field's place for a script's parameter walk; null takes the kind's usual description.
using field_describer = void (*)(int16_t name_item, int32_t position);

struct effect_field {
    const char* keyword = nullptr; // the text line's keyword before the value; null: the value alone
    field_kind kind = field_kind::short_value;
    field_storage storage = field_storage::i16;
    std::size_t offset = 0;           // of the member in the parameter record
    double script_low = 0, script_high = 0; // what compile accepts, in text units
    const char* format = "%d";        // printf form of the printed value
    int16_t name_item = 0;            // the parameter's name in the parameter names list; 0: none
    field_describer describe = nullptr;
    int16_t label_list = 0, label = 0; // its title in the dialog: string list and index; 0: none
    double dialog_low = 0, dialog_high = 0; // what the dialog offers, in text units
    double initial = 0;               // the value at program start, in text units
    int16_t dialog_item = 0;          // the dialog item that shows it; 0: not shown
    field_control control = field_control::none;
    int16_t popup_menu = 0;           // a pop-up's menu resource; its items are the values from dialog_low
    // A real slider's arrow step in text units (0: a hundredth of its range) and its value's text (null: a
    // percentage). The titles of a dialog's real sliders line up after the widest of them.
    double slider_step = 0;
    field_value_format slider_format = nullptr;
};

// How the runner was asked to run the operation.
enum class effect_run : uint8_t {
    menu,        // from a menu, a palette button or a shortcut: the dialog when it has one
    script,      // a played token: parameters given, no dialog, layers committed unasked
    last_effect, // Last Effect or 2nd Last Effect: as from the menu, with the kept parameters
};

// The operation's target.
enum class effect_target : uint8_t {
    layer_pixels,   // the current pixel layer (other kinds committed first) or the canvas; not a group
    pixels_or_mask, // as layer_pixels, or the current mask channel when one is shown
    document,       // the document as a whole; the engine chooses what it changes
};

enum class effect_engine_form : uint8_t {
    rows,  // source rows in, one row out; the runner reads, blends, writes (tiles or the preview)
    area,  // as rows, with random access to the whole area as it was before the run (for warps)
    apply, // the whole operation; the runner does dialog, token and Last Effect around it
};

// The area as it was before the run, for area engines: pixels of `area` (the target's coordinates), one
// row after another; a point outside it takes the nearest edge pixel.
struct effect_source {
    const uint32_t* pixels = nullptr;
    int32_t top = 0, left = 0, width = 0, height = 0;
    uint32_t at(int32_t x, int32_t y) const {
        x = x < left ? left : x >= left + width ? left + width - 1 : x;
        y = y < top ? top : y >= top + height ? top + height - 1 : y;
        return pixels[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x - left)];
    }
};

// What the runner hands a rows engine for one row: the source rows with the margin above and below
// (rows[margin] is the row being made), each `margin` pixels wider on both sides, and the row to write.
// Pixels are 32-bit, top byte the picture's mask value (transparency of a layer, selection of the
// canvas), then red, green, blue.
struct effect_row_call {
    const effect_declaration& effect;
    const void* params;
    picture* target;
    const uint32_t* const* rows; // 2 * margin + 1 rows
    int32_t y;                   // the row's place in the target
    int32_t x;                   // the first pixel's place in the target
    int32_t width;
    uint32_t* out;               // width pixels: the engine's result before selection and opacity
    void* state;                 // what the prepare pass made, or null
    const effect_source* source; // area engines: the whole area as it was; null for rows engines
};

struct effect_area_call {
    const effect_declaration& effect;
    const void* params;
    picture* target;
    const Rect* area;
    void* state;
};

// The engine and its passes. A rows engine answers false when a buffer was refused.
using effect_prepare_proc = bool (*)(const effect_area_call& call, void** state);
using effect_release_proc = void (*)(void* state);
using effect_rows_proc = bool (*)(const effect_row_call& call);
// An apply engine does the whole operation with the parameters; false when nothing changed (refused,
// stopped, memory).
using effect_apply_proc = bool (*)(const void* params, effect_run how);

// Hooks for a dialog with logic of its own, all optional: opened after the bound fields are shown,
// an item hit that no bound field took (true: handled), and OK (false keeps the dialog open).
struct effect_dialog_hooks {
    void (*opened)(void* dialog, void* params) = nullptr;
    bool (*item_hit)(void* dialog, int16_t item, void* params) = nullptr;
    bool (*accepted)(void* dialog, void* params) = nullptr;
    // Its own look at each event before the dialog gets it (its keys, a press it follows itself, idle
    // work): true when it took the event, with the item it answers in *item (0: none).
    bool (*event)(void* dialog, event_record* event, int16_t* item, void* params) = nullptr;
    // A dialog the runner cannot bind (a dialog of its own, or a preview that no target picture gives:
    // the dialog then has the preview drawn by its render, Effects/effect_dialog.h): runs it on the
    // working copy, true on OK.
    bool (*run)(void* params) = nullptr;
};

struct effect_declaration {
    const char* guid = nullptr; // the GUID command that runs it from the menu
    int16_t catalogue_position = 0; // its entry of the GUID command table
    int16_t named_command = 0;  // its named command id, or the catalogue's "none"
    uint16_t opcode = 0;        // its script token
    uint16_t opcode_flags = 0;  // the token's need flags
    const char* script_name = nullptr;
    int16_t dialog = 0;         // its DLOG; 0: none
    int16_t ok_item = 1, cancel_item = 2;
    int16_t preview_item = 0;   // the dialog's preview item; 0: no live preview
    effect_target target = effect_target::layer_pixels;
    // Rows and area engines: the command number of the undo step the runner opens on the target (its
    // name in the Undo item); apply engines open their own.
    int16_t undo_command = 0;
    int16_t progress_title = 0; // its progress bar's title in the message list; 0: none
    bool last_effect = false;   // Last Effect remembers it when it ran from the menu or Last Effect
    bool needs_active = false;  // the menu road runs it only for an active item
    bool needs_document = false; // the menu road runs it only with a current document
    std::span<const effect_field> fields{};
    void* kept = nullptr;              // the parameters kept from one run to the next
    std::size_t params_size = 0;       // bytes of the parameter record
    effect_engine_form form = effect_engine_form::apply;
    int16_t margin = 0;                // rows engines: rows and pixels of source beyond the row
    effect_prepare_proc prepare = nullptr;
    effect_release_proc release = nullptr;
    effect_rows_proc rows = nullptr;
    effect_apply_proc apply = nullptr;
    effect_dialog_hooks hooks{};
    // Rows engines: the field that is the amount the new rows are blended in by (a real of 0..1); -1:
    // full strength.
    int8_t amount_field = -1;
    // Checks the parameters before the engine runs, mending what the engine would not take; false
    // refuses them (a played token then fails). Null: a played token's fields must lie in their ranges.
    bool (*check)(void* params) = nullptr;
    // Parameters that another owner keeps (a palette's setting the dialog also shows): copied into the
    // working copy before the dialog, and back once the operation has run.
    void (*gather)(void* params) = nullptr;
    void (*keep)(const void* params) = nullptr;
    // Apply engines: the engine's own look at the target before the dialog (a layer to commit asked
    // about from the menu, committed unasked from a script); false ends the run with nothing changed.
    bool (*ready)(effect_run how) = nullptr;
    // A run's token where it is more than the fields' token (another token for some parameters, or a
    // header of its own): written here after a successful run; null: the fields' token.
    void (*record)(const void* params) = nullptr;
    // The owner registers the script command itself (a line the field table cannot read: two names, a
    // flag written as a word); its execute runs the effect through run_effect.
    bool own_script_command = false;
    // A compiled value outside its script range is held to it rather than refused, as the older
    // commands' lines always were read; a played one then goes to the engine as it was read (the engine
    // or the check refuses what it cannot take).
    bool hold_range = false;
    // A played token whose run failed (memory short, nothing to work from) fails, so that the player
    // says so; otherwise a run that changed nothing is no fault of its token.
    bool failed_run_fails_token = false;
    // Rows engines: the engine changes the colours alone; every pixel keeps its mask byte (the layer's
    // transparency), as with Preserve Transparency on.
    bool colour_only = false;
};

#pragma once
// Palette widgets as the rest of the program reaches them: each widget's kind (its definition's type code),
// its link in the ring of its card, its display state and the element it was built for, and the operations
// through which the element broadcasts reach it. Widgets belong to their palette windows; the card list
// holds the palettes' cards, the built-in palettes' first and the custom palettes' after them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

// The type codes of the palette definitions' widget classes.
enum PaletteObjKind : int16_t {
    palette_kind_masked_24_bit = 1,
    palette_kind_rect_rb_icon = 2,
    palette_kind_rect_program = 7,
    palette_kind_slider = 8,
    palette_kind_popup = 9,
    palette_kind_push_btn = 12,
    palette_kind_quickdraw_rect = 20,
    palette_kind_scroll_bar = 21,
    palette_kind_check_box = 23,
    palette_kind_radio_btn = 24,
    palette_kind_edit_text = 27,
    palette_kind_score_card = 28,
    palette_kind_rect_picture_menu = 29,
    palette_kind_rect_rb_icon_X = 30,
    // Made only by the program (the tool property bar), never read from a definition.
    palette_kind_text = 31,
    palette_kind_vertical_divider = 32,
};

class palette_obj {
  public:
    explicit palette_obj(PaletteObjKind kind) : kind(kind) {}
    // Destroying a widget does not take it out of the element registry: whoever deletes a registered
    // widget calls RegisterElement(false) first.
    virtual ~palette_obj() = default;
    palette_obj(const palette_obj&) = delete;
    palette_obj& operator=(const palette_obj&) = delete;

    // Registers (true) or unregisters (false) the widget under the element name it was built with.
    virtual void RegisterElement(bool add);
    // What a widget does with each broadcast is its class's business; the base class ignores them.
    virtual void Redraw(bool now);
    virtual void SetEnabled(bool enabled, bool redraw);
    virtual void SetState(bool on, bool redraw);
    virtual void SetValue16(int16_t value, bool redraw);
    virtual void SetValue32(int32_t value, bool redraw);
    virtual void SetData(const void* data, bool redraw);
    virtual void SetText(ConstStringPtr text, bool redraw);

    // What a command reads from the widget that ran it. A widget answers true only for the kinds of value
    // it holds; the base class holds none.
    virtual bool HasValue32() const;
    virtual bool HasIndex() const;
    virtual bool HasState() const;
    virtual bool HasText() const;
    // The 32-bit value (16.16 for sliders and numeric fields); -65536 from the base class.
    virtual int32_t GetValue32() const;
    // The choice from 0; -1 from the base class.
    virtual int16_t GetIndex() const;
    // 1 on, 0 off.
    virtual int16_t GetState() const;
    // The text, length-prefixed, into a 256-byte buffer; empty from the base class.
    virtual void GetText(StringPtr out) const;
    // Sizes the widget's frame to what it shows; the base class keeps its frame.
    virtual void FitContent();

    palette_obj* next = nullptr; // the next widget of the ring it belongs to
    const PaletteObjKind kind;
    int16_t display_state = 0; // 0 while shown
    Str63 element_name = {};   // length-prefixed, from the widget's definition
    Str63 long_title = {};     // length-prefixed, at most 63 characters
    Str31 short_title = {};    // length-prefixed, at most 31 characters
    Rect frame{};              // in its palette window's coordinates
    uint32_t flags = 0;        // palette object flags (0x80000: added by the tool property bar)
    int16_t number = 0;        // the widget's item number within its page
};

// The command name the control holds, length-prefixed into a 64-byte buffer: a command button's own
// name; empty for a null control or a kind without one.
void get_control_command_name(const palette_obj* control, StringPtr out);

// A command button: runs the command it names.
class push_btn_object : public palette_obj {
  public:
    push_btn_object() : palette_obj(palette_kind_push_btn) {}
    Str63 command_name = {}; // length-prefixed
};

// A card of a palette: holds a ring of child widgets and may be collapsed to its title.
class score_card_object : public palette_obj {
  public:
    score_card_object() : palette_obj(palette_kind_score_card) {}
    palette_obj* children = nullptr; // first widget of the ring, null when the card is empty
    uint8_t collapsed = 0;
};

// Cards of the first nine entries belong to the built-in palettes, later ones to the custom palettes.
// An entry may be null.
constexpr size_t kBuiltInPaletteCards = 9;
std::vector<score_card_object*>& palette_card_list();

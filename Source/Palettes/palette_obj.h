#pragma once
// Palette widgets as the rest of the program reaches them: each widget's kind (its definition's type code),
// its link in the ring of its card, its display state and the element it was built for, and the operations
// through which the element broadcasts reach it. Widgets belong to their palette windows; the card list
// holds the palettes' cards, the built-in palettes' first and the custom palettes' after them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
struct palette_state;
class CCustomPalCommand;

// The type codes of the palette definitions' widget classes.
enum PaletteObjKind : int16_t {
    palette_kind_masked_24_bit = 1,
    palette_kind_rect_rb_icon = 2,
    palette_kind_shaped_shadow = 3,
    palette_kind_vertical_divider = 4,
    palette_kind_horiz_divider = 5,
    palette_kind_button_2_state = 6,
    palette_kind_rect_program = 7,
    palette_kind_slider = 8,
    palette_kind_popup = 9,
    palette_kind_text = 11,
    palette_kind_push_btn = 12,
    palette_kind_vertical_rail = 13,
    palette_kind_mini_btn = 17,
    palette_kind_rect_flat_color = 18,
    palette_kind_rect_picture = 19,
    palette_kind_quickdraw_rect = 20,
    palette_kind_scroll_bar = 21,
    palette_kind_narrow_slider = 22,
    palette_kind_check_box = 23,
    palette_kind_radio_btn = 24,
    palette_kind_horizontal_rail = 25,
    palette_kind_edit_text = 27,
    palette_kind_score_card = 28,
    palette_kind_rect_picture_menu = 29,
    palette_kind_rect_rb_icon_X = 30,
    palette_kind_browser = 31,
};

// Flags the base class and the palette window code give a meaning to; the classes use further bits.
constexpr uint32_t kObjBottomFollows = 0x100;   // the bottom edge follows the palette's height change
constexpr uint32_t kObjTopStays = 0x200;        // the top edge stays
constexpr uint32_t kObjRightFollows = 0x400;    // the right edge follows the palette's width change
constexpr uint32_t kObjLeftStays = 0x800;       // the left edge stays
constexpr uint32_t kObjNumericEdit = 0x1000;    // type 8: a numeric edit field instead of a slider
constexpr uint32_t kObjNoGapAfter = 0x4000;     // property bar: the next object follows without a gap
constexpr uint32_t kObjRollover = 0x10000;      // redrawn when the mouse enters or leaves it
constexpr uint32_t kObjGroupLit = 0x200000;     // the highlight of its group is on
constexpr uint32_t kObjTakesClicks = 0x8000000; // click dispatch considers it

// Bytes of the common header of an object record in a palette definition.
constexpr int32_t kObjectHeaderSize = 76;

// A record cursor over definition bytes: where reading or writing stands and where the bytes end, so that
// no field is read or written past them.
struct record_cursor {
    uint8_t* at = nullptr;
    uint8_t* end = nullptr;
    int32_t left() const { return at && end > at ? int32_t(end - at) : 0; }
};

// The object header as stored, converted field by field.
struct palette_obj_header {
    int16_t id = 0, type = 0;
    uint32_t flags = 0;
    int16_t state_id = 0, group = 0;
    Rect bounds{}, extent{}, alt_rect{}, aux_rect{};
    Str31 name{};
};
// Reads the 76 header bytes at the cursor without moving it; false when fewer bytes are left. Big-endian
// when big_endian is set, else host order. The name is cut to its field.
bool read_obj_header(const uint8_t* at, int32_t left, bool big_endian, palette_obj_header* out);

class palette_obj {
  public:
    explicit palette_obj(PaletteObjKind kind) : kind(kind) {}
    // From an object record: takes the header at the cursor (which must hold kObjectHeaderSize bytes;
    // the factory checks) and advances the cursor past it. A name that is one carriage return becomes
    // empty; an object that names no horizontal or vertical resize behaviour keeps its place.
    explicit palette_obj(record_cursor* cursor);
    // The same, for a class whose kind is not the record's type code (the numeric field read from a
    // slider record).
    palette_obj(record_cursor* cursor, PaletteObjKind kind);
    // Made by code: the rectangle (when given) becomes bounds and extent; the name is cut to 31 bytes.
    palette_obj(int16_t id, PaletteObjKind kind, uint32_t flags, palette_record* palette,
                palette_state* state, const Rect* r, ConstStringPtr name);
    // Takes every field of the source except its ring and its command (copies are made only of objects
    // without one).
    palette_obj(const palette_obj& source);
    // Destroying a widget does not take it out of the element registry: whoever deletes a registered
    // widget calls RegisterElement(false) first. The command the widget owns is deleted with it.
    virtual ~palette_obj();
    palette_obj& operator=(const palette_obj&) = delete;

    // Adds the offsets to all four rectangles, then lets the class move what else it owns.
    void move_by(int16_t dh, int16_t dv);
    // In bounds, or in alt_rect when the class has one.
    bool contains_point(Point pt) const;
    // Writes the 76 header bytes (big-endian for kinds 1 and 2, host order otherwise), then the class
    // part; false, nothing written, when the bytes left cannot take them.
    bool write_header(record_cursor* cursor, int16_t write_kind) const;

    // Drawing in phase 2 (into the offscreen block `target`, whose top-left is the area's) or phase 3 (on
    // the window); true when it drew.
    virtual bool draw(void* target, const Rect& area, int16_t phase);
    virtual bool click(const event_record& event);
    virtual void write_definition(record_cursor* cursor, int16_t write_kind) const;
    virtual bool key_down(const event_record& event);
    // Bytes of the class part that follows the header in a definition.
    virtual int32_t definition_size() const;
    virtual void offset_by(int16_t dh, int16_t dv);
    virtual bool has_alt_rect() const;
    virtual palette_obj* hit_test(Point pt);
    virtual void show(bool current);
    virtual void resize_by(int16_t dh, int16_t dv);
    virtual void set_picture(int16_t picture_id, bool redraw);
    // A cursor id, -1 for none.
    virtual int16_t cursor_for(const event_record& event);
    virtual void set_palette(palette_record* owner);
    virtual bool alt_click(const event_record& event);
    virtual void palette_shown(bool shown);
    // The keyboard focus leaves the widget (clear_palette_focus): a text-entry widget takes what was typed.
    virtual void focus_ended();
    // The header's rectangles as the definition stores them: a class that changes them when it is read
    // gives them back as they were, so that what is written reads back the same. The base class keeps
    // them as they are.
    virtual void stored_rects(Rect* bounds, Rect* extent, Rect* alt, Rect* aux) const;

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
    // The pixel block a picture widget shows (a Rect, then 32-bit pixels); null from the base class.
    virtual Handle WidgetPicture() const;
    // The window of the palette holding the widget; null while it has none.
    layer_window* PaletteWindow() const;

    palette_obj* next = nullptr; // the next widget of a card's or property bar page's ring
    const PaletteObjKind kind;   // the type code of the widget's class
    int16_t display_state = 0;   // 0 while shown
    Str63 element_name = {};     // length-prefixed, from the widget's definition
    Str63 long_title = {};       // length-prefixed, at most 63 characters
    Str31 short_title = {};      // length-prefixed, at most 31 characters
    int16_t id = 0;              // object number within its palette
    uint32_t flags = 0;          // kObj* and the classes' own bits (0x80000: added by the tool property bar)
    palette_record* palette = nullptr;    // back reference, set by set_palette
    palette_state* state = nullptr;       // the page whose ring holds it; null for common objects
    palette_obj* container = nullptr;     // the score card holding it, else null
    int16_t state_id = 0;                 // the page it shows in
    int16_t group = 0;                    // highlight group, 0 none
    Rect bounds{};                        // hit and layout rectangle, palette window coordinates
    Rect& frame = bounds;                 // the older name of bounds
    Rect extent{};                        // what it paints
    Rect alt_rect{};                      // a second hit area when has_alt_rect answers true
    Rect aux_rect{};                      // for the class's own use
    Str31 name{};                         // from the definition
    CCustomPalCommand* command = nullptr; // owned
    int16_t number = 0;                   // the widget's item number within its page
};

// The command name the object holds, length-prefixed into a 64-byte buffer (at most 63 characters): of
// the classes that run a command by name (command buttons, sliders, edit fields); empty for a null object
// or any other kind.
void get_object_command_name(const palette_obj* object, StringPtr out);
// The same, under the name the menu refresh calls it by.
void get_control_command_name(const palette_obj* control, StringPtr out);

// The labelled push button: a themed button showing its name; a press released inside runs its command.
class push_btn_object : public palette_obj {
  public:
    push_btn_object() : palette_obj(palette_kind_push_btn) {}
    // From its record: links to its command group, registers and takes the rollover look.
    explicit push_btn_object(record_cursor* cursor);
    // Made by code (custom palettes): aux_rect the rectangle grown by 4 and moved 2 right and down.
    push_btn_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state, const Rect* r,
                    ConstStringPtr name);
    // A button read from its record leaves its command group.
    ~push_btn_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 206; }
    void FitContent() override;
    void SetEnabled(bool enabled, bool redraw) override;
    int16_t cursor_for(const event_record& event) override;

    uint8_t disabled = 0;
    uint8_t pressed = 0;
    int16_t kept[3] = {-1, -1, 9};
    Str63 help_text = {};
    Str63 command_name = {}; // length-prefixed
    bool linked = false;
};

struct radio_group;
struct dar_menu;

// A card of a card palette: a title bar (disclosure triangle, name, an optional menu arrow, a close box)
// over a content area holding a ring of widgets, which it draws and hands presses to while it is open.
// Its display_state is its visibility within its card palette (0 shown, 1 hidden). Its widgets are in
// window coordinates below the title bar while it is open, and measured from 0,0 while it is closed;
// a widget whose state_id is -1 stays hidden whatever the card does. The card palette code
// (card_palettes.h) builds cards, moves them and gives them their widgets.
class score_card_object : public palette_obj {
  public:
    // An empty open card with no content, for code that builds its own.
    score_card_object() : palette_obj(palette_kind_score_card) {}
    // Made by code only (never from a definition): bounds and extent the title bar, built closed, shown,
    // content 16 high; of the anchor flags only top, left and right edges are kept (it stretches with the
    // palette's width). Registers under the element name when one is given.
    score_card_object(int16_t id, uint32_t flags, palette_record* palette, const Rect* r, ConstStringPtr name,
                      int16_t card_value = -1, ConstStringPtr element_name = nullptr);
    // The widgets are neither unlinked nor destroyed: the card palette code owns them.
    ~score_card_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    // When open, the widgets move with the card.
    void offset_by(int16_t dh, int16_t dv) override;
    bool has_alt_rect() const override { return true; }
    // The card in its title bar, else the topmost widget that answers.
    palette_obj* hit_test(Point pt) override;
    // The content grows with the palette; with kCardButtonGrid the buttons are laid out again.
    void resize_by(int16_t dh, int16_t dv) override;
    int16_t cursor_for(const event_record& event) override;
    bool alt_click(const event_record& event) override;
    void palette_shown(bool shown) override;
    // Redraws the title bar only.
    void Redraw(bool now) override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;
    void SetValue32(int32_t value, bool redraw) override;
    bool HasValue32() const override { return true; }
    bool HasIndex() const override { return true; }
    int32_t GetValue32() const override { return fixed_value; }
    int16_t GetIndex() const override { return int16_t((fixed_value + 0x8000) >> 16); }

    // Places the widgets in a grid of 44-pixel cells: custom palette buttons in their row and column,
    // the others flowing left to right and wrapping; each centred in its cells.
    void layout_card_buttons();
    // Shows the title in red for a second (only while the card and its window show).
    void flash_title();
    // The widgets of the ring in drawing order.
    std::vector<palette_obj*> child_list() const;
    // Widgets not held hidden (state_id -1) take state 0 and show, or state 1 and hide.
    void show_children(bool shown);

    palette_obj* children = nullptr;        // first widget of the ring, null when the card is empty
    std::vector<radio_group*> radio_groups; // of the widgets inside, moved here from their page
    int16_t content_height = 0;
    uint8_t collapsed = 0;
    uint8_t triangle_lit = 0; // drawn green while pressed
    uint8_t disabled = 0;
    int16_t window_index = -1; // palette id kept by the card palette code
    int16_t card_index = -1;
    int16_t card_value = -1;
    int16_t menu_id = -1; // menu of the title bar's arrow, -1 none
    int16_t min_content_height = 0;
    dar_menu* card_menu = nullptr; // the menu of menu_id
    int32_t fixed_value = 0;       // 16.16; nothing in the program sets it
    int16_t title_width = 0;       // of the title as last drawn
    uint8_t title_flash = 0;       // the title shows red while set
};

// The card flag that lays the buttons out again whenever the card is resized.
constexpr uint32_t kCardButtonGrid = 0x2000;

// Cards of the first nine entries belong to the built-in palettes, later ones to the custom palettes.
// An entry may be null.
constexpr size_t kBuiltInPaletteCards = 9;
std::vector<score_card_object*>& palette_card_list();

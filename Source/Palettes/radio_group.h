#pragma once
// Radio groups of a palette: a row of radio buttons or icon buttons of which one is on, kept in a ring
// list of the palette, and the member widgets that act through them.
#include <cstdint>

#include <vector>

#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_windows.h"

constexpr uint16_t kRadioGroupButtons = 0x8000;   // members are radio buttons, else icon buttons
constexpr uint16_t kRadioGroupCardLevel = 0x2000; // icon buttons across the cards of a window

struct radio_member;

struct radio_group {
    radio_group* next = nullptr;     // the next group of the palette (a ring)
    int16_t choice = 0;              // index from first; a card-level group's: the chosen item number
    int16_t first = 0;               // item number of the first member
    int16_t count = 0;               // number of members
    uint16_t flags = 0;              // kRadioGroup*
    radio_member* current = nullptr; // the member that is on
    // Of groups read from a palette definition:
    int16_t value = 0;       // -1 lets the group's icon buttons choose
    Str63 command_name = {}; // length-prefixed
    Str63 double_click_name = {};
};

// A widget that belongs to a radio group: a radio button, or an icon button that may also belong to a
// card-level group. Its siblings are the ring it lies in, reached from the ring's first widget.
struct radio_member : palette_obj {
    radio_member(PaletteObjKind kind) : palette_obj(kind) {}
    radio_member(record_cursor* cursor, PaletteObjKind kind) : palette_obj(cursor, kind) {}
    int16_t item = 0;
    uint8_t on = 0;
    uint8_t disabled = 0;
    radio_group* group = nullptr;
    radio_group* card_group = nullptr; // icon buttons only
    WindowPtr palette = nullptr;       // the owning palette window
    bool palette_has_cards = false;    // the palette window keeps its widgets on cards
    palette_obj** siblings = nullptr;  // the first widget of the ring the member lies in

    // Of an icon-button group only the first member registers, so that a broadcast reaches the group once;
    // every radio button registers.
    void RegisterElement(bool add) override;
    // Passes a choice to the group (and, for an icon button, choice + 1 to its card-level group).
    void SetValue16(int16_t value, bool redraw) override;
    // Enables or disables the whole group.
    void SetEnabled(bool enabled, bool redraw) override;
    bool HasIndex() const override { return group != nullptr; }
    int16_t GetIndex() const override;
};

// A themed radio button with its name as label, one of a radio group of its palette or page.
class radio_btn_object : public radio_member {
  public:
    radio_btn_object() : radio_member(palette_kind_radio_btn) {}
    // From its record: joins the first group of the list whose id range holds it (the group's current
    // button when it is the first); only then registers and takes the rollover look.
    radio_btn_object(record_cursor* cursor, std::vector<radio_group*>* groups);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 138; }
    void FitContent() override;

    uint8_t style = 0;
    uint8_t pressed = 0;
    int16_t group_index = 0;
    int16_t reserved_a = -1;
    int16_t label_size = 9;
    Str63 help_text = {};
};

// A radio icon of a tool box or mode row; the kind with the X shows only in its tool group's flyout.
class rect_rb_icon_object : public radio_member {
  public:
    explicit rect_rb_icon_object(PaletteObjKind kind = palette_kind_rect_rb_icon) : radio_member(kind) {}
    // From its record (kind 2 or 30): its picture's handle, then its groups: a tool group (flag 0x2000)
    // as flyout group, any other as choice group, which it registers for when it is the group's first.
    rect_rb_icon_object(record_cursor* cursor, PaletteObjKind kind, palette_record* owner,
                        std::vector<radio_group*>* groups);
    ~rect_rb_icon_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return kind == palette_kind_rect_rb_icon_X ? 142 : 140; }
    palette_obj* hit_test(Point pt) override;
    // True for a member of a tool group that is not the group's chosen tool.
    bool hidden_in_flyout() const;

    pixel_handle picture = nullptr;
    int16_t picture_id = -1;
    uint8_t pressed = 0;
    int16_t group_index = 0;
    int16_t kept_value = 0;
    Str63 kept_text = {};
    pixel_handle second_picture = nullptr; // kind 30 only
    int16_t second_picture_id = -1;
};

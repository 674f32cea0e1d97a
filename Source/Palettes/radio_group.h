#pragma once
// Radio groups of a palette: a row of radio buttons or icon buttons of which one is on, kept in a ring
// list of the palette, and the member widgets that act through them.
#include <cstdint>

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

class radio_btn_object : public radio_member {
  public:
    radio_btn_object() : radio_member(palette_kind_radio_btn) {}
};

class rect_rb_icon_object : public radio_member {
  public:
    explicit rect_rb_icon_object(PaletteObjKind kind = palette_kind_rect_rb_icon) : radio_member(kind) {}
};

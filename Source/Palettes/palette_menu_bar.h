#pragma once
// A small menu bar inside a palette: up to five menu titles side by side, each opening its menu as a
// pop-up; while one is open, moving the mouse over a neighbouring title switches to that title's menu.
// A title may be shifted by the number stored as its 'MENU' resource's name.
#include <cstdint>

#include "Palettes/palette_obj.h"

constexpr int16_t kMenuBarKind = 26;
constexpr int32_t kMenuBarPart = 28;
constexpr int kMenuBarTitles = 5;

class menu_bar_object : public palette_obj {
  public:
    // From its record: the header, then the 28-byte class part (big-endian).
    explicit menu_bar_object(record_cursor* cursor);
    // Made by code on a page: one menu, the page's own menu id.
    menu_bar_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state, const Rect* r,
                    ConstStringPtr name, int16_t menu_id);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return kMenuBarPart; }

    // The left edge of title slot i, and the shift its 'MENU' resource's name gives (0 for a name that is
    // not a number, or a missing resource).
    int16_t slot_left(int i) const;
    static int16_t title_offset(int16_t menu_id);
    // The titles a press can reach: the last of the five ids whose menu exists, counted from 1; 0 none.
    int usable_titles() const;
    // The title a press at h (window coordinates) opens first.
    int title_at(int16_t h) const;

    int16_t title_margin = 8;
    uint16_t slot_width = 60;
    int16_t menu_count = 0;
    int16_t menu_ids[kMenuBarTitles] = {};
    uint32_t reserved_color = 0xFFFFFF;
    uint32_t reserved_long = 0;
    int16_t reserved_a = -1;
    int16_t label_size = 9;
};

#pragma once
// The two-state picture button of palettes: a press released over it toggles between its "off" and "on"
// pictures and runs its command. The radio icons of tool boxes and mode rows are rect_rb_icon_object
// (radio_group.h).
#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"

class button_2_state_object : public palette_obj {
  public:
    explicit button_2_state_object(record_cursor* cursor);
    ~button_2_state_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 214; }
    bool HasState() const override { return true; }
    int16_t GetState() const override { return is_on; }
    void SetState(bool on, bool redraw) override;
    void SetEnabled(bool enabled, bool redraw) override;

    // Six pictures are kept; the third shows while off, the fourth while on.
    pixel_handle pictures[6] = {};
    int16_t picture_ids[6] = {-1, -1, -1, -1, -1, -1};
    uint8_t is_on = 0;
    uint8_t look_flags[2] = {};
    uint8_t disabled = 0;
    uint8_t pressed = 0;
    uint8_t kept_byte = 0;
    int16_t kept[2] = {1, 0};
    Str63 help_text = {};
    Str63 command_name = {};
};

// Ticks within which a second press near the last release of a radio icon is a double click, and how
// long a tool group's icon is held before its flyout opens.
constexpr uint32_t kIconDoubleClickTicks = 15;
constexpr uint32_t kFlyoutHoldTicks = 30;

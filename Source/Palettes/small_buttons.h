#pragma once
// The small picture button of palettes: its face a 'P3PC' picture composed into the offscreen block,
// pressed in with a shade, running its command when released over itself. The radio button and the
// check box with their labels are radio_btn_object (radio_group.h) and check_box_object
// (property_bar_widgets.h).
#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"

class mini_btn_object : public palette_obj {
  public:
    // From its record: the picture's handle (loaded at the first draw); registers when register_mode is -1.
    explicit mini_btn_object(record_cursor* cursor);
    ~mini_btn_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 198; }
    void SetEnabled(bool enabled, bool redraw) override;

    pixel_handle picture = nullptr;
    int16_t picture_id = -1;
    uint8_t disabled = 0;
    uint8_t pressed = 0;
    int16_t register_mode = -1;
    Str63 help_text = {};
    Str63 command_name = {};
};

// The glyph state of a radio button or check box: 4 disabled, 7 pressed and on, 3 pressed, 6 hovered and
// on, 2 hovered, 5 on, else 1.
int16_t mark_glyph_state(bool disabled, bool pressed, bool hovered, bool on);

#pragma once
// A palette's numeric field: it shows a 32-bit value (16.16) and runs the command it names when the value
// is changed, by typing or through the slider that drops down from its button.
#include <cstdint>

#include "Palettes/palette_obj.h"

class edit_text_object : public palette_obj {
  public:
    edit_text_object() : palette_obj(palette_kind_edit_text) {}
    bool HasValue32() const override { return true; }
    int32_t GetValue32() const override { return value; }
    void SetValue32(int32_t v, bool redraw) override;

    Str63 command_name = {};  // length-prefixed: the command run with the field's value
    int16_t command_flag = 0; // handed to the command as its modifiers
    int32_t value = 0;        // the value shown, which the field's slider is bound to
};

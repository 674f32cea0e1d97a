#pragma once
// Whether the selected shape layers are filled: set as one undo step and recorded.
#include <cstdint>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

constexpr int16_t kShapeFillCommand = 210;

// The value last applied by set_shape_fill.
extern uint8_t shape_fill_flag;

void set_shape_filled(picture* layer, bool flag);
// Fills (or empties) every selected shape layer of the current document that has a current layer.
void set_shape_fill(bool flag);
void record_shape_fill_token(bool flag);
// Script handler of "shape_fill is_on 0|1".
bool shape_fill_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);

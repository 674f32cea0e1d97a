#pragma once
// How a layer's coverage is shown: ignored (the whole rectangle opaque), inverted, or normal. The mode is a
// choice 0..2 and, in scripts and the palette, a value 1..3; the palette state keeps the last one.
#include <cstdint>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

constexpr int16_t kMaskViewCommand = 99;

struct mask_view_state {
    int16_t value; // the last choice + 1
    uint8_t on, inverted;
};
extern mask_view_state layer_mask_view_state;

// Choice 0: coverage ignored; 1: inverted; 2: normal. Any other choice leaves both outputs as they are.
void decode_mask_view_choice(int16_t choice, uint8_t* on, uint8_t* inverted);
// The current layer's choice (0 without one, or for groups, shapes and text), also kept in the palette state.
int16_t get_mask_view_choice();
// value 1..3; out of range changes nothing. No undo.
void set_layer_mask_view(picture* layer, int16_t value);
void record_mask_view_token(bool item, int16_t value);

// Script handlers of "floating_item_masking" / "floating_background_masking" and "floating_group_items" /
// "floating_ungroup_items".
bool mask_view_command(int16_t mode, script_session* session, script_token* token, void* context,
                       int32_t alias);
bool group_items_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);

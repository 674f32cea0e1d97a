#pragma once
// Need flags of a script opcode, checked by the player; effect declarations give them for their tokens.
#include <cstdint>

constexpr uint16_t opcode_needs_document = 0x2;
constexpr uint16_t opcode_needs_layer = 0x4;
constexpr uint16_t opcode_needs_selection_or_layer = 0x8;
constexpr uint16_t opcode_needs_mask_selection = 0x10;
constexpr uint16_t opcode_needs_clipboard = 0x20;
constexpr uint16_t opcode_needs_undo = 0x40;
constexpr uint16_t opcode_needs_water_color_layer = 0x80;
constexpr uint16_t opcode_no_single_step = 0x100;
constexpr uint16_t opcode_reserved = 0x4000;

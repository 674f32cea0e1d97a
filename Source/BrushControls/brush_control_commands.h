#pragma once
// The script commands of the brush controls of every panel: each
// control's value slot under its own name, compiled from and printed as text in the control's unit,
// played through the control's setter and recorded again, and described by its range or choices.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"

// Text units of long values.
constexpr int16_t kUnitPercent = value_unit_percent;
constexpr int16_t kUnitDegrees = value_unit_degrees;
constexpr int16_t kUnitReal = value_unit_real;
constexpr int16_t kUnitInteger = value_unit_whole;
// Short values: a plain number, or "checked" / "unchecked".
constexpr int16_t kUnitPlain = 5;
constexpr int16_t kUnitChecked = 6;

struct brush_control_command {
    const char* name;
    uint16_t slot;
    bool is_long;
    int16_t unit;
    int16_t element;
};

// Every control command, in registration order, and its handler at the same place; the handlers end with
// the wind direction's ("wind_direction", opcode 320).
std::span<const brush_control_command> brush_control_commands();
std::span<const script_command_handler> brush_control_command_handlers();

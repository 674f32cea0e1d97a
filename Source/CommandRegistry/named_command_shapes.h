#pragma once
// The case shapes of the named command switch, and the tables of cases each block of ids gives the
// switch. A case is a function of the call; the shapes read the invoking control and hand what they
// read to the owner's operation, so that each case is one line naming its operations.
#include <cstdint>
#include <span>

#include "CommandRegistry/named_command_dispatcher.h"

struct named_case_row {
    int16_t command_id;
    named_command_case run;
};

// The cases of each block of command ids, in id order.
std::span<const named_case_row> named_cases_59_342();
std::span<const named_case_row> named_cases_343_430();
std::span<const named_case_row> named_cases_431_550();
std::span<const named_case_row> named_cases_551_755();
// The brush controls' sliders, given by their owner (BrushControls/brush_slider_cases.cpp, written from
// tools/brush_settings.txt).
std::span<const named_case_row> named_cases_brush_sliders();

using value_operation = void (*)(int32_t value);
using value_flag_operation = void (*)(int32_t value, uint8_t to_target);
using index_operation = void (*)(int16_t index);
using state_operation = void (*)(uint8_t on);
using zero_state_operation = void (*)(int32_t unused, uint8_t on);
using follow_up = void (*)();

// Value case: the control's 16.16 value to the setter, then the follow-up (if any).
void value_case(const named_command_call& call, value_operation setter, follow_up then = nullptr);
// Value case of a slider: the control's value to the setter, then track while the slider is still dragged
// (the control is the drag's value holder) or commit when it is let go or clicked.
void drag_value_case(const named_command_call& call, value_operation setter, follow_up track, follow_up commit);
// Value case with modifier flag: the setter also gets 1 when a modifier was held.
void value_case_with_modifier(const named_command_call& call, value_flag_operation setter, follow_up then);
// Its form for a slider: while the slider is still dragged only the value callback runs (the slider has
// stored the value where the callback reads it); let go or clicked, the setter with the flag, then commit.
void drag_value_case_with_modifier(const named_command_call& call, value_flag_operation setter, follow_up track,
                                   follow_up commit);
// Index case: the control's choice to the setter, then the follow-up (if any).
void index_case(const named_command_call& call, index_operation setter, follow_up then = nullptr);
// State case, and its form with zero (the operation takes an unread 0 first).
void state_case(const named_command_call& call, state_operation setter);
void state_case_with_zero(const named_command_call& call, zero_state_operation setter);

// Whether the command came with a menu item (menu id and item both non-zero).
inline bool has_menu_item(const named_command_call& call) {
    return call.menu_id != 0 && call.item != 0;
}

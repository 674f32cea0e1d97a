/*
 * Each shape reads one kind of value from the invoking control and hands it to the caller's
 * operation, then runs the follow-up if there is one. When the read fails, as it does for a null
 * control, neither of them runs. The slider forms choose between track and commit by asking
 * whether the control is still being dragged.
 */
#include "CommandRegistry/named_command_shapes.h"

#include "Controls/element_binders.h"

void value_case(const named_command_call& call, value_operation setter, follow_up then) {
    int32_t value;
    if (!control_value32(call.control, &value)) return;
    setter(value);
    if (then) then();
}

void drag_value_case(const named_command_call& call, value_operation setter, follow_up track, follow_up commit) {
    value_case(call, setter, is_slider_drag_control(call.control) ? track : commit);
}

void value_case_with_modifier(const named_command_call& call, value_flag_operation setter, follow_up then) {
    int32_t value;
    if (!control_value32(call.control, &value)) return;
    // Tested against zero, not narrowed: modifiers 0x0200 would become 0 as a uint8_t, but give 1
    // here.
    setter(value, call.modifiers != 0 ? 1 : 0);
    if (then) then();
}

void drag_value_case_with_modifier(const named_command_call& call, value_flag_operation setter, follow_up track,
                                   follow_up commit) {
    if (!is_slider_drag_control(call.control)) return value_case_with_modifier(call, setter, commit);
    // The setter is skipped and the modifiers go unread until the slider is let go.
    if (track) track();
}

void index_case(const named_command_call& call, index_operation setter, follow_up then) {
    int16_t index;
    if (!control_index(call.control, &index)) return;
    setter(index);
    if (then) then();
}

void state_case(const named_command_call& call, state_operation setter) {
    int16_t state;
    if (!control_state(call.control, &state)) return;
    setter(static_cast<uint8_t>(state));
}

void state_case_with_zero(const named_command_call& call, zero_state_operation setter) {
    int16_t state;
    if (!control_state(call.control, &state)) return;
    setter(0, static_cast<uint8_t>(state));
}

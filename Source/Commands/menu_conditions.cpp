/*
 * Turns a condition's answer into yes or no: exactly 1 is met, anything else is not.
 */
#include "Commands/menu_conditions.h"

#include "Commands/command_conditions.h"

bool menu_condition_met(int16_t condition) {
    return command_condition(condition) == 1;
}

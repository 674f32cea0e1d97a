/*
 * Answers true without looking at the name, so null passes too.
 */
#include "Commands/command_enabling.h"

bool is_command_enabled(const char*) {
    return true;
}

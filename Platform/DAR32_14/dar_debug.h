#pragma once
// The window layer's debug output: a line of text for the developer, never shown to the user.
#include <string>

void debug_message(const std::string& text);
// The last text passed (tests read it); empty before the first.
const std::string& last_debug_message();

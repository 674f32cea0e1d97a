#pragma once
// Whether a named command can run now, as its enable procedure says.
// A name without an enable procedure (so far every name) counts as enabled, and so does an unknown name.
bool is_command_enabled(const char* name);

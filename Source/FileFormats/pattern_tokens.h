#pragma once
// The script tokens of the two pattern commands, recorded when the pattern library has run them.

// Records "define_pattern" in every recording session: the pattern definition's last step.
void record_define_pattern();
// Records "toggle_pattern".
void record_toggle_pattern();

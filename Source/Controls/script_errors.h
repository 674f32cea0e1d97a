#pragma once
// Errors of the script engine: message n of string list 32 in an alert.
#include <cstdint>

void report_script_error(int16_t n);

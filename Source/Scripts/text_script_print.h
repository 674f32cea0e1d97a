#pragma once
// Printing stored scripts as text, the form that text_script_compile reads back. Each command's handler
// prints its own line (mode 2) through the printers here.
#include <cstdint>
#include <cstdio>

#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_types.h"

struct script_session;

// Writes the text of a stored script to file; stops quietly at a token nobody can print.
void convert_script_to_text(int16_t script_id, int16_t chain_kind, FILE* file);
// The same for a session already open for reading; false when it stopped before the end.
bool print_session_as_text(script_session* session, FILE* file);

// unit 1 percent, 2 degrees, 3 real, 4 whole number; another unit prints nothing.
void print_fixed_value_line(const char* name, Fixed value, int16_t unit);
void print_checkbox_line(const char* name, int16_t flag);
void print_short_line(const char* name, int16_t value);
// "date " and the long date text, " time " and the time of day without seconds, as a length-prefixed
// string: the text form of the date and time record that parse_date_time_arg reads back.
void format_date_time_text(const DateTimeRec* date_time, StringPtr out);

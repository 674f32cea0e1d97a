#pragma once
// Argument parsers that command handlers call while compiling a text line (mode 1). Each skips blanks before
// and after what it reads; a failure records its number in the compile state and returns false.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_types.h"

struct script_session;

// Failure numbers (messages of string list 10).
constexpr uint16_t kCompileNoWord = 1;
constexpr uint16_t kCompileUnknownCommand = 2;
constexpr uint16_t kCompileValueMissing = 6;
constexpr uint16_t kCompileBadNumber = 7;
constexpr uint16_t kCompileStringMissing = 8;
constexpr uint16_t kCompileBadString = 9;
constexpr uint16_t kCompileExtraText = 12;
constexpr uint16_t kCompileNegativePercent = 13;
constexpr uint16_t kCompileNotCheckbox = 14;
constexpr uint16_t kCompileKeywordMissing = 17;
constexpr uint16_t kCompileWrongKeyword = 18;
constexpr uint16_t kCompileFileEnded = 19;
constexpr uint16_t kCompileWrongContinuation = 20;
constexpr uint16_t kCompileOutOfMemory = 21;
// Recorded by the pen-point lines: a point with no stroke open, and a stroke whose points have no stroke_end.
constexpr uint16_t kCompilePointOutsideStroke = 23;
constexpr uint16_t kCompileStrokeNotEnded = 24;
// Recorded by the frisket text form: a name longer than a frisket holds, holes nested too deep.
constexpr uint16_t kCompileNameTooLong = 25;
constexpr uint16_t kCompileNestingTooDeep = 26;

// Units of long value slots.
constexpr int16_t value_unit_percent = 1;
constexpr int16_t value_unit_degrees = 2;
constexpr int16_t value_unit_real = 3;
constexpr int16_t value_unit_whole = 4;

extern uint8_t compile_failed;
extern uint16_t compile_error;
extern int32_t compile_line_number;

// Clears the failure state and the alert texts.
void clear_compile_failure();
void record_compile_failure(uint16_t n);
// The two texts shown with a failure (length-prefixed).
const unsigned char* compile_alert_text(int index);
void report_missing_keyword(const char* keyword);
void report_wrong_keyword(const char* keyword, const char* found);

// The 16.16 value of a real: truncation of value x 65536 + 0.5, held within the 32-bit range.
Fixed real_to_fixed(double value);
// The 16.16 quotient of 180 by the 16.16 value used for pi.
Fixed degrees_per_radian_fixed();

bool accept_keyword(char** cursor, const char* keyword);
bool expect_keyword(char** cursor, const char* keyword);
bool expect_end_of_line(char** cursor);
// Clamped into [min, max] when min <= max.
bool parse_short_arg(char** cursor, const char* keyword, int16_t* out, int16_t min, int16_t max);
bool parse_long_arg(char** cursor, const char* keyword, int32_t* out, int32_t min, int32_t max);
bool parse_fixed_arg(char** cursor, const char* keyword, Fixed* out, double min, double max);
// A real as its nearest 16.16 value (so that a printed value compiles back to the same one whatever its
// sign), held within the 32-bit range; a value that is not a number fails the line.
bool parse_nearest_fixed_arg(char** cursor, const char* keyword, Fixed* out);
bool parse_double_arg(char** cursor, const char* keyword, double* out, double min, double max);
bool parse_float_arg(char** cursor, const char* keyword, float* out, float min, float max);
// A quoted string into a length-prefixed string (at most 255 characters); a quote within it is written twice.
bool parse_string_arg(char** cursor, unsigned char* out);
// A length-prefixed string (its first `most` characters at most) as parse_string_arg reads it back.
std::string quoted_script_string(const unsigned char* text, size_t most);
// "date" and a date in the layer's date format, then optionally "time" and a time of day; an unreadable
// date or time becomes the current one. The rest of the line is passed over.
bool parse_date_time_arg(char** cursor, DateTimeRec* out);

bool compile_long_value(script_session* session, char** cursor, uint16_t slot, int16_t unit);
bool compile_short_value(script_session* session, char** cursor, uint16_t slot);
bool compile_checkbox_value(script_session* session, char** cursor, uint16_t slot);

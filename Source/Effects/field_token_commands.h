#pragma once
// Script commands whose token is a table of fields (Scripts/token_fields.h): compile, print and describe
// come from the table; playing reads the fields, refuses a value outside its script range (or a real that
// is not a number) unplayed, and hands the rest to the row's play.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/token_fields.h"

// The values record a row is read into holds at most this many bytes.
constexpr std::size_t kMostFieldRecord = 64;

struct field_token_row {
    token_form form;
    // Plays the values read (a record of the form's own type); false tells the player it failed.
    bool (*play)(const void* values, const script_call& call);
};

// Announces a 16.16 field as the range Min..Max (16.16 too) with a display code, whatever range compile
// gives it: the ranges the script list offers for editing are the effect's own.
template <int32_t Min, int32_t Max, int16_t Display> void describe_fixed_range(int16_t name, int32_t at) {
    describe_long_range_param(name, at, Min, Max, 0, Display);
}

script_command field_token_command(const field_token_row& row, uint16_t flags, uint16_t extra = 0);

// A colour written as numbered parts, " red1 r green1 g blue1 b" for digit '1': read with each part held
// to 0..255 into 0x00RRGGBB (false with the script error when a part is missing), and written back.
bool parse_numbered_colour(char** cursor, char digit, uint32_t* out);
std::string numbered_colour_text(char digit, uint32_t colour);

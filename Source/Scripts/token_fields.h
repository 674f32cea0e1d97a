#pragma once
// A token's fields as a table: one row per field (Base/effect_declaration.h `effect_field`) drives compile,
// print, describe and execute, and one writer serves the compile session and the recorders alike.
// The token is the header and the fields in row order, each in its kind's stored form; the text line
// is the name, then " keyword value" for each row (the value alone where a row has no keyword).
//
// A member of integer storage holds the stored form itself (a fixed's 16.16, a fraction's 2.30, a word
// fraction's 0..0xffff); a member of float or double storage holds the value in text units. A row whose
// script_low lies above its script_high has no range, as with the parse_*_arg calls. A row's format is given
// an int for the whole kinds (short, long, menu, flag) and a double for the reals; a colour is always
// "red r green g blue b". With describe null a row is announced as its kind usually is: a short by its script
// range, a flag as a check box, a menu as the menu whose id is its name_item, a long as a pair, a fixed as a
// 16.16 range, a fraction as a 2.30 range, a float or an extended by its range, a word fraction as 0..0xffff,
// a colour as a colour.
#include <cstdint>
#include <span>
#include <string>

#include "Base/effect_declaration.h"

struct script_call;
struct script_session;

struct token_form {
    uint16_t opcode = 0;
    const char* name = nullptr; // the text line's first word
    std::span<const effect_field> fields;
    // Compile holds a value outside its range to the nearer end instead of refusing the line: the form
    // of the older commands, whose recorded lines were always read so.
    bool hold_range = false;
};

// The script range of a row that has none: any value the line gives is taken.
constexpr double kNoScriptLow = 1, kNoScriptHigh = 0;

// A row that only a script command reads (no dialog shows it), written on one line.
constexpr effect_field token_field(const char* keyword, field_kind kind, field_storage storage,
                                   std::size_t offset, double script_low, double script_high,
                                   const char* format, int16_t name_item = 0,
                                   field_describer describe = nullptr) {
    return effect_field{.keyword = keyword,
                        .kind = kind,
                        .storage = storage,
                        .offset = offset,
                        .script_low = script_low,
                        .script_high = script_high,
                        .format = format,
                        .name_item = name_item,
                        .describe = describe};
}

// Bytes of the payload the fields take.
int32_t token_fields_payload(std::span<const effect_field> fields);

// A field's value in text units (a word fraction as 0..1, a fixed as a real), and back: the stored
// form rounded as the field's kind rounds it.
double field_value(const effect_field& field, const void* record);
void set_field_value(const effect_field& field, void* record, double value);
// Every field of the record at its initial value.
void set_initial_fields(std::span<const effect_field> fields, void* record);

// Writes the header and the fields of the record, to the session or, when it is null, to every active
// recorder.
void write_token_fields(script_session* session, const token_form& form, const void* record);
// The fields alone, for a token whose header and other parts its command writes itself.
void put_token_fields(script_session* session, std::span<const effect_field> fields, const void* record);
// Reads the fields after the header into the record; with describe set each field is first announced
// with its position. False when the stream ends first (the record is then left part-filled).
bool read_token_fields(script_session* session, std::span<const effect_field> fields, void* record,
                       bool describe);
// Reads the fields of a text line after the name into scratch (a record of the form's own type that
// the caller owns, so that compiling changes nothing the program holds) and writes the token to the
// session; false on a value outside its range (unless the form holds it), a missing keyword or more on
// the line.
bool compile_token_fields(char** cursor, script_session* session, const token_form& form, void* scratch);
// The keywords and values of the fields from the cursor on, leaving it after the last value, for a line
// that goes on with parts of its command's own; hold as the form's hold_range. False as compile is.
bool parse_token_fields(char** cursor, std::span<const effect_field> fields, void* scratch, bool hold);
// The record as its text line.
void print_token_fields(const token_form& form, const void* record);
// The " keyword value" part of the line for each field, for a command that prints more around them.
std::string token_fields_text(std::span<const effect_field> fields, const void* record);
// True when every field lies in its script range and every real is a finite number.
bool token_fields_in_range(std::span<const effect_field> fields, const void* record);
// Holds every field to its script range, as a hold_range form's compile holds a line's values.
void hold_token_fields_in_range(std::span<const effect_field> fields, void* record);

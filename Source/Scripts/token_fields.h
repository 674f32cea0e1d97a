#pragma once
// A token's fields as a table: one row per field (Base/effect_spec.h `effect_field`) drives compile,
// print, describe and execute, and one writer serves the compile session and the recorders alike.
// The token is the header and the fields in row order, each in its kind's stored form; the text line
// is the name, then " keyword value" for each row (the value alone where a row has no keyword).
#include <cstdint>
#include <span>

#include "Base/effect_spec.h"

struct script_call;
struct script_session;

struct token_form {
    uint16_t opcode = 0;
    const char* name = nullptr; // the text line's first word
    std::span<const effect_field> fields;
};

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
// Reads the fields after the header into the record; with describe set each field is first announced
// with its position. False when the stream ends first (the record is then left part-filled).
bool read_token_fields(script_session* session, std::span<const effect_field> fields, void* record,
                       bool describe);
// Reads the fields of a text line after the name into scratch (a record of the form's own type that
// the caller owns, so that compiling changes nothing the program holds) and writes the token to the
// session; false on a value outside its range, a missing keyword or more on the line.
bool compile_token_fields(char** cursor, script_session* session, const token_form& form, void* scratch);
// The record as its text line.
void print_token_fields(const token_form& form, const void* record);
// True when every field lies in its script range.
bool token_fields_in_range(std::span<const effect_field> fields, const void* record);

#pragma once
// Parameter descriptions: in describe mode a command tells what its stored token holds, one row per
// parameter (name, where the value lies in the script, its length, kind and limits). The walker reads a
// script, delivers a row per command and value token and asks each opened command to describe itself, so
// that the script list can show a script as an outline and edit values in place.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct param_description {
    unsigned char name[64]; // length-prefixed, at most 63 characters
    int32_t position;       // of the value, or of the token for command and slot rows
    int32_t length;
    int16_t flags; // param_row_opened, param_row_selected
    int16_t kind;
    int16_t level;
    int16_t ref;
    int16_t ref2;
    int32_t low;
    int32_t high;
    double low_real;
    double high_real;
};

constexpr int16_t param_row_opened = 0x1;
constexpr int16_t param_row_selected = 0x2;

// Row kinds.
enum ParamKind : int16_t {
    param_kind_command = 0,
    param_kind_byte = 1,
    param_kind_short = 2,
    param_kind_choice = 3,
    param_kind_menu = 4,
    param_kind_short_range = 5,
    param_kind_long_range = 6,
    param_kind_real_range = 7,
    param_kind_int_range = 8,
    param_kind_fixed_range = 9,
    param_kind_long_pair = 10,
    param_kind_long_pair2 = 11,
    param_kind_fraction_range = 12,
    param_kind_float_range = 13,
    param_kind_double_range = 14,
    param_kind_color = 15,
    param_kind_block = 16,
    param_kind_hidden_block = 17,
    param_kind_value_slot = 18,
    param_kind_block2 = 20,
};

// Marks kept in a token header's extra field by the script list.
constexpr uint16_t token_row_opened = 0x8000;
constexpr uint16_t token_row_selected = 0x4000;

// String lists of the outline.
constexpr int16_t kCommandNameList = 22;
constexpr int16_t kSlotNameList = 23;
constexpr int16_t kParameterNameList = 24;
constexpr int16_t kAliasNameList = 26;

// Receives each delivered row with its number; its answer is not used.
using param_row_callback = bool (*)(const param_description* row, int16_t number);

// Walker state.
extern int16_t param_walk_level;
extern uint8_t param_walk_stop; // set by a callback: the walk ends after the current token with -1

// The senders a handler calls in describe mode, one per parameter, with the position of the value (taken
// with session_get_position just before it is read). index is the item of the parameter name list.
void describe_byte_param(int16_t index, int32_t position);
void describe_short_param(int16_t index, int32_t position);
void describe_choice_param(int16_t index, int32_t position, int16_t count);
void describe_menu_param(int16_t menu_id, int32_t position, int16_t offset);
void describe_short_range_param(int16_t index, int32_t position, int16_t min, int16_t max);
void describe_long_range_param(int16_t index, int32_t position, int32_t min, int32_t max, int32_t ignored,
                               int16_t display);
void describe_real_range_param(int16_t index, int32_t position, double min, double max, int32_t ignored,
                               int32_t ignored2, int16_t display);
void describe_int_range_param(int16_t index, int32_t position, int16_t min, int16_t max, int16_t display);
void describe_fixed_range_param(int16_t index, int32_t position, float min, float max, int32_t ignored,
                                int16_t display);
void describe_word_range_param(int16_t index, int32_t position, uint16_t min, uint16_t max, int32_t ignored,
                               int16_t display);
void describe_long_pair_param(int16_t index, int32_t position, int32_t low, int32_t high);
void describe_long_pair_param2(int16_t index, int32_t position, int32_t low, int32_t high);
void describe_fraction_range_param(int16_t index, int32_t position, int32_t low, int32_t high);
void describe_float_range_param(int16_t index, int32_t position, double min, double max);
void describe_double_range_param(int16_t index, int32_t position, double min, double max);
void describe_color_param(int16_t index, int32_t position);
void describe_block_param(int16_t index, int32_t position, int32_t length);
void describe_hidden_block_param(int16_t index, int32_t position, int32_t length);
void describe_block_param2(int16_t index, int32_t position, int32_t length);

// Delivers a row when the current level is opened, and counts it.
void deliver_row(const param_description* row);

// Walks stored script script_id (in the current script storage) from start_level and answers the number
// of rows counted (those of opened levels), or -1 when reading failed or a callback stopped the walk.
// writable opens the script so that token headers can be rewritten in place.
int16_t walk_script(int16_t script_id, param_row_callback callback, int16_t start_level, bool writable);
// The session the walk in progress reads (describe handlers read through their own argument); null
// outside a walk.
struct script_session* param_walk_session();
// While the script being recorded is listed: the walk stops at this position (-1: no limit).
extern int32_t param_walk_end_position;

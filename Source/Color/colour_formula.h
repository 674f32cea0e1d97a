#pragma once
// The colour formula language: a formula is a list of tokens picked from five palettes (never typed as
// text), compiled into at most 64 three-address instructions whose operands are whole rows of 4.12 values.
// The fixed sizes below are checked at every push and emit: a formula that needs more gets an error of
// string list 12, never a write past its array.
#include <cstdint>

#include "Base/ring_list.h"

// Every formula value is a signed 4.12 fixed-point number: 4096 is 1.0.
constexpr int32_t kFormulaOne = 4096;

constexpr int16_t kFormulaMaxInstructions = 64;
constexpr int16_t kFormulaMaxFrames = 32;
constexpr int16_t kFormulaMaxOperands = 10;  // per frame
constexpr int16_t kFormulaMaxOperators = 10; // per frame
constexpr int16_t kFormulaMaxSlots = 256;    // register and buffer slots: an operand keeps 8 bits
constexpr int16_t kFormulaNameBytes = 32;    // length byte and up to 31 characters

// The string lists of the formula language: messages and hints, then the token names and their help.
constexpr int16_t kFormulaMessageList = 12;
constexpr int16_t kFormulaNameList = 13;
constexpr int16_t kFormulaHelpList = 14;
constexpr int16_t kFormulaHelpMoreList = 15;

// Formula errors: items of string list 12.
enum FormulaError : int16_t {
    formula_error_operands_full = 4,       // a frame already holds 10 operands
    formula_error_assign_operands = 5,     // assign finds fewer than 2 operands
    formula_error_arith_operands = 6,      // add, subtract, multiply or divide finds fewer than 2
    formula_error_compound_operands = 7,   // a compound assignment finds fewer than 2
    formula_error_operators_full = 9,      // 10 operators already wait in a frame
    formula_error_argument_count = 10,     // a function call has the wrong number of arguments
    formula_error_result_homeless = 11,    // a function's result has no frame to go to
    formula_error_frame_value = 12,        // a parenthesis or argument frame closes with other than one value
    formula_error_no_second_picture = 13,  // the second picture is used but none is given
    formula_error_undefined_variable = 14, // a user variable is read before it was assigned
    // Limits of the compiled form.
    formula_error_too_many_instructions = 33,
    formula_error_nested_too_deeply = 34,
    formula_error_too_many_slots = 35,
};
// Item of string list 12 that names the token an error was found at ("^0" is its number, from 1).
constexpr int16_t kFormulaTokenNumberItem = 36;

// Token codes (the formula_token's code).
enum FormulaTokenCode : int16_t {
    formula_end = 0,
    formula_statement_separator = 1,
    formula_argument_separator = 2,
    formula_open_paren = 3,
    formula_close_paren = 4,
    formula_user_variable = 5,
    formula_number = 6,
    formula_assign = 7,
    formula_add = 8,
    formula_subtract = 9,
    formula_multiply = 10,
    formula_divide = 11,
    formula_add_assign = 12,
    formula_subtract_assign = 13,
    formula_multiply_assign = 14,
    formula_divide_assign = 15,
    formula_target_channels =
        16, // 16-29: red, green, blue, top, 255 minus red, green, blue, h, s, l, seps 0-3
    formula_second_channels = 30,  // 30-43: the same of the second picture
    formula_color_components = 44, // 44-53 current colour, 54-63 background colour
    formula_column_position = 64,
    formula_row_position = 65,
    formula_minimum = 66,
    formula_maximum = 67,
    formula_power = 68,
    formula_logarithm = 69,
    formula_exponential = 70,
    formula_sine = 71,
    formula_cosine = 72,
    formula_mix = 73,
    formula_swap = 74,
    formula_square_root = 75,
    formula_sine_wave = 76,
    formula_cosine_wave = 77,
    formula_step = 78,
    formula_arc_tangent = 79,
    formula_pixel_noise = 80,
    formula_clamp = 81,
    formula_turn_angle = 82,
    formula_row_remap = 83,
    formula_column_noise = 84,
    formula_row_noise = 85,
    formula_absolute = 86,
    formula_paper_grain = 87,
    formula_centre_distance = 88,
    formula_centre_angle = 89,
    formula_fraction = 90,
};
constexpr int16_t kFormulaLastCode = 90;

// Operand kinds: 1..14 picture channels, 17..44 the other loads (see the engine), and these two.
constexpr uint8_t kOperandConstant = 15;
constexpr uint8_t kOperandRegister = 16;
// Operand sources: which picture a channel load or store reads or writes.
constexpr int16_t kSourceTarget = int16_t(0x8000);
constexpr int16_t kSourceSecond = 0x4000;

// One element of a formula and of the palettes: the formula and each palette are ring lists.
struct formula_token {
    formula_token* next;
    formula_token* prev;
    uint8_t selected;
    uint8_t list;  // the palette the token came from, 0..4
    int16_t code;  // FormulaTokenCode; codes above 90 (and below 0) are skipped
    int16_t value; // a number token's 4.12 constant
    unsigned char name[kFormulaNameBytes];
};

struct formula_operand {
    uint8_t kind = 0; // 1..44 a load kind, 15 a constant, 16 a register
    uint8_t slot = 0;
    int16_t source = 0;   // kSourceTarget, kSourceSecond or 0
    int16_t constant = 0; // kind 15
};

struct formula_instruction {
    int16_t opcode = 0;
    int16_t operand_count = 0; // 0..3
    formula_operand destination;
    formula_operand operands[4];
};

// Which opcodes store into their destination (1) or write a result register (2); 0 for neither.
int16_t formula_opcode_writes(int16_t opcode);

// One error a compilation or run counted: its number and the index (from 0) of the token it was found at,
// -1 for a run error that no token is to blame for.
struct formula_error_record {
    int16_t error;
    int32_t token_index;
};
constexpr int16_t kFormulaErrorsKept = 16;

// Compiles the formula (a ring list head); true when no formula error was counted. An empty list gives
// true with a null code and count 0. The code belongs to the compiler until the next compilation.
bool compile_formula(list_node* formula, const formula_instruction** code, int16_t* count);
// The errors the last compilation (and the runs after it) counted, the first kFormulaErrorsKept of them.
int16_t formula_error_count();
const formula_error_record* formula_errors();

// Reports formula error n at the current token: drawn on the dialog's message line in dialog mode, else
// alert 6 naming the token. Counts it, so that the compilation fails.
void report_formula_error(int16_t n);
// Draws item n of string list 12 at horizontal position x of the dialog's message line; counted as an error.
void draw_formula_hint(int16_t n, int16_t x);

// Dialog mode: while the formula dialog is open it gives the left edge of the formula line, a measure of a
// token's name and the drawing of a message; errors are then drawn at the token's position.
struct formula_dialog_mode {
    int16_t first_left = 0; // the formula line's left edge plus 4
    int16_t (*name_width)(const unsigned char* name) = nullptr;
    void (*draw_message)(const unsigned char* text, int16_t x) = nullptr;
};
// Null leaves dialog mode.
void set_formula_dialog_mode(const formula_dialog_mode* mode);
bool formula_in_dialog_mode();

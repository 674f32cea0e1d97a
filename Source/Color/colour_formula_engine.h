#pragma once
// Running compiled colour formula code over a rectangle of a picture, row by row: every instruction runs
// once per row over all its columns, on rows of 4.12 values.
#include <cstdint>

#include "Color/colour_formula.h"

class IPictureDatabase;

// A picture's image plane and a rectangle of it (the picture's own coordinates, bottom and right
// exclusive). The target area is always given; the second area is optional.
struct formula_area {
    IPictureDatabase* picture = nullptr;
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    int16_t height = 0, width = 0;
};
formula_area make_formula_area(IPictureDatabase* picture, int16_t top, int16_t left, int16_t bottom,
                               int16_t right);

// The per-run state that instructions see. Rows hold count values; the register rows and the defined
// flags are indexed by slot.
struct formula_context {
    int16_t count = 0; // the target's width
    int16_t y = 0;     // 4.12 row position
    uint32_t* target_row = nullptr;
    uint32_t* second_row = nullptr;
    int16_t* x_row = nullptr;
    uint32_t* separation_row = nullptr; // the row as CMYK values, cyan in the top byte
    int16_t* column_noise_row = nullptr;
    int16_t* register_rows[kFormulaMaxSlots] = {};
    uint8_t defined[kFormulaMaxSlots] = {};
    int16_t byte_table[256] = {};
    uint8_t* grain_row = nullptr;
    int16_t* angle_row = nullptr;
    int16_t* distance_row = nullptr;
    uint32_t current_color = 0, background_color = 0;
};

// The paper grain, which lives above this folder: installed once before the program starts; without it
// grain reads 0.
using formula_grain_row_proc = void (*)(int16_t row, int16_t column, int16_t count, uint8_t* out);
void set_formula_grain_row(formula_grain_row_proc proc);
formula_grain_row_proc formula_grain_row();

// Runs the code over every row of the target area: true when every row was done, false on a failure
// (error 13 or 14, message 11) or a user abort.
bool run_formula(const formula_area* target, const formula_area* second, const formula_instruction* code,
                 int16_t count);
// The same run with nothing written to any picture: each row the formula writes lands in the map instead,
// from column 0 at the row it came from (the second picture's at its own row), clipped to the map.
struct pixmap32;
bool run_formula_preview(const formula_area* target, const formula_area* second,
                         const formula_instruction* code, int16_t count, pixmap32* map);
// Runs one instruction over the context's rows; false when an operand fails to load (error 14).
bool execute_formula_instruction(formula_context* context, const formula_instruction* instruction);

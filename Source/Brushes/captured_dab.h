#pragma once
// The captured dab picture the program holds for the "Captured" dab type: rows by cols coverage bytes
// (255 full paint). The brush engine reads it through its read-captured-dab callback; its size is in
// captured_dab_rows and captured_dab_cols, the globals the engine context points at.
#include <cstdint>

extern int16_t captured_dab_rows;
extern int16_t captured_dab_cols;

// Keeps a copy of the picture; false (the old picture kept) when a side is not positive or the copy
// cannot be made.
bool set_captured_dab(const uint8_t* coverage, int16_t rows, int16_t cols);
void clear_captured_dab();
// The engine's callback: copies the picture into out; false when none is held or the size differs.
bool read_captured_dab(uint8_t* out, int16_t rows, int16_t cols);

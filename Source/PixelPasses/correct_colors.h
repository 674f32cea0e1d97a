#pragma once
// Correct colours: the four channel tables carried whole by the "correct_colors" token and written into the
// current target (PixelPasses/channel_lut_pass.h); and a brightness and contrast of 0..100 (50 neutral)
// through the master tone curve, written silently (the underpainting's).
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Scripts/script_registry.h"

// The tables in the token's order.
struct correct_colors_params {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    uint8_t top[256];
};

extern const effect_declaration correct_colors_effect;

// One table as the text form's lines: 8 lines of "  hex_data  " and 32 bytes as upper-case pairs, each
// ended by a carriage return.
void print_hex_table(const uint8_t table[256]);
// One table from the "hex_data" lines after the cursor's line: any number of pairs a line, blanks
// between them allowed, until 256 bytes have come; a pair that is not hexadecimal is script error 22, a
// line that brings more than the table holds (or anything after the last pair) a script error too.
bool read_hex_table(char** cursor, uint8_t table[256]);
// The token of the current channel tables, to every recorder.
void record_correct_colors();
// The master curve of brightness and contrast (0..100 each) into the tables, written into the current
// target with no undo step or progress (apply_channel_luts(0)).
void apply_brightness_contrast(int16_t brightness, int16_t contrast);

// "correct_colors" with its table lines.
std::span<const script_command_handler> correct_colors_script_handlers();

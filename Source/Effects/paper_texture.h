#pragma once
// Make Paper Texture (File > Libraries > Papers): a paper grain made from a halftone screen, a rotated
// square lattice of cells in which every pixel's grey level is its place in the order a spot function
// gives the cell's positions, so that the grain thresholds like a screen. The tile it makes repeats
// seamlessly and is added, under a name the user types, to the paper library as an 'FSPG' block.
#include <cstdint>

#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_types.h"

// The parameters, kept from one run to the next; the dialog works on copies.
struct paper_screen_params {
    int16_t pattern = 1;  // the spot function, 1..8
    float angle = 0.0f;   // the lattice's direction, 0..pi radians
    float spacing = 5.0f; // the lattice vector's length in pixels, 1..100
};
extern paper_screen_params paper_screen_kept;

// Takes a cell position (x, y from -1 to 1); smaller values get lower grey levels.
using paper_spot_function = float (*)(float x, float y);
// The spot function of a pattern, null outside 1..8.
paper_spot_function paper_spot_of(int16_t pattern);

// The 'FSPG' block: a header of kPaperHeaderBytes, then the N x N grain bytes row by row.

// Builds the tile; when memory is short the angle is replaced by a simpler one (written back into the
// record) and the build tried again, giving up after 0 or pi/2. The block, or null.
Handle build_screen_paper(paper_screen_params* params, paper_spot_function spot);
// The paper of the parameters: null for a pattern outside 1..8 (no message) or a failed build (message
// 11). The caller owns the block.
Handle make_paper_texture(float spacing, float angle, int16_t pattern);
// The ordering of two 12-byte cell records {position, value, direction}: nonzero when a comes after b.
uint8_t compare_screen_cells(const void* a, const void* b);
// Of the absolute values of two 16-bit integers; when one is 0, the other's absolute value.
int16_t greatest_common_divisor(int16_t a, int16_t b);

// The tile's side and grain bytes of a block build_screen_paper made; false when the block is not one.
bool paper_tile_of(Handle paper, int16_t* side, const uint8_t** grain);

// Runs dialog 108 on the name (a length-prefixed text of up to 255 characters) and the parameters; true
// on OK with them written back.
bool make_paper_dialog(unsigned char* name, float* spacing, float* angle, int16_t* pattern);
// The menu command: the dialog, the paper made and added to the paper library.
void make_paper_command();

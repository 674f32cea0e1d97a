#pragma once
// What a frame stack becomes besides its own file: numbered picture files, one per frame; an image hose
// picture holding every frame in a grid; and the Save As choice of a frame-stack document.
#include <cstdint>

#include "Strokes/nozzle_grid.h"

// Save As choices of a frame stack.
constexpr int16_t movie_save_picture = 0;
constexpr int16_t movie_save_avi = 1;
constexpr int16_t movie_save_quicktime = 2;
constexpr int16_t movie_save_numbered = 3;
constexpr int16_t movie_save_gif = 4;

// The Save As choice (initially AVI) and the frames per second of an AVI movie (initially 30, 1 to 100).
extern int16_t movie_save_choice;
extern int16_t movie_frames_per_second;

// Saves every frame of the current stack as a file of its own, counting up the last number of the name
// chosen in Save As (message 261 when the number has no room for every frame); then goes back to the
// frame that was current. False when refused or a save failed.
bool save_frames_as_numbered_files();

// A new document with every frame of the current stack in a grid, noted as an image hose.
bool frame_stack_to_nozzle();

// Dialog 193: the five choices (radio items 3 to 7) and, for an AVI movie, the frames per second (item 8,
// a whole number of 1 to 100; OK is refused otherwise). True with the choices stored.
bool run_save_movie_dialog(int16_t* choice, int16_t* frames_per_second);

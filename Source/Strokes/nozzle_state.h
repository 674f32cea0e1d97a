#pragma once
// The current image hose nozzle: a picture holding a grid of equal cells (the items), whose shapes are in
// the pixels' top bytes, and the description text its note carries. The engine receives it through
// StructuredCloneParams, filled from nozzle_state before every stroke point and single dab.
#include <cstddef>
#include <cstdint>

#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct StructuredCloneParams;
struct nozzle_item_grid;

struct nozzle_record {
    canvas* nozzle_canvas; // null: no nozzle loaded
    int16_t count[3];      // items of rank 1, 2 and 3; 1 beyond ranks
    int16_t index[3];      // running item index of each rank, advanced by the engine
    int16_t ranks;
    int16_t columns; // picture width / item width
    int16_t item_width;
    int16_t item_height;
    uint8_t use_brush_grid;
    int16_t buffer_width;    // pixels each row buffer was allocated for
    uint32_t* row_buffer[3]; // the engine's scratch rows while it draws items
    int16_t rows;            // picture height / item height
};

// Zero at start: no nozzle.
extern nozzle_record nozzle_state;

// Element "Nozzle Name" and "Nozzle Use Brush Grid".
// Messages of string list 1.
constexpr int16_t kNozzleCancelledMessage = 333;
constexpr int16_t kNozzleUnusableMessage = 334;
constexpr int16_t kNozzlePromptString = 332;

// Parses the description in a length-prefixed note (null: false) against the picture's size. The three
// counts are set to 1 first; on success count, ranks, item sizes, columns and rows are set. A count below
// 1, an item size below 1 or a grid too small for every item is refused.
bool parse_nozzle_description(const unsigned char* note, const picture* pic);
// The description text for the current counts and item size, at the rank count given (1 to 3).
void write_nozzle_description(char* out, size_t out_size, int16_t ranks, const int16_t count[3],
                              int16_t item_height, int16_t item_width);

// What dialog 160 accepts for a picture of picture_width x picture_height: positive item sizes that divide
// the picture's, 1 to 3 ranks, each of the three counts 1 to 1000 (used or not), and a grid with room for
// the items of the ranks in use.
bool nozzle_dialog_accepts(int32_t item_width, int32_t item_height, int32_t picture_width,
                           int32_t picture_height, int32_t ranks, const int32_t count[3]);

// Disposes the nozzle picture (unless the nozzle library owns it) and frees the row buffers.
void release_nozzle();
// The record the engine is handed, filled from nozzle_state.
void fill_nozzle_params(StructuredCloneParams* out);

// The interactive load: a native document chosen by the user becomes the nozzle; its indices restart at 0.
// False (no nozzle, empty name) when nothing usable was read.
bool load_nozzle_file();
// The script load: name must be one file name (no separator, not "." or ".."); it is looked for in the
// remembered folder of native documents, else asked for. Errors 333 (cancelled) and 334 (unusable)
// are reported; the item indices keep their values.
bool load_nozzle_by_name(ConstStringPtr name);
// The interactive load as the brush tools offer it (alert 136 first); true when a nozzle is loaded
// afterwards.
bool ask_for_missing_nozzle();

// The nozzle library's side of the image hose (installed by the shell, Libraries/nozzle_library.h): the
// grid a picture's description names, read without touching the current nozzle (false: none); a library
// picture made the nozzle, its description written from the grid and parsed into nozzle_state, the item
// indices restarting at 0 (false, the current nozzle kept, when the grid does not fit the picture); and
// letting go of a library picture when it is the nozzle.
bool nozzle_grid_of(const canvas* c, nozzle_item_grid* grid);
bool use_library_nozzle(canvas* c, const nozzle_item_grid& grid);
void drop_library_nozzle(canvas* c);

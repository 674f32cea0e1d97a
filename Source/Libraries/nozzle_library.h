#pragma once
// The nozzle library: image hose nozzles kept as pictures in the library block file that the contents
// manager holds for nozzles, each with its grid of items (what a nozzle picture's description says). Add
// Nozzle To Library stores the current document, whose description names its grid; choosing a nozzle in
// the selector makes its picture, with its reduced copies (weighted by coverage, one chain for each item),
// the image hose's nozzle; Check Out Nozzle opens it as a new document that describes itself.
#include <cstdint>

#include "Libraries/library_item_selector.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct library_file;

// A nozzle's grid: the items of rank 1, 2 and 3 (1 beyond the ranks in use) and the size of one item.
struct nozzle_item_grid {
    int16_t ranks = 0;
    int16_t count[3] = {1, 1, 1};
    int16_t item_width = 0;
    int16_t item_height = 0;
};

// The grid as a nozzle item's four settings keep it, and back; false for settings that hold no grid
// (ranks outside 1..3, a count or an item size below 1).
void nozzle_grid_settings(const nozzle_item_grid& grid, uint32_t settings[4]);
bool nozzle_grid_from_settings(const uint32_t settings[4], nozzle_item_grid* grid);

// The image hose lives above this folder; the shell installs what the library asks of it. grid_of reads a
// picture's description without changing the current nozzle (false: it describes none); use makes a
// library picture the hose's nozzle, its description written from the grid and read into the hose's state
// (false: the grid does not fit the picture, the hose's nozzle kept); drop lets go of the picture when it
// is the hose's nozzle.
struct nozzle_hose_hooks {
    bool (*grid_of)(const canvas* picture, nozzle_item_grid* grid) = nullptr;
    bool (*use)(canvas* picture, const nozzle_item_grid& grid) = nullptr;
    void (*drop)(canvas* picture) = nullptr;
};
void set_nozzle_hose_hooks(const nozzle_hose_hooks& hooks);

// The held nozzle library file, or null; the names of the library and nozzle last loaded (empty: none).
library_file* nozzle_library_file();
ConstStringPtr nozzle_library_name();
ConstStringPtr nozzle_name();

// Makes the named file in the folder the held nozzle library (a missing one is made empty) and refills
// the selector; false when it cannot be opened or is damaged (message 19).
bool open_nozzle_library_and_selector(ConstStringPtr name, int16_t volume, int32_t folder);
// Loads the named nozzle of the held library as the image hose's nozzle; false, the hose's nozzle kept,
// when the library lacks it, its picture cannot be read, or its grid does not fit it (message 334).
bool load_nozzle(ConstStringPtr name);
// True when the document's description names a grid of items that fits it.
bool describes_nozzle(const canvas* doc);
// Stores the document's image as a nozzle of that name (an item of that name replaced), its grid read
// from its description; false when it describes no nozzle or cannot be stored whole.
bool add_nozzle_from_document(canvas* doc, ConstStringPtr name);
// A new untitled canvas of the current library nozzle's picture, its note describing its grid; null
// without one.
[[nodiscard]] canvas* nozzle_document();
// Forgets the library's nozzle: the hose lets go of it, and its picture is freed (at exit, and for tests).
void release_library_nozzle();

// Check Out Nozzle shows the document through the pattern library's window opener (the shell's).

// The nozzle selector: the held library's nozzles with their thumbnails, in record order; a choice loads
// the nozzle (at nozzle scale 1.0) as the hose's. Made on first use.
CLibraryItemSelector* get_nozzle_selector();
void delete_nozzle_selector();
// Refills the selector keeping the current nozzle's name as its item.
void reload_nozzle_selector();
// Selects the named nozzle in the selector and loads it; false when the selector lacks it.
bool select_nozzle_by_name(ConstStringPtr name);

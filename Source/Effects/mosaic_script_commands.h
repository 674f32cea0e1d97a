#pragma once
// The mosaic's script commands: "init_mosaic", "grout_color_change", "lay_tiles", "erase_tiles",
// "color_tiles", "reset_mosaic", "rerender_mosaic", "render_tiles_into_mask", "respect_edge" and
// "alloc_fd". Tokens carry finished tiles, so playing them needs no stroke, clipping or colour logic. Every
// command works on the current document.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct list_node;

enum mosaic_opcode : uint16_t {
    kLayTilesOpcode = 157,
    kEraseTilesOpcode = 158,
    kColorTilesOpcode = 159,
    kInitMosaicOpcode = 160,
    kGroutColorChangeOpcode = 161,
    kResetMosaicOpcode = 222,
    kRerenderMosaicOpcode = 223,
    kRenderTilesIntoMaskOpcode = 224,
    kRespectEdgeOpcode = 225,
    kAllocFdOpcode = 226,
};

// Tokens written to every recording session.
void record_init_mosaic();
void record_grout_color_change();
// The tiles of a list of tile pointers (each a mosaic_tile), with the values of their styles.
void record_lay_tiles(std::span<struct mosaic_tile* const> tiles);
void record_respect_edge(bool on);

std::span<const script_command_handler> mosaic_script_handlers();

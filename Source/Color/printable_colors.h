#pragma once
// The printable-colours-only setting, which keeps the brush engine's colours in the printable gamut of the
// separation tables, and the paper colour of the current document; both with their script commands.
#include <cstdint>

// Switching on loads the separation tables named by string 190 of list 1 (message 11 when they cannot be
// loaded: nothing changes) and limits the engine's two colours; switching off frees the tables and gives
// the engine the unlimited primary and secondary colours. Either way the setting's value token is
// recorded and the "Printable Color Only" control shows it.
void set_printable_colors_only(uint8_t on);
// The "set_paper_color" token (0x00RRGGBB) to every recorder.
void record_paper_color(uint32_t color);

// What stores a played paper colour in the current document, when there is one (installed by the shell);
// without it a played "set_paper_color" only records itself.
using paper_color_store = void (*)(uint32_t color);
void set_paper_color_store(paper_color_store store);

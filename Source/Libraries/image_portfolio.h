#pragma once
// The image portfolio: a library of layers kept under names, in the library block file the contents
// manager holds for it (where they stay over a restart, each with the place it lay), and for the run as
// layers; without a held file only for the run.
#include <cstdint>
#include <string>

struct picture;
struct image_portfolio;

// Makes the named library file in the folder the held portfolio file (a missing one made empty); false
// when it cannot be opened or is damaged (message 19), the held one then kept.
bool open_image_portfolio_library(const unsigned char* name, int16_t volume, int32_t folder);
// The portfolio's library record (made on first use), or null when memory is short.
image_portfolio* image_portfolio_data();
// True when an item of that (length-prefixed) name exists.
bool portfolio_has_item(image_portfolio* library, const unsigned char* name);
// Stores the layer, which must be in no list, under the name, replacing an item of that name; the library
// owns the layer from then on. *result is 0, or -1 when the layer could not be stored (the caller keeps
// it: the held file is read-only, full or damaged, or the name is empty or longer than 31). True when the
// library took the layer.
bool add_to_portfolio(image_portfolio* library, picture* layer, const unsigned char* name, int16_t a,
                      int16_t b, int16_t c, int32_t* result);
// The layer stored under the name (read from the held file the first time), or null; the library owns it.
picture* portfolio_item(image_portfolio* library, const unsigned char* name);
// The name of the index-th layer this run holds (read from the held file or stored in this run), empty
// beyond them.
std::string portfolio_memory_item_name(image_portfolio* library, int32_t index);
// Test support: the number of items, and forgetting them all (their layers are freed).
int32_t portfolio_item_count(image_portfolio* library);
void clear_image_portfolio();
// Test support: the next store is refused as by a full library.
void refuse_next_portfolio_store();

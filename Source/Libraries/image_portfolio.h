#pragma once
// The image portfolio: a library of layers kept under names. The portfolio's file is not built yet: the
// items are kept for the run of the program.
#include <cstdint>

struct picture;
struct image_portfolio;

// The portfolio's library record (made on first use), or null when memory is short.
image_portfolio* image_portfolio_data();
// True when an item of that (length-prefixed) name exists.
bool portfolio_has_item(image_portfolio* library, const unsigned char* name);
// Stores the layer, which must be in no list, under the name, replacing an item of that name; the library
// owns the layer from then on. *result is 0, or -1 when the layer could not be stored (the caller keeps
// it). True when the library took the layer.
bool add_to_portfolio(image_portfolio* library, picture* layer, const unsigned char* name, int16_t a,
                      int16_t b, int16_t c, int32_t* result);
// The layer stored under the name, or null.
picture* portfolio_item(image_portfolio* library, const unsigned char* name);
// Test support: the number of items, and forgetting them all (their layers are freed).
int32_t portfolio_item_count(image_portfolio* library);
void clear_image_portfolio();
// Test support: the next store is refused as by a full library.
void refuse_next_portfolio_store();

#pragma once
// Default names of new layers: a base text with "%d" numbered one past the largest number that any
// layer of the document already carries in a name of the same pattern.
#include <cstdint>

#include "Pictures/picture.h"

// base and out are length-prefixed; out holds up to 32 characters after its length byte. Without a
// "%d" in base nothing is written.
void make_layer_name(canvas* c, const unsigned char* base, unsigned char* out);
// The number a layer's name carries between prefix and suffix, or -1 when it does not match.
int64_t parse_layer_name_number(const picture* layer, const unsigned char* prefix,
                                const unsigned char* suffix);

#pragma once
// A watercolour layer's stored form beside its planes: the fields a native document keeps so that a layer
// saved wet opens wet, and the check of its planes as read (the planes themselves travel as the record's
// sections: water as the second plane, suspended pigment as the wet plane, deposited pigment as the depth
// plane).
#include <cstdint>

#include "WetMedia/water_color_layer.h"

// Little-endian: version (u16, 1), dry (u8), delayed diffusion (u8), the wet rectangle in canvas
// coordinates (top, left, bottom, right, i16 each).
constexpr int32_t kWaterColorFieldsSize = 12;
void pack_water_color_fields(const water_color_layer* layer, uint8_t* out);
// Takes the fields from a stored record onto a layer already placed (its origin and size final); false,
// changing nothing, when the record is of another size or version, a byte is neither 0 nor 1, or a wet
// layer's rectangle is empty or leaves the layer.
bool unpack_water_color_fields(water_color_layer* layer, const uint8_t* in, int32_t size);
// True when every water value is a finite number and every pigment value keeps its three 10-bit channels
// (the top two bits clear): what the passes may be handed.
bool water_color_planes_hold_together(water_color_layer* layer);

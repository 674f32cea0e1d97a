#pragma once
// Pixel packing of the frame stack storage kinds. Canvas pixels are 32-bit: top byte (selection mask),
// red, green, blue.
#include <cstdint>

// Row converters, count pixels each. Packed rows are in native order; the byte order of the file is
// applied when the frame buffer is read or written.
void pack_row_555(const uint32_t* pixels, uint16_t* out, int32_t count);
void unpack_row_555(const uint16_t* packed, uint32_t* out, int32_t count);
void pack_row_cube(const uint32_t* pixels, uint8_t* out, int32_t count);
void unpack_row_cube(const uint8_t* packed, uint32_t* out, int32_t count);
void pack_row_grey(const uint32_t* pixels, uint8_t* out, int32_t count);
void unpack_row_grey(const uint8_t* packed, uint32_t* out, int32_t count);

// Converts packed frame bytes of one row to pixels by the kind; for kinds 1 and 2 big_endian names the
// byte order of each value.
void unpack_frame_row(int16_t kind, bool big_endian, const uint8_t* bytes, uint32_t* out, int32_t count);
// Converts pixels of one row into packed frame bytes by the kind, in the byte order named.
void pack_frame_row(int16_t kind, bool big_endian, const uint32_t* pixels, uint8_t* bytes, int32_t count);

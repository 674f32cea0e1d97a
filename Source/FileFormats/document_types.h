#pragma once
// The file formats a document can be read from and saved in, by their 16-bit type index: 1 native
// 'RIFF', 2 'TIFF', 3 'PICT', 4 '8BPS', 5 'BMP ', 6 'GIFf', 7 'JPEG', 8 'QVF ' (read only). A canvas
// remembers the index it was read from or last saved in, and whether its native rows are stored raw.
#include <cstdint>

struct canvas;

constexpr int16_t kTypeNative = 1;
constexpr int16_t kTypeTIFF = 2;
constexpr int16_t kTypePICT = 3;
constexpr int16_t kTypePhotoshop = 4;
constexpr int16_t kTypeBMP = 5;
constexpr int16_t kTypeGIF = 6;
constexpr int16_t kTypeJPEG = 7;
constexpr int16_t kTypeQVF = 8;
constexpr int16_t kFirstSaveType = 1;
constexpr int16_t kLastSaveType = 7;

// The four-character file type of an index 1 to 8; 0 outside.
uint32_t type_index_file_type(int16_t index);
// The index of a four-character file type; -1 for every other type.
int16_t file_type_index(uint32_t file_type);
// The name a person knows the type of an index 1 to 8 by (the preview text and the file dialogs' type
// lists show it), length-prefixed into a 256-byte buffer; empty outside.
void type_index_name(int16_t index, unsigned char* name);

// The canvas's type index: 1 native until read or saved otherwise. The save_uncompressed option is the
// canvas's header byte, which the native writer reads.
int16_t canvas_type_index(const canvas* c);
void set_canvas_type_index(canvas* c, int16_t index);
bool canvas_save_uncompressed(const canvas* c);
void set_canvas_save_uncompressed(canvas* c, bool raw);

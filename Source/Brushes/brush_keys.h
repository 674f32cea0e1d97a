#pragma once
// Keys of packed brushes and the program's one pre-built brush file, opened at start-up and closed at
// quit: a variant's packed brush is found by its variant file's path and the key made from it.
#include <cstddef>
#include <cstdint>

class CBrushFile;
class TQXString;

// The open pre-built brush file, or null.
extern CBrushFile* prebuilt_brush_file;

// The 31-bit key of a zero-terminated text, read in big-endian words with zero bytes after its end.
uint32_t brush_name_hash(const char* text, size_t length);
// The key of a path (at most 1023 characters; a longer one is cut). The caller's text is not touched.
uint32_t brush_path_key(const char* path);

// Opens the pre-built brush file of the user's brushes folder, making it afresh when it cannot be used.
bool open_prebuilt_brush_file();
void close_prebuilt_brush_file();
bool prebuilt_brush_exists(const TQXString& path);
void prebuilt_brush_remove(const TQXString& path);
// The stored packed brush of the variant file's path, or null.
char** prebuilt_brush_load(const TQXString& path);

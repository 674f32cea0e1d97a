#pragma once
// The brush library on disk: a brushes folder beside the program (shipped, only read) and one in the
// user's support folder (everything the user changes), each holding library folders of category folders
// of variant files. Every path is built here. Names from outside (scripts, network, files) become one
// path component each, and every built path is checked to lie inside its brushes folder.
#include <cstdint>
#include <set>
#include <string>

#include "Brushes/brush_variant.h"
#include "Platform/DAR32_14/dar_types.h"

class TQXString;

// The roots: 0 the program's folder, any other value (callers pass 2) the user's support folder.
constexpr int16_t kProgramRoot = 0;
constexpr int16_t kUserRoot = 2;

// The globals of the brush library.
struct BrushLibraryState {
    uint8_t library_name[64];
    uint8_t category_name[64];
    uint8_t variant_name[64];
    int16_t variant_index; // from 1; 0 none selected; -1 while a variant is being deleted
    uint8_t loaded_category_name[32];
    uint8_t loaded_variant_name[32];
};
extern BrushLibraryState brush_library_state;

// Tests point the two roots at folders of their own (a path ending with the separator; empty: the
// program's own).
void set_brush_roots_for_testing(const std::string& program_root, const std::string& user_root);

// Converts a length-prefixed name in place between the stored (to_stored) and the display character set.
void convert_pstring_text(uint8_t* text, bool to_stored);
// A length-prefixed name as a zero-terminated string in a buffer of 256 bytes.
char* copy_name_as_cstring(const uint8_t* name, char* buffer);

// One path component from a length-prefixed name (stored set): converted to the display set, '/' and
// '\' replaced by '-'. False for an empty name, "." or "..", or one holding control characters.
bool brush_name_component(const uint8_t* name, std::string* out);
// The folder name of a library given by file name: cut at its last '.', " Brushes" appended, cut to
// 23 characters (a name without '.' only cut). False when it is no valid component.
bool library_folder_name(const uint8_t* file_name, uint8_t folder_name[64]);

// Path builders: each appends to out and answers false (out unchanged) when a name is refused or the
// path would leave its brushes folder.
void folder_of_path(const TQXString& path, TQXString& out);
bool brush_root_folder(TQXString& out, int16_t which);
bool brushes_folder_path(TQXString& out, int16_t which);
bool prebuilt_brush_file_path(TQXString& out);
bool library_folder_path(const uint8_t* library, TQXString& out, int16_t which);
bool category_folder_path(const uint8_t* library, const uint8_t* category, TQXString& out, int16_t which);
bool category_icon_path(const uint8_t* library, const uint8_t* category, TQXString& out, int16_t which);
bool category_data_path(const uint8_t* library, const uint8_t* category, TQXString& out);
bool variant_file_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                       TQXString& out, int16_t which);
bool variant_nib_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant, TQXString& out,
                      int16_t which);
bool variant_stroke_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                         TQXString& out, int16_t which);
bool variant_picture_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                          TQXString& out, int16_t which);
bool variant_user_copy_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                            TQXString& out);

// Loads a variant of the current library and category: the user copy, else the user file, else the
// program's file. The reader's result; false when no file opens.
bool load_variant_file(const uint8_t* variant_name, BrushVariant* out);
// The same without the user copy (the saved form).
bool load_saved_variant_file(const uint8_t* variant_name, BrushVariant* out);
// Writes the variant's definition beside the path and renames it over the path, so that a failed write
// leaves the previous file. Variants that keep their colours take the current colours first.
bool write_variant_file(BrushVariant* variant, const TQXString& path);
bool variant_file_exists(const uint8_t* library, const uint8_t* category, const uint8_t* variant);
// 2 when the user copy is asked for and exists, or the user's ".xml" file exists; else 0.
int16_t variant_in_user_library(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                                bool user_copy);
// The category data file: the name is stored as pairs of letters 'a' to 'p', one pair a byte.
bool write_category_data_file(const uint8_t* variant_name, const TQXString& path);
bool read_category_data_file(const uint8_t* category, uint8_t variant_name[32]);
void encode_category_variant_name(const uint8_t* name, uint8_t* encoded);
// False when the text is no valid encoding (odd length, letters outside 'a' to 'p').
bool decode_category_variant_name(const uint8_t* encoded, uint8_t* name);
// Adds the variant names of a category folder of the current library at one root to the set.
void list_variant_names(std::set<std::string>* names, const uint8_t* category, int16_t which);

// Library names of scripts and the names the program uses for them.
void library_name_for_script(uint8_t* name);
void library_name_from_script(uint8_t* name);

// Makes a library current after checking and preparing its folders; messages when report is set.
bool open_brush_library(const uint8_t* library_name, bool report);
bool find_first_subfolder(const TQXString& folder, TQXString& out);
bool folder_has_variant_files(const TQXString& folder);
bool mirror_category_folders(const TQXString& program_library, const TQXString& user_library);

// JPEG files of the library (thumbnails, icons, captured dabs). Each first asks for 2 MB of memory (message
// 11 and 1 when refused); writes go only under the user's brushes folder, beside the old file and renamed
// over it (message 21 and 1 when the file cannot be made). 0 on success.
int32_t write_pixels_jpeg(int32_t rows, int32_t columns, const uint32_t* pixels, const TQXString& path);
// A pixel block: its Rect (8 bytes) then its pixels.
int32_t write_pixel_handle_jpeg(Handle pixel_block, const TQXString& path);
int32_t write_grey_pixels_jpeg(int32_t rows, int32_t columns, const uint8_t* samples, const TQXString& path);
// A legacy picture block: rows and columns in its first two 16-bit values, samples from byte 20; a block
// shorter than its sizes say is refused.
int32_t write_grey_picture_jpeg(Handle picture, const TQXString& path);
int32_t read_grey_jpeg(int32_t* rows, int32_t* columns, Handle* samples, const TQXString& path);
int32_t read_pixels_jpeg(const TQXString& path, Handle* pixels, int32_t* width, int32_t* height, bool flag);

// Lowers the element depth of a definition read state; null is ignored.
void decrement_parse_depth(struct DefinitionReadState* state);
bool variant_radius_is_zero(const BrushVariant& variant);
struct Rect;
void invert_rect_frame(const Rect& r);

#pragma once
// The category data file: a one-entry XML file in each brush category folder that remembers which variant
// of the category was current.
#include <cstdint>
#include <cstdio>

class TQXFile;
struct XML_ParserStruct;

// The stored variant name holds at most 31 characters (length-prefixed in 32 bytes).
constexpr int kCategoryVariantNameSize = 32;

struct CategoryDataReadState {
    int16_t element_depth = 0; // 0 outside, 1 in the root, 2 in "status-parameters"
    uint8_t found = 0;         // a current variant was read
    uint8_t stored_variant_name[kCategoryVariantNameSize] = {};
    char file_name[256] = {};
    int16_t skipped_depth = 0; // depth inside elements that are not read
    XML_ParserStruct* parser = nullptr;
};

// Writes the seven lines of the file with the length-prefixed name; false when the stream failed.
bool write_category_data(FILE* stream, const uint8_t* variant_name);
// Reads a category data file; true with the length-prefixed name (cut to 31 characters) when the file
// parsed and named a current variant. Errors are reported in alert 540.
bool read_category_data(TQXFile* file, uint8_t variant_name[kCategoryVariantNameSize], const char* file_name);
// Alert 540 with error `code` of string list 503 (0: the XML parser's own error).
void report_category_data_error(CategoryDataReadState* state, int16_t code);

#pragma once
// Brush definition files: the text form of one BrushVariant, an XML document of twelve group elements
// whose attributes carry the settings, with a hash that guards the brush type fields against hand edits.
// The reader and writer are BrushVariant's own operations (declared with the record); this header holds
// the read state, the hash and the value forms the brush lab and the tests share.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Brushes/brush_variant.h"

// The number of attribute indices (bits of the presence map).
constexpr int kDefinitionAttributeCount = 136;
// Alert 540 reports read errors; its texts come from these string lists.
constexpr int16_t kDefinitionErrorAlert = 540;
constexpr int16_t kDefinitionErrorList = 502;
constexpr int16_t kCategoryDataErrorList = 503;
constexpr int16_t kParserErrorList = 504;
// Message 220 of string list 400: a setting is missing from a brush definition.
constexpr int16_t kMissingSettingList = 400;
constexpr int16_t kMissingSettingMessage = 220;

// The state of one read, handed to the XML parser as its user data.
struct DefinitionReadState {
    int16_t element_depth = 0; // 0 before the root element, 1 inside it, 2 inside a group
    int16_t group_index = 0;
    int16_t attribute_index = 0;
    bool valid = false;        // a known group started and no error has been reported
    bool error_seen = false;   // an error was reported in this read: nothing makes it valid again
    int16_t skipped_depth = 0; // depth inside elements that are not read (their end tags are theirs)
    char file_name[256] = {};  // shown in error messages
    BrushVariant* filled_variant = nullptr;
    uint8_t present[17] = {}; // one bit per attribute index
    XML_ParserStruct* parser = nullptr;
};

// What the last reads reported, newest last (the alert shows them to the user; tests read them here).
struct DefinitionErrorLog {
    int count = 0;
    int16_t first = -1;
    int16_t last = -1;
    int16_t codes[16] = {};
};
extern DefinitionErrorLog definition_errors;
void clear_definition_errors();

// The 32 upper-case hexadecimal digits of the brush hash of the variant's brush type fields, and a zero.
void brush_hash_text(const BrushVariant& variant, char text[33]);

// The element handlers of the reader, for a parser that forwards elements itself.
void definition_start_element(void* state, const char* name, const char** attributes);
void definition_end_element(void* state, const char* name);

// Reports error n of string list 502 (0: the XML parser's own error) through alert 540 and clears valid.
void report_definition_error(DefinitionReadState* state, int16_t n);

// Text values in attributes: written escaped (any name reads back; control characters XML cannot carry
// become spaces), and read from the parser's UTF-8 into the stored Latin-1 set, cut to fit the
// length-prefixed field.
void write_xml_attribute_text(FILE* stream, const uint8_t* text, size_t length);
void store_xml_attribute_text(const char* text, uint8_t* field, size_t field_size);

// Sets one setting of the variant by its attribute name, the value in the definition file's own form
// (the default library's source uses them): 0, -1 for a name no group has, or the value's error number.
int16_t set_variant_setting(BrushVariant* variant, const char* attribute, const char* value);

// Value forms, shared with the tests: a real printed with a format, trailing zeros dropped; a real read
// (0, or the error number 50 or 51).
void format_definition_real(char* out, size_t size, const char* format, float value);
int16_t parse_definition_real(const char* text, float* value);

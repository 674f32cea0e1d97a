#pragma once
// The PostScript a page sends to a PostScript printer: text pieces carried by the print port's picture
// comments (192), items of string list 5 formatted with the page's values, hexadecimal image rows, the
// halftone screens, registration marks and the plate bar of separation plates, and the row conversions.
// Every emitter writes through a sink; for printing it is emit_ps_text.
#include <cstdint>
#include <string>

using ps_sink = void (*)(const char* text);

constexpr int16_t kPostScriptItems = 5;        // string list of the PostScript procedures and page items
constexpr int16_t kShapeProcedures = 1001;     // 'TEXT': the procedures shape paths use
constexpr int16_t kDefaultScreenResource = -1; // 'SCRE': the spot function of screen kind 1

// The page's carrier block, made for each page and freed at its end; false when it cannot be made. While
// none is made, nothing is sent.
[[nodiscard]] bool begin_postscript_carrier();
void end_postscript_carrier();

// Item n of string list 5 as a zero-terminated text in one shared 256-byte buffer (empty when missing);
// formatted at once, before the next item is fetched.
const char* ps_string(int16_t n);
// The text (at most 32767 characters) with a line feed after every carriage return.
void emit_ps_text(const char* text);
// Raw bytes, in pieces of at most 1024; "Out of Memory" when the carrier cannot hold a piece.
void emit_ps_block(const uint8_t* bytes, int32_t length);
// Lines of at most 32 bytes as upper-case hexadecimal digits, each line ended by CR LF.
void emit_ps_hex(const uint8_t* bytes, int32_t count);
// One such line of n bytes (at most kPsHexLineBytes) into line (room for 2 n + 2 characters); its length.
constexpr int32_t kPsHexLineBytes = 32;
int32_t format_hex_line(const uint8_t* bytes, int32_t n, char* line);
// The 'TEXT' resource of that id, when there is one.
void emit_ps_text_resource(int16_t id);

// Item n as it stands, or formatted with numbers (each conversion of the item a floating one, %f, %e or
// %g, with flags, width and precision); an item asking for more, or for another kind, sends nothing.
void emit_ps_item(int16_t n, ps_sink sink);
void emit_ps_item2(int16_t n, ps_sink sink, double a, double b);
void emit_ps_item3(int16_t n, ps_sink sink, double a, double b, double c);
void emit_ps_item4(int16_t n, ps_sink sink, double a, double b, double c, double d);
// The text formatted with those numbers (at most kMostPsNumbers) under the same rule; empty when the
// format asks for others.
constexpr int kMostPsNumbers = 6;
std::string format_ps_numbers(const char* format, const double* values, int count);
// The text formatted with exactly count texts (at most 4), every conversion a plain %s; empty otherwise.
std::string format_ps_texts(const char* format, const std::string* texts, int count);

// Text from outside (document and layer names) made safe: in a "%%" comment, one line without control
// characters; in a string literal, with \, ( and ) escaped.
std::string ps_comment_text(const std::string& text);
std::string ps_literal_text(const std::string& text);

// The halftone screens of separation plates (screen kind 1: the spot function of 'SCRE' -1).
struct halftone_screen {
    float frequency; // lines per inch
    float angle;     // degrees
};
struct halftone_screens_record {
    int16_t kind;
    halftone_screen plates[4]; // cyan, magenta, yellow, black
};
extern const halftone_screens_record halftone_screens;

void emit_ps_screens(const halftone_screens_record& screens, ps_sink sink, int16_t plate);
void emit_registration_mark(double x, double y, double w, double h, ps_sink sink);
// The plate bar: grey steps, the plate's colour patches and the caption (document name, date, time,
// plate).
void emit_plate_bar(int16_t plate, double x, double y, double w, double h, ps_sink sink,
                    const std::string& document_name);

// Row conversions: each byte becomes 255 minus itself; 0x??RRGGBB pixels to R, G, B bytes; pixels to
// grey bytes (30 R + 59 G + 11 B) / 100, written over the pixels' own memory from its start.
void invert_bytes(uint8_t* bytes, int32_t count);
void pixels_to_rgb_bytes(const uint32_t* pixels, uint8_t* bytes, int32_t count);
void pixels_to_grey_bytes(uint32_t* pixels, int32_t count);

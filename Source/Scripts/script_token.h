#pragma once
// Script tokens and the typed data of script streams. Stream data is big-endian; in memory values are in
// host order. Every token starts with an 8-byte header (opcode, extra, total length); readers of older
// streams also accept 4-byte compact headers.
#include <cstdint>

struct script_session;

struct script_token {
    uint16_t opcode;
    uint16_t extra;
    int32_t length; // total length including the header
};

// Data types of session_put_bytes and session_get_bytes.
constexpr int16_t script_data_raw = 0;
constexpr int16_t script_data_short = 1;          // array of 16-bit values
constexpr int16_t script_data_long = 2;           // array of 32-bit values
constexpr int16_t script_data_fixed = 3;          // array of 32-bit integers or 16.16 values
constexpr int16_t script_data_float = 4;          // array of 32-bit floats
constexpr int16_t script_data_extended = 5;       // one double, a 12-byte extended real in the stream
constexpr int16_t script_data_token = 6;          // one token header
constexpr int16_t script_data_extended_block = 7; // a 32-bit word and 33 doubles

constexpr int32_t kScriptTokenHeaderSize = 8;
constexpr int32_t kExtendedRealSize = 12;
constexpr int32_t kExtendedBlockStreamSize = 400;
constexpr int32_t kExtendedBlockDoubles = 33;
constexpr int32_t kExtendedBlockDoublesOffset = 8; // in memory, from the start of the block
constexpr int32_t kExtendedBlockMemorySize = kExtendedBlockDoublesOffset + kExtendedBlockDoubles * 8;
constexpr uint16_t kScriptOpcodeCount = 340;
constexpr int32_t kScriptTokenLengthLimit = 1 << 24;

// Value tokens.
constexpr uint16_t opcode_long_value = 5;
constexpr uint16_t opcode_short_value = 6;

// The memory form of type 7.
struct extended_block {
    int32_t word;
    int32_t pad;
    double values[kExtendedBlockDoubles];
};

// Read results.
constexpr int16_t session_read_ok = 0;
constexpr int16_t session_read_end = 1;
constexpr int16_t session_read_bad_header = -1;

void double_to_extended(double value, uint8_t out[kExtendedRealSize]);
void extended_to_double(const uint8_t stored[kExtendedRealSize], double* out);

// Writes n bytes of one typed value to one session. The caller's data is left as it was.
void session_put_bytes(script_session* session, const void* data, uint16_t n, int16_t type);
// The same, for every active recorder (or the networked session's outgoing stream while a script plays).
void record_token(const void* data, uint16_t n, int16_t type);

// Whether a stored stream, of which size bytes from its start are given, has the old 4-byte compact
// headers.
bool stream_has_compact_headers(const uint8_t* first, int32_t size);

// Reads n bytes of one typed value into host form; dst null skips them.
int16_t session_get_bytes(script_session* session, void* dst, uint16_t n, int16_t type);
// A length-prefixed string and its pad byte into out (257 bytes).
int16_t session_get_pstring(script_session* session, unsigned char* out);
// The rest of the token as raw bytes into dst of dst_size bytes; a payload longer than dst_size is refused
// (bad header) and left unread.
int16_t session_get_payload(script_session* session, const script_token* token, void* dst, int32_t dst_size);
// Reads and discards the rest of the token; false when the stream ends first.
bool skip_token_payload(script_session* session, const script_token* token);

// Bytes a string command's payload takes for a length byte n.
inline int32_t pstring_payload_size(uint8_t n) {
    return (n + 2) & ~1;
}

// Writes to session like session_put_bytes or, when session is null, to every active recorder like record_token.
void put_token_bytes(script_session* session, const void* data, uint16_t n, int16_t type);
// A command token whose payload is one run of values of one type (script_data_long, script_data_short ...),
// bytes long, written to session or, when session is null, to every active recorder.
void put_values_token(script_session* session, uint16_t opcode, const void* values, uint16_t bytes, int16_t type);

void record_long_value(uint16_t slot, int32_t value);
void session_put_long_value(script_session* session, uint16_t slot, int32_t value);
void record_short_value(uint16_t slot, int16_t value);
void session_put_short_value(script_session* session, uint16_t slot, int16_t value);
void record_pstring_command(uint16_t opcode, const unsigned char* text);
void session_put_pstring_command(script_session* session, uint16_t opcode, const unsigned char* text);
void record_command(uint16_t opcode);
void session_put_command(script_session* session, uint16_t opcode);
void record_command_with_extra(uint16_t opcode, uint16_t extra);
void session_put_command_with_extra(script_session* session, uint16_t opcode, uint16_t extra);

#pragma once
// The script commands that carry the choice of brush variant: "variant" names it by library, category and
// variant; "variant_body" carries the whole variant in its older stored form, so that a script can make a
// variant the playing installation lacks.
#include <cstdint>
#include <string>

struct script_session;
struct script_token;

constexpr uint16_t opcode_variant_body = 164;
// The three names of either token fill at most this many bytes.
constexpr int32_t kVariantNamesLimit = 256;

bool variant_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias);
bool variant_body_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);

// Splits three padded names (a length byte, the text, a zero when the length is even) that fill the bytes
// exactly; false when a name runs past them or bytes are left over. Each out holds 256 bytes.
bool split_padded_names(const uint8_t* bytes, int32_t size, uint8_t* library, uint8_t* category,
                        uint8_t* variant);

// Writes the variant record (the older stored form, in memory order) as the variant's definition in the
// user folder of the library's category, made when missing; an existing variant is left as it is (1).
// 1 when the variant's file exists afterwards, 0 when it could not be written.
int16_t store_variant_body(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                           const uint8_t* body, int32_t size);

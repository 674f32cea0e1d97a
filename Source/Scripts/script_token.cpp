/*
 * Converts typed values between host order and the big-endian bytes of script streams, and decides
 * which sessions a recorded token reaches. The session_put_ functions write to one session through
 * session_put_bytes; the record_ functions go through record_token, which picks the sessions
 * first. Reading starts with read_header, which checks opcode and length, and goes on with a
 * payload reader or skip_token_payload. Header and payload are written by separate calls, so the
 * header's length must match the bytes that follow, or the next header is read from the wrong
 * place.
 */
#include "Scripts/script_token.h"

#include <cstring>

#include "Controls/alerts.h"
#include "Network/network_script_streams.h"
#include "Network/network_session.h"
#include "Network/session_flags.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"

namespace {

// A multiple of 4, so a long array is cut only between values: 10000 bytes go out as 4096, 4096
// and 1808.
constexpr int32_t kConvertChunk = 4096;

void put_be16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void put_be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint16_t get_be16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
uint32_t get_be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Converts n bytes of a type 0 to 4 array between host and stream order (the swap is its own inverse).
void swap_array(uint8_t* out, const uint8_t* in, int32_t n, int16_t type) {
    // Values go through memcpy because the buffers need not be aligned. Raw data matches neither
    // branch, leaves i at 0 and is copied whole by the last line.
    int32_t i = 0;
    if (type == script_data_short) {
        for (; i + 2 <= n; i += 2) {
            uint16_t v;
            std::memcpy(&v, in + i, 2);
            put_be16(out + i, v);
        }
    } else if (type >= script_data_long && type <= script_data_float) {
        for (; i + 4 <= n; i += 4) {
            uint32_t v;
            std::memcpy(&v, in + i, 4);
            put_be32(out + i, v);
        }
    }
    // Bytes of a partial value travel unchanged.
    if (i < n) std::memcpy(out + i, in + i, size_t(n - i));
}

// Works in place, so raw data and a partial value at the end stay as they are: 5 bytes of shorts
// are two swapped values and one untouched byte.
void unswap_array(uint8_t* data, int32_t n, int16_t type) {
    int32_t i = 0;
    if (type == script_data_short) {
        for (; i + 2 <= n; i += 2) {
            uint16_t v = get_be16(data + i);
            std::memcpy(data + i, &v, 2);
        }
    } else if (type >= script_data_long && type <= script_data_float) {
        for (; i + 4 <= n; i += 4) {
            uint32_t v = get_be32(data + i);
            std::memcpy(data + i, &v, 4);
        }
    }
}

void write_header(script_session* session, const script_token& token) {
    uint8_t bytes[kScriptTokenHeaderSize];
    put_be16(bytes, token.opcode);
    put_be16(bytes + 2, token.extra);
    put_be32(bytes + 4, uint32_t(token.length));
    session_write_raw(session, bytes, kScriptTokenHeaderSize, token.length, true);
}

bool bad_header(const char* message) {
    show_text_alert(message);
    return false;
}

// Reads a header in the session's header form and checks it.
int16_t read_header(script_session* session, script_token* out) {
    script_token token{};
    int64_t length = 0;
    if (session->flags & session_old_headers) {
        uint8_t bytes[4];
        if (int16_t r = session_read_raw(session, bytes, 4)) return r;
        token.opcode = bytes[0];
        token.extra = bytes[1];
        // The compact length counts its own 4-byte header, so adding 4 gives the length the token
        // would have with a full one: a stored 6 becomes 10, which leaves 2 payload bytes once
        // readers subtract 8. A stored -1 means that a 32-bit length follows, counted the same
        // way.
        int16_t stored = int16_t(get_be16(bytes + 2));
        if (stored == -1) {
            uint8_t more[4];
            if (int16_t r = session_read_raw(session, more, 4)) return r;
            length = int64_t(int32_t(get_be32(more))) + 4;
        } else {
            length = int64_t(stored) + 4;
        }
    } else {
        uint8_t bytes[kScriptTokenHeaderSize];
        if (int16_t r = session_read_raw(session, bytes, kScriptTokenHeaderSize)) return r;
        token.opcode = get_be16(bytes);
        token.extra = get_be16(bytes + 2);
        length = int32_t(get_be32(bytes + 4));
    }
    if (token.opcode >= kScriptOpcodeCount) {
        bad_header("session_get_bytes: bad token type");
        return session_read_bad_header;
    }
    // A length shorter than the header would make the next read start inside this token.
    if ((length & 1) || length < kScriptTokenHeaderSize || length >= kScriptTokenLengthLimit) {
        bad_header("session_get_bytes: bad token length");
        return session_read_bad_header;
    }
    token.length = int32_t(length);
    if (out) *out = token;
    return session_read_ok;
}

void put_token(script_session* session, uint16_t opcode, uint16_t extra, int32_t length) {
    script_token token{opcode, extra, length};
    session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
}

// Builds the payload of a string command: the length byte, the characters and a pad zero when needed.
int32_t pstring_payload(const unsigned char* text, uint8_t* out) {
    // A null text is written as an empty string. The size comes out even, as read_header demands
    // of token lengths: 3 characters take 4 bytes with no pad, 4 characters take 6 with one, an
    // empty string takes 2.
    uint8_t n = text ? text[0] : 0;
    int32_t k = pstring_payload_size(n);
    std::memset(out, 0, size_t(k));
    out[0] = n;
    if (n) std::memcpy(out + 1, text + 1, n);
    return k;
}

} // namespace

bool stream_has_compact_headers(const uint8_t* first, int32_t size) {
    if (size <= 0 || first[0] == 0) return false;
    // A full header's opcode is below 340, so its first byte is 0 or 1: 1 when the stream begins with a
    // command of opcode 256 or more. An old stream may begin with opcode 1 too; there the bytes where a
    // full header keeps its length start with the next compact header's non-zero opcode, which makes the
    // length 16 MiB or more. So a first byte of 1 means full headers when the whole first header is sound.
    if (first[0] != 1 || size < kScriptTokenHeaderSize) return true;
    // A full header 01 00 00 00 00 00 00 08 gives opcode 256 and length 8, which is sound. Compact
    // headers 01 00 00 04 05 00 00 08 also give opcode 256, but a length of 0x05000008, far over
    // the limit.
    const uint16_t opcode = get_be16(first);
    const int32_t length = int32_t(get_be32(first + 4));
    const bool sound_full_header = opcode < kScriptOpcodeCount && !(length & 1) &&
                                   length >= kScriptTokenHeaderSize && length < kScriptTokenLengthLimit;
    return !sound_full_header;
}

// The stored form is a word of sign and exponent, the same word again, and a 64-bit mantissa with
// its leading one written out: 1.0 becomes 3F FF 3F FF 80 and seven zero bytes. Zero is twelve
// zero bytes, so the sign of -0.0 is not kept.
void double_to_extended(double value, uint8_t out[kExtendedRealSize]) {
    std::memset(out, 0, kExtendedRealSize);
    if (value == 0.0) return;
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    // 15360 is the extended bias 16383 less the double bias 1023, so the 1023 stored in 1.0
    // becomes 16383, or 0x3FFF.
    uint16_t exponent = uint16_t(((bits >> 52) & 0x7FF) + 15360);
    uint16_t word = uint16_t(sign | (exponent & 0x7FFF));
    uint64_t mantissa = (uint64_t(1) << 63) | ((bits & 0xFFFFFFFFFFFFFull) << 11);
    put_be16(out, word);
    put_be16(out + 2, word);
    put_be32(out + 4, uint32_t(mantissa >> 32));
    put_be32(out + 8, uint32_t(mantissa));
}

void extended_to_double(const uint8_t stored[kExtendedRealSize], double* out) {
    uint16_t word = get_be16(stored);
    // Only the first word decides this; the mantissa and the repeated word are not looked at.
    if (word == 0) {
        *out = 0.0;
        return;
    }
    uint64_t mantissa = (uint64_t(get_be32(stored + 4)) << 32) | get_be32(stored + 8);
    uint64_t sign = (word & 0x8000) ? 1 : 0;
    uint64_t exponent = uint64_t((word & 0x7FFF) - 15360) & 0x7FF;
    // The shift drops the 11 low bits that double_to_extended leaves zero, and the mask removes
    // the leading one, which a double does not store. Apart from -0.0, what that function wrote
    // comes back bit for bit.
    uint64_t fraction = (mantissa >> 11) & 0xFFFFFFFFFFFFFull;
    uint64_t bits = (sign << 63) | (exponent << 52) | fraction;
    std::memcpy(out, &bits, 8);
}

void session_put_bytes(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (!session) return;
    const auto* in = static_cast<const uint8_t*>(data);
    switch (type) {
    case script_data_token: {
        script_token token;
        std::memcpy(&token, data, sizeof token);
        write_header(session, token);
        return;
    }
    case script_data_extended: {
        double value;
        std::memcpy(&value, data, 8);
        uint8_t bytes[kExtendedRealSize];
        double_to_extended(value, bytes);
        session_write_raw(session, bytes, kExtendedRealSize, 0, false);
        return;
    }
    case script_data_extended_block: {
        // The stream form is 4 + 33 * 12 = 400 bytes, while in memory the doubles start at offset
        // 8, so the two sides step through different offsets.
        uint8_t bytes[kExtendedBlockStreamSize];
        put_be32(bytes, 0);
        for (int32_t i = 0; i < kExtendedBlockDoubles; ++i) {
            double value;
            std::memcpy(&value, in + kExtendedBlockDoublesOffset + i * 8, 8);
            double_to_extended(value, bytes + 4 + i * kExtendedRealSize);
        }
        session_write_raw(session, bytes, kExtendedBlockStreamSize, 0, false);
        return;
    }
    default:
        break;
    }
    // Converting into a local buffer keeps the caller's array in host order, which record_token
    // relies on when it writes the same data to several sessions.
    uint8_t bytes[kConvertChunk];
    for (int32_t done = 0; done < n;) {
        int32_t part = n - done < kConvertChunk ? n - done : kConvertChunk;
        swap_array(bytes, in + done, part, type);
        session_write_raw(session, bytes, part, 0, false);
        done += part;
    }
}

// Runs once for a token's header and again for its payload, and picks the sessions anew each time.
// The flags, the playback stack and the recorder list must therefore not change between the two
// calls, or a session could get half a token.
void record_token(const void* data, uint16_t n, int16_t type) {
    if (recording_suspended()) return;
    const network_session_state& net = network_script_state;
    // While a script plays with forwarding on, the token goes to the outgoing stream alone; the
    // return keeps it from the local recorders.
    if (forward_to_network && playing && net.in_session && net.outgoing && net.incoming) {
        // Tokens received from the other users are not sent back to them.
        if (playback_stack && playback_stack->session == net.incoming) return;
        session_put_bytes(net.outgoing, data, n, type);
        return;
    }
    // This also stops the live sending at the end, not just the local recorders.
    if (net.no_recording) return;
    for (script_session* s = first_recorder(); s; s = next_recorder(s)) {
        if ((s->flags & session_writing) && (s->flags & session_active_recorder))
            session_put_bytes(s, data, n, type);
    }
    // What the user who holds the session's token does live goes to the others too; another user's
    // tokens, played here, never go back, nor the closes of a quit (leaving closes no one else's picture).
    const bool playing_peers = playing && playback_stack && playback_stack->session == net.incoming;
    if (net.in_session && net.outgoing && net.incoming && !playing_peers && !close_all_flag &&
        can_edit_in_session())
        session_put_bytes(net.outgoing, data, n, type);
}

// A null session reads as the end of the stream, and a failure from session_read_raw goes back
// unchanged. For the extended types dst is written only once the whole stream form has been read.
int16_t session_get_bytes(script_session* session, void* dst, uint16_t n, int16_t type) {
    if (!session) return session_read_end;
    auto* out = static_cast<uint8_t*>(dst);
    switch (type) {
    case script_data_token:
        return read_header(session, static_cast<script_token*>(dst));
    case script_data_extended: {
        uint8_t bytes[kExtendedRealSize];
        if (int16_t r = session_read_raw(session, bytes, kExtendedRealSize)) return r;
        if (out) {
            double value;
            extended_to_double(bytes, &value);
            std::memcpy(out, &value, 8);
        }
        return session_read_ok;
    }
    case script_data_extended_block: {
        uint8_t bytes[kExtendedBlockStreamSize];
        if (int16_t r = session_read_raw(session, bytes, kExtendedBlockStreamSize)) return r;
        if (out) {
            int32_t word = int32_t(get_be32(bytes));
            std::memcpy(out, &word, 4);
            for (int32_t i = 0; i < kExtendedBlockDoubles; ++i) {
                double value;
                extended_to_double(bytes + 4 + i * kExtendedRealSize, &value);
                std::memcpy(out + kExtendedBlockDoublesOffset + i * 8, &value, 8);
            }
        }
        return session_read_ok;
    }
    default:
        break;
    }
    if (int16_t r = session_read_raw(session, out, n)) return r;
    if (out) unswap_array(out, n, type);
    return session_read_ok;
}

int16_t session_get_pstring(script_session* session, unsigned char* out) {
    uint8_t n = 0;
    if (int16_t r = session_read_raw(session, &n, 1)) return r;
    out[0] = n;
    // The length byte is already consumed: 4 characters leave 5 bytes to read, the last being the
    // pad, and an empty string still leaves 1.
    int32_t rest = pstring_payload_size(n) - 1;
    return session_read_raw(session, out + 1, rest);
}

// The payload stays in stream order, so 16-bit and 32-bit values in it are still big-endian when
// this returns.
int16_t session_get_payload(script_session* session, const script_token* token, void* dst, int32_t dst_size) {
    int32_t size = token->length - kScriptTokenHeaderSize;
    if (size < 0 || size > dst_size) return session_read_bad_header;
    return session_read_raw(session, static_cast<uint8_t*>(dst), size);
}

bool skip_token_payload(script_session* session, const script_token* token) {
    int32_t size = token->length - kScriptTokenHeaderSize;
    // A token that is only a header succeeds here without touching the stream.
    if (size <= 0) return true;
    return session_read_raw(session, nullptr, size) == session_read_ok;
}

void put_token_bytes(script_session* session, const void* data, uint16_t n, int16_t type) {
    if (session != nullptr)
        session_put_bytes(session, data, n, type);
    else
        record_token(data, n, type);
}

// The header's length counts bytes in memory, so type must be one of the array types 0 to 4, which
// take the same room in the stream; a double of type 5 is 8 bytes here and 12 there. The byte
// count must be even, since read_header refuses odd lengths.
void put_values_token(script_session* session, uint16_t opcode, const void* values, uint16_t bytes,
                      int16_t type) {
    const script_token header{opcode, 0, kScriptTokenHeaderSize + bytes};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    if (bytes > 0) put_token_bytes(session, values, bytes, type);
}

// The slot travels in the header's extra field, so the payload is the value alone and the length
// is 8 + 4 = 12.
void record_long_value(uint16_t slot, int32_t value) {
    script_token token{opcode_long_value, slot, 12};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(&value, 4, script_data_fixed);
}

// Writes straight to the given session, so the suspension, playback and network rules of
// record_token do not apply; a null session gets nothing.
void session_put_long_value(script_session* session, uint16_t slot, int32_t value) {
    put_token(session, opcode_long_value, slot, 12);
    session_put_bytes(session, &value, 4, script_data_fixed);
}

void record_short_value(uint16_t slot, int16_t value) {
    // 8 header bytes and a 2-byte value make 10.
    script_token token{opcode_short_value, slot, 10};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(&value, 2, script_data_short);
}

void session_put_short_value(script_session* session, uint16_t slot, int16_t value) {
    put_token(session, opcode_short_value, slot, 10);
    session_put_bytes(session, &value, 2, script_data_short);
}

void record_pstring_command(uint16_t opcode, const unsigned char* text) {
    // The longest string, 255 characters, takes 256 bytes with its length byte and needs no pad,
    // so it fits.
    uint8_t payload[258];
    int32_t k = pstring_payload(text, payload);
    script_token token{opcode, 0, kScriptTokenHeaderSize + k};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(payload, uint16_t(k), script_data_raw);
}

void session_put_pstring_command(script_session* session, uint16_t opcode, const unsigned char* text) {
    uint8_t payload[258];
    int32_t k = pstring_payload(text, payload);
    put_token(session, opcode, 0, kScriptTokenHeaderSize + k);
    session_put_bytes(session, payload, uint16_t(k), script_data_raw);
}

void record_command(uint16_t opcode) {
    record_command_with_extra(opcode, 0);
}
void session_put_command(script_session* session, uint16_t opcode) {
    session_put_command_with_extra(session, opcode, 0);
}

// The header is the whole token, so extra is the only data such a command can carry.
void record_command_with_extra(uint16_t opcode, uint16_t extra) {
    script_token token{opcode, extra, kScriptTokenHeaderSize};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
}

void session_put_command_with_extra(script_session* session, uint16_t opcode, uint16_t extra) {
    put_token(session, opcode, extra, kScriptTokenHeaderSize);
}

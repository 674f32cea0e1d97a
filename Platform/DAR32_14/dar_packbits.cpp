/*
 * Expands and packs PackBits data between buffers the caller owns, keeping no state from one call
 * to the next. The encoder writes literals of 1 to 128 bytes and repeats of 3 to 128, so it never
 * produces the skipped count -128.
 */
#include "Platform/DAR32_14/dar_packbits.h"

#include <algorithm>
#include <cstring>

int32_t decode_packbits(const uint8_t* src, int32_t src_bytes, uint8_t* dst, int32_t dst_bytes) {
    int32_t in = 0, out = 0;
    while (out < dst_bytes) {
        if (in >= src_bytes) return -1;
        const auto n = static_cast<int8_t>(src[in++]);
        if (n == -128) continue;
        if (n >= 0) {
            const int32_t take = n + 1;
            // A literal must be complete in the source even when only part of it still fits in
            // dst.
            if (in + take > src_bytes) return -1;
            const int32_t kept = std::min(take, dst_bytes - out);
            std::memcpy(dst + out, src + in, static_cast<size_t>(kept));
            in += take;
            out += kept;
        } else {
            if (in >= src_bytes) return -1;
            const int32_t kept = std::min<int32_t>(1 - n, dst_bytes - out);
            std::memset(dst + out, src[in++], static_cast<size_t>(kept));
            out += kept;
        }
    }
    return in;
}

int32_t encode_packbits(const uint8_t* src, int32_t count, uint8_t* dst) {
    int32_t in = 0, out = 0;
    while (in < count) {
        // A run of three or more equal bytes is worth a repeat; shorter ones go into a literal.
        int32_t run = 1;
        while (in + run < count && run < 128 && src[in + run] == src[in]) ++run;
        if (run >= 3) {
            // Five equal bytes store 1 - 5 = -4, from which the decoder gets 1 + 4 = 5 again.
            dst[out++] = static_cast<uint8_t>(1 - run);
            dst[out++] = src[in];
            in += run;
            continue;
        }
        int32_t start = in, n = 0;
        while (in < count && n < 128) {
            // This cannot stop the first pass, as run was below 3, so n is at least 1.
            if (in + 2 < count && src[in] == src[in + 1] && src[in] == src[in + 2]) break;
            ++in;
            ++n;
        }
        dst[out++] = static_cast<uint8_t>(n - 1);
        std::memcpy(dst + out, src + start, static_cast<size_t>(n));
        out += n;
    }
    return out;
}

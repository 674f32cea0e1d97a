/*
 * Turns Photoshop records between the file's big-endian order and the machine's, packs bytes with
 * PackBits, and converts Mac Roman names, path coordinates and row counts. The record swappers
 * work in place and are their own inverse, so one function serves reading and writing, but a
 * second call on the same record undoes the first. Each goes through swap_packed, which hands an
 * aligned copy to swap_field. The other functions keep no state between calls and depend only on
 * their arguments.
 */
#include "FileFormats/psd_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The file is big-endian: on a little-endian machine every field turns, on a big-endian one none does.
template <typename T> void swap_field(T& v) {
    if constexpr (std::endian::native == std::endian::little) {
        // Shifting the unsigned form brings in zeros; a negative signed value would drag copies of
        // its sign bit into the other bytes. The 16-bit value 0x1234 becomes 0x3412. Any size
        // other than two takes the four-byte branch.
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        if constexpr (sizeof(T) == 2)
            u = static_cast<uint16_t>(u >> 8 | u << 8);
        else
            u = (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
        v = static_cast<T>(u);
    }
}

// Packed fields are copied out and back, as a reference to one may be misaligned.
template <typename T> void swap_packed(void* field) {
    T v;
    std::memcpy(&v, field, sizeof v);
    swap_field(v);
    std::memcpy(field, &v, sizeof v);
}

// Mac Roman characters 0x80..0xFF as UTF-16 units.
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

constexpr int kPsdNameCharacters = 32;

} // namespace

void swap_psd_file_header(psd_file_header* h) {
    swap_packed<uint32_t>(&h->signature);
    swap_packed<uint16_t>(&h->version);
    swap_packed<uint16_t>(&h->channels);
    swap_packed<uint32_t>(&h->rows);
    swap_packed<uint32_t>(&h->columns);
    swap_packed<uint16_t>(&h->depth);
    swap_packed<uint16_t>(&h->mode);
}

void swap_psd_resource_header(psd_resource_header* h) {
    swap_packed<uint32_t>(&h->type);
    swap_packed<uint16_t>(&h->id);
    swap_packed<uint32_t>(&h->size);
}

void swap_psd_resource_header_empty_name(psd_resource_header_empty_name* h) {
    swap_packed<uint32_t>(&h->type);
    swap_packed<uint16_t>(&h->id);
    swap_packed<uint16_t>(&h->name);
    swap_packed<uint32_t>(&h->size);
}

void swap_psd_resolution_info(psd_resolution_info* r) {
    swap_packed<uint32_t>(&r->h_resolution);
    swap_packed<uint16_t>(&r->h_unit);
    swap_packed<uint16_t>(&r->width_unit);
    swap_packed<uint32_t>(&r->v_resolution);
    swap_packed<uint16_t>(&r->v_unit);
    swap_packed<uint16_t>(&r->height_unit);
}

void swap_psd_path_record(psd_path_record* r) {
    swap_packed<uint16_t>(&r->selector);
    // The points are walked as six 32-bit values by byte offset, so no int32_t pointer to a
    // possibly misaligned address is formed.
    auto* points = reinterpret_cast<uint8_t*>(r) + offsetof(psd_path_record, points);
    for (size_t i = 0; i < 6; ++i)
        swap_packed<int32_t>(points + i * 4);
}

void swap_psd_display_info(psd_display_info* d) {
    swap_packed<uint16_t>(&d->color_space);
    auto* components = reinterpret_cast<uint8_t*>(d) + offsetof(psd_display_info, components);
    for (size_t i = 0; i < 4; ++i)
        swap_packed<uint16_t>(components + i * 2);
    swap_packed<uint16_t>(&d->opacity);
}

void swap_psd_channel_info(psd_channel_info* c) {
    swap_packed<int16_t>(&c->id);
    swap_packed<uint32_t>(&c->length);
}

// The destination needs room beyond count, since isolated pairs cost three bytes for two: a lone
// byte followed by two different pairs turns 5 bytes into 8. A count of zero or less writes
// nothing, sets written to 0 and still succeeds.
bool packbits_encode(const uint8_t* source, uint8_t* destination, int32_t count, int32_t* written) {
    if (!source || !destination || !written) return false;
    int32_t out = 0;
    int32_t literal_at = -1; // where the open literal packet's header lies
    auto close_literal = [&] { literal_at = -1; };
    auto add_literal = [&](uint8_t b) {
        // A literal header holds its byte count less one, so 127 means 128 bytes, the most a
        // packet can take, and the next byte must open a new one.
        if (literal_at < 0 || destination[literal_at] == 127) {
            literal_at = out;
            destination[out++] = 0xFF; // raised to 0 by the first byte
        }
        ++destination[literal_at];
        destination[out++] = b;
    };
    int32_t i = 0;
    while (i < count) {
        const uint8_t b = source[i];
        int32_t run = 1;
        while (i + run < count && source[i + run] == b)
            ++run;
        if (run >= 3) {
            // Without this, a later single byte would raise the old header although its data now
            // lies behind the run packet.
            close_literal();
            int32_t left = run;
            // A run header is 257 less the length, so 0x81 stands for 128. A run of 300 gives two
            // such packets and then 44 as header 213. Stopping at 128 or less leaves at least one
            // byte for the code below.
            while (left > 128) {
                destination[out++] = 0x81;
                destination[out++] = b;
                left -= 128;
            }
            if (left >= 3) {
                destination[out++] = static_cast<uint8_t>(257 - left);
                destination[out++] = b;
            } else {
                // Two or one bytes left over start a literal packet.
                for (int32_t k = 0; k < left; ++k)
                    add_literal(b);
            }
        } else if (run == 2) {
            // A pair ends the literal packet and starts the next one with both bytes.
            close_literal();
            add_literal(b);
            add_literal(b);
        } else {
            add_literal(b);
        }
        i += run;
    }
    *written = out;
    return true;
}

int16_t mac_pstring_utf16_length(const unsigned char* name) {
    if (!name) return 0;
    return static_cast<int16_t>(std::min<int>(name[0], kPsdNameCharacters));
}

// The result is again length-first, so out needs up to 33 units. An empty or null name stores
// length 0 and returns false.
bool mac_pstring_to_utf16(const unsigned char* name, uint16_t* out) {
    if (!out) return false;
    const int n = mac_pstring_utf16_length(name);
    out[0] = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = name[1 + i];
        // The table starts at 0x80, so that character takes entry 0; lower ones are ASCII and pass
        // unchanged.
        out[1 + i] = c < 0x80 ? c : kMacRomanHigh[c - 0x80];
    }
    return n > 0;
}

// The value is a fraction of size with 24 fractional bits, and the result is 16.16: 0x800000 with
// size 100 is 0.5 × 100 × 65536 = 3276800. Clamping comes before the cast because converting an
// out-of-range double to int32_t is undefined.
int32_t psd_path_point_to_fixed(int32_t value, int32_t size) {
    const double v = double(value) / 16777216.0 * double(size) * 65536.0 + 0.5;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Up to 32768 counts fit the sum even when each is 65535; n of zero or less gives 0.
int32_t sum_row_counts(const uint16_t* counts, int32_t n) {
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += counts[i];
    return sum;
}

#include "FileFormats/jpeg_exif.h"

#include "Base/byte_fields.h"

namespace {

constexpr uint16_t kTagOrientation = 274;
constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagResolutionUnit = 296;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;
constexpr size_t kEntryBytes = 12;
constexpr uint32_t kUnitInch = 2;
constexpr uint32_t kUnitCentimetre = 3;
// Past what any device has, as JFIF's own 16-bit density: such a value is damage.
constexpr double kMostDotsPerInch = 65535.0;

struct exif_block {
    const uint8_t* bytes;
    size_t length;
    bool big_endian;

    bool has(size_t at, size_t count) const { return at <= length && count <= length - at; }
    uint16_t u16(size_t at) const { return big_endian ? be_get16(bytes + at) : le_get16(bytes + at); }
    uint32_t u32(size_t at) const { return big_endian ? be_get32(bytes + at) : le_get32(bytes + at); }

    // A one-value SHORT or LONG entry's value (kept in the entry itself); false for another kind.
    bool small_value(size_t entry, uint32_t* value) const {
        const uint16_t type = u16(entry + 2);
        if (u32(entry + 4) != 1) return false;
        if (type == kTypeShort)
            *value = u16(entry + 8);
        else if (type == kTypeLong)
            *value = u32(entry + 8);
        else
            return false;
        return true;
    }

    // A RATIONAL entry's first value, read at its offset within the block; false when it lies outside or
    // divides by zero.
    bool rational(size_t entry, double* value) const {
        if (u16(entry + 2) != kTypeRational || u32(entry + 4) < 1) return false;
        const size_t at = u32(entry + 8);
        if (!has(at, 8)) return false;
        const uint32_t numerator = u32(at), denominator = u32(at + 4);
        if (denominator == 0) return false;
        *value = double(numerator) / double(denominator);
        return true;
    }
};

} // namespace

jpeg_exif_facts read_jpeg_exif(const uint8_t* block, size_t length) {
    jpeg_exif_facts facts;
    if (!block || length < 8) return facts;
    exif_block b{block, length, false};
    if (block[0] == 'M' && block[1] == 'M')
        b.big_endian = true;
    else if (block[0] != 'I' || block[1] != 'I')
        return facts;
    if (b.u16(2) != 42) return facts;
    const size_t directory = b.u32(4);
    if (!b.has(directory, 2)) return facts;
    const size_t count = b.u16(directory);
    double resolution = 0.0;
    uint32_t unit = kUnitInch; // when the block names no unit
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = directory + 2 + i * kEntryBytes;
        if (!b.has(entry, kEntryBytes)) break; // a directory cut short keeps the entries before the cut
        uint32_t value = 0;
        switch (b.u16(entry)) {
        case kTagOrientation:
            if (b.small_value(entry, &value) && value >= 1 && value <= 8) facts.orientation = int(value);
            break;
        case kTagXResolution:
            (void)b.rational(entry, &resolution);
            break;
        case kTagResolutionUnit:
            if (b.small_value(entry, &value)) unit = value;
            break;
        default:
            break;
        }
    }
    // A resolution without a unit (1) is only an aspect ratio.
    if (unit == kUnitCentimetre)
        resolution *= 2.54;
    else if (unit != kUnitInch)
        resolution = 0.0;
    if (resolution > 0.0 && resolution <= kMostDotsPerInch) facts.resolution = resolution;
    return facts;
}

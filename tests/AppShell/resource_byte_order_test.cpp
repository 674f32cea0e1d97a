// Byte order of resources: known stored forms and their memory forms, type by type, and every type at every
// short size (the sanitizers catch any access past the data).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {

// A field of a layout: width 2 or 4 (reversed), 12 (extended real), or 'H' (two 16-bit halves exchanged).
struct Field {
    uint32_t off;
    int width;
};
// Also the byte length of an extended, so run() without a step packs them end to end.
constexpr int kExt = 12;
// Only a mark: the field takes four bytes, not the 72 that 'H' is as a number, so run() would need
// an explicit step for it.
constexpr int kHalves = 'H';

// One stored layout and what conversion must do to it. Bytes outside the fields are compared too,
// so a conversion that touches one byte too many fails just as one that misses a field does.
struct Case {
    const char* what;
    uint32_t type;
    uint32_t size;
    std::vector<Field> fields;                             // fields that change; every other byte stays
    std::vector<std::pair<uint32_t, uint8_t>> preset = {}; // bytes set before the fields (counts, kinds)
};

// A step of 0 packs the fields by their own width. Otherwise step is the distance between their
// starts: run(28, 20, 2, 4) lists two-byte fields at 28, 32 and so on to 104, leaving the two
// bytes after each one alone.
std::vector<Field> run(uint32_t off, int count, int width, uint32_t step = 0) {
    std::vector<Field> f;
    for (int i = 0; i < count; ++i)
        f.push_back({off + uint32_t(i) * (step ? step : uint32_t(width)), width});
    return f;
}
std::vector<Field> join(std::initializer_list<std::vector<Field>> parts) {
    std::vector<Field> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The expected memory form of a stored form: each listed field converted by hand.
std::vector<uint8_t> by_hand(std::vector<uint8_t> v, const std::vector<Field>& fields) {
    // Fields are applied in turn and without a bounds check, so each must lie wholly inside the
    // case's size, and one listed twice would be turned back.
    for (const Field& f : fields) {
        uint8_t* p = v.data() + f.off;
        if (f.width == 2 || f.width == 4) {
            std::reverse(p, p + f.width);
        } else if (f.width == kHalves) {
            // 01 02 03 04 becomes 03 04 01 02: the halves change places and each keeps its own
            // byte order.
            std::rotate(p, p + 2, p + 4);
        } else if (f.width == kExt) {
            // Stored: sign and exponent, two zero bytes, significand big-endian. Memory: significand
            // little-endian, exponent little-endian, two zero bytes.
            uint8_t in[12];
            // The copy is needed because source and target overlap: the loop overwrites bytes 0 to
            // 7, while bytes 4 to 7 are still to be read and p[8] and p[9] come from bytes 1 and
            // 0.
            std::memcpy(in, p, 12);
            for (int i = 0; i < 8; ++i)
                p[i] = in[11 - i];
            p[8] = in[1];
            p[9] = in[0];
            p[10] = p[11] = 0;
        }
    }
    return v;
}

// Builds the bytes a case starts from: 3, 10, 17 and so on. The factor 7 is odd, so the pattern
// repeats only after 256 bytes and the bytes within a field all differ, which makes a missed or
// wrong reversal visible.
std::vector<uint8_t> stored_input(const Case& c) {
    std::vector<uint8_t> v(c.size);
    for (uint32_t i = 0; i < c.size; ++i)
        v[i] = uint8_t(i * 7 + 3);
    // The memory form has zeros for this padding whatever was stored, so other values would be
    // lost and the way back could not match the input.
    for (const Field& f : c.fields)
        if (f.width == kExt) v[f.off + 2] = v[f.off + 3] = 0; // a stored extended has zero padding
    // Presets come last, so counts and kinds replace the pattern.
    for (auto [off, byte] : c.preset)
        v[off] = byte;
    return v;
}

// Sizes matter as much as fields here. An FSRA of kind 3 has 32 header bytes, 16 for each stop and
// 8 for each segment, with one segment fewer than stops. Two stops take 32 + 32 + 8 = 72 bytes and
// three would take 96, so 80 still holds two, and 47 is one short of the 48 that a single stop
// needs.
std::vector<Case> cases() {
    constexpr uint32_t PSTS = four_cc("PSTS");
    // A gradient of stops at 72 bytes: the header, two stop records and one segment record.
    const std::vector<Field> fsra_two_stops = join({run(0, 4, 2),
                                                    run(8, 2, 4),
                                                    run(16, 4, 4),
                                                    run(32, 2, 2),
                                                    run(36, 3, 4),
                                                    run(48, 2, 2),
                                                    run(52, 3, 4),
                                                    run(64, 2, 2),
                                                    {{68, 4}}});
    // STRK record size follows from the length: (66 - 2) / 2 = 32 and (58 - 2) / 2 = 28, while a
    // count of 3 fits 64 bytes with neither. ENCV has 20-byte records after 4 bytes, so 30 bytes
    // hold one, however large the count. The P3PC bounds 0, 0, 2, 2 enclose four pixels: 16 bytes
    // after the bounds make them 32-bit, 8 make them 16-bit, and 4 make them 8-bit with nothing to
    // reverse.
    return {
        {"PSTS five shorts", PSTS, 16, run(0, 5, 2)},
        {"PTRP only the brush cursor", four_cc("PTRP"), 701, {{2, 2}}},
        {"NEWP", four_cc("NEWP"), 22, {{0, 4}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 2}, {18, 4}}},
        {"SHPF, byte 60 kept", four_cc("SHPF"), 61, join({run(0, 12, 4), run(48, 4, 2), {{56, 4}}})},
        {"UDII array", four_cc("UDII"), 8, run(0, 2, 4)},
        {"nrct array, odd byte kept", four_cc("nrct"), 7, run(0, 3, 2)},
        {"DTAB below 1000", four_cc("DTAB"), 998, run(0, 499, 2)},
        {"DTAB of 1000 kept", four_cc("DTAB"), 1000, {}},
        {"GUID one guide", four_cc("GUID"), 10, {{1, 4}, {5, 4}}},
        {"GUID two guides and a tail: the first swapped twice", four_cc("GUID"), 25, {}},
        {"GUID three guides: only the first", four_cc("GUID"), 30, {{1, 4}, {5, 4}}},
        {"MASK", four_cc("MASK"), 8, {{2, 2}, {4, 4}}},
        {"ENCV two records",
         four_cc("ENCV"),
         44,
         {{0, 2}, {2, 2}, {12, 4}, {16, 2}, {18, 2}, {32, 4}, {36, 2}, {38, 2}},
         {{0, 0}, {1, 2}}},
        {"ENCV count beyond the data is clamped",
         four_cc("ENCV"),
         30,
         {{0, 2}, {2, 2}, {12, 4}, {16, 2}, {18, 2}},
         {{0, 0x7F}, {1, 0xFF}}},
        {"STRK 32-byte records", four_cc("STRK"), 66, join({{{0, 2}}, run(2, 16, 4)}), {{0, 0}, {1, 2}}},
        {"STRK count in the other order",
         four_cc("STRK"),
         66,
         join({{{0, 2}}, run(2, 16, 4)}),
         {{0, 2}, {1, 0}}},
        {"STRK 28-byte records", four_cc("STRK"), 58, join({{{0, 2}}, run(2, 14, 4)}), {{0, 0}, {1, 2}}},
        {"STRK count fits no size: count only", four_cc("STRK"), 66, {{0, 2}}, {{0, 0}, {1, 3}}},
        {"P3PC 32-bit pixels",
         four_cc("P3PC"),
         24,
         join({run(0, 4, 2), run(8, 4, 4)}),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {6, 0}, {7, 2}}},
        {"P3PC 16-bit pixels",
         four_cc("P3PC"),
         16,
         join({run(0, 4, 2), run(8, 4, 2)}),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {6, 0}, {7, 2}}},
        {"P3PC 8-bit pixels: bounds only",
         four_cc("P3PC"),
         12,
         run(0, 4, 2),
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {6, 0}, {7, 2}}},
        {"FSRA kind 3", four_cc("FSRA"), 72, fsra_two_stops, {{0, 0}, {1, 3}}},
        {"FSRA kind 3 in memory order", four_cc("FSRA"), 72, fsra_two_stops, {{0, 3}, {1, 0}}},
        {"FSRA kind 3 counted by its size, not its count field; a partial record kept",
         four_cc("FSRA"),
         80,
         fsra_two_stops,
         {{0, 0}, {1, 3}, {4, 0x7f}, {5, 0xff}}},
        {"FSRA kind 3 too short for a stop: header only",
         four_cc("FSRA"),
         47,
         join({run(0, 4, 2), run(8, 2, 4), run(16, 4, 4)}),
         {{0, 0}, {1, 3}}},
        {"FSRA other kind",
         four_cc("FSRA"),
         40,
         join({run(0, 4, 2), run(8, 2, 4), run(16, 6, 4)}),
         {{0, 0}, {1, 1}}},
        {"POBJ kind 1 sub-kind 8",
         four_cc("POBJ"),
         96,
         join({{{0, 2}, {2, 2}, {6, 2}, {8, 2}}, run(76, 3, 4), run(88, 4, 2)}),
         {{0, 0}, {1, 1}, {2, 0}, {3, 8}}},
        {"POBJ unknown kind: header only",
         four_cc("POBJ"),
         96,
         {{0, 2}, {2, 2}, {6, 2}, {8, 2}},
         {{0, 0}, {1, 9}}},
        {"BLSE", four_cc("BLSE"), 110,
         join({{{0, 2}, {4, 2}, {8, kHalves}},
               run(12, 4, 2),
               {{20, 2}, {24, 2}},
               run(28, 20, 2, 4),
               {{108, 2}}})},
        {"FSEP extended fields", four_cc("FSEP"), 4400,
         join({run(0, 2, 2),
               run(4, 8, kExt),
               run(100, 10, 2),
               // first 174-byte block and first 294-byte block
               {{478, 2}},
               run(480, 3, kExt),
               run(520, 11, kExt),
               {{652, 2}},
               run(654, 3, kExt),
               run(694, 11, kExt),
               {{826, 2}},
               run(828, 3, kExt),
               run(868, 11, kExt),
               {{1000, 2}},
               run(1002, 3, kExt),
               run(1042, 11, kExt),
               {{1174, 2}},
               run(1176, 3, kExt),
               run(1216, 21, kExt),
               {{1468, 2}},
               run(1470, 3, kExt),
               run(1510, 21, kExt),
               {{1762, 2}},
               run(1764, 3, kExt),
               run(1804, 21, kExt),
               {{2056, 2}},
               run(2058, 3, kExt),
               run(2098, 21, kExt),
               run(2350, 1024, 2),
               {{4398, 2}}})},
        {"FSMX one record",
         four_cc("FSMX"),
         1444,
         join({{{0, 2}, {2, 2}},
               run(68, 6, kExt),
               run(204, 48, kExt),
               run(780, 12, kExt),
               run(924, 4, 2),
               {{932, kExt}},
               run(1436, 4, 2)}),
         {{2, 0}, {3, 1}}},
        {"P3BP with array",
         four_cc("P3BP"),
         22,
         join({run(2, 2, 4), run(10, 2, 2), run(14, 2, 4)}),
         {{0, 0}}},
        {"P3BP without array", four_cc("P3BP"), 22, join({run(2, 2, 4), run(10, 2, 2)}), {{0, 1}}},
        {"LITE one record", four_cc("LITE"), 140,
         join({run(0, 2, 2), run(4, 4, 4), run(20, 10, 4), run(60, 20, 4)})},
        {"ARPL", four_cc("ARPL"), 34, run(0, 8, 4)},
        {"IPAR", four_cc("IPAR"), 348,
         join({run(0, 2, 4),
               {{12, 2}, {16, 2}, {18, 2}},
               run(20, 2, 4),
               run(28, 2, 2),
               run(288, 13, 4),
               {{346, 2}}})},
        {"SCKD stored as in memory", four_cc("SCKD"), 12, {}},
    };
}

int16_t index_of(uint32_t type) {
    return resource_type_index(type);
}

// A type reaches the conversion as its index in this table, so the positions are pinned here; -1
// is the answer for a type that is not listed.
TEST(ResourceByteOrder, TypeTableOrder) {
    EXPECT_EQ(resource_type_table[resource_type_count], 0u);
    struct {
        const char* type;
        int16_t index;
    } rows[] = {{"nrct", 0},  {"PTRP", 6},  {"SESP", 43}, {"UNPR", 54}, {"SHPF", 58},
                {"PSTS", 78}, {"UDII", 84}, {"PDTA", 94}, {"STR#", -1}};
    for (auto& r : rows) {
        char code[5];
        std::memcpy(code, r.type, 5);
        EXPECT_EQ(index_of(four_cc(code)), r.index) << r.type;
    }
    // The lookup above gave 43 for SESP, so the earlier entry answers and this one is reached only
    // by its index.
    EXPECT_EQ(resource_type_table[51], four_cc("SESP")) << "listed a second time";
}

TEST(ResourceByteOrder, KnownStoredFormsConvertBothWays) {
    for (const Case& c : cases()) {
        int16_t index = index_of(c.type);
        // A -1 must stop the test here, since the conversion would still return 1 and leave the
        // data as it was.
        ASSERT_GE(index, 0) << c.what;
        std::vector<uint8_t> stored = stored_input(c);
        std::vector<uint8_t> memory = by_hand(stored, c.fields);
        std::vector<uint8_t> v = stored;
        EXPECT_EQ(swap_resource_by_type(kResourceToMemory, index, int32_t(v.size()), v.data()), 1);
        EXPECT_EQ(v, memory) << c.what;
        // Starts from the memory form just made, where a count has changed its byte order, so this
        // direction must find the same records from the turned count.
        EXPECT_EQ(swap_resource_by_type(kResourceToStored, index, int32_t(v.size()), v.data()), 1);
        EXPECT_EQ(v, stored) << c.what;
    }
}

// Every type at every short size and a few long ones: never past the data, and both directions undo each
// other (the extended reals of 'FSEP' and 'FSMX' drop their padding, so those compare in memory form).
TEST(ResourceByteOrder, EveryTypeAtEverySizeRoundTrips) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(116);
    std::vector<uint32_t> sizes;
    for (uint32_t s = 0; s <= 130; ++s)
        sizes.push_back(s);
    // Most of these pair a layout one byte short with the complete one, as sized in the cases
    // above: 347 and 348 for IPAR, 700 and 701 for PTRP, 1443 and 1444 for one FSMX record, 4399
    // and 4400 for FSEP. 999 stays just below the DTAB limit of 1000.
    for (uint32_t s : {347u, 348u, 452u, 700u, 701u, 999u, 1443u, 1444u, 4399u, 4400u, 5139u, 6419u, 6420u})
        sizes.push_back(s);
    for (int16_t index = 0; index < resource_type_count; ++index) {
        uint32_t type = resource_type_table[index];
        bool has_ext = type == four_cc("FSEP") || type == four_cc("FSMX");
        for (uint32_t size : sizes) {
            // Holds exactly size bytes, so an access one byte too far falls outside the vector;
            // size 0 passes an empty vector's pointer.
            std::vector<uint8_t> original(size);
            for (auto& b : original)
                b = uint8_t(rng());
            // Small counts keep the count-driven layouts busy inside short data.
            if (size >= 4 && (rng() & 1))
                original[0] = original[1] = original[2] = original[3] = uint8_t(rng() & 3);
            std::vector<uint8_t> v = original;
            swap_resource_by_type(kResourceToMemory, index, int32_t(size), v.data());
            std::vector<uint8_t> memory = v;
            swap_resource_by_type(kResourceToStored, index, int32_t(size), v.data());
            if (!has_ext) {
                EXPECT_EQ(v, original) << "type index " << index << " size " << size;
            } else {
                // The first conversion dropped the random padding, so v need not equal original
                // here. Converting a third time gives the memory form again, and from that form
                // nothing more is lost.
                swap_resource_by_type(kResourceToMemory, index, int32_t(size), v.data());
                EXPECT_EQ(v, memory) << "type index " << index << " size " << size;
            }
        }
    }
}

TEST(ResourceByteOrder, UnlistedIndexesAndEmptyDataAreLeftAlone) {
    std::vector<uint8_t> v = {1, 2, 3, 4};
    // -1 is what the lookup returns for an unlisted type, so it can be passed straight on; 95 is
    // just past PDTA at 94. The result is 1 here too, so it does not tell whether anything was
    // converted.
    for (int16_t index : {int16_t(-1), int16_t(95), int16_t(1000)})
        EXPECT_EQ(swap_resource_by_type(kResourceToMemory, index, 4, v.data()), 1);
    EXPECT_EQ(v, (std::vector<uint8_t>{1, 2, 3, 4}));
    // A size of 0 or below, or a null pointer with a positive size, must end the call before the
    // data is touched.
    EXPECT_EQ(swap_resource_by_type(kResourceToMemory, index_of(four_cc("PSTS")), 0, v.data()), 1);
    EXPECT_EQ(swap_resource_by_type(kResourceToMemory, index_of(four_cc("PSTS")), -4, v.data()), 1);
    EXPECT_EQ(swap_resource_by_type(kResourceToMemory, index_of(four_cc("PSTS")), 4, nullptr), 1);
    EXPECT_EQ(v, (std::vector<uint8_t>{1, 2, 3, 4}));
}

} // namespace

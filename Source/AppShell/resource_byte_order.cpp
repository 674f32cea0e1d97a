/*
 * Converts the multi-byte fields of a resource between stored and memory byte order, in place.
 * swap_resource_by_type takes a position in resource_type_table, wraps the caller's buffer in a
 * Swap and hands it to convert, which picks the layout for that type, inline or in one of the
 * layout functions. The layouts list field offsets only; the Swap helpers do the bounds checks and
 * know the direction. Where a count or kind inside the data shapes the layout, it is read so that
 * both directions see the same value.
 */
#include "AppShell/resource_byte_order.h"

#include <cstddef>
#include <utility>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {

// The array of 5 is four characters and the closing zero, so a literal of another length does not
// compile. Being constexpr, the result can serve as a case label in convert.
constexpr uint32_t T(const char (&s)[5]) {
    return four_cc(s);
}

} // namespace

// A type's position here is the index that swap_resource_by_type takes, so inserting or reordering
// entries changes what existing indexes mean. The closing 0 ends the search in
// resource_type_index. SESP stands at 43 and again at 51; both positions convert alike.
const uint32_t resource_type_table[resource_type_count + 1] = {
    T("nrct"), T("SLDS"), T("FSKT"), T("FSVG"), T("FSPG"), T("PLOC"), T("PTRP"), T("NEWP"), T("PGIN"),
    T("DTAB"), T("ARPL"), T("PBDF"), T("RECS"), T("RECC"), T("ENCV"), T("SCRE"), T("FHUF"), T("FENC"),
    T("PST2"), T("LITP"), T("LITE"), T("BLKS"), T("BLKC"), T("BIWP"), T("FSEP"), T("FSMX"), T("SVSF"),
    T("ANNO"), T("FLOT"), T("FLO2"), T("IPAR"), T("ITEM"), T("PCOL"), T("EMAP"), T("PPIC"), T("P3BS"),
    T("P3BB"), T("P3PC"), T("P3P8"), T("X3IN"), T("FSBI"), T("FSPI"), T("FSRI"), T("SESP"), T("FSRA"),
    T("P3BP"), T("NOTE"), T("P3PA"), T("SCDA"), T("WEAV"), T("FSWI"), T("SESP"), T("FSCM"), T("P3IN"),
    T("UNPR"), T("RULR"), T("GUID"), T("NETP"), T("SHPF"), T("P5RE"), T("POBJ"), T("PGFL"), T("P5LB"),
    T("PFKY"), T("MASK"), T("INET"), T("PICH"), T("PLYT"), T("PGDF"), T("P6RD"), T("STRK"), T("BCVG"),
    T("TRSL"), T("BTST"), T("WCPS"), T("PGPS"), T("FSVE"), T("SKPS"), T("PSTS"), T("PRTS"), T("BLSE"),
    T("DDSS"), T("ThSz"), T("MRUB"), T("UDII"), T("UDSS"), T("SCKD"), T("SCKT"), T("SCKS"), T("CBID"),
    T("ABOU"), T("SPLA"), T("KCCS"), T("WELC"), T("PDTA"), 0};

// Gives the first match, so SESP yields 43. An unknown type, or type 0, yields -1, which
// swap_resource_by_type accepts and leaves the data unchanged.
int16_t resource_type_index(uint32_t type) {
    for (int i = 0; resource_type_table[i] != 0; ++i)
        if (resource_type_table[i] == type) return int16_t(i);
    return -1;
}

namespace {

// Conversion of one resource in place. Every field is converted only when it lies wholly inside the data,
// so a short or damaged resource is never read or written past its end; conversion of each field is its
// own inverse, so the two directions differ only in when a count is read.
struct Swap {
    uint8_t* p;
    uint64_t size;
    // Matters only to ext and count16; a plain byte swap is the same both ways.
    bool to_memory;

    // Subtracting after the first test avoids an overflow in off + n. With size 10, four bytes at
    // 8 fail because only 2 are left, and an offset of 12 fails at once.
    bool fits(uint64_t off, uint64_t n) const { return off <= size && n <= size - off; }
    void s16(uint64_t off) {
        if (fits(off, 2)) std::swap(p[off], p[off + 1]);
    }
    void s32(uint64_t off) {
        // A field that is cut off by the end of the data is left whole, not half swapped.
        if (!fits(off, 4)) return;
        std::swap(p[off], p[off + 3]);
        std::swap(p[off + 1], p[off + 2]);
    }
    void rect(uint64_t off) {
        for (int i = 0; i < 4; ++i)
            s16(off + 2 * uint64_t(i));
    }
    void ext(uint64_t off) {
        // An extended value takes 12 bytes, and its conversion has to be told the direction.
        if (fits(off, 12)) swap_extended(p + off, to_memory ? kExtendedToNative : kExtendedToStored);
    }
    // Fields of one width at off, off + step, ... (count of them).
    void s16_run(uint64_t off, int count, uint64_t step = 2) {
        for (int i = 0; i < count; ++i)
            s16(off + step * uint64_t(i));
    }
    void s32_run(uint64_t off, int count, uint64_t step = 4) {
        for (int i = 0; i < count; ++i)
            s32(off + step * uint64_t(i));
    }
    void ext_run(uint64_t off, int count) {
        for (int i = 0; i < count; ++i)
            ext(off + 12 * uint64_t(i));
    }
    // Every whole unit in [from, to), clamped to the data.
    void a16(uint64_t from, uint64_t to) {
        // A range may be given past the end, as the fixed tables in fsep_layout are for short
        // data. An odd last byte stays: from 0 to 5 swaps bytes 0-1 and 2-3 and leaves byte 4.
        if (to > size) to = size;
        for (uint64_t off = from; off + 2 <= to; off += 2)
            std::swap(p[off], p[off + 1]);
    }
    void a32(uint64_t from, uint64_t to) {
        if (to > size) to = size;
        for (uint64_t off = from; off + 4 <= to; off += 4)
            s32(off);
    }
    // Memory order has the low byte first: bytes 03 00 read as 3. A field outside the data reads
    // as 0, so a missing count means no records.
    uint16_t mem16(uint64_t off) const { return fits(off, 2) ? uint16_t(p[off] | (p[off + 1] << 8)) : 0; }
    // Converts a 16-bit field and gives its value in memory order: read before its conversion when going to
    // stored order, after it when going to memory order.
    uint16_t count16(uint64_t off) {
        // The field is converted as part of the reading, so a caller must use this once per field;
        // a second call would swap it back. Stored bytes 00 03 become 03 00 and give 3; going the
        // other way 03 00 gives 3 and becomes 00 03.
        if (to_memory) {
            s16(off);
            return mem16(off);
        }
        uint16_t v = mem16(off);
        s16(off);
        return v;
    }
    int16_t signed16(uint64_t off) { return int16_t(count16(off)); }
    // A value as stored in either byte order.
    bool holds_either_order(uint64_t off, uint32_t value) const {
        // Needs no direction and changes nothing, so it can test a field before or after its
        // conversion. A value above 0xFFFF matches nothing.
        if (!fits(off, 2)) return false;
        uint32_t little = uint32_t(p[off] | (p[off + 1] << 8));
        uint32_t big = uint32_t((p[off] << 8) | p[off + 1]);
        return little == value || big == value;
    }
    // Whole records of rec bytes from `from`, at most `count` of them.
    uint64_t records(uint64_t from, uint64_t rec, uint64_t count) const {
        // Without this test the unsigned subtraction below would wrap when the data ends before
        // the records start. With size 100, from 4 and 20-byte records there is room for 4, so a
        // count of 10 gives 4.
        if (from >= size) return 0;
        uint64_t room = (size - from) / rec;
        return count < room ? count : room;
    }
};

// Fixed fields packed on 2-byte bounds: the 13 values from offset 2 end at 54, where the next pair
// starts. Offsets passed over, such as 174 and 180, are left as they are.
void fsvg_layout(Swap& s) {
    s.s16(0);
    s.s32_run(2, 13);
    s.s16_run(54, 2);
    s.s32(58);
    s.s16_run(62, 2);
    s.s32_run(66, 10);
    s.s16_run(106, 2);
    s.s32(110);
    s.s16_run(114, 3);
    s.s32_run(120, 4);
    s.s16(136);
    s.s32_run(138, 3);
    s.s16_run(154, 3);
    s.s32_run(162, 2);
    for (uint64_t off : {170, 172, 176, 178})
        s.s16(off);
    s.s32(182);
    s.s32(190);
    s.s16_run(194, 2);
    for (uint64_t off : {202, 210, 214, 218})
        s.s32(off);
    s.s16(224);
    for (uint64_t off : {226, 230, 234, 238, 274, 354, 418})
        s.s32(off);
    s.s16_run(422, 2);
    for (uint64_t off : {426, 442, 446})
        s.s32(off);
    s.s16(450);
}

void fsep_layout(Swap& s) {
    s.s16_run(0, 2);
    s.ext_run(4, 8);
    s.s16_run(100, 10);
    // A block is 2 + 36 + 4 bytes and 12 for each tail value: 174 bytes with 11 of them, 294 with
    // 21. These sizes are the steps between the offsets in the two loops below, and the last block
    // ends at 2350.
    auto block = [&](uint64_t at, int tail_values) {
        s.s16(at);
        s.ext_run(at + 2, 3);
        s.ext_run(at + 42, tail_values); // bytes 38-41 of a block stay as they are
    };
    for (uint64_t at : {478, 652, 826, 1000})
        block(at, 11);
    for (uint64_t at : {1174, 1468, 1762, 2056})
        block(at, 21);
    // Four tables of 256 16-bit values lie end to end, the last one ending at 4398 where the
    // closing field follows.
    for (uint64_t at : {2350, 2862, 3374, 3886})
        s.a16(at, at + 512);
    s.s16(4398);
}

void fsmx_layout(Swap& s) {
    s.s16(0);
    // Reads and converts the field at 2 in one step; n then sizes the table at the end.
    uint64_t n = s.count16(2);
    s.ext_run(68, 2);
    s.ext_run(92, 4);
    for (uint64_t j = 0; j < 16; ++j)
        s.ext_run(204 + 36 * j, 3);
    s.ext_run(780, 12);
    s.s16_run(924, 4);
    s.ext(932);
    // The table has n * n * n entries of four 16-bit values. For n = 2 that is 8 entries, bytes
    // 1436 to 1499. The cube of a 16-bit number fits in 64 bits, and records cuts it to the
    // entries present.
    s.a16(1436, 1436 + 8 * s.records(1436, 8, n * n * n));
}

void strk_layout(Swap& s) {
    // The point count is tested in both byte orders against the counts the size allows.
    uint64_t body = s.size >= 2 ? s.size - 2 : 0;
    uint64_t record = 0, count = 0;
    // Points take 32 or 28 bytes, and the stored count tells which. A body of 224 bytes could be 7
    // points of 32 or 8 of 28: a count of 7 selects 32, a count of 8 selects 28. The 32-byte form
    // must fill the body exactly, while the 28-byte form may leave a remainder, which is not
    // converted.
    if (s.size >= 2 && body % 32 == 0 && body / 32 <= 0xFFFF &&
        s.holds_either_order(0, uint32_t(body / 32))) {
        record = 32;
        count = body / 32;
    } else if (s.size >= 2 && body / 28 <= 0xFFFF && s.holds_either_order(0, uint32_t(body / 28))) {
        record = 28;
        count = body / 28;
    }
    s.s16(0);
    // When neither size agrees with the count, record is 0 and only the count itself is converted.
    if (record) s.a32(2, 2 + record * count);
}

void fsra_layout(Swap& s) {
    bool kind3 = s.holds_either_order(0, 3);
    s.s16_run(0, 4);
    s.s32_run(8, 2);
    s.s32_run(16, 4);
    if (!kind3) {
        s.a32(32, s.size);
        return;
    }
    // In this form a 32-byte header is followed by n records of 16 bytes and n - 1 of 8, together
    // 24 + 24 * n. A size of 96 gives n = 3: 32 + 48 + 16.
    uint64_t n = s.size >= 24 ? (s.size - 24) / 24 : 0;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t r = 32 + 16 * i;
        s.s16_run(r, 2);
        s.s32_run(r + 4, 3);
    }
    // Written as i + 1 < n because n - 1 would wrap to a huge number when n is 0.
    for (uint64_t i = 0; i + 1 < n; ++i) {
        uint64_t r = 32 + 16 * n + 8 * i;
        s.s16_run(r, 2);
        s.s32(r + 4);
    }
}

void pobj_layout(Swap& s) {
    // The kind and sub-kind choose the fields from 74 on, so they are read through count16 to be
    // the same in both directions. A pair without a branch below has only its header fields
    // converted.
    uint16_t kind = s.count16(0);
    uint16_t sub = s.count16(2);
    s.s16(6);
    s.s16(8);
    if (kind == 0 && sub == 0) {
        s.s16(76);
        s.s16_run(80, 7);
    } else if (kind == 1) {
        switch (sub) {
        case 8:
            s.s32_run(76, 3);
            s.s16_run(88, 4);
            break;
        case 11:
            s.s16_run(78, 2);
            s.s32(74);
            break;
        case 12:
            s.s16_run(76, 2);
            break;
        case 18:
            s.s32(74);
            break;
        case 22:
            s.s16_run(74, 3);
            break;
        case 23:
        case 24:
            s.s16_run(74, 2);
            break;
        case 26:
            s.s16_run(74, 3);
            s.s16_run(80, 5);
            break;
        case 27:
            s.s16_run(74, 4);
            break;
        default:
            break;
        }
    } else if (kind == 3 && sub == 2) {
        s.s16_run(74, 6);
        s.s16_run(88, 2);
        s.s16_run(92, 5);
    }
}

void pixel_block_layout(Swap& s) {
    // The bounds are read in memory order; a block of 8-bit data converts nothing past them.
    int16_t top = s.signed16(0), left = s.signed16(2), bottom = s.signed16(4), right = s.signed16(6);
    // The product is taken in 64 bits, as two 16-bit spans can exceed 32. The data per pixel gives
    // the width of a value: bounds of 10 by 20 make 200 pixels, so 800 bytes or more are taken as
    // 32-bit values, 400 to 799 as 16-bit and fewer as single bytes.
    int64_t wh = (int64_t(right) - left) * (int64_t(bottom) - top);
    // Comes after the bounds are read, so in a short block the bounds that fit are still
    // converted.
    if (s.size < 8) return;
    int64_t data = int64_t(s.size) - 8;
    if (data >= 4 * wh)
        s.a32(8, s.size);
    else if (data >= 2 * wh)
        s.a16(8, s.size);
}

void convert(Swap& s, uint32_t type) {
    const uint64_t size = s.size;
    // No case needs a minimum size, since the helpers skip what does not fit. Bytes that no call
    // names keep their order.
    switch (type) {
    case T("nrct"):
    case T("PLOC"):
    case T("FHUF"):
    case T("PLYT"):
        s.a16(0, size);
        break;
    case T("FSKT"):
    case T("ITEM"):
    case T("BTST"):
    case T("ThSz"):
    case T("UDII"):
    case T("UDSS"):
    case T("PDTA"):
        s.a32(0, size);
        break;
    case T("DTAB"):
        if (size < 1000) s.a16(0, size);
        break;
    case T("SLDS"):
        s.s16_run(0, 2);
        break;
    case T("PTRP"):
    case T("NETP"):
        s.s16(2);
        break;
    case T("PRTS"):
        s.s16(0);
        break;
    case T("PCOL"):
        s.s32(0);
        break;
    case T("PPIC"):
        s.a16(0, 20);
        break;
    case T("P3BS"):
    case T("P3P8"):
        s.rect(0);
        break;
    case T("MASK"):
        s.s16(2);
        s.s32(4);
        break;
    case T("NEWP"):
        s.s32_run(0, 2);
        s.s16_run(8, 2);
        s.s32(12);
        s.s16(16);
        s.s32(18);
        break;
    case T("SHPF"):
        s.s32_run(0, 12);
        s.s16_run(48, 4);
        s.s32(56);
        break;
    case T("PSTS"):
    case T("LITP"):
    case T("BIWP"):
        s.s16_run(0, 5);
        break;
    case T("FSVE"):
        s.s16_run(0, 4);
        break;
    case T("SKPS"):
        s.s32_run(0, 5);
        break;
    case T("PGPS"):
        s.s32_run(0, 9);
        break;
    case T("WCPS"):
        s.s16_run(2, 3);
        s.s32_run(8, 4);
        break;
    case T("RULR"):
        s.s16(2);
        s.s32_run(4, 2);
        break;
    case T("P3IN"):
        s.s16_run(0, 6);
        s.s32_run(12, 2);
        break;
    case T("FSPG"):
        s.s16_run(0, 5);
        s.s32_run(10, 3);
        break;
    case T("PGFL"):
        s.s32(34);
        s.rect(38);
        s.s32(46);
        break;
    case T("DDSS"):
        s.s16(0);
        s.rect(4);
        break;
    case T("PST2"):
        s.s16(0);
        s.a32(2, size);
        break;
    case T("SCDA"):
        s.s16_run(0, 8);
        s.a32(16, size);
        break;
    case T("P3BP"): {
        // The flag is a single byte, so it reads the same in either order; only when it is 0 is
        // the rest taken as 32-bit values.
        bool array = size > 0 && s.p[0] == 0;
        s.s32_run(2, 2);
        s.s16_run(10, 2);
        if (array) s.a32(14, size);
        break;
    }
    case T("ARPL"):
        // Only the low 24 bits of the size count here, and a partial last record is left alone: 40
        // bytes convert as two records of 16, and the last 8 stay.
        s.a32(0, 16 * s.records(0, 16, (size & 0xFFFFFF) / 16));
        break;
    case T("ANNO"):
        for (uint64_t i = 0, n = size / 40; i < n; ++i)
            s.s16_run(40 * i, 4);
        break;
    // Guides take 10 bytes each. A resource of 30 bytes holds three, so bytes 1 to 8 are swapped;
    // one of 20 bytes stays unchanged.
    case T("GUID"):
        // Stored documents swap only the first guide's two positions, once per guide: swapped when the
        // count is odd, as they are when even; every other guide is kept in memory order.
        if ((size / 10) % 2 == 1) s.s32_run(1, 2);
        break;
    case T("FENC"):
        // The first two bytes of each 16-byte record keep their order.
        for (uint64_t i = 0, n = size / 16; i < n; ++i) {
            s.s16_run(16 * i + 2, 3);
            s.s32_run(16 * i + 8, 2);
        }
        break;
    case T("FLOT"):
    case T("FLO2"):
        s.s16_run(0, 2);
        s.s16(6);
        s.s32(8);
        s.s16_run(12, 2);
        s.a16(16, size);
        break;
    case T("LITE"):
        s.s16_run(0, 2);
        s.s32_run(4, 4);
        s.s32_run(20, 10);
        // UINT64_MAX as the count lets the size alone decide: 250 bytes leave room for two records
        // of 80 after the first 60, and the last 30 bytes stay.
        s.a32(60, 60 + 80 * s.records(60, 80, UINT64_MAX));
        break;
    case T("ENCV"): {
        // The count comes from the data but is capped by the room, so a damaged count does not
        // lead to a long loop. In each 20-byte record only bytes 8 to 15 are converted.
        uint64_t n = s.records(4, 20, s.count16(0));
        s.s16(2);
        for (uint64_t i = 0; i < n; ++i) {
            uint64_t r = 4 + 20 * i;
            s.s32(r + 8);
            s.s16_run(r + 12, 2);
        }
        break;
    }
    case T("STRK"):
        strk_layout(s);
        break;
    case T("IPAR"):
        s.s32_run(0, 2);
        s.s16(12);
        s.s16_run(16, 2);
        s.s32_run(20, 2);
        s.s16_run(28, 2);
        // Bytes 288-295 are taken as two more 32-bit values, like the run that follows them.
        s.s32_run(288, 2);
        s.s32_run(296, 11);
        s.s16(346);
        break;
    case T("FSVG"):
    case T("BCVG"):
        fsvg_layout(s);
        break;
    case T("WEAV"):
        s.s16_run(0, 6);
        s.s16_run(4108, 2);
        s.s32(5136);
        s.s32_run(5396, 256);
        break;
    case T("FSEP"):
        fsep_layout(s);
        break;
    case T("FSMX"):
        fsmx_layout(s);
        break;
    case T("FSCM"): {
        // Records of 46 bytes start right after the count, at 2; bytes 8 and 9 and those from 14
        // on stay in each.
        uint64_t n = s.records(2, 46, s.count16(0));
        for (uint64_t i = 0; i < n; ++i) {
            s.s32_run(2 + 46 * i, 2);
            s.s16_run(2 + 46 * i + 10, 2);
        }
        break;
    }
    case T("P5RE"): {
        uint64_t n = s.records(4, 42, s.count16(0));
        s.s16(2);
        for (uint64_t i = 0; i < n; ++i)
            s.s32_run(4 + 42 * i + 10, 6);
        break;
    }
    case T("FSRA"):
        fsra_layout(s);
        break;
    case T("POBJ"):
        pobj_layout(s);
        break;
    case T("BLSE"):
        s.s16(0);
        s.s16(4);
        // swap_word_halves gets a bare pointer and no size, so the room is tested here.
        if (s.fits(8, 4)) swap_word_halves(s.p + 8);
        s.rect(12);
        s.s16(20);
        s.s16(24);
        // The step of 4 places the 20 values at 28, 32 and so on to 104; the two bytes after each
        // one keep their order.
        s.s16_run(28, 20, 4);
        s.s16(108);
        break;
    case T("P5LB"):
        // Bytes 4-7 are taken as one more 32-bit value.
        s.s32_run(0, 2);
        break;
    case T("P3PC"):
    case T("P3BB"):
    case T("X3IN"):
    case T("FSBI"):
    case T("FSPI"):
    case T("FSRI"):
    case T("FSWI"):
    case T("SESP"):
    case T("PICH"):
        pixel_block_layout(s);
        break;
    default:
        break; // stored as in memory
    }
}

} // namespace

int32_t swap_resource_by_type(int32_t direction, int16_t type_index, int32_t size, void* data) {
    // Testing the size before the cast keeps a negative one from becoming a huge unsigned size.
    // The result is 1 here as well, so it does not tell whether anything was converted.
    if (!data || size <= 0 || type_index < 0 || type_index >= resource_type_count) return 1;
    // A direction other than kResourceToMemory counts as going to stored order.
    Swap s{static_cast<uint8_t*>(data), uint64_t(size), direction == kResourceToMemory};
    convert(s, resource_type_table[type_index]);
    return 1;
}

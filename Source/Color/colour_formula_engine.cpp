// The formula engine. Values are signed 4.12 in int16_t rows; pixels are 32-bit, top byte above red
// (0xTTRRGGBB). Each instruction loads its operand rows once and runs over the whole row.
#include "Color/colour_formula_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "Base/random_generator.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/pixmap32.h"
#include "Controls/progress_display.h"
#include "DrawKit/fast_distance.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace formula_running {

// Null until set_formula_grain_row installs a function; kind 42 then loads zeros, because the
// run's block is cleared and nothing writes the grain row.
formula_grain_row_proc grain_row_proc = nullptr;

constexpr int16_t kProgressMessage = 298; // "Applying ..." of string list 1

// Callers form their sums in 32 bits first, so 30000 + 10000 arrives here as 40000 and leaves as
// 32767 instead of wrapping to a negative value.
int16_t saturate(int32_t v) {
    return int16_t(std::clamp<int32_t>(v, -32768, 32767));
}

// A floating-point result as the engine keeps it: truncated toward zero, within the 16-bit range.
int16_t from_real(double v) {
    // The test must come before the clamp: clamp passes a NaN through, and converting that to an
    // integer is undefined.
    if (std::isnan(v)) return -32768;
    return saturate(int32_t(std::clamp(v, -32768.0, 32767.0)));
}

// Turns 0..4096 into 0..255 with rounding and limits what lies outside: 2048 gives (522240 + 2048)
// >> 12 = 128, 4096 gives 255, a negative value 0. The product cannot overflow, since v comes from
// a 16-bit row.
uint8_t store_byte(int32_t v) {
    return uint8_t(std::clamp((v * 255 + 2048) >> 12, 0, 255));
}

// One of a pixel's channels by load kind 1..10 (kinds 11..14 come from the separation row).
uint8_t channel_of(uint32_t pixel, uint8_t kind) {
    // The complements run in the order blue, green, red (5, 6, 7), the reverse of 1..3.
    // store_formula_result uses the same numbering and the two must stay in step, while
    // component_of orders its complements red, green, blue.
    switch (kind) {
    case 1:
        return uint8_t(pixel >> 16);
    case 2:
        return uint8_t(pixel >> 8);
    case 3:
        return uint8_t(pixel);
    case 4:
        return uint8_t(pixel >> 24);
    case 5:
        return uint8_t(255 - uint8_t(pixel));
    case 6:
        return uint8_t(255 - uint8_t(pixel >> 8));
    case 7:
        return uint8_t(255 - uint8_t(pixel >> 16));
    default:
        break;
    }
    // Kinds 8, 9 and 10 take hue, saturation and lightness from the top three bytes of the packed
    // HSL value. The conversion runs anew for each pixel, which makes these the costly channels.
    const uint32_t hsl = rgb_to_hsl(pixel & 0xFFFFFF);
    return uint8_t(hsl >> (kind == 8 ? 24 : kind == 9 ? 16 : 8));
}

// A colour component for load kinds 22..31 (of the current colour) on the Parts' scale of times 16.
int16_t component_of(uint32_t colour, int kind) {
    // The kind counts from 0 here, after the caller has taken off 22 or 32. A full component of
    // 255 becomes 4080, whereas a picture byte of 255 goes through byte_table and becomes 4096.
    switch (kind) {
    case 0:
        return int16_t(((colour >> 16) & 0xFF) * 16);
    case 1:
        return int16_t(((colour >> 8) & 0xFF) * 16);
    case 2:
        return int16_t((colour & 0xFF) * 16);
    case 3:
        return int16_t((colour >> 24) * 16);
    case 4:
        return int16_t((255 - ((colour >> 16) & 0xFF)) * 16);
    case 5:
        return int16_t((255 - ((colour >> 8) & 0xFF)) * 16);
    case 6:
        return int16_t((255 - (colour & 0xFF)) * 16);
    default:
        break;
    }
    const uint32_t hsl = rgb_to_hsl(colour & 0xFFFFFF);
    return int16_t(((hsl >> (kind == 7 ? 24 : kind == 8 ? 16 : 8)) & 0xFF) * 16);
}

void fill(int16_t* row, int16_t count, int16_t value) {
    std::fill(row, row + count, value);
}

// The target wins when both source bits are set. scan_code tests the bits in the same order, so
// the row chosen here is one the run has reserved. Null means that the operand names neither
// picture.
uint32_t* picture_row(formula_context* c, int16_t source) {
    if (source & kSourceTarget) return c->target_row;
    if (source & kSourceSecond) return c->second_row;
    return nullptr;
}

// The operand's row: filled into its slot's row, or a register's own row; null with error 14.
int16_t* load_formula_operand(formula_context* c, const formula_operand& op) {
    // Registers and loaded operands share one set of rows, numbered by slot. Loading a channel or
    // a constant into a slot therefore overwrites whatever register value was kept there.
    int16_t* row = c->register_rows[op.slot];
    const int16_t n = c->count;
    if (op.kind == kOperandRegister) {
        // A register must have been written by an earlier instruction. The run makes one context
        // for all rows and nothing clears the flags between them, so a read before the first write
        // is caught on the first row and ends the run there.
        if (!c->defined[op.slot] || !row) {
            report_formula_error(formula_error_undefined_variable);
            return nullptr;
        }
        return row;
    }
    if (!row) return nullptr;
    if (op.kind >= 1 && op.kind <= 14) {
        const uint32_t* pixels = picture_row(c, op.source);
        if (!pixels) {
            // A channel without a picture row reads as zero and is no error.
            fill(row, n, 0);
        } else if (op.kind >= 11) {
            // The whole row is converted again for each plate loaded. The result can't be kept
            // from one instruction to the next, because a store in between may have changed the
            // pixels.
            rgb_to_cmyk_pixels(pixels, c->separation_row, n);
            const int shift = 24 - 8 * (op.kind - 11); // plate 0 (cyan) is the top byte
            for (int16_t i = 0; i < n; ++i)
                row[i] = c->byte_table[(c->separation_row[i] >> shift) & 0xFF];
        } else {
            for (int16_t i = 0; i < n; ++i)
                row[i] = c->byte_table[channel_of(pixels[i], op.kind)];
        }
        return row;
    }
    switch (op.kind) {
    case kOperandConstant:
        fill(row, n, op.constant);
        break;
    case 17:
        std::copy(c->x_row, c->x_row + n, row);
        break;
    case 18:
        fill(row, n, c->y);
        break;
    case 19:
        // The three noise kinds differ in how long a value lasts. Kind 19 draws one for each
        // pixel; kind 20 copies the row drawn at the start of the run, so a column keeps its value
        // all the way down; kind 21 draws one for the whole row at each load, so two loads in the
        // same row get separate draws. All lie in 0..4095.
        for (int16_t i = 0; i < n; ++i)
            row[i] = int16_t(random_word() & 0xFFF);
        break;
    case 20:
        std::copy(c->column_noise_row, c->column_noise_row + n, row);
        break;
    case 21:
        fill(row, n, int16_t(random_word() & 0xFFF));
        break;
    case 42:
        // Grain bytes go through the same table as picture channels, so 255 reads as 4096.
        for (int16_t i = 0; i < n; ++i)
            row[i] = c->grain_row ? c->byte_table[c->grain_row[i]] : int16_t(0);
        break;
    case 43:
        std::copy(c->distance_row, c->distance_row + n, row);
        break;
    case 44:
        std::copy(c->angle_row, c->angle_row + n, row);
        break;
    default:
        // Kinds 22..31 read the current colour and 32..41 the background colour, with the same ten
        // components: kind 35 becomes 35 - 32 = 3, the top byte.
        if (op.kind >= 22 && op.kind <= 41) {
            const bool background = op.kind >= 32;
            fill(row, n,
                 component_of(background ? c->background_color : c->current_color,
                              op.kind - (background ? 32 : 22)));
        } else {
            // An unknown kind gives a row of zeros, and the run goes on.
            fill(row, n, 0);
        }
        break;
    }
    return row;
}

// Writes a row of values into a picture channel of the target or second row; registers and other
// destinations are left alone.
void store_formula_result(formula_context* c, const formula_operand& dest, const int16_t* values) {
    // Kinds 11..14, the separation plates, can be read but not stored. The early return also lets
    // the caller pass a register destination without testing for it.
    if (dest.kind < 1 || dest.kind > 10) return;
    uint32_t* pixels = picture_row(c, dest.source);
    if (!pixels) return;
    for (int16_t i = 0; i < c->count; ++i) {
        uint32_t& p = pixels[i];
        const int32_t v = values[i];
        switch (dest.kind) {
        case 1:
            p = (p & 0xFF00FFFF) | uint32_t(store_byte(v)) << 16;
            break;
        case 2:
            p = (p & 0xFFFF00FF) | uint32_t(store_byte(v)) << 8;
            break;
        case 3:
            p = (p & 0xFFFFFF00) | store_byte(v);
            break;
        case 4:
            p = (p & 0x00FFFFFF) | uint32_t(store_byte(v)) << 24;
            break;
        // The complement is taken after rounding to a byte, so 4096 stores 0 in blue and 0 stores
        // 255, the inverse of what channel_of reads for kind 5.
        case 5:
            p = (p & 0xFFFFFF00) | uint8_t(255 - store_byte(v));
            break;
        case 6:
            p = (p & 0xFFFF00FF) | uint32_t(uint8_t(255 - store_byte(v))) << 8;
            break;
        case 7:
            p = (p & 0xFF00FFFF) | uint32_t(uint8_t(255 - store_byte(v))) << 16;
            break;
        default: {
            // Hue wraps; saturation and lightness are limited. The top byte goes round with the pixel.
            const uint32_t top = p & 0xFF000000;
            // The other two components come from the pixel as it stands now, so storing hue and
            // then saturation builds on the first store. Hue is masked instead of limited: 8192
            // scales to 510, which becomes 254.
            uint32_t hsl = rgb_to_hsl(p & 0xFFFFFF) & 0xFFFFFF00;
            if (dest.kind == 8)
                hsl = (hsl & 0x00FFFFFF) | uint32_t(((v * 255 + 2048) >> 12) & 0xFF) << 24;
            else if (dest.kind == 9)
                hsl = (hsl & 0xFF00FFFF) | uint32_t(store_byte(v)) << 16;
            else
                hsl = (hsl & 0xFFFF00FF) | uint32_t(store_byte(v)) << 8;
            p = top | (hsl_to_rgb(hsl | (top >> 24)) & 0xFFFFFF);
            break;
        }
        }
    }
}

// The product of two 4.12 values has 24 fraction bits; adding 2048 before the shift rounds it, as
// in 2048 * 2048 giving 1024 (0.5 * 0.5 = 0.25). The limit -134219776 is -32768 * 4096 - 2048, the
// lowest product that still rounds to a 16-bit result. Two 16-bit factors can't overflow the
// 32-bit product.
int16_t multiply(int32_t a, int32_t b) {
    const int32_t p = a * b;
    if (p < -134219776) return -32768;
    return int16_t(std::min((p + 2048) >> 12, 32767));
}

// Division by zero gives the limit with the sign of a, and 0 / 0 gives 32767. Otherwise a is
// scaled up first to keep the fraction, as in 4096 / 8192 giving 2048, and the quotient is cut
// toward zero.
int16_t divide(int32_t a, int32_t b) {
    if (b == 0) return a < 0 ? int16_t(-32768) : int16_t(32767);
    return saturate((a * 4096) / b);
}

// The angle of the point (b, a) as a part of a turn, 4096 being the full circle: a = 4096, b = 0
// gives 1024. Negative angles gain a full turn, so a = -4096, b = 0 gives 3072 and not -1024.
double turn_of(int32_t a, int32_t b) {
    double t = std::atan2(a / 4096.0, b / 4096.0);
    if (t < 0) t += 2 * std::numbers::pi;
    return t * 4096.0 / (2 * std::numbers::pi);
}

// Row remap: the mean of the value row over the part of the row that the positions p..q cover. The last
// column's interval ends at its position plus the previous step.
void row_remap(const int16_t* a, const int16_t* b, int16_t* r, int16_t n) {
    for (int32_t i = 0; i < n; ++i) {
        // Positions run from 0 to 4096 across the row. With n = 4, p = 1024 and q = 3072, A is
        // 4096 and B is 12288, so the interval covers columns 1 and 2 whole; s is a[1] + a[2], d
        // is 4096, and s * 2048 / d is their mean.
        const int32_t p = b[i];
        const int32_t q = i + 1 < n ? b[i + 1] : (n > 1 ? b[i] + (b[i] - b[i - 1]) : b[i]);
        int32_t lo = std::min(p, q), hi = std::max(p, q);
        // An interval wholly left of the row shrinks to position 0 and reads the first column.
        if (lo < 0) {
            lo = 0;
            if (hi <= 0) hi = 0;
        }
        if (hi >= 4096) {
            // 4095 is the highest position allowed, because 4096 * n >> 12 would be n, one past
            // the last column.
            hi = 4095;
            if (lo >= 4096) lo = 4095;
        }
        const int32_t A = lo * n, B = hi * n;
        const int32_t j0 = A >> 12, f0 = A & 0xFFF, j1 = B >> 12, f1 = B & 0xFFF;
        // Both ends lie in one source column, so its value is the mean. This also takes care of an
        // interval of no width, which would otherwise divide by zero.
        if (j0 == j1) {
            r[i] = a[j0];
            continue;
        }
        int64_t s = a[j0];
        // The first column counts only for the part right of p, the last one for the part left of
        // q. The sum is kept in 64 bits because a wide interval can add up thousands of 16-bit
        // values.
        if (f0 > 0) s = (int64_t(a[j0]) * (4096 - f0)) >> 12;
        for (int32_t j = j0 + 1; j < j1; ++j)
            s += a[j];
        if (f1 > 0) s += (int64_t(a[j1]) * f1) >> 12;
        // Half the width goes with the factor 2048 below, which together make s * 4096 / (B - A).
        const int64_t d = (B - A) >> 1;
        r[i] = d != 0 ? saturate(int32_t(std::clamp<int64_t>((s * 2048) / d, -32768, 32767))) : a[j0];
    }
}

bool uses_kind(const formula_instruction* code, int16_t count, uint8_t lo, uint8_t hi) {
    for (int16_t k = 0; k < count; ++k)
        for (int16_t i = 0; i < code[k].operand_count && i < 4; ++i)
            if (code[k].operands[i].kind >= lo && code[k].operands[i].kind <= hi) return true;
    return false;
}

// What a run reads, writes and needs, from one scan of the code.
struct formula_needs {
    bool read_target = false, read_second = false, write_target = false, write_second = false;
    bool separations = false, grain = false, distance = false, angle = false;
    int16_t highest_slot = 0;
};

// Decides which rows the run reserves and which pictures it reads and writes. A kind that needs a
// row of its own must be noted here, or the loader finds a null row.
formula_needs scan_code(const formula_instruction* code, int16_t count) {
    formula_needs needs;
    auto note_read = [&](const formula_operand& op) {
        if (op.kind >= 1 && op.kind <= 14) {
            if (op.source & kSourceTarget)
                needs.read_target = true;
            else if (op.source & kSourceSecond)
                needs.read_second = true;
        }
    };
    auto note_write = [&](const formula_operand& op) {
        if (op.kind >= 1 && op.kind <= 10) {
            if (op.source & kSourceTarget)
                needs.write_target = true;
            else if (op.source & kSourceSecond)
                needs.write_second = true;
        }
    };
    for (int16_t k = 0; k < count; ++k) {
        const formula_instruction& in = code[k];
        const int16_t n = std::clamp<int16_t>(in.operand_count, 0, 4);
        for (int16_t i = 0; i < n; ++i) {
            const formula_operand& op = in.operands[i];
            note_read(op);
            // Opcode 2 swaps its two operands, so both are written as well as read.
            if (in.opcode == 2) note_write(op);
            // Constants and picture channels are counted too, since each operand is loaded into
            // the row of its slot.
            needs.highest_slot = std::max<int16_t>(needs.highest_slot, op.slot);
            if (op.kind >= 11 && op.kind <= 14) needs.separations = true;
            needs.grain |= op.kind == 42;
            needs.distance |= op.kind == 43;
            needs.angle |= op.kind == 44;
        }
        if (formula_opcode_writes(in.opcode)) {
            note_write(in.destination);
            needs.highest_slot = std::max<int16_t>(needs.highest_slot, in.destination.slot);
        }
    }
    // A store replaces one channel of a pixel and keeps the rest, so a picture that is only
    // written must still be read first.
    needs.read_target |= needs.write_target;
    needs.read_second |= needs.write_second;
    return needs;
}

// Frees the run's block on every way out.
struct run_block {
    Ptr p = nullptr;
    ~run_block() { free_ptr(p); }
};

} // namespace formula_running

using namespace formula_running;

// Takes effect from the next row of a run; null turns the grain off again.
void set_formula_grain_row(formula_grain_row_proc proc) {
    grain_row_proc = proc;
}
formula_grain_row_proc formula_grain_row() {
    return grain_row_proc;
}

// Bottom and right lie outside the area, so width and height are plain differences. They are
// stored and not worked out again, so an area changed by hand must have them changed too.
formula_area make_formula_area(IPictureDatabase* picture, int16_t top, int16_t left, int16_t bottom,
                               int16_t right) {
    return {picture, top, left, bottom, right, int16_t(bottom - top), int16_t(right - left)};
}

// Runs one instruction over the current row. False means that an operand could not be loaded, and
// the caller then ends the run; an instruction that has nothing to do returns true.
bool execute_formula_instruction(formula_context* c, const formula_instruction* in) {
    const int16_t n = c->count;
    const int16_t writes = formula_opcode_writes(in->opcode);
    int16_t* r = nullptr;
    if (writes == 2 && in->destination.kind == kOperandRegister) {
        c->defined[in->destination.slot] = 1;
        r = c->register_rows[in->destination.slot];
    }
    int16_t* rows[3] = {};
    const int16_t operands = std::clamp<int16_t>(in->operand_count, 0, 3);
    // Loading comes before any store, so the instruction sees the pixels as the previous one left
    // them.
    for (int16_t i = 0; i < operands; ++i)
        if (!(rows[i] = load_formula_operand(c, in->operands[i]))) return false;
    const int16_t* a = rows[0];
    const int16_t* b = rows[1];
    const int16_t* t = rows[2];

    if (in->opcode == 1) {
        if (!a) return true;
        const formula_operand& d = in->destination;
        if (d.kind == kOperandRegister) {
            int16_t* dst = c->register_rows[d.slot];
            // A register may be copied onto itself, in which case there is nothing to move.
            if (dst && dst != a) std::memmove(dst, a, size_t(n) * sizeof(int16_t));
            c->defined[d.slot] = 1;
        } else {
            store_formula_result(c, d, a);
        }
        return true;
    }
    if (in->opcode == 2) {
        // Both rows were loaded before the first store, so the second store still has the old
        // value of the channel just overwritten.
        if (a && b) {
            store_formula_result(c, in->operands[1], a);
            store_formula_result(c, in->operands[0], b);
        }
        return true;
    }
    // Operations from here on give their result to a register. With any other destination r is
    // null and the instruction does nothing; opcode 1 is what carries a register into a picture.
    if (writes != 2 || !r) return true;
    // Every operation reads what it needs of a column before writing the result there, except the row
    // remap, which reads the whole row: it gets a copy when its result shares a row with an operand.
    const auto need = [&](int k) { return operands > k && rows[k]; };
    // With too few operands a case leaves the result row as it was, and the run continues.
    switch (in->opcode) {
    case 3:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = saturate(a[i] + b[i]);
        break;
    case 4:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = saturate(a[i] - b[i]);
        break;
    case 5:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = multiply(a[i], b[i]);
        break;
    case 6:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = divide(a[i], b[i]);
        break;
    // Mixes a over b by t: t = 0 gives b, 4096 gives a, and a = 4096, b = 0, t = 1024 gives 1024.
    // Values of t outside 0..4096 extrapolate. Even the largest product, 32768 * 65535 plus the
    // rounding 2048, still fits in 32 bits.
    case 7:
        if (need(2))
            for (int16_t i = 0; i < n; ++i)
                r[i] = saturate(b[i] + ((t[i] * (a[i] - b[i]) + 2048) >> 12));
        break;
    case 8:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = std::min(a[i], b[i]);
        break;
    case 9:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = std::max(a[i], b[i]);
        break;
    case 11:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = a[i] < 0 ? int16_t(0) : from_real(std::sqrt(a[i] / 4096.0) * 4096.0);
        break;
    case 12:
        if (need(1))
            for (int16_t i = 0; i < n; ++i) {
                // A negative base with a fractional exponent gives NaN, which becomes the lower
                // limit. Zero to a negative power is infinite and becomes 32767.
                const double y = std::pow(a[i] / 4096.0, b[i] / 4096.0) * 4096.0;
                r[i] = std::isnan(y) || y < -32768 ? int16_t(-32768)
                       : y > 32767                 ? int16_t(32767)
                                                   : int16_t(y);
            }
        break;
    // The logarithm of zero or less is set to 0, the same as for an input of 4096 (1.0). The
    // smallest positive input, 1, would give about -34069 and is limited to -32768.
    case 13:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = a[i] <= 0 ? int16_t(0) : from_real(std::log(a[i] / 4096.0) * 4096.0);
        break;
    case 14:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::min(std::exp(a[i] / 4096.0) * 4096.0, 32767.0));
        break;
    // Opcodes 15 to 17 work in radians, with 4096 as one radian, and their results may be
    // negative. Opcodes 18 to 20 work in turns, with 4096 as the full circle.
    case 15:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::sin(a[i] / 4096.0) * 4096.0);
        break;
    case 16:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::cos(a[i] / 4096.0) * 4096.0);
        break;
    case 17:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::atan2(a[i] / 4096.0, b[i] / 4096.0) * 4096.0);
        break;
    // The wave is moved into 0..4096 around 2048, so it can go straight into a channel: an input
    // of 1024, a quarter turn, gives 4096, and 3072 gives 0.
    case 18:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::sin(a[i] * 2 * std::numbers::pi / 4096.0) * 2048.0 + 2048.0);
        break;
    case 19:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(std::cos(a[i] * 2 * std::numbers::pi / 4096.0) * 2048.0 + 2048.0);
        break;
    case 20:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = from_real(turn_of(a[i], b[i]));
        break;
    // A step at b: equal values count as reached and give 4096.
    case 25:
        if (need(1))
            for (int16_t i = 0; i < n; ++i)
                r[i] = a[i] < b[i] ? int16_t(0) : int16_t(4096);
        break;
    case 26:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = std::clamp<int16_t>(a[i], 0, 4096);
        break;
    // a holds the values and b the positions. Column i reads b[i + 1] and possibly any column of
    // a, so writing into either row would change values still to be read; in that case the row is
    // left untouched.
    case 27:
        if (need(1)) {
            if (r == a || r == b) {
                // Operands never share the result's slot in compiled code; a hand-made one is refused.
                return true;
            }
            row_remap(a, b, r, n);
        }
        break;
    case 28:
        // 32768 does not fit in 16 bits, so -32768 stays as it is, the one input whose result is
        // negative.
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = a[i] == -32768 ? int16_t(-32768) : int16_t(std::abs(a[i]));
        break;
    // The mask keeps the fraction counted upward from the whole number below, also for negative
    // values: -1024 (-0.25) gives 3072 (0.75).
    case 29:
        if (need(0))
            for (int16_t i = 0; i < n; ++i)
                r[i] = int16_t(a[i] & 0xFFF);
        break;
    default:
        break;
    }
    store_formula_result(c, in->destination, r);
    return true;
}

namespace formula_running {

// Copies count pixels into row v of the map from column 0, as much as the map holds.
void copy_row_into(pixmap32* map, int32_t v, const uint32_t* pixels, int32_t count) {
    const int32_t rows = pixmap32_rows(map), columns = pixmap32_columns(map);
    uint32_t* base = pixmap32_pixels(map);
    // Rows above or below the map are dropped without an error, and a map without pixels takes
    // nothing.
    if (!base || v < 0 || v >= rows) return;
    std::copy_n(pixels, std::min(count, columns), base + size_t(v) * size_t(columns));
}

// The run: rows written back to their pictures, or with a preview map given, into the map instead.
bool run_formula_rows(const formula_area* target, const formula_area* second, const formula_instruction* code,
                      int16_t count, pixmap32* preview) {
    if (!target || !target->picture || !code || count <= 0) return false;
    count = std::min(count, kFormulaMaxInstructions);
    const int16_t width = target->width;
    if (width <= 0 || target->height <= 0) return false;
    const formula_needs needs = scan_code(code, count);

    uint8_t loaded_separations = 0;
    if (needs.separations) {
        // A Pascal string: the first byte is the length, 8.
        static const unsigned char kStandard[] = "\x08Standard";
        if (!ensure_separation_tables(kStandard, &loaded_separations)) return false;
    }
    // read_second also covers a formula that only writes the second picture, so that one is
    // refused too when no second picture is given.
    const bool with_second = needs.read_second;
    if (with_second && (!second || !second->picture)) {
        report_formula_error(formula_error_no_second_picture);
        return false;
    }

    // One block, only the rows this formula needs: pixel rows first, then 16-bit rows, then byte rows.
    const int32_t n = width;
    const int32_t slots = needs.highest_slot + 1;
    int32_t size = 0;
    // Hands out offsets one after another; an unused row gets -1, which at() below turns into a
    // null pointer.
    auto reserve = [&](bool used, int32_t bytes) {
        const int32_t at = used ? size : -1;
        if (used) size += bytes;
        return at;
    };
    // The order keeps the rows aligned. An odd width makes the grain row an odd number of bytes
    // long, so any 16-bit or 32-bit row placed after it would start at an odd address.
    const int32_t at_target = reserve(needs.read_target, 4 * n);
    const int32_t at_second = reserve(with_second, 4 * n);
    const int32_t at_separation = reserve(needs.separations, 4 * n);
    const int32_t at_x = reserve(true, 2 * n);
    const int32_t at_angle = reserve(needs.angle, 2 * n);
    const int32_t at_distance = reserve(needs.distance, 2 * n);
    const int32_t at_noise = reserve(true, 2 * n);
    const int32_t at_registers = reserve(true, 2 * n * slots);
    const int32_t at_grain = reserve(needs.grain, n);
    run_block block;
    block.p = alloc_ptr(size);
    if (!block.p) {
        if (loaded_separations) free_color_tables();
        report_error(message_out_of_memory);
        return false;
    }
    // Rows that may never be filled rely on this: the grain row without a grain function, and the
    // distance row when the radius is 0.
    std::memset(block.p, 0, size_t(size));
    auto at = [&](int32_t offset) {
        return offset < 0 ? nullptr : reinterpret_cast<unsigned char*>(block.p) + offset;
    };

    auto c = std::make_unique<formula_context>();
    c->count = int16_t(n);
    c->target_row = reinterpret_cast<uint32_t*>(at(at_target));
    c->second_row = reinterpret_cast<uint32_t*>(at(at_second));
    c->x_row = reinterpret_cast<int16_t*>(at(at_x));
    c->angle_row = reinterpret_cast<int16_t*>(at(at_angle));
    c->distance_row = reinterpret_cast<int16_t*>(at(at_distance));
    c->column_noise_row = reinterpret_cast<int16_t*>(at(at_noise));
    for (int32_t s = 0; s < slots; ++s)
        c->register_rows[s] = reinterpret_cast<int16_t*>(at(at_registers)) + s * n;
    c->separation_row = reinterpret_cast<uint32_t*>(at(at_separation));
    c->grain_row = at(at_grain);
    // Both colours are read once, so the whole run uses the same pair.
    c->current_color = primary_color();
    c->background_color = secondary_color();

    // Maps a byte to 0..4096, so that 255 is exactly 1.0. store_byte brings it back: 128 becomes
    // 2056, and (2056 * 255 + 2048) >> 12 is 128 again.
    for (int b = 0; b < 256; ++b)
        c->byte_table[b] = int16_t(fixed_ratio(int16_t(b), 255) >> 4);
    // The position is 0 in the first column and stays below 4096 in the last: column 50 of 100
    // gives 2048. The same holds for y down the rows.
    for (int32_t i = 0; i < n; ++i)
        c->x_row[i] = int16_t(fixed_ratio(int16_t(i), int16_t(n)) >> 4);
    for (int32_t i = 0; i < n; ++i)
        c->column_noise_row[i] = int16_t(random_word() & 0xFFF);

    const int32_t centre_h = (target->left + target->right) / 2;
    const int32_t centre_v = (target->top + target->bottom) / 2;
    // Half the longer side in 16.16, so a distance of 1.0 reaches the middle of the shorter edges,
    // and the corners lie beyond it. In an area of 200 by 100 a pixel 50 columns from the centre
    // gets 2048. A single pixel has radius 0.
    const int32_t radius = (std::max(target->width, target->height) / 2) * 65536;

    // The second row holds the target's width; of a wider or narrower second area the shorter width is read.
    const int16_t second_width = with_second ? std::min<int16_t>(second->width, width) : 0;

    unsigned char title[256];
    get_indexed_pstring(title, kMessageList, kProgressMessage);
    start_progress(title);
    bool done = true;
    for (int16_t row = target->top; row < target->bottom; ++row) {
        c->y = int16_t(fixed_ratio(int16_t(row - target->top), target->height) >> 4);
        if (needs.read_target) target->picture->pb_get(row, target->left, width, c->target_row);
        // The two areas are matched by their top left corners. Below the end of a shorter second
        // area its row reads as zeros and is not written back.
        const int32_t second_v = with_second ? second->top + (row - target->top) : 0;
        const bool second_inside = with_second && second_v >= second->top && second_v < second->bottom;
        if (with_second) {
            std::fill(c->second_row, c->second_row + n, 0u);
            if (second_inside && second_width > 0)
                second->picture->pb_get(int16_t(second_v), second->left, second_width, c->second_row);
        }
        if (needs.grain && grain_row_proc) grain_row_proc(row, target->left, width, c->grain_row);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t dh = target->left + i - centre_h, dv = row - centre_v;
            if (needs.angle) {
                const Fixed angle = fixed_atan2(dh << 16, dv << 16); // -pi..pi, toward +y clockwise on screen
                double turn = angle / 65536.0;
                // Brings the angle into 0..2 pi, starting at the right: straight down is about
                // 1024, straight up about 3072. The mask two lines on turns a full circle back
                // into 0.
                if (turn < 0) turn += 2 * std::numbers::pi;
                c->angle_row[i] = int16_t(int32_t(turn / (2 * std::numbers::pi) * 65536.0) >> 4 & 0xFFF);
            }
            if (needs.distance && radius > 0) {
                const uint32_t d = fast_distance_fixed(int16_t(dh), int16_t(dv));
                const int64_t ratio = (int64_t(d) << 16) / radius;
                c->distance_row[i] = saturate(int32_t(std::min<int64_t>(ratio >> 4, 32767)));
            }
        }
        // Each instruction finishes the whole row before the next one starts, so later
        // instructions see the registers and pixels that earlier ones left.
        for (int16_t k = 0; k < count; ++k)
            if (!execute_formula_instruction(c.get(), &code[k])) {
                done = false;
                break;
            }
        if (!done) break;
        if (preview) {
            // The rows land from column 0 at the area's row; the map clips them.
            if (needs.write_target) copy_row_into(preview, row, c->target_row, width);
            // Both pictures share the one map; where their rows meet, the second covers the
            // target.
            if (needs.write_second && second_inside)
                copy_row_into(preview, second_v, c->second_row, second_width);
        } else {
            // Rows go back as soon as they are done, so a run that stops early leaves the rows
            // above already changed.
            if (needs.write_target) target->picture->pb_put(row, target->left, width, c->target_row);
            if (needs.write_second && second_inside && second_width > 0)
                second->picture->pb_put(int16_t(second_v), second->left, second_width, c->second_row);
        }
        // The row offset is less than the height, so the 16.16 ratio stays below 65536 and fits in
        // 16 bits. A true result stops the run, which then returns false.
        if (set_progress(uint16_t(fixed_ratio(int16_t(row - target->top), target->height)), true)) {
            done = false;
            break;
        }
    }
    // Reached from both breaks as well as from the normal end, so the progress display is closed
    // however the loop ends.
    close_progress();
    return done;
}

} // namespace formula_running

bool run_formula(const formula_area* target, const formula_area* second, const formula_instruction* code,
                 int16_t count) {
    return run_formula_rows(target, second, code, count, nullptr);
}

// Without a map it returns false and runs nothing; going on with null would make run_formula_rows
// write to the pictures themselves.
bool run_formula_preview(const formula_area* target, const formula_area* second,
                         const formula_instruction* code, int16_t count, pixmap32* map) {
    return map && run_formula_rows(target, second, code, count, map);
}

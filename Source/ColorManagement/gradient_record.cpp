/*
 * Keeps the current gradient as raw record bytes and turns them into the colour ramp that readers
 * index. Changes to the record or to the current colours only set the changed flag; the next
 * build_gradient_ramp samples evaluate_gradient along the ramp and clears it. Colours, edited
 * stops and byte order come through installed function pointers, each with a fallback while it is
 * null. The state is one shared global without locking.
 */
#include "ColorManagement/gradient_record.h"

#include <algorithm>
#include <cstring>

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_resources.h"

current_gradient_state current_gradient;

namespace {

constexpr int32_t kUnitPosition = 0x10000;
constexpr int16_t kRecordMessages = 1, kDefaultGradientName = 339;

gradient_colour_source g_colours;
gradient_byte_order_proc g_byte_order = nullptr;

uint32_t primary_now() {
    return g_colours.primary ? g_colours.primary() & 0xffffffu : 0xffffffu;
}
uint32_t secondary_now() {
    return g_colours.secondary ? g_colours.secondary() & 0xffffffu : 0u;
}

// Per channel a + ((w >> 1) x (b - a) + 0x3fff) >> 15 for w in 0..0xffff, the colours' one blend.
uint32_t blend(uint32_t a, uint32_t b, int32_t w) {
    // The halved weight still reaches b: for 0 to 255, w 0xffff gives (32767 x 255 + 0x3fff) >> 15
    // = 255, and w 0x8000 gives 127.
    const int32_t c = (w & 0xffff) >> 1;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t x = int32_t((a >> shift) & 0xff), y = int32_t((b >> shift) & 0xff);
        out |= uint32_t((x + ((c * (y - x) + 0x3fff) >> 15)) & 0xff) << shift;
    }
    return out;
}

// Runs up to 1.0 at the middle and back: 0x4000 and 0xC000 both give 0x8000.
int32_t mirrored(int32_t a) {
    const int32_t t = 2 * a;
    return t >= kUnitPosition ? 2 * kUnitPosition - t : t;
}
// Runs through twice: 0x8000 restarts at 0, 0xC000 gives 0x8000, and 0x10000 stays 0x10000, so the
// end keeps the end colour.
int32_t twice(int32_t a) {
    const int32_t t = 2 * a;
    return t >= kUnitPosition ? t - kUnitPosition : t;
}

// The position the order reads for a position a.
int32_t ordered(int32_t a, int16_t order) {
    switch (order) {
    case 1:
        return mirrored(a);
    case 2:
        return twice(a);
    case 3:
        // Position 0x10000 becomes -1 here, so evaluate_gradient has to accept positions below 0;
        // it takes them as the start.
        return 0xffff - a;
    case 4:
        return 0xffff - mirrored(a);
    case 5:
        return 0xffff - twice(a);
    default:
        return a;
    }
}

} // namespace

void reload_current_gradient(const std::string& name) {
    // A reload under another name must not discard the current record.
    if (name != current_gradient.name) return;
    current_gradient.record = current_gradient.library_record;
    current_gradient.changed = true;
}

int16_t gradient_field16(const std::vector<uint8_t>& r, size_t at, int16_t otherwise) {
    if (r.size() < at + 2) return otherwise;
    int16_t v;
    // memcpy reads the field at any alignment, in the machine's own byte order.
    std::memcpy(&v, r.data() + at, 2);
    return v;
}

int32_t gradient_field32(const std::vector<uint8_t>& r, size_t at, int32_t otherwise) {
    if (r.size() < at + 4) return otherwise;
    int32_t v;
    std::memcpy(&v, r.data() + at, 4);
    return v;
}

void put_gradient_field16(std::vector<uint8_t>& r, size_t at, int16_t value) {
    if (r.size() >= at + 2) std::memcpy(r.data() + at, &value, 2);
}

void put_gradient_field32(std::vector<uint8_t>& r, size_t at, int32_t value) {
    if (r.size() >= at + 4) std::memcpy(r.data() + at, &value, 4);
}

bool gradient_record_valid(const std::vector<uint8_t>& r) {
    if (r.size() < size_t(kGradientRecordHeader)) return false;
    const int16_t kind = gradient_field16(r, 0), n = gradient_field16(r, 4);
    switch (kind) {
    case kGradientColourRecord:
        return r.size() >= size_t(kGradientColourRecordSize);
    case kGradientListRecord:
        // n >= 1 is tested first, since a negative count cast to size_t would be huge. Three
        // colours need 32 + 12 = 44 bytes.
        return n >= 1 && size_t(kGradientRecordHeader) + 4 * size_t(n) <= r.size();
    case kGradientStopRecord:
        return true; // the editor reads what it can and defaults the rest
    default:
        return false;
    }
}

void set_gradient_byte_order(gradient_byte_order_proc proc) {
    g_byte_order = proc;
}

void gradient_record_to_file_order(std::vector<uint8_t>& record) {
    if (g_byte_order) g_byte_order(true, record);
}

void gradient_record_to_memory_order(std::vector<uint8_t>& record) {
    if (g_byte_order) g_byte_order(false, record);
}

void set_gradient_colour_source(const gradient_colour_source& source) {
    g_colours = source;
}

void prepare_edited_gradient() {
    // Only stop records have stops to take; the ramp is marked for a rebuild for every kind,
    // whatever the hook returns.
    if (gradient_field16(current_gradient.record, 0) == kGradientStopRecord && g_colours.prepare_edited)
        (void)g_colours.prepare_edited();
    current_gradient.changed = true;
}

uint32_t evaluate_gradient(int32_t a) {
    const std::vector<uint8_t>& r = current_gradient.record;
    // An empty record reads as kind 1, so it yields the two current colours.
    const int16_t kind = gradient_field16(r, 0, kGradientColourRecord);
    if (kind == kGradientStopRecord && g_colours.edited_colour_at)
        return g_colours.edited_colour_at(a) & 0xffffffu;
    const int32_t t = ordered(a, gradient_field16(r, 6));
    const int16_t n = gradient_field16(r, 4, -1);
    // A list record that fails validation falls through to the current colours instead of reading
    // past its end.
    if (kind == kGradientListRecord && gradient_record_valid(r)) {
        auto colour = [&](int k) {
            return uint32_t(gradient_field32(r, size_t(kGradientRecordHeader + 4 * k))) & 0xffffffu;
        };
        // The whole part of p picks the colour pair and the low 16 bits the blend: with 3 colours,
        // t 0x4000 gives p 0x8000, halfway between colours 0 and 1.
        const int64_t p = int64_t(std::clamp(t, 0, kUnitPosition)) * (n - 1);
        const int k = int16_t(p >> 16);
        // At t 0x10000 k is n - 1, which has no following colour to blend with; a single colour
        // always ends here too.
        return k >= n - 1 ? colour(n - 1) : blend(colour(k), colour(k + 1), int32_t(p & 0xffff));
    }
    if (t >= kUnitPosition) return primary_now();
    if (t <= 0) return secondary_now();
    return blend(secondary_now(), primary_now(), t);
}

void build_gradient_ramp() {
    current_gradient_state& g = current_gradient;
    if (g.record.empty()) return;
    // Such a gradient depends on colours that can change without anyone setting the changed flag,
    // so they are compared with those of the last build.
    const bool colours =
        gradient_field16(g.record, 4, -1) == -1 && gradient_field16(g.record, 0) != kGradientStopRecord;
    const int16_t order = gradient_field16(g.record, 6);
    if (colours && (!g.cache_valid || g.cache_primary != primary_now() ||
                    g.cache_secondary != secondary_now() || g.cache_order != order))
        g.changed = true;
    if (!g.changed && g.ramp_built) return;
    // Assigning only on a wrong size keeps the ramp's address stable for readers that hold it.
    if (g.ramp.size() != size_t(kGradientFillRampSize)) g.ramp.assign(kGradientFillRampSize, 0u);
    for (int i = 0; i <= kGradientRampOne; ++i)
        g.ramp[size_t(i)] = evaluate_gradient(i * 16);
    std::fill(g.ramp.begin() + kGradientRampOne + 1, g.ramp.end(), g.ramp[kGradientRampOne]);
    g.changed = false;
    // Cleared after a list or stop gradient, so that the next gradient of the current colours is
    // built afresh.
    g.cache_valid = colours;
    if (colours) {
        g.cache_primary = primary_now();
        g.cache_secondary = secondary_now();
        g.cache_order = order;
    }
    g.ramp_rebuilt = true;
    g.ramp_built = true;
}

std::vector<uint8_t> default_gradient_record() {
    // The zero fill also sets type, order and angle to 0.
    std::vector<uint8_t> r(size_t(kGradientColourRecordSize), 0);
    put_gradient_field16(r, 0, kGradientColourRecord);
    put_gradient_field16(r, 4, -1);
    put_gradient_field32(r, 32, int32_t(secondary_now()));
    put_gradient_field32(r, 36, int32_t(primary_now()));
    return r;
}

void show_current_gradient() {
    unsigned char name[256] = {};
    const std::string& n = current_gradient.name;
    // The length must fit the leading byte, so longer names are cut to 255 bytes.
    name[0] = uint8_t(std::min<size_t>(n.size(), 255));
    std::memcpy(name + 1, n.data(), name[0]);
    set_element_text(kElementGradName, name, false);
    redraw_element(kElementGradPreview, false);
    redraw_element(kElementLinearGrad, false);
    redraw_element(kElementFillPreview, false);
}

void load_default_gradient() {
    current_gradient_state& g = current_gradient;
    // A count other than -1 marks a gradient that has its own colours, which stays. One of the
    // current colours is reset, its type, angle and spirality included.
    if (!g.record.empty() && gradient_field16(g.record, 4, -1) != -1) return;
    g.record = default_gradient_record();
    unsigned char name[256] = {};
    get_indexed_pstring(name, kRecordMessages, kDefaultGradientName);
    g.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    // With this copy reload_current_gradient can restore the default gradient as well.
    g.library_record = g.record;
    g.type = 0;
    g.angle = 0;
    g.spirality = kUnitPosition;
    g.changed = true;
    show_current_gradient();
}

void update_colour_gradient() {
    current_gradient_state& g = current_gradient;
    if (g.record.size() < size_t(kGradientColourRecordSize) || gradient_field16(g.record, 4, -1) != -1)
        return;
    // Keeps the stored colours in step; evaluate_gradient itself reads the live colours for kind
    // 1, not these bytes.
    put_gradient_field32(g.record, 32, int32_t(secondary_now()));
    put_gradient_field32(g.record, 36, int32_t(primary_now()));
    g.changed = true;
    show_current_gradient();
}

/*
 * Compares two brush variants in two ways. variants_differ gives a yes or no from the name and the
 * tables of compared settings. write_variant_differences instead sends each setting that differs,
 * as a numbered slot with its current value, to writers supplied by the caller; recording and
 * writing into a session both go through it, so they give the same slots in the same order. The
 * stored variant is the baseline, and applying the written values to it is meant to lead to the
 * current one. Reals travel as 16.16 fixed point, while small whole numbers and flags travel as
 * shorts.
 */
#include "Brushes/variant_compare.h"

#include <cmath>
#include <cstring>

#include "Brushes/variant_compare_rows.h"
#include "Scripts/script_token.h"

namespace {

// Used by settings_differ: 0.5 and 0.500005 count as equal, 0.5 and 0.5001 do not.
// difference_writer compares reals exactly instead.
constexpr float kFloatTolerance = 0.00001f;
constexpr uint16_t kBuildSlot = 33;
constexpr uint16_t kMethodSlot = 3;
constexpr int16_t kPluginMethodFallback = 2;
// Pen types from this number up belong to plug-ins and are not written as they stand.
constexpr int16_t kFirstPluginPenType = 100;

using V = BrushVariant;

// Every compared setting (variant_compare_rows.h, written from the brush settings data): whole numbers
// exactly, reals within the tolerance.
template <typename T, size_t N> bool members_differ(const V& a, const V& b, T V::*const (&members)[N]) {
    for (auto m : members)
        if (a.*m != b.*m) return true;
    return false;
}

// Looks at the settings alone; the name is left to variants_differ.
bool settings_differ(const V& a, const V& b) {
    if (members_differ(a, b, kComparedLongs) || members_differ(a, b, kComparedUnsignedLongs) ||
        members_differ(a, b, kComparedShorts) || members_differ(a, b, kComparedBytes))
        return true;
    for (auto m : kComparedFloats)
        if (std::fabs(a.*m - b.*m) > kFloatTolerance) return true;
    return false;
}

// Turns a real into 16.16 fixed point. The half is added so that the cutting cast rounds a
// positive value to the nearest step: 0.1 gives 6553.6, then 6554.1, then 6554.
int32_t fixed_of(float value) {
    return static_cast<int32_t>(static_cast<double>(value) * 65536.0 + 0.5);
}

// The stored expression taken as "None" (1) when it lies outside 1 to limit.
uint8_t expression_or_none(uint8_t value, uint8_t limit) {
    // With a limit of 10, a stored 0 or 11 becomes 1 while 10 stays 10; with a limit of 11, 11
    // stays too.
    return value >= 1 && value <= limit ? value : 1;
}

// Holds the two variants and the writers for one pass, so that each setting takes one line below.
// It keeps references, so both variants must outlive it. wrote turns true with the first value
// written and is not reset.
struct difference_writer {
    const V& c;
    const V& s;
    script_session* target;
    short_value_writer put_short;
    long_value_writer put_long;
    bool wrote = false;

    void long_value(uint16_t slot, const float V::*m) {
        if (c.*m == s.*m) return;
        put_long(target, slot, fixed_of(c.*m));
        wrote = true;
    }
    // For whole numbers whose slot takes a fixed-point long: 3 is written as 196608 and -2 as
    // -131072. The shift is done unsigned so that a negative number is not shifted as a signed
    // one.
    void whole_long_value(uint16_t slot, int16_t V::*m) {
        if (c.*m == s.*m) return;
        put_long(target, slot, int32_t(uint32_t(int32_t(c.*m)) << 16));
        wrote = true;
    }
    // Compares in the type T named by the caller, then narrows to int16_t for the writer, so a
    // value must fit a short to arrive unchanged.
    template <typename T> void short_value(uint16_t slot, T current, T stored) {
        if (current == stored) return;
        put_short(target, slot, static_cast<int16_t>(current));
        wrote = true;
    }
    // Compares a single bit, so other changes in the same flags word do not count. With bit 0x10,
    // a current 0x14 against a stored 0x04 writes 1; the shared 0x04 has no effect.
    void flag_value(uint16_t slot, uint32_t current, uint32_t stored, uint32_t bit) {
        if ((current & bit) == (stored & bit)) return;
        put_short(target, slot, (current & bit) ? 1 : 0);
        wrote = true;
    }
};

} // namespace

bool variants_differ(const BrushVariant& a, const BrushVariant& b) {
    // The length bytes are compared first, so the memcmp may use the length of either name. Upper
    // and lower case count as different.
    if (a.variant_name[0] != b.variant_name[0] ||
        std::memcmp(a.variant_name + 1, b.variant_name + 1, a.variant_name[0]) != 0)
        return true;
    return settings_differ(a, b);
}

// The order of the calls is the order in which the values reach the target. target is only passed
// through to the writers and may be null when they do not use it.
void write_variant_differences(const BrushVariant& current, const BrushVariant& stored,
                               script_session* target, short_value_writer short_writer,
                               long_value_writer long_writer, text_command_writer text_writer) {
    (void)text_writer; // plug-in methods write through it; no brush plug-in is installed here
    if (!short_writer || !long_writer) return;
    const V& c = current;
    const V& s = stored;
    difference_writer w{c, s, target, short_writer, long_writer};

    // The dab settings, then "build" when any of them was written.
    if (c.min_radius_fraction != s.min_radius_fraction || c.radius != s.radius) {
        // The two radius settings go out together even when one of them changed. They bypass the
        // helper, so wrote is set by hand for the test before "build".
        long_writer(target, 105, fixed_of(c.radius));
        long_writer(target, 106, fixed_of(c.min_radius_fraction));
        w.wrote = true;
    }
    w.long_value(28, &V::base_angle);
    w.long_value(31, &V::thinness);
    w.short_value<uint32_t>(32, c.profile, s.profile);
    w.short_value<uint32_t>(178, c.oil_profile, s.oil_profile);
    w.long_value(29, &V::delta_angle);
    w.long_value(30, &V::min_angle);
    w.long_value(60, &V::rand_rad);
    w.long_value(59, &V::factor);
    w.long_value(61, &V::speckle_scale);
    w.long_value(62, &V::scale_size);
    // Has to stand between the dab settings and the rest, because wrote also turns true for later
    // settings. A changed radius alone gives slots 105, 106 and 33; a changed grain alone gives
    // slot 1 and no build.
    if (w.wrote) short_writer(target, kBuildSlot, 0);

    w.long_value(95, &V::spread);
    w.long_value(97, &V::flow);
    w.long_value(98, &V::min_flow);
    w.long_value(99, &V::mouse_pressure);
    w.long_value(100, &V::mouse_tilt);
    w.long_value(101, &V::mouse_bearing);
    w.long_value(102, &V::mouse_wheel);
    w.long_value(103, &V::feature_size);
    w.long_value(104, &V::damping);
    // Pen types below 100 are written unchanged, such as 7 as 7, while 112 is written as 2.
    if (c.pen_type != s.pen_type) {
        // A plug-in method is written by its plug-in's name while that plug-in is current; none is here.
        short_writer(target, kMethodSlot,
                     c.pen_type < kFirstPluginPenType ? c.pen_type : kPluginMethodFallback);
    }
    w.short_value<int16_t>(58, c.stroke_type, s.stroke_type);
    w.short_value<int32_t>(57, c.dab_type, s.dab_type);
    w.short_value<int16_t>(107, c.brush_source, s.brush_source);
    w.short_value<int16_t>(108, c.color_variability_type, s.color_variability_type);
    w.short_value<uint8_t>(78, c.clone_type, s.clone_type);
    // One flags word is spread over several slots, one for each bit, so a change of one bit writes
    // one short. The behaviour flags that follow are handled in the same way.
    w.flag_value(79, c.clone_flags, s.clone_flags, 0x1);
    w.flag_value(80, c.clone_flags, s.clone_flags, 0x2);
    w.flag_value(81, c.clone_flags, s.clone_flags, 0x4);
    w.flag_value(46, c.behavior_flags, s.behavior_flags, 0x10);
    w.flag_value(45, c.behavior_flags, s.behavior_flags, 0x4);
    w.flag_value(39, c.behavior_flags, s.behavior_flags, 0x20);
    w.long_value(1, &V::grain);
    w.long_value(9, &V::advance);
    w.long_value(10, &V::min_advance);
    w.short_value<uint8_t>(109, c.continuous_time_deposition, s.continuous_time_deposition);
    w.long_value(8, &V::jitter);
    w.long_value(35, &V::h_jitter);
    w.long_value(36, &V::s_jitter);
    w.long_value(34, &V::v_jitter);
    w.short_value<uint8_t>(18, c.clone_sample, s.clone_sample);
    // njitter is an int16_t, but its slot takes a fixed-point long like its neighbours, hence the
    // whole-number form.
    w.whole_long_value(11, &V::njitter);
    w.long_value(12, &V::resat);
    w.long_value(13, &V::bleed);
    w.long_value(44, &V::resat_taper_dist);
    w.flag_value(166, c.behavior_flags, s.behavior_flags, 0x200000);
    w.flag_value(84, c.behavior_flags, s.behavior_flags, 0x40);
    w.long_value(2, &V::opacity);
    w.short_value<uint8_t>(38, c.pressure_radius, s.pressure_radius);
    w.long_value(16, &V::wet_fringe);
    w.long_value(41, &V::contact_angle);
    w.long_value(42, &V::bristle_scale);
    w.long_value(43, &V::turn);
    w.whole_long_value(49, &V::post_diffuse);
    // The order of this table sets the slot numbers: direction_angle takes 152, direction_bleed
    // 153, and so on up to direction_volume at 164. Inserting or moving an entry would shift the
    // slots of those after it.
    const float V::*const directions[] = {
        &V::direction_angle,   &V::direction_bleed, &V::direction_color,        &V::direction_depth,
        &V::direction_feature, &V::direction_flow,  &V::direction_grain,        &V::direction_jitter,
        &V::direction_opacity, &V::direction_rank,  &V::direction_resaturation, &V::direction_size,
        &V::direction_volume};
    // Goes up for each entry whether or not its value is written, so an unchanged direction leaves
    // a gap instead of moving the next one.
    uint16_t slot = 152;
    for (auto m : directions)
        w.long_value(slot++, m);
    w.long_value(113, &V::smoothing);
    w.long_value(112, &V::depth);
    w.long_value(123, &V::plow);
    w.whole_long_value(111, &V::ncubicintermediates);
    w.short_value<int16_t>(120, c.z_drawing_type, s.z_drawing_type);
    w.short_value<int16_t>(119, c.z_drawing_mask, s.z_drawing_mask);
    w.long_value(142, &V::wetness);
    w.long_value(143, &V::pickup);
    w.long_value(144, &V::dry_rate);
    w.long_value(145, &V::evaporation_threshold);
    w.long_value(146, &V::diffusion_amount);
    w.long_value(147, &V::capillary_factor);
    w.long_value(148, &V::grain_soak_in);
    w.long_value(149, &V::diffuse_direction_amount);
    w.short_value<uint8_t>(150, c.diffuse_accurate, s.diffuse_accurate);
    w.short_value<uint8_t>(167, c.delayed_diffuse, s.delayed_diffuse);
    w.long_value(175, &V::boost);
    w.long_value(168, &V::oil_load);
    w.long_value(169, &V::oil_viscosity);
    w.long_value(170, &V::oil_blend);
    w.long_value(171, &V::oil_bristling);
    w.long_value(172, &V::oil_clumpiness);
    w.long_value(173, &V::oil_trailoff);
    w.long_value(174, &V::oil_wetness);
    w.short_value<uint8_t>(177, c.oil_dirty_mode, s.oil_dirty_mode);
    w.short_value<uint8_t>(176, c.oil_subtractive, s.oil_subtractive);

    // The expressions with their invert bits.
    const uint32_t cb = c.behavior_flags, sb = s.behavior_flags;
    // An expression and its invert bit have separate slots and are compared separately. If only
    // the inversion of the radius expression changes, slot 85 is written and slot 19 is not.
    w.short_value<uint8_t>(19, c.radius_animator, s.radius_animator);
    w.flag_value(85, cb, sb, 0x8);
    w.short_value<uint8_t>(20, c.jitter_animator, s.jitter_animator);
    w.flag_value(86, cb, sb, 0x80);
    w.whole_long_value(14, &V::clone_jitter_amount);
    w.whole_long_value(15, &V::clone_jitter_time_threshold);
    w.short_value<uint8_t>(21, c.grain_animator, s.grain_animator);
    w.flag_value(88, cb, sb, 0x200);
    // Only the stored side is passed through expression_or_none. A stored 0 counts as 1, so a
    // current 1 writes nothing; against a stored 12 a current 3 is written as 3.
    w.short_value<uint8_t>(23, c.graduation_animator, expression_or_none(s.graduation_animator, 10));
    w.flag_value(89, cb, sb, 0x400);
    w.short_value<uint8_t>(22, c.opacity_animator, s.opacity_animator);
    w.flag_value(87, cb, sb, 0x100);
    w.short_value<uint8_t>(24, c.angle_animator, expression_or_none(s.angle_animator, 10));
    w.flag_value(90, cb, sb, 0x800);
    w.short_value<uint8_t>(47, c.resat_animator, expression_or_none(s.resat_animator, 10));
    w.flag_value(91, cb, sb, 0x1000);
    w.short_value<uint8_t>(48, c.bleed_animator, expression_or_none(s.bleed_animator, 10));
    w.flag_value(92, cb, sb, 0x2000);
    w.short_value<uint8_t>(82, c.feature_size_animator, expression_or_none(s.feature_size_animator, 10));
    w.flag_value(93, cb, sb, 0x4000);
    w.short_value<uint8_t>(83, c.flow_animator, expression_or_none(s.flow_animator, 10));
    w.flag_value(94, cb, sb, 0x8000);
    w.short_value<uint8_t>(114, c.depth_animator, expression_or_none(s.depth_animator, 10));
    w.flag_value(115, cb, sb, 0x10000);
    // The three rank expressions allow one value more than the others: a stored 11 is kept as 11
    // here, so a current 11 writes nothing.
    w.short_value<uint8_t>(52, c.rank1_animator, expression_or_none(s.rank1_animator, 11));
    w.flag_value(116, cb, sb, 0x20000);
    w.short_value<uint8_t>(53, c.rank2_animator, expression_or_none(s.rank2_animator, 11));
    w.flag_value(117, cb, sb, 0x40000);
    w.short_value<uint8_t>(54, c.rank3_animator, expression_or_none(s.rank3_animator, 11));
    w.flag_value(118, cb, sb, 0x80000);
}

// Sends the differences to the script recorder. The recording functions take no session, so the
// target is null and each lambda drops that argument.
void record_variant_differences(const BrushVariant& current, const BrushVariant& stored) {
    write_variant_differences(
        current, stored, nullptr,
        [](script_session*, uint16_t slot, int16_t v) { record_short_value(slot, v); },
        [](script_session*, uint16_t slot, int32_t v) { record_long_value(slot, v); },
        [](script_session*, uint16_t opcode, const unsigned char* text) {
            record_pstring_command(opcode, text);
        });
}

// Sends the same differences into the given session, which reaches each put function as its first
// argument.
void put_variant_differences(script_session* session, const BrushVariant& current,
                             const BrushVariant& stored) {
    write_variant_differences(current, stored, session, session_put_short_value, session_put_long_value,
                              session_put_pstring_command);
}

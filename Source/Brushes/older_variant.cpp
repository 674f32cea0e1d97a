/*
 * Reads an older fixed-size variant record, field by field at fixed byte offsets, into a
 * BrushVariant. The version at offset 114 is read first, because it decides whether most
 * fractional fields are 16.16 integers or floats. convert_older_variant_fields also writes the
 * global dab picture set values, so BrushVariant::from_older_record saves them before the call and
 * puts them back after it. That method then adds the name, the plug-in identifiers and the private
 * data, which the field conversion does not touch.
 */
#include "Brushes/older_variant.h"

#include <algorithm>
#include <cstring>

#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_plugins.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

// Copies the bytes instead of casting the pointer, because many offsets, such as 114 or 426, are
// not multiples of four and a direct 32-bit read could be misaligned.
template <typename T> T at(const uint8_t* record, size_t offset) {
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// A 16.16 value in records before version 6, a float from version 6 on.
float fixed_or_float(const uint8_t* record, size_t offset, bool floats) {
    if (floats) return at<float>(record, offset);
    // The integer 98304 (0x00018000) gives 1.5, and a negative integer gives a negative value.
    return static_cast<float>(at<int32_t>(record, offset)) / 65536.0f;
}

float fixed(const uint8_t* record, size_t offset) {
    return static_cast<float>(at<int32_t>(record, offset)) / 65536.0f;
}

} // namespace

// Both refusals come before the first write. The furthest read is the two bytes at 450, which is
// why 452 bytes are required.
bool convert_older_variant_fields(const uint8_t* r, size_t size, BrushVariant* v) {
    if (!r || !v || size < kOlderVariantSize) return false;
    const uint16_t version = at<uint16_t>(r, 114);
    const bool floats = version >= 6;
    // The 16-bit value is sign-extended, so 0x8001 becomes 0xFFFF8001: bit 15 also fills the upper
    // half of the flags.
    v->dab_flags = static_cast<uint32_t>(static_cast<int32_t>(at<int16_t>(r, 0)));
    v->min_radius_fraction = fixed_or_float(r, 2, floats);
    v->radius = fixed_or_float(r, 6, floats);
    v->radius_log = fixed_or_float(r, 10, floats);
    v->base_angle = fixed_or_float(r, 14, floats);
    v->thinness = fixed_or_float(r, 18, floats);
    // Records before version 6 leave these twelve fields of the variant as they were, so the
    // caller's earlier values remain.
    if (floats) {
        v->spread = at<float>(r, 22);
        v->flow = at<float>(r, 30);
        v->min_flow = at<float>(r, 34);
        v->mouse_pressure = at<float>(r, 38);
        v->mouse_tilt = at<float>(r, 42);
        v->mouse_bearing = at<float>(r, 46);
        v->mouse_wheel = at<float>(r, 50);
        v->feature_size = at<float>(r, 66);
        v->damping = at<float>(r, 70);
        v->smoothing = at<float>(r, 162);
        v->depth = at<float>(r, 166);
        v->plow = at<float>(r, 426);
    }
    v->profile = static_cast<uint32_t>(static_cast<int32_t>(at<int16_t>(r, 54)));
    // This value and the next three go to globals of the current brush, not to the variant.
    dab_set_count = at<int16_t>(r, 56);
    dab_sets = reinterpret_cast<void*>(static_cast<uintptr_t>(at<uint32_t>(r, 58)));
    dab_set_value_a = at<int16_t>(r, 62);
    dab_set_value_b = at<int16_t>(r, 64);
    v->delta_angle = fixed_or_float(r, 74, floats);
    v->min_angle = fixed_or_float(r, 78, floats);
    v->factor = fixed_or_float(r, 82, floats);
    v->rand_rad = fixed_or_float(r, 86, floats);
    v->speckle_scale = fixed_or_float(r, 90, floats);
    v->scale_size = fixed_or_float(r, 94, floats);
    v->brush_control_flags = at<uint32_t>(r, 98);
    v->brush_control_flags2 = at<uint32_t>(r, 102);
    v->dab_type = at<int16_t>(r, 106);
    v->ncubicintermediates = at<int16_t>(r, 108);
    v->direction = fixed_or_float(r, 110, floats);
    v->version_number = static_cast<int16_t>(version);
    v->pen_type = at<int16_t>(r, 116);
    uint32_t behavior = static_cast<uint32_t>(static_cast<int32_t>(at<int16_t>(r, 118)));
    v->grain = fixed_or_float(r, 120, floats);
    v->advance = fixed_or_float(r, 124, floats);
    v->min_advance = fixed_or_float(r, 128, floats);
    v->jitter = fixed_or_float(r, 132, floats);
    v->h_jitter = fixed_or_float(r, 138, floats);
    v->s_jitter = fixed_or_float(r, 142, floats);
    v->v_jitter = fixed_or_float(r, 146, floats);
    v->feature_size_animator = r[150];
    v->radius_animator = r[151];
    v->flow_animator = r[152];
    v->jitter_animator = r[153];
    v->clone_jitter_amount = at<int16_t>(r, 154);
    v->clone_jitter_time_threshold = at<int16_t>(r, 156);
    v->clone_sample = at<int16_t>(r, 158) != 0;
    v->brush_source = static_cast<int8_t>(r[160]);
    v->grain_animator = r[161];
    v->jitter_strokes = at<int16_t>(r, 170) != 0;
    v->njitter = at<int16_t>(r, 172);
    v->color_variability_type = static_cast<int8_t>(r[174]);
    v->graduation_animator = r[175];
    // Stored inverted: 65535 gives 0, and 0 gives 65535/65536, just under 1. The bleed below is
    // stored directly, so 32768 gives 0.5.
    v->resat = static_cast<float>(65535 - at<uint16_t>(r, 176)) / 65536.0f;
    v->bleed = static_cast<float>(at<uint16_t>(r, 178)) / 65536.0f;
    v->continuous_time_deposition = r[180];
    v->opacity_animator = r[181];
    v->opacity = fixed_or_float(r, 182, floats);
    v->wet = r[186];
    v->pressure_radius = r[187];
    v->z_drawing_type = static_cast<int8_t>(r[188]);
    v->angle_animator = r[189];
    v->wet_fringe = fixed_or_float(r, 190, floats);
    v->post_diffuse = at<int16_t>(r, 194);
    v->tapering_resat = at<int16_t>(r, 196) != 0;
    v->z_drawing_mask = r[198];
    v->rank1_animator = r[199];
    const uint8_t invert_bits = r[200];
    // The low four bits of byte 200 become bits 16 to 19: 0x0012 at offset 118 with 0x05 here
    // gives 0x00050012.
    behavior |= static_cast<uint32_t>(invert_bits & 0xF) << 16;
    v->behavior_flags = behavior;
    v->rank2_animator = r[201];
    v->contact_angle = fixed_or_float(r, 202, floats);
    v->clone_type = r[206];
    v->bleed_animator = r[207];
    v->clone_flags = r[208];
    v->resat_animator = r[209];
    v->bristle_scale = fixed_or_float(r, 210, floats);
    v->turn = fixed_or_float(r, 214, floats);
    v->resat_taper_dist = fixed_or_float(r, 218, floats);
    v->depth_animator = r[222];
    v->rank3_animator = r[223];
    v->stroke_type = at<int16_t>(r, 224);
    v->pen_control_flags = static_cast<uint32_t>(static_cast<int32_t>(at<int16_t>(r, 450)));
    return true;
}

bool BrushVariant::from_older_record(Handle record, const uint8_t* name) {
    if (!record || !*record) return false;
    const int32_t size = get_handle_size(record);
    // The comparison is signed, so a negative size is refused too, before the cast to size_t
    // below.
    if (size < static_cast<int32_t>(kOlderVariantSize)) return false;
    const uint8_t* r = reinterpret_cast<const uint8_t*>(*record);

    // Converting a record leaves the current brush's dab picture sets as they were.
    const int16_t kept_count = dab_set_count;
    // The saved values must be taken before the conversion, which overwrites all four globals.
    void* const kept_sets = dab_sets;
    const int16_t kept_a = dab_set_value_a;
    const int16_t kept_b = dab_set_value_b;
    convert_older_variant_fields(r, static_cast<size_t>(size), this);
    dab_set_count = kept_count;
    dab_sets = kept_sets;
    dab_set_value_a = kept_a;
    dab_set_value_b = kept_b;

    // Clearing first leaves no bytes of a longer earlier name behind the new one.
    std::memset(variant_name, 0, sizeof variant_name);
    copy_pstring(variant_name, name, sizeof variant_name);

    // The plug-in brush name is length-prefixed within its 32 bytes.
    uint8_t plugin_name[32];
    std::memcpy(plugin_name, r + 322, sizeof plugin_name);
    // The length byte and at most 31 characters fill the 32 bytes, so a stored length of 200 is
    // cut to 31.
    plugin_name[0] = std::min<uint8_t>(plugin_name[0], 31);
    // The flag tested here comes from offset 450 of the record, so this has to follow the
    // conversion.
    if ((pen_control_flags & pen_control_plugin_brush) && plugin_name[0] != 0)
        set_variant_plugin_id(plugin_name, this);

    // These replace the jitters the conversion took from offsets 138, 142 and 146. They are 16.16
    // in every version, hence fixed and not fixed_or_float.
    h_jitter = fixed(r, 230);
    s_jitter = fixed(r, 234);
    v_jitter = fixed(r, 238);

    // The copy with the limited length is stored, whether or not the plug-in flag is set.
    std::memcpy(identifier, plugin_name, 32);
    res_type = at<uint32_t>(r, 354);
    std::memcpy(private_data, r + 358, 32);
    std::memcpy(pf_identifier, r + 242, 32);
    pf_identifier[0] = std::min<uint8_t>(pf_identifier[0], 31);
    pf_res_type = at<uint32_t>(r, 274);
    std::memcpy(pf_private_data, r + 278, 32);
    return true;
}

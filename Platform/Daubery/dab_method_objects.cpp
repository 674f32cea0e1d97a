// The dab method objects: the table of the 20 dab kinds and the settings each kind's dabs are laid with.
#include "Platform/Daubery/dab_method_objects.h"

#include <array>
#include <memory>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"

namespace {

// The dab type of each table index: camel hair, flat, the airbrush and the pixel airbrush, projection,
// rendered, the knife, bristle spray, the line airbrush, the five liquid ink types, the five
// watercolour types, digital oil.
constexpr std::array<int32_t, kDabMethodCount> kMethodDabTypes = {
    dab_camel_hair,
    dab_flat,
    dab_airbrush,
    dab_pixel_airbrush,
    dab_projection,
    dab_rendered,
    dab_palette_knife,
    dab_bristle_spray,
    dab_line_airbrush,
    dab_liquid_ink_camel_hair,
    dab_liquid_ink_flat,
    dab_liquid_ink_palette_knife,
    dab_liquid_ink_bristle_spray,
    dab_liquid_ink_airbrush,
    dab_water_color_camel_hair,
    dab_water_color_flat,
    dab_water_color_palette_knife,
    dab_water_color_bristle_spray,
    dab_water_color_airbrush,
    dab_digital_oil_tool,
};

// The objects live for the whole run; the program holds the table of their addresses.
struct MethodTable {
    std::array<std::unique_ptr<DabMethodObject>, kDabMethodCount> owned;
    std::array<DabMethodObject*, kDabMethodCount> objects{};
    MethodTable() {
        for (size_t i = 0; i < owned.size(); ++i) {
            owned[i] = std::make_unique<DabMethodObject>(kMethodDabTypes[i]);
            objects[i] = owned[i].get();
        }
    }
};

MethodTable& methods() {
    static MethodTable table;
    return table;
}

} // namespace

void DabMethodObject::settings_changed() {
    const BrushVariant* v = engine_current_variant();
    if (v == nullptr) return;
    settings_ = *v;
    // The object answers for its own kind, whatever type the variant holds now.
    settings_.dab_type = dab_type_;
    taken_ = true;
    BrushDab* dab = current_brush_dab();
    // Only the method in use builds into the current dab object, and only when its shape changed.
    if (dab != nullptr && dab->method == this && !dab_is_current(*dab, settings_))
        build_dab_from_variant(*dab, settings_);
}

int dab_method_index(int32_t dab_type) {
    for (int i = 0; i < kDabMethodCount; ++i)
        if (kMethodDabTypes[size_t(i)] == dab_type) return i;
    return -1;
}

DabMethodObject** dab_method_table() {
    return methods().objects.data();
}

DabMethodObject* dab_method_for(int32_t dab_type) {
    const int i = dab_method_index(dab_type);
    return i < 0 ? nullptr : methods().objects[size_t(i)];
}

void take_current_dab_method_settings() {
    const BrushVariant* v = engine_current_variant();
    DabMethodObject* m = v ? dab_method_for(v->dab_type) : nullptr;
    if (m == nullptr) return;
    current_brush_dab()->method = m;
    m->settings_changed();
}

const BrushVariant& dab_method_settings(const BrushVariant& live, uint32_t place) {
    DabMethodObject* m = dab_method_for(live.dab_type);
    if (m == nullptr) return live;
    BrushDab* dab = current_brush_dab();
    if (place == 0 || dab->method != m || !m->has_settings()) {
        dab->method = m;
        m->settings_changed();
    }
    return m->settings();
}

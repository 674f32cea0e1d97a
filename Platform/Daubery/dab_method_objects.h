#pragma once
// The engine's dab method objects: one for each dab kind above the computed dabs (types 4 to 23). The
// object of the kind in use is the current dab object's method; it owns the settings that kind's dabs
// are laid with and builds the dab form from them (dab_forms.h). Its change notice takes up the current
// variant as it is now, so a control moved between dabs reaches the next dab without the whole brush
// being built again; the dab form is built again only when a setting that shapes it changed.
#include <cstdint>

#include "Source/Brushes/brush_variant.h"

class DabMethodObject {
  public:
    explicit DabMethodObject(int32_t dab_type) : dab_type_(dab_type) {}
    DabMethodObject(const DabMethodObject&) = delete;
    DabMethodObject& operator=(const DabMethodObject&) = delete;
    // The change notice: the first operation of the object, no arguments, no result.
    virtual void settings_changed();
    virtual ~DabMethodObject() = default;

    int32_t dab_type() const { return dab_type_; }
    // The settings the kind's dabs are laid with, as the last notice took them.
    const BrushVariant& settings() const { return settings_; }
    bool has_settings() const { return taken_; }

  private:
    int32_t dab_type_;
    BrushVariant settings_;
    bool taken_ = false;
};

constexpr int kDabMethodCount = 20;

// The table index of a dab type's method object (0..19), -1 for the computed dabs and unknown types.
int dab_method_index(int32_t dab_type);
// The engine's table of the 20 method objects, in the order of dab_method_index.
DabMethodObject** dab_method_table();
// The method object of a dab type, or null.
DabMethodObject* dab_method_for(int32_t dab_type);

// Makes the method object of the current variant's dab type the current dab object's method and lets it
// take up the variant: a stroke starts, or the brush is built, with the settings as they are now.
void take_current_dab_method_settings();
// The settings a dab of the variant's type is laid with: for dab types with a method object, those the
// object took at its last notice (taken now when it has none, when it is not the current dab object's
// method, or for a dab laid outside a stroke, place 0); for the computed dabs the variant itself.
const BrushVariant& dab_method_settings(const BrushVariant& live, uint32_t place);

#pragma once
// The brush lab's list of a variant's settings as parameters: which field each one is, its type, its
// range, whether it means something for the variant, and its two property flags. The randomizer and the
// transposer reach it through the variant parameter enumerator of the brush code.
#include <cstdint>

struct BrushVariant;
class EnumeratorValue;
class EnumeratorValueHandle;

constexpr int kVariantParameterCount = 59;

// What one parameter gives; every output may be null.
struct variant_parameter_outputs {
    EnumeratorValueHandle* value = nullptr;
    EnumeratorValueHandle* minimum = nullptr;
    EnumeratorValueHandle* maximum = nullptr;
    bool* applies = nullptr;    // the setting means something for this variant
    bool* randomized = nullptr; // the randomizer varies it (first property flag)
    bool* rebuilds = nullptr;   // a change builds the dab again (second property flag)
    const char** name = nullptr;
};

// False, nothing written, for an index outside 0 to kVariantParameterCount - 1.
bool enumerate_variant_parameter(const BrushVariant& variant, int index,
                                 const variant_parameter_outputs& out);
// Stores a value of the parameter's own type, limited to its range. False for an index out of range or a
// value of another type (nothing changed).
bool store_variant_parameter(BrushVariant& variant, int index, const EnumeratorValue& value);

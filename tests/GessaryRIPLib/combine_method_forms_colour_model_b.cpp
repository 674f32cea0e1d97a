// The colour-model methods' row forms, one group of the method rows test's table.
#include "combine_method_forms.h"

namespace method_forms {

std::vector<method> colour_model_methods_b() {
    namespace cm = color_model_targets;
    return {
        method_of<cm::Saturation, true>("saturation", 22),
        method_of<cm::Color>("color", 23),
        method_of<cm::Value>("value", 24),
    };
}

} // namespace method_forms

// The colour-model methods' row forms, one group of the method rows test's table.
#include "combine_method_forms.h"

namespace method_forms {

std::vector<method> colour_model_methods_a() {
    namespace cm = color_model_targets;
    return {
        method_of<cm::HlsColor>("hls_color", 2),
        method_of<cm::LightnessAsHue>("lightness_hue", 6),
        method_of<cm::Hue>("hue", 21),
    };
}

} // namespace method_forms

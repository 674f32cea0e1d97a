// The per-channel methods' row forms, one group of the method rows test's table.
#include "combine_method_forms.h"

namespace method_forms {

std::vector<method> per_channel_methods_b() {
    using namespace per_channel_targets;
    return {
        method_of<PerChannel<SoftLight>>("soft_light", 14),
        method_of<PerChannel<HardLight>>("hard_light", 15),
        method_of<PerChannel<Darken>>("darken", 17),
        method_of<PerChannel<Lighten>>("lighten", 18),
    };
}

} // namespace method_forms

// The per-channel methods' row forms, one group of the method rows test's table.
#include "combine_method_forms.h"

namespace method_forms {

std::vector<method> per_channel_methods_a() {
    using namespace per_channel_targets;
    return {
        method_of<PerChannel<Invert>>("invert", 3),
        method_of<PerChannel<Multiply>>("multiply", 4),
        method_of<PerChannel<Screen>>("screen", 12),
        method_of<PerChannel<Overlay>>("overlay", 13),
    };
}

} // namespace method_forms

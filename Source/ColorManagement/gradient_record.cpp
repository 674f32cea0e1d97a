#include "ColorManagement/gradient_record.h"

current_gradient_state current_gradient;

void reload_current_gradient(const std::string& name) {
    if (name != current_gradient.name) return;
    current_gradient.record = current_gradient.library_record;
    current_gradient.changed = true;
}

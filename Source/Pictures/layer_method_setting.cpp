#include "Pictures/layer_method_setting.h"

#include "AppShell/current_document.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"

namespace {
constexpr int16_t kMethodField = 187;
}

void set_current_layer_method(int16_t method) {
    canvas* doc = current_canvas;
    if (doc == nullptr || doc->current_layer == nullptr) return;
    doc->current_layer->composite_method = method;
    set_element_value(kMethodField, method, true);
}

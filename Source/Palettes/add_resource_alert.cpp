#include "Palettes/add_resource_alert.h"

#include <cstdio>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_resources.h"

void add_resource_error_text(int32_t error, uint32_t type, int16_t id, char* out, size_t size) {
    std::snprintf(out, size, "AddResource error %d\n type '%4c', id %d", int(error), int(type & 0xFF),
                  int(id));
}

bool add_resource_with_alert(Handle block, uint32_t type, int16_t id, ConstStringPtr name) {
    if (!block) return false;
    AddResource(block, type, id, name);
    if (get_resource_error() == noErr) return true;
    AddResource(block, type, id, nullptr);
    const OSErr error = get_resource_error();
    if (error == noErr) return true;
    char text[96];
    add_resource_error_text(error, type, id, text, sizeof text);
    show_text_alert(text);
    return false;
}

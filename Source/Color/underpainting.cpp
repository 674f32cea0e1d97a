#include "Color/underpainting.h"

underpainting_record* underpainting() {
    static underpainting_record record;
    return &record;
}

void reset_underpainting(underpainting_record*) {}
void apply_underpainting(underpainting_record*) {}

#include "Brushes/auto_clone.h"

int32_t run_auto_clone(const Rect*, Rect* changed, bool, int32_t) {
    if (changed != nullptr) *changed = Rect{0, 0, 0, 0};
    return 0;
}

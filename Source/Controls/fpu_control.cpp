#include "Controls/fpu_control.h"

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__)
uint32_t get_fpu_control() {
    uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void set_fpu_control(uint32_t control_word) {
    uint16_t cw = static_cast<uint16_t>(control_word);
    __asm__ volatile("fldcw %0" : : "m"(cw));
}
#else
// Other processors keep their floating-point exceptions masked by default; there is no x87 word.
uint32_t get_fpu_control() {
    return 0x027F;
}
void set_fpu_control(uint32_t control_word) {
    (void)control_word;
}
#endif

void no_action(void*) {}
void no_action() {}

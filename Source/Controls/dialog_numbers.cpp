#include "Controls/dialog_numbers.h"

int32_t whole_number_in_field(const unsigned char* text, int max_digits) {
    int i = 1;
    const int end = text[0] + 1;
    while (i < end && text[i] == ' ')
        ++i;
    int32_t value = 0;
    int digits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (digits == max_digits) return -1;
        value = value * 10 + (text[i] - '0');
    }
    while (i < end && text[i] == ' ')
        ++i;
    return digits > 0 && i == end ? value : -1;
}

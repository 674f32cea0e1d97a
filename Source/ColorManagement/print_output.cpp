#include "ColorManagement/print_output.h"

#include "Controls/alerts.h"

namespace {
constexpr int16_t kCannotPrint = 88;
} // namespace

// There is no printing layer on this system yet: every request is refused with its message.
int16_t print_page_setup(bool show) {
    (void)show;
    report_error(kCannotPrint);
    return kCannotPrint;
}

void print_document(bool first) {
    (void)first;
}

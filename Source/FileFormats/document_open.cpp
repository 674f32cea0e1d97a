#include "FileFormats/document_open.h"

namespace {
std::vector<FSSpec>& requests() {
    static std::vector<FSSpec> list;
    return list;
}
} // namespace

bool open_document_file(const FSSpec& spec, int16_t open_option, int16_t flag1, int16_t flag2) {
    (void)open_option;
    (void)flag1;
    (void)flag2;
    requests().push_back(spec);
    // No document reader is installed yet, so nothing opens.
    return false;
}

const std::vector<FSSpec>& requested_documents() { return requests(); }
int16_t saved_open_option() { return 0; }

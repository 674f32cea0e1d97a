#include "Controls/script_selector.h"

#include <cstring>

#include "Scripts/script_chooser.h"

void CScriptSelector::RebuildList() {
    names.clear();
    for (const script_choice& c : stored_scripts()) {
        row_name row{};
        std::memcpy(row.text, c.name, sizeof row.text);
        names.push_back(row);
    }
    ++rebuilds;
}

void CScriptSelector::GetName(int32_t row, unsigned char* out) const {
    out[0] = 0;
    if (row < 0 || row >= Count()) return;
    const row_name& n = names[static_cast<size_t>(row)];
    std::memcpy(out, n.text, static_cast<size_t>(n.text[0]) + 1);
}

CScriptSelector* get_script_selector() {
    // Lives to the end of the program, like the other selectors.
    static CScriptSelector* selector = [] {
        auto* s = new CScriptSelector;
        s->RebuildList();
        return s;
    }();
    return selector;
}

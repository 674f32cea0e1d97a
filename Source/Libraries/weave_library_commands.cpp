// The weave commands of File > Libraries > Weaves: Open Library opens a weave library chosen in the kind's
// open dialog; Edit Weave makes the current weave editable; Get Weave Color Set makes a new colour set of
// the weave's colours, one swatch each; Put Color Set In Weave gives the weave the colour set's colours,
// thread for thread; Save Weave names the weave in dialog 49 and stores it in the library. Without a weave a
// message asks for one.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Color/color_set_edit.h"
#include "Color/current_color_set.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/weave_library.h"
#include "Libraries/weave_state.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t kNoWeaveChosen = 638, kColorSetEmpty = 640, kWeaveLibraryMissing = 313,
                  kWeaveNotStored = 19;
constexpr int16_t kSaveWeaveDialog = 49, kSaveWeaveNameItem = 3;

const weave_record* weave_or_message() {
    const weave_record* weave = current_weave();
    if (!weave) report_error(kNoWeaveChosen);
    return weave;
}

void redraw_weave_elements() {
    for (int16_t element : {kElementWeavePreview, kElementWeaveRows, kElementWeaveColumns,
                            kElementCurrentWeave, kElementFillPreview})
        redraw_element(element, false);
}

} // namespace

void save_weave() {
    if (!weave_or_message()) return;
    if (weave_library_refnum() < 0) {
        report_error(kWeaveLibraryMissing);
        return;
    }
    Str255 name{};
    std::memcpy(name, current_weave_name(), size_t(current_weave_name()[0]) + 1);
    if (!run_library_item_name_dialog(kSaveWeaveDialog, kSaveWeaveNameItem, name)) return;
    if (!store_current_weave(name)) {
        report_error(kWeaveNotStored);
        return;
    }
    weave_made = 0;
    set_command_enabled(command_group_weave_made, 0);
    reload_weave_selector();
    redraw_element(kElementWeaveName, false);
}

void open_weave_library_command() {
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    if (choose_library_file(library_kind_weave, &volume, &folder, name))
        (void)open_weave_library(name, volume, folder);
}

void edit_weave() {
    if (!weave_or_message()) return;
    set_current_weave_editable(true);
    redraw_weave_elements();
}

void get_weave_color_set() {
    const weave_record* weave = weave_or_message();
    if (!weave || !new_color_set()) return;
    for (size_t i = 0; i < weave->colors.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Thread %zu", i + 1);
        Str255 name{};
        set_pstring(name, text);
        add_named_color_to_color_set(weave->colors[i], name);
    }
    fit_color_set_layout_to_count();
}

void put_color_set_in_weave() {
    if (!weave_or_message()) return;
    const color_set_block set = current_color_set(0);
    std::vector<uint32_t> colors;
    for (int32_t i = 0; i < set.count && int32_t(colors.size()) < kWeaveMostColors; ++i) {
        color_set_entry entry;
        if (color_set_entry_at(i, &entry)) colors.push_back(entry.color & 0x00FFFFFFu);
    }
    if (colors.empty()) {
        report_error(kColorSetEmpty);
        return;
    }
    set_current_weave_colors(colors);
    weave_made = 1;
    set_command_enabled(command_group_weave_made, 1);
    redraw_weave_elements();
}

/*
 * Answers modal dialogs from one queue of prepared hits: queue_dialog_hit fills it and
 * modal_dialog_hit takes from it, writing any text a hit carries into the open dialog. The queue
 * belongs to no dialog, so leftover hits go to the next one unless clear_dialog_hits runs first.
 * Closing a dialog keeps a copy of its final state by id, readable after its memory is freed.
 */
#include "Platform/DAR32_14/dar_modal_dialogs.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

std::deque<PreparedDialogHit>& hits() {
    static std::deque<PreparedDialogHit> queue;
    return queue;
}

int16_t g_last_id = 0;
std::vector<modal_dialog>& closed() {
    static std::vector<modal_dialog> last_of_each_id;
    return last_of_each_id;
}
uint32_t g_opened = 0;

bool valid_item(int16_t item) {
    return item >= 1 && item <= kModalDialogItems;
}

void copy_pstring(StringPtr to, ConstStringPtr from) {
    // The length byte goes along with the text, so "OK" copies 3 bytes and the longest text 256.
    std::memcpy(to, from, static_cast<size_t>(from[0]) + 1);
}

} // namespace

modal_dialog* open_modal_dialog(int16_t id) {
    auto* d = reinterpret_cast<modal_dialog*>(alloc_ptr_clear(sizeof(modal_dialog)));
    if (d == nullptr) return nullptr;
    d->id = id;
    // The block starts zeroed, which would leave the items disabled and make modal_dialog_hit drop
    // their hits.
    std::fill(std::begin(d->enabled), std::end(d->enabled), uint8_t{1});
    g_last_id = id;
    ++g_opened;
    return d;
}

void close_modal_dialog(modal_dialog* dialog) {
    if (dialog != nullptr) {
        // The copy must be taken before free_ptr; closing the same id again overwrites its earlier
        // copy.
        auto same = std::find_if(closed().begin(), closed().end(),
                                 [dialog](const modal_dialog& d) { return d.id == dialog->id; });
        if (same != closed().end())
            *same = *dialog;
        else
            closed().push_back(*dialog);
    }
    free_ptr(reinterpret_cast<Ptr>(dialog));
}

void set_dialog_value(modal_dialog* dialog, int16_t item, int16_t value) {
    if (dialog != nullptr && valid_item(item)) dialog->values[item] = value;
}

int16_t get_dialog_value(const modal_dialog* dialog, int16_t item) {
    return dialog != nullptr && valid_item(item) ? dialog->values[item] : 0;
}

void set_dialog_text(modal_dialog* dialog, int16_t item, ConstStringPtr text) {
    if (dialog != nullptr && valid_item(item) && text != nullptr) copy_pstring(dialog->texts[item], text);
}

void get_dialog_text(const modal_dialog* dialog, int16_t item, StringPtr text) {
    text[0] = 0;
    if (dialog != nullptr && valid_item(item)) copy_pstring(text, dialog->texts[item]);
}

void set_dialog_enabled(modal_dialog* dialog, int16_t item, bool enabled) {
    if (dialog != nullptr && valid_item(item)) dialog->enabled[item] = enabled ? 1 : 0;
}

// Hits that do not apply are used up, not kept: with item 3 disabled, queued hits 3 and 1 return 1
// and both are gone. A null dialog drains the queue.
int16_t modal_dialog_hit(modal_dialog* dialog) {
    while (!hits().empty()) {
        PreparedDialogHit hit = hits().front();
        hits().pop_front();
        if (dialog == nullptr || !valid_item(hit.item) || !dialog->enabled[hit.item]) continue;
        if (hit.with_text) {
            Str255& t = dialog->texts[hit.item];
            // A 300-character text is cut to 255, the most a length byte can count.
            const size_t n = std::min<size_t>(hit.text.size(), 255);
            t[0] = static_cast<unsigned char>(n);
            std::memcpy(t + 1, hit.text.data(), n);
        }
        return hit.item;
    }
    return kModalDialogCancel;
}

void queue_dialog_hit(const PreparedDialogHit& hit) {
    hits().push_back(hit);
}

void clear_dialog_hits() {
    hits().clear();
}

int16_t last_modal_dialog_id() {
    return g_last_id;
}

uint32_t modal_dialogs_opened() {
    return g_opened;
}

modal_dialog last_closed_modal_dialog(int16_t id) {
    for (const modal_dialog& d : closed())
        if (d.id == id) return d;
    return modal_dialog{};
}

/*
 * Keeps one folder location per kind of file dialog in an array of slots, and carries most of the
 * slots between runs in a fixed-size resource record where each folder is a 256-byte path field.
 * Load turns the paths into locations and Save turns them back; both walk the same table of
 * offsets, so the layout is stated once. The functions at the end pass a folder between a slot and
 * the window layer's default-folder variables. SetInitialFolder and InitDefaults belong before
 * Load, which copies slot 0 into an empty slot 5 and may replace the colour-set default.
 */
#include "FileFormats/saved_sf_state.h"

#include <cstring>

#include "Base/byte_fields.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr ResType kSVSF = four_cc("SVSF");
constexpr int32_t kPathField = 256;

SavedSFState*& instance_pointer() {
    static SavedSFState* state = nullptr;
    return state;
}

// Stored offsets of the slots; slots 0, 8, 9 and 10 are not stored.
struct stored_slot {
    int16_t slot;
    int32_t offset;
};
// The last field ends at 6148 + 256 = 6404, exactly the record size, so a further field needs a
// larger record. Bytes 516 to 771 and 2052 to 3587 belong to no slot, and Save leaves them as they
// were in an existing record.
constexpr stored_slot kStoredSlots[] = {
    {1, 4},     {2, 260},   {5, 772},   {6, 1028},  {7, 1284},  {3, 1540},
    {4, 1796},  {11, 3588}, {12, 3844}, {13, 4100}, {14, 4356}, {15, 4612},
    {16, 4868}, {17, 5124}, {18, 5380}, {19, 5636}, {20, 5892}, {21, 6148},
};

// Library kinds 1 to 10 and their slots.
constexpr int16_t kLibrarySlots[11] = {-1, 19, 6, 16, 7, 18, 9, 8, 10, 20, 17};

} // namespace

SavedSFState& SavedSFState::Instance() {
    SavedSFState*& state = instance_pointer();
    if (!state) state = new SavedSFState;
    return *state;
}

void SavedSFState::DeleteInstance() {
    delete instance_pointer();
    // Cleared so that a later Instance() builds a new, empty state instead of returning the
    // deleted one.
    instance_pointer() = nullptr;
}

void SavedSFState::SetInitialFolder(int16_t negated_volume, int32_t folder_id) {
    slots_[sf_slot_default] = folder_location{folder_id, negated_volume};
}

void SavedSFState::InitDefaults() {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->IsInitialised()) return;
    int16_t volume = contents->GetDialogFolderVolume();
    int32_t folder = contents->GetDialogFolderDirID();
    if (volume == -1 && folder == -1) return;
    slots_[sf_slot_color_sets] = folder_location{folder, static_cast<int16_t>(-volume)};
}

folder_location* SavedSFState::Slot(int16_t n) {
    return n >= 0 && n < sf_slot_count ? &slots_[n] : nullptr;
}

folder_location* SavedSFState::GetLibraryFolder(int16_t library_kind) {
    if (library_kind < 1 || library_kind > 10) return nullptr;
    // The range check also keeps the -1 at index 0 from being used as a slot. Kinds 6, 7 and 8 map
    // to slots 9, 8 and 10, which are not stored, so their folders last only for the run.
    return &slots_[kLibrarySlots[library_kind]];
}

void SavedSFState::Load() {
    Handle h = get_current_file_resource(kSVSF, 0);
    if (h) {
        int32_t size = get_handle_size(h);
        const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
        // The size test comes first because the magic takes four bytes to read.
        if (size < 4 || be_get32(bytes) != kSavedSFMagic) {
            delete_resource(h);
            h = nullptr;
        } else {
            for (const stored_slot& s : kStoredSlots) {
                // A short record only fills the slots it holds whole.
                if (s.offset + kPathField > size) continue;
                unsigned char path[kPathField];
                std::memcpy(path, bytes + s.offset, kPathField);
                // The colour-set folder keeps its default when nothing was stored.
                if (s.slot == sf_slot_color_sets && path[0] == 0) continue;
                folder_location location{};
                // A path that no longer leads to a folder empties the slot, and volume 0 then
                // counts as no folder.
                if (folder_path_to_location(&location, path) != 0) location = folder_location{};
                slots_[s.slot] = location;
            }
            release_resource(h);
        }
    }
    // Runs with or without a record, so slot 5 falls back to the initial folder on a first run
    // too.
    if (slots_[sf_slot_kept5].negated_volume == 0) slots_[sf_slot_kept5] = slots_[sf_slot_default];
}

void SavedSFState::Save() {
    Handle h = get_current_file_resource(kSVSF, 0);
    if (!h) {
        h = NewHandleClear(kSavedSFRecordSize);
        if (!h) return;
        unsigned char name[16];
        name[0] = 14;
        std::memcpy(name + 1, "Saved SF State", 14);
        AddResource(h, kSVSF, 0, name);
        if (get_resource_error() != noErr) {
            free_handle(h);
            return;
        }
    } else if (get_handle_size(h) != kSavedSFRecordSize) {
        int32_t old_size = get_handle_size(h);
        if (!set_handle_size(h, kSavedSFRecordSize)) {
            release_resource(h);
            return;
        }
        // Only the grown part is cleared; without this the bytes between the fields would hold
        // whatever the memory held.
        if (old_size < kSavedSFRecordSize)
            std::memset(reinterpret_cast<uint8_t*>(*h) + old_size, 0, size_t(kSavedSFRecordSize - old_size));
    }
    auto* bytes = reinterpret_cast<uint8_t*>(*h);
    be_put32(bytes, kSavedSFMagic);
    for (const stored_slot& s : kStoredSlots) {
        // Clearing the whole field first removes the tail of a longer path saved earlier.
        std::memset(bytes + s.offset, 0, kPathField);
        location_to_folder_path(&slots_[s.slot], bytes + s.offset);
    }
    mark_resource_changed(h);
    write_resource(h);
    release_resource(h);
}

void get_last_file_folder(int16_t* negated_volume, int32_t* folder_id) {
    *negated_volume = dialog_default_volume;
    *folder_id = dialog_default_folder_id;
}

void set_last_file_folder(int16_t negated_volume, int32_t folder_id) {
    dialog_default_volume = negated_volume;
    dialog_default_folder_id = folder_id;
}

void last_file_folder_from_slot(const folder_location& slot) {
    // An empty slot leaves the last file folder alone, so the dialog opens where the previous one
    // ended.
    if (slot.negated_volume != 0) set_last_file_folder(slot.negated_volume, slot.folder_id);
}

void last_file_folder_to_slot(folder_location& slot) {
    get_last_file_folder(&slot.negated_volume, &slot.folder_id);
}

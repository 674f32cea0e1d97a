// Stored formulas. In memory (after the resource layer's swap by type) the block is: the count n (16 bits)
// at 0, then 46 bytes a token at 2 + 46 k: two link words (meaningless), the selected flag, the palette
// list, the code and value (16 bits each), and a 32-byte field with the length-prefixed name.
#include "Color/colour_formula_store.h"

#include <algorithm>
#include <cstring>

#include "Color/colour_formula_history.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_step.h"
#include "Controls/named_resources.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace formula_storing {

constexpr int16_t kNameDialog = 187;
constexpr int16_t kNameItem = 3;
constexpr int16_t kReplaceAlert = 188;
constexpr int16_t kProposedName = 6; // of string list 1

// Offsets within one token. The name's 32 bytes at 14 end at 46, the token size; the code of token
// 2 is at 2 + 46 * 2 + 10 = 104 in the block.
constexpr int32_t kSelectedAt = 8, kListAt = 9, kCodeAt = 10, kValueAt = 12, kNameAt = 14;

// Called after each successful load; null means nobody is told.
void (*formula_changed)() = nullptr;

int16_t support_file() {
    ContentsManager* contents = ContentsManager::Instance();
    // Without a contents manager the result is -1, which stored_formula_names takes as having no
    // file.
    return contents != nullptr ? contents->supportFile.GetRefNum() : int16_t(-1);
}

// Copying the bytes works at any alignment; the value is taken in the machine's own byte order.
int16_t read16(const uint8_t* p) {
    int16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

void write16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}

// Byte by byte with the bytes as signed values; a prefix sorts first.
bool name_before(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    // Bytes from 0x80 up count as negative and sort before ASCII: 0xE9 is -23 and comes before A,
    // which is 65.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return int8_t(a[i]) < int8_t(b[i]);
    return a.size() < b.size();
}

} // namespace formula_storing

using namespace formula_storing;

void set_formula_changed_proc(void (*proc)()) {
    formula_changed = proc;
}

std::vector<uint8_t> stored_formula_bytes(const list_node* formula) {
    // The count field is a signed 16-bit value and read_stored_formula refuses negative counts, so
    // a longer formula is cut at 32767 tokens.
    const uint32_t count = std::min<uint32_t>(list_count(formula), INT16_MAX);
    // The zero fill leaves the link words 0, so no memory addresses reach the stored block.
    std::vector<uint8_t> bytes(2 + size_t(kStoredTokenSize) * count, 0);
    write16(bytes.data(), int16_t(count));
    uint8_t* at = bytes.data() + 2;
    uint32_t written = 0;
    for (const list_node* n = formula->next; n != formula && written < count; n = n->next, ++written) {
        const auto* token = reinterpret_cast<const formula_token*>(n);
        at[kSelectedAt] = token->selected;
        at[kListAt] = token->list;
        write16(at + kCodeAt, token->code);
        write16(at + kValueAt, token->value);
        std::memcpy(at + kNameAt, token->name, kFormulaNameBytes);
        // The length byte shares the 32-byte field with the text, so at most 31 characters fit; a
        // length of 40 is stored as 31.
        at[kNameAt] = std::min<uint8_t>(token->name[0], kFormulaNameBytes - 1);
        at += kStoredTokenSize;
    }
    return bytes;
}

// The list must already be initialised; tokens are added after those it holds. A refused block
// adds nothing, but when memory runs short the tokens read so far stay and the result is still
// true.
bool read_stored_formula(const uint8_t* bytes, int32_t size, list_node* into) {
    if (!bytes || size < 2) return false;
    const int16_t n = read16(bytes);
    // The count must be whole and every token it counts present.
    if (n < 0 || int64_t(size) < 2 + int64_t(kStoredTokenSize) * n) return false;
    for (int16_t k = 0; k < n; ++k) {
        const uint8_t* at = bytes + 2 + int32_t(kStoredTokenSize) * k;
        formula_token token{};
        // The stored flag is not read, so loaded tokens start unselected.
        token.selected = 0;
        // List numbers above 4 become 4.
        token.list = std::min<uint8_t>(at[kListAt], 4);
        token.code = read16(at + kCodeAt);
        token.value = read16(at + kValueAt);
        std::memcpy(token.name, at + kNameAt, kFormulaNameBytes);
        token.name[0] = std::min<uint8_t>(token.name[0], kFormulaNameBytes - 1);
        if (!append_formula_token(into, &token)) break;
    }
    return true;
}

bool save_formula() {
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kProposedName);
    if (!run_name_dialog(kNameDialog, kNameItem, name, 255)) return false;
    // The dialog accepts up to 255 characters; lowering the length byte is enough to shorten the
    // name.
    name[0] = std::min<uint8_t>(name[0], kLongestPresetName);
    const std::vector<uint8_t> bytes = stored_formula_bytes(current_formula());
    // The block is requested with exactly the size of the bytes, which the first callback then
    // copies in. The second callback supplies an id when one is asked for.
    return save_named_resource(
        kStoredFormulaType, name, support_file(), int32_t(bytes.size()),
        [&](Handle block) { std::memcpy(*block, bytes.data(), bytes.size()); }, kReplaceAlert,
        [] { return get_unique_resource_id(kStoredFormulaType); });
}

bool load_formula(ConstStringPtr name) {
    // Tokens are read into a local list first, so a failed load leaves the formula and the history
    // untouched.
    list_node loaded;
    list_init(&loaded);
    const bool found = with_named_resource(
        kStoredFormulaType, name, support_file(),
        [&](const uint8_t* bytes, int32_t size) { return read_stored_formula(bytes, size, &loaded); });
    if (!found) {
        free_formula_tokens(&loaded);
        return false;
    }
    // The push copies the current formula and must come before the clear. Resetting the cursor
    // afterwards makes the replaced formula the first one recalled, provided it was not empty.
    push_formula_history();
    clear_formula();
    reset_formula_history_cursor();
    // The nodes are moved, not copied, so this step cannot run out of memory, and the local head
    // is empty when it goes out of scope.
    while (!list_is_empty(&loaded)) {
        list_node* n = loaded.next;
        list_remove(n);
        list_insert_after(current_formula()->prev, n);
    }
    if (formula_changed) formula_changed();
    return true;
}

std::vector<std::string> stored_formula_names() {
    std::vector<std::string> names;
    const int16_t file = support_file();
    if (file < 0) return names;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // Only names are wanted, so resource data need not be read in. This setting and the current
    // file outlast the call, so the loop leaves by break and both are restored below.
    set_resource_load(false);
    const int16_t count = count_current_file_resources(kStoredFormulaType);
    // Resource indexes start at 1.
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(kStoredFormulaType, i);
        if (!h) break;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        if (get_resource_info(h, &id, &type, name)) names.push_back(pstring_text(name));
        release_resource(h);
    }
    set_resource_load(true);
    set_current_resource_file(saved);
    std::sort(names.begin(), names.end(), name_before);
    return names;
}

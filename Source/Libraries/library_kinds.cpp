/*
 * Holds two parallel tables for the ten library kinds, constant facts in one and replaceable
 * function pointers in the other, both indexed by kind number minus one. Lookups take a kind
 * number and answer one outside 1..10 with null, zero or an empty record, so callers can pass an
 * unchecked number. The facts are fixed at compile time, while a row of services can be replaced
 * as a whole at run time. The label and default name functions combine the facts with texts
 * fetched from string lists.
 */
#include "Libraries/library_kinds.h"

#include <cstring>
#include <string>

#include "ColorManagement/gradient_library.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Libraries/gradient_script_commands.h"
#include "Libraries/image_portfolio.h"
#include "Libraries/image_selector.h"
#include "Libraries/material_library_startup.h"
#include "Libraries/nozzle_library.h"
#include "Libraries/paper_commands.h"
#include "Libraries/paper_library.h"
#include "Libraries/pattern_library.h"
#include "Libraries/weave_library.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_palette_controls.h"
#include "Selections/path_library_places.h"

namespace {

constexpr int16_t kUntitled = 6;
constexpr uint16_t kPathLibraryChangeOpcode = 238, kPortfolioChangeOpcode = 102, kWeavingOpcode = 108,
                   kPatternChangeOpcode = 163, kNozzleChangeOpcode = 162;
constexpr int16_t kShellTexts = kLibraryKindTexts, kMessages = kMessageList;

using enum library_storage;

// The position of a row is its kind number minus one, and library_kind_of indexes by that without
// comparing the kind field. A row put in the middle would therefore shift the kinds after it, so a
// new kind goes at the end with the next number. The values are positional and follow the member
// order of library_kind_record and its two nested structs.
constexpr library_kind_record kKinds[] = {
    {library_kind_paper,
     "paper",
     resource_file,
     four_cc("FSPG"),
     four_cc("FSPP"),
     0,
     ".PAP",
     4,
     kElementCurrentPaper,
     opcode_texture,
     false,
     {148, 141, 126, 76, 127, 151, kShellTexts, 36},
     {four_cc("FSPI"), false, true, 0, false}},
    {library_kind_selection_path,
     "selection path",
     resource_file,
     four_cc("FSKT"),
     four_cc("FSPF"),
     0,
     ".FRS",
     6,
     0,
     kPathLibraryChangeOpcode,
     true,
     {149, 142, 130, 81, 131, 150, kMessages, 289},
     {}},
    {library_kind_look,
     "look",
     resource_file,
     four_cc("BLKS"),
     four_cc("FSBL"),
     four_cc("PPRE"),
     ".BLK",
     0,
     kElementCurrentBrushLook,
     0,
     false,
     {143, 204, 200, 80, 202, 206, kShellTexts, 25},
     {four_cc("PICT"), false, false, four_cc("BLKC"), true}},
    {library_kind_script,
     "script",
     script_file,
     four_cc("RECS"),
     four_cc("P4SD"),
     four_cc("FSSE"),
     ".SSD",
     0,
     kElementCurrentScript,
     0,
     true,
     {151, 205, 201, 84, 203, 207, kShellTexts, 28},
     {four_cc("SESP"), true, false, four_cc("RECC"), true}},
    {library_kind_image_portfolio,
     "image portfolio",
     block_file,
     four_cc("PICT"),
     four_cc("PICD"),
     0,
     ".POR",
     27,
     kElementCurrentImage,
     kPortfolioChangeOpcode,
     true,
     {144, 237, 235, 82, 236, 238, kMessages, 233},
     {}},
    {library_kind_gradient,
     "gradient",
     resource_file,
     four_cc("FSRA"),
     four_cc("FSGZ"),
     four_cc("PPRE"),
     ".GRD",
     0,
     kElementCurrentGrad,
     kGradationOpcode,
     false,
     {145, 323, 320, 77, 317, 326, kShellTexts, 27},
     {four_cc("FSRI"), false, false, 0, false}},
    {library_kind_weave,
     "weave",
     resource_file,
     four_cc("WEAV"),
     four_cc("FSWZ"),
     four_cc("PPRE"),
     ".WEV",
     44,
     kElementCurrentWeave,
     kWeavingOpcode,
     false,
     {152, 322, 319, 79, 316, 325, kShellTexts, 26},
     {four_cc("FSWI"), false, false, 0, false}},
    {library_kind_lighting,
     "lighting",
     resource_file,
     four_cc("LITE"),
     four_cc("FSLZ"),
     four_cc("PPRE"),
     ".LIT",
     0,
     0,
     0,
     true,
     {146, 321, 318, 83, 315, 324, 0, 0},
     {four_cc("LITP"), false, false, 0, false}},
    {library_kind_pattern,
     "pattern",
     block_file,
     four_cc("PICT"),
     four_cc("PATL"),
     0,
     ".PTL",
     40,
     kElementCurrentPattern,
     kPatternChangeOpcode,
     false,
     {150, 489, 485, 78, 487, 491, kMessages, 358},
     {}},
    {library_kind_nozzle,
     "nozzle",
     block_file,
     four_cc("PICT"),
     four_cc("NOZL"),
     0,
     ".NZL",
     42,
     kElementCurrentNozzle,
     kNozzleChangeOpcode,
     true,
     {147, 490, 486, 85, 488, 492, kShellTexts, 29},
     {}},
};
// The same count is written out as the size of g_services and as the upper bound in the three
// functions that test 1..10, so a new row means changing those too.
static_assert(std::size(kKinds) == 10);
// The paper library's own facts are the paper row's.
static_assert(kKinds[0].kind == kPaperLibraryFacts.kind &&
              kKinds[0].file_type == kPaperLibraryFacts.file_type &&
              kKinds[0].item_type == kPaperLibraryFacts.item_type &&
              kKinds[0].companions.companion == kPaperLibraryFacts.icon_type);

library_file* portfolio_of(PortfolioDataFile* item) {
    return item != nullptr ? item->GetLibrary() : nullptr;
}

// A stored script's preview, 16 or 32 bits a pixel, as 32-bit pixels; the resource itself is left alone.
Handle script_preview_pixels(Handle preview) {
    // A null handle and a handle whose data is gone both count as size 0 and give null. The
    // converter receives the copy, so the caller's resource keeps its pixels whatever happens to
    // the argument.
    const int32_t size = preview && *preview ? get_handle_size(preview) : 0;
    Handle copy = size > 0 ? NewHandle(size) : nullptr;
    if (!copy) return nullptr;
    std::memcpy(*copy, *preview, size_t(size));
    return convert_preview_to_32_bits(copy);
}

// Rows stand in the order of kKinds, and the unnamed values follow the member order of
// library_kind_services. An empty row has every pointer null until set_library_kind_services fills
// it. The lambdas fit functions with another parameter or a result to the plain pointer types.
library_kind_services g_services[10] = {
    {open_paper_library, choose_paper, reload_paper_selector, refresh_paper_icons, working_paper_library_file,
     nullptr, nullptr, open_paper_library_at_start},
    {.open = open_path_library, .picture_pixels = make_path_icon_block},
    {},
    {.reload_selector = refresh_script_selector, .picture_pixels = script_preview_pixels},
    {open_image_portfolio_library, set_current_image, reload_image_selector, nullptr, nullptr,
     [] { return portfolio_of(ContentsManager::Instance()->imagePortfolio); }},
    {open_gradient_library, [](ConstStringPtr item) { select_gradient(pstring_text(item)); },
     reload_gradient_selector, nullptr, [] { return gradient_library.file; }, nullptr},
    {open_weave_library, [](ConstStringPtr item) { (void)select_weave_by_name(item); }, reload_weave_selector,
     nullptr, weave_library_refnum, nullptr, nullptr, open_weave_library_at_start},
    {},
    {open_pattern_library, [](ConstStringPtr item) { (void)select_pattern_by_name(item); },
     reload_pattern_selector, nullptr, nullptr, pattern_library_file, nullptr, open_pattern_library_at_start},
    {open_nozzle_library_and_selector, [](ConstStringPtr item) { (void)select_nozzle_by_name(item); },
     reload_nozzle_selector, nullptr, nullptr, nozzle_library_file},
};

// Lookups return a reference, so the empty record for unknown kinds needs static lifetime.
const library_kind_services kNoServices{};

} // namespace

std::span<const library_kind_record> library_kinds() {
    return kKinds;
}

// Kind 9 gives kKinds[8], the pattern row; 0 and 11 give null.
const library_kind_record* library_kind_of(int16_t kind) {
    return kind >= 1 && kind <= 10 ? &kKinds[kind - 1] : nullptr;
}

// The reference leads to the live row, so a caller that holds on to it sees services installed
// later.
const library_kind_services& library_kind_services_of(int16_t kind) {
    return kind >= 1 && kind <= 10 ? g_services[kind - 1] : kNoServices;
}

// The whole row is replaced. To change one pointer, copy the present row, set that member and pass
// the copy, or the others become null.
void set_library_kind_services(int16_t kind, const library_kind_services& services) {
    if (kind >= 1 && kind <= 10) g_services[kind - 1] = services;
}

OSType library_file_type(int16_t kind) {
    const library_kind_record* record = library_kind_of(kind);
    return record != nullptr ? record->file_type : 0;
}

void get_library_kind_label(int16_t kind, StringPtr text) {
    text[0] = 0;
    // These two numbers have no row in the table, so they are answered before the lookup.
    if (kind == 11 || kind == 12) {
        get_indexed_pstring(text, kLibraryKindTexts, int16_t(kind == 11 ? 135 : 136));
        return;
    }
    const library_kind_record* record = library_kind_of(kind);
    // A row with label_list 0 leaves the empty text set at the start.
    if (record != nullptr && record->texts.label_list != 0)
        get_indexed_pstring(text, record->texts.label_list, record->texts.label_item);
}

void new_library_default_name(int16_t kind, StringPtr name) {
    // An unknown kind keeps this bare name, without an extension.
    get_indexed_pstring(name, kMessageList, kUntitled);
    const library_kind_record* record = library_kind_of(kind);
    if (record == nullptr) return;
    const size_t extension = std::strlen(record->extension);
    // The length byte of a Pascal string holds at most 255, so a name that would outgrow it stays
    // without its extension. The caller's buffer needs room for 256 bytes.
    if (name[0] + extension > 255) return;
    // The old length says where the extension goes, so the length byte is raised only after the
    // copy: 8 characters and ".PAP" are joined at byte 9 and give a length of 12.
    std::memcpy(name + 1 + name[0], record->extension, extension);
    name[0] = static_cast<unsigned char>(name[0] + extension);
}

/*
 * Stores, reads back and carries out the commands behind custom palette buttons. A command is
 * saved as text lines headed by its class key; read_command looks the key up in the factory table,
 * makes the object and lets it read the rest, each class taking its base's lines before its own.
 * Running a library command makes the named library current where that kind is supported, then
 * picks the item by name, while menu commands go to the named dispatcher. The current libraries,
 * selectors and script storage are shared by the whole program, so a run changes them for
 * everyone.
 */
#include "Palettes/custom_palette_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/current_variant.h"
#include "Brushes/look_library.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/gradient_record.h"
#include "CommandRegistry/menu_item_links.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/contents_manager.h"
#include "Controls/current_script_library.h"
#include "Controls/drop_down_list.h"
#include "Controls/element_ids.h"
#include "Controls/script_selector.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Libraries/paper_selector.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_library.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"

namespace {

constexpr size_t kTextField = 63;    // characters of a 64-byte length-prefixed field
constexpr size_t kLongestLine = 255; // a text line of a command
constexpr int kMostSubFolders = 199;
constexpr uint32_t kSearchOption = 0x10000;
constexpr int kUserFolder = 2;
constexpr int kApplicationFolder = 0;

// The length byte is not written: reading gets the length back from the line itself, so the line
// end is what closes the text.
void write_text(std::ostream& out, const unsigned char* text) {
    out.write(reinterpret_cast<const char*>(text + 1), text[0]);
    out << '\n';
    out.flush();
}

// One line of at most 255 characters (a carriage return before the line end is dropped), cut to fit
// the field; false when the stream failed or the line is longer.
bool read_text_line(std::istream& in, unsigned char* out) {
    std::string line;
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Two limits apply: a line of 64 to 255 characters is accepted and shortened to the field,
    // while one of 256 fails the whole command.
    if (line.size() > kLongestLine) return false;
    set_pstring(out, line, kTextField + 1);
    // A last line without a line end sets only the end-of-file state, which is not counted as a
    // failure here.
    return !in.fail() && !in.bad();
}

template <class T> CCommand* make() {
    // Gives null instead of throwing when memory runs out; read_command checks for that.
    return new (std::nothrow) T();
}

// These texts are both the factory's keys and the first line of each saved command, so changing
// one makes commands saved under the old text unreadable.
constexpr const char kBrushKey[] = "class Ombrant::Gessary::Commands::CCmdSetBrush";
constexpr const char kPaperKey[] = "class Ombrant::Gessary::Commands::CCmdSetPaper";
constexpr const char kPatternKey[] = "class Ombrant::Gessary::Commands::CCmdSetPattern";
constexpr const char kGradKey[] = "class Ombrant::Gessary::Commands::CCmdSetGrad";
constexpr const char kWeaveKey[] = "class Ombrant::Gessary::Commands::CCmdSetWeave";
constexpr const char kNozzleKey[] = "class Ombrant::Gessary::Commands::CCmdSetNozzle";
constexpr const char kLookKey[] = "class Ombrant::Gessary::Commands::CCmdSetBrushLook";
constexpr const char kScriptKey[] = "class Ombrant::Gessary::Commands::CCmdDoScript";
constexpr const char kMenuKey[] = "class Ombrant::Gessary::Commands::CCmdMenuCmd";

// Every key is known before the program's main begins.
const bool g_factory_filled = [] {
    // This runs during static initialisation, so the table is reached through its function, which
    // builds it on first use.
    auto& f = get_command_factory();
    f[kBrushKey] = make<CCmdSetBrush>;
    f[kPaperKey] = make<CCmdSetPaper>;
    f[kPatternKey] = make<CCmdSetPattern>;
    f[kGradKey] = make<CCmdSetGrad>;
    f[kWeaveKey] = make<CCmdSetWeave>;
    f[kNozzleKey] = make<CCmdSetNozzle>;
    f[kLookKey] = make<CCmdSetBrushLook>;
    f[kScriptKey] = make<CCmdDoScript>;
    f[kMenuKey] = make<CCmdMenuCmd>;
    return true;
}();

// The first three fields are the question and stay fixed through the recursion; volume, folder and
// type mean something only once found is true.
struct library_search {
    const OSType* types;
    int type_count;
    ConstStringPtr name;
    bool found = false;
    int16_t volume = 0;
    int32_t folder = 0;
    OSType type = 0;
};

// Depth first: the files of a folder before its sub-folders, the sub-folders in the order listed, at most
// 199 of them; a stop asked by the user ends the search.
void search_folder(library_search& s, int16_t volume, int32_t folder, bool descend) {
    if (s.found) return;
    std::vector<int32_t> sub_folders;
    for (int16_t index = 1;; ++index) {
        // A stop leaves found false, so to the caller it looks the same as a file that does not
        // exist.
        if (check_user_abort()) return;
        FolderEntry entry{};
        // Entries are numbered from 1, and the first index that yields no entry ends the listing.
        if (get_folder_entry_info_pb(volume, folder, index, &entry) != 0) break;
        if (entry.info.attributes & kFolderAttribute) {
            // Sub-folders are only noted here and entered after the listing, so a file in this
            // folder wins over one of the same name deeper down. Those past the limit are passed
            // over without an error.
            if (descend && int(sub_folders.size()) < kMostSubFolders) sub_folders.push_back(entry.info.dirID);
            continue;
        }
        for (int t = 0; t < s.type_count; ++t) {
            // Type and name must both match. With several types the first matching file in listing
            // order wins, whatever the place of its type in the list.
            if (entry.info.type != s.types[t] || !equal_pstrings(entry.name, s.name)) continue;
            s.found = true;
            s.volume = volume;
            s.folder = folder;
            s.type = entry.info.type;
            return;
        }
    }
    for (int32_t sub : sub_folders) {
        // Checked before each sub-folder, so a find or a stop deep in one branch also keeps its
        // siblings from being searched.
        if (s.found || check_user_abort()) return;
        search_folder(s, volume, sub, descend);
    }
}

} // namespace

// ---- Factory ----

std::map<std::string, command_maker>& get_command_factory() {
    // Built on the first call and never deleted, so it can be used in any order of static
    // initialisation and while the program shuts down.
    static auto* table = new std::map<std::string, command_maker>();
    return *table;
}

// The caller owns the returned command. Null means a missing, overlong or unknown key, no memory,
// or a body that could not be read; the stream is not rewound in any of these cases.
CCommand* read_command(std::istream& in) {
    (void)g_factory_filled;
    std::string line;
    if (!std::getline(in, line)) return nullptr;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine) return nullptr;
    auto& factory = get_command_factory();
    auto it = factory.find(line);
    if (it == factory.end()) return nullptr;
    CCommand* command = it->second();
    if (!command) return nullptr;
    // The key line is already consumed, so Read starts at the line after it. A command that fails
    // halfway may have some fields filled and is deleted, never handed out.
    if (!command->Read(in)) {
        delete command;
        return nullptr;
    }
    return command;
}

// ---- Library search ----

bool find_library_file_of_types(const OSType* types, int type_count, ConstStringPtr name, int16_t* volume,
                                int32_t* folder, OSType* found_type) {
    // The outputs are set even on failure: they then name the user folder, or are zero when the
    // contents manager is not ready. run_gradient_choice relies on this when its search finds
    // nothing.
    ContentsManager* contents = ContentsManager::Instance();
    const bool ready = contents && contents->IsInitialised();
    *volume = ready ? contents->GetFolderVolume(kUserFolder) : 0;
    *folder = ready ? contents->GetFolderDirID(kUserFolder) : 0;
    if (found_type) *found_type = 0;
    if (!ready || !name) return false;
    library_search s{types, type_count, name};
    // A library is looked for only where the program keeps libraries: the user folder and what lies
    // below it, then the top of the application folder; never the rest of the disk below the program.
    set_platform_flags(kSearchOption, kSearchOption, 0, 0);
    search_folder(s, *volume, *folder, true);
    // The application folder is tried only after the user folder, so a user's library hides one of
    // the same name there. Passing false keeps the search out of its sub-folders.
    if (!s.found)
        search_folder(s, contents->GetFolderVolume(kApplicationFolder),
                      contents->GetFolderDirID(kApplicationFolder), false);
    // The option is meant for this search alone and is cleared before the result is looked at, so
    // both outcomes leave it off.
    set_platform_flags(kSearchOption, 0, 0, 0);
    if (!s.found) return false;
    *volume = s.volume;
    *folder = s.folder;
    if (found_type) *found_type = s.type;
    return true;
}

bool find_library_file(OSType type, ConstStringPtr name, int16_t* volume, int32_t* folder) {
    return find_library_file_of_types(&type, 1, name, volume, folder, nullptr);
}

// ---- CCommand ----

void CCommand::Write(std::ostream& out) const {
    // ClassKey is virtual, so this base method writes the key of the actual class, the one
    // read_command needs to make the same class again.
    out << ClassKey() << '\n';
    out.flush();
}

// Nothing is read, because read_command has taken the key line to choose the class.
bool CCommand::Read(std::istream&) {
    return true;
}

// ---- CCustomPalCommand ----

CCustomPalCommand::CCustomPalCommand(ConstStringPtr name_text, ConstStringPtr label_text) {
    copy_pstring(name, name_text, kTextField + 1);
    copy_pstring(label, label_text, kTextField + 1);
}

CCustomPalCommand::~CCustomPalCommand() {
    // The icon belongs to the command, whether it was read from the stream or duplicated by
    // GetIcon.
    if (icon) free_handle(icon);
}

// The order of the lines is the file format and must match Read: key, icon block, name, label,
// cell. Column 2, row 0 and span 1 give the cell line "2*0*1".
void CCustomPalCommand::Write(std::ostream& out) const {
    CCommand::Write(out);
    write_icon_text(icon, out);
    write_text(out, name);
    write_text(out, label);
    out << column << '*' << row << '*' << span << '\n';
    out.flush();
}

bool CCustomPalCommand::Read(std::istream& in) {
    if (!CCommand::Read(in)) return false;
    // A block that says it has an icon but is damaged fails the command, rather than its pixel lines
    // being taken for the texts after it.
    const std::streampos start = in.tellg();
    // The first line is read to see which kind of block follows. Without an icon that line is the
    // whole block and stays consumed.
    std::string first;
    if (!std::getline(in, first)) return false;
    if (first.compare(0, 8, "Has Icon") == 0) {
        // read_icon_text needs the block from its first line, so the stream goes back to the
        // start; it must therefore be one that can seek.
        in.seekg(start);
        if (icon) free_handle(icon);
        icon = read_icon_text(in);
        if (!icon) return false;
    }
    if (in.fail() || in.bad()) return false;
    if (!read_text_line(in, name) || !read_text_line(in, label)) return false;
    std::string cell;
    if (!std::getline(in, cell)) return false;
    short c = 0, r = 0, s = 0;
    // All three numbers are needed: "2*0" gives two and fails. They go into locals first, so a bad
    // line leaves the cell fields untouched.
    if (std::sscanf(cell.c_str(), "%hd*%hd*%hd", &c, &r, &s) != 3) return false;
    column = c;
    row = r;
    span = s;
    return true;
}

// Most buttons need no link to the rest of the program; script and menu commands have their own
// versions of this pair.
void CCustomPalCommand::AttachControl(palette_obj*) {}
void CCustomPalCommand::DetachControl(palette_obj*) {}

// Falls back to the picture of the selector's item with this name. The result still belongs to the
// command, so callers must not free it; null means there is neither an own icon nor a matching
// picture.
pixel_handle CCustomPalCommand::GetIcon() {
    if (icon) return icon;
    CDropDownListControl* selector = GetSelector();
    if (!selector) return nullptr;
    for (int16_t n = 0; n < selector->Count(); ++n) {
        const unsigned char* item = selector->GetItemName(n);
        if (!item || !equal_pstrings(item, name)) continue;
        // A duplicate is kept, since the destructor frees the icon and the selector's own handle
        // must survive that. Later calls then return the duplicate without searching.
        if (pixel_handle data = selector->GetItemData(n)) icon = duplicate_handle(data);
        break;
    }
    return icon;
}

// ---- Library commands ----

CCustomPalLibCommand::CCustomPalLibCommand(ConstStringPtr library_name, ConstStringPtr name_text,
                                           ConstStringPtr label_text)
    : CCustomPalCommand(name_text, label_text) {
    copy_pstring(library, library_name, kTextField + 1);
}

void CCustomPalLibCommand::Write(std::ostream& out) const {
    CCustomPalCommand::Write(out);
    // The library comes after all the base lines; subclasses such as CCmdSetBrush append theirs
    // behind it, and Read follows the same order.
    write_text(out, library);
}

bool CCustomPalLibCommand::Read(std::istream& in) {
    return CCustomPalCommand::Read(in) && read_text_line(in, library);
}

CCmdSetBrush::CCmdSetBrush(ConstStringPtr library_name, ConstStringPtr category, ConstStringPtr label_text,
                           ConstStringPtr variant_name)
    : CCustomPalLibCommand(library_name, category, label_text) {
    // Null is refused, but an empty variant name is allowed: Run fills it in the first time it
    // succeeds. The category is kept in the base's name field.
    if (!variant_name) throw std::runtime_error("Bad Var Name");
    copy_pstring(variant, variant_name, kTextField + 1);
}

void CCmdSetBrush::Write(std::ostream& out) const {
    CCustomPalLibCommand::Write(out);
    write_text(out, variant);
}

bool CCmdSetBrush::Read(std::istream& in) {
    return CCustomPalLibCommand::Read(in) && read_text_line(in, variant);
}

bool CCmdSetBrush::Run() {
    Str255 category{}, chosen{};
    // Copies are passed on, so the command's own category and variant cannot be altered through
    // these arguments. Length plus one covers the length byte.
    std::memcpy(category, name, size_t(name[0]) + 1);
    std::memcpy(chosen, variant, size_t(variant[0]) + 1);
    if (!load_variant_by_names(library, category, chosen, true)) return false;
    // The tool changes only after the variant has loaded, so a failed button leaves the user's
    // tool as it was.
    select_tool(tool_kind_brush);
    // A command made without a variant takes the name of the one now current, as its label too,
    // and asks for that variant by name from then on.
    if (variant[0] == 0) {
        Str255 current{};
        if (current_variant_name(current)) {
            copy_pstring(variant, current, kTextField + 1);
            copy_pstring(label, current, kTextField + 1);
        }
    }
    return true;
}

CDropDownListControl* CCmdSetBrush::GetSelector() const {
    return get_brush_selector();
}

namespace {

constexpr OSType kGradientLibraryFileType = 0x4653475A; // 'FSGZ'
constexpr int16_t kSupportGradientItem = 17;

// The gradient library of that file name becomes the current one (unless it is already) and the gradient
// of that name is chosen in the selector; false when the library cannot be opened or has no such gradient.
bool run_gradient_choice(ConstStringPtr library, ConstStringPtr name) {
    if (!equal_pstrings(library, gradient_library.name)) {
        int16_t volume = 0;
        int32_t folder = 0;
        ContentsManager* contents = ContentsManager::Instance();
        Str255 support{};
        if (contents && contents->IsInitialised()) contents->GetItemName(support, kSupportGradientItem, 0);
        // The test for an empty support name keeps an empty library name from matching when the
        // contents manager gave no name.
        if (support[0] != 0 && equal_pstrings(library, support)) {
            // The program's own gradients lie in the support folder, where no library search looks.
            volume = contents->supportFile.GetVRefNum();
            folder = contents->supportFile.GetDirID();
        } else {
            (void)find_library_file(kGradientLibraryFileType, library, &volume, &folder);
        }
        if (!open_gradient_library(library, volume, folder)) return false;
        // The selector must list the new library's gradients before one of them can be chosen by
        // name below.
        reload_gradient_selector();
    }
    const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
    if (wanted == current_gradient.name) return true;
    select_gradient_in_selector(wanted);
    // The current gradient is compared again because the selection's outcome is not reported here;
    // a name the library lacks leaves another gradient current and gives false.
    return current_gradient.name == wanted;
}

} // namespace

// Of the material libraries looks, papers and gradients have a current library and an item by name in
// this program yet: the other commands answer that they could not be carried out.
bool CCustomPalMaterialCommand::Run() {
    if (Material() == CustomPalMaterial::look) return apply_look_by_names(library, name);
    if (Material() == CustomPalMaterial::gradient) return run_gradient_choice(library, name);
    if (Material() == CustomPalMaterial::paper) {
        int16_t volume = 0;
        int32_t folder = 0;
        // The working library needs no search; another is looked for among the library files.
        if (library[0] != 0 && !equal_pstrings(library, current_paper_grain.library_name) &&
            !find_library_file(kPaperLibraryFacts.file_type, library, &volume, &folder))
            return false;
        // For the working library, or an empty library name, volume and folder are still zero
        // here, as no search was made.
        return choose_paper_of_library(library, volume, folder, name);
    }
    return false;
}

// For the other materials there is no selector, so GetIcon can return only an icon the command
// already has.
CDropDownListControl* CCustomPalMaterialCommand::GetSelector() const {
    if (Material() == CustomPalMaterial::paper) return get_paper_selector();
    if (Material() == CustomPalMaterial::gradient) return get_gradient_selector();
    return nullptr;
}

const char* CCmdSetBrush::ClassKey() const {
    return kBrushKey;
}
const char* CCmdSetPaper::ClassKey() const {
    return kPaperKey;
}
const char* CCmdSetPattern::ClassKey() const {
    return kPatternKey;
}
const char* CCmdSetGrad::ClassKey() const {
    return kGradKey;
}
const char* CCmdSetWeave::ClassKey() const {
    return kWeaveKey;
}
const char* CCmdSetNozzle::ClassKey() const {
    return kNozzleKey;
}
const char* CCmdSetBrushLook::ClassKey() const {
    return kLookKey;
}

// ---- Scripts ----

CCmdDoScript::CCmdDoScript(ConstStringPtr library_name, ConstStringPtr script_name, ConstStringPtr text)
    : CCustomPalLibCommand(library_name, script_name, text) {}

const char* CCmdDoScript::ClassKey() const {
    return kScriptKey;
}

CDropDownListControl* CCmdDoScript::GetSelector() const {
    return get_script_selector();
}

namespace {

// The id of the script of that name in the current script storage, -1 when there is none.
int16_t stored_script_id(ConstStringPtr script_name) {
    if (script_storage_kind == session_kind_library_script) {
        script_library* library = get_current_script_library();
        return library ? find_library_script(library, script_name) : int16_t(-1);
    }
    // Zero stands for scripts kept as resources in the library file; any other kind has no scripts
    // to look up by name.
    if (script_storage_kind != 0) return -1;
    const int16_t file = script_library_refnum();
    if (file < 0) return -1;
    // The current resource file is shared state: it is saved here and put back below on every path
    // that changed it.
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // With loading off the lookup finds the resource without reading its data, as only the id is
    // wanted. Loading is switched on again straight after, before anything else can ask for a
    // resource.
    set_resource_load(false);
    Handle h = get_current_file_named_resource(four_cc("RECS"), script_name);
    set_resource_load(true);
    int16_t id = -1;
    if (h) {
        ResType type = 0;
        if (!get_resource_info(h, &id, &type, nullptr)) id = -1;
        release_resource(h);
    }
    set_current_resource_file(saved);
    return id;
}

} // namespace

bool CCmdDoScript::Run() {
    script_library* current = get_current_script_library();
    static const unsigned char empty[1] = {0};
    // With no current library the comparison is against an empty name, so a command with an empty
    // library name then goes straight to the lookup.
    if (!equal_pstrings(library, current ? current->name : empty)) {
        static const OSType kScriptTypes[2] = {four_cc("FSSE"), four_cc("P4SD")};
        int16_t volume = 0;
        int32_t folder = 0;
        OSType type = 0;
        // When no such file is found, the current library stays and the script is looked for there
        // by name.
        if (find_library_file_of_types(kScriptTypes, 2, library, &volume, &folder, &type)) {
            if (!use_chosen_script_library_file(library, volume, folder)) return false;
            get_script_selector()->LoadItems();
        }
    }
    const int16_t id = stored_script_id(name);
    // Checked before any session is ended, so a button whose script is missing does not interrupt
    // what is running.
    if (id < 0) return false;
    end_script_sessions();
    // Set before playback starts and taken back if it does not start. After a successful start it
    // is still set when this method returns.
    set_modal_menu_state(true);
    if (!start_playback(id, chain_kind_script)) {
        set_modal_menu_state(false);
        return false;
    }
    // The Scripts card shows the button's script playing: play pressed, pause and step released.
    set_playing_buttons();
    return true;
}

// Makes the button one more instance of the script-playing element. DetachControl must get the
// same button to remove it.
void CCmdDoScript::AttachControl(palette_obj* button) {
    if (button) add_element_instance(kElementScriptPlaying, button);
}

void CCmdDoScript::DetachControl(palette_obj* button) {
    if (button) remove_element_instance(kElementScriptPlaying, button);
}

// ---- Menu commands ----

CCmdMenuCmd::CCmdMenuCmd(ConstStringPtr name_text, ConstStringPtr label_text, ConstStringPtr guid_text)
    : CCustomPalCommand(name_text, label_text) {
    copy_pstring(command_text, guid_text, kTextField + 1);
}

const char* CCmdMenuCmd::ClassKey() const {
    return kMenuKey;
}

bool CCmdMenuCmd::Run() {
    // No result comes back from the dispatch, so true says only that the command was sent.
    dispatch_named_command(name, nullptr, 0, 0);
    return true;
}

void CCmdMenuCmd::Write(std::ostream& out) const {
    CCustomPalCommand::Write(out);
    write_text(out, command_text);
}

bool CCmdMenuCmd::Read(std::istream& in) {
    return CCustomPalCommand::Read(in) && read_text_line(in, command_text);
}

// The link and the registration both go by command_text, so that text must be filled in before the
// button is attached.
void CCmdMenuCmd::AttachControl(palette_obj* button) {
    if (!button) return;
    link_menu_item_to_command(kLinkCommand, nullptr, 0, button, command_text, nullptr);
    register_element_by_name(true, command_text, button);
}

// Undoes both steps of AttachControl with the same button and text; if command_text changed in
// between, the entries made under the old text would not be the ones addressed.
void CCmdMenuCmd::DetachControl(palette_obj* button) {
    if (!button) return;
    link_menu_item_to_command(kUnlinkCommand, nullptr, 0, button, command_text, nullptr);
    register_element_by_name(false, command_text, button);
}

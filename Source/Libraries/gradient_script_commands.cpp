/*
 * Compiles, prints, plays and describes four gradient script commands, and writes the same tokens
 * when the user picks, changes or captures a gradient. Compiling and recording share the put_
 * functions, while printing, playing and describing share the read_ functions, so a change of a
 * token's layout must be made on both sides. Playing works on the shared gradient_library and
 * current_gradient: the right library is opened first, then the gradient is selected in it. In a
 * network session a gradient's whole record is written before the token that names it, so that the
 * receiver can have it in time.
 */
#include "Libraries/gradient_script_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/older_version_folders.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/gradient_record.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/material_token_writers.h"
#include "Libraries/missing_item_question.h"
#include "Network/network_script_streams.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PlugIns/suite_plugins.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/canvas_selection.h"

namespace {

constexpr uint16_t kGradationFlags = 513, kBodyFlags = 1, kOptionsFlags = 1, kCaptureFlags = 10;
// Token bytes are counted in 16 bits, so a record, which may have up to 1000000 bytes, is written
// and read in pieces of at most 32000.
constexpr int32_t kLargestBody = 1000000, kBodyPiece = 32000;
constexpr int32_t kOptionsPayload = 12;
constexpr int16_t kLibraryNameParam = 157, kGradientNameParam = 158, kTypeParam = 159, kOrderParam = 163,
                  kAngleParam = 169, kSpiralityParam = 170, kCaptureNameParam = 171;
constexpr int16_t kOptionsCommandGroup = 96;
constexpr int16_t kCaptureDialog = 173, kCaptureNameItem = 3, kReplaceAlert = 174;
constexpr int16_t kGradientMessageList = 1, kCaptureDefaultName = 267;
constexpr int16_t kLongestGradientName = 31;
constexpr int16_t kMissingGradientKind = 6;
constexpr int32_t kUnit = 0x10000;

std::string text_of(ConstStringPtr p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Cuts the text at 255 characters and writes the length byte before them. The buffer needs up to
// 256 bytes, and what lies behind the text is left as it was.
void to_pstring(const std::string& s, unsigned char* out) {
    out[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
}

int32_t padded(uint8_t length) {
    return pstring_payload_size(length);
}

// The buffer starts as zeros, so padding after the name is written as zeros and not as stray
// memory.
void put_padded_name(script_session* session, const std::string& name) {
    unsigned char bytes[258] = {};
    to_pstring(name, bytes);
    put_token_bytes(session, bytes, uint16_t(padded(bytes[0])), script_data_raw);
}

// ---- "gradation" ----

void put_gradation(script_session* session, const std::string& library, const std::string& gradient) {
    // The sizes use the same cut at 255 as to_pstring. The header's length must match the bytes
    // that follow, because read_names refuses a token whose length differs.
    const int32_t n = padded(uint8_t(std::min<size_t>(library.size(), 255))) +
                      padded(uint8_t(std::min<size_t>(gradient.size(), 255)));
    const script_token header{kGradationOpcode, 0, kScriptTokenHeaderSize + n};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_padded_name(session, library);
    put_padded_name(session, gradient);
}

// The gradient's name is converted from the display's text set before it is stored, and
// print_gradation converts it back. The library's name goes through its recorded form instead.
bool compile_gradation(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char library[256] = {}, gradient[256] = {};
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, gradient) ||
        !expect_end_of_line(cursor))
        return false;
    char converted[256] = {};
    const int32_t n =
        convert_text_from_display(reinterpret_cast<const char*>(gradient + 1), converted, gradient[0]);
    // The clamp keeps a negative or too large result of the conversion from becoming the length of
    // the string.
    put_gradation(call.session, gradient_name_to_recorded_name(text_of(library)),
                  std::string(converted, size_t(std::clamp<int32_t>(n, 0, 255))));
    return true;
}

// The position is where the first name starts in the session; the describing functions work out
// the offsets of both names from it.
struct two_names {
    int32_t position = 0;
    unsigned char library[257] = {}, gradient[257] = {};
};

// Reads the names in the order put_gradation wrote them. The token's length must be exactly the
// header and the two padded names, so a token with bytes missing or left over fails here for
// printing, playing and describing alike.
bool read_names(const script_call& call, two_names* out) {
    out->position = session_get_position(call.session);
    if (session_get_pstring(call.session, out->library) != session_read_ok ||
        session_get_pstring(call.session, out->gradient) != session_read_ok)
        return false;
    return call.token->length == kScriptTokenHeaderSize + padded(out->library[0]) + padded(out->gradient[0]);
}

bool print_gradation(const script_call& call) {
    two_names n;
    if (!read_names(call, &n)) return false;
    char converted[256] = {};
    const int32_t k =
        convert_text_to_display(reinterpret_cast<const char*>(n.gradient + 1), converted, n.gradient[0]);
    unsigned char shown[256] = {};
    to_pstring(std::string(converted, size_t(std::clamp<int32_t>(k, 0, 255))), shown);
    const std::string line =
        "gradation " + quoted_script_string(n.library, 255) + " " + quoted_script_string(shown, 255) + "\n";
    print_script_line(line.c_str());
    return true;
}

// Opens the library of that name from the current library's folder; a failure opens the previous one
// again, reports 340 and stops the script.
bool switch_library(const std::string& file, int16_t volume, int32_t folder) {
    // Name, volume and folder are copied before the new library is opened, because the way back
    // after a failure needs the old values.
    unsigned char previous[256];
    std::memcpy(previous, gradient_library.name, sizeof previous);
    const int16_t old_volume = gradient_library.volume;
    const int32_t old_folder = gradient_library.folder;
    unsigned char name[256] = {};
    to_pstring(file, name);
    // The name is checked before it is used to open a file. A refused name takes the same path as
    // a failed opening: the previous library is opened again and the script stops.
    if (gradient_library_name_acceptable(file) && open_gradient_library(name, volume, folder)) {
        reload_gradient_selector();
        return true;
    }
    (void)open_gradient_library(previous, old_volume, old_folder);
    report_error(kGradientSwitchFailed);
    playback_stopped = 1;
    return false;
}

// Whether the library file (name, location) is the current gradient library.
bool is_current_library(const std::string& file, int16_t volume, int32_t folder) {
    return file == text_of(gradient_library.name) && volume == gradient_library.volume &&
           folder == gradient_library.folder;
}

// Scripts of older versions name the libraries of those versions: the first of their folders ("Ver 6",
// "Ver 5", "Ver 4", then the one of string 65) whose library holds the gradient becomes the current library.
// False when none holds it; a failing switch stops the script (*stopped).
bool open_older_version_library(const std::string& library, const std::string& file,
                                const std::string& gradient, bool* stopped) {
    static constexpr int kSearchOrder[kOlderVersionFolders] = {1, 2, 3, 0};
    for (int index : kSearchOrder) {
        const older_version_folder& f = older_version_folders[index];
        if (f.volume == kMissingFolderVolume) continue;
        // A folder whose library lacks the gradient is passed over, and the search goes on with
        // the next one.
        if (!ensure_gradient_in_library(true, library, f.volume, f.folder_id, gradient, nullptr)) continue;
        if (is_current_library(file, f.volume, f.folder_id)) {
            reload_gradient_selector();
            return true;
        }
        *stopped = !switch_library(file, f.volume, f.folder_id);
        // The search ends at the first folder that holds the gradient, even when the switch to it
        // fails. The caller tells that failure from "not found" by *stopped.
        return !*stopped;
    }
    return false;
}

// Finds the library that holds the gradient, makes it current and then chooses the gradient in the
// selector. The places are tried in order: the current folder, the older versions' folders, then
// the shared folder in a network session or a question to the user outside one. A gradient missing
// from the selector's list does not make the result false, since the first item takes its place.
bool play_gradation(const std::string& library, const std::string& gradient, const playback_node* node) {
    constexpr int16_t kFirstCurrentVersion = 7;
    constexpr int kSharedSupportFolder = 2;
    const std::string file = gradient_name_to_file_name(gradient_library_name_alias(library));
    // True when the script names the program's own support file, whose name is item 17 of the
    // contents manager. That file is opened from its own location further down and takes no part
    // in the search of older folders.
    const bool support = file == [] {
        Str255 n{};
        ContentsManager::Instance()->GetItemName(n, 17, 0);
        return text_of(n);
    }();
    // A library name from a script names one file in the library's folder, never a path.
    if (!support && !gradient_library_name_acceptable(file)) {
        playback_stopped = 1;
        return false;
    }
    const int16_t volume = gradient_library.volume;
    const int32_t folder = gradient_library.folder;
    // The current library's location serves as the folder to search, so another library file lying
    // beside the current one is found too. The switch to that file comes later.
    const bool here = ensure_gradient_in_library(true, library, volume, folder, gradient, nullptr);
    bool chosen_library = false;
    // The program's own gradients are the support file's wherever a script was made; a token played with
    // no script around it is of this version.
    const int16_t version = node ? node->script_version : kFirstCurrentVersion;
    // Older folders are searched when the gradient is not here and the script's version is below
    // 7. A script of version 6 gets there, while one of version 7 or a token without a node goes
    // on to the next step.
    if (!here && !support && version < kFirstCurrentVersion && older_version_folder_exists()) {
        bool stopped = false;
        chosen_library = open_older_version_library(library, file, gradient, &stopped);
        if (stopped) return false;
    }
    // Neither the current folder nor an older one had the gradient. In a session no question is
    // put to the user, and if the shared folder lacks it as well, the steps below still run with
    // the library that was named.
    if (!chosen_library && !here) {
        if (network_script_state.in_session) {
            // A participant's library that this copy lacks may be the one the program ships.
            ContentsManager* contents = ContentsManager::Instance();
            const bool located = contents->IsInitialised();
            const int16_t shared_volume =
                located ? contents->GetFolderVolume(kSharedSupportFolder) : int16_t(0);
            const int32_t shared_folder = located ? contents->GetFolderDirID(kSharedSupportFolder) : 0;
            if (!support && located &&
                ensure_gradient_in_library(true, library, shared_volume, shared_folder, gradient, nullptr)) {
                if (!is_current_library(file, shared_volume, shared_folder) &&
                    !switch_library(file, shared_volume, shared_folder))
                    return false;
                chosen_library = true;
            }
        } else {
            unsigned char name[256] = {};
            to_pstring(gradient, name);
            // A refusal stops the script. Otherwise the gradient that is current after the
            // question is recorded in place of the one the script named, and the steps below are
            // skipped.
            if (!ask_missing_library_item(kMissingGradientKind, name, 0)) {
                playback_stopped = 1;
                return false;
            }
            record_gradient_choice(text_of(gradient_library.name), current_gradient.name);
            return true;
        }
    }
    // Reached with chosen_library false when the gradient was found in the current folder, or when
    // a session found it nowhere. A switch is needed if the named file is not the current one; the
    // support file is left to the next step.
    if (!chosen_library && !support && file != text_of(gradient_library.name) &&
        !switch_library(file, volume, folder))
        return false;
    // The support file is opened by its own volume and folder, since it need not lie beside the
    // current library.
    if (!chosen_library && support && !gradient_library_is_support_file()) {
        ContentsManager* contents = ContentsManager::Instance();
        Str255 n{};
        contents->GetItemName(n, 17, 0);
        if (!open_gradient_library(n, contents->supportFile.GetVRefNum(), contents->supportFile.GetDirID())) {
            report_error(kGradientSwitchFailed);
            playback_stopped = 1;
            return false;
        }
        reload_gradient_selector();
    }
    // The selector is fetched after the last possible switch, so that the name is looked up in the
    // list of the library now open.
    CGradSelector* selector = get_gradient_selector();
    unsigned char key[256] = {};
    to_pstring(gradient, key);
    if (!selector) return false;
    // The alert gets the gradient's and the library's names as its third and fourth texts. They
    // must be set before the report, and the first item is then chosen instead.
    if (!selector->SelectItemByName(key)) {
        unsigned char lib[256] = {};
        std::memcpy(lib, gradient_library.name, sizeof lib);
        set_param_texts(nullptr, nullptr, key, lib);
        report_error(kGradientMissing);
        (void)selector->SetCurrentItem(0);
    }
    // An empty list has nothing to commit, yet the command still counts as played.
    if (selector->Count() > 0) selector->CommitChoice();
    return true;
}

bool execute_gradation(const script_call& call) {
    two_names n;
    if (!read_names(call, &n)) return false;
    return play_gradation(text_of(n.library), text_of(n.gradient), call.node());
}

bool describe_gradation(const script_call& call) {
    two_names n;
    if (!read_names(call, &n)) return false;
    describe_block_param(kLibraryNameParam, n.position, padded(n.library[0]));
    // The second name begins where the padded first one ends: with names from position 100 and a
    // library part of 8 bytes, the gradient's part is at 108.
    describe_block_param(kGradientNameParam, n.position + padded(n.library[0]), padded(n.gradient[0]));
    return true;
}

// ---- "gradation_body" ----

void put_body(script_session* session, const std::string& library, const std::string& gradient,
              const std::vector<uint8_t>& record) {
    // The token holds the header, a 2-byte size of both padded names, the names and then the
    // record. The record has no size of its own; read_body gets it by subtracting the other parts
    // from the token's length.
    const int32_t names = padded(uint8_t(std::min<size_t>(library.size(), 255))) +
                          padded(uint8_t(std::min<size_t>(gradient.size(), 255)));
    const int32_t n = int32_t(record.size());
    const script_token header{kGradationBodyOpcode, 0, kScriptTokenHeaderSize + 2 + names + n};
    const int16_t length = int16_t(names);
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, &length, 2, script_data_short);
    put_padded_name(session, library);
    put_padded_name(session, gradient);
    // A record of 70000 bytes goes out as 32000, 32000 and 6000. read_body takes the same pieces.
    for (int32_t at = 0; at < n; at += kBodyPiece)
        put_token_bytes(session, record.data() + at, uint16_t(std::min(kBodyPiece, n - at)), script_data_raw);
}

bool compile_gradation_body(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char library[256] = {}, gradient[256] = {};
    int32_t n = 0;
    if (!parse_string_arg(cursor, library) || !parse_string_arg(cursor, gradient) ||
        !parse_long_arg(cursor, "size", &n, 0, kLargestBody) || !expect_end_of_line(cursor))
        return false;
    // An odd size gets one zero byte more, so that the record stored is even: "size 7" reads 7
    // bytes but stores 8, and the command is then printed with size 8.
    std::vector<uint8_t> data(size_t(n) + (n & 1), 0);
    if (!read_hex_data_lines(cursor, data.data(), n)) return false;
    put_body(call.session, gradient_name_to_recorded_name(text_of(library)), text_of(gradient), data);
    return true;
}

struct body {
    two_names names;
    std::vector<uint8_t> record; // file byte order
};

bool read_body(const script_call& call, body* out) {
    int16_t names = 0;
    // The length is checked before the read, so that a token too short for the 2-byte size takes
    // nothing from what follows it.
    if (call.token->length < kScriptTokenHeaderSize + 2 ||
        session_get_bytes(call.session, &names, 2, script_data_short) != session_read_ok)
        return false;
    out->names.position = session_get_position(call.session);
    if (session_get_pstring(call.session, out->names.library) != session_read_ok ||
        session_get_pstring(call.session, out->names.gradient) != session_read_ok)
        return false;
    // The stored size must agree with the names just read, because the record's start and length
    // both depend on it.
    if (names != padded(out->names.library[0]) + padded(out->names.gradient[0])) return false;
    const int32_t n = call.token->length - kScriptTokenHeaderSize - 2 - names;
    // A negative size would become a huge one in the assign below, and a record above the limit
    // that compiling sets is refused here too.
    if (n < 0 || n > kLargestBody) return false;
    out->record.assign(size_t(n), 0);
    for (int32_t at = 0; at < n; at += kBodyPiece)
        if (session_get_bytes(call.session, out->record.data() + at, uint16_t(std::min(kBodyPiece, n - at)),
                              script_data_raw) != session_read_ok)
            return false;
    return true;
}

bool print_gradation_body(const script_call& call) {
    body b;
    if (!read_body(call, &b)) return false;
    char head[640];
    std::snprintf(head, sizeof head, "gradation_body %s %s size %ld\n",
                  quoted_script_string(b.names.library, 255).c_str(),
                  quoted_script_string(b.names.gradient, 255).c_str(), long(b.record.size()));
    print_script_line(head);
    // The bytes are printed as stored, in file order, so compiling the printed text gives the same
    // record.
    print_hex_data_lines(b.record.data(), int32_t(b.record.size()));
    return true;
}

// A body with a record the library would not take, or a library name that is no file of the library's
// folder, changes nothing.
bool execute_gradation_body(const script_call& call) {
    body b;
    if (!read_body(call, &b)) return false;
    // The record is turned into memory order first, since that is the form the check and the
    // library receive. The bytes were stored in file order by record_gradient_choice or by the
    // script's text.
    gradient_record_to_memory_order(b.record);
    if (!gradient_record_valid(b.record)) return true;
    const std::string gradient = text_of(b.names.gradient);
    // Names obey the same limit of 1 to 31 characters as in a capture. One outside it is skipped
    // with true, so the script goes on.
    if (gradient.empty() || gradient.size() > size_t(kLongestGradientName)) return true;
    (void)ensure_gradient_in_library(false, text_of(b.names.library), gradient_library.volume,
                                     gradient_library.folder, gradient, &b.record);
    return true;
}

bool describe_gradation_body(const script_call& call) {
    body b;
    if (!read_body(call, &b)) return false;
    describe_block_param(kLibraryNameParam, b.names.position, padded(b.names.library[0]));
    describe_block_param(kGradientNameParam, b.names.position + padded(b.names.library[0]),
                         padded(b.names.gradient[0]));
    return true;
}

// ---- "gradation_options" ----

struct options {
    // Angle and spirality are 16.16 fixed-point numbers, the angle in radians. The default
    // spirality kUnit is 1.0.
    int16_t type = 0, order = 0;
    int32_t angle = 0, spirality = kUnit;
};

// Two shorts and two longs make the 12 bytes of kOptionsPayload. The command table demands exactly
// that size, so a new field needs both changed.
void put_options(script_session* session, const options& o) {
    const script_token header{kGradationOptionsOpcode, 0, kScriptTokenHeaderSize + kOptionsPayload};
    const int16_t shorts[2] = {o.type, o.order};
    const int32_t longs[2] = {o.angle, o.spirality};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, shorts, 4, script_data_short);
    put_token_bytes(session, longs, 8, script_data_fixed);
}

options current_options() {
    options o;
    o.type = current_gradient.type;
    // The order is read from the record at offset 6, while the other three come from
    // current_gradient itself. Without a record it is 0.
    o.order = current_gradient.record.empty() ? int16_t(0) : gradient_field16(current_gradient.record, 6);
    o.angle = current_gradient.angle;
    o.spirality = current_gradient.spirality;
    return o;
}

bool compile_gradation_options(const script_call& call) {
    char** cursor = call.cursor();
    int16_t type = 0, order = 0;
    double degrees = 0, spirality = 0;
    if (!parse_short_arg(cursor, "type", &type, 0, 255) ||
        !parse_short_arg(cursor, "order", &order, 0, 255) ||
        !parse_double_arg(cursor, "angle", &degrees, 0, 360) ||
        !parse_double_arg(cursor, "spirality", &spirality, -10, 10) || !expect_end_of_line(cursor))
        return false;
    options o;
    o.type = type;
    o.order = order;
    // Degrees become radians in 16.16, rounded: 90 degrees is 102943.7 before rounding and is
    // stored as 102944, which print_gradation_options shows as 90.00 again.
    o.angle = int32_t(degrees * M_PI / 180.0 * 65536.0 + 0.5);
    o.spirality = int32_t(spirality * 65536.0 + 0.5);
    put_options(call.session, o);
    return true;
}

bool read_options(const script_call& call, options* o, int32_t* position = nullptr) {
    // The position is taken before the first read, so it marks the type field;
    // describe_gradation_options counts the other fields from there.
    if (position) *position = session_get_position(call.session);
    int16_t shorts[2] = {};
    int32_t longs[2] = {};
    if (session_get_bytes(call.session, shorts, 4, script_data_short) != session_read_ok ||
        session_get_bytes(call.session, longs, 8, script_data_fixed) != session_read_ok)
        return false;
    o->type = shorts[0];
    o->order = shorts[1];
    o->angle = longs[0];
    o->spirality = longs[1];
    return true;
}

bool print_gradation_options(const script_call& call) {
    options o;
    if (!read_options(call, &o)) return false;
    char line[160];
    std::snprintf(line, sizeof line, "gradation_options type %d order %d angle %7.2f spirality %6.3f\n",
                  o.type, o.order, double(o.angle) / kUnit * 180.0 / M_PI, double(o.spirality) / kUnit);
    print_script_line(line);
    return true;
}

bool execute_gradation_options(const script_call& call) {
    options o;
    if (!read_options(call, &o)) return false;
    load_default_gradient();
    // The options are written into the record's fields, so without a record there is nothing to
    // set and the command fails.
    if (current_gradient.record.empty()) return false;
    // Compiling accepts 0 to 255 for type and order, but playing limits them to 0..3 and 0..5: a
    // type of 200 is played as 3.
    current_gradient.type = std::clamp<int16_t>(o.type, 0, 3);
    // Type, angle and spirality are kept twice, in current_gradient and in its record at offsets
    // 2, 8 and 12. Both must change together, or the record would disagree with the values that
    // current_options reads.
    put_gradient_field16(current_gradient.record, 2, current_gradient.type);
    put_gradient_field16(current_gradient.record, 6, std::clamp<int16_t>(o.order, 0, 5));
    current_gradient.angle = o.angle;
    current_gradient.spirality = o.spirality;
    put_gradient_field32(current_gradient.record, 8, o.angle);
    put_gradient_field32(current_gradient.record, 12, o.spirality);
    current_gradient.changed = true;
    // The controls take their values from the gradient just changed, with the limits applied, and
    // not from the token. The preview is redrawn after that.
    set_element_short_value(kElementGradOrder, gradient_field16(current_gradient.record, 6), false);
    set_element_short_value(kElementGradType, current_gradient.type, false);
    if (CGradSelector* selector = get_gradient_selector())
        set_element_short_value(kElementCurrentGrad, selector->Current(), false);
    show_gradient_angle(false);
    redraw_element(kElementGradPreview, false);
    redraw_element(kElementLinearGrad, false);
    // Recorded last, from current_gradient, so the new token carries the limited values: a type of
    // 200 is recorded as 3.
    record_gradation_options();
    return true;
}

bool describe_gradation_options(const script_call& call) {
    options o;
    int32_t at = 0;
    if (!read_options(call, &o, &at)) return false;
    // The offsets follow put_options: type at 0, order at 2, angle at 4 and spirality at 8. The
    // counts 4 and 6 match the ranges that playing allows.
    describe_choice_param(kTypeParam, at, 4);
    describe_choice_param(kOrderParam, at + 2, 6);
    // The upper end 411775 is 360 degrees by the formula in compile_gradation_options: 2 pi times
    // 65536 is 411774.8, rounded up.
    describe_long_range_param(kAngleParam, at + 4, 0, 411775, 1144, 0);
    describe_real_range_param(kSpiralityParam, at + 8, -10.0, 10.0, 0, 0, 0);
    return true;
}

// ---- "capture_gradation" ----

bool compile_capture(const script_call& call) {
    unsigned char name[256] = {};
    if (!parse_string_arg(call.cursor(), name) || !expect_end_of_line(call.cursor())) return false;
    session_put_pstring_command(call.session, kCaptureGradationOpcode, name);
    return true;
}

// The name is the whole payload, so the token's length must be the header and the padded name, no
// more and no less.
bool read_capture_name(const script_call& call, unsigned char* name, int32_t* position = nullptr) {
    if (position) *position = session_get_position(call.session);
    return session_get_pstring(call.session, name) == session_read_ok &&
           call.token->length == kScriptTokenHeaderSize + padded(name[0]);
}

bool print_capture(const script_call& call) {
    unsigned char name[257] = {};
    if (!read_capture_name(call, name)) return false;
    const std::string line = "capture_gradation " + quoted_script_string(name, 255) + "\n";
    print_script_line(line.c_str());
    return true;
}

// Used after a capture by script and by menu. The list must be reloaded before the selection, or
// the new gradient's name would not be in it yet. The command is recorded last, under the name
// that was stored.
void after_capture(const std::string& name) {
    refresh_gradient_icons();
    reload_gradient_selector();
    select_gradient_in_selector(name);
    unsigned char shown[256] = {};
    to_pstring(name, shown);
    record_pstring_command(kCaptureGradationOpcode, shown);
}

bool execute_capture(const script_call& call) {
    unsigned char name[257] = {};
    if (!read_capture_name(call, name)) return false;
    // A capture that fails, for instance without a canvas, leaves the list alone and records
    // nothing. The result is still true, because the token itself was read well.
    if (capture_gradient(text_of(name), true)) after_capture(text_of(name));
    return true;
}

bool describe_capture(const script_call& call) {
    unsigned char name[257] = {};
    int32_t at = 0;
    if (!read_capture_name(call, name, &at)) return false;
    describe_block_param(kCaptureNameParam, at, padded(name[0]));
    return true;
}

// The layout sizes count the payload without the header. The two names need at least 4 bytes, the
// body 2 more for its size field and a capture 2 for its one name, while the options have a fixed
// size.
constexpr script_command kCommands[] = {
    {.number = int16_t(kGradationOpcode),
     .flags = kGradationFlags,
     .names = {"gradation", nullptr},
     .layout = {token_at_least, 4},
     .compile = compile_gradation,
     .print = print_gradation,
     .execute = execute_gradation,
     .describe = describe_gradation},
    {.number = int16_t(kGradationBodyOpcode),
     .flags = kBodyFlags,
     .names = {"gradation_body", nullptr},
     .layout = {token_at_least, 6},
     .compile = compile_gradation_body,
     .print = print_gradation_body,
     .execute = execute_gradation_body,
     .describe = describe_gradation_body},
    {.number = int16_t(kGradationOptionsOpcode),
     .flags = kOptionsFlags,
     .names = {"gradation_options", nullptr},
     .layout = {token_exactly, kOptionsPayload},
     .compile = compile_gradation_options,
     .print = print_gradation_options,
     .execute = execute_gradation_options,
     .describe = describe_gradation_options},
    {.number = int16_t(kCaptureGradationOpcode),
     .flags = kCaptureFlags,
     .names = {"capture_gradation", nullptr},
     .layout = {token_at_least, 2},
     .compile = compile_capture,
     .print = print_capture,
     .execute = execute_capture,
     .describe = describe_capture},
};

// The name the user gives the capture: 1..31 characters; false on Cancel.
bool ask_capture_name(std::string* name) {
    WindowPtr dialog = open_centered_dialog(kCaptureDialog, nullptr, window_in_front());
    if (!dialog) {
        report_error(message_out_of_memory);
        return false;
    }
    Str255 text{};
    get_indexed_pstring(text, kGradientMessageList, kCaptureDefaultName);
    set_dialog_item_text(dialog, kCaptureNameItem, text);
    select_dialog_field(dialog, kCaptureNameItem);
    // The menus' state on entry is remembered, so that a caller who already made them modal finds
    // them so afterwards.
    const bool menus_were_modal = g_app.menus_modal != 0;
    if (!menus_were_modal) set_modal_menu_state(true);
    show_modal_dialog(dialog);
    bool accepted = false;
    for (;;) {
        const int16_t item = wait_dialog_item(dialog);
        // Items 0 and 2 leave without a name, and item 1 goes on to the check. Other items just
        // wait for the next event.
        if (item == 0 || item == 2) break;
        if (item != 1) continue;
        get_dialog_item_text(dialog, kCaptureNameItem, text);
        // An empty name or one of 32 characters is reported and the dialog stays open with the
        // field selected, so the user can correct it.
        if (text[0] == 0 || text[0] > kLongestGradientName) {
            report_error(kGradientNameLength);
            select_dialog_field(dialog, kCaptureNameItem);
            continue;
        }
        *name = text_of(text);
        accepted = true;
        break;
    }
    // Undone here only if this function made the menus modal. Both ways out of the loop pass this
    // line.
    if (!menus_were_modal) set_modal_menu_state(false);
    close_dialog(dialog);
    return accepted;
}

} // namespace

std::span<const script_command_handler> gradient_script_handlers() {
    return script_command_handlers<kCommands>::list();
}

// Called through the installed recorder and by play_gradation when the user picks a substitute.
// The null session is passed on to the token writers.
void record_gradient_choice(const std::string& library, const std::string& gradient) {
    const std::string recorded = gradient_name_to_recorded_name(library);
    if (network_script_state.in_session) {
        // A participant may lack the gradient: its record goes first, in file byte order.
        std::vector<uint8_t> record = library_gradient_record(gradient);
        // With no record found by that name the body is left out, and the choice alone is
        // recorded.
        if (!record.empty()) {
            gradient_record_to_file_order(record);
            put_body(nullptr, recorded, gradient, record);
        }
    }
    put_gradation(nullptr, recorded, gradient);
    report_suite_changes(kSuiteGradientChanged);
}

void record_gradation_options() {
    put_options(nullptr, current_options());
}

void install_gradient_recorders() {
    // The gradient code calls back through these three functions. The last one turns command group
    // 96 on or off with the changed state.
    set_gradient_recorders({.choice = record_gradient_choice,
                            .options = record_gradation_options,
                            .options_changed = [](bool changed) {
                                set_command_enabled(kOptionsCommandGroup, changed ? 1 : 0);
                            }});
}

// Writes nothing when no library file is open or no gradient has been chosen, since the token
// would then lack one of its names.
void write_gradation_token(script_session* session) {
    if (gradient_library.file < 0 || current_gradient.name.empty()) return;
    put_gradation(session, gradient_name_to_recorded_name(text_of(gradient_library.name)),
                  current_gradient.name);
}

// Without a record there is no order to read, so no token is written.
void write_gradation_options_token(script_session* session) {
    if (current_gradient.record.empty()) return;
    put_options(session, current_options());
}

void open_gradient_library_command() {
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    // The file is opened only after a choice was made, and the icons are refreshed only when it
    // did open. The selector is reloaded in either case, also after a cancel.
    if (choose_library_file(library_kind_gradient, &volume, &folder, name) &&
        open_gradient_library(name, volume, folder))
        refresh_gradient_icons();
    reload_gradient_selector();
}

// Builds a record in memory order from a line of pixels: the header fields, then 4 bytes for each
// pixel, so 100 pixels take 400 bytes after the header. Type, order, angle and spirality are taken
// over from the current gradient, or are 0 when there is none.
std::vector<uint8_t> captured_gradient_record(const std::vector<uint32_t>& line) {
    std::vector<uint8_t> r(size_t(kGradientRecordHeader) + 4 * line.size(), 0);
    const bool had = !current_gradient.record.empty();
    put_gradient_field16(r, 0, kGradientListRecord);
    put_gradient_field16(r, 2, had ? current_gradient.type : int16_t(0));
    // The count is a 16-bit field, which is one reason why capture_gradient refuses lines above
    // 32767 pixels.
    put_gradient_field16(r, 4, int16_t(line.size()));
    put_gradient_field16(r, 6, had ? gradient_field16(current_gradient.record, 6) : int16_t(0));
    put_gradient_field32(r, 8, had ? current_gradient.angle : 0);
    put_gradient_field32(r, 12, had ? current_gradient.spirality : 0);
    for (size_t i = 0; i < line.size(); ++i)
        put_gradient_field32(r, size_t(kGradientRecordHeader) + 4 * i, int32_t(line[i] & 0xffffffu));
    return r;
}

// Takes one line of pixels from the edge of the operation area and stores it as a gradient. With
// from_script set it shows no dialog, message or question of its own and just returns false on a
// bad name. On success current_gradient is the captured one.
bool capture_gradient(std::string name, bool from_script) {
    canvas* c = current_canvas;
    if (!c) return false;
    (void)compute_operation_area(c, true);
    // The rectangle is read after compute_operation_area has run, as it would otherwise be that of
    // an earlier operation.
    const Rect area = c->op_rect;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    // The longer side is used: 300 x 20 gives the top row of 300 pixels, 20 x 300 the left column.
    // A square counts as a column.
    const bool along_top = width > height;
    const int32_t length = std::max(width, height);
    // Checked before the name is asked for, so the user is not asked for a capture that cannot be
    // made. The length is later passed as a 16-bit number.
    if (length > 32767) return false;
    if (!from_script && !ask_capture_name(&name)) return false;
    if (name.empty() || name.size() > size_t(kLongestGradientName)) {
        if (!from_script) report_error(kGradientNameLength);
        return false;
    }
    // A name already in the library is confirmed by the user, and answer 2 gives up before a pixel
    // is read. A script is not asked.
    if (!from_script && !library_gradient_record(name).empty()) {
        unsigned char shown[256] = {};
        to_pstring(name, shown);
        set_param_texts(shown, nullptr, nullptr, nullptr);
        if (run_alert(kReplaceAlert) == 2) return false;
    }
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db) return false;
    std::vector<uint32_t> line(size_t(length), 0u);
    if (along_top) {
        // A row is read in one call. A column needs one call per pixel, moving down from the top
        // at the same left edge.
        db->pb_get(area.top, area.left, int16_t(length), line.data());
    } else {
        for (int32_t i = 0; i < length; ++i)
            db->pb_get(int16_t(area.top + i), area.left, 1, &line[size_t(i)]);
    }
    const std::vector<uint8_t> record = captured_gradient_record(line);
    // The library comes first: if it does not take the record, current_gradient is still unchanged
    // and nothing is selected or recorded.
    if (!add_gradient_to_library(name, record, 128)) return false;
    // Both copies get the captured record, so the current gradient starts out equal to what was
    // stored in the library.
    current_gradient.record = record;
    current_gradient.library_record = record;
    current_gradient.name = name;
    current_gradient.changed = true;
    return true;
}

void capture_gradient_command() {
    std::string name;
    if (!capture_gradient(name, false)) return;
    // The name was passed by value, so the local one is still empty here. What the user typed
    // comes back through current_gradient.name.
    after_capture(current_gradient.name);
}

// libFuzzer target for the script engine: the token reader and the text printer, the text compiler, the
// player, script library files (directory names, previews and scripts read as streams), stored
// previews, the brush library's files (brush definitions, category data, the pre-built brush file) and
// Photoshop documents, each fed the fuzzer's bytes. The first byte chooses the road; the rest is the input
// (with GESSARY_FUZZ_ROAD set to a road's number, every byte is input to that road).
//
// It builds only with clang, behind the CMake option GESSARY_FUZZ (off by default). By hand:
//
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
//       -DGESSARY_FUZZ=ON -DGESSARY_BUILD_TESTS=OFF -DGESSARY_BUILD_BENCH=OFF \
//       -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build/fuzz -j3 --target gessary_script_fuzz
//   mkdir -p build/fuzz/corpus && build/fuzz/gessary_script_fuzz -max_total_time=60 build/fuzz/corpus
//
// A crash leaves a crash-<hash> file; replay it with `build/fuzz/gessary_script_fuzz crash-<hash>`, then
// keep it as a row of the seeded damage test. Road 3 writes its input as a library file in the scratch
// folder; a seed of a valid library (a 65536-byte file made by create_script_library) helps it far.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppShell/shell_hooks.h"
#include "Base/current_document.h"
#include "Brushes/brush_definition.h"
#include "Brushes/brush_file.h"
#include "Brushes/category_data.h"
#include "Brushes/look_library.h"
#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "FileFormats/psd_reader.h"
#include "Platform/Tollix/tollix_file.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_steps.h"
#include "Controls/current_script_library.h"
#include "WetMedia/script_library_refnum.h"

namespace {

constexpr int16_t kScriptId = 1000;
constexpr int kStepLimit = 4096;

struct fuzz_state {
    std::string folder;
    int16_t volume = 0;
    int32_t directory = 0;
    int16_t library = -1;
    canvas* document = nullptr;
    FILE* sink = nullptr;
};

// A scratch folder, a script library, the tile library, the command tables and one small document.
fuzz_state& state() {
    static fuzz_state s = [] {
        fuzz_state st;
        char folder[] = "/tmp/gessary-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        const std::string base = folder;
        st.folder = base;
        if (path_to_folder(base, &st.volume, &st.directory) != noErr) std::abort();
        const std::string scripts = base + "/Scripts.rsr";
        if (create_resource_file_path(scripts, four_cc("rsrc"), four_cc("RUVI")) != noErr) std::abort();
        st.library = open_resource_file_path(scripts, 3);
        if (st.library < 0) std::abort();
        set_script_library_refnum(st.library);
        const std::string swap = base + "/";
        std::string prefixed(1, static_cast<char>(swap.size()));
        prefixed += swap;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init()) std::abort();
        // The commands of the folders above the script engine join as the program adds them.
        install_shell_hooks();
        if (!register_script_commands()) std::abort();
        st.document = new_canvas(64, 64, nullptr, 0x00FFFFFF, false);
        if (st.document == nullptr) std::abort();
        st.sink = std::fopen("/dev/null", "w");
        set_alerts_silenced(true);
        return st;
    }();
    return s;
}

void store_script(const uint8_t* data, size_t size) {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(state().library);
    if (Handle old = get_current_file_resource(four_cc("RECS"), kScriptId)) delete_resource(old);
    Handle h = NewHandle(static_cast<int32_t>(size));
    if (h != nullptr) {
        if (size > 0) std::memcpy(*h, data, size);
        AddResource(h, four_cc("RECS"), kScriptId, nullptr);
        write_resource(h);
        release_resource(h);
    }
    set_current_resource_file(saved);
}

void read_and_print(const uint8_t* data, size_t size) {
    store_script(data, size);
    script_session* s = open_session(session_kind_resource_chain, kScriptId, chain_kind_script, nullptr);
    if (s == nullptr) return;
    script_token token{};
    while (session_get_bytes(s, &token, 8, script_data_token) == session_read_ok)
        if (!skip_token_payload(s, &token)) break;
    release_session_data(s);
    (void)dispose_session(s); // a reader stores nothing, so its close cannot fail
    s = open_session(session_kind_resource_chain, kScriptId, chain_kind_script, nullptr);
    if (s == nullptr) return;
    print_session_as_text(s, state().sink);
    release_session_data(s);
    (void)dispose_session(s); // a reader stores nothing, so its close cannot fail
}

void compile(const uint8_t* data, size_t size) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (s == nullptr) return;
    compile_text_script_text(s, reinterpret_cast<const char*>(data), size);
    (void)dispose_session(s); // a failed store is not what the fuzzer looks for
}

void play(const uint8_t* data, size_t size) {
    store_script(data, size);
    canvas* c = state().document;
    current_canvas = c;
    // A step to undo, so that undo and redo tokens change something.
    const Rect area{0, 0, 64, 64};
    begin_undo_rect(c, &area, 1);
    if (!start_playback(kScriptId, chain_kind_script)) return;
    for (int steps = 0; playing && steps < kStepLimit; ++steps)
        if (!play_script_step(playback_stack, false)) end_playback(true);
    end_playback(true);
    playback_stopped = 0;
    playing = 0;
}

// The bytes as a script library file: opened, and every script of its directory read to its end.
void read_library(const uint8_t* data, size_t size) {
    const std::string path = state().folder + "/Fuzz.lib";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const unsigned char name[] = {8, 'F', 'u', 'z', 'z', '.', 'l', 'i', 'b'};
    script_library* library = open_script_library(name, state().volume, state().directory, 1);
    if (library == nullptr) return;
    set_current_script_library(library);
    script_library_header h{};
    get_script_library_header(library, &h);
    Handle preview = NewHandle(kLibraryPreviewBytes);
    for (int16_t n = 0; n < library_script_count(library) && n < 8; ++n) {
        unsigned char script_name[256];
        bool has_preview = false;
        const int16_t entry = nth_library_script(library, n);
        if (!get_library_script_name(library, entry, script_name, &has_preview) || script_name[0] > 31)
            std::abort();
        if (preview != nullptr) read_library_script_preview(library, entry, preview);
    }
    free_handle(preview);
    for (int16_t entry = 0; entry < int16_t(h.entry_count) && entry < 8; ++entry) {
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
        if (s == nullptr) continue;
        uint8_t chunk[4096];
        while (session_get_bytes(s, chunk, sizeof chunk, script_data_raw) == session_read_ok) {
        }
        release_session_data(s);
        (void)dispose_session(s); // a reader stores nothing, so its close cannot fail
    }
    set_current_script_library(nullptr);
    close_script_library(library);
}

// The bytes as a stored 'SESP' preview: widened to 32-bit pixels only when it holds them whole.
void convert_preview(const uint8_t* data, size_t size) {
    Handle h = NewHandle(static_cast<int32_t>(size));
    if (h == nullptr) return;
    if (size > 0) std::memcpy(*h, data, size);
    Handle wide = convert_preview_to_32_bits(h);
    if (wide == nullptr) return;
    Rect r{};
    std::memcpy(&r, *wide, sizeof r);
    const int64_t pixels = (int64_t(r.bottom) - r.top) * (int64_t(r.right) - r.left);
    if (get_handle_size(wide) < 8 + 4 * pixels) std::abort();
    free_handle(wide);
}

// Writes the bytes as a file of the scratch folder; its path.
std::string scratch_file(const char* name, const uint8_t* data, size_t size) {
    const std::string path = state().folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// The bytes as a brush definition file: a variant that reads is complete and can be written again.
void read_brush_definition(const uint8_t* data, size_t size) {
    const std::string path = scratch_file("variant.xml", data, size);
    TQXFile* file = TQXFile::Create();
    if (file == nullptr || file->SetPath(path.c_str()) != 0) std::abort();
    BrushVariant variant;
    const bool read = variant.read_definition(file, "variant.xml");
    file->Release();
    if (read && (!variant.hash_matched || variant.variant_name[0] > 63)) std::abort();
    if (read) variant.write_definition(state().sink, false);
}

// The bytes as a category data file.
void read_category(const uint8_t* data, size_t size) {
    const std::string path = scratch_file("CategoryData.xml", data, size);
    TQXFile* file = TQXFile::Create();
    if (file == nullptr || file->SetPath(path.c_str()) != 0) std::abort();
    uint8_t name[kCategoryVariantNameSize] = {};
    if (read_category_data(file, name, "CategoryData.xml") && name[0] > 31) std::abort();
    file->Release();
}

// The bytes after a valid table header as a pre-built brush file: every entry of an opened file loads
// or fails cleanly, and a store still finds room.
void read_brush_file(const uint8_t* data, size_t size) {
    const std::string path = state().folder + "/Pre-Built Brush File";
    if (!create_brush_file(path.c_str())) std::abort();
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (f == nullptr) std::abort();
    std::fseek(f, 4, SEEK_SET);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    CBrushFile* file = new_brush_file(path.c_str());
    if (file == nullptr) return;
    for (int i = 0; i < file->entry_count(); ++i) {
        const brush_file_entry& e = file->entries()[i];
        if (!e.in_use) continue;
        if (e.offset < kBrushFileDataStart) std::abort();
        std::string variant_path =
            std::string("/b/") + e.library + "/" + e.category + "/" + e.variant + ".xml";
        if (Handle h = file->Load(e.key, variant_path.c_str())) free_handle(h);
    }
    Handle block = NewHandle(64);
    if (block != nullptr) {
        std::memset(*block, 7, 64);
        if (file->Store(block, 1, "/b/L/C/V.xml") < 0) std::abort();
        free_handle(block);
    }
    close_brush_file(file);
}

// The bytes as a Photoshop document: a canvas, or a refusal; saved paths become shapes.
void read_photoshop(const uint8_t* data, size_t size) {
    const std::string path = scratch_file("fuzz.psd", data, size);
    FSSpec spec{};
    if (path_to_fsspec(path, &spec) != noErr) std::abort();
    TQXFile* file = TQXFile::Create();
    if (file == nullptr || file->SetPath(path.c_str()) != 0) std::abort();
    file->SetPermission(fsRdPerm);
    if (file->Open() != 0) std::abort();
    convert_paths_answer = 1;
    psd_open_flags flags;
    flags.paths_answer_given = true;
    canvas* c = read_photoshop_file(file, spec, flags);
    file->Close();
    file->Release();
    if (c != nullptr) dispose_picture(c);
}

// GESSARY_FUZZ_ROAD=<0..8> holds every input to one road (the first byte is then input too).
int held_road() {
    static const int road = [] {
        const char* text = std::getenv("GESSARY_FUZZ_ROAD");
        return text && *text >= '0' && *text <= '8' && text[1] == 0 ? *text - '0' : -1;
    }();
    return road;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state();
    if (size == 0) return 0;
    uint8_t road = uint8_t(held_road());
    if (held_road() < 0) {
        road = data[0] % 9;
        ++data;
        --size;
    }
    switch (road) {
    case 0:
        read_and_print(data, size);
        break;
    case 1:
        compile(data, size);
        break;
    case 2:
        play(data, size);
        break;
    case 3:
        read_library(data, size);
        break;
    case 5:
        read_brush_definition(data, size);
        break;
    case 6:
        read_category(data, size);
        break;
    case 7:
        read_brush_file(data, size);
        break;
    case 8:
        read_photoshop(data, size);
        break;
    default:
        convert_preview(data, size);
        break;
    }
    return 0;
}

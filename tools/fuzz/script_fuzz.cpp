// libFuzzer target for the script engine: the token reader and the text printer, the text compiler and
// the player, each fed the fuzzer's bytes. The first byte chooses the road; the rest is the input.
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
// keep it as a row of the seeded damage test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppShell/app_globals.h"
#include "Brushes/look_library.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/script_library_refnum.h"

namespace {

constexpr int16_t kScriptId = 1000;
constexpr int kStepLimit = 4096;

struct fuzz_state {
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
        if (!register_script_commands()) std::abort();
        st.document = new_canvas(64, 64, nullptr, 0x00FFFFFF, false);
        if (st.document == nullptr) std::abort();
        st.sink = std::fopen("/dev/null", "w");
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
    dispose_session(s);
    s = open_session(session_kind_resource_chain, kScriptId, chain_kind_script, nullptr);
    if (s == nullptr) return;
    print_session_as_text(s, state().sink);
    release_session_data(s);
    dispose_session(s);
}

void compile(const uint8_t* data, size_t size) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (s == nullptr) return;
    compile_text_script_text(s, reinterpret_cast<const char*>(data), size);
    dispose_session(s);
}

void play(const uint8_t* data, size_t size) {
    store_script(data, size);
    canvas* c = state().document;
    g_app.current_canvas = c;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state();
    if (size == 0) return 0;
    const uint8_t road = data[0] % 3;
    ++data;
    --size;
    switch (road) {
    case 0:
        read_and_print(data, size);
        break;
    case 1:
        compile(data, size);
        break;
    default:
        play(data, size);
        break;
    }
    return 0;
}

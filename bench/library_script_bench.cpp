// Writing and reading a 16 MB script through a script library session, with block writes made at once
// and handed over from two buffers, against plain file writes and reads of the same bytes in the same run.
// The closing note gives the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Controls/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_session.h"
#include "ratio_reporter.h"

namespace {

// Must stay a multiple of kPiece, here 4096 pieces: the write loops always take a full piece, and
// the read loop counts in full pieces up to exactly this size.
constexpr int32_t kScriptBytes = 16 * 1024 * 1024;
constexpr int32_t kPiece = 4096;
// A length byte comes first, then the nine letters; a changed name needs a changed count.
const unsigned char kLibraryName[] = {9, 'B', 'e', 'n', 'c', 'h', '.', 'l', 'i', 'b'};

// A temporary folder that is removed with all its files when the static object in folder() is
// destroyed at exit.
struct bench_folder {
    std::string path;
    int16_t volume = 0;
    int32_t folder = 0;
    bench_folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "script_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        // Set only once mkdtemp has succeeded, so after a failure the destructor finds an empty
        // path and removes nothing.
        path = pattern;
        path_to_folder(path, &volume, &folder);
    }
    ~bench_folder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

bench_folder& folder() {
    static bench_folder f;
    return f;
}

const std::vector<uint8_t>& script_bytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(kScriptBytes);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = uint8_t(i * 131 + (i >> 12));
        return b;
    }();
    return bytes;
}

// A fresh library for each run, so that every write grows a new chain.
script_library* fresh_library() {
    if (create_script_library(folder().volume, folder().folder, kLibraryName) != noErr) return nullptr;
    script_library* library = open_script_library(kLibraryName, folder().volume, folder().folder, fsRdWrPerm);
    // create_session and open_session are given no library, so the current one is set before
    // either is called. A failed open passes null on, and callers test the returned pointer.
    set_current_script_library(library);
    return library;
}

// Returns the entry under which the script can be opened again, or -1 if the session cannot be
// made or its disposal reports an error.
int16_t write_script(bool async) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    if (!s) return -1;
    // Taken now because the session is gone by the time the entry is returned.
    const int16_t entry = s->entry;
    const auto& bytes = script_bytes();
    for (int32_t at = 0; at < kScriptBytes; at += kPiece)
        write_library_script(s, bytes.data() + at, kPiece, async);
    if (dispose_session(s) != noErr) return -1;
    return entry;
}

void BM_LibraryWrite(benchmark::State& state) {
    const bool async = state.range(0) != 0;
    for (auto _ : state) {
        // Making and closing the library stay outside the timing; creating the session, writing
        // the pieces and disposing of the session are inside it.
        state.PauseTiming();
        script_library* library = fresh_library();
        state.ResumeTiming();
        if (!library || write_script(async) < 0) {
            state.SkipWithError("the library script could not be written");
            break;
        }
        state.PauseTiming();
        // Cleared before the library is closed, so that the current library never refers to a
        // closed one.
        set_current_script_library(nullptr);
        close_script_library(library);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kScriptBytes));
}
// Argument 0 writes blocks at once, 1 hands them over. Real time is used because waiting for the
// disk takes no processor time.
BENCHMARK(BM_LibraryWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LibraryRead(benchmark::State& state) {
    script_library* library = fresh_library();
    // Written once, before the timed loop. The argument changes only how the script was written;
    // the reading is the same for both.
    const int16_t entry = library ? write_script(state.range(0) != 0) : -1;
    if (entry < 0) {
        state.SkipWithError("the library script could not be written");
        return;
    }
    std::vector<uint8_t> piece(kPiece);
    for (auto _ : state) {
        // Every iteration opens its own session, so each reads the script from its beginning and
        // the opening is part of the time.
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
        int64_t read = 0;
        while (s && read < kScriptBytes && read_library_script(s, piece.data(), kPiece))
            read += kPiece;
        if (s) {
            release_session_data(s);
            (void)dispose_session(s);
        }
        // Also catches a session that could not be opened, since read is then still 0.
        if (read != kScriptBytes) state.SkipWithError("the library script read back short");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kScriptBytes));
    set_current_script_library(nullptr);
    close_script_library(library);
}
BENCHMARK(BM_LibraryRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// In the same folder as the library, so both kinds of file are on the same file system.
const std::string plain_path() {
    return folder().path + "/plain.bin";
}

void BM_PlainWrite(benchmark::State& state) {
    const auto& bytes = script_bytes();
    for (auto _ : state) {
        FILE* f = std::fopen(plain_path().c_str(), "wb");
        if (!f) {
            state.SkipWithError("the plain file could not be made");
            break;
        }
        for (int32_t at = 0; at < kScriptBytes; at += kPiece)
            std::fwrite(bytes.data() + at, 1, kPiece, f);
        // Closing is timed too, since it writes out what is still in the stream's buffer.
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kScriptBytes));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Reads the file that BM_PlainWrite leaves behind, so that benchmark must have run earlier in the
// same process; otherwise this one ends with an error.
void BM_PlainRead(benchmark::State& state) {
    std::vector<uint8_t> piece(kPiece);
    for (auto _ : state) {
        FILE* f = std::fopen(plain_path().c_str(), "rb");
        if (!f) {
            state.SkipWithError("the plain file is missing");
            break;
        }
        size_t read = 0;
        // Only full pieces count; the first short read, at the end of the file, ends the loop.
        while (std::fread(piece.data(), 1, kPiece, f) == size_t(kPiece))
            read += kPiece;
        std::fclose(f);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kScriptBytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        // The names carry the iteration count and the real-time mark from the registrations above
        // and must change with them.
        const double plain_write = r.time_of("BM_PlainWrite/iterations:3/real_time");
        const double plain_read = r.time_of("BM_PlainRead/iterations:3/real_time");
        // Library time over plain time, so 2.00 means that the session takes twice as long. A
        // missing time prints as 0.00 instead of dividing by zero.
        auto ratio = [](double ours, double plain) { return plain > 0 && ours > 0 ? ours / plain : 0.0; };
        std::printf("\nLibrary session time over plain file time for the same 16 MB:\n");
        std::printf("  write, blocks at once:   %.2f\n",
                    ratio(r.time_of("BM_LibraryWrite/0/iterations:3/real_time"), plain_write));
        std::printf("  write, blocks handed on: %.2f\n",
                    ratio(r.time_of("BM_LibraryWrite/1/iterations:3/real_time"), plain_write));
        std::printf("  read:                    %.2f\n",
                    ratio(r.time_of("BM_LibraryRead/0/iterations:3/real_time"), plain_read));
        std::printf("  read (written handed on): %.2f\n",
                    ratio(r.time_of("BM_LibraryRead/1/iterations:3/real_time"), plain_read));
    });
}

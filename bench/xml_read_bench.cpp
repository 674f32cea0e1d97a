// Reading a command-bar data file whose one attribute is 1, 4 or 16 MB long, as start-up reads the user's
// copy, beside the parser given the whole text at once (the least work the parser can do). The time per
// byte must stay flat as the attribute grows: a reader that hands the parser fixed chunks makes it scan
// the attribute again at every chunk. After the runs, for each size, the parser's time over ours and the
// time per megabyte of each. Both sides allocate from a heap that is kept, not given back and mapped
// anew, so that neither pays page faults the other does not.
#include <benchmark/benchmark.h>

#include <expat.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ratio_reporter.h"

#include "Palettes/command_bar_data.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

std::string document(size_t attribute) {
    return "<commandBars><commandBarData guid=\"" + std::string(attribute, 'x') + "\"/></commandBars>";
}

struct data_file {
    explicit data_file(size_t attribute) : path("/tmp/xml_read_bench_" + std::to_string(getpid())) {
        std::ofstream(path, std::ios::binary) << document(attribute);
    }
    ~data_file() { std::remove(path.c_str()); }
    std::string path;
};

bool read_with_the_program(const std::string& path) {
    TQXFile* file = TQXFile::Create();
    bool ok = file->SetPath(path.c_str()) == 0;
    file->SetPermission(1);
    ok = ok && file->Open() == 0 && parse_command_bar_file(file);
    file->Close();
    file->Release();
    return ok;
}

bool read_whole(const std::string& text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

void BM_ProgramReadsALongAttribute(benchmark::State& state) {
    const size_t attribute = size_t(state.range(0)) << 20;
    data_file file(attribute);
    // A GUID this long is refused by the reader, but the file is well formed and read to its end.
    if (!read_with_the_program(file.path) || !read_whole(document(attribute))) {
        state.SkipWithError("the file did not parse");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read_with_the_program(file.path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(attribute));
}
BENCHMARK(BM_ProgramReadsALongAttribute)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ParserGivenTheWholeText(benchmark::State& state) {
    const std::string text = document(size_t(state.range(0)) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_whole(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParserGivenTheWholeText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The parser grows its copy of the attribute through the allocator on both sides. glibc moves its
    // threshold for mapping large blocks after each large free, so whichever side ran after one took a
    // page fault per page and the other none: both are held to the heap, kept, for the whole run.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        for (int mb : {1, 4, 16}) {
            const std::string arg = "/" + std::to_string(mb);
            const double ours = reporter.time_of("BM_ProgramReadsALongAttribute" + arg);
            const double theirs = reporter.time_of("BM_ParserGivenTheWholeText" + arg);
            if (ours > 0) std::printf("%2d MB: ours %.2f ms per MB", mb, ours / mb);
            if (theirs > 0) std::printf(", expat %.2f ms per MB", theirs / mb);
            if (ours > 0 && theirs > 0) std::printf(", ratio (expat time / ours) %.2f", theirs / ours);
            std::printf("\n");
        }
    });
}

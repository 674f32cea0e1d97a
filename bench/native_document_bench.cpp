// Saving and opening a native document of 4000 x 3000 pixels with eight layers, its rows coded and raw,
// beside the disk: dd copying the same bytes into a new file (the save's peer) and reading them (the
// open's peer), in the same run. After the runs, each save and open in megabytes of the file per second
// and dd's time over ours; then the file's size beside the size of the same nine pixel planes saved as PNG
// files by ImageMagick.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/native_reader.h"
#include "FileFormats/native_writer.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "ratio_reporter.h"

// Paints one layered document in a temporary folder and times saving and opening it, with dd runs
// over the same saved bytes as the yardstick. document() builds the picture on first use, and the
// save, open and copy steps share it. Each sets header_byte before writing, 0 for coded rows and 1
// for raw, because an earlier step may have left the other form in the document and in the file.
// main then finds the measured times again by full benchmark name, prints the ratios, and compares
// file sizes with PNG before it disposes of the document.
extern char** environ;

namespace {

constexpr int16_t kWidth = 4000;
constexpr int16_t kHeight = 3000;
constexpr int kLayers = 8;
// The document is saved under this name inside the bench folder, and the size checks and copies
// find it by the same name, so both sides must use this constant.
const char* const kName = "bench.riff";

// Owns the temporary directory. The path serves std::filesystem and dd, while the volume and
// folder numbers name the same place for the document's own file calls.
struct bench_folder {
    std::string path;
    int16_t volume = 0;
    int32_t folder = 0;
    bench_folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "native_bench_XXXXXX").string();
        // On failure path stays empty, which is how the destructor knows there is nothing to
        // remove.
        if (mkdtemp(pattern.data()) == nullptr) return;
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

// Painted-looking pixels: broad gradients, a few hard-edged strokes and a little grain.
uint32_t painted(int x, int y, int seed, std::mt19937& rng) {
    uint32_t red = ((x + seed * 97) / 16 + y / 32) & 0xFF;
    uint32_t green = ((y + seed * 31) / 12) & 0xFF;
    uint32_t blue = (((x ^ y) / 64) * 23 + seed * 40) & 0xFF;
    // Cells of 97 x 61 pixels give the hard edges: with seed 0 the cell at the top left sums to 0,
    // so its red and green drop to 0x20 while blue keeps its gradient.
    if (((x / 97 + y / 61 + seed) & 7) == 0) red = green = 0x20;
    uint32_t grain = rng() & 3;
    // The grain flips only the two low bits of red and green, so 0x20 becomes at most 0x23. The
    // top byte stays 0, which on a layer means full coverage.
    return (red ^ grain) << 16 | (green ^ grain) << 8 | blue;
}

void paint_plane(IPictureDatabase* db, int row0, int col0, int seed, bool layer) {
    // Seeding from the plane's number repeats the same grain on every run, so file sizes can be
    // compared between runs. painted() draws once per pixel, even outside the disc.
    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::vector<uint32_t> row(kWidth);
    // The discs step diagonally with the seed: layer 1 is centred at (1550, 1800), layer 4 at
    // (2000, 1500) and layer 8 at (2600, 1100). With a radius of 1000 they all lie wholly inside
    // the canvas and overlap their neighbours.
    const int cx = kWidth / 2 + (seed - 4) * 150, cy = kHeight / 2 - (seed - 4) * 100, r = kHeight / 3;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t p = painted(x, y, seed, rng);
            // Layers cover a disc; elsewhere their pixels are empty (top byte 255, no coverage).
            const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
            row[x] = layer ? (inside ? p : 0xFF000000u) : p;
        }
        db->pb_put(static_cast<short>(row0 + y), static_cast<short>(col0), kWidth, row.data());
    }
}

canvas* make_document() {
    static bool started = false;
    if (!started) {
        std::string scratch = folder().path + "/";
        // The folder is passed as a length-prefixed string: the first byte holds the count, so the
        // path with its closing slash must fit in 255 bytes.
        std::string prefixed(1, static_cast<char>(scratch.size()));
        prefixed += scratch;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init()) return nullptr;
        set_alerts_silenced(true);
        started = true;
    }
    file_reference file{};
    file.volume = folder().volume;
    file.directory = folder().folder;
    set_pstring(file.name, kName);
    // Height comes before width here, as in the Rect below, which runs top, left, bottom, right.
    canvas* c = new_canvas(kHeight, kWidth, &file, 0x00FFFFFFu, false);
    if (c == nullptr) return nullptr;
    paint_plane(slot_database(c->image_plane), 0, 0, 0, false);
    for (int k = 1; k <= kLayers; ++k) {
        Rect all{0, 0, kHeight, kWidth};
        picture* l = create_layer_picture(c, all, 0xFF000000u);
        if (l == nullptr) break;
        l->bounds = all;
        // Negating the content offset makes bounds minus origin land on the content's first pixel.
        // If content_h were 8, origin_h would be -8 and png_bytes would read from column 0 - (-8)
        // = 8, where paint_plane starts writing.
        l->origin_h = static_cast<int16_t>(-l->content_h);
        l->origin_v = static_cast<int16_t>(-l->content_v);
        l->opacity = 0xFFFF;
        paint_plane(slot_database(l->image_plane), l->content_v, l->content_h, k, true);
        // children.prev is the last node of the ring, so each layer is appended and the list keeps
        // the order 1 to 8.
        list_insert_after(c->children.prev, as_node(l));
    }
    return c;
}

canvas*& document() {
    // The static is initialised once, so a failed build leaves null for good and is not tried
    // again; callers must test for it.
    static canvas* c = make_document();
    return c;
}

constexpr int64_t kPlaneBytes = int64_t(kWidth) * kHeight * 4;
constexpr int64_t kDocumentBytes = kPlaneBytes * (kLayers + 1);

void BM_SaveNative(benchmark::State& state) {
    canvas* c = document();
    if (c == nullptr) {
        state.SkipWithError("the document could not be made");
        return;
    }
    c->header_byte = static_cast<uint8_t>(state.range(0));
    for (auto _ : state)
        if (write_native_document(c, false) != 0) state.SkipWithError("the save failed");
    // Counts pixels, not file bytes: nine planes of 48,000,000 bytes make 432,000,000 per save.
    // The dd benchmarks count file bytes, so the two byte rates are not comparable, and main works
    // from the times instead.
    state.SetBytesProcessed(state.iterations() * kDocumentBytes);
    state.counters["file_MB"] =
        double(std::filesystem::file_size(folder().path + "/" + kName)) / (1024.0 * 1024.0);
}
// The argument, the iteration count and real time all become part of the name, as in
// BM_SaveNative/0/iterations:2/real_time. main rebuilds that string, so a change here must be made
// there too.
BENCHMARK(BM_SaveNative)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_OpenNative(benchmark::State& state) {
    canvas* c = document();
    // The comma sets the row form first and then saves, so the file about to be opened has the
    // form asked for. This save is outside the timed loop; a nonzero result means it failed.
    if (c == nullptr ||
        (c->header_byte = static_cast<uint8_t>(state.range(0)), write_native_document(c, false))) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    file_spec_record spec{};
    spec.volume = folder().volume;
    spec.folder = folder().folder;
    // The name carries its length in its first byte, so the copy takes one byte more than the
    // count: 11 for the 10 characters of bench.riff.
    std::memcpy(spec.name, c->file_name, c->file_name[0] + 1u);
    for (auto _ : state) {
        file_param_block* block = open_file_block(spec.name, spec.volume, spec.folder, 1);
        if (block == nullptr) {
            state.SkipWithError("the file could not be opened");
            break;
        }
        // The global stream starts afresh on each pass, so no buffer state from the previous read
        // remains. It takes a copy of the block, which is why the block can be deleted before
        // reading.
        file_stream = buffered_stream{};
        file_stream.pb = *block;
        delete block;
        canvas* read = read_native_document(spec, false, false, false, false, false);
        // Closing comes before the null test so that a failed read does not leave the file open.
        // Closing and disposing both count in the measured time.
        close_file_pb(&file_stream.pb);
        if (read == nullptr) {
            state.SkipWithError("the document could not be read");
            break;
        }
        dispose_picture(read);
    }
    state.SetBytesProcessed(state.iterations() * kDocumentBytes);
}
BENCHMARK(BM_OpenNative)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Runs a program on an argument vector (no shell); true when it ended with 0.
bool run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The other entries point
    // into args, which outlives the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program killed by a signal has no exit status and counts as failed, like one that returns
    // nonzero.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file the document saves as, coded or raw, kept aside once for dd to copy and read.
const std::string& saved_copy(bool raw) {
    static std::string paths[2];
    std::string& path = paths[raw ? 1 : 0];
    // The path is set only after a successful save and copy, so a failure returns an empty string
    // and the next call tries again. A separate copy is needed because later saves overwrite the
    // original.
    if (path.empty()) {
        canvas* c = document();
        if (c == nullptr) return path;
        c->header_byte = raw ? 1 : 0;
        if (write_native_document(c, false) != 0) return path;
        const std::string copy = folder().path + (raw ? "/saved-raw.riff" : "/saved-coded.riff");
        std::filesystem::copy_file(folder().path + "/" + kName, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        path = copy;
    }
    return path;
}

// The disk's side of a save: dd writing the same bytes into a new file, in blocks of a megabyte.
void BM_DiskWrite(benchmark::State& state) {
    const std::string& from = saved_copy(state.range(0) == 1);
    if (from.empty()) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    const std::string to = folder().path + "/dd-copy.riff";
    for (auto _ : state) {
        // Removing the old copy makes dd create a new file each time; the removal is part of the
        // measured time.
        std::filesystem::remove(to);
        if (!run_program({"dd", "if=" + from, "of=" + to, "bs=1M", "status=none"})) {
            state.SkipWithError("dd failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(from)));
}
// Real time is needed because dd works in a child process, whose CPU time is not charged to this
// one.
BENCHMARK(BM_DiskWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The disk's side of an open: dd reading the same bytes.
void BM_DiskRead(benchmark::State& state) {
    const std::string& from = saved_copy(state.range(0) == 1);
    if (from.empty()) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    for (auto _ : state)
        if (!run_program({"dd", "if=" + from, "of=/dev/null", "bs=1M", "status=none"})) {
            state.SkipWithError("dd failed");
            break;
        }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(from)));
}
BENCHMARK(BM_DiskRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The five planes as RGBA PNG files (coverage as alpha); their total size, or -1 without convert.
int64_t png_bytes(canvas* c) {
    int64_t total = 0;
    std::vector<picture*> planes{c};
    // The list is a ring whose head is children itself, so the walk ends on returning to it; a
    // document without layers yields just the canvas.
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        planes.push_back(as_picture(as_layer(n)));
    std::vector<uint32_t> row(kWidth);
    std::vector<uint8_t> rgba(size_t(kWidth) * 4);
    for (size_t i = 0; i < planes.size(); ++i) {
        picture* p = planes[i];
        const std::string raw = folder().path + "/plane.rgba", png = folder().path + "/plane.png";
        {
            std::ofstream out(raw, std::ios::binary | std::ios::trunc);
            for (int y = 0; y < kHeight; ++y) {
                slot_database(p->image_plane)
                    ->pb_get(static_cast<short>(y + p->bounds.top - p->origin_v),
                             static_cast<short>(p->bounds.left - p->origin_h), kWidth, row.data());
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t v = row[x];
                    rgba[4 * x] = static_cast<uint8_t>(v >> 16);
                    rgba[4 * x + 1] = static_cast<uint8_t>(v >> 8);
                    rgba[4 * x + 2] = static_cast<uint8_t>(v);
                    // The top byte is the reverse of alpha on a layer: 0xFF000000 gives alpha 0,
                    // and a top byte of 0 gives 255. The canvas is written opaque whatever its top
                    // byte holds.
                    rgba[4 * x + 3] = static_cast<uint8_t>(p->is_canvas ? 255 : 255 - (v >> 24));
                }
                out.write(reinterpret_cast<const char*>(rgba.data()),
                          static_cast<std::streamsize>(rgba.size()));
            }
        }
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        // Raw RGBA has no header, so the size and depth must be given on the command line.
        if (!run_program({"convert", "-size", size, "-depth", "8", "rgba:" + raw, png})) return -1;
        total += static_cast<int64_t>(std::filesystem::file_size(png));
        std::filesystem::remove(raw);
        std::filesystem::remove(png);
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    canvas* c = document();
    if (c == nullptr) return 1;
    const double mb = 1024.0 * 1024.0;
    for (int raw : {0, 1}) {
        const std::string arg = "/" + std::to_string(raw) + "/iterations:2/real_time";
        const double file = double(std::filesystem::file_size(saved_copy(raw == 1))) / mb;
        const struct {
            const char *what, *ours, *disk;
        } rows[] = {{"save", "BM_SaveNative", "BM_DiskWrite"}, {"open", "BM_OpenNative", "BM_DiskRead"}};
        for (const auto& r : rows) {
            const double ours = reporter.time_of(r.ours + arg), disk = reporter.time_of(r.disk + arg);
            // A pair is skipped when either time is missing, for example when a filter left that
            // benchmark out.
            if (ours <= 0 || disk <= 0) continue;
            // Times are in milliseconds, hence the division by 1e3. For a 200 MB file, 400 ms for
            // ours is 500 MB/s and 100 ms for dd is 2000 MB/s, a ratio of 0.25; below 1 dd is
            // faster.
            std::printf(
                "%s, %s rows: ours %.0f MB/s of the file (%.0f MB/s of pixels), dd %.0f MB/s; ratio (dd "
                "time / ours) %.2f\n",
                r.what, raw ? "raw" : "coded", file / (ours / 1e3), kDocumentBytes / mb / (ours / 1e3),
                file / (disk / 1e3), disk / ours);
        }
    }
    std::printf("\nPixels of the document: %.1f MB (canvas and %d layers of %d x %d)\n", kDocumentBytes / mb,
                kLayers, kWidth, kHeight);
    for (uint8_t raw : {uint8_t(0), uint8_t(1)}) {
        c->header_byte = raw;
        if (write_native_document(c, false) != 0) return 1;
        std::printf("Native document, %s rows: %.1f MB\n", raw ? "raw" : "coded",
                    double(std::filesystem::file_size(folder().path + "/" + kName)) / mb);
    }
    const int64_t png = png_bytes(c);
    if (png < 0)
        std::printf("PNG: ImageMagick's convert is not available (scripts/setup-deps.sh installs it)\n");
    else
        std::printf("The same five planes as PNG files (ImageMagick): %.1f MB\n", png / mb);
    // document() still holds this pointer afterwards, so nothing may call it from here on.
    dispose_picture(c);
    benchmark::Shutdown();
    return 0;
}

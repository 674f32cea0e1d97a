/*
 * Exports the current frame stack through the AVIFile library. save_avi_movie asks for a name,
 * prepares a temporary output file and opens it by path; write_avi_stream then makes the stream,
 * lets the user choose the compression and writes each frame as a bottom-up 24-bit bitmap. Its
 * status decides whether the temporary file takes the chosen name. The streams are released before
 * the file, and the file before the library is closed.
 */
#include "FileFormats/avi_movies.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_pixels.h"
#include "FileFormats/movie_exports.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"

namespace {

// Stands for every failure, whether or not a message was shown; save_avi_movie only tests the
// status for 0.
constexpr int16_t kAviStatusFailed = -108;
constexpr int16_t kAviPromptText = 275;
constexpr int16_t kAviDefaultNameText = 6;
constexpr Point kAviDialogPoint{100, 100};
constexpr OSType kAviFileType = 0x41564920; // 'AVI '
constexpr OSType kAviCreator = 0x52555649;  // 'RUVI'
constexpr int32_t kAviKeyFrameEvery = 7;

// Releases what the stream writing made, however it ends.
struct avi_stream_holder {
    PAVISTREAM stream = nullptr;
    PAVISTREAM compressed = nullptr;
    avi_compress_options options{};
    bool options_chosen = false;
    // The compressed stream was made on top of the plain one, so it is released first. The options
    // are freed only when the dialog was accepted.
    ~avi_stream_holder() {
        if (options_chosen) {
            avi_compress_options* list[] = {&options};
            AVISaveOptionsFree(1, list);
        }
        if (compressed) AVIStreamRelease(compressed);
        if (stream) AVIStreamRelease(stream);
    }
};

// Reports the message and hands back the status, so a caller can fail in one return statement.
int16_t refuse_format() {
    report_error(kMessageMovieFormatRefused);
    return kAviStatusFailed;
}

// The file the user names, in the save dialog for AVI movies; false for Cancel.
bool ask_movie_file(FSSpec* file) {
    Str255 prompt{}, name{};
    get_indexed_pstring(prompt, kMessageList, kAviPromptText);
    get_indexed_pstring(name, kMessageList, kAviDefaultNameText);
    set_file_dialog_types(1, &kAviFileType, 0);
    FileReply reply{};
    show_save_dialog(kAviDialogPoint, prompt, name, nullptr, &reply);
    if (!reply.good) return false;
    // A folder that cannot be resolved ends the export like Cancel, without a message.
    if (resolve_folder_ref(reply.folder_ref, &file->vRefNum, &file->parID) != noErr) return false;
    copy_pstring(file->name, reply.name, sizeof(file->name));
    return true;
}

} // namespace

int16_t write_avi_stream(PAVIFILE file, const Rect& frame, int16_t frames_per_second) {
    frame_stack* stack = current_frame_stack;
    // A missing stack or a rate below 1 fails without a message.
    if (!stack || frames_per_second < 1) return kAviStatusFailed;
    (void)prepare_desired_memory();
    const int32_t width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored as 16, so
    // 10 rows take 160.
    const uint32_t image_size = uint32_t(height) * ((3 * uint32_t(width) + 3) & ~3u);

    avi_stream_info info{};
    info.type = avi_stream_video;
    info.handler = 0;
    info.scale = 1;
    // The frame rate is rate / scale, so with a scale of 1 it is the whole number of frames a
    // second.
    info.rate = uint32_t(frames_per_second);
    info.suggested_buffer_size = image_size;
    info.frame = avi_rect{0, 0, width, height};
    std::strcpy(info.name, "Gessary Video");
    // From here on every return releases what was made so far through this holder.
    avi_stream_holder held;
    if (AVIFileCreateStreamA(file, &held.stream, &info) != avi_ok || !held.stream) return refuse_format();

    std::vector<uint8_t> frame_bytes;
    std::vector<uint32_t> row;
    try {
        frame_bytes.assign(size_t(image_size) + 10, 0);
        row.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return kAviStatusFailed;
    }

    // These values are what the compression dialog starts from; the user's choices replace them in
    // the same block.
    held.options.type = avi_stream_video;
    held.options.key_frame_every = kAviKeyFrameEvery;
    held.options.quality = 0xFFFFFFFFu;
    held.options.flags = avi_compress_key_frames;
    avi_compress_options* list[] = {&held.options};
    // Cancel ends here without a message, before options_chosen is set.
    if (!AVISaveOptions(g_shell.frame_window, avi_options_key_frames | avi_options_data_rate, 1, &held.stream, list))
        return kAviStatusFailed;
    held.options_chosen = true;
    // Frames go straight into the plain stream unless a codec was chosen; then they go into the
    // compressed stream, which passes its output on to the plain one.
    PAVISTREAM target = held.stream;
    if (held.options.handler != avi_handler_uncompressed) {
        if (AVIMakeCompressedStream(&held.compressed, held.stream, &held.options, nullptr) != avi_ok ||
            !held.compressed)
            return kAviStatusFailed;
        target = held.compressed;
    }

    avi_bitmap_header header{};
    header.size = 40;
    header.width = width;
    // A positive height declares rows stored from the bottom up, which the frame loop below relies
    // on.
    header.height = height;
    header.planes = 1;
    header.bit_count = 24;
    header.compression = 0;
    header.image_size = image_size;
    // The format must be set before the first frame is written, and on the stream that receives
    // the frames.
    if (AVIStreamSetFormat(target, 0, &header, 40) != avi_ok) return refuse_format();

    const frame_stack_header& h = stack->header;
    // The length of a row as the stack stores it, which depends on the storage kind and differs
    // from the padded stride of the output.
    const int32_t row_bytes = int32_t(h.width) * frame_kind_bytes(h.storage_kind);
    const bool big_endian = frame_stack_is_big_endian(stack);
    const uint32_t stride = (3 * uint32_t(width) + 3) & ~3u;
    scoped_progress progress(kTextSavingAviMovie);
    // A stack without frames skips the loop and counts as written.
    for (int32_t n = 0; n < h.frame_count; ++n) {
        const uint8_t* bytes = read_frame_bytes(stack, n);
        if (!bytes) return refuse_format();
        // Output row j is the picture's row H - 1 - j: the bitmap's rows go from the bottom up.
        for (int32_t j = 0; j < height; ++j) {
            // With a height of 100, output row 0 takes stored row 99 and output row 99 takes
            // stored row 0.
            unpack_frame_row(h.storage_kind, big_endian, bytes + int64_t(height - 1 - j) * row_bytes, row.data(),
                             width);
            // Only 3 x width bytes of each stride are written; the padding keeps the zeros it was
            // given at the start.
            uint8_t* out = frame_bytes.data() + size_t(j) * stride;
            for (int32_t x = 0; x < width; ++x) {
                // Low byte first, so a pixel 0x00112233 is stored as 33 22 11: blue, green, red.
                const uint32_t p = row[size_t(x)];
                *out++ = uint8_t(p);
                *out++ = uint8_t(p >> 8);
                *out++ = uint8_t(p >> 16);
            }
        }
        // Frame n is written as one sample at position n, so the stream's time follows from the
        // rate alone.
        if (AVIStreamWrite(target, n, 1, frame_bytes.data(), int32_t(image_size), avi_sample_key_frame, nullptr,
                           nullptr) != avi_ok)
            return refuse_format();
        (void)set_progress_fraction(double(n + 1) / double(h.frame_count), false);
    }
    return 0;
}

bool save_avi_movie(int16_t frames_per_second) {
    frame_stack* stack = current_frame_stack;
    if (!stack) return false;
    FSSpec chosen{};
    if (!ask_movie_file(&chosen)) return false;
    FSSpec spec{};
    const OSErr made = FSMakeFSSpec(chosen.vRefNum, chosen.parID, chosen.name, &spec);
    // fnfErr is the usual answer for a new name: the spec is filled in all the same.
    if (made != noErr && made != fnfErr) {
        show_text_alert("error at FSMakeFSSpec");
        return false;
    }
    // The movie goes into a temporary file beside the chosen one, which takes the chosen name only when
    // the whole movie was written: a failed export leaves a file of that name as it was.
    const int64_t frame_bytes = int64_t(stack->header.height) * ((3 * int64_t(stack->header.width) + 3) & ~3);
    const int64_t needed = frame_bytes * stack->header.frame_count;
    // The size is passed as 32 bits, so a longer movie asks for INT32_MAX bytes.
    if (!create_output_file(spec.vRefNum, spec.parID, spec.name, int32_t(std::min<int64_t>(needed, INT32_MAX)),
                            kAviFileType, kAviCreator))
        return false;
    std::string path;
    (void)output_file_path(&path);
    // The writer writes by the path; the reference the output file opened is not used.
    (void)close_file_pb(&file_stream.pb);
    // Nothing returns between here and AVIFileExit, which keeps the two calls paired.
    AVIFileInit();
    PAVIFILE file = nullptr;
    int16_t status = kAviStatusFailed;
    if (AVIFileOpenA(&file, path.c_str(), avi_open_write | avi_open_create, nullptr) == avi_ok && file) {
        // Rect lists top, left, bottom, right, hence the height before the width.
        const Rect frame{0, 0, stack->header.height, stack->header.width};
        status = write_avi_stream(file, frame, frames_per_second);
    }
    // write_avi_stream has returned, so its holder has already released the streams of this file.
    if (file) AVIFileRelease(file);
    AVIFileExit();
    // Called after a failure too, since it also has to end the temporary file. Only a movie that
    // was written but could not be finished is reported here: write_avi_stream shows its own
    // messages, and a cancelled compression dialog needs none.
    if (!finish_output_file(status == 0)) {
        if (status == 0) report_error(message_write_incomplete);
        return false;
    }
    return true;
}

/*
 * Exports the current frame stack as a movie file, with one call nested in the next.
 * save_quicktime_movie starts the movie services, asks for a name and opens a temporary file;
 * add_quicktime_video_track makes the track and its media; add_quicktime_frames asks for the
 * compression settings, draws each frame into an offscreen world and stores the compressed result
 * as a media sample. Samples go in between BeginMediaEdits and EndMediaEdits, and the media is put
 * into the track after that. A failure at any depth comes back as a status or false, and the
 * temporary file then does not replace the chosen one.
 */
#include "FileFormats/quicktime_movies.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_pixels.h"
#include "FileFormats/movie_exports.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSErr kMovieNoMemory = -108;
constexpr int16_t kMoviePromptText = 275;
constexpr int16_t kMovieDefaultNameText = 6;
constexpr Point kMovieDialogPoint{100, 100};
constexpr OSType kMovieFileType = 0x4D6F6F56; // 'MooV'
constexpr OSType kMovieCreator = 0x52415239;  // 'RAR9'
constexpr int32_t kMovieTimeScale = 600;

// Releases what adding the frames made, however it ends.
struct frame_sequence_holder {
    // The world that was current on entry; the destructor makes it current again.
    GWorldPtr saved = nullptr;
    GWorldPtr world = nullptr;
    Handle data = nullptr;
    Handle description = nullptr;
    ImageSequence sequence = nullptr;
    ~frame_sequence_holder() {
        // The order matters: the sequence ends while the world and handles it was begun with still
        // exist, and the saved world becomes current before the other is disposed, so that a
        // disposed world is not left current.
        if (sequence) CDSequenceEnd(sequence);
        SetGWorld(saved, nullptr);
        free_handle(data);
        free_handle(description);
        if (world) DisposeGWorld(world);
    }
};

// Fills the graphics world's rows from the frame's stored bytes: every storage kind reaches it as top
// byte, red, green, blue in memory order, so that all kinds give the same colours.
void fill_world(PixMapHandle pixels, const frame_stack* stack, const uint8_t* bytes, std::vector<uint32_t>& row) {
    const frame_stack_header& h = stack->header;
    // Stored rows follow each other without padding, so the row length comes from width and
    // storage kind alone; the world's own rows may be longer and are stepped separately.
    const int32_t row_bytes = int32_t(h.width) * frame_kind_bytes(h.storage_kind);
    // The two top bits of a pixel map's row bytes are flags, not length: 0x8A00 gives 0x0A00, 2560
    // bytes, a row of 640 four-byte pixels.
    const int64_t world_row_bytes = pixels->row_bytes & 0x3FFF;
    const bool big_endian = frame_stack_is_big_endian(stack);
    for (int32_t v = 0; v < h.height; ++v) {
        unpack_frame_row(h.storage_kind, big_endian, bytes + int64_t(v) * row_bytes, row.data(), h.width);
        uint8_t* out = pixels->base + v * world_row_bytes;
        for (int32_t x = 0; x < h.width; ++x) {
            // Writing byte by byte keeps the memory order independent of the machine's: 0xFF102030
            // is stored as FF, 10, 20, 30.
            const uint32_t p = row[size_t(x)];
            *out++ = uint8_t(p >> 24);
            *out++ = uint8_t(p >> 16);
            *out++ = uint8_t(p >> 8);
            *out++ = uint8_t(p);
        }
    }
}

} // namespace

void report_quicktime_error(OSErr, const char* text) {
    show_text_alert(text);
}

// The quotient is 16.16 and the shift drops its fraction: 25 frames a second give 600 / 25 = 24
// units, 7 give 85 rather than 85.7. The rate 0 is answered first because it cannot be a divisor.
int32_t quicktime_sample_duration(Fixed frame_rate) {
    if (frame_rate == 0) return 20;
    return fixed_div(kMovieTimeScale << 16, frame_rate) >> 16;
}

// Works in place on a Pascal string, whose byte 0 is the length. The buffer needs room for four
// more characters than the name has.
void add_movie_extension(unsigned char* name) {
    const int length = name[0];
    // A shorter name cannot end in the extension, and the pointer to its last four characters
    // would lie before the text.
    if (length >= 4) {
        const char* end = reinterpret_cast<const char*>(name + 1 + length - 4);
        // The casts to uint8_t keep characters above 127 from reaching tolower as negative values.
        if (std::tolower(uint8_t(end[0])) == '.' && std::tolower(uint8_t(end[1])) == 'm' &&
            std::tolower(uint8_t(end[2])) == 'o' && std::tolower(uint8_t(end[3])) == 'v')
            return;
    }
    // 251 + 4 = 255 is the largest length the length byte can hold; a longer name stays unchanged.
    if (length > 251) return;
    std::memcpy(name + 1 + length, ".mov", 4);
    name[0] = uint8_t(length + 4);
}

// Needs an open media edit session and a frame of the stack's own width and height, since
// fill_world writes as many rows and pixels as the stack's header says. Whatever it allocates
// belongs to held, so each early return releases what exists by then.
OSErr add_quicktime_frames(Media media, const Rect& frame) {
    frame_stack* stack = current_frame_stack;
    if (!stack) return kMovieNoMemory;
    frame_sequence_holder held;
    GetGWorld(&held.saved, nullptr);
    (void)prepare_desired_memory();

    ComponentInstance component = OpenDefaultComponent(qt_compressor_type, qt_image_subtype);
    if (!component) {
        report_quicktime_error(0, "error at OpenDefaultComponent");
        return qt_error_bad_parameter;
    }
    // Cancelling the dialog also arrives here as a status other than noErr. It is passed on
    // without an alert, and the component is closed first because held does not own it.
    if (const OSErr asked = SCRequestSequenceSettings(component); asked != noErr) {
        CloseComponent(component);
        return asked;
    }
    qt_spatial_settings_record spatial{};
    qt_temporal_settings_record temporal{};
    SCGetInfo(component, qt_spatial_settings, &spatial);
    SCGetInfo(component, qt_temporal_settings, &temporal);
    CloseComponent(component);

    const int32_t width = frame.right - frame.left, height = frame.bottom - frame.top;
    ITileManager& tiles = RIP_instance().GetTileManager();
    // Asks for 5 bytes a pixel where the 32-bit world takes 4: 640 by 480 asks for 1,536,000
    // bytes. The factors are widened first so that the product is formed in 64 bits.
    if (!tiles.memory_prep(uint64_t(width) * uint64_t(height) * 5)) {
        report_quicktime_error(kMovieNoMemory, "insufficient memory to save movie");
        return kMovieNoMemory;
    }
    if (const OSErr made = NewGWorld(&held.world, 32, &frame, nullptr, nullptr, 0); made != noErr) {
        report_quicktime_error(made, "unknown save error at NewGWorld");
        return made;
    }
    PixMapHandle pixels = GetGWorldPixMap(held.world);
    LockPixels(pixels);
    int32_t most = 0;
    // The largest size one compressed frame can take with these settings; a single buffer of that
    // size then serves every frame.
    if (const OSErr sized = GetMaxCompressionSize(pixels, &frame, spatial.depth, spatial.spatial_quality,
                                                  spatial.codec_type, spatial.codec, &most);
        sized != noErr) {
        report_quicktime_error(sized, "error at GetMaxCompressionSize");
        return sized;
    }
    if (!tiles.memory_prep(uint64_t(most))) {
        report_quicktime_error(kMovieNoMemory, "insufficient memory to save a movie");
        return kMovieNoMemory;
    }
    held.data = NewHandle(most);
    // Four bytes are just a start: CompressSequenceBegin resizes the handle to fit the image
    // description it writes.
    held.description = NewHandle(4);
    if (!held.data || !held.description) {
        report_quicktime_error(kMovieNoMemory, "unknown memory error at NewHandle");
        return kMovieNoMemory;
    }

    SetGWorld(held.world, nullptr);
    // A failure here is not returned at once: the frame loop tests status before its first pass,
    // so no frame is coded and the report after the loop covers it.
    OSErr status = CompressSequenceBegin(&held.sequence, pixels, nullptr, &frame, &frame, spatial.depth,
                                         spatial.codec_type, spatial.codec, spatial.spatial_quality,
                                         temporal.temporal_quality, temporal.key_frame_rate, nullptr,
                                         qt_codec_flag_update_previous, held.description);
    SetGWorld(held.saved, nullptr);
    const int32_t duration = quicktime_sample_duration(temporal.frame_rate);
    std::vector<uint32_t> row(size_t(stack->header.width));
    {
        // Its block ends before the status is reported, so the progress object is gone by the time
        // an alert appears.
        scoped_progress progress(kTextSavingQuickTimeMovie);
        const int32_t count = stack->header.frame_count;
        for (int32_t n = 0; n < count && status == noErr; ++n) {
            const uint8_t* bytes = read_frame_bytes(stack, n);
            // A frame that cannot be read ends the export with an error instead of leaving a gap
            // in the movie.
            if (!bytes) {
                status = qt_error_write;
                break;
            }
            fill_world(pixels, stack, bytes, row);
            int32_t size = 0;
            uint8_t similarity = 0;
            // The update flag keeps this frame as the one the next is compared with. size receives
            // the bytes really produced, which may be far fewer than the buffer holds.
            status = CompressSequenceFrame(held.sequence, pixels, &frame, qt_codec_flag_update_previous, *held.data,
                                           &size, &similarity, nullptr);
            if (status != noErr) break;
            int32_t sample_time = 0;
            // A similarity of 0 marks a key frame, which can be decoded alone; any other value
            // marks the sample as not sync, so that players do not start decoding at it.
            status = AddMediaSample(media, held.data, 0, uint32_t(size), duration, held.description, 1,
                                    similarity ? qt_sample_not_sync : 0, &sample_time);
            SetGWorld(held.saved, nullptr);
            (void)set_progress_fraction(double(n + 1) / double(count), false);
        }
    }
    if (status != noErr) report_quicktime_error(status, "unknown memory error in QuickTime");
    return status;
}

bool add_quicktime_video_track(Movie movie, Handle data_reference, OSType data_reference_type) {
    frame_stack* stack = current_frame_stack;
    if (!stack) return false;
    const int16_t width = stack->header.width, height = stack->header.height;
    // Track dimensions are 16.16, so a width of 640 is passed as 0x02800000; the last argument is
    // the volume, 0 for a picture track.
    Track track = NewMovieTrack(movie, Fixed(width) << 16, Fixed(height) << 16, 0);
    Media media = track ? NewTrackMedia(track, qt_video_media, kMovieTimeScale, data_reference, data_reference_type)
                        : nullptr;
    // A track that cannot be made is a failed track, not a movie without one.
    if (!media) {
        report_quicktime_error(GetMoviesError(), "error at NewTrackMedia");
        return false;
    }
    if (BeginMediaEdits(media) != noErr) {
        report_quicktime_error(GetMoviesError(), "error at BeginMediaEdits");
        return false;
    }
    const Rect frame{0, 0, height, width};
    const OSErr added = add_quicktime_frames(media, frame);
    // The edit session is closed even when adding frames failed; the result of the frames is
    // looked at afterwards.
    if (EndMediaEdits(media) != noErr) {
        report_quicktime_error(GetMoviesError(), "error at EndMediaEdits");
        return false;
    }
    if (added != noErr) return false;
    // Inserts the whole media at the track's start at rate 1.0 (0x10000). 48 frames of 20 units
    // make a duration of 960, or 1.6 seconds.
    if (InsertMediaIntoTrack(track, 0, 0, GetMediaDuration(media), 0x10000) != noErr) {
        report_quicktime_error(GetMoviesError(), "error at InsertMediaIntoTrack");
        return false;
    }
    return true;
}

bool save_quicktime_movie() {
    frame_stack* stack = current_frame_stack;
    if (!stack) return false;
    // Without the movie services nothing can be written: the export stops here.
    if (InitializeQTML(0) != noErr) {
        show_text_alert("InitializeQTML error");
        return false;
    }
    // Pairs the successful InitializeQTML with TerminateQTML on every return below.
    struct qtml_session {
        ~qtml_session() { TerminateQTML(); }
    } session;
    Str255 prompt{}, default_name{};
    get_indexed_pstring(prompt, kMessageList, kMoviePromptText);
    get_indexed_pstring(default_name, kMessageList, kMovieDefaultNameText);
    FSSpec chosen{};
    if (!qt_put_movie_file(kMovieDialogPoint, prompt, default_name, &chosen)) return false;
    add_movie_extension(chosen.name);
    FSSpec spec{};
    // The specification is made anew because the name may have gained its extension after the
    // dialog. fnfErr is the normal answer for a file that does not exist yet.
    const OSErr made = FSMakeFSSpec(chosen.vRefNum, chosen.parID, chosen.name, &spec);
    if (made != noErr && made != fnfErr) {
        report_quicktime_error(made, "error at FSMakeFSSpec");
        return false;
    }
    // The movie goes into a temporary file beside the chosen one, which takes the chosen name only when
    // the whole movie was written: a failed export leaves a file of that name as it was.
    if (!create_output_file(spec.vRefNum, spec.parID, spec.name, 0, kMovieFileType, kMovieCreator)) return false;
    std::string path;
    FSSpec temporary{};
    // The path is taken while the output file is still open; the file is then closed because
    // CreateMovieFile opens it by itself.
    const bool named = output_file_path(&path) && path_to_fsspec(path, &temporary) == noErr;
    (void)close_file_pb(&file_stream.pb);
    if (!named || EnterMovies() != noErr) {
        (void)finish_output_file(false);
        report_error(message_file_not_created);
        return false;
    }
    int16_t resource_ref = 0;
    Movie movie = nullptr;
    // Replaces the empty temporary file just made, and keeps the movie in one file without a
    // separate resource file.
    OSErr status = CreateMovieFile(&temporary, kMovieCreator, 0,
                                   qt_create_delete_current | qt_create_no_resource_file, &resource_ref, &movie);
    if (status != noErr) report_quicktime_error(status, "error at CreateMovieFile");
    bool track_added = false;
    if (status == noErr) {
        Handle alias = nullptr;
        // The alias makes the temporary file the place where the media's samples are stored, the
        // same file that receives the movie resource.
        status = NewAlias(nullptr, &temporary, &alias);
        if (status == noErr) {
            track_added = add_quicktime_video_track(movie, alias, qt_alias_data_reference);
            if (track_added) {
                // The id -1 stands for the data fork, where the movie resource goes since there is
                // no resource file.
                int16_t resource_id = -1;
                status = AddMovieResource(movie, resource_ref, &resource_id, spec.name);
            }
            free_handle(alias);
        }
    }
    if (resource_ref) {
        const OSErr closed = CloseMovieFile(resource_ref);
        // The first error is kept; a failed close counts when nothing failed before it.
        if (status == noErr) status = closed;
    }
    if (movie) DisposeMovie(movie);
    ExitMovies();
    // Both are needed: a failed or cancelled track shows in track_added alone and leaves status at
    // noErr.
    const bool written = status == noErr && track_added;
    if (!finish_output_file(written)) {
        if (written) report_error(message_write_incomplete);
        return false;
    }
    return true;
}

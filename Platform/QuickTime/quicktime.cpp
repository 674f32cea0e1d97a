/*
 * Turns pictures into a movie file behind QuickTime's calls, leaving the compression to
 * frame_encoder and the file's bytes to container_writer. A picture goes from a graphics world
 * through CompressSequenceFrame into the caller's block, and from there through AddMediaSample
 * into the file. A movie is built in a fixed order: CreateMovieFile, track, media, samples between
 * BeginMediaEdits and EndMediaEdits, InsertMediaIntoTrack, AddMovieResource, CloseMovieFile, and
 * DisposeMovie to free the objects. Leaving out a step makes a later one fail, and CloseMovieFile
 * then deletes the file. The last error, the current world and the list of open movies are shared
 * by all calls.
 */
#include "Platform/QuickTime/quicktime.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/MovieEncoding/movie_encoding.h"
#include "Platform/QuickTime/qt_compression_dialog.h"

using movie_encoding::container_writer;
using movie_encoding::frame_coding;
using movie_encoding::frame_encoder;

// The samples of a track. The duration is the sum of the sample durations in time_scale units, and
// so also the start time of the next sample.
struct qt_media {
    qt_track* track = nullptr;
    int32_t time_scale = 0;
    std::string path; // of the data reference
    bool editing = false;
    int32_t duration = 0;
    int32_t samples = 0;
};

struct qt_track {
    qt_movie* movie = nullptr;
    int width = 0, height = 0;
    qt_media* media = nullptr;
    // Stays 0 until InsertMediaIntoTrack succeeds; AddMovieResource takes a positive value as
    // proof that the media was placed in the track.
    int32_t inserted_duration = 0;
};

// The movie owns its track, and the track its media; DisposeMovie frees all three. A resource_ref
// of 0 means that the movie is no longer open by reference.
struct qt_movie {
    std::string path;
    int16_t resource_ref = 0;
    qt_track* track = nullptr;
    container_writer writer;
    // Once set it is not cleared: one sample that could not be written costs the whole file when
    // it is closed.
    bool failed = false;
    bool resource_added = false;
};

// Holds the settings the dialog starts from: Photo JPEG at three quarters of the best quality, and
// 30 frames per second in 16.16 fixed point.
struct qt_component {
    qt_spatial_settings_record spatial{qt_codec_photo_jpeg, 0, 24, qt_quality_max * 3 / 4};
    qt_temporal_settings_record temporal{0, 30 << 16, 0};
};

// The pixmap's base points into the pixels vector, so the vector must not be resized once
// NewGWorld has set it.
struct qt_gworld {
    qt_pixmap pixmap;
    std::vector<uint8_t> pixels;
};

// The frame and sample buffers live as long as the sequence, so that they can be used again for
// each picture.
struct qt_sequence {
    frame_encoder encoder;
    int width = 0, height = 0;
    std::vector<uint32_t> frame;
    std::vector<uint8_t> sample;
};

namespace {

int qtml_count = 0;
qt_failing_step failing_step = qt_failing_step::none;
bool movies_entered = false;
// Set by fail and left alone by most successful calls. NewMovieTrack and NewTrackMedia clear it
// first, because they answer with a pointer and their callers learn the reason from
// GetMoviesError.
OSErr last_error = noErr;
GWorldPtr current_world = nullptr;
// The movie files open by their references (a movie file has no resource fork here).
std::vector<qt_movie*> open_movies;
int16_t next_reference = 1;

// The image description the samples carry: size, codec type, width, height, depth (big-endian).
constexpr int32_t kDescriptionSize = 16;

void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The codecs this file can write, in one place: GetMaxCompressionSize, CompressSequenceBegin and
// AddMediaSample all ask here, so they accept the same types. For another type the answer is false
// and *coding is left as it was.
bool coding_of(CodecType type, frame_coding* coding) {
    switch (type) {
    case qt_codec_none:
        *coding = frame_coding::raw_rgb;
        return true;
    case qt_codec_png:
        *coding = frame_coding::png;
        return true;
    case qt_codec_photo_jpeg:
        *coding = frame_coding::mjpeg;
        return true;
    default:
        return false;
    }
}

qt_movie* movie_of_reference(int16_t ref) {
    for (qt_movie* m : open_movies)
        if (m->resource_ref == ref) return m;
    return nullptr;
}

// Takes the movie off the list without freeing it; the object stays valid until DisposeMovie.
void forget_movie(qt_movie* m) {
    for (size_t i = 0; i < open_movies.size(); ++i)
        if (open_movies[i] == m) {
            open_movies.erase(open_movies.begin() + long(i));
            return;
        }
}

// Records the error and hands it back, so that a call can note and return it in one statement.
OSErr fail(OSErr err) {
    last_error = err;
    return err;
}

} // namespace

OSErr InitializeQTML(int32_t) {
    if (failing_step == qt_failing_step::initialise) return qt_error_not_initialised;
    ++qtml_count;
    return noErr;
}

void TerminateQTML() {
    if (qtml_count > 0) --qtml_count;
}

// Needs an InitializeQTML not yet matched by TerminateQTML; CreateMovieFile in turn needs this
// call.
OSErr EnterMovies() {
    if (qtml_count <= 0) return fail(qt_error_not_initialised);
    movies_entered = true;
    return noErr;
}

void ExitMovies() { movies_entered = false; }

OSErr GetMoviesError() { return last_error; }

// False stands both for a cancelled dialog and for a folder that could not be resolved; *file is
// written only after both have succeeded.
bool qt_put_movie_file(Point where, ConstStringPtr prompt, ConstStringPtr default_name, FSSpec* file) {
    if (!file) return false;
    const OSType movie_type = qt_four_cc('M', 'o', 'o', 'V');
    set_file_dialog_types(1, &movie_type, 0);
    FileReply reply{};
    show_save_dialog(where, prompt, default_name, nullptr, &reply);
    if (!reply.good) return false;
    int16_t volume = 0;
    int32_t folder = 0;
    if (resolve_folder_ref(reply.folder_ref, &volume, &folder) != noErr) return false;
    file->vRefNum = volume;
    file->parID = folder;
    // The name's first byte is its length, so a name of 9 characters copies 10 bytes.
    std::memcpy(file->name, reply.name, size_t(reply.name[0]) + 1);
    return true;
}

// Both results are cleared first, so a failed call leaves 0 and null. On success the caller has
// two things to give back: the reference through CloseMovieFile and the movie through
// DisposeMovie.
OSErr CreateMovieFile(const FSSpec* file, OSType, int16_t, int32_t flags, int16_t* resource_ref, Movie* movie) {
    if (resource_ref) *resource_ref = 0;
    if (movie) *movie = nullptr;
    if (!movies_entered) return fail(qt_error_not_initialised);
    if (!file || !movie) return fail(qt_error_bad_parameter);
    std::string path;
    if (!fsspec_to_path(*file, path)) return fail(qt_error_file);
    if (access(path.c_str(), F_OK) == 0 && !(flags & qt_create_delete_current)) return fail(dupFNErr);
    // The file is made now so that a folder that cannot take it refuses at once; the movie's bytes
    // follow once its codec is known.
    FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe) return fail(qt_error_file);
    std::fclose(probe);
    auto* m = new (std::nothrow) qt_movie;
    if (!m) return fail(memFullErr);
    m->path = path;
    m->resource_ref = next_reference++;
    // After 32767 the 16-bit counter turns negative and starts again at 1, which keeps 0 free to
    // mean a closed movie.
    if (next_reference <= 0) next_reference = 1;
    open_movies.push_back(m);
    if (resource_ref) *resource_ref = m->resource_ref;
    *movie = m;
    return noErr;
}

// The alias is simply the target's full path with its terminating zero. NewTrackMedia reads it
// back, and BeginMediaEdits compares it with the movie's path.
OSErr NewAlias(const FSSpec*, const FSSpec* target, Handle* alias) {
    if (!alias) return fail(qt_error_bad_parameter);
    *alias = nullptr;
    std::string path;
    if (!target || !fsspec_to_path(*target, path)) return fail(qt_error_file);
    Handle h = NewHandle(int32_t(path.size() + 1));
    if (!h) return fail(memFullErr);
    std::memcpy(*h, path.c_str(), path.size() + 1);
    *alias = h;
    return noErr;
}

Track NewMovieTrack(Movie movie, Fixed width, Fixed height, int16_t) {
    last_error = noErr;
    // A movie takes one track only; a second request is refused like a bad size.
    if (!movie || movie->track || width <= 0 || height <= 0 || failing_step == qt_failing_step::new_track) {
        fail(qt_error_bad_parameter);
        return nullptr;
    }
    auto* t = new (std::nothrow) qt_track;
    if (!t) {
        fail(memFullErr);
        return nullptr;
    }
    t->movie = movie;
    // The sizes arrive in 16.16 fixed point, so 640 << 16 becomes 640 and any fraction is dropped.
    t->width = width >> 16;
    t->height = height >> 16;
    movie->track = t;
    return t;
}

Media NewTrackMedia(Track track, OSType media_type, int32_t time_scale, Handle data_reference,
                    OSType data_reference_type) {
    last_error = noErr;
    if (!track || track->media || media_type != qt_video_media || time_scale <= 0 || !data_reference ||
        data_reference_type != qt_alias_data_reference) {
        fail(qt_error_bad_parameter);
        return nullptr;
    }
    auto* m = new (std::nothrow) qt_media;
    if (!m) {
        fail(memFullErr);
        return nullptr;
    }
    m->track = track;
    m->time_scale = time_scale;
    const int32_t size = get_handle_size(data_reference);
    // The search for the terminating zero stops at the handle's size, so a block without one is
    // not read past its end. The path is copied, and the caller may free the handle afterwards.
    m->path.assign(*data_reference, strnlen(*data_reference, size_t(size > 0 ? size : 0)));
    track->media = m;
    return m;
}

OSErr BeginMediaEdits(Media media) {
    if (!media) return fail(qt_error_bad_parameter);
    // Samples go into the movie's own file: a data reference to another file is not written.
    if (media->path != media->track->movie->path) return fail(qt_error_file);
    media->editing = true;
    return noErr;
}

OSErr EndMediaEdits(Media media) {
    if (!media || !media->editing) return fail(qt_error_bad_parameter);
    media->editing = false;
    return noErr;
}

int32_t GetMediaDuration(Media media) { return media ? media->duration : 0; }

// Accepts only the whole media, placed at the start at normal speed (0x10000 is 1.0). The duration
// must equal the media's total, so this call comes after the last sample.
OSErr InsertMediaIntoTrack(Track track, int32_t track_start, int32_t media_time, int32_t media_duration, Fixed rate) {
    if (!track || !track->media || track_start != 0 || media_time != 0 || rate != 0x10000 ||
        media_duration != track->media->duration)
        return fail(qt_error_bad_parameter);
    track->inserted_duration = media_duration;
    return noErr;
}

// Writes one compressed frame per call. The output file is opened by the first sample, because
// only its description tells the codec and the picture size.
OSErr AddMediaSample(Media media, Handle data, int32_t offset, uint32_t size, int32_t duration, Handle description,
                     int32_t samples, int16_t flags, int32_t* sample_time) {
    if (sample_time) *sample_time = -1;
    if (!media || !media->editing || !data || !description || samples != 1 || duration <= 0 || offset < 0)
        return fail(qt_error_bad_parameter);
    // The sum is made in 64 bits, so that a large offset and size cannot wrap round and pass the
    // check.
    if (int64_t(offset) + size > get_handle_size(data) || get_handle_size(description) < kDescriptionSize)
        return fail(qt_error_bad_parameter);
    qt_movie* movie = media->track->movie;
    const auto* d = reinterpret_cast<const uint8_t*>(*description);
    frame_coding coding{};
    if (!coding_of(get32(d + 4), &coding)) return fail(qt_error_no_codec);
    // Width and height share one 32-bit word: 0x028001E0 is 640 by 480.
    const int width = int(get32(d + 8) >> 16), height = int(get32(d + 8) & 0xFFFF);
    if (!movie->writer.is_open()) {
        // The writer is opened only before the first sample; if it is not open when samples
        // already exist, the call fails instead of opening the path again.
        if (media->samples > 0 ||
            !movie->writer.open(movie->path, container_writer::container::mov, coding, width, height,
                                media->time_scale, duration)) {
            movie->failed = true;
            return fail(qt_error_write);
        }
    }
    // The flag marks a frame that is not a key frame, hence the negation.
    const bool key = !(flags & qt_sample_not_sync);
    if (failing_step == qt_failing_step::add_sample) {
        movie->failed = true;
        return fail(qt_error_write);
    }
    if (!movie->writer.write_sample(reinterpret_cast<const uint8_t*>(*data) + offset, size, media->duration,
                                    duration, key)) {
        movie->failed = true;
        return fail(qt_error_write);
    }
    // Samples follow each other without gaps: with durations of 100 they start at 0, 100 and 200.
    // The total moves on only after a successful write, so a failed sample takes no time.
    if (sample_time) *sample_time = media->duration;
    media->duration += duration;
    ++media->samples;
    return noErr;
}

// Writes nothing to the file. It marks the movie as complete, and without that mark CloseMovieFile
// deletes the file.
OSErr AddMovieResource(Movie movie, int16_t resource_ref, int16_t* resource_id, ConstStringPtr) {
    if (!movie || movie_of_reference(resource_ref) != movie) return fail(qt_error_bad_parameter);
    if (!movie->track || !movie->track->media || movie->track->inserted_duration <= 0)
        return fail(qt_error_bad_parameter);
    movie->resource_added = true;
    if (resource_id) *resource_id = 128;
    return noErr;
}

// Finishes the file but keeps the movie object, which DisposeMovie still has to free. The
// reference is invalid from here on, whether the call succeeds or not.
OSErr CloseMovieFile(int16_t resource_ref) {
    qt_movie* m = movie_of_reference(resource_ref);
    if (!m) return fail(qt_error_bad_parameter);
    forget_movie(m);
    m->resource_ref = 0;
    // A movie whose track never reached the file, or whose index could not be written, is no movie.
    bool ok = m->resource_added && !m->failed && m->writer.is_open();
    // finish stands before ok so that it runs even when the movie has already failed; the other
    // way round, && would skip it.
    if (m->writer.is_open()) ok = m->writer.finish() && ok;
    if (!ok) {
        // This also removes the empty file that CreateMovieFile made when no sample was ever
        // added.
        unlink(m->path.c_str());
        return fail(qt_error_write);
    }
    return noErr;
}

// Works before or after CloseMovieFile: a movie still open is taken off the list first, so that no
// later lookup meets a freed pointer. The track and media pointers handed out earlier end with it.
void DisposeMovie(Movie movie) {
    if (!movie) return;
    if (movie->resource_ref) forget_movie(movie);
    if (movie->track) {
        delete movie->track->media;
        delete movie->track;
    }
    delete movie;
}

ComponentInstance OpenDefaultComponent(OSType type, OSType subtype) {
    if (type != qt_compressor_type || subtype != qt_image_subtype) return nullptr;
    return new (std::nothrow) qt_component;
}

OSErr CloseComponent(ComponentInstance component) {
    delete component;
    return noErr;
}

// The dialog changes the component's own records, which SCGetInfo then copies out. Cancelling is
// returned without going through fail, so GetMoviesError does not report it.
OSErr SCRequestSequenceSettings(ComponentInstance component) {
    if (!component) return fail(qt_error_bad_parameter);
    return run_qt_compression_dialog(&component->spatial, &component->temporal) ? noErr : qt_error_cancelled;
}

// The selector decides which record is written through info, so info must point to a record of
// that type.
OSErr SCGetInfo(ComponentInstance component, OSType selector, void* info) {
    if (!component || !info) return fail(qt_error_bad_parameter);
    if (selector == qt_spatial_settings)
        *static_cast<qt_spatial_settings_record*>(info) = component->spatial;
    else if (selector == qt_temporal_settings)
        *static_cast<qt_temporal_settings_record*>(info) = component->temporal;
    else
        return fail(qt_error_bad_parameter);
    return noErr;
}

OSErr NewGWorld(GWorldPtr* world, int16_t depth, const Rect* bounds, void*, void*, uint32_t) {
    if (!world) return fail(qt_error_bad_parameter);
    *world = nullptr;
    if (depth != 32 || !bounds) return fail(qt_error_bad_parameter);
    // A row holds 4 bytes per pixel and may take at most 0x3FFF bytes: 4095 pixels need 16380 and
    // pass, 4096 need 16384 and are refused.
    const int width = bounds->right - bounds->left, height = bounds->bottom - bounds->top;
    // The row length must fit the pixel map's 14 bits.
    if (width <= 0 || height <= 0 || int64_t(width) * 4 > 0x3FFF) return fail(qt_error_bad_parameter);
    auto* w = new (std::nothrow) qt_gworld;
    if (!w) return fail(memFullErr);
    // The nothrow new covers only the object itself; the vector reports lack of memory by
    // throwing, which is turned into an error code here.
    try {
        w->pixels.assign(size_t(width) * size_t(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        delete w;
        return fail(memFullErr);
    }
    w->pixmap.base = w->pixels.data();
    // The top bit is a flag beside the row length: 640 pixels give 2560 bytes, stored as 0x8A00.
    // Readers must mask with 0x3FFF, as CompressSequenceFrame does.
    w->pixmap.row_bytes = int16_t(0x8000 | (width * 4));
    w->pixmap.bounds = *bounds;
    *world = w;
    return noErr;
}

void DisposeGWorld(GWorldPtr world) {
    // Otherwise GetGWorld would go on handing out the freed world.
    if (current_world == world) current_world = nullptr;
    delete world;
}

// The result points into the world and is not freed separately; it ends with DisposeGWorld.
PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? &world->pixmap : nullptr; }

// Nothing is locked, since the pixels do not move; the answer only tells whether there are any.
bool LockPixels(PixMapHandle pixels) { return pixels && pixels->base; }

void GetGWorld(GWorldPtr* world, void** device) {
    if (world) *world = current_world;
    if (device) *device = nullptr;
}

void SetGWorld(GWorldPtr world, void*) { current_world = world; }

OSErr GetMaxCompressionSize(PixMapHandle source, const Rect* bounds, int16_t, CodecQ, CodecType codec_type,
                            uint32_t, int32_t* size) {
    if (!size) return fail(qt_error_bad_parameter);
    *size = 0;
    frame_coding coding{};
    if (!source || !bounds) return fail(qt_error_bad_parameter);
    if (!coding_of(codec_type, &coding)) return fail(qt_error_no_codec);
    const int width = bounds->right - bounds->left, height = bounds->bottom - bounds->top;
    if (width <= 0 || height <= 0) return fail(qt_error_bad_parameter);
    // Every coding fits in the raw size with room for its headers and tables.
    const int64_t most = int64_t(width) * height * 4 + 65536;
    if (most > INT32_MAX) return fail(memFullErr);
    *size = int32_t(most);
    return noErr;
}

// Opens the encoder and fills the description that AddMediaSample later reads. *sequence is set
// only at the end, and the failures handled after the sequence is made delete it, so the caller
// has nothing to free then.
OSErr CompressSequenceBegin(ImageSequence* sequence, PixMapHandle source, PixMapHandle, const Rect* source_rect,
                            const Rect*, int16_t, CodecType codec_type, uint32_t, CodecQ spatial_quality, CodecQ,
                            int32_t, void*, int16_t, Handle description) {
    if (!sequence) return fail(qt_error_bad_parameter);
    *sequence = nullptr;
    if (!source || !source_rect || !description) return fail(qt_error_bad_parameter);
    frame_coding coding{};
    if (!coding_of(codec_type, &coding)) return fail(qt_error_no_codec);
    const int width = source_rect->right - source_rect->left, height = source_rect->bottom - source_rect->top;
    auto* s = new (std::nothrow) qt_sequence;
    if (!s) return fail(memFullErr);
    // The encoder takes a percentage, so the quality is capped at the best value and scaled down
    // to 0 to 100.
    const int quality = int(std::min<CodecQ>(spatial_quality, qt_quality_max) * 100 / qt_quality_max);
    if (!s->encoder.open(coding, width, height, quality)) {
        delete s;
        return fail(qt_error_no_codec);
    }
    s->width = width;
    s->height = height;
    s->frame.resize(size_t(width) * size_t(height));
    // The caller's handle is resized here, so it may arrive with any size. Its data pointer is
    // taken only afterwards, because resizing can move the block.
    if (!set_handle_size(description, kDescriptionSize)) {
        delete s;
        return fail(memFullErr);
    }
    auto* d = reinterpret_cast<uint8_t*>(*description);
    put32(d, kDescriptionSize);
    put32(d + 4, codec_type);
    put32(d + 8, uint32_t(width) << 16 | uint32_t(height));
    put32(d + 12, 24);
    *sequence = s;
    return noErr;
}

// The source must have at least as many rows as the sequence is high, and data must have room for
// the size GetMaxCompressionSize gave. *data_size stays 0 unless the frame was copied out.
OSErr CompressSequenceFrame(ImageSequence sequence, PixMapHandle source, const Rect*, int16_t, Ptr data,
                            int32_t* data_size, uint8_t* similarity, void*) {
    if (data_size) *data_size = 0;
    if (similarity) *similarity = 0;
    if (!sequence || !source || !source->base || !data || !data_size) return fail(qt_error_bad_parameter);
    const int64_t row_bytes = source->row_bytes & 0x3FFF;
    if (row_bytes < int64_t(sequence->width) * 4) return fail(qt_error_bad_parameter);
    // The graphics world's pixels are top byte, red, green, blue in memory order.
    for (int y = 0; y < sequence->height; ++y) {
        // Steps by the source's own row length, which may be longer than the picture is wide.
        // Bytes 00 FF 80 10 become the word 0x00FF8010, whatever the machine's byte order.
        const uint8_t* row = source->base + y * row_bytes;
        for (int x = 0; x < sequence->width; ++x)
            sequence->frame[size_t(y) * size_t(sequence->width) + size_t(x)] = get32(row + 4 * x);
    }
    if (!sequence->encoder.encode(sequence->frame.data(), sequence->sample)) return fail(qt_error_write);
    // The caller's block holds GetMaxCompressionSize's bytes, which every coding stays within.
    const int64_t most = int64_t(sequence->width) * sequence->height * 4 + 65536;
    // Checked before the copy, because the caller's block is not known to be larger than this.
    if (int64_t(sequence->sample.size()) > most) return fail(qt_error_write);
    std::memcpy(data, sequence->sample.data(), sequence->sample.size());
    *data_size = int32_t(sequence->sample.size());
    return noErr;
}

// Frees the encoder and its buffers; the description handle stays with the caller. A null sequence
// does no harm.
OSErr CDSequenceEnd(ImageSequence sequence) {
    delete sequence;
    return noErr;
}

// Makes InitializeQTML, NewMovieTrack or AddMediaSample fail on purpose. The chosen step goes on
// failing until another one, or none, is set.
void set_qt_failure_for_testing(qt_failing_step step) { failing_step = step; }

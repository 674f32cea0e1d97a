// Frame stacks exported as AVI and QuickTime movies through the compression dialogs, read back by
// FFmpeg's tools as a player would: the stream, its size, rate and frame count, and the decoded frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileFormats/avi_movies.h"
#include "FileFormats/movie_exports.h"
#include "FileFormats/quicktime_movies.h"
#include "Platform/AVIFile/avi_compression_dialog.h"
#include "Platform/AVIFile/avifile.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/QuickTime/qt_compression_dialog.h"
#include "frame_stack_fixture.h"
#include "support/alert_templates.h"
#include "support/movie_tools.h"
#include "support/numbered_messages.h"

namespace {

using namespace framestacktest;

// JPEG frames are compared by their peak signal-to-noise ratio: at the default quality the quadrants'
// colours come back within this.
constexpr double kJpegMinimumPsnr = 30.0;

// Four quadrants of their own colour a frame, so that a frame turned over or mirrored is told apart.
uint32_t quadrant_colour(int frame, int x, int y) {
    // There are three sets of colours, so frame must be 0 to 2; a longer stack has to wrap its
    // frame number first.
    static const uint32_t colours[3][4] = {{0xC83214, 0x1464C8, 0xF0F0F0, 0x202020},
                                           {0x33CC66, 0x996633, 0x0000FF, 0xFFFF00},
                                           {0x808080, 0xFF0000, 0x00FFFF, 0x663399}};
    // The quadrant index adds 2 for the lower half and 1 for the right half. Frame 1 at the bottom
    // left gives 2 + 0, so 0x0000FF, returned as 0xFF0000FF with the top byte filled.
    return colours[frame][(y < framestacktest::kHeight / 2 ? 0 : 2) + (x < framestacktest::kWidth / 2 ? 0 : 1)] | 0xFF000000u;
}

enum class movie_kind { avi_uncompressed, avi_motion_jpeg, avi_mpeg4, mov_none, mov_png, mov_photo_jpeg };

struct movie_case {
    const char* name;
    movie_kind kind;
    // Compared as text with the probed codec_name, so two kinds may share a name: Motion JPEG in
    // AVI and Photo JPEG in QuickTime both read "mjpeg".
    const char* codec; // as ffprobe names it
    // Chooses the comparison of decoded frames: exact equality when true, the minimum
    // signal-to-noise ratio when false.
    bool lossless;
};

const movie_case kMovieCases[] = {
    {"avi_uncompressed", movie_kind::avi_uncompressed, "rawvideo", true},
    {"avi_motion_jpeg", movie_kind::avi_motion_jpeg, "mjpeg", false},
    {"avi_mpeg4", movie_kind::avi_mpeg4, "mpeg4", false},
    {"mov_none", movie_kind::mov_none, "rawvideo", true},
    {"mov_png", movie_kind::mov_png, "png", true},
    {"mov_photo_jpeg", movie_kind::mov_photo_jpeg, "mjpeg", false},
};

// Decides the dialog, the export call and the file extension used for a kind. An AVI kind added to
// the enum must be added here as well, or it would be exported as QuickTime.
bool is_avi(movie_kind k) {
    return k == movie_kind::avi_uncompressed || k == movie_kind::avi_motion_jpeg || k == movie_kind::avi_mpeg4;
}

// Call this for AVI kinds only: whatever is not one of the first two falls through to MPEG-4.
int16_t avi_codec_item(movie_kind k) {
    return k == movie_kind::avi_uncompressed  ? avi_dialog_uncompressed
           : k == movie_kind::avi_motion_jpeg ? avi_dialog_motion_jpeg
                                              : avi_dialog_mpeg4;
}

class MovieExports : public FrameStackOps {
  protected:
    // A stack of three frames of known colours in the storage kind.
    void make_stack(int16_t storage_kind) {
        // The answers are prepared first because making the stack opens the dialogs that use them
        // up.
        answer_dialogs("movie.fs", 2, storage_kind);
        ASSERT_TRUE(new_frame_stack_from_picture(3));
        for (int f = 0; f < 3; ++f) {
            ASSERT_TRUE(go_to_frame(stack(), f, true));
            // The pixels go straight into the image plane, not through a painting command, so the
            // test sets the dirty flag itself.
            doctest::paint(slot_database(doc_->image_plane), framestacktest::kWidth, framestacktest::kHeight,
                           [f](int x, int y) { return quadrant_colour(f, x, y); });
            doc_->thumbnails_dirty = 1;
        }
        // Leaves the last painted frame, so the export begins with frame 0 as the current one.
        ASSERT_TRUE(go_to_frame(stack(), 0, false));
        ASSERT_EQ(stack()->header.frame_count, 3);
    }
    // Queues the reply for the next file dialog, so it has to be called before the export that
    // opens one.
    void answer_file(const std::string& name) {
        PreparedFileReply reply;
        reply.folder = dir_;
        reply.name = name;
        queue_file_dialog_reply(reply);
    }
    // The compression dialog of the kind answered by clicks: the codec, then for QuickTime 15 frames a
    // second typed, then OK (or Cancel).
    void answer_compression(movie_kind k, bool cancel = false) {
        if (is_avi(k)) {
            // The answer is registered under the dialog's title and runs when that dialog opens,
            // so this too comes before the export. The lambda copies k and cancel, as this method
            // has returned by then.
            dialog_answers::when_titled("Video Compression", [k, cancel](WindowPtr dialog) {
                dialog_input::click_item(dialog, avi_codec_item(k));
                dialog_input::click_item(dialog, cancel ? avi_dialog_cancel : avi_dialog_ok);
            });
            return;
        }
        dialog_answers::when_titled("Compression Settings", [k, cancel](WindowPtr dialog) {
            const int16_t codec = k == movie_kind::mov_none ? qt_dialog_none
                                  : k == movie_kind::mov_png ? qt_dialog_png
                                                             : qt_dialog_photo_jpeg;
            dialog_input::click_item(dialog, codec);
            // Tab from the quality to the frame rate, whose text it selects.
            dialog_input::press_tab();
            dialog_input::type_text("15");
            dialog_input::click_item(dialog, cancel ? qt_dialog_cancel : qt_dialog_ok);
        });
    }
    // The AVI export takes its 15 frames a second as an argument, while QuickTime gets them from
    // the text typed in its dialog. Both movies should therefore probe as 15/1.
    bool save(movie_kind k) { return is_avi(k) ? save_avi_movie(15) : save_quicktime_movie(); }
    std::string path_of(const std::string& name) const { return dir_ + "/" + name; }
};

TEST_F(MovieExports, EveryStorageKindPlaysBackAsItsFrames) {
    if (!movie_tools::have_ffmpeg()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed";
    // Counts through the storage kinds as integers, from full to grey. Each pairing with a movie
    // kind gets a new stack, and the files are removed at the end of the round because the names
    // are used again.
    for (int16_t storage_kind = frame_kind_full; storage_kind <= frame_kind_grey; ++storage_kind) {
        for (const movie_case& c : kMovieCases) {
            SCOPED_TRACE(std::string(c.name) + " of storage kind " + std::to_string(storage_kind));
            ASSERT_NO_FATAL_FAILURE(make_stack(storage_kind));
            std::vector<std::vector<uint32_t>> frames;
            for (int f = 0; f < 3; ++f) {
                // The expected frames are read back from the stack, not taken from
                // quadrant_colour, since a storage kind such as grey may not hold the painted
                // colours exactly. Their top bytes are cleared to match the decoded frames, which
                // carry colour alone.
                std::vector<uint32_t> pixels = frame(f);
                for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
                frames.push_back(pixels);
            }
            const std::string name = is_avi(c.kind) ? "movie.avi" : "movie.mov";
            answer_file(name);
            answer_compression(c.kind);
            ASSERT_TRUE(save(c.kind));
            const std::string path = path_of(name);
            ASSERT_TRUE(std::filesystem::exists(path));
            // Nothing but the movie is left in the folder: the temporary file took its name.
            for (const auto& entry : std::filesystem::directory_iterator(dir_))
                EXPECT_EQ(entry.path().filename().string().find("~"), std::string::npos) << entry.path();

            // Asks for the frames actually read as well as the stream's header values, so a movie
            // whose header promises frames that cannot be read does not pass.
            const auto probed = movie_tools::probe(
                path, "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,time_base:packet=duration",
                true);
            EXPECT_EQ(movie_tools::values_of(probed, "codec_type"), std::vector<std::string>{"video"})
                << "one stream, a video stream";
            EXPECT_EQ(movie_tools::value_of(probed, "codec_name"), c.codec);
            EXPECT_EQ(movie_tools::value_of(probed, "width"), std::to_string(framestacktest::kWidth));
            EXPECT_EQ(movie_tools::value_of(probed, "height"), std::to_string(framestacktest::kHeight));
            EXPECT_EQ(movie_tools::value_of(probed, "r_frame_rate"), "15/1");
            EXPECT_EQ(movie_tools::value_of(probed, "nb_read_frames"), "3");
            const std::vector<std::string> durations = movie_tools::values_of(probed, "duration");
            EXPECT_EQ(durations.size(), 3u);
            // The time scale is checked for QuickTime movies alone: with 600 units a second, a
            // frame at 15 a second lasts 600 / 15 = 40 units.
            if (!is_avi(c.kind)) {
                EXPECT_EQ(movie_tools::value_of(probed, "time_base"), "1/600");
                for (const std::string& d : durations) EXPECT_EQ(d, "40") << "a sample of 1/15 s";
            }

            const auto decoded = movie_tools::decoded_frames(path, framestacktest::kWidth, framestacktest::kHeight);
            // Fatal, because the loop below indexes three decoded frames.
            ASSERT_EQ(decoded.size(), 3u);
            for (int f = 0; f < 3; ++f) {
                if (c.lossless) {
                    EXPECT_EQ(decoded[size_t(f)], frames[size_t(f)]) << "frame " << f;
                } else {
                    EXPECT_GE(image_tools::psnr(decoded[size_t(f)], frames[size_t(f)]), kJpegMinimumPsnr)
                        << "frame " << f;
                }
            }
            // A copy is kept for the full storage kind only. The six movie kinds share two file
            // names, so a later copy has to be allowed to overwrite an earlier one.
            if (storage_kind == frame_kind_full) {
                std::filesystem::copy_file(path, image_tools::kept_file(name),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            // The stack is closed before its file is removed. Removing the movie as well keeps the
            // next round's file dialog from asking whether to replace it.
            close_frame_stack(doc_);
            std::filesystem::remove(path);
            std::filesystem::remove(path_of("movie.fs"));
        }
    }
}

// The key frames of an AVI movie as the compression dialog leaves them: the program asks for one every
// 7 frames and marks every frame it writes as a key frame; the codec keeps the spacing chosen, and a
// codec whose frames all stand alone keeps them all.
TEST_F(MovieExports, KeyFramesFollowTheSpacingChosenInTheCompressionDialog) {
    if (!movie_tools::have_ffmpeg()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed";
    struct key_case {
        const char* name;
        movie_kind kind;
        const char* typed;  // typed over the spacing (Tab from the quality selects it), or null
        bool uncheck;       // the "Key Frame Every" box clicked off
        // The expected indices, counted from 0 and in ascending order, of the packets flagged as
        // key frames.
        std::vector<int> keys;
    };
    const key_case cases[] = {
        {"the default spacing", movie_kind::avi_mpeg4, nullptr, false, {0, 7, 14}},
        {"every 3 frames typed", movie_kind::avi_mpeg4, "3", false, {0, 3, 6, 9, 12}},
        {"key frames off", movie_kind::avi_mpeg4, nullptr, true, {0}},
        {"motion jpeg", movie_kind::avi_motion_jpeg, nullptr, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    // Fifteen frames let the default spacing of 7 show a third key frame on the very last one, 14,
    // while a spacing of 3 ends at 12 because the next would be 15.
    constexpr int kFrames = 15;
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_dialogs("keys.fs", 2, frame_kind_full);
        ASSERT_TRUE(new_frame_stack_from_picture(kFrames));
        for (int f = 0; f < kFrames; ++f) {
            ASSERT_TRUE(go_to_frame(stack(), f, true));
            // The three colour sets repeat with f % 3, and the picture also moves f columns
            // sideways, wrapping at the width. Frames of the same colour set, such as 0 and 3,
            // therefore still differ and give the codec movement to code.
            doctest::paint(slot_database(doc_->image_plane), framestacktest::kWidth, framestacktest::kHeight,
                           [f](int x, int y) { return quadrant_colour(f % 3, (x + f) % framestacktest::kWidth, y); });
            doc_->thumbnails_dirty = 1;
        }
        ASSERT_TRUE(go_to_frame(stack(), 0, false));
        answer_file("keys.avi");
        // Capturing c by reference is sound because the dialog opens during save_avi_movie in this
        // same round. The codec is chosen first, as in the other answers, and OK comes last
        // because it ends the dialog.
        dialog_answers::when_titled("Video Compression", [&c](WindowPtr dialog) {
            dialog_input::click_item(dialog, avi_codec_item(c.kind));
            if (c.uncheck) dialog_input::click_item(dialog, avi_dialog_key_frames);
            if (c.typed) {
                dialog_input::press_tab();
                dialog_input::type_text(c.typed);
            }
            dialog_input::click_item(dialog, avi_dialog_ok);
        });
        ASSERT_TRUE(save_avi_movie(15));
        // An answer left over would mean that the dialog never opened and the spacing was never
        // chosen.
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        const std::string path = path_of("keys.avi");
        const auto probed = movie_tools::probe(path, "packet=flags");
        const std::vector<std::string> flags = movie_tools::values_of(probed, "flags");
        // One packet for each frame, so a packet's index below can be read as its frame number.
        ASSERT_EQ(flags.size(), size_t(kFrames));
        std::vector<int> keys;
        // ffprobe writes a packet's flags as a short string that begins with K for a key frame.
        for (size_t i = 0; i < flags.size(); ++i)
            if (!flags[i].empty() && flags[i][0] == 'K') keys.push_back(int(i));
        EXPECT_EQ(keys, c.keys);
        // Frames between the key frames must decode too, not just be present as packets.
        EXPECT_EQ(movie_tools::decoded_frames(path, framestacktest::kWidth, framestacktest::kHeight).size(),
                  size_t(kFrames));
        close_frame_stack(doc_);
        std::filesystem::remove(path);
        std::filesystem::remove(path_of("keys.fs"));
    }
}

// The compression dialog answered by clicks and typing, over the options the AVI export passes (a key
// frame every 7 frames honoured, the codec's default quality): what OK stores, and the choices shown
// only where the caller asks for them.
TEST_F(MovieExports, TheCompressionDialogStoresTheKeyFrameSpacingAndDataRate) {
    struct dialog_case {
        const char* name;
        uint32_t asked; // AVISaveOptions flags
        std::function<void(WindowPtr)> answer;
        bool confirmed;
        // The values expected in the options afterwards. The handler is compared only for a
        // confirmed dialog; the other three are compared after Cancel as well, where they must
        // equal what was passed in.
        uint32_t handler, flags, key_frame_every, bytes_per_second;
        bool key_frames_shown, data_rate_shown;
    };
    // The two request flags make the dialog show its key frame and data rate items. The last case
    // passes 0 instead and expects them hidden, with the key frame settings still kept as they
    // came in.
    const uint32_t both = avi_options_key_frames | avi_options_data_rate;
    auto ok = [](WindowPtr d) { dialog_input::click_item(d, avi_dialog_ok); };
    const dialog_case cases[] = {
        {"as it opens", both, ok, true, avi_handler_uncompressed, avi_compress_key_frames, 7, 0, true, true},
        {"a data rate of 50 KB a second", both,
         [](WindowPtr d) {
             dialog_input::click_item(d, avi_dialog_mpeg4);
             dialog_input::click_item(d, avi_dialog_data_rate); // its field's text is selected
             // The field is in KB, while the stored rate is in bytes: 50 becomes 50 * 1024 =
             // 51200, and the data rate flag joins the key frame flag.
             dialog_input::type_text("50");
             dialog_input::click_item(d, avi_dialog_ok);
         },
         true, avi_handler_mpeg4, avi_compress_key_frames | avi_compress_data_rate, 7, 50 * 1024, true, true},
        {"key frames off", both,
         [](WindowPtr d) {
             dialog_input::click_item(d, avi_dialog_mpeg4);
             // Switching the box off clears the flag but leaves the spacing of 7 in the options,
             // so the flag alone tells whether the spacing counts.
             dialog_input::click_item(d, avi_dialog_key_frames);
             dialog_input::click_item(d, avi_dialog_ok);
         },
         true, avi_handler_mpeg4, 0, 7, 0, true, true},
        {"a spacing of 0 keeps the dialog open, then Cancel", both,
         [](WindowPtr d) {
             dialog_input::click_item(d, avi_dialog_mpeg4);
             dialog_input::press_tab();
             // A spacing of 0 is not accepted, so the click on OK leaves the dialog standing and
             // the Cancel click after it still has a dialog to act on. The flags and the spacing
             // of 7 then stay as passed.
             dialog_input::type_text("0");
             dialog_input::click_item(d, avi_dialog_ok);
             dialog_input::click_item(d, avi_dialog_cancel);
         },
         false, 0, avi_compress_key_frames, 7, 0, true, true},
        {"not asked for", 0, ok, true, avi_handler_uncompressed, avi_compress_key_frames, 7, 0, false, false},
    };
    for (const dialog_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since a confirmed dialog writes its choices into this record
        // and would change the starting point of the next case.
        avi_compress_options options{};
        options.type = avi_stream_video;
        options.key_frame_every = 7;
        options.quality = 0xFFFFFFFFu;
        options.flags = avi_compress_key_frames;
        avi_compress_options* list[] = {&options};
        bool key_frames_shown = false, data_rate_shown = false;
        dialog_answers::when_titled("Video Compression", [&](WindowPtr dialog) {
            // An item counts as shown while its box lies left of hidden_item_left, as hidden items
            // are moved out to that position or beyond. The box is the only output wanted here, so
            // the others are null.
            auto shown = [dialog](int16_t item) {
                Rect box{};
                get_dialog_item(dialog, item, nullptr, nullptr, &box);
                return box.left < hidden_item_left;
            };
            // The check box and its number field must both be visible to count as shown. This is
            // read before the answer runs, since the answer closes the dialog.
            key_frames_shown = shown(avi_dialog_key_frames) && shown(avi_dialog_key_frame_every);
            data_rate_shown = shown(avi_dialog_data_rate) && shown(avi_dialog_data_rate_value);
            c.answer(dialog);
        });
        // Made with the answer already registered: this call must return without opening the
        // dialog, so the answer is still there for the call with a stream.
        EXPECT_EQ(AVISaveOptions(nullptr, c.asked, 1, nullptr, list), false) << "no stream: nothing asked";
        PAVISTREAM stream = reinterpret_cast<PAVISTREAM>(&options); // only counted, never used
        EXPECT_EQ(AVISaveOptions(nullptr, c.asked, 1, &stream, list), c.confirmed);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        // Drops an answer that was not used, so a failed case cannot answer the next case's
        // dialog.
        dialog_answers::clear();
        EXPECT_EQ(key_frames_shown, c.key_frames_shown);
        EXPECT_EQ(data_rate_shown, c.data_rate_shown);
        if (c.confirmed) {
            EXPECT_EQ(options.handler, c.handler);
        }
        // Checked without regard to confirmed, which is how the cancelled case shows that the
        // caller's options were not changed.
        EXPECT_EQ(options.flags, c.flags);
        EXPECT_EQ(options.key_frame_every, c.key_frame_every);
        EXPECT_EQ(options.bytes_per_second, c.bytes_per_second);
    }
}

TEST_F(MovieExports, ACancelledCompressionDialogLeavesNoFileAndTheOldOneWhole) {
    for (const movie_case& c : kMovieCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(make_stack(frame_kind_full));
        const std::string name = is_avi(c.kind) ? "movie.avi" : "movie.mov";
        // The same stack is exported twice, first with no file of that name and then over an
        // existing one, so existence afterwards must simply equal old_file.
        for (bool old_file : {false, true}) {
            if (old_file) {
                std::ofstream(path_of(name)) << "an older movie";
            }
            answer_file(name);
            answer_compression(c.kind, true);
            EXPECT_FALSE(save(c.kind));
            EXPECT_EQ(std::filesystem::exists(path_of(name)), old_file);
            if (old_file) {
                // The text "an older movie" is 14 bytes long, so another size means the old file
                // was touched.
                EXPECT_EQ(std::filesystem::file_size(path_of(name)), 14u);
            }
            for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
                const std::string file = entry.path().filename().string();
                // Besides the stack's own file and the dialog resources, just the older movie may
                // be in the folder; a temporary file of the export would be reported by name.
                EXPECT_TRUE(file == "movie.fs" || file == "Dialogs.rsr" || (old_file && file == name))
                    << file << " was left behind";
            }
        }
        close_frame_stack(doc_);
        std::filesystem::remove(path_of(name));
        std::filesystem::remove(path_of("movie.fs"));
    }
}

// A step of the movie services that fails: the export answers false with its message, leaves no file
// of its own and an older movie of the chosen name whole.
struct failure_case {
    const char* name;
    movie_kind kind;
    // Each case sets one of the two failing steps and leaves the other at none, in keeping with
    // its kind of movie.
    avi_failing_step avi;
    qt_failing_step qt;
    // Tell which dialogs the export reaches before the failing step. Answers are prepared only for
    // those, because the test also checks that none is left unanswered.
    bool asks_file, asks_compression;
    // Zero for the QuickTime cases, which are checked by their text instead; the test branches on
    // this value.
    int message;      // of string list 1, for the AVI movies
    const char* text; // of the alert, for the QuickTime movies
};

// The cases fail at different depths. Initialising QuickTime fails before any dialog, a refused
// stream or track after the file dialog alone, and a refused frame or sample after the compression
// dialog as well, when a movie file may already have been started.
const failure_case kFailureCases[] = {
    {"avi_stream_refused", movie_kind::avi_uncompressed, avi_failing_step::create_stream, qt_failing_step::none,
     true, false, kMessageMovieFormatRefused, nullptr},
    {"avi_frame_refused", movie_kind::avi_uncompressed, avi_failing_step::write_frame, qt_failing_step::none, true,
     true, kMessageMovieFormatRefused, nullptr},
    {"avi_coded_frame_refused", movie_kind::avi_motion_jpeg, avi_failing_step::write_frame, qt_failing_step::none,
     true, true, kMessageMovieFormatRefused, nullptr},
    {"qt_not_initialised", movie_kind::mov_none, avi_failing_step::none, qt_failing_step::initialise, false, false, 0,
     "InitializeQTML error"},
    {"qt_track_refused", movie_kind::mov_png, avi_failing_step::none, qt_failing_step::new_track, true, false, 0,
     "error at NewTrackMedia"},
    {"qt_sample_refused", movie_kind::mov_photo_jpeg, avi_failing_step::none, qt_failing_step::add_sample, true, true,
     0, "unknown memory error in QuickTime"},
};

TEST_F(MovieExports, AFailedStepSavesNothingAndKeepsTheOldMovie) {
    const alert_templates::scoped_file alerts({6, 146});
    // One stack serves all the cases, so a failed export must also leave the stack fit for the
    // next one.
    ASSERT_NO_FATAL_FAILURE(make_stack(frame_kind_full));
    for (const failure_case& c : kFailureCases) {
        const std::string name = is_avi(c.kind) ? "movie.avi" : "movie.mov";
        for (bool old_file : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (old_file ? " over an older movie" : ""));
            if (old_file) {
                std::ofstream(path_of(name)) << "an older movie";
            }
            if (c.asks_file) answer_file(name);
            if (c.asks_compression) answer_compression(c.kind);
            // Both services are set in each round, one of them usually to none, so the failure
            // belongs to this case alone.
            set_avi_failure_for_testing(c.avi);
            set_qt_failure_for_testing(c.qt);
            // Starts as true, so the check for false below passes only if the export ran and
            // reported its failure.
            bool saved = true;
            const bool silenced = alerts_silenced();
            // The message number is read only where the export is expected to show a single
            // message. Over an older movie the question about replacing it comes as well, so that
            // round counts alerts instead.
            if (c.message && !old_file) {
                EXPECT_EQ(numbered_messages::shown_by(dir_ + "/Messages.rsr", [&] { saved = save(c.kind); }), c.message);
                // The message resources were written into the folder searched below and would be
                // reported there as left behind.
                std::filesystem::remove(dir_ + "/Messages.rsr");
            } else {
                // Over an older movie the file dialog first asks whether to replace it.
                const int before = layer_alerts_shown(nullptr);
                saved = save(c.kind);
                layer_alert_record last{};
                // The failure itself gives one alert, and the question about replacing gives
                // another when the file dialog is reached. A refused track over an older movie
                // thus adds 2, but a failed initialisation adds 1 even then, as no file was
                // chosen.
                EXPECT_EQ(layer_alerts_shown(&last), before + 1 + (old_file && c.asks_file ? 1 : 0));
                if (c.text) {
                    EXPECT_STREQ(last.text, c.text);
                }
            }
            set_alerts_silenced(silenced);
            // Both failures are switched off before the checks, so they cannot reach a later
            // export.
            set_avi_failure_for_testing(avi_failing_step::none);
            set_qt_failure_for_testing(qt_failing_step::none);
            EXPECT_FALSE(saved);
            EXPECT_EQ(dialog_answers::unanswered(), 0u);
            dialog_answers::clear();
            // Removes a file reply that the export did not take; otherwise the next case's file
            // dialog would receive it.
            clear_file_dialog_replies();
            EXPECT_EQ(std::filesystem::exists(path_of(name)), old_file);
            if (old_file) {
                EXPECT_EQ(std::filesystem::file_size(path_of(name)), 14u);
            }
            for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
                const std::string file = entry.path().filename().string();
                EXPECT_TRUE(file == "movie.fs" || file == "Dialogs.rsr" || (old_file && file == name))
                    << file << " was left behind";
            }
            std::filesystem::remove(path_of(name));
        }
    }
}

TEST(QuickTimeMovieNames, TheExtensionIsAddedOnlyWhereMissing) {
    struct name_case {
        std::string name, expected;
    };
    // Chosen for the 255-character limit of a name with a length byte: 252 + 4 would be 256, so
    // this name stays as it is, while 251 + 4 is exactly 255 and still gets its extension.
    const std::string long_name(252, 'a');
    // The extension is recognised in either case of letters and needs its dot: "clip.MOV" is kept,
    // but "mov" becomes "mov.mov".
    const name_case cases[] = {
        {"Clip", "Clip.mov"}, {"clip.MOV", "clip.MOV"}, {"a.mo", "a.mo.mov"}, {"mov", "mov.mov"},
        {long_name, long_name}, {std::string(251, 'b'), std::string(251, 'b') + ".mov"},
    };
    for (const name_case& c : cases) {
        // Holds the length byte and up to 255 characters, since the extension is added in place
        // and the length updated.
        unsigned char name[256]{};
        name[0] = uint8_t(c.name.size());
        std::memcpy(name + 1, c.name.data(), c.name.size());
        add_movie_extension(name);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.expected) << c.name;
    }
}

TEST(QuickTimeMovieNames, SampleDurationsFollowTheFrameRate) {
    // Rates are 16.16 fixed point and durations are in 1/600 s, so 25 << 16 gives 600 / 25 = 24. A
    // rate of 0 cannot be divided by and gives 20, the same as 30 frames a second.
    const std::pair<Fixed, int32_t> cases[] = {{15 << 16, 40}, {0, 20}, {30 << 16, 20}, {1 << 16, 600}, {25 << 16, 24}};
    for (const auto& [rate, duration] : cases) EXPECT_EQ(quicktime_sample_duration(rate), duration) << rate;
}

} // namespace

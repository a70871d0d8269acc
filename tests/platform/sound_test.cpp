// Sound: loading WAV and MP3 by content, one voice per handle on the layer's
// clock, and OpenAL driven to match. Runs on OpenAL Soft's null backend
// (chosen through its own configuration file below), so no sound card is needed.
#include "platform/internal.h"
#include "platform/sound_decode.h"
#include "platform/testing.h"

#include "failing_alloc.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace sound_files;

namespace {

// Child runs of this program (see the end) choose their device in
// BW2_SOUND_CHILD: "none", a backend that does not exist; "alsa-missing",
// ALSA asked for a device it does not have, as on a machine without a sound
// card; "null", the same null backend as the tests here.
std::string child_mode() {
    // getenv gives a null pointer for an unset variable, and a std::string must not be built from
    // one, so null becomes "". An empty mode therefore marks the parent run, which uses the null
    // backend.
    const char* m = std::getenv("BW2_SOUND_CHILD");
    return m ? m : "";
}

// The process id keeps runs apart: each child started by StartUpSaysOnlyOurLine has its own id, so
// it writes and removes its own configuration without touching the parent's.
fs::path openal_conf() { return fs::temp_directory_path() / ("bw2_sound_" + std::to_string(getpid()) + ".conf"); }

// Set before anything opens OpenAL. The file itself is written by the suite
// and read by OpenAL once, when the device is first opened.
const bool g_openal_configured = [] {
    // This runs while the program's globals are initialized, before main and so before a fixture
    // can open the device. A child inherits the parent's ALSOFT_CONF; the overwrite flag 1 in the
    // next call replaces it with the child's own path.
    unsetenv("ALSOFT_DRIVERS");  // it would override the file
    setenv("ALSOFT_CONF", openal_conf().c_str(), 1);
    return true;
}();

// Turns the child mode into the driver list OpenAL is to read. A mode other than the two failing
// ones, including the empty mode of a normal run, selects the null backend.
void write_openal_conf() {
    const std::string mode = child_mode();
    std::ofstream f(openal_conf());
    if (mode == "none") f << "[general]\ndrivers=no-such-backend\n";
    else if (mode == "alsa-missing") f << "[general]\ndrivers=alsa\n[alsa]\ndevice=bw2-no-such-device\n";
    else f << "[general]\ndrivers=null\n";
}

// The device is opened once for the suite, while the layer is set up again before each test. Tests
// open their own handles, so they share only the folder, the device and the layer's clock.
class SoundPlayback : public ::testing::Test {
protected:
    // Filled in by SetUpTestSuite, so it is empty until then and must not be used by code that
    // runs earlier, such as global initializers.
    static inline fs::path dir;
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("bw2_sound_" + std::to_string(getpid()));
        fs::create_directories(dir / "Sounds");
        write_file((dir / "Sounds" / "One.wav").string(), wav_bytes(8000, 1, 16, 8000));  // 1 s
        // Order matters: the configuration must exist when sound_startup opens the device, and can
        // be removed only after that.
        write_openal_conf();
        rtl::sound_startup();
        fs::remove(openal_conf());
    }
    static void TearDownTestSuite() {
        rtl::sound_shutdown();
        fs::remove_all(dir);
    }
    void SetUp() override {
        // Makes the temporary folder the root for relative names, so "Sounds\\One.wav" is found as
        // Sounds/One.wav inside it.
        rtl_test_init(dir.string());
        // Comes on top of the suite's own start-up, so sound_startup has to accept being called
        // while sound is already running.
        rtl::sound_startup();
    }
    // Writes into the suite's folder and returns the full path. A name used again replaces the
    // earlier contents, which the loops below rely on when they reuse one name for many cases.
    static std::string file(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        write_file(p, bytes);
        return p;
    }
    // Each call opens the file anew and so gives a separate handle with its own position, volume
    // and state.
    static int32_t one_second() { return sound_open("Sounds\\One.wav"); }
    // Moves the layer's clock forward instead of sleeping, so long waits cost nothing and
    // positions can be checked to 1e-9 seconds.
    static void wait(double s) { rtl::advance_virtual(s); }
    static double pos(int32_t h) { return sound_test_info(h).position; }
};

TEST_F(SoundPlayback, NullBackendIsOpen) {
    ASSERT_TRUE(g_openal_configured);
    EXPECT_TRUE(sound_test_device());
}

// ---------------------------------------------------------------- decoding

TEST_F(SoundPlayback, WavSampleValuesAreConverted) {
    // 8-bit data is unsigned around 128; 16-bit is little-endian signed.
    std::string b = wav_bytes(8000, 2, 8, 2);
    // Two stereo frames of 8 bits are exactly the last 4 bytes. The length 4 is passed because the
    // text starts with a zero byte, which would otherwise end it. Each byte b becomes (b - 128) *
    // 256: 0x00 gives -32768, 0x80 gives 0, 0xFF gives 32512 and 0x7F gives -256.
    b.replace(b.size() - 4, 4, std::string("\x00\x80\xFF\x7F", 4));
    rtl::DecodedSound s;
    ASSERT_TRUE(rtl::decode_wav(std::vector<uint8_t>(b.begin(), b.end()), s));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{-32768, 0, 32512, -256}));

    b = wav_bytes(8000, 1, 16, 2);
    // Low byte first: 01 80 is 0x8001, which is -32767, and FF 7F is 0x7FFF, which is 32767. The
    // same s is decoded into again, so decode_wav must replace the earlier samples and not append
    // to them.
    b.replace(b.size() - 4, 4, std::string("\x01\x80\xFF\x7F", 4));
    ASSERT_TRUE(rtl::decode_wav(std::vector<uint8_t>(b.begin(), b.end()), s));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{-32767, 32767}));
}

TEST_F(SoundPlayback, OpensWavOfEveryPcmLayout) {
    struct Case { int rate, channels, bits; long frames; };
    // The buffer rate belongs to the output and not to the file, so one sound tells what all the
    // others must be converted to. Without a device it is 0, hence the check that follows.
    const int out = sound_test_info(one_second()).buffer_rate;
    ASSERT_GT(out, 0);
    // 1000 Hz and 384000 Hz are the lowest and highest rates accepted; UnreadableFilesGiveZero
    // tries 999 and 384001. The single frame checks the shortest sound that is not empty.
    for (Case c : {Case{11025, 1, 8, 5000}, Case{22050, 1, 16, 22050}, Case{44100, 2, 16, 4410},
                   Case{8000, 2, 8, 12345}, Case{48000, 2, 16, 1}, Case{1000, 1, 16, 500},
                   Case{384000, 2, 16, 3840}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
        int32_t h = sound_open(file("layout.wav", wav_bytes(c.rate, c.channels, c.bits, c.frames)));
        ASSERT_GT(h, 0);
        SoundTestInfo i = sound_test_info(h);
        EXPECT_EQ(i.source_rate, c.rate);
        EXPECT_EQ(i.channels, c.channels);
        EXPECT_EQ(i.source_frames, c.frames);
        EXPECT_DOUBLE_EQ(i.length, double(c.frames) / c.rate);
        EXPECT_EQ(i.buffer_rate, out);
        // The length is rounded to the nearest frame, not cut off. With an output of 48000 Hz,
        // 5000 frames at 11025 Hz come to 21768.7 and so give 21769.
        EXPECT_EQ(i.buffer_frames, std::lround(double(c.frames) * out / c.rate));
    }
}

TEST_F(SoundPlayback, Mp3DecodesToItsLengthAndRate) {
    struct Case { int rate, channels; long frames; };
    for (Case c : {Case{44100, 2, 44100}, Case{22050, 1, 11025}, Case{48000, 2, 30000}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch");
        std::string mp3 = mp3_bytes(c.rate, c.channels, c.frames);
        ASSERT_FALSE(mp3.empty()) << "LAME not available";
        int32_t h = sound_open(file("tune.mp3", mp3));
        ASSERT_GT(h, 0);
        SoundTestInfo i = sound_test_info(h);
        EXPECT_EQ(i.source_rate, c.rate);
        EXPECT_EQ(i.channels, c.channels);
        // The encoder's info frame lets the decoder drop its padding.
        EXPECT_NEAR(double(i.source_frames), double(c.frames), 2);

        rtl::DecodedSound s;
        ASSERT_TRUE(rtl::decode_mp3(std::vector<uint8_t>(mp3.begin(), mp3.end()), s));
        double energy = 0;
        for (int16_t v : s.samples) energy += double(v) * v;
        // The tone has an amplitude of 8000, so its mean square is about 8000 * 8000 / 2 = 32
        // million. The limit of 1 million leaves room for MP3 loss but still catches silence.
        EXPECT_GT(energy / double(s.samples.size()), 1e6) << "decoded to silence";
    }
}

// Both names claim the wrong format. The rates differ, 44100 against 8000, so the reported rate
// also shows which file was decoded.
TEST_F(SoundPlayback, FormatComesFromContentNotName) {
    std::string mp3 = mp3_bytes(44100, 1, 4410);
    int32_t a = sound_open(file("really_mp3.wav", mp3));
    int32_t b = sound_open(file("really_wav.mp3", wav_bytes(8000, 1, 16, 800)));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(sound_test_info(a).source_rate, 44100);
    EXPECT_EQ(sound_test_info(b).source_rate, 8000);
}

TEST_F(SoundPlayback, UnreadableFilesGiveZero) {
    // 800 frames of 16 bits are 1600 data bytes after a 44-byte header. Cutting off 100 leaves a
    // header that still declares 1600, and cutting at 30 ends inside the format chunk.
    std::string wav = wav_bytes(8000, 1, 16, 800);
    std::string mp3 = mp3_bytes(44100, 2, 4410);
    const std::pair<const char*, std::string> cases[] = {
        {"data cut short", wav.substr(0, wav.size() - 100)},
        {"cut in the header", wav.substr(0, 30)},
        {"data size beyond the file", wav_bytes(8000, 1, 16, 800, 1 << 20)},
        {"24-bit samples", wav_bytes(8000, 1, 24, 100)},
        {"not PCM", wav_bytes(8000, 1, 16, 100, -1, 3)},
        {"text", "This is not a sound at all.\r\n"},
        {"empty", ""},
        {"only an MP3 frame header", mp3.substr(0, 4)},
        {"RIFF but not WAVE", std::string("RIFF\x04\0\0\0AVI LIST", 16)},
        // A rate no audio file uses would make the resampler ask for
        // gigabytes (frames x output rate / file rate).
        {"1 Hz", wav_bytes(1, 1, 16, 100)},
        {"8 Hz", wav_bytes(8, 2, 8, 100)},
        {"999 Hz", wav_bytes(999, 1, 8, 100)},
        {"384001 Hz", wav_bytes(384001, 1, 16, 100)},
        {"longer than a sound may be", wav_bytes(1000, 1, 8, rtl::kMaxSoundSeconds * 1000 + 1)},
    };
    // Each case overwrites the same file. The result has to be the handle 0, which the playing
    // functions ignore, so a caller can go on without checking.
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(sound_open(file("bad.wav", bytes)), 0);
    }
    EXPECT_EQ(sound_open("Sounds\\Missing.wav"), 0);
    EXPECT_EQ(sound_open(dir.string()), 0);  // a folder
}

TEST_F(SoundPlayback, SegmentedResampleMatchesOnePass) {
    rtl::DecodedSound s;
    s.rate = 44100;
    s.channels = 2;
    // The odd 77 frames make 220577 in all, which four segments cannot share evenly, so the joins
    // and the last segment are tested with uneven lengths.
    s.samples = tone(44100, 2, 5 * 44100 + 77, 1234);
    for (int rate : {48000, 22050, 32000}) {
        SCOPED_TRACE(rate);
        std::vector<int16_t> one = rtl::resample(s, rate, 1), many = rtl::resample(s, rate, 4);
        ASSERT_EQ(one.size(), many.size());
        // The size is halved because the samples are stereo. At 48000 Hz, 220577 frames come to
        // 240083.8, so 240084 are expected however many segments are used.
        EXPECT_EQ(long(one.size() / 2), std::lround((5 * 44100 + 77) * double(rate) / 44100));
        int worst = 0;
        for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::abs(one[i] - many[i]));
        // Segments may differ from the single pass by rounding, at most 2 steps of the 16-bit
        // range. A badly joined segment would show up as a much larger jump.
        EXPECT_LE(worst, 2);
    }
}

// Out of memory while loading: the sound is not loaded and the program goes
// on, also when it happens on one of the resampler's threads.
TEST_F(SoundPlayback, OutOfMemoryFailsTheLoadNotTheProgram) {
    rtl::DecodedSound s;
    s.rate = 32000;
    s.channels = 2;
    s.samples = tone(32000, 2, 5 * 32000);
    {
        // The calling thread gets its memory, the workers do not.
        failing_alloc::Failing workers(64 * 1024, true);
        // An exception that leaves a std::thread's function ends the program, so a worker's
        // bad_alloc has to be caught there and thrown again in the calling thread for this to
        // pass.
        EXPECT_THROW(rtl::resample(s, 48000, 4), std::bad_alloc);
    }
    // Written before allocations start to fail, so that only the load is affected and not the
    // making of the test file.
    const std::string tune = file("long.wav", wav_bytes(32000, 2, 16, 5 * 32000));
    {
        failing_alloc::Failing all(256 * 1024);
        EXPECT_EQ(sound_open(tune), 0);
    }
    // The inner block has ended and memory is available again. The same file must now load, which
    // shows that the failed attempt left nothing broken behind.
    EXPECT_GT(sound_open(tune), 0);
    // 160000 frames at 32000 Hz become 240000 at 48000 Hz, which is 480000 samples in stereo.
    EXPECT_EQ(rtl::resample(s, 48000, 4).size(), size_t(2 * 5 * 48000));
}

// ---------------------------------------------------------------- streamed tunes

// Everything a stream gives, read in blocks of n frames.
static std::vector<int16_t> read_all(rtl::Mp3Stream& s, long n) {
    // The block has room for two channels, so n frames fit for mono and stereo alike. The read
    // returns frames, not samples, so its result is multiplied by the channel count before
    // copying.
    std::vector<int16_t> out, block(size_t(n) * 2);
    long got;
    while ((got = rtl::mp3_stream_read(s, block.data(), n)) > 0)
        out.insert(out.end(), block.begin(), block.begin() + got * rtl::mp3_stream_channels(s));
    return out;
}

TEST_F(SoundPlayback, StreamedMp3GivesTheWholeDecodedSound) {
    std::vector<std::vector<uint8_t>> files;
    for (const char* tune : {"Intro.mp3", "Boss.mp3"}) {
        std::ifstream f(fs::path(BW2_GAME_DIR) / "Music" / tune, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string small = mp3_bytes(22050, 1, 30000);
    files.emplace_back(small.begin(), small.end());
    for (const auto& bytes : files) {
        // A tune that cannot be opened, or LAME not being available, leaves an empty vector and is
        // reported here rather than as a decoding failure.
        ASSERT_FALSE(bytes.empty());
        rtl::DecodedSound whole;
        ASSERT_TRUE(rtl::decode_mp3(bytes, whole));
        // The file's own rate needs no conversion, while 48000 makes the stream resample when the
        // file has another rate.
        for (int rate : {whole.rate, 48000}) {
            SCOPED_TRACE(testing::Message() << whole.rate << " Hz to " << rate);
            rtl::Mp3StreamPtr s = rtl::mp3_stream_open(bytes, rate);
            ASSERT_TRUE(s);
            EXPECT_EQ(rtl::mp3_stream_rate(*s), whole.rate);
            EXPECT_EQ(rtl::mp3_stream_channels(*s), whole.channels);
            EXPECT_EQ(rtl::mp3_stream_frames(*s), whole.frames());
            const std::vector<int16_t> want = rtl::resample(whole, rate, 1);
            EXPECT_EQ(long(want.size()) / whole.channels, rtl::mp3_stream_out_frames(*s));
            // The stream must equal the one-pass resample sample for sample, with no tolerance.
            // Comparing inside EXPECT_TRUE keeps a failure from printing the long vectors.
            EXPECT_TRUE(read_all(*s, 8192) == want);
            // From the beginning again, in other blocks.
            rtl::mp3_stream_rewind(*s);
            EXPECT_TRUE(read_all(*s, 1000) == want);
        }
    }
    // Four bytes hold no more than a frame header, so opening has to give a null pointer.
    EXPECT_FALSE(rtl::mp3_stream_open(std::vector<uint8_t>(small.begin(), small.begin() + 4), 48000));
}

TEST_F(SoundPlayback, StreamedTuneKeepsTheVoiceModel) {
    int32_t h = sound_open(file("tune.mp3", mp3_bytes(44100, 2, 44100)));  // 1 s
    ASSERT_GT(h, 0);
    SoundTestInfo i = sound_test_info(h);
    EXPECT_EQ(i.buffer_rate, sound_test_info(one_second()).buffer_rate);
    sound_loop(h);
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPlaying);
    EXPECT_TRUE(sound_test_info(h).source_looping);
    wait(2.5);
    EXPECT_TRUE(sound_is_playing(h));
    // 2.5 s into a 1 s loop is position 0.5. The tolerance is wider than for WAV because the
    // decoded MP3 may be a frame or two off, and each pass of the loop adds that difference.
    EXPECT_NEAR(pos(h), 0.5, 1e-3);
    sound_pause(h);
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPaused);
    wait(5);
    sound_play(h);  // resumes, now once
    EXPECT_NEAR(pos(h), 0.5, 1e-3);
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPlaying);
    EXPECT_FALSE(sound_test_info(h).source_looping);
    // 0.5 + 0.6 passes the 1 s end, and since sound_play cleared the repeat, the voice ends
    // instead of wrapping around.
    wait(0.6);
    EXPECT_FALSE(sound_is_playing(h));
    sound_play(h);  // from the start
    EXPECT_NEAR(pos(h), 0, 1e-3);
    sound_volume(h, 0.6);
    EXPECT_FLOAT_EQ(sound_test_info(h).source_gain, 0.6f);
    sound_stop(h);
    EXPECT_FALSE(sound_is_playing(h));
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlStopped);
}

// ---------------------------------------------------------------- handles

TEST_F(SoundPlayback, HandlesCountUpFromOne) {
    int32_t a = one_second(), b = one_second();
    // At least 1 and not exactly 1, because tests that ran earlier may already have used up the
    // first numbers.
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, a + 1);
    sound_play(a);
    EXPECT_TRUE(sound_is_playing(a));
    EXPECT_FALSE(sound_is_playing(b)) << "each handle is its own voice";
}

TEST_F(SoundPlayback, HandleZeroAndUnknownHandlesDoNothing) {
    int32_t live = one_second();
    // Handles are given out in rising order and live is the newest, so live + 1000 has not been
    // given out yet.
    for (int32_t h : {0, -1, live + 1000}) {
        SCOPED_TRACE(h);
        sound_play(h);
        sound_loop(h);
        sound_volume(h, 0.5);
        sound_pause(h);
        sound_stop(h);
        EXPECT_FALSE(sound_is_playing(h));
        EXPECT_FALSE(sound_test_info(h).live);
    }
    EXPECT_FALSE(sound_is_playing(live));
    // The loop set a volume of 0.5 on handles that do not exist; the full volume here shows that
    // it did not reach a real voice.
    EXPECT_DOUBLE_EQ(sound_test_info(live).volume, 1.0);
}

// ---------------------------------------------------------------- playing

TEST_F(SoundPlayback, PlaysOnceToTheEnd) {
    int32_t h = one_second();
    EXPECT_FALSE(sound_is_playing(h));
    sound_play(h);
    EXPECT_TRUE(sound_is_playing(h));
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPlaying);
    EXPECT_FALSE(sound_test_info(h).source_looping);
    wait(0.6);
    EXPECT_NEAR(pos(h), 0.6, 1e-9);
    EXPECT_TRUE(sound_is_playing(h));
    wait(0.5);
    EXPECT_FALSE(sound_is_playing(h));
    // A sound that has ended reports position 0, not its length.
    EXPECT_EQ(pos(h), 0);
}

TEST_F(SoundPlayback, PlayWhilePlayingRestartsFromTheBeginning) {
    int32_t h = one_second();
    sound_play(h);
    wait(0.7);
    sound_play(h);
    EXPECT_EQ(pos(h), 0);
    // 0.7 + 0.9 = 1.6 s after the first start but only 0.9 s after the second, so it plays on only
    // if the restart counted. Another 0.2 s passes the end.
    wait(0.9);
    EXPECT_TRUE(sound_is_playing(h)) << "would have ended 0.3 s after the first start";
    wait(0.2);
    EXPECT_FALSE(sound_is_playing(h));
}

TEST_F(SoundPlayback, PauseThenPlayResumesWherePaused) {
    int32_t h = one_second();
    sound_play(h);
    wait(0.3);
    sound_pause(h);
    EXPECT_FALSE(sound_is_playing(h));
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPaused);
    wait(5);
    EXPECT_NEAR(pos(h), 0.3, 1e-9);
    sound_pause(h);  // pausing again keeps the place
    EXPECT_NEAR(pos(h), 0.3, 1e-9);
    sound_play(h);
    EXPECT_TRUE(sound_is_playing(h));
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPlaying);
    EXPECT_NEAR(pos(h), 0.3, 1e-9);
    // Time spent paused does not count: 0.3 + 0.65 = 0.95 is still inside the second, and 0.1 more
    // passes its end.
    wait(0.65);
    EXPECT_TRUE(sound_is_playing(h));
    wait(0.1);
    EXPECT_FALSE(sound_is_playing(h));
}

TEST_F(SoundPlayback, PauseOnlyPausesAPlayingSound) {
    int32_t h = one_second();
    sound_pause(h);  // never started
    sound_play(h);
    EXPECT_EQ(pos(h), 0);
    wait(2);  // ended on its own
    sound_pause(h);
    sound_play(h);
    EXPECT_EQ(pos(h), 0) << "an ended sound starts again from the beginning";
    wait(0.4);
    sound_stop(h);
    sound_pause(h);
    sound_play(h);
    EXPECT_EQ(pos(h), 0) << "a stopped sound starts again from the beginning";
}

TEST_F(SoundPlayback, LoopRepeatsUntilStopped) {
    int32_t h = one_second();
    sound_loop(h);
    EXPECT_TRUE(sound_test_info(h).source_looping);
    wait(2.25);
    EXPECT_TRUE(sound_is_playing(h));
    // Positions wrap at the length: 2.25 s into a 1 s sound is 0.25 in its third pass.
    EXPECT_NEAR(pos(h), 0.25, 1e-9);
    sound_loop(h);  // looping again restarts it
    EXPECT_EQ(pos(h), 0);
    wait(0.5);
    sound_pause(h);
    wait(3);
    sound_loop(h);  // resumes, still repeating
    EXPECT_NEAR(pos(h), 0.5, 1e-9);
    wait(10.1);
    EXPECT_TRUE(sound_is_playing(h));
    sound_stop(h);
    EXPECT_FALSE(sound_is_playing(h));
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlStopped);
    sound_play(h);  // once, from the start
    EXPECT_FALSE(sound_test_info(h).source_looping);
    wait(1.01);
    EXPECT_FALSE(sound_is_playing(h));
}

TEST_F(SoundPlayback, VolumeIsKeptInRange) {
    int32_t h = one_second();
    // NaN needs its own case because every ordering comparison with it is false, so a plain clamp
    // can let it through. It has to end up as 0.
    const std::pair<double, double> cases[] = {{0.7, 0.7}, {0, 0}, {1, 1}, {1.5, 1}, {-0.25, 0}, {NAN, 0}};
    for (auto [given, kept] : cases) {
        SCOPED_TRACE(given);
        sound_volume(h, given);
        EXPECT_DOUBLE_EQ(sound_test_info(h).volume, kept);
        // The voice is not playing yet, so a new volume has to reach the OpenAL source at once and
        // not only at the next start.
        EXPECT_FLOAT_EQ(sound_test_info(h).source_gain, float(kept));
    }
    sound_volume(h, 0.6);
    sound_play(h);
    sound_stop(h);
    EXPECT_FLOAT_EQ(sound_test_info(h).source_gain, 0.6f) << "playing keeps the volume";
}

// ---------------------------------------------------------------- no audio device

// Run only in the children started below.
TEST_F(SoundPlayback, WithoutDeviceChild) {
    // Skipping does not count as failure. The filter for the children selects both child tests, so
    // in each child the one that does not fit its mode steps aside.
    if (child_mode() != "none" && child_mode() != "alsa-missing") GTEST_SKIP() << "run by StartUpSaysOnlyOurLine";
    ASSERT_FALSE(sound_test_device());
    int32_t h = one_second();
    ASSERT_GT(h, 0);
    // Without a device the sound still loads and gets a handle, but has no output rate and no
    // OpenAL source. The steps after this show that position, pause and loop follow the layer's
    // clock alone.
    EXPECT_EQ(sound_test_info(h).buffer_rate, 0);
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlNone);
    sound_play(h);
    wait(0.4);
    sound_pause(h);
    wait(1);
    sound_play(h);
    EXPECT_NEAR(pos(h), 0.4, 1e-9);
    // 0.4 + 0.59 = 0.99 is just before the end and 0.02 more is just past it, the same timing as
    // with a device.
    wait(0.59);
    EXPECT_TRUE(sound_is_playing(h));
    wait(0.02);
    EXPECT_FALSE(sound_is_playing(h));
    sound_loop(h);
    sound_volume(h, 0.3);
    wait(3.5);
    EXPECT_TRUE(sound_is_playing(h));
    EXPECT_EQ(sound_open("Sounds\\Missing.wav"), 0);
    rtl::sound_shutdown();
    rtl::sound_startup();  // a second start-up says nothing new
}

TEST_F(SoundPlayback, WithDeviceChild) {
    if (child_mode() != "null") GTEST_SKIP() << "run by StartUpSaysOnlyOurLine";
    ASSERT_TRUE(sound_test_device());
    int32_t h = one_second();
    EXPECT_GT(sound_test_info(h).buffer_rate, 0);
    sound_play(h);
    EXPECT_EQ(sound_test_info(h).source_state, SoundTestInfo::AlPlaying);
}

// The libraries behind the device print nothing of their own, with or
// without a device; the layer's one line appears once when there is none.
TEST_F(SoundPlayback, StartUpSaysOnlyOurLine) {
    // The children's filter does not select this test; the check also stops a run with the
    // variable set by hand from starting children of its own.
    if (!child_mode().empty()) GTEST_SKIP();
    const std::string note = "No audio device: running without sound.\n";
    const std::pair<const char*, std::string> cases[] = {
        {"none", note}, {"alsa-missing", note}, {"null", ""}};
    for (const auto& [mode, said] : cases) {
        SCOPED_TRACE(mode);
        fs::path err = dir / "child_stderr.txt";
        // Without ALSOFT_LOGLEVEL from outside: the layer's own choice is tested.
        std::string cmd = std::string("env -u ALSOFT_LOGLEVEL BW2_SOUND_CHILD=") + mode + " /proc/" +
                          std::to_string(getpid()) + "/exe --gtest_filter='SoundPlayback.*Child' > /dev/null 2> " +
                          err.string();
        // The command names this process's id because /proc/self would mean the shell or env that
        // runs it. The test report on standard output is dropped, so only standard error reaches
        // the file.
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // A failed expectation inside the child makes its exit status non-zero, so the checks of
        // the child tests count here too.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::stringstream text;
        // When the child printed nothing, this inserts no characters and sets the stream's fail
        // bit, but str() still returns "", as the null case expects.
        text << std::ifstream(err).rdbuf();
        // The whole output is compared, so a line from a library or the note printed twice fails,
        // as would happen if the second start-up in WithoutDeviceChild repeated it.
        EXPECT_EQ(text.str(), said);
    }
}

}  // namespace

// Audio: the WAV and Ogg Vorbis readers, clips loaded as content, and AudioSource's IsPlaying over
// time on the null device (one-shots, loops, restarts, volume, mute, enable and disable).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/time.hpp"
#include "support/temp_dir.hpp"

namespace ls {
// Declared by hand, as no included header is relied on for it; it registers the clip type that the
// content test loads.
void RegisterAudioTypes();
}

namespace {

namespace fs = std::filesystem;

using lstest::TempDir;

// The 0.5 rounds to the nearest frame: 0.29 s at 100 Hz comes out just under 29 in floating point
// and would be cut to 28. Frames are rounded before multiplying by the channels, so a frame is
// never left half filled. Zero seconds gives no samples at all.
ls::PcmData Silence(double seconds, int rate = 1000, int channels = 1) {
    ls::PcmData pcm;
    pcm.SampleRate = rate;
    pcm.Channels = channels;
    pcm.Samples.assign(size_t(seconds * rate + 0.5) * size_t(channels), 0);
    return pcm;
}

// Creates the folders on the way. Binary mode keeps newline bytes as they are, and the temporary
// stream closes at the end of its statement, so the file is complete when this returns.
void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Low byte first, as WAV stores its numbers: 24 becomes 24, 0. The two bytes must already exist,
// since nothing is grown here.
void Set16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// The same order over four bytes: 8000 is 0x1F40 and becomes 0x40, 0x1F, 0, 0.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// ---- the WAV reader ---------------------------------------------------------------------------

TEST(Wav, ReadsWhatItWritesAndConverts8Bit) {
    ls::PcmData pcm;
    pcm.SampleRate = 22050;
    pcm.Channels = 2;
    // Includes both ends of the 16-bit range, where a wrong conversion would wrap or clip.
    pcm.Samples = {0, -32768, 32767, 1234, -5, 7};
    std::vector<uint8_t> bytes = ls::EncodeWav(pcm);
    ls::PcmData back;
    std::string error;
    ASSERT_TRUE(ls::ParseWav(bytes, "a.wav", back, error)) << error;
    EXPECT_EQ(back.SampleRate, 22050);
    EXPECT_EQ(back.Channels, 2);
    EXPECT_EQ(back.Samples, pcm.Samples);
    // Six samples over two channels make three frames.
    EXPECT_EQ(back.FrameCount(), 3u);

    // 8-bit is unsigned around 128; an odd-sized chunk before "data" is padded to even.
    std::vector<uint8_t> eight = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                  'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   1,   0,
                                  0,   0,   0,   0,   0,  0, 0, 0, 1,   0,   8,   0,
                                  'L', 'I', 'S', 'T', 3,  0, 0, 0, 'x', 'y', 'z', 0,
                                  'd', 'a', 't', 'a', 3,  0, 0, 0, 128, 0,   255};
    // The rate sits at byte 24: 12 bytes of RIFF header, 8 of chunk header, then the format tag
    // and channel count. The RIFF size and the byte rate stay zero, and the parser is expected to
    // accept that.
    Set32(eight, 24, 8000);
    // Parses into the same object as before, so what the stereo file left there has to be
    // replaced.
    ASSERT_TRUE(ls::ParseWav(eight, "b.wav", back, error)) << error;
    // Each byte has 128 taken off and is shifted up by 8: 128 gives 0, 0 gives -32768 and 255
    // gives 32512.
    EXPECT_EQ(back.Samples, (std::vector<int16_t>{0, -32768, 127 << 8}));
    EXPECT_DOUBLE_EQ(back.Duration(), 3.0 / 8000);
}

TEST(Wav, RefusesBadFilesNamingFileAndFault) {
    // Ten mono samples at 1000 Hz: a 44-byte header and 20 bytes of data, 64 in all. The offsets
    // in the cases count on that header.
    const std::vector<uint8_t> good = ls::EncodeWav(Silence(0.01));
    // Each case spoils one thing and names the message it must cause. Three channels and 24 bits
    // also make the block align of 2 wrong, so those checks have to come before the align check.
    // Cutting 5 bytes leaves 15 of the 20 that the data chunk claims.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* message;
    } cases[] = {
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "not a RIFF/WAVE file"},
        {"too short", [](auto& b) { b.resize(8); }, "not a RIFF/WAVE file"},
        {"truncated", [](auto& b) { b.resize(b.size() - 5); }, "truncated"},
        {"float samples", [](auto& b) { Set16(b, 20, 3); }, "only uncompressed PCM"},
        {"24-bit", [](auto& b) { Set16(b, 34, 24); }, "24-bit samples are not supported"},
        {"3 channels", [](auto& b) { Set16(b, 22, 3); }, "3 channels are not supported"},
        {"block align", [](auto& b) { Set16(b, 32, 4); }, "block align 4 does not match"},
        {"no data", [](auto& b) { b[36] = 'j'; }, "no data chunk"},
        {"zero rate", [](auto& b) { Set32(b, 24, 0); }, "bad sample rate 0"},
    };
    TempDir dir;
    const fs::path file = dir.Path() / "bad.wav";
    for (const Case& c : cases) {
        // A fresh copy for each case, so faults never add up.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        ls::PcmData out;
        std::string error;
        EXPECT_FALSE(ls::ParseWav(bytes, "sounds/bad.wav", out, error)) << c.what;
        // The name in the message is the one passed in, not a path on disk, as ParseWav sees only
        // bytes.
        EXPECT_NE(error.find("sounds/bad.wav: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Reading only the header, for a clip that streams, finds the same fault.
        WriteBytes(file, bytes);
        ls::WavLayout layout;
        std::string headError;
        EXPECT_FALSE(ls::ReadWavLayout(file, layout, headError)) << c.what;
        // The two messages may differ only in the name. "sounds/bad.wav" has no colon, so the
        // first one in the error ends the name, and everything from there on is put behind the
        // real path.
        EXPECT_EQ(headError, file.string() + error.substr(error.find(':'))) << c.what;
    }
    ls::PcmData out;
    std::string error;
    EXPECT_FALSE(ls::ReadWavFile("/nonexistent/gone.wav", out, error));
    EXPECT_EQ(error, "/nonexistent/gone.wav: no such file");
}

// ---- the Ogg Vorbis reader --------------------------------------------------------------------

const fs::path kTone = fs::path(LASTSEAT_TEST_DATA) / "audio" / "tone.ogg"; // 0.25 s, 440 Hz

// A file that cannot be opened reads as empty, so callers check the size before relying on the
// bytes.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Ogg, DecodesTheToneItHolds) {
    ls::PcmData pcm;
    std::string error;
    ASSERT_TRUE(ls::ReadSoundFile(kTone, pcm, error)) << error;
    EXPECT_EQ(pcm.SampleRate, 22050);
    EXPECT_EQ(pcm.Channels, 1);
    EXPECT_NEAR(pcm.Duration(), 0.25, 0.002);
    // A 440 Hz sine of amplitude 12000: its loudness and its pitch survive the encoding.
    double sum = 0;
    int crossings = 0;
    for (size_t i = 0; i < pcm.Samples.size(); ++i) {
        // The cast makes the sum a double: about 5500 samples with a mean square of 72 million add
        // up to some 4e11, far past an int.
        sum += double(pcm.Samples[i]) * pcm.Samples[i];
        // Zero counts as positive, so a wave passing through it is counted once: -5, 0, 5 has one
        // change of sign, between the first two.
        if (i > 0 && (pcm.Samples[i - 1] < 0) != (pcm.Samples[i] < 0)) ++crossings;
    }
    // The root mean square of a sine is its amplitude over the square root of two, here about
    // 8485. The margin of 600 allows for lossy coding.
    EXPECT_NEAR(std::sqrt(sum / double(pcm.Samples.size())), 12000 / std::sqrt(2.0), 600);
    // Two crossings per period: 440 Hz for 0.25 s gives 220.
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 4);
}

TEST(Ogg, RefusesBadFilesNamingFileAndFault) {
    const std::vector<uint8_t> good = ReadBytes(kTone);
    // Guards the edits below, which index into the file, and fails early if it could not be read.
    ASSERT_GT(good.size(), 1000u);
    // The comment header holds a vendor string and a count of comments: a count far beyond the
    // packet used to crash the decoder as it gave up.
    std::vector<uint8_t> comments = good;
    const uint8_t start[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto header = std::search(comments.begin(), comments.end(), start, start + 7);
    ASSERT_NE(header, comments.end());
    // Past the 7-byte signature lie 4 bytes of vendor length, hence 11, and then the vendor
    // string. Only the lowest length byte, header[7], is read, which is enough below 256.
    const size_t count = size_t(header - comments.begin()) + 11 + header[7]; // vendor < 256 bytes
    ASSERT_EQ(comments[count], 0); // tone.ogg has no comments
    // Sets the highest of the count's four bytes, so the header now claims 0x7f000000 comments,
    // over two thousand million.
    comments[count + 3] = 0x7f;
    // The setup header's codebooks each have dimensions: one with none made the decoder turn an
    // infinity into an integer.
    std::vector<uint8_t> books = good;
    const uint8_t setup[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    // Skips the 7 signature bytes and the one that holds the number of codebooks.
    const auto first = std::search(books.begin(), books.end(), setup, setup + 7) + 8;
    ASSERT_EQ(first[0], 0x42); // the first codebook's sync pattern, then its dimensions
    // The sync pattern takes bytes 0 to 2, and the 16-bit dimension count follows in bytes 3 and
    // 4.
    first[3] = first[4] = 0;
    // Every case holds a whole file of its own, so the spoiled copies do not affect one another.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"a WAV", ls::EncodeWav(Silence(0.01)), "not an Ogg file"},
        {"empty", {}, "not an Ogg file"},
        {"headers cut", {good.begin(), good.begin() + 200}, "not a readable Ogg Vorbis stream"},
        {"comments past their packet", comments, "a header is broken"},
        {"a codebook without dimensions", books, "a header is broken"},
    };
    for (const Case& c : cases) {
        ls::PcmData out;
        std::string error;
        EXPECT_FALSE(ls::ParseOgg(c.bytes, "sounds/bad.ogg", out, error)) << c.what;
        // Searching backwards from position 0 can match only there, so this asks whether the error
        // starts with the name.
        EXPECT_EQ(error.rfind("sounds/bad.ogg: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    ls::PcmData out;
    std::string error;
    EXPECT_FALSE(ls::ReadSoundFile("/nonexistent/gone.ogg", out, error));
    EXPECT_EQ(error, "/nonexistent/gone.ogg: no such file");
}

// ---- clips as content -------------------------------------------------------------------------

TEST(AudioClip, EveryWavOrOggInSoundsIsAClipWithItsDuration) {
    ls::RegisterAudioTypes();
    TempDir dir;
    WriteBytes(dir.Path() / "sounds" / "tick.wav", ls::EncodeWav(Silence(0.4, 22050)));
    WriteBytes(dir.Path() / "sounds" / "tune.ogg", ReadBytes(kTone));
    // Seven bytes: the right first letters, but too short for a header.
    WriteBytes(dir.Path() / "sounds" / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});

    ls::ContentLibrary library;
    library.Load(dir.Path());
    // A static shared by all clips. It is set before LoadAssets, which is when the clips read
    // their files.
    ls::AudioClip::SetContentRoot(dir.Path());
    ls::World world;
    ls::LogCapture log;
    // The result is left unchecked because one of the three files is broken on purpose; the log
    // says what went wrong.
    library.LoadAssets(world);

    auto* tick = world.Assets().Find<ls::AudioClip>("tick");
    ASSERT_NE(tick, nullptr);
    // The clip is found by its name without the extension, while File keeps the extension.
    EXPECT_EQ(tick->File, "tick.wav");
    EXPECT_NEAR(tick->Duration(), 0.4, 1e-9);
    auto* tune = world.Assets().Find<ls::AudioClip>("tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->File, "tune.ogg");
    EXPECT_NEAR(tune->Duration(), 0.25, 0.002);

    auto* broken = world.Assets().Find<ls::AudioClip>("broken");
    // A broken sound still becomes an asset, so a lookup by name finds a clip that is merely not
    // loaded.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsLoaded());
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "AudioClip \"broken\": "), 1);
    EXPECT_TRUE(
        log.Contains((dir.Path() / "sounds" / "broken.wav").string() + ": not a RIFF/WAVE file"));
    // Clears the static again, as the folder it points to goes away with this test.
    ls::AudioClip::SetContentRoot({});
}

TEST(AudioClip, TheGamesSoundsAreSmallMono22kClips) {
    const fs::path sounds = fs::path(LASTSEAT_CONTENT_DIR) / "sounds";
    for (const char* name : {"pop.wav", "traffic_light.wav", "horn.wav", "music.wav"}) {
        SCOPED_TRACE(name);
        ls::AudioClip clip;
        std::string error;
        ASSERT_TRUE(clip.LoadFile(sounds / name, error)) << error;
        const bool music = std::string(name) == "music.wav";
        // A streamed clip has a Stream and no samples, the others have samples and no Stream, and
        // the choice of layout below rests on that.
        EXPECT_EQ(bool(clip.Stream()), music) << "the music alone plays from its file";
        // The format played: the file's for the streamed music, the samples' for the rest.
        const ls::WavLayout played = music
                                         ? clip.Stream()->Layout
                                         : ls::WavLayout{clip.Pcm().SampleRate, clip.Pcm().Channels,
                                                         16, 44, 2 * clip.Pcm().Samples.size()};
        EXPECT_EQ(played.SampleRate, 22050);
        EXPECT_EQ(played.Channels, 1);
        // For clips held in memory the 16 is the constant given above, and the file size ties it
        // to the file: 8-bit data would take one byte for each sample instead of two.
        EXPECT_EQ(played.BitsPerSample, 16);
        // The file holds a 44-byte header and the samples.
        EXPECT_EQ(fs::file_size(sounds / name), 44 + played.DataBytes);
        if (music) {
            // An 8- to 16-bar loop: some seconds, never minutes (the size follows from the
            // format checked above).
            EXPECT_GT(clip.Duration(), 8.0);
            EXPECT_LT(clip.Duration(), 60.0);
        } else {
            EXPECT_LT(clip.Duration(), 1.0);
        }
    }
}

TEST(AudioClip, AFileIsDecodedOnceWhileItStaysTheSame) {
    TempDir dir;
    const fs::path file = dir.Path() / "tick.wav";
    WriteBytes(file, ls::EncodeWav(Silence(0.4)));
    std::string error;
    ls::AudioClip first, second;
    ASSERT_TRUE(first.LoadFile(file, error)) << error;
    ASSERT_TRUE(second.LoadFile(file, error)) << error;
    // Compares addresses, not contents: both clips must share the same decoded object.
    EXPECT_EQ(&first.Pcm(), &second.Pcm()); // one copy of the samples
    EXPECT_NEAR(second.Duration(), 0.4, 1e-9);

    // Rewritten: another size, then the same size with other samples and a later time.
    WriteBytes(file, ls::EncodeWav(Silence(0.2)));
    ls::AudioClip shorter;
    ASSERT_TRUE(shorter.LoadFile(file, error)) << error;
    EXPECT_NEAR(shorter.Duration(), 0.2, 1e-9);
    // As long as the silence it replaces, so the file size cannot give the change away.
    ls::PcmData loud = Silence(0.2);
    loud.Samples.assign(loud.Samples.size(), 1000);
    WriteBytes(file, ls::EncodeWav(loud));
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    ls::AudioClip rewritten;
    ASSERT_TRUE(rewritten.LoadFile(file, error)) << error;
    EXPECT_EQ(rewritten.Pcm().Samples, loud.Samples);
    // The first clip still has its samples although the file behind it has been rewritten twice.
    EXPECT_NEAR(first.Duration(), 0.4, 1e-9); // a clip keeps what it loaded

    // Gone: an error, however often it was read before.
    fs::remove(file);
    ls::AudioClip missing;
    EXPECT_FALSE(missing.LoadFile(file, error));
    EXPECT_EQ(error, file.string() + ": no such file");
    EXPECT_FALSE(missing.IsLoaded());
}

// A long sound is left in its file: no samples are held, and a device plays it from there. One
// that cannot (the web's) gets the samples decoded whole, as before.
TEST(AudioClip, ALongWavPlaysFromItsFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "long.wav";
    // 7 s at 22050 Hz is 154350 samples or 308700 bytes, which the assertion below holds against
    // the streaming threshold.
    ls::PcmData tune = Silence(7.0, 22050);
    // A sawtooth rather than silence, so a lost or shifted sample would show in the comparison. It
    // wraps at the 16-bit limit after index 4681.
    for (size_t i = 0; i < tune.Samples.size(); ++i)
        tune.Samples[i] = int16_t(i * 7);
    WriteBytes(file, ls::EncodeWav(tune));
    ASSERT_GT(2 * tune.Samples.size(), ls::AudioClip::StreamedBytes);
    // The cache is shared by all clips, so the test compares with the count found here instead of
    // expecting zero.
    const size_t cached = ls::AudioClip::CachedFileCount();
    ls::AudioClip clip;
    std::string error;
    ASSERT_TRUE(clip.LoadFile(file, error)) << error;
    ASSERT_TRUE(clip.Stream());
    EXPECT_EQ(clip.Stream()->Path, file);
    EXPECT_TRUE(clip.IsLoaded());
    EXPECT_NEAR(clip.Duration(), 7.0, 1e-9);
    EXPECT_TRUE(clip.Pcm().Samples.empty());
    EXPECT_EQ(ls::AudioClip::CachedFileCount(), cached) << "nothing decoded";

    // Stands for a device that cannot stream. It leaves LoadStreamedClip to the base class, which
    // has to decode the file and pass the samples to LoadSharedClip. LoadClip returns 0, so going
    // that way would fail the check below.
    struct Decoding final : ls::AudioDevice {
        std::shared_ptr<const ls::PcmData> Given;
        std::string_view Name() const override { return "decoding"; }
        ls::AudioClipHandle LoadClip(std::string_view, const ls::PcmData&) override { return 0; }
        ls::AudioClipHandle LoadSharedClip(std::string_view,
                                           const std::shared_ptr<const ls::PcmData>& pcm) override {
            Given = pcm;
            return 1;
        }
        ls::VoiceHandle StartVoice(ls::AudioClipHandle, float, bool) override { return 0; }
        void StopVoice(ls::VoiceHandle) override {}
        void SetVoiceVolume(ls::VoiceHandle, float) override {}
        bool IsSounding(ls::VoiceHandle) const override { return false; }
        void Tick(double) override {}
    } decoding;
    // The 1 is what LoadSharedClip returned, handed on by the base class.
    EXPECT_EQ(decoding.LoadStreamedClip("long", clip.Stream()), 1u);
    ASSERT_TRUE(decoding.Given);
    EXPECT_EQ(decoding.Given->Samples, tune.Samples);
    fs::remove(file);
    EXPECT_EQ(decoding.LoadStreamedClip("long", clip.Stream()), 0u) << "gone: silent, logged";

    // The null device plays it for its length.
    ls::World world;
    // The file is gone by now, so the length can come only from what the clip remembers.
    auto& audio = world.AddSystem<ls::AudioSystem>(std::make_unique<ls::NullAudioDevice>());
    auto& source = world.CreateGameObject("music").AddComponent<ls::AudioSource>();
    source.Clip = &clip;
    source.Play();
    int frames = 0;
    // The limit of 100 frames keeps a sound that never ends from hanging the test.
    while (source.IsPlaying() && frames < 100) {
        world.Step(0.1f);
        ++frames;
    }
    // 7.0 s in steps of 0.1 s. As a float 0.1 lies slightly above a tenth, so the seventieth frame
    // does reach the end.
    EXPECT_EQ(frames, 70);
    (void)audio;
}

// ---- sources over time ------------------------------------------------------------------------

class AudioSourceTest : public ::testing::Test {
protected:
    // Sets up a world with one silent source, two clips of known length and a list of all that the
    // audio system reports. The null device makes no sound and its time moves only with the
    // frames, so the results do not depend on the machine.
    AudioSourceTest() {
        auto device = std::make_unique<ls::NullAudioDevice>();
        // Taken before the move, since the audio system owns the device afterwards. The pointer is
        // good until another device is set.
        m_device = device.get();
        m_audio = &m_world.AddSystem<ls::AudioSystem>(std::move(device));
        m_audio->SetRecorder([this](const ls::AudioRecord& r) { m_records.push_back(r); });
        m_short = MakeClip("short", 0.4);
        m_long = MakeClip("long", 1.0);
        ls::GameObject& go = m_world.CreateGameObject("sfxsource");
        m_source = &go.AddComponent<ls::AudioSource>();
        // Sounds in these tests then start only from an explicit call.
        m_source->PlayOnAwake = false;
    }
    // The world's assets own the clip, and the pointer is good as long as the world. The cast is
    // sound because Add returns the very object passed in. Zero seconds makes a clip with nothing
    // to play.
    ls::AudioClip* MakeClip(const char* name, double seconds) {
        auto clip = std::make_unique<ls::AudioClip>();
        clip->SetName(name);
        clip->SetPcm(Silence(seconds));
        return static_cast<ls::AudioClip*>(&m_world.Assets().Add(std::move(clip)));
    }
    // Steps `frames` frames of 0.1 s, returning IsPlaying as seen by Update-time code after each.
    std::vector<bool> Run(int frames) {
        std::vector<bool> seen;
        for (int i = 0; i < frames; ++i) {
            m_world.Step(0.1f);
            seen.push_back(m_source->IsPlaying());
        }
        return seen;
    }

    ls::World m_world;
    ls::NullAudioDevice* m_device = nullptr;
    ls::AudioSystem* m_audio = nullptr;
    ls::AudioClip* m_short = nullptr;
    ls::AudioClip* m_long = nullptr;
    ls::AudioSource* m_source = nullptr;
    std::vector<ls::AudioRecord> m_records;
};

TEST_F(AudioSourceTest, AClipOfPointFourSecondsPlaysForPointFourSeconds) {
    EXPECT_FALSE(m_source->IsPlaying());
    m_source->Clip = m_short;
    m_source->Play();
    EXPECT_TRUE(m_source->IsPlaying());
    // After 0.1, 0.2 and 0.3 s it still plays; the frame that reaches 0.4 s ends it.
    EXPECT_EQ(Run(5), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_NEAR(m_device->Now(), 0.5, 1e-6);

    // Unscaled time: a paused game still hears its sounds end.
    m_world.Time().TimeScale = 0;
    m_source->Play();
    EXPECT_EQ(Run(4), (std::vector<bool>{true, true, true, false}));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
    m_source->PlayOneShot(m_short);
    Run(2); // 0.2 s in
    m_source->PlayOneShot(m_short);
    EXPECT_EQ(m_device->SoundingCount(), 2); // the second does not cut the first off
    // The second one-shot began at 0.2 s and ends at 0.6 s. These frames end at 0.3 to 0.7 s, so
    // the fourth is the first to find silence.
    EXPECT_EQ(Run(5), (std::vector<bool>{true, true, true, false, false}));

    // A one-shot on top of the clip, and Stop silences both.
    m_source->Clip = m_long;
    m_source->Play();
    m_source->PlayOneShot(m_short);
    EXPECT_EQ(m_device->SoundingCount(), 2);
    // Stop works on the whole source, one-shots included, not just on the clip Play started.
    m_source->Stop();
    EXPECT_FALSE(m_source->IsPlaying());
    EXPECT_EQ(m_device->SoundingCount(), 0);

    // Nothing to play plays nothing.
    m_source->PlayOneShot(nullptr);
    ls::AudioClip* unloaded = MakeClip("unloaded", 0);
    m_source->PlayOneShot(unloaded);
    m_source->Clip = nullptr;
    m_source->Play();
    EXPECT_FALSE(m_source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopAndPlayRestarts) {
    m_source->Clip = m_short;
    m_source->Loop = true;
    m_source->Play();
    // Ten seconds, 25 times the clip's length.
    Run(100);
    EXPECT_TRUE(m_source->IsPlaying());
    m_source->Stop();
    EXPECT_FALSE(m_source->IsPlaying());

    m_source->Loop = false;
    m_source->Play();
    Run(3);
    m_source->Play(); // from the start again, 0.3 s in: sounds 0.4 s more
    // Play replaces its own earlier voice, where a second PlayOneShot would add one.
    EXPECT_EQ(m_device->SoundingCount(), 1);
    // Without the restart only 0.1 s would be left and the first entry would already be false.
    EXPECT_EQ(Run(5), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToWhatAlreadySounds) {
    m_source->Volume = 0.5f;
    m_source->PlayOneShot(m_long, 0.5f);
    const ls::VoiceHandle first = 1; // the null device numbers voices from 1
    // The source's volume times the one-shot's own scale: 0.5 times 0.5.
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first), 0.25f);

    // The game's effects source: set the volume, then play on top.
    m_source->Volume = 0.15f;
    m_source->PlayOneShot(m_short);
    // The older voice follows at once, with no frame stepped: 0.15 times its own scale of 0.5.
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first), 0.075f);
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first + 1), 0.15f);

    m_source->Volume = 2.0f; // clamped
    Run(1);
    // The source's volume is limited to 1 before the scale is applied, which gives 0.5. Limiting
    // the product of 2 and 0.5 instead would give 1.
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first), 0.5f);
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first + 1), 1.0f);

    m_source->Mute = true;
    Run(1);
    EXPECT_FLOAT_EQ(m_device->VoiceVolume(first), 0.0f);
    EXPECT_TRUE(m_source->IsPlaying()); // muted still plays
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingSilences) {
    ls::GameObject& music = m_world.CreateGameObject("musicsource");
    // Switched off before the source is added, so the clip and loop can be set before waking
    // starts any sound.
    music.SetActive(false);
    auto& source = music.AddComponent<ls::AudioSource>();
    source.Clip = m_long;
    source.Loop = true;
    EXPECT_FALSE(source.IsPlaying());
    music.SetActive(true);
    // PlayOnAwake was left at its default, and the sound starts within SetActive, before any
    // frame.
    EXPECT_TRUE(source.IsPlaying());

    music.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(m_device->SoundingCount(), 0);

    music.SetActive(true);
    // Destroyed while its loop is sounding, so the voice has to end with the source.
    m_world.Destroy(music);
    Run(2); // the destroyed source is dropped without trouble
    EXPECT_EQ(m_device->SoundingCount(), 0);
}

TEST_F(AudioSourceTest, TheRecorderHearsEverySoundAndStop) {
    m_source->Volume = 0.45f;
    m_source->PlayOneShot(m_short);
    m_source->Mute = true;
    m_source->PlayOneShot(m_short, 0.5f);
    m_source->Mute = false;
    m_source->Clip = m_long;
    m_source->Loop = true;
    m_source->Play();
    m_source->Stop();
    m_source->Stop(); // nothing sounds any more: not recorded

    using K = ls::AudioRecord::Kind;
    // Two one-shots, one Play and one Stop.
    ASSERT_EQ(m_records.size(), 4u);
    EXPECT_EQ(m_records[0].What, K::OneShot);
    EXPECT_EQ(m_records[0].Clip, "short");
    EXPECT_EQ(m_records[0].Source, "sfxsource");
    EXPECT_FLOAT_EQ(m_records[0].Volume, 0.45f);
    // The record holds the volume actually heard: 0.45 times 0.5 would be 0.225, but the source
    // was muted at that moment.
    EXPECT_FLOAT_EQ(m_records[1].Volume, 0.0f);
    EXPECT_EQ(m_records[2].What, K::Play);
    EXPECT_EQ(m_records[2].Clip, "long");
    EXPECT_TRUE(m_records[2].Loop);
    // Both one-shots were still sounding too, yet the Stop makes a single record, which names the
    // clip.
    EXPECT_EQ(m_records[3].What, K::Stop);
    EXPECT_EQ(m_records[3].Clip, "long");
}

TEST_F(AudioSourceTest, ANewDeviceEndsWhatPlayedOnTheOldOne) {
    m_source->Clip = m_long;
    m_source->Play();
    // From here on m_device points to the replaced device, so the rest of the test asks only the
    // source.
    m_audio->SetDevice(std::make_unique<ls::NullAudioDevice>());
    // A voice belongs to the device it was started on, so the source must not take its old one for
    // a voice of the new device.
    EXPECT_FALSE(m_source->IsPlaying());
    m_source->Play();
    EXPECT_TRUE(m_source->IsPlaying());
    m_source->Stop();
    EXPECT_FALSE(m_source->IsPlaying());
}

} // namespace

/*
 * Checks how wave files are read and written, using bytes laid out by hand. WaveBytes builds a
 * file from a Header and sample bytes, Load stores and reads it, and the saving tests compare what
 * SaveWaveFile wrote with such bytes or with a second read. Sample vectors carry an extra slot 0,
 * so frame 1 sits at index 1 and a sound of 10 frames holds 11 values. Where a refusal shows a
 * message, the expected box is scripted before the call that raises it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>

#include "PeakMemory.h"
#include "RiffChunks.h"
#include "ScriptedDialogs.h"
#include "ServiceStandIns.h"
#include "TestFolder.h"
#include "WaveFileReading.h"
#include "WaveTestData.h"
#include "sound/WaveFile.h"

namespace {

// Lowest byte first, as RIFF stores numbers: Le(44100, 4) gives 44 AC 00 00. More than 4 bytes
// must not be asked for, since shifting a 32-bit value by 32 is undefined.
std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The tests fill this by position, as in {1, 22050, 8}, so the order of the fields matters.
// Another Tag hides the data chunk from the reader.
struct Header {
    uint32_t Channels = 2;
    uint32_t SampleRate = 44100;
    uint32_t Bits = 16;
    std::string Tag = "data";
};

// A file laid out by hand, independent of the writer under test; the size field says dataSize when given.
std::string WaveBytes(const Header& h, const std::string& data,
                      std::optional<int32_t> dataSize = std::nullopt) {
    const uint32_t block = h.Channels * h.Bits / 8;
    // A negative dataSize keeps its bit pattern: -4 is written as FC FF FF FF.
    const uint32_t size = static_cast<uint32_t>(dataSize.value_or(static_cast<int32_t>(data.size())));
    // The 36 is 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data header, so with a
    // four-letter tag the samples start at byte 44. Odd data gets no pad byte here; tests that
    // want one append it and correct the size with WithRiffSize.
    return "RIFF" + Le(size + 36, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(h.Channels, 2) +
           Le(h.SampleRate, 4) + Le(h.SampleRate * block, 4) + Le(block, 2) + Le(h.Bits, 2) + h.Tag +
           Le(size, 4) + data;
}

// The file with its RIFF size set to what follows the size.
std::string WithRiffSize(std::string file) {
    // The first 8 bytes are not counted, so a 48-byte file gets 40; a shorter file than 8 would
    // make the subtraction wrap.
    file.replace(4, 4, Le(static_cast<uint32_t>(file.size() - 8), 4));
    return file;
}

// The sound as the reader gives it back: a mono sound holds no right channel at all.
WaveBuffer AsRead(WaveBuffer sound) {
    if (sound.Channels == 1) sound.RightData.clear();
    return sound;
}

std::string Samples16(const Samples& samples) {
    std::string out;
    for (int16_t s : samples) out += Le(static_cast<uint16_t>(s), 2);
    return out;
}

// Load overwrites the same beat.wav, so one test can go through a whole table of files.
class WaveFileTest : public ::testing::Test {
protected:
    WaveBuffer Load(const std::string& bytes, bool headerOnly = false) {
        folder.Write("beat.wav", bytes);
        return ReadWaveFile(folder.File("beat.wav"), headerOnly);
    }
    std::string ErrorTitle() const { return "Error Loading " + folder.File("beat.wav"); }

    TestFolder folder;
    ScriptedDialogs dialogs;
};

// Ten frames of 4 bytes after the 44-byte header make 84. Left and right differ in sign and size,
// so swapped channels or a shift by one sample would show.
TEST_F(WaveFileTest, ReadsCanonicalStereoFileInFileOrder) {
    Samples interleaved;
    for (int i = 1; i <= 10; ++i) {
        interleaved.push_back(static_cast<int16_t>(i * 100));
        interleaved.push_back(static_cast<int16_t>(-i * 1000));
    }
    const std::string bytes = WaveBytes({}, Samples16(interleaved));
    ASSERT_EQ(bytes.size(), 84u);
    const WaveBuffer wave = Load(bytes);
    EXPECT_EQ(wave.Bits, 16);
    EXPECT_EQ(wave.Channels, 2);
    EXPECT_EQ(wave.SampleRate, 44100);
    ASSERT_EQ(wave.Length, 10);
    EXPECT_EQ(wave.LeftData, (Samples{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(wave.RightData[1], -1000);
    EXPECT_EQ(wave.RightData[10], -10000);
}

// Both sample vectors stay empty, without even slot 0, yet Length is known from the data size: 10
// bytes at 2 a frame are 5.
TEST_F(WaveFileTest, HeaderOnlyGivesFormatAndLengthWithoutSamples) {
    const WaveBuffer wave = Load(WaveBytes({1, 22050, 16}, Samples16({1, 2, 3, 4, 5})), true);
    EXPECT_EQ(wave, (WaveBuffer{16, 1, 22050, {}, {}, 5}));
}

TEST_F(WaveFileTest, DataTagMatchesWithoutRegardToCase) {
    for (const char* tag : {"data", "DATA", "Data", "dAtA"}) {
        const WaveBuffer wave = Load(WaveBytes({1, 44100, 16, tag}, Samples16({7, -7})));
        EXPECT_EQ(wave.LeftData, (Samples{0, 7, -7})) << tag;
    }
}

TEST_F(WaveFileTest, EightBitMonoKeepsItsFormatAndHoldsSignedSamples) {
    // The string is given its length because the zero byte would otherwise end it. Bytes are
    // unsigned around 128, so 0 becomes -128, 80 hex becomes 0 and FF becomes 127.
    const WaveBuffer wave = Load(WaveBytes({1, 22050, 8}, std::string("\x00\x80\xFF", 3)));
    EXPECT_EQ(wave.Bits, 8);
    EXPECT_EQ(wave.Channels, 1);
    EXPECT_EQ(wave.SampleRate, 22050);
    EXPECT_EQ(wave.LeftData, (Samples{0, -128, 0, 127}));
    EXPECT_TRUE(wave.RightData.empty());
}

// 44 header bytes and a single sample byte: 90 hex is 144, and less 128 that gives 16.
TEST_F(WaveFileTest, FortyFiveBytesAreEnoughForOneEightBitFrame) {
    const std::string bytes = WaveBytes({1, 11025, 8}, "\x90");
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(Load(bytes).LeftData, (Samples{0, 16}));
}

// The table also fixes the order of the checks: 3 channels at 48000 Hz is refused for its
// channels. The channel field lies at offset 22, which the message counts from one as 23. In the
// rate text a positive number has a space where a minus sign would stand.
TEST_F(WaveFileTest, RefusedFilesShowWhyAndGiveTheEmptySound) {
    struct Case {
        const char* What;
        std::string Bytes;
        std::string Text;
        bool RateTitle = false;
    };
    const std::string noData = "No wave Data found in file";
    const std::string header = WaveBytes({}, "");
    // 44 header bytes, 8 of data and the tag make 56, so the tag at offset 52 ends the file and
    // counts as not found. With one byte more it is found, but has no room for its size.
    std::string tagInLastBytes = WaveBytes({1, 44100, 8, "xxxx"}, "abcdefgh") + "data";
    std::string tagWithoutSizeField = tagInLastBytes + "!";  // the size field would run past the end
    const Case cases[] = {
        {"empty file", "", noData},
        {"header without samples", header, noData},
        {"garbage", std::string(200, 'x'), "The String 'Data' - is not found"},
        {"tag only in the last four bytes", tagInLastBytes, "The String 'Data' - is not found"},
        {"size field past the end", tagWithoutSizeField, noData},
        {"negative data size", WaveBytes({}, Samples16({1, 2}), -4), noData},
        {"six channels", WaveBytes({6, 44100, 16}, Samples16({1, 2, 3, 4, 5, 6})),
         "Channal info invalid at byte location 23"},
        {"no channels", WaveBytes({0, 44100, 16}, Samples16({1, 2})),
         "Channal info invalid at byte location 23"},
        {"bad channels before bad rate", WaveBytes({3, 48000, 16}, Samples16({1, 2, 3})),
         "Channal info invalid at byte location 23"},
        {"48000 Hz", WaveBytes({2, 48000, 16}, Samples16({1, 2})), "Sampling rate ( 48000) not supported",
         true},
        {"negative rate", WaveBytes({2, static_cast<uint32_t>(-5), 16}, Samples16({1, 2})),
         "Sampling rate (-5) not supported", true},
        {"24 bits", WaveBytes({2, 44100, 24}, std::string(6, '\0')), "Bits per sample not supported"},
    };
    for (const Case& c : cases) {
        // A missing file also gives the empty sound, but silently, so AllAnswered is needed to
        // tell that the message was shown.
        dialogs.ExpectMsgBox(c.Text,
                             c.RateTitle ? "Failed Loading " + folder.File("beat.wav") : ErrorTitle());
        EXPECT_EQ(Load(c.Bytes), EmptyWave()) << c.What;
        EXPECT_TRUE(dialogs.AllAnswered()) << c.What;
    }
}

// The length comes from the smaller of the claimed and the present bytes, rounded down to whole
// frames: 21 bytes of 16-bit mono give 10. A claim of 4 bytes ends the sound before the LIST chunk
// that follows. A size of zero is accepted as a sound without frames.
TEST_F(WaveFileTest, DataSizeIsTrustedOnlyAsFarAsTheFileGoes) {
    struct Case {
        const char* What;
        std::string Bytes;
        int32_t Length;
    };
    const std::string tenFrames = Samples16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const Case cases[] = {
        {"size beyond the file", WaveBytes({1, 44100, 16}, tenFrames, 1000000), 10},
        {"largest size field", WaveBytes({1, 44100, 16}, tenFrames, 0x7FFFFFFF), 10},
        {"half a frame at the end", WaveBytes({1, 44100, 16}, tenFrames + "\x01", 21), 10},
        {"chunk after the data", WaveBytes({1, 44100, 16}, Samples16({1, 2}) + "LIST" + Le(4, 4) + "abcd", 4),
         2},
        {"zero size", WaveBytes({2, 44100, 16}, tenFrames, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.Bytes, true).Length, c.Length) << c.What;
        const WaveBuffer wave = Load(c.Bytes);
        ASSERT_EQ(wave.Length, c.Length) << c.What;
        ASSERT_EQ(wave.LeftData.size(), static_cast<size_t>(c.Length) + 1) << c.What;
        // With no frames there is just slot 0, so slot 2 must not be touched.
        if (c.Length > 1) {
            EXPECT_EQ(wave.LeftData[2], 2) << c.What;
        }
    }
}

// Files written before odd chunks were padded, padded ones, and padded odd chunks before or after the
// data all give the same three samples: a pad byte is never taken for a sample.
TEST_F(WaveFileTest, PadBytesOfOddChunksAreNoSamples) {
    const std::string unpadded = WaveBytes({1, 11025, 8}, std::string("\x01\x80\xFF", 3));
    // The data chunk starts at byte 36; cutting there lets other chunks go before or after it.
    const std::string formatPart = unpadded.substr(0, 36);
    const std::string dataChunk = unpadded.substr(36);
    const std::string pad(1, '\0');
    // A chunk's size leaves out its pad: the junk chunk says 3 but takes 4 bytes after its header,
    // so skipping 3 would land on the pad instead of the data tag.
    const std::pair<const char*, std::string> cases[] = {
        {"unpadded, as written before", unpadded},
        {"padded", WithRiffSize(formatPart + dataChunk + pad)},
        {"padded, a chunk after it",
         WithRiffSize(formatPart + dataChunk + pad + "LIST" + Le(5, 4) + "INFOx" + pad)},
        {"an odd chunk before it",
         WithRiffSize(formatPart + "junk" + Le(3, 4) + "abc" + pad + dataChunk + pad)},
    };
    for (const auto& [what, file] : cases) {
        EXPECT_EQ(Load(file), AsRead(MakeWave(8, 11025, {-127, 0, 127}))) << what;
        EXPECT_EQ(Load(file, true).Length, 3) << what;
    }
}

TEST_F(WaveFileTest, StartReadsOnlyTheFirstSeconds) {
    struct Case {
        uint32_t rate;
        uint32_t frames;
        int32_t seconds;
        int32_t kept;
    };
    // The files are longer than the time asked for, shorter, exactly as long and one frame longer.
    // At 11025 Hz, 3 seconds are 33075 frames.
    for (const Case& c : {Case{11025, 11025 * 4 + 7, 3, 11025 * 3}, Case{11025, 100, 3, 100},
                          Case{22050, 22050 * 2, 2, 22050 * 2}, Case{22050, 22050 * 2 + 1, 2, 22050 * 2}}) {
        Samples samples(c.frames);
        // Multiples of 7 cut to 16 bits do not repeat within 65536 frames, so samples taken from
        // the wrong place would show.
        for (uint32_t i = 0; i < c.frames; ++i) samples[i] = static_cast<int16_t>(i * 7);
        folder.Write("beat.wav", WaveBytes({1, c.rate, 16}, Samples16(samples)));
        const WaveBuffer wave = LoadWaveStart(folder.File("beat.wav"), c.seconds);
        ASSERT_EQ(wave.Length, c.kept) << c.frames << " frames at " << c.rate;
        EXPECT_EQ(Frames(wave.LeftData, wave.Length), Samples(samples.begin(), samples.begin() + c.kept));
        EXPECT_EQ(wave.LeftData.size(), static_cast<size_t>(c.kept) + 1);
    }
}

// A header claiming 2 GB of frames, all present in a sparse file: reading it whole would take gigabytes.
// A child process reads it so that its peak memory is its own.
TEST_F(WaveFileTest, StartOfAHugeFileTakesOnlyTheMemoryOfWhatIsKept) {
    const std::string path = folder.File("huge.wav");
    folder.Write("huge.wav", WaveBytes({2, 44100, 16}, "", 2000000000));
    std::filesystem::resize_file(path, 44 + uint64_t{2000000000});
    // Read whole, 500 million stereo frames would fill 2 GB, well above the limit of 1 GiB; three
    // seconds are 132300 frames a channel. _exit hands the verdict over as the child's status
    // without running exit handlers.
    EXPECT_EXIT(
        {
            const WaveBuffer wave = LoadWaveStart(path, 3);
            const bool small = PeakResidentBytes() < (1L << 30);
            _exit(wave.Length == 3 * 44100 && wave.RightData.size() == 3 * 44100 + 1 && small ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WaveFileTest, BlankOrMissingNameGivesTheEmptySoundSilently) {
    EXPECT_EQ(ReadWaveFile("   ", false), EmptyWave());
    EXPECT_EQ(ReadWaveFile("", true), EmptyWave());
    EXPECT_EQ(ReadWaveFile(folder.File("missing.wav"), false), EmptyWave());
}

// Any bytes at all: either a refusal with one message, or a sound no bigger than the file's frames.
class AnswerEverything : public services::DialogService {
public:
    // Counts instead of following a script, since it is not known beforehand which damaged files
    // get a message.
    int MsgBox(const std::string&, services::MsgButtons, services::MsgIcon, const services::MsgTitle&,
               services::MsgDefault) override {
        ++Shown;
        return services::ANSWER_OK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override { return ""; }
    services::FileDialogResult FileDialog(const services::FileDialogRequest&) override { return {}; }
    int Shown = 0;

private:
    DialogsStandIn standIn{this};
};

TEST(WaveFileGarbage, DamagedFilesNeverReadBeyondWhatTheyHold) {
    TestFolder folder;
    AnswerEverything dialogs;
    // A fixed seed and plain remainders give the same files on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261217);
    const std::string good = WaveBytes({2, 22050, 16}, Samples16({1, 2, 3, 4, 5, 6, 7, 8}));
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good.substr(0, random() % (good.size() + 1));
        const int flips = static_cast<int>(random() % 6);
        // An empty file has no byte to change, and the remainder by its size would divide by zero.
        for (int f = 0; f < flips && !bytes.empty(); ++f)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        folder.Write("x.wav", bytes);
        dialogs.Shown = 0;
        const WaveBuffer wave = ReadWaveFile(folder.File("x.wav"), round % 2 == 0);
        // Widened to 64 bits before multiplying, so that a huge wrong Length cannot overflow and
        // pass as small.
        const int64_t frameBytes = int64_t{wave.Length} * wave.Channels * wave.Bits / 8;
        if (dialogs.Shown > 0) {
            EXPECT_EQ(wave, EmptyWave());
        } else {
            // The undamaged file holds 4 frames of 4 bytes: 16 + 44 is 60, against a limit of 61,
            // which leaves one byte of slack.
            EXPECT_LE(frameBytes + 44, static_cast<int64_t>(bytes.size()) + 1) << round;
        }
    }
}

class SaveWaveFileTest : public WaveFileTest {};

TEST_F(SaveWaveFileTest, OneMonoFrameMakesTheCanonicalFortySixBytes) {
    ASSERT_TRUE(SaveWaveFile(MakeWave(16, 44100, {-2}), folder.File("out.wav")));
    EXPECT_EQ(folder.Read("out.wav"), WaveBytes({1, 44100, 16}, Samples16({-2})));
    const std::string bytes = folder.Read("out.wav");
    // Plain numbers back up the comparison, so that a slip in WaveBytes cannot hide the same slip
    // in the writer: 36 + 2 for RIFF and 44100 * 2 bytes a second.
    ASSERT_EQ(bytes.size(), 46u);
    EXPECT_EQ(bytes.substr(4, 4), Le(38, 4));
    EXPECT_EQ(bytes.substr(28, 4), Le(88200, 4));
    EXPECT_EQ(bytes.substr(32, 2), Le(2, 2));
    EXPECT_EQ(bytes.substr(40, 4), Le(2, 4));
}

// Reading takes 128 off and writing must add it again, so both ends of the byte range have to
// survive. The comparison covers sizes and pad too.
TEST_F(SaveWaveFileTest, EightBitSamplesGoBackToTheirBytes) {
    // Laid out as RIFF asks, with a pad byte after the odd data.
    folder.Write("in.wav", WithRiffSize(WaveBytes({1, 22050, 8}, std::string("\x00\x80\xFF", 3)) + '\0'));
    const WaveBuffer wave = ReadWaveFile(folder.File("in.wav"), false);
    ASSERT_TRUE(SaveWaveFile(wave, folder.File("out.wav")));
    EXPECT_EQ(folder.Read("out.wav"), folder.Read("in.wav"));
}

TEST_F(SaveWaveFileTest, StereoRoundTripKeepsEverySample) {
    const WaveBuffer sound = MakeWave(16, 11025, {32767, -32768, 0, 5}, {-1, 1, 300, -300});
    ASSERT_TRUE(SaveWaveFile(sound, folder.File("out.wav")));
    EXPECT_EQ(ReadWaveFile(folder.File("out.wav"), false), sound);
}

TEST_F(SaveWaveFileTest, ReplacesAnExistingFileEntirely) {
    folder.Write("out.wav", std::string(5000, 'z'));
    ASSERT_TRUE(SaveWaveFile(MakeWave(8, 44100, {1}), folder.File("out.wav")));
    EXPECT_EQ(folder.Read("out.wav").size(), 46u) << "one sample byte and its pad";
}

// Other programs walk the chunks: an odd data chunk gets a zero pad byte that the RIFF size counts and
// the data size does not, and the program's own reader gives the sound back all the same.
TEST_F(SaveWaveFileTest, OddDataIsPaddedAndReadsBack) {
    // DataBytes is frames times channels times bits / 8, so 3 stereo 16-bit frames are 12. It can
    // be odd only for 8-bit mono.
    const struct {
        int32_t Bits;
        int32_t Frames;
        bool Stereo;
        uint32_t DataBytes;
    } cases[] = {{8, 1, false, 1}, {8, 2, false, 2},  {8, 3, false, 3},  {8, 5513, false, 5513},
                 {8, 3, true, 6},  {16, 1, false, 2}, {16, 3, true, 12}, {8, 5512, false, 5512}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.Bits) + " bits, " + std::to_string(c.Frames) + " frames" +
                                 (c.Stereo ? ", stereo" : "");
        Samples left, right;
        for (int32_t i = 0; i < c.Frames; ++i) {
            // Left stays within -125 to 125 and right within -120 to 120, so the values fit 8 bits
            // as well as 16.
            left.push_back(static_cast<int16_t>(i % 251 - 125));
            if (c.Stereo) right.push_back(static_cast<int16_t>(120 - i % 241));
        }
        const WaveBuffer sound = MakeWave(c.Bits, 11025, left, right);
        ASSERT_TRUE(SaveWaveFile(sound, folder.File("out.wav"))) << what;
        const std::string bytes = folder.Read("out.wav");
        // 5513 data bytes need one pad byte, giving a file of 5558 bytes and a RIFF size of 5550.
        const uint32_t pad = c.DataBytes % 2;
        ASSERT_EQ(bytes.size(), 44 + c.DataBytes + pad) << what;
        EXPECT_EQ(bytes.substr(4, 4), Le(36 + c.DataBytes + pad, 4)) << what;
        EXPECT_EQ(bytes.substr(40, 4), Le(c.DataBytes, 4)) << what;
        // With even data this position is the end of the string, where substr gives an empty
        // string and does not throw.
        EXPECT_EQ(bytes.substr(44 + c.DataBytes), std::string(pad, '\0')) << what;
        EXPECT_EQ(RiffLayoutFault(bytes), "") << what;
        EXPECT_EQ(ReadWaveFile(folder.File("out.wav"), false), AsRead(sound)) << what;
        EXPECT_EQ(ReadWaveFile(folder.File("out.wav"), true).Length, c.Frames) << what;
    }
}

TEST_F(SaveWaveFileTest, RefusedSoundsLeaveTheOldFileAlone) {
    struct Case {
        const char* What;
        WaveBuffer Sound;
        std::string Text;
        std::string Title;
    };
    WaveBuffer damaged = MakeWave(16, 44100, {1, 2, 3});
    // Slot 0 and frame 1 remain while Length is unchanged, so the sound claims more frames than it
    // holds.
    damaged.LeftData.resize(2);
    const Case cases[] = {
        {"empty", EmptyWave(), "Silent or Zero size wave found", "Writing wave error"},
        {"three channels", WaveBuffer{16, 3, 44100, {0, 1}, {0, 1}, 1}, "Format not Known to write wave file",
         ""},
        {"48000 Hz", MakeWave(16, 48000, {1}), "Format not Known to write wave file", ""},
        {"24 bits", MakeWave(24, 44100, {1}), "Format not Known to write wave file", ""},
        {"samples missing", damaged, "Subscript out of range", "Wav file Write error"},
    };
    folder.Write("old.wav", "old contents");
    for (const Case& c : cases) {
        dialogs.ExpectMsgBox(c.Text, c.Title);
        EXPECT_FALSE(SaveWaveFile(c.Sound, folder.File("old.wav"))) << c.What;
        EXPECT_EQ(folder.Read("old.wav"), "old contents") << c.What;
    }
    // The one entry is old.wav: a refused save may not leave a temporary or half-written file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(SaveWaveFileTest, NoNameOrUnwritablePlaceIsReportedAsFailure) {
    dialogs.ExpectMsgBox("No file name given to write");
    EXPECT_FALSE(SaveWaveFile(MakeWave(16, 44100, {1}), ""));
    dialogs.ExpectMsgBox("Path/File access error", "Wav file Write error");
    EXPECT_FALSE(SaveWaveFile(MakeWave(16, 44100, {1}), folder.File("no such folder/out.wav")));
    // A folder already holds the name; the save must fail and leave it a folder.
    std::filesystem::create_directory(folder.File("taken"));
    dialogs.ExpectMsgBox("Path/File access error", "Wav file Write error");
    EXPECT_FALSE(SaveWaveFile(MakeWave(16, 44100, {1}), folder.File("taken")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken")));
}

}  // namespace

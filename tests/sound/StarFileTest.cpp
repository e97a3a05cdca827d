#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "LibraryFolders.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "WaveTestData.h"
#include "core/Helpers.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

class LibraryTest : public ::testing::Test {
protected:
    void WriteStar(const std::string& fileName, const std::string& stepCycle) const {
        folder.Write("Zubi/Stars/" + fileName, "[General]\r\nCreatedBy=Ann\r\n[StepCycle]\r\n" + stepCycle);
    }
    StarInfo LoadNamedStar(const std::string& name) const {
        StarInfo star;
        star.Name = name;
        LoadStar(star);
        return star;
    }
    static std::vector<int32_t> Field(const StarInfo& star, int32_t StarStep::*field) {
        std::vector<int32_t> values;
        for (size_t s = 1; s < star.Steps.size(); ++s) values.push_back(star.Steps[s].*field);
        return values;
    }

    TestFolder folder;
    LibraryFolders libraryFolders;
    ScriptedDialogs dialogs;
};

using StarFileTest = LibraryTest;

TEST_F(StarFileTest, StepValuesAreClampedOrDefaulted) {
    struct Case {
        std::string StepCycle;
        int32_t StarStep::*Field;
        std::vector<int32_t> Expected;
    };
    const std::vector<int32_t> sixteenZeros(16, 0);
    const Case cases[] = {
        {"NumberOfSteps=8\r\nOnPos=1,0,2,-1\r\n", &StarStep::OnPos, {1, 0, 1, 1, 0, 0, 0, 0}},
        {"NumberOfSteps=3\r\nOnPos=0.4,x,\r\n", &StarStep::OnPos, {1, 0, 0}},
        {"NumberOfSteps=2\r\nOnPos=1,1,1,1\r\n", &StarStep::OnPos, {1, 1}},
        {"NumberOfSteps=0\r\n", &StarStep::OnPos, sixteenZeros},
        {"", &StarStep::OnPos, sixteenZeros},
        {"NumberOfSteps=-5\r\n", &StarStep::OnPos, sixteenZeros},
        {"NumberOfSteps=abc\r\n", &StarStep::OnPos, sixteenZeros},
        {"NumberOfSteps=0.5\r\n", &StarStep::OnPos, sixteenZeros},
        {"NumberOfSteps=2.5\r\n", &StarStep::OnPos, {0, 0}},
        {"NumberOfSteps=3.5\r\n", &StarStep::OnPos, {0, 0, 0, 0}},
        {"NumberOfSteps=300\r\n", &StarStep::OnPos, std::vector<int32_t>(256, 0)},
        {"NumberOfSteps=1e99\r\n", &StarStep::OnPos, std::vector<int32_t>(256, 0)},
        {"NumberOfSteps=3\r\nPitchShift=12,65,-64\r\n", &StarStep::PitchShift, {12, 0, -64}},
        {"NumberOfSteps=3\r\nPitchShift=-65,2.5,64.4\r\n", &StarStep::PitchShift, {0, 2, 64}},
        {"NumberOfSteps=5\r\nSide=10,-10,11,-11,3.5\r\n", &StarStep::Side, {10, -10, 0, 0, 4}},
        {"NumberOfSteps=3\r\n", &StarStep::Volume, {100, 100, 100}},
        {"NumberOfSteps=4\r\nVolume=50\r\n", &StarStep::Volume, {50, 0, 0, 0}},
        {"NumberOfSteps=4\r\nVolume=1001,1000,0,-1\r\n", &StarStep::Volume, {0, 1000, 0, 0}},
        {"NumberOfSteps=2\r\nVolume=99999999999999999999,\r\n", &StarStep::Volume, {0, 0}},
    };
    for (const Case& c : cases) {
        WriteStar("twinkle.QvSta", c.StepCycle);
        const StarInfo star = LoadNamedStar("twinkle");
        ASSERT_EQ(star.NumberOfSteps, static_cast<int32_t>(c.Expected.size())) << c.StepCycle;
        ASSERT_EQ(star.Steps.size(), c.Expected.size() + 1) << c.StepCycle;
        EXPECT_EQ(Field(star, c.Field), c.Expected) << c.StepCycle;
    }
}

TEST_F(StarFileTest, ReadsAuthorDateAndFreshSteps) {
    WriteStar("Twinkle.QvSta", "NumberOfSteps=2\r\nOnPos=1,1\r\n");
    StarInfo star;
    star.Name = "twinkle";
    star.PreviewValid = true;
    star.PreviewWave = MakeWave(16, 44100, {1});
    LoadStar(star);
    EXPECT_EQ(star.CreatedBy, "Ann");
    EXPECT_TRUE(std::regex_match(star.DateTime, std::regex(R"(\d\d/\d\d/\d{4},\d\d:\d\d:\d\d)")))
        << star.DateTime;
    EXPECT_EQ(star.Picture, BlankPicture());
    EXPECT_FALSE(star.PreviewValid);
    EXPECT_EQ(star.PreviewWave, EmptyWave());
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(star.Steps[s].Wave.Length, 0);
        EXPECT_TRUE(star.Steps[s].Wave.LeftData.empty());
        EXPECT_FALSE(star.Steps[s].WaveReady);
    }
}

TEST_F(StarFileTest, MissingAuthorReadsAsQuestionMarks) {
    folder.Write("Zubi/Stars/plain.QvSta", "[StepCycle]\r\nNumberOfSteps=1\r\n");
    EXPECT_EQ(LoadNamedStar("plain").CreatedBy, "???");
}

TEST_F(StarFileTest, EmptyNameGivesSixteenSilentStepsWithoutFiles) {
    StarInfo star;
    star.CreatedBy = "someone";
    star.DateTime = "old";
    LoadStar(star);
    EXPECT_EQ(star.NumberOfSteps, 16);
    ASSERT_EQ(star.Steps.size(), 17u);
    EXPECT_EQ(Field(star, &StarStep::Volume), std::vector<int32_t>(16, 100));
    EXPECT_EQ(Field(star, &StarStep::OnPos), std::vector<int32_t>(16, 0));
    EXPECT_EQ(star.Steps[16].Wave, EmptyWave());
    EXPECT_EQ(star.Picture, BlankPicture());
    EXPECT_EQ(star.CreatedBy, "");
    EXPECT_EQ(star.DateTime, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StarFolder), {}), 0);
}

TEST_F(StarFileTest, NamedStarWithoutFileFailsBeforeItsStepsAreRead) {
    folder.Write("Zubi/secret.QvSta", "[StepCycle]\r\nNumberOfSteps=4\r\n");
    for (const char* name : {"missing", "../secret"}) {
        StarInfo star;
        star.Name = name;
        star.NumberOfSteps = 3;
        try {
            LoadStar(star);
            ADD_FAILURE() << name << " loaded";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Number, RunTimeError::FILE_NOT_FOUND) << name;
        }
        EXPECT_EQ(star.Picture, BlankPicture());
        EXPECT_EQ(star.NumberOfSteps, 3);
    }
}

TEST_F(StarFileTest, SavedStarReadsBackTheSame) {
    StarInfo star;
    star.Name = "mine";
    star.CreatedBy = "Bo";
    star.NumberOfSteps = 4;
    star.Steps.resize(5);
    const int32_t values[4][4] = {{1, -12, 100, -10}, {0, 0, 0, 0}, {1, 64, 1000, 10}, {0, -64, 55, 3}};
    for (int s = 1; s <= 4; ++s) {
        star.Steps[s] = {values[s - 1][0], values[s - 1][1], values[s - 1][2], values[s - 1][3], {}, false};
    }
    SaveStarFile(star, StarFolder + "mine.QvSta");
    const std::string text = folder.Read("Zubi/Stars/mine.QvSta");
    for (const char* line : {"Info=Quorvel Zubi Composer Star file, Do not edit this file", "Version=1.0",
                             "CreatedBy=Bo", "NumberOfSteps=4", "OnPos=1,0,1,0", "PitchShift=-12,0,64,-64",
                             "Side=-10,0,10,3", "Volume=100,0,1000,55"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_LT(text.find("OnPos="), text.find("PitchShift="));
    EXPECT_LT(text.find("PitchShift="), text.find("Side="));
    EXPECT_LT(text.find("Side="), text.find("Volume="));
    const StarInfo back = LoadNamedStar("mine");
    for (auto field : {&StarStep::OnPos, &StarStep::PitchShift, &StarStep::Volume, &StarStep::Side}) {
        EXPECT_EQ(Field(back, field), Field(star, field));
    }
}

TEST_F(StarFileTest, SavingKeepsOtherKeysAndNamesABlankAuthorUnknown) {
    folder.Write("Zubi/Stars/mine.QvSta", "[StepCycle]\r\nNote=keep me\r\nOnPos=1,1,1,1,1\r\n");
    StarInfo star;
    star.CreatedBy = "   ";
    star.NumberOfSteps = 0;
    SaveStarFile(star, StarFolder + "mine.QvSta");
    const std::string text = folder.Read("Zubi/Stars/mine.QvSta");
    EXPECT_NE(text.find("CreatedBy=Unknown"), std::string::npos);
    EXPECT_NE(text.find("NumberOfSteps=0"), std::string::npos);
    EXPECT_NE(text.find("Note=keep me"), std::string::npos);
    EXPECT_NE(text.find("OnPos=1,1,1,1,1"), std::string::npos);  // no steps: the lists are not written
}

TEST_F(StarFileTest, StarWithFewerStepsThanItsCountIsNotSaved) {
    StarInfo star;
    star.NumberOfSteps = 8;
    star.Steps.resize(3);
    EXPECT_THROW(SaveStarFile(star, StarFolder + "short.QvSta"), RunTimeError);
    EXPECT_FALSE(std::filesystem::exists(StarFolder + "short.QvSta"));
}

using LoadBeatTest = LibraryTest;

TEST_F(LoadBeatTest, LongBeatsAreCutToThreeSeconds) {
    struct Case {
        int32_t Rate;
        int32_t Seconds;
        bool Stereo;
        int32_t Length;
    };
    const Case cases[] = {{22050, 5, false, 66150}, {22050, 2, false, 44100}, {11025, 4, true, 33075}};
    for (const Case& c : cases) {
        const Samples samples(static_cast<size_t>(c.Rate * c.Seconds), 9);
        ASSERT_TRUE(SaveWaveFile(MakeWave(16, c.Rate, samples, c.Stereo ? samples : Samples{}),
                                 BeatFolder + "Drum.wav"));
        BeatInfo beat;
        beat.Name = "drum";
        LoadBeat(beat);
        EXPECT_EQ(beat.Wave->SampleRate, c.Rate);
        EXPECT_EQ(beat.Wave->Length, c.Length);
        EXPECT_EQ(beat.Wave->LeftData.size(), static_cast<size_t>(c.Length) + 1);
        EXPECT_EQ(beat.Wave->RightData.size(), c.Stereo ? static_cast<size_t>(c.Length) + 1 : 0u);
        EXPECT_EQ(beat.Wave->LeftData.back(), 9);
        EXPECT_TRUE(beat.Loaded);
        EXPECT_FALSE(beat.DateTime.empty());
    }
}

TEST_F(LoadBeatTest, MissingOrForeignNamesGiveASilentBlankBeat) {
    folder.Write("Zubi/outside.wav", "whatever");
    for (const char* name : {"missing", "", "../outside"}) {
        BeatInfo beat;
        beat.Name = name;
        beat.DateTime = "old";
        beat.Wave = MakeWave(16, 44100, {1});
        LoadBeat(beat);
        EXPECT_EQ(beat.Wave, EmptyWave()) << name;
        EXPECT_EQ(beat.DateTime, "") << name;
        EXPECT_EQ(beat.Picture, BlankPicture()) << name;
        EXPECT_TRUE(beat.Loaded) << name;
    }
}

TEST_F(LoadBeatTest, RefusedWaveShowsItsMessageAndStaysLoaded) {
    folder.Write("Zubi/Beats/odd.wav", std::string(20, 'x'));
    dialogs.ExpectMsgBox("No wave Data found in file", "Error Loading " + BeatFolder + "odd.wav");
    BeatInfo beat;
    beat.Name = "odd";
    LoadBeat(beat);
    EXPECT_EQ(beat.Wave->Length, 0);
    EXPECT_TRUE(beat.Loaded);
}

}  // namespace

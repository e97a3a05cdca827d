/*
 * Tests the unpacking of support files at start-up, with doubles for processes and message boxes.
 * A run counts as done when the marker file is there after the unpacker ends; the settings key
 * then becomes 1 and later starts skip the work. Otherwise the key stays as it was, so the next
 * start tries again.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "ManualProcesses.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "app/SupportFiles.h"
#include "core/Settings.h"
#include "core/Startup.h"

namespace {

class UnpackTest : public ::testing::Test {
protected:
    void TearDown() override { ResetStartup(); }
    TestFolder folder;
    void SetUp() override {
        InitPaths();
        InitLibraryFolders();
        CreateLibraryFolders();
    }
    // Only its presence is looked at; what it does when started is up to the processes double.
    void WriteUnpacker() { folder.Write("Zubi.exe", "unpacker"); }
    // Handed to the processes double as the work of a run; it holds this fixture, so it must not
    // be called after the test ends.
    std::function<void()> LeaveMarker() {
        return [this] { folder.Write("Zubi/Beats/alarm.wav", "x"); };
    }
    // The default tells a key that was never written from one holding 0.
    std::string Unpacked() { return ReadSetting("", "ZubiDecompRel1", "absent"); }
    ScriptedDialogs dialogs;
};

TEST_F(UnpackTest, DoneBeforeStartsNothingEvenWithoutUnpacker) {
    ManualProcesses processes;
    WriteSetting("", "ZubiDecompRel1", "1");
    UnpackSupportFiles();
    EXPECT_TRUE(dialogs.Asked().empty());
    EXPECT_TRUE(processes.Started.empty());
}

TEST_F(UnpackTest, MissingUnpackerIsReportedAndStartGoesOn) {
    ManualProcesses processes;
    dialogs.ExpectMsgBox("Some support files are missing\r\nPlease reinstall");
    UnpackSupportFiles();
    EXPECT_EQ(Unpacked(), "absent");
    EXPECT_TRUE(processes.Started.empty());
}

TEST_F(UnpackTest, WaitsForUnpackerHoweverLongThenPausesBeforeLookingForMarker) {
    WriteUnpacker();
    // Half a second more than the run: the pause after the end, taken even after a quick unpacker.
    for (const long long runsForMs : {0LL, 499LL, 500LL, 1700LL, 600000LL}) {
        // Clears the last round's marker and, below, its key: left at 1, the key would keep the
        // unpacker from starting.
        std::filesystem::remove(folder.File("Zubi/Beats/alarm.wav"));
        WriteSetting("", "ZubiDecompRel1", "0");
        ManualProcesses processes;
        processes.Expect({0, runsForMs, LeaveMarker()});
        UnpackSupportFiles();
        EXPECT_EQ(Unpacked(), "1") << runsForMs;
        EXPECT_EQ(processes.NowMs(), runsForMs + 500) << runsForMs;
        EXPECT_EQ(processes.Started, (std::vector<ManualProcesses::Launch>{{folder.File("Zubi.exe"), {}}}));
    }
}

TEST_F(UnpackTest, NoMarkerOrNoStartLeavesKeyForNextStart) {
    WriteUnpacker();
    ManualProcesses processes;
    processes.Expect({0, 300, {}});
    UnpackSupportFiles();
    EXPECT_EQ(Unpacked(), "absent");
    // This launch fails with EACCES, yet it is still listed in Started, which makes two.
    processes.Expect({EACCES, 0, LeaveMarker()});
    UnpackSupportFiles();
    EXPECT_EQ(Unpacked(), "absent");
    EXPECT_EQ(processes.Started.size(), 2u);
}

}  // namespace

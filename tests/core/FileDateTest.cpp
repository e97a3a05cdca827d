/*
 * Checks that FileDateText turns a file's last write time into text and raises RunTimeError where
 * there is no plain file. The fixture sets the time zone to UTC around each test, so the expected
 * texts hold on any machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "TestFolder.h"
#include "core/FileDate.h"
#include "platform/RunTimeError.h"

namespace {

class FileDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        if (zone != nullptr) savedZone = zone;
        // Remembered apart from the text, because an empty TZ and an unset one are different
        // states to restore.
        hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    void TearDown() override {
        if (hadZone) {
            setenv("TZ", savedZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    void Touch(const std::string& name, std::chrono::sys_seconds when) const {
        folder.Write(name, "x");
        // The file clock may count from another epoch than the system clock, so the time is
        // converted.
        std::filesystem::last_write_time(folder.File(name), std::chrono::file_clock::from_sys(when));
    }

    TestFolder folder;
    std::string savedZone;
    bool hadZone = false;
};

TEST_F(FileDateTest, MonthDayYearCommaTwentyFourHourTime) {
    using namespace std::chrono;
    const std::pair<sys_seconds, std::string> cases[] = {
        {sys_days{2021y / March / 7} + 14h + 5min + 9s, "03/07/2021,14:05:09"},
        {sys_days{1999y / December / 31} + 23h + 59min + 59s, "12/31/1999,23:59:59"},
        {sys_days{2030y / January / 1}, "01/01/2030,00:00:00"},
    };
    for (const auto& [when, text] : cases) {
        Touch("item.wav", when);
        EXPECT_EQ(FileDateText(folder.File("item.wav")), text);
    }
}

TEST_F(FileDateTest, MissingFileIsAnError) {
    // The last path is the folder itself: it exists but still counts as not found.
    for (const std::string& path : {folder.File("none.wav"), std::string(""), folder.Path()}) {
        try {
            FileDateText(path);
            ADD_FAILURE() << path;
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Number, RunTimeError::FILE_NOT_FOUND);
        }
    }
}

}  // namespace

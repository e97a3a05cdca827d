#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "PrivateMount.h"
#include "TestFolder.h"
#include "platform/FilePlace.h"

namespace {

namespace fs = std::filesystem;

// A program folder with a library, a settings file and a link, and a folder elsewhere holding a folder of
// the library's name and hard links to a song and to the settings file.
class FilePlaceTest : public testing::Test {
protected:
    TestFolder folder;
    const fs::path real = fs::canonical(folder.Path());

    void SetUp() override {
        for (const char* name : {"p/Zubi/Songs", "p/Zubi2", "q/Zubi", "m"})
            fs::create_directories(real / name);
        folder.Write("p/Zubi/Songs/a.QvSng", "song");
        folder.Write("p/Zubi2/a", "other");
        folder.Write("p/QuorvelZubiComposer.ini", "[General]\r\n");
        folder.Write("q/file", "");
        fs::create_hard_link(real / "p/Zubi/Songs/a.QvSng", real / "q/a.QvSng");
        fs::create_hard_link(real / "p/QuorvelZubiComposer.ini", real / "q/hard.ini");
        fs::create_directory_symlink(real / "q", real / "p/Link");
        fs::create_directory_symlink(real / "p", real / "to-p");
    }

    bool Holds(const fs::path& place, const fs::path& entry) const {
        const std::optional<platform::FilePlace> at = platform::FilePlace::At(real / place);
        return at && at->Holds(real / entry);
    }
};

}  // namespace

// A folder holds what lies below it by whole names; a file or link is its own name in its folder, and a
// hard link of it elsewhere is not it (removing one name leaves the other).
TEST_F(FilePlaceTest, HoldsWhatLiesInItAndNothingNamedAlike) {
    const struct {
        fs::path place;
        fs::path entry;
        bool held;
    } cases[] = {
        {"p/Zubi", "p/Zubi", true},
        {"p/Zubi", "p/Zubi/Songs/a.QvSng", true},
        {"p/Zubi", "p/Zubi/Songs/missing", true},
        {"p/Zubi", "p/Zubi2", false},
        {"p/Zubi", "p/Zubi2/a", false},
        {"p/Zubi", "p", false},
        {"p/Zubi", "q/Zubi", false},
        {"p/Zubi", "q/a.QvSng", false},
        {"p/QuorvelZubiComposer.ini", "p/QuorvelZubiComposer.ini", true},
        {"p/QuorvelZubiComposer.ini", "q/hard.ini", false},
        {"p/QuorvelZubiComposer.ini", "q/QuorvelZubiComposer.ini", false},
        {"p/QuorvelZubiComposer.ini", "p/QuorvelZubiComposer.ini.bak", false},
        // Named through a link to its folder, the file is still the one in that folder.
        {"to-p/QuorvelZubiComposer.ini", "p/QuorvelZubiComposer.ini", true},
        {"to-p/Zubi", "p/Zubi/Songs", true},
        // A link is the link, not what it leads to.
        {"p/Link", "p/Link", true},
        {"p/Link", "q", false},
        {"p/Link", "q/file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.string() + " in " + c.place.string());
        EXPECT_EQ(Holds(c.place, c.entry), c.held);
    }
    EXPECT_FALSE(platform::FilePlace::At(real / "p/missing").has_value());
}

// A bind mount shows a folder under a second path that no comparison of paths connects to the first; the
// system knows it as the same folder all the same.
TEST_F(FilePlaceTest, KnowsAFolderBoundElsewhere) {
    const struct {
        const char* name;
        fs::path source;
        fs::path target;
        fs::path place;
        fs::path entry;
        bool held;
    } cases[] = {
        {"the library itself", "p/Zubi", "m", "p/Zubi", "m", true},
        {"a song in the library", "p/Zubi", "m", "p/Zubi", "m/Songs/a.QvSng", true},
        {"the library below the program folder", "p", "m", "p/Zubi", "m/Zubi/Songs", true},
        {"the settings file in the program folder", "p", "m", "p/QuorvelZubiComposer.ini",
         "m/QuorvelZubiComposer.ini", true},
        {"a folder beside the library", "p/Zubi2", "m", "p/Zubi", "m/a", false},
        // A file bound elsewhere outlives the removal of its name, as a hard link does.
        {"the settings file itself", "p/QuorvelZubiComposer.ini", "q/file", "p/QuorvelZubiComposer.ini",
         "q/file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int result =
            private_mount::RunWithBindMount((real / c.source).string(), (real / c.target).string(),
                                            [&] { return Holds(c.place, c.entry) ? 1 : 0; });
        if (result == private_mount::NO_PRIVATE_MOUNT) GTEST_SKIP() << "no private mount allowed here";
        EXPECT_EQ(result, c.held ? 1 : 0);
    }
}

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TestFolder.h"
#include "platform/PathEntries.h"

namespace {

namespace fs = std::filesystem;

// Makes the folder the current one for as long as it lives.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before;
};

// The folders from the root down to the real folder given, each an entry on the way to it.
std::vector<fs::path> Down(const fs::path& real) {
    std::vector<fs::path> entries;
    fs::path at = real.root_path();
    for (const fs::path& name : real.relative_path()) entries.push_back(at /= name);
    return entries;
}

std::vector<fs::path> Joined(std::vector<fs::path> first, const std::vector<fs::path>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

}  // namespace

// Links are followed as the system follows them, and each entry passed is named where it really lies, so
// a caller can tell which folders a path depends on, whatever name it was given by.
TEST(PathEntries, NamesEveryEntryOnTheWayWhereItReallyLies) {
    TestFolder folder;
    const fs::path real = fs::canonical(folder.Path());
    fs::create_directories(real / "a");
    fs::create_directories(real / "b");
    folder.Write("a/file", "x");
    folder.Write("b/file2", "x");
    fs::create_directory_symlink("a", real / "link-a");
    fs::create_directory_symlink("../b", real / "a/up");
    fs::create_symlink(real / "a/file", real / "abs-link");
    const InFolder here(real);
    const struct {
        const char* name;
        fs::path path;
        std::vector<fs::path> entries;
    } cases[] = {
        {"plain", "a/file", {real / "a", real / "a/file"}},
        {"with dots", "./a/./file", {real / "a", real / "a/file"}},
        {"from the root", real / "a/file", Joined(Down(real), {real / "a", real / "a/file"})},
        {"through a link", "link-a/file", {real / "link-a", real / "a", real / "a/file"}},
        {"through a link to a sibling",
         "a/up/file2",
         {real / "a", real / "a/up", real / "b", real / "b/file2"}},
        // ".." after a link leaves the folder the link leads to, not the one the link lies in.
        {"up from a link's target",
         "a/up/../a/file",
         {real / "a", real / "a/up", real / "b", real / "a", real / "a/file"}},
        {"ending in a link given from the root", "abs-link",
         Joined(Joined({real / "abs-link"}, Down(real)), {real / "a", real / "a/file"})},
        {"breaking off where an entry is missing", "a/missing/file", {real / "a", real / "a/missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::PathEntries(c.path), c.entries);
    }
}

TEST(PathEntries, LinksInACircleEndTheWay) {
    TestFolder folder;
    const fs::path real = fs::canonical(folder.Path());
    fs::create_symlink("loop2", real / "loop1");
    fs::create_symlink("loop1", real / "loop2");
    const std::vector<fs::path> entries = platform::PathEntries(real / "loop1/x");
    ASSERT_GE(entries.size(), Down(real).size() + 2);
    EXPECT_EQ(entries[Down(real).size()], real / "loop1");
    EXPECT_EQ(entries[Down(real).size() + 1], real / "loop2");
    EXPECT_NE(entries.back(), real / "loop1/x");
}

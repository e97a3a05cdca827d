/*
 * Makes a uniquely named folder under the system's temporary directory and points the platform's
 * program and temporary paths at it while it is installed.
 */
#include "TestFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/System.h"

namespace {

TestFolder* installed = nullptr;

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubitest-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so pattern then holds the path of the new folder.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder");
    return pattern;
}

}  // namespace

TestFolder::TestFolder() : path(MakeFolder()) {}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // Without its owner's permissions, which a test may have taken away, the folder could not be
    // emptied.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

TestFolder* TestFolder::Installed() { return installed; }

void TestFolder::Install(TestFolder* folder) {
    installed = folder;
    // Null means no test folder was in place before, so the platform is reset.
    if (folder == nullptr) {
        platform::ResetSystem();
        return;
    }
    platform::SetProgramFolder(folder->path);
    platform::SetExecutableBaseName("zubitest");
    platform::SetTempPath(folder->path + "/");
}

void TestFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
}

std::string TestFolder::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

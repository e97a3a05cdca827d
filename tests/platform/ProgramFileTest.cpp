#include <elf.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestFolder.h"
#include "platform/Process.h"
#include "platform/ProgramFile.h"

namespace {

namespace fs = std::filesystem;

template <typename T>
std::string BytesOf(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The smallest binary that names a program interpreter, or none when loader is empty; built on this test
// program's own header, so it is made for this machine.
std::string ElfNaming(const std::string& loader) {
    Elf64_Ehdr header{};
    std::ifstream("/proc/self/exe", std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
    header.e_phoff = sizeof header;
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = 1;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    Elf64_Phdr program{};
    if (loader.empty()) return BytesOf(header) + BytesOf(program);
    program.p_type = PT_INTERP;
    program.p_offset = sizeof header + sizeof program;
    program.p_filesz = loader.size() + 1;
    return BytesOf(header) + BytesOf(program) + loader + '\0';
}

// The program interpreter of this test program: one that exists on this machine.
std::string OwnLoader() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    Elf64_Ehdr header{};
    self.read(reinterpret_cast<char*>(&header), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program{};
        self.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof program));
        self.read(reinterpret_cast<char*>(&program), sizeof program);
        if (program.p_type != PT_INTERP) continue;
        std::string loader(program.p_filesz, '\0');
        self.seekg(static_cast<std::streamoff>(program.p_offset));
        self.read(loader.data(), static_cast<std::streamsize>(loader.size()));
        return loader.c_str();
    }
    return "";
}

void WriteProgram(const TestFolder& folder, const std::string& name, const std::string& bytes,
                  fs::perms mode = fs::perms::owner_all) {
    folder.Write(name, bytes);
    fs::permissions(folder.File(name), mode);
}

}  // namespace

// What the check says of each file is what happens when the file is started.
TEST(ProgramFile, KnownToStartExactlyWhenTheSystemStartsIt) {
    TestFolder folder;
    WriteProgram(folder, "data", "just data\n", fs::perms::owner_read | fs::perms::owner_write);
    WriteProgram(folder, "lost-shell-script", "#!" + folder.File("no-shell") + "\nexit 0\n");
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    const Case cases[] = {
        {"script", "#!/bin/sh\nexit 0\n", 0},
        {"script with blank and option", "#! /bin/sh -e\nexit 0\n", 0},
        {"script whose interpreter is missing", "#!" + folder.File("no-shell") + "\nexit 0\n", ENOENT},
        {"script whose interpreter may not run", "#!" + folder.File("data") + "\nexit 0\n", EACCES},
        {"script whose interpreter is a folder", "#!" + folder.Path() + "\nexit 0\n", EACCES},
        {"script run by a script whose interpreter is missing",
         "#!" + folder.File("lost-shell-script") + "\n", ENOENT},
        {"script naming no interpreter", "#!\nexit 0\n", ENOEXEC},
        {"text", "exit 0\n", ENOEXEC},
        {"empty", "", ENOEXEC},
        {"binary whose loader is missing", ElfNaming(folder.File("no-loader.so")), ENOENT},
        {"binary whose loader may not run", ElfNaming(folder.File("data")), EACCES},
        {"binary with the system's loader", ElfNaming(OwnLoader()), 0},
        {"binary naming no loader", ElfNaming(""), 0},
        {"cut binary", ElfNaming(OwnLoader()).substr(0, sizeof(Elf64_Ehdr) + 8), ENOEXEC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgram(folder, "program", c.bytes);
        EXPECT_EQ(platform::ProgramFileError(folder.File("program")), c.error) << std::strerror(c.error);
        EXPECT_EQ(platform::RunError(folder.File("program")), c.error);
        platform::ChildProcess process;
        EXPECT_EQ(process.Start(folder.File("program")), c.error == 0);
        EXPECT_EQ(process.StartError(), c.error);
        while (process.Wait(100) == platform::ChildProcess::WaitResult::TimedOut) {
        }
    }
}

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "ElfImages.h"
#include "TestFolder.h"
#include "platform/Process.h"
#include "platform/ProgramFile.h"

namespace {

namespace fs = std::filesystem;

constexpr bool OWN_IS_64 = std::is_same_v<OwnHeader, Elf64_Ehdr>;
using OtherClassHeader = std::conditional_t<OWN_IS_64, Elf32_Ehdr, Elf64_Ehdr>;
using OtherClassProgramHeader = std::conditional_t<OWN_IS_64, Elf32_Phdr, Elf64_Phdr>;

// A binary for another processor (aarch64 here on x86-64, x86-64 elsewhere).
std::string OtherMachineElf(const std::string& loader) {
    OwnHeader header = SelfHeader();
    header.e_machine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
    return ElfImage<OwnProgramHeader>(header, loader);
}

// A well-formed binary of this machine in the other class (32-bit here on a 64-bit machine) whose first
// bytes read as a sound header of this class too: only its class tells it apart.
std::string OtherClassElf(const std::string& loader) {
    const OwnHeader own = SelfHeader();
    OtherClassHeader header{};
    std::memcpy(header.e_ident, own.e_ident, EI_NIDENT);
    header.e_ident[EI_CLASS] = OWN_IS_64 ? ELFCLASS32 : ELFCLASS64;
    header.e_type = ET_DYN;
    header.e_machine = own.e_machine;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof header;
    std::string image = ElfImage<OtherClassProgramHeader>(
        header, loader, std::max(sizeof(OwnHeader), sizeof(OtherClassHeader)));
    OwnHeader asOwn{};
    std::memcpy(&asOwn, image.data(), sizeof asOwn);
    asOwn.e_phentsize = sizeof(OwnProgramHeader);
    asOwn.e_phnum = 1;
    return image.replace(0, sizeof asOwn, BytesOf(asOwn));
}

std::string OtherByteOrderElf(const std::string& loader) {
    OwnHeader header = SelfHeader();
    header.e_ident[EI_DATA] = header.e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
    return ElfImage<OwnProgramHeader>(header, loader);
}

void WriteProgram(const TestFolder& folder, const std::string& name, const std::string& bytes,
                  fs::perms mode = fs::perms::owner_all) {
    folder.Write(name, bytes);
    fs::permissions(folder.File(name), mode);
}

// A file's bytes and the errno its start meets.
struct FileCase {
    const char* name;
    std::string bytes;
    int error;
};

// "#!" and a path to /bin/sh of the length given, made long with leading slashes.
std::string ShellLineOfLength(size_t length) { return "#!" + std::string(length - 6, '/') + "bin/sh"; }

}  // namespace

namespace platform {
// Readable in a failed check.
void PrintTo(const StartFile& file, std::ostream* out) {
    const char* const roles[] = {"program", "interpreter", "loader"};
    *out << roles[static_cast<int>(file.Is)] << " " << file.Path;
}
}  // namespace platform

// What the check says of each file is what happens when the file is started.
TEST(ProgramFile, KnownToStartExactlyWhenTheSystemStartsIt) {
    TestFolder folder;
    WriteProgram(folder, "data", "just data\n", fs::perms::owner_read | fs::perms::owner_write);
    WriteProgram(folder, "lost-shell-script", "#!" + folder.File("no-shell") + "\nexit 0\n");
    // Longer than a binary's header, so the system reads one from them.
    const std::string comment = "# " + std::string(sizeof(OwnHeader), '-') + "\n";
    WriteProgram(folder, "script-loader", "#!/bin/sh\n" + comment);
    WriteProgram(folder, "text-loader", comment + "exit 0\n");
    WriteProgram(folder, "short-loader", "#!/bin/sh\n");
    WriteProgram(folder, "foreign-loader", OtherMachineElf(""));
    // Interpreters that are scripts themselves: "via-1" is run by the shell, each next one by the one before.
    WriteProgram(folder, "via-1", "#!/bin/sh\nexit 0\n");
    for (int i = 2; i <= 5; ++i)
        WriteProgram(folder, "via-" + std::to_string(i),
                     "#!" + folder.File("via-" + std::to_string(i - 1)) + "\n");
    const FileCase cases[] = {
        {"script", "#!/bin/sh\nexit 0\n", 0},
        {"script with blank and option", "#! /bin/sh -e\nexit 0\n", 0},
        {"script with tabs around the interpreter", "#!\t/bin/sh\t-e\nexit 0\n", 0},
        {"script whose first line ends in CR", "#!/bin/sh\r\nexit 0\n", ENOENT},
        {"script with CR after a blank", "#!/bin/sh \r\nexit 0\n", 0},
        {"script with NUL after the interpreter", std::string("#!/bin/sh\0-x\nexit 0\n", 20), 0},
        {"script of one line without line end", "#!/bin/sh", 0},
        {"script of the mark alone", "#!", EACCES},
        // The system reads the first 256 bytes: a name ending with the last of them is whole, one that
        // runs past them is refused.
        {"script whose interpreter fills the head", ShellLineOfLength(253) + " \nexit 0\n", 0},
        {"script whose interpreter runs past the head", ShellLineOfLength(254) + "\nexit 0\n", ENOEXEC},
        {"script whose interpreter is missing", "#!" + folder.File("no-shell") + "\nexit 0\n", ENOENT},
        {"script whose interpreter may not run", "#!" + folder.File("data") + "\nexit 0\n", EACCES},
        {"script whose interpreter is a folder", "#!" + folder.Path() + "\nexit 0\n", EACCES},
        {"script run by a script whose interpreter is missing",
         "#!" + folder.File("lost-shell-script") + "\n", ENOENT},
        {"script run through four interpreters that are scripts", "#!" + folder.File("via-4") + "\n", 0},
        {"script run through five interpreters that are scripts", "#!" + folder.File("via-5") + "\n", ELOOP},
        {"script naming no interpreter", "#!\nexit 0\n", ENOEXEC},
        {"script naming blanks", "#!  \t \nexit 0\n", ENOEXEC},
        {"text", "exit 0\n", ENOEXEC},
        {"empty", "", ENOEXEC},
        {"binary whose loader is missing", ElfNaming(folder.File("no-loader.so")), ENOENT},
        {"binary whose loader may not run", ElfNaming(folder.File("data")), EACCES},
        {"binary whose loader is a script", ElfNaming(folder.File("script-loader")), ELIBBAD},
        {"binary whose loader is text", ElfNaming(folder.File("text-loader")), ELIBBAD},
        {"binary whose loader is shorter than a header", ElfNaming(folder.File("short-loader")), EIO},
        {"binary whose loader is for another machine", ElfNaming(folder.File("foreign-loader")), ELIBBAD},
        {"binary with the system's loader", ElfNaming(OwnLoader()), 0},
        {"binary naming no loader", ElfNaming(""), 0},
        {"cut binary", ElfNaming(OwnLoader()).substr(0, sizeof(OwnHeader) + 8), ENOEXEC},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgram(folder, "program", c.bytes);
        EXPECT_EQ(platform::ProgramFileError(folder.File("program")), c.error) << std::strerror(c.error);
        int error = -1;
        EXPECT_EQ(platform::FindProgram(folder.File("program"), error),
                  c.error == 0 ? folder.File("program") : "");
        EXPECT_EQ(error, c.error);
        platform::ChildProcess process;
        EXPECT_EQ(process.Start(folder.File("program")), c.error == 0);
        EXPECT_EQ(process.StartError(), c.error);
        while (process.Wait(100) == platform::ChildProcess::WaitResult::TimedOut) {
        }
    }
}

// The system may hand such binaries to an emulator that is not there; the check does not count on one.
TEST(ProgramFile, BinariesNotMadeForThisMachineAreRefused) {
    TestFolder folder;
    WriteProgram(folder, "other-class-loader", OtherClassElf(""));
    const FileCase cases[] = {
        {"another machine", OtherMachineElf(OwnLoader()), ENOEXEC},
        {"another machine naming no loader", OtherMachineElf(""), ENOEXEC},
        {"the other class", OtherClassElf(OwnLoader()), ENOEXEC},
        {"the other byte order", OtherByteOrderElf(OwnLoader()), ENOEXEC},
        {"a loader of the other class", ElfNaming(folder.File("other-class-loader")), ELIBBAD},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgram(folder, "program", c.bytes);
        EXPECT_EQ(platform::ProgramFileError(folder.File("program")), c.error) << std::strerror(c.error);
    }
}

// Every file the start leans on, so that a caller can make sure none of them goes before the start.
TEST(ProgramFile, StartFilesAreEveryFileTheStartReads) {
    using Role = platform::StartFile::Role;
    TestFolder folder;
    WriteProgram(folder, "binary", ElfNaming(OwnLoader()));
    WriteProgram(folder, "script", "#!" + folder.File("binary") + "\n");
    const std::string program = folder.File("program");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<platform::StartFile> files;
    } cases[] = {
        {"binary naming its loader",
         ElfNaming(OwnLoader()),
         {{Role::Program, program}, {Role::Loader, OwnLoader()}}},
        {"binary naming none", ElfNaming(""), {{Role::Program, program}}},
        {"script",
         "#!" + folder.File("binary") + " -x\n",
         {{Role::Program, program}, {Role::Interpreter, folder.File("binary")}, {Role::Loader, OwnLoader()}}},
        {"script run by a script",
         "#!" + folder.File("script") + "\n",
         {{Role::Program, program},
          {Role::Interpreter, folder.File("script")},
          {Role::Interpreter, folder.File("binary")},
          {Role::Loader, OwnLoader()}}},
        {"script whose interpreter is missing",
         "#!" + folder.File("no-shell") + "\n",
         {{Role::Program, program}, {Role::Interpreter, folder.File("no-shell")}}},
        {"binary whose loader is missing",
         ElfNaming(folder.File("no-loader.so")),
         {{Role::Program, program}, {Role::Loader, folder.File("no-loader.so")}}},
        {"text", "exit 0\n", {{Role::Program, program}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgram(folder, "program", c.bytes);
        EXPECT_EQ(platform::ProgramStartFiles(program), c.files);
    }
    EXPECT_EQ(platform::ProgramStartFiles(folder.File("missing")),
              (std::vector<platform::StartFile>{{Role::Program, folder.File("missing")}}));
}

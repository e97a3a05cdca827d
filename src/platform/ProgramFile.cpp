#include "platform/ProgramFile.h"

#include <link.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <type_traits>

namespace platform {
namespace {

// A script's interpreter may be a script itself, and so on: the kernel starts a chain of up to four
// interpreters that are scripts (its four levels of rewrites) and refuses a longer one with ELOOP.
constexpr int MAX_INTERPRETER_SCRIPTS = 4;
// The system reads no more of a file than this to decide how to start it.
constexpr size_t HEAD_SIZE = 256;
// What ends a script interpreter's name; the NUL is part of the set.
const std::string NAME_ENDS(" \t\0", 3);

using ElfHeader = ElfW(Ehdr);
using ElfProgramHeader = ElfW(Phdr);

int RunnableFileError(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EACCES;
    return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

template <typename T>
bool ReadAt(std::ifstream& file, uint64_t offset, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(&value), sizeof value);
    return file.gcount() == static_cast<std::streamsize>(sizeof value);
}

// Up to count bytes from the offset on; fewer where the file ends.
std::string ReadTextAt(std::ifstream& file, uint64_t offset, size_t count) {
    std::string text(count, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(text.data(), static_cast<std::streamsize>(count));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The interpreter a "#!" head names, read as the system reads it: only blanks and tabs separate, so a CR
// before the line end belongs to the name. None when the system refuses the line: no name, or a name
// that runs to the end of the head and may have been cut there.
std::optional<std::string> ScriptInterpreter(const std::string& head) {
    size_t end = head.find('\n');
    if (end == std::string::npos) {
        const size_t first = head.find_first_not_of(" \t", 2);
        if (first == std::string::npos || head.find_first_of(NAME_ENDS, first) == std::string::npos)
            return {};
        end = head.size() - 1;
    }
    while (Blank(head[end - 1])) --end;
    const size_t start = head.find_first_not_of(" \t", 2);
    if (start >= end) return {};
    return head.substr(start, std::min(head.find_first_of(NAME_ENDS, start), end) - start);
}

// This program's own class, byte order and machine; zeros, matching no binary, when it cannot be read.
const ElfHeader& OwnHeader() {
    static const ElfHeader own = [] {
        ElfHeader header{};
        std::ifstream self("/proc/self/exe", std::ios::binary);
        if (!ReadAt(self, 0, header)) header = {};
        return header;
    }();
    return own;
}

// A binary of another class, byte order or machine would need an emulator that may not be there.
bool MadeForThisMachine(const ElfHeader& header) {
    const ElfHeader& own = OwnHeader();
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
           header.e_ident[EI_DATA] == own.e_ident[EI_DATA] && header.e_machine == own.e_machine &&
           (header.e_type == ET_EXEC || header.e_type == ET_DYN) &&
           header.e_phentsize == sizeof(ElfProgramHeader) && header.e_phnum >= 1;
}

int LoaderError(const std::string& loader, std::vector<StartFile>& files) {
    files.push_back({StartFile::Role::Loader, loader});
    if (const int error = RunnableFileError(loader); error != 0) return error;
    std::ifstream file(loader, std::ios::binary);
    ElfHeader header{};
    // The system's words for a loader too short to read and for one it cannot use.
    if (!ReadAt(file, 0, header)) return EIO;
    return MadeForThisMachine(header) ? 0 : ELIBBAD;
}

int ElfError(std::ifstream& file, std::vector<StartFile>& files) {
    ElfHeader header{};
    if (!ReadAt(file, 0, header) || !MadeForThisMachine(header)) return ENOEXEC;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfProgramHeader program{};
        if (!ReadAt(file, header.e_phoff + i * sizeof program, program)) return ENOEXEC;
        if (program.p_type != PT_INTERP) continue;
        if (program.p_filesz < 2 || program.p_filesz > PATH_MAX) return ENOEXEC;
        const std::string loader = ReadTextAt(file, program.p_offset, program.p_filesz);
        if (loader.size() != program.p_filesz || loader.back() != '\0') return ENOEXEC;
        return LoaderError(loader.substr(0, loader.find('\0')), files);
    }
    return 0;
}

// What starting the file meets; depth counts the interpreters followed to reach it.
int StartError(const std::string& path, int depth, std::vector<StartFile>& files) {
    files.push_back({depth == 0 ? StartFile::Role::Program : StartFile::Role::Interpreter, path});
    if (const int error = RunnableFileError(path); error != 0) return error;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return EACCES;
    // Zeros past the end of a short file, as the system pads what it reads.
    std::string head = ReadTextAt(file, 0, HEAD_SIZE);
    head.resize(HEAD_SIZE, '\0');
    if (head.starts_with("#!")) {
        const std::optional<std::string> interpreter = ScriptInterpreter(head);
        if (!interpreter) return ENOEXEC;
        if (depth > MAX_INTERPRETER_SCRIPTS) return ELOOP;
        // The system looks an empty name up as the current folder.
        return StartError(interpreter->empty() ? "." : *interpreter, depth + 1, files);
    }
    if (head.starts_with(ELFMAG)) return ElfError(file, files);
    return ENOEXEC;
}

}  // namespace

int ProgramFileError(const std::string& path) {
    std::vector<StartFile> files;
    return StartError(path, 0, files);
}

std::vector<StartFile> ProgramStartFiles(const std::string& path) {
    std::vector<StartFile> files;
    StartError(path, 0, files);
    return files;
}

}  // namespace platform

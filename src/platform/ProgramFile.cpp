#include "platform/ProgramFile.h"

#include <elf.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace platform {
namespace {

// Interpreters that are scripts themselves are followed this deep, as the system follows them.
constexpr int MAX_SCRIPT_DEPTH = 4;
// The system reads no more of a script's first line than this.
constexpr size_t SCRIPT_LINE_MAX = 256;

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

// The interpreter of a "#!" line: the first word after the mark; "" when there is none.
std::string ScriptInterpreter(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t", 2);
    if (start == std::string::npos) return "";
    return line.substr(start, line.find_first_of(" \t\r\n", start) - start);
}

template <typename Header, typename ProgramHeader>
int LoaderError(std::ifstream& file) {
    Header header{};
    if (!ReadAt(file, 0, header) || header.e_phentsize != sizeof(ProgramHeader)) return ENOEXEC;
    // What the system refuses before it looks for the loader.
    if ((header.e_type != ET_EXEC && header.e_type != ET_DYN) || header.e_phnum < 1) return ENOEXEC;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        ProgramHeader program{};
        if (!ReadAt(file, header.e_phoff + i * sizeof(ProgramHeader), program)) return ENOEXEC;
        if (program.p_type != PT_INTERP) continue;
        if (program.p_filesz < 2 || program.p_filesz > PATH_MAX) return ENOEXEC;
        std::string loader = ReadTextAt(file, program.p_offset, program.p_filesz);
        if (loader.size() != program.p_filesz || loader.back() != '\0') return ENOEXEC;
        loader.resize(loader.find('\0'));
        return RunnableFileError(loader);
    }
    return 0;
}

int ElfError(std::ifstream& file, const unsigned char (&ident)[EI_NIDENT]) {
    // A binary of the other byte order is refused by the system before its loader is looked for.
    const unsigned char ownOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownOrder) return ENOEXEC;
    if (ident[EI_CLASS] == ELFCLASS64) return LoaderError<Elf64_Ehdr, Elf64_Phdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32) return LoaderError<Elf32_Ehdr, Elf32_Phdr>(file);
    return ENOEXEC;
}

int StartError(const std::string& path, int depth) {
    if (const int error = RunnableFileError(path); error != 0) return error;
    std::ifstream file(path, std::ios::binary);
    unsigned char ident[EI_NIDENT] = {};
    if (!ReadAt(file, 0, ident) && file.gcount() < 2) return file.is_open() ? ENOEXEC : EACCES;
    if (ident[0] == '#' && ident[1] == '!') {
        const std::string line = ReadTextAt(file, 0, SCRIPT_LINE_MAX);
        const std::string interpreter = ScriptInterpreter(line.substr(0, line.find('\n')));
        if (interpreter.empty()) return ENOEXEC;
        return depth >= MAX_SCRIPT_DEPTH ? ELOOP : StartError(interpreter, depth + 1);
    }
    if (std::memcmp(ident, ELFMAG, SELFMAG) == 0) return ElfError(file, ident);
    return ENOEXEC;
}

}  // namespace

int ProgramFileError(const std::string& path) { return StartError(path, 0); }

}  // namespace platform

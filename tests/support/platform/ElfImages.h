#pragma once

#include <elf.h>
#include <link.h>

#include <fstream>
#include <string>

// Binaries made to order, for checks of what the system would start.

using OwnHeader = ElfW(Ehdr);
using OwnProgramHeader = ElfW(Phdr);

template <typename T>
std::string BytesOf(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// This test program's own header: made for this machine.
inline OwnHeader SelfHeader() {
    OwnHeader header{};
    std::ifstream("/proc/self/exe", std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
    return header;
}

// The smallest binary with the header's identity that names a program interpreter, or none when loader
// is empty; its program header starts at the offset given, else right after the header.
template <typename ProgramHeader, typename Header>
std::string ElfImage(Header header, const std::string& loader, size_t start = sizeof(Header)) {
    header.e_phoff = start;
    header.e_phentsize = sizeof(ProgramHeader);
    header.e_phnum = 1;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    ProgramHeader program{};
    const std::string head = BytesOf(header) + std::string(start - sizeof header, '\0');
    if (loader.empty()) return head + BytesOf(program);
    program.p_type = PT_INTERP;
    program.p_offset = start + sizeof program;
    program.p_filesz = loader.size() + 1;
    return head + BytesOf(program) + loader + '\0';
}

// A binary of this machine that the loader given starts.
inline std::string ElfNaming(const std::string& loader) {
    return ElfImage<OwnProgramHeader>(SelfHeader(), loader);
}

// The program interpreter of this test program: one that exists on this machine.
inline std::string OwnLoader() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const OwnHeader header = SelfHeader();
    for (int i = 0; i < header.e_phnum; ++i) {
        OwnProgramHeader program{};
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

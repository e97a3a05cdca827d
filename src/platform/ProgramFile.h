#pragma once

#include <string>
#include <vector>

namespace platform {

// 0 when the system can start the file as a program: a regular file the caller may execute that is
// either a script whose "#!" interpreter (read as the system reads the line) can itself be started, or an
// ELF binary of this program's class, byte order and machine whose program interpreter (the loader it
// names) is an ELF of this machine that may be run, or that names none. Otherwise the errno a start would
// meet: ENOENT for a missing file or interpreter, EACCES for one that may not be run, ENOEXEC for a file
// that is no program of this machine, EIO or ELIBBAD for a loader that is none.
int ProgramFileError(const std::string& path);

// A file the system reads to start a program, and what it is to that start.
struct StartFile {
    enum class Role { Program, Interpreter, Loader };
    Role Is = Role::Program;
    std::string Path;
    bool operator==(const StartFile&) const = default;
};

// The files ProgramFileError looks at on its way to its answer, in that order: the program, the "#!"
// interpreter of each script down the chain, and the loader the binary at its end names.
std::vector<StartFile> ProgramStartFiles(const std::string& path);

}  // namespace platform

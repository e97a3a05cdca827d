#pragma once

#include <string>

namespace platform {

// 0 when the system can start the file as a program: a regular file the caller may execute that is
// either a script whose "#!" interpreter can itself be started, or an ELF binary whose program
// interpreter (the loader it names) exists and may be run, or that names none. Otherwise the errno a
// start would meet: ENOENT for a missing file or interpreter, EACCES for one that may not be run,
// ENOEXEC for a file that is no program.
int ProgramFileError(const std::string& path);

}  // namespace platform

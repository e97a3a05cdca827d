#pragma once

#include <string>

// Renaming and copying that never replace a file already there. The folders hold files whose names the
// program compares without regard to case, so a target name that exists in other letter case counts as
// taken too. Failures throw RunTimeError with a description fit to show.
namespace platform {

// True when the folder holds a file or folder whose name equals name without regard to case.
bool NameTakenNoCase(const std::string& folder, const std::string& name);

// Renames a plain file; changing only the case of its name is allowed.
void RenameFileNoReplace(const std::string& from, const std::string& to);
// The target appears complete or not at all.
void CopyFileNoReplace(const std::string& from, const std::string& to);

}  // namespace platform

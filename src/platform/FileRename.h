#pragma once

#include <string>

namespace platform {

// Renames a plain file. The rename fails when another file already carries the new name in any letter
// case, because names here compare without regard to case while the system's rename would silently
// replace the other file; changing only the case of a name is a rename. Throws RunTimeError (file not
// found, file already exists, or access error) and then changes nothing.
void RenameFile(const std::string& from, const std::string& to);

}  // namespace platform

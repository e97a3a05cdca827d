#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Removing the product's files from the program folder. A symbolic link met on the way is removed as a
// link and never followed, so nothing outside the program folder is touched through one.

// Deletes the folder's visible files and links (sub-folders are not entered), then the folder itself
// when that left it empty. A link given as the folder is removed as a link. Failures are ignored.
void DeleteFolder(const std::filesystem::path& path);

// Deletes the file (or the link) when it is there. Failures are ignored.
void DeleteOneFile(const std::filesystem::path& path);

// DeleteFolder of each named sub-folder, matched without regard to case, then of the folder itself.
// A folder that is a link is not entered.
void DeleteFolderAndSubFolders(const std::filesystem::path& folder,
                               const std::vector<std::string>& subFolders);

// The entries of the folder whose name is the given one without regard to case, in name order.
std::vector<std::filesystem::path> EntriesNamedNoCase(const std::filesystem::path& folder,
                                                      const std::string& name);

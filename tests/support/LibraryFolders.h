#pragma once

// The program's folders under the current TestFolder with empty beat and star libraries, put back to
// their start-up state when it goes. Make it after the TestFolder it lives in.
class LibraryFolders {
public:
    LibraryFolders();
    ~LibraryFolders();
    LibraryFolders(const LibraryFolders&) = delete;
    LibraryFolders& operator=(const LibraryFolders&) = delete;
};

#pragma once

#include "StandIn.h"

// The program's folders under the current TestFolder with empty beat and star libraries, put back to
// their start-up state when it goes. Make it after the TestFolder it lives in.
class LibraryFolders {
public:
    LibraryFolders() = default;

private:
    static LibraryFolders* Installed();
    static void Install(LibraryFolders* folders);

    StandIn<LibraryFolders> standIn{this, Installed, Install};
};

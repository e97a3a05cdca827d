// Starts as the composer does, then loses its own executable file, deleted or replaced by a newer one
// as an update does while the program runs, and writes a setting.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/System.h"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    InitPaths();
    const std::filesystem::path self = std::filesystem::path(AppPath) / platform::ExecutableBaseName();
    std::filesystem::remove(self);
    if (std::string(argv[1]) == "replace") std::ofstream(self) << "a newer version";
    WriteSetting("", "Probe", "written");
    return 0;
}

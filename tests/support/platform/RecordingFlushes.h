#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StandIn.h"
#include "platform/FileFlushes.h"

// Stands in for the flushes to disk: records every call, in order, and flushes nothing. While alive it is
// the installed flush service.
class RecordingFlushes : public platform::FileFlushes {
public:
    enum class Kind { File, Folder, FileSystem };
    struct Call {
        Kind What;
        // The file the flushed descriptor names, or the folder or path given.
        std::string Path;
        // For a file: what it holds when flushed.
        std::string Bytes;
    };

    int FlushFile(int fd) override;
    int FlushFolder(const std::filesystem::path& folder) override;
    int FlushFileSystem(const std::filesystem::path& path) override;

    // Calls of one kind.
    std::vector<Call> Of(Kind what) const;

    std::vector<Call> Calls;
    // Runs at every call, after it is recorded, to look at the files as they are then.
    std::function<void(const Call&)> Watch;
    // The errno that flushes of the file system give; 0 lets them succeed.
    int FileSystemError = 0;

private:
    int Record(Call call);

    StandIn<platform::FileFlushes> standIn{this, [] { return &platform::Flushes(); }, platform::SetFlushes};
};

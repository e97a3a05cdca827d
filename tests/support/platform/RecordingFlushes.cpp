/*
 * Turns each flush into a Call, which Record stores before handing it to Watch, so Watch finds it
 * already listed.
 */
#include "RecordingFlushes.h"

#include "platform/AtomicFile.h"

int RecordingFlushes::Record(Call call) {
    Calls.push_back(std::move(call));
    if (Watch) Watch(Calls.back());
    return 0;
}

int RecordingFlushes::FlushFile(int fd) {
    std::error_code error;
    // The descriptor's link under /proc gives its path; a failed lookup leaves the path empty.
    const std::filesystem::path file =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return Record({Kind::File, file.string(), platform::ReadWholeFile(file, 1 << 26).value_or("")});
}

int RecordingFlushes::FlushFolder(const std::filesystem::path& folder) {
    return Record({Kind::Folder, folder.string(), {}});
}

int RecordingFlushes::FlushFileSystem(const std::filesystem::path& path) {
    // Record's 0 is dropped here because this is the only flush that can report an error.
    Record({Kind::FileSystem, path.string(), {}});
    return FileSystemError;
}

std::vector<RecordingFlushes::Call> RecordingFlushes::Of(Kind what) const {
    std::vector<Call> found;
    for (const Call& call : Calls) {
        if (call.What == what) found.push_back(call);
    }
    return found;
}

#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The bytes of the INI-style files last read or written, kept so that the many look-ups and writes of a
// start read a settings file once, whatever its size. A kept file is read again as soon as the file system
// shows it changed (another file in its place, another size or another change time). The file system
// stamps changes with a coarse clock, so a file changed twice within one tick to the same size would look
// unchanged: bytes read so soon after the file's last change are not kept. While a batch is open, changed
// files wait in memory and each is written once when it ends. Safe to use from several threads; one batch
// at a time.
class ProfileFiles {
public:
    // Bytes read less than settled after the file's last change are not kept.
    explicit ProfileFiles(std::chrono::nanoseconds settled = std::chrono::seconds(2));

    // The file's bytes, or nothing when it is missing, unreadable, not a plain file or larger than maxBytes.
    std::shared_ptr<const std::string> Read(const std::filesystem::path& file, uintmax_t maxBytes);
    // The file's bytes to be changed and written back, no longer kept meanwhile; without copying them when
    // no reader still holds them. Empty for a missing file; nothing when it cannot be read or is larger
    // than maxBytes.
    std::optional<std::string> TakeForChange(const std::filesystem::path& file, uintmax_t maxBytes);
    // Writes the changed bytes to the file and keeps them; false when the file could not be written. In a
    // batch they wait to be written when it ends.
    bool Store(const std::filesystem::path& file, std::string bytes);

    void BeginBatch();
    // Writes the files changed in the batch; false when one of them could not be written.
    bool EndBatch();

    // Whole files read from the disk so far.
    uint64_t Reads() const;

    static ProfileFiles& Shared();

private:
    using WaitingFiles = std::vector<std::pair<std::filesystem::path, std::shared_ptr<std::string>>>;
    struct FileStamp {
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        timespec Modified{};
        timespec Changed{};
        bool operator==(const FileStamp& other) const;
    };
    struct Kept {
        std::filesystem::path File;
        FileStamp Stamp;
        std::shared_ptr<std::string> Bytes;
        uint64_t LastUse = 0;
    };

    static std::optional<FileStamp> StampOf(const std::filesystem::path& file);
    bool Settled(const FileStamp& stamp) const;
    bool WriteAndKeep(const std::filesystem::path& file, std::shared_ptr<std::string> bytes);
    // The changed bytes of the file that wait for the batch's end, or the end of the list.
    WaitingFiles::iterator Waiting(const std::filesystem::path& file);
    // The kept bytes of the file when they are still its bytes; the entry of a changed file is dropped.
    std::shared_ptr<std::string> Current(const std::filesystem::path& file, const FileStamp& stamp);
    std::shared_ptr<std::string> ReadFromDisk(const std::filesystem::path& file, const FileStamp& stamp);
    void Keep(const std::filesystem::path& file, const FileStamp& stamp, std::shared_ptr<std::string> bytes);

    const std::chrono::nanoseconds settled;
    mutable std::mutex lock;
    std::vector<Kept> kept;
    bool batchOpen = false;
    WaitingFiles waiting;
    uint64_t uses = 0;
    uint64_t reads = 0;
};

}  // namespace platform

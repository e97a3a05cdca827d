/*
 * Serves whole files from memory out of two lists: bytes that match the disk, each with the stamp
 * they were seen under, and changed bytes that an open batch has yet to write. Read tries the
 * changed bytes first, then the matching ones, then the disk. A change runs through TakeForChange,
 * which takes the bytes out of their list, and Store, which puts them back. Public methods that
 * touch the lists take the lock; the private helpers they call expect it held, since the mutex is
 * not recursive.
 */
#include "platform/ProfileFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

constexpr size_t MOST_KEPT = 4;
// Room for the lines that writes add, so that a large file is changed where it lies instead of moved.
constexpr size_t SPARE_BYTES = 64 * 1024;
int64_t Nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

// Where the first touch of every small page is dear (a busy virtual machine), taking in a settings file of
// tens of megabytes would cost a second; in large pages it takes a few dozen touches.
void AdviseLargePages(char* start, size_t bytes) {
    constexpr uintptr_t PAGE = 4096;
    constexpr uintptr_t LARGE_PAGE = uintptr_t{2} << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + PAGE - 1) / PAGE * PAGE;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) / PAGE * PAGE;
    // The start is rounded up and the end down to whole 4096-byte pages, so a start of 4097
    // becomes 8192. Spans of 2 MiB or less are left alone, and a refused hint changes nothing but
    // speed.
    if (end > first + LARGE_PAGE) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

ProfileFiles::ProfileFiles(std::chrono::nanoseconds settled) : settled(settled) {}

// The inode tells a file renamed into place from the old one, and the change time shows a write
// even when the modification time was set back afterwards.
bool ProfileFiles::FileStamp::operator==(const FileStamp& other) const {
    return Device == other.Device && Inode == other.Inode && Size == other.Size &&
           Nanoseconds(Modified) == Nanoseconds(other.Modified) &&
           Nanoseconds(Changed) == Nanoseconds(other.Changed);
}

std::shared_ptr<const std::string> ProfileFiles::Read(const std::filesystem::path& file, uintmax_t maxBytes) {
    const std::lock_guard guard(lock);
    // Waiting bytes come before any look at the disk, which still holds the old ones; maxBytes is
    // not applied to them.
    if (const auto found = Waiting(file); found != waiting.end()) return found->second;
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!stamp || static_cast<uintmax_t>(stamp->Size) > maxBytes) return nullptr;
    std::shared_ptr<std::string> bytes = Current(file, *stamp);
    if (bytes) return bytes;
    bytes = ReadFromDisk(file, *stamp);
    // The stamp predates the read, so a file changed during the read no longer matches it at the
    // next look-up and is read again.
    if (bytes && Settled(*stamp)) Keep(file, *stamp, bytes);
    return bytes;
}

std::optional<std::string> ProfileFiles::TakeForChange(const std::filesystem::path& file,
                                                       uintmax_t maxBytes) {
    const std::lock_guard guard(lock);
    std::shared_ptr<std::string> bytes;
    if (const auto found = Waiting(file); found != waiting.end()) {
        bytes = std::move(found->second);
        waiting.erase(found);
    } else {
        const std::optional<FileStamp> stamp = StampOf(file);
        if (!stamp) {
            std::error_code error;
            // Only a path that surely does not exist counts as empty. A folder, or a path that
            // cannot be examined, gives nothing, so the caller does not take it for a new file.
            if (std::filesystem::exists(file, error) || error) return std::nullopt;
            return std::string();
        }
        if (static_cast<uintmax_t>(stamp->Size) > maxBytes) return std::nullopt;
        bytes = Current(file, *stamp);
        if (!bytes) bytes = ReadFromDisk(file, *stamp);
        if (!bytes) return std::nullopt;
        // The list's own reference must go before the count below, or it would force a copy every
        // time.
        std::erase_if(kept, [&file](const Kept& k) { return k.File == file; });
    }
    // A reader still holding the bytes makes the count 2 or more; it keeps its unchanged text and
    // the caller gets a copy.
    if (bytes.use_count() == 1) return std::move(*bytes);
    return *bytes;
}

bool ProfileFiles::Store(const std::filesystem::path& file, std::string bytes) {
    auto shared = std::make_shared<std::string>(std::move(bytes));
    const std::lock_guard guard(lock);
    if (batchOpen) {
        // Appended without a search for an older entry: TakeForChange has already removed it.
        waiting.emplace_back(file, std::move(shared));
        return true;
    }
    return WriteAndKeep(file, std::move(shared));
}

void ProfileFiles::BeginBatch() {
    const std::lock_guard guard(lock);
    batchOpen = true;
}

bool ProfileFiles::EndBatch() {
    const std::lock_guard guard(lock);
    batchOpen = false;
    bool written = true;
    // The &= still calls WriteAndKeep after a failure, so one unwritable file does not hold back
    // the rest.
    for (auto& [file, bytes] : waiting) written &= WriteAndKeep(file, std::move(bytes));
    waiting.clear();
    return written;
}

bool ProfileFiles::WriteAndKeep(const std::filesystem::path& file, std::shared_ptr<std::string> bytes) {
    if (!WriteFileAtomically(file, *bytes)) return false;
    // Trusted however recent: these are the bytes just put there.
    if (const std::optional<FileStamp> stamp = StampOf(file)) Keep(file, *stamp, std::move(bytes));
    return true;
}

ProfileFiles::WaitingFiles::iterator ProfileFiles::Waiting(const std::filesystem::path& file) {
    // Paths are compared as spelled, so two spellings of one file are two entries.
    return std::find_if(waiting.begin(), waiting.end(), [&file](const auto& w) { return w.first == file; });
}

uint64_t ProfileFiles::Reads() const {
    const std::lock_guard guard(lock);
    return reads;
}

ProfileFiles& ProfileFiles::Shared() {
    static ProfileFiles files;
    return files;
}

std::optional<ProfileFiles::FileStamp> ProfileFiles::StampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool ProfileFiles::Settled(const FileStamp& stamp) const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t lastChange = std::max(Nanoseconds(stamp.Modified), Nanoseconds(stamp.Changed));
    // With the default of 2 seconds, a file changed 1 second ago is not settled; nor is one
    // stamped in the future, whose age is negative.
    return Nanoseconds(now) - lastChange >= settled.count();
}

std::shared_ptr<std::string> ProfileFiles::Current(const std::filesystem::path& file,
                                                   const FileStamp& stamp) {
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&file](const Kept& k) { return k.File == file; });
    if (found == kept.end()) return nullptr;
    if (!(found->Stamp == stamp)) {
        kept.erase(found);
        return nullptr;
    }
    found->LastUse = ++uses;
    return found->Bytes;
}

std::shared_ptr<std::string> ProfileFiles::ReadFromDisk(const std::filesystem::path& file,
                                                        const FileStamp& stamp) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto bytes = std::make_shared<std::string>();
    bytes->reserve(static_cast<size_t>(stamp.Size) + SPARE_BYTES);
    // The advice has to come between reserve and resize: resize fills the bytes with zeros and so
    // touches the pages first.
    AdviseLargePages(bytes->data(), bytes->capacity());
    bytes->resize(static_cast<size_t>(stamp.Size));
    size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0) {
            ::close(fd);
            return nullptr;
        }
        // The file became shorter after its stamp was taken; the resize below cuts off the unread
        // zeros.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes->resize(done);
    ++reads;
    return bytes;
}

void ProfileFiles::Keep(const std::filesystem::path& file, const FileStamp& stamp,
                        std::shared_ptr<std::string> bytes) {
    // Dropping the file's old entry first keeps one entry per file and spares another file from
    // eviction.
    std::erase_if(kept, [&file](const Kept& k) { return k.File == file; });
    if (kept.size() >= MOST_KEPT) {
        // The smallest LastUse goes: of 3, 7, 5 and 9, the entry with 3.
        kept.erase(std::min_element(kept.begin(), kept.end(),
                                    [](const Kept& a, const Kept& b) { return a.LastUse < b.LastUse; }));
    }
    kept.push_back({file, stamp, std::move(bytes), ++uses});
}

}  // namespace platform

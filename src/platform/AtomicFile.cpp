/*
 * Replaces files so that a reader finds the old content or the complete new one. An
 * AtomicFileWriter fills a temporary file beside the target, and Commit renames it into place or
 * hands it to an open WriteBatch. The first error is kept and turns later writes into no-ops, so
 * callers need to check just the result of Commit. The temporary files of this process are
 * registered in a shared set under a lock, which lets the cleanup tell a file in use from one left
 * behind.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>

#include "platform/FileFlushes.h"
#include "platform/RunTimeError.h"
#include "platform/WriteBatch.h"

namespace platform {
namespace {

// Unfinished files are named ".QvzTmp<pid>-<n>": short whatever the target's name, hidden from the
// library listings, and telling which process made them. Older versions named them "<target>.tmp<pid>_<n>".
constexpr std::string_view TEMP_PREFIX = ".QvzTmp";
constexpr std::string_view OLD_TEMP_MARK = ".tmp";
// The kernel gives up on link chains longer than this too.
constexpr int MAX_LINKS = 40;
// The process's umask still takes bits away from this when the file is created.
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t PERMISSION_BITS = 07777;

std::mutex openTempsLock;
// A static inside the function is built on first use, so a writer made during program start finds
// it ready. Callers hold openTempsLock.
std::set<std::string>& OpenTemps() {
    static std::set<std::string> temps;
    return temps;
}

// The file a path finally names, following symbolic links; the path itself when it is no link.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    // A chain that is too long or circular ends the loop with the last path reached.
    for (int i = 0; i < MAX_LINKS; ++i) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) break;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) break;
        // A relative link counts from the folder that holds it: /a/link naming sub/x leads to
        // /a/sub/x.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

std::filesystem::path TempNameBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string name =
        std::string(TEMP_PREFIX) + std::to_string(getpid()) + "-" + std::to_string(++counter);
    // The same folder means the same file system in the usual case, which rename needs.
    return target.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made an unfinished file of that name; 0 when the name is none of ours.
long MakerOf(std::string_view name) {
    std::string_view pid;
    if (name.substr(0, TEMP_PREFIX.size()) == TEMP_PREFIX) {
        const std::string_view rest = name.substr(TEMP_PREFIX.size());
        const size_t dash = rest.find('-');
        // ".QvzTmp412-7" gives 412, while ".QvzTmp412-x" is not taken as ours.
        if (dash == std::string_view::npos || !AllDigits(rest.substr(dash + 1))) return 0;
        pid = rest.substr(0, dash);
    } else if (const size_t mark = name.rfind(OLD_TEMP_MARK); mark != std::string_view::npos && mark > 0) {
        // The last mark is used, since the target's own name may contain the same text:
        // "a.tmp.tmp412_7" gives 412.
        const std::string_view rest = name.substr(mark + OLD_TEMP_MARK.size());
        const size_t underscore = rest.find('_');
        if (underscore == std::string_view::npos || !AllDigits(rest.substr(underscore + 1))) return 0;
        pid = rest.substr(0, underscore);
    }
    // Nine digits fit both long and pid_t, so the conversion can't overflow. A name of neither
    // form arrives here with an empty pid and gives 0.
    if (!AllDigits(pid) || pid.size() > 9) return 0;
    return std::stol(std::string(pid));
}

// Signal 0 sends nothing and just checks that the process exists; EPERM means it exists but
// belongs to another user.
bool IsRunning(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

bool IsStale(const std::filesystem::path& file) {
    const long pid = MakerOf(file.filename().string());
    if (pid <= 0) return false;
    if (pid != getpid()) return !IsRunning(pid);
    // Our own process number may mark a writer still at work or a file from a dead process that
    // had the same number. The set decides: a file that isn't in it is stale.
    const std::lock_guard lock(openTempsLock);
    return !OpenTemps().contains(file.string());
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
    : target(FollowLinks(target)), temp(TempNameBeside(this->target)) {
    RemoveStaleTempFiles(this->target.parent_path());
    {
        // The name is registered before the file exists, so a cleanup on another thread can't come
        // upon it unregistered.
        const std::lock_guard lock(openTempsLock);
        OpenTemps().insert(temp.string());
    }
    // O_EXCL makes the open fail if the name is already there, rather than write into someone
    // else's file.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
    if (fd < 0) {
        Fail(errno);
        return;
    }
    // When there is no old file, stat fails and the new file keeps the mode it was created with.
    struct stat old {};
    if (::stat(this->target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & PERMISSION_BITS) != 0)
        Fail(errno);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target(std::move(other.target)), temp(std::move(other.temp)), fd(other.fd), error(other.error) {
    // A moved-from path has no guaranteed value. Clearing it keeps the other writer's destructor
    // from deleting the file taken over.
    other.temp.clear();
    other.fd = -1;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Fail(int number) {
    if (!error) error = std::error_code(number, std::generic_category());
}

void AtomicFileWriter::Write(std::string_view bytes) {
    while (!error && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // The system may accept fewer bytes than asked, hence the loop; a result of 0 is made an
        // error so that it can't run forever.
        if (n <= 0) return Fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFileWriter::WriteAt(uint64_t offset, std::string_view bytes) {
    while (!error && !bytes.empty()) {
        // pwrite leaves the file position alone, so a later Write still appends at the end.
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n <= 0) return Fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += static_cast<uint64_t>(n);
    }
}

bool AtomicFileWriter::Commit() {
    WriteBatch* batch = WriteBatch::Current();
    // In a batch the data is flushed together with the rest of the batch, or not at all when scratch.
    if (!error && batch == nullptr) {
        if (const int failed = Flushes().FlushFile(fd); failed != 0) Fail(failed);
    }
    // Closing can report a write error that came late, so it is checked before the rename.
    if (!error && ::close(fd) != 0) Fail(errno);
    if (!error) fd = -1;
    // Here true means handed over to the batch, not yet renamed. The move empties this writer, so
    // its destructor has nothing to remove.
    if (!error && batch != nullptr && batch->Holds(target)) {
        batch->Adopt(std::make_unique<AtomicFileWriter>(std::move(*this)));
        return true;
    }
    // An earlier error also leads here, and PutInPlace then discards the file. With a batch that
    // doesn't hold the target, the rename happens at once without a folder flush.
    return PutInPlace(batch == nullptr);
}

bool AtomicFileWriter::PutInPlace(bool flushFolder) {
    if (!error && std::rename(temp.c_str(), target.c_str()) != 0) Fail(errno);
    if (error) {
        Discard();
        return false;
    }
    {
        const std::lock_guard lock(openTempsLock);
        OpenTemps().erase(temp.string());
    }
    // With the name gone, the destructor's Discard returns early.
    temp.clear();
    // The file is in place whatever the folder's flush gives: a file system that cannot flush a folder
    // keeps its names by other means.
    if (flushFolder) Flushes().FlushFolder(target.parent_path());
    return true;
}

// Runs from the destructor too and can be repeated: fd and temp are reset, so a second call does
// nothing.
void AtomicFileWriter::Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (temp.empty()) return;
    // A writer given up without a failure gets an error as well, so that later writes stop and
    // Commit fails.
    if (!error) error = std::make_error_code(std::errc::operation_canceled);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    const std::lock_guard lock(openTempsLock);
    OpenTemps().erase(temp.string());
    temp.clear();
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::error_code* error) {
    AtomicFileWriter writer(target);
    writer.Write(bytes);
    const bool written = writer.Commit();
    // Read after Commit, since flushing, closing or renaming can add the first error.
    if (error != nullptr) *error = writer.Error();
    return written;
}

bool IsDiskFull(const std::error_code& error) {
    // std::errc has no name for an exceeded quota, so its raw number is compared.
    return error == std::errc::no_space_on_device || error.value() == EDQUOT;
}

RunTimeError WriteFailure(const std::error_code& error) {
    if (IsDiskFull(error)) {
        return RunTimeError(RunTimeError::DISK_FULL, "Disk full: nothing was saved and the old file is kept");
    }
    return RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
}

void RemoveStaleTempFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // A bare file name has an empty parent path, which stands for the current folder. An error
    // ends the walk quietly, as the cleanup is no condition for writing.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsStale(it->path())) std::filesystem::remove(it->path(), ignored);
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // If the file shrank after its size was taken, the string is cut to what was read: 100
    // expected and 60 read gives 60 bytes.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace platform

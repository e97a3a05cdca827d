#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path SiblingTempName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.string() + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
    : target(target), temp(SiblingTempName(target)) {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    failed = fd < 0;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Write(std::string_view bytes) {
    while (!failed && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        failed = n <= 0;
        if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void AtomicFileWriter::WriteAt(uint64_t offset, std::string_view bytes) {
    while (!failed && !bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        failed = n <= 0;
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            offset += static_cast<uint64_t>(n);
        }
    }
}

bool AtomicFileWriter::Commit() {
    if (failed || ::fsync(fd) != 0) {
        Discard();
        return false;
    }
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        Discard();
        return false;
    }
    temp.clear();
    return true;
}

void AtomicFileWriter::Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    failed = true;
    if (temp.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    temp.clear();
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFileWriter writer(target);
    writer.Write(bytes);
    return writer.Commit();
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace platform

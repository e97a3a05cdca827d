/*
 * Collects finished file writers and puts their files in place together after one flush of the
 * file system. The constructor registers the batch as the open one, which Current reports; Adopt
 * queues writers, and Commit or the destructor closes it.
 */
#include "platform/WriteBatch.h"

#include <set>

#include "platform/FileFlushes.h"

namespace platform {
namespace {

WriteBatch* open = nullptr;

std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path normal = std::filesystem::absolute(path, ignored).lexically_normal();
    // A path ending in a separator has no file name; dropping the separator makes "/a/b/" equal to
    // "/a/b".
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

WriteBatch::WriteBatch(const std::filesystem::path& folder) : folder(Normal(folder)) { open = this; }

WriteBatch::~WriteBatch() { Close(); }

void WriteBatch::Close() {
    // Closing twice, or after another batch has opened, leaves that other batch registered.
    if (open == this) open = nullptr;
}

WriteBatch* WriteBatch::Current() { return open; }

bool WriteBatch::Holds(const std::filesystem::path& target) const {
    const std::filesystem::path relative = Normal(target).lexically_relative(folder);
    // Compares names without following links: for the folder "/a/b", "/a/b/c" is held, while
    // "/a/x" (relative "../x") and the folder itself (".") are not.
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

void WriteBatch::Adopt(std::unique_ptr<AtomicFileWriter> writer) { waiting.push_back(std::move(writer)); }

bool WriteBatch::Commit() {
    Close();
    // The contents must be on disk before the renames, or a power cut could leave a final name on
    // an incomplete file.
    if (const int failed = Flushes().FlushFileSystem(folder); failed != 0) {
        error = std::error_code(failed, std::generic_category());
        waiting.clear();
        return false;
    }
    std::set<std::filesystem::path> folders;
    for (const std::unique_ptr<AtomicFileWriter>& writer : waiting) {
        if (writer->PutInPlace(false)) {
            folders.insert(writer->Target().parent_path());
        } else if (!error) {
            // One failure does not stop the others from going in place; the first error is kept.
            error = writer->Error();
        }
    }
    waiting.clear();
    // The new names, written by the renames, stay after a power cut too.
    for (const std::filesystem::path& changed : folders) Flushes().FlushFolder(changed);
    return !error;
}

}  // namespace platform

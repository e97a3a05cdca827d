#pragma once

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"

namespace platform {

// Flushing each file of a large set on its own costs a trip to the disk per file. While a batch is open,
// the files that AtomicFileWriter writes into the batch's folder (or below it) wait, complete, under
// their unfinished names until Commit flushes the file system once and then puts them all in place, so
// after a power cut each of them is there whole or not at all. Files written elsewhere meanwhile are
// scratch files: they go in place at once and are never flushed. One batch at a time, on one thread.
class WriteBatch {
public:
    explicit WriteBatch(const std::filesystem::path& folder);
    // A batch not committed removes the files that wait in it.
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Closes the batch and puts its files in place; false when the flush failed (then none is) or a file
    // could not be put in place. The files written after it are flushed one by one again.
    bool Commit();
    // The first failure of Commit, if any.
    std::error_code Error() const { return error; }

    // The batch open now, nullptr when none is.
    static WriteBatch* Current();
    // True when a file of that path waits in this batch.
    bool Holds(const std::filesystem::path& target) const;
    // Takes a writer whose file is complete and closed, to be put in place by Commit.
    void Adopt(std::unique_ptr<AtomicFileWriter> writer);

private:
    void Close();

    std::filesystem::path folder;
    std::vector<std::unique_ptr<AtomicFileWriter>> waiting;
    std::error_code error;
};

}  // namespace platform

// A private copy of a log and its -wal to read from: a listing then makes no file beside the
// log, takes the records still in the -wal, works on read-only media and never waits for a
// save in progress.
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <string>

class LogSnapshot
{
public:
    // Copies the log at `path` and its -wal, again while a save changes the log meanwhile.
    // Throws Exception where no private folder can be made or the files cannot be copied.
    explicit LogSnapshot(const std::string &path);
    const std::string &path() const { return copy_; }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::string copy_;
};

// The log's -wal holds records that are not yet in the log itself.
bool hasWal(const std::string &path);

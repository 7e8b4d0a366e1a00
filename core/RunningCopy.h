#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Marks this run of the program in its folder for as long as the object lives, and tells whether
// another copy was running on the same folder when it started, on this computer or another one.
class RunningCopy
{
public:
    explicit RunningCopy(const QString &programFolder);
    ~RunningCopy();
    RunningCopy(const RunningCopy &) = delete;
    RunningCopy &operator=(const RunningCopy &) = delete;

    bool othersRunning() const { return m_othersRunning; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_othersRunning = false;
};

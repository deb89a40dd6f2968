#pragma once
#include <QString>

// Refuses a second copy of the program on this computer. One lock per
// computer and program folder, whoever runs the program and whatever their
// TMPDIR: a file in the system's lock folder, named after the program folder,
// held with flock(). The kernel drops the lock when its holder ends in any
// way, so a copy that was killed or crashed leaves nothing stuck, for anyone.
class SingleInstance {
public:
    // The lock of the program in programDir (by default the folder of the
    // running program); Orva and Dearchiwizacja in one folder share it.
    static QString DefaultPath(const QString& programDir = QString());
    explicit SingleInstance(const QString& path = DefaultPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (or already held it); false
    // when another copy holds it.
    bool Acquire();
    void Release();

private:
    QString path_;
    int fd_ = -1;
};

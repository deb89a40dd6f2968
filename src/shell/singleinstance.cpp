#include "shell/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Fixed system folders, never TMPDIR: every user and session must meet the
// same file. /run/lock is world-writable (sticky) on Debian.
QString LockFolder() {
    for (const char* dir : {"/run/lock", "/var/lock", "/tmp"}) {
        if (QFileInfo(QLatin1String(dir)).isDir())
            return QLatin1String(dir);
    }
    return QDir::tempPath();
}

// Opens the lock file for reading, creating it readable by everyone when it
// is missing; reading is all flock() needs, so any user can lock a file that
// another user created.
int OpenLockFile(const QByteArray& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644); // whatever the umask
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // Another copy created it in between: open that one.
    }
    return -1;
}
} // namespace

QString SingleInstance::DefaultPath(const QString& programDir) {
    QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QFileInfo info(dir);
    dir = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return LockFolder() + QStringLiteral("/orva-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& path) : path_(path) {}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire() {
    if (fd_ >= 0)
        return true;
    const int fd = OpenLockFile(QFile::encodeName(path_));
    if (fd < 0) {
        // No lock can be taken here at all: better a program that starts
        // than one refused with nothing else running.
        qWarning("Cannot open the lock file %s: %s", qPrintable(path_), strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstance::Release() {
    if (fd_ < 0)
        return;
    ::close(fd_); // closing the descriptor drops the lock
    fd_ = -1;
}

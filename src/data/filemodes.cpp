#include "data/filemodes.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

bool RestrictFile(const QString& path, int mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat folder {};
    // Allowed only to a member of that group; the mode protects the file anyway.
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0 &&
        ::chown(name.constData(), static_cast<uid_t>(-1), folder.st_gid) != 0) {
    }
    return ::chmod(name.constData(), static_cast<mode_t>(mode)) == 0;
}

bool WorldReadable(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IROTH);
}

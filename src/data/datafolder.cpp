/*
 * Chooses the data folder by comparing the running program's folder, with links resolved, against
 * the folder it was installed to.
 */
#include "data/datafolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Resolves links, so /bin/Orva on a merged /usr counts as /usr/bin/Orva.
QString Canonical(const QString& dir) {
    const QFileInfo info(dir);
    const QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the absolute path is then
    // compared instead.
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}
} // namespace

QString DataFolder(const QString& executableDir, const QString& installedBinDir,
                   const QString& installedDataDir) {
    if (Canonical(executableDir) == Canonical(installedBinDir))
        return installedDataDir;
    return executableDir;
}

QString ProgramDataFolder() {
    return DataFolder(QCoreApplication::applicationDirPath(), QStringLiteral(ORVA_INSTALLED_BIN_DIR),
                      QStringLiteral(ORVA_DATA_DIR));
}

#include "data/staleini.h"
#include "data/credentials.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

bool SaveServerName(const QString& programDir, const QString& server, QString* why) {
    const QString path = QDir(programDir).filePath(QStringLiteral("stale.ini"));
    QSettings::Status status = QSettings::NoError;
    {
        QSettings ini(path, QSettings::IniFormat);
        // A folder the user may not write but a file they may: write the file
        // in place rather than fail on the temporary copy beside it.
        ini.setAtomicSyncRequired(false);
        ini.setValue(QStringLiteral("SERWER/S"), server);
        ini.sync();
        status = ini.status();
    }
    // QSettings reports a failed write in its status; a path that is no
    // plain file (a folder of that name) is refused as well.
    // A file that names a password is kept from other users.
    if (status == QSettings::NoError && QFileInfo(path).isFile())
        return ProtectAccountFile(programDir);
    if (why)
        *why = QStringLiteral("Nie można zapisać ustawień w pliku %1. Sprawdź, czy plik i folder "
                              "programu nie są tylko do odczytu i czy wolno Ci w nich zapisywać.")
                   .arg(QDir::toNativeSeparators(path));
    return false;
}

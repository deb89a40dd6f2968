/*
 * Reads the private test server's port from a file and builds connection strings for it. A missing
 * or unreadable file, or a non-numeric or non-positive port, counts as no server.
 */
#include "common/testserver.h"

#include <QFile>

namespace TestServer {

QString Address(QString* why) {
    QString portFile = qEnvironmentVariable("ORVA_FBSERVER_PORT_FILE");
    if (portFile.isEmpty())
        portFile = QStringLiteral(ORVA_FBSERVER_DIR "/port");
    QFile f(portFile);
    bool ok = false;
    int port = 0;
    if (f.open(QIODevice::ReadOnly))
        port = QString::fromLatin1(f.readAll()).trimmed().toInt(&ok);
    if (!ok || port <= 0) {
        if (why)
            *why = QStringLiteral("no private Firebird server (%1); start one with "
                                  "scripts/fbserver.sh start " ORVA_FBSERVER_DIR)
                       .arg(portFile);
        return {};
    }
    return QStringLiteral("127.0.0.1/%1").arg(port);
}

QString DatabaseName(const QString& path) { return Address() + QLatin1Char(':') + path; }

} // namespace TestServer

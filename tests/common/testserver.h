#pragma once
#include <QString>

// The private Firebird server that CTest starts for the tests marked as
// needing it (scripts/fbserver.sh, fixture FbServer). Its port is read from
// the file named by ORVA_FBSERVER_PORT_FILE, or from build/fbserver/port
// when a test program is run by hand after `scripts/fbserver.sh start
// build/fbserver`.
namespace TestServer {
// "127.0.0.1/PORT", or "" (with the reason in *why) when no server runs.
QString Address(QString* why = nullptr);
// The connection string of a database file on that server.
QString DatabaseName(const QString& path);
} // namespace TestServer

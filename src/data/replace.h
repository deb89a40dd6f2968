#pragma once
#include "data/credentials.h"

#include <QString>
#include <functional>

// Puts a backup copy in place of the database beside the program, safely:
// the database is taken for this process alone (refused while anyone else
// is attached, through the embedded engine or through a server on this
// computer), the copy is restored into a new file beside it and opened,
// and only then do the files change places; the replaced database is kept
// beside it under a dated name.
struct ReplaceRequest {
    QString programDir;
    QString backup;
    DbAccount account;
    // Where a Firebird server on this computer answers ("localhost",
    // "127.0.0.1/3051"): it may hold the file for workstations.
    QString localServer = QStringLiteral("localhost");
    // Asked when the present database cannot be opened at all (damaged,
    // not a database): true to replace it anyway.
    std::function<bool(const QString& why)> replaceUnopenable;
};

struct ReplaceOutcome {
    bool ok = false;
    bool refused = false; // the database is in use: nothing was tried
    QString error;        // in Polish, with the engine's or the tool's words
    QString kept;         // where the replaced database now lies, if there was one
    qint64 documents = -1; // in the restored database
};

ReplaceOutcome ReplaceDatabase(const ReplaceRequest& request);

// "localhost", "127.0.0.1/3051", this computer's name: a server on this
// computer. An empty name means the file beside the program.
bool ServerOnThisComputer(const QString& server);

#pragma once
#include "data/userdialogs.h"
#include "shell/singleinstance.h"

#include <QDateTime>
#include <QString>

// A backup copy offered for restoring, with what is known of it.
struct ChosenCopy {
    QString path;
    QDateTime made;
    qint64 documents = -1; // read from the copy itself; -1 when not known
};

// Puts a backup copy back in place of ORVA.GDB beside the program, after
// asking, by the copy's name and date. The copy is restored into a new file
// first and opened to check it; only then does it take the database's
// place, and the database it replaces is kept beside it under a dated name
// (ORVA-yyyy-MM-dd-HHmmss.GDB), so nothing is ever lost. Refused while Orva
// runs on this computer (its guard against a second copy), while anyone
// else is attached to the database, here or through a server, and on a
// workstation whose stale.ini names another computer. Tells the user how it
// went; true when the database was replaced.
bool RestoreDatabase(const QString& programDir, UserDialogs& ui, const QString& guardPath,
                     const ChosenCopy& copy);
// The same with the newest copy, Kopia/ORVA.GBK.
bool RestoreDatabase(const QString& programDir, UserDialogs& ui,
                     const QString& guardPath = SingleInstance::DefaultPath());

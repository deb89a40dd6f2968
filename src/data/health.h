#pragma once
#include "data/credentials.h"

#include <QDateTime>
#include <QString>

class TDB;

// A program killed in the middle of a save (power cut, SIGKILL) leaves its
// committed ledger whole, but the embedded engine may leave the file with
// page errors, which gfix reports without failing. A marker beside the
// database says that the program works on it through the embedded engine;
// a normal end removes it, so a marker found at start means an unclean end.
namespace Health {

QString MarkerPath(const QString& programDir);
bool UncleanEnd(const QString& programDir);
bool Mark(const QString& programDir);
void Unmark(const QString& programDir);

// Rebuilds the database that db works on (a local one, connected) from a
// verified dated copy made now, through the same restore beside and swap
// as the restore program; the damaged file is kept beside it. db is
// connected again afterwards.
struct Rebuild {
    bool ok = false;
    QString error;
    QString copy;           // the verified dated copy it was rebuilt from
    QString kept;           // the damaged file
    qint64 documents = -1;
    QString damageAfter;    // what validation still finds in the new file
};
Rebuild RebuildFromVerifiedCopy(TDB& db, const DbAccount& account, const QDateTime& now);

} // namespace Health

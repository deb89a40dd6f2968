#pragma once
#include "data/credentials.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TDB;

// Backup copies in the folder Kopia beside the program: ORVA.GBK, always
// the newest verified copy (the one the restore program takes by default),
// and every verified copy kept under its date, ORVA-yyyy-MM-dd-HHmm.GBK.
namespace Copies {

QString Folder(const QString& programDir);
QString DatedName(const QDateTime& made);
// The time in a dated copy's name; invalid for every other name, so files
// the program did not make are never taken for its copies.
QDateTime DatedTime(const QString& fileName);

// Of these file names, the dated copies that rotation deletes: all but the
// 10 newest and, beyond them, the newest of each of the last 12 months.
QStringList ToDelete(const QStringList& fileNames, const QDateTime& now);
// Deletes those in the folder; false when one could not be deleted.
bool Rotate(const QString& folder, const QDateTime& now);

// When the newest verified copy was made; invalid when there is none.
QDateTime NewestVerified(const QString& programDir);

struct Copy {
    QString path;
    QDateTime made;
};
// ORVA.GBK first (when present), then the dated copies, newest first.
QVector<Copy> List(const QString& programDir);

} // namespace Copies

// What a database and its copy must agree on: the number of documents, the
// last document's number and balance, and the sum of every money column.
struct LedgerFigures {
    QStringList values; // one per Label()
    QString error;      // why they could not be read
    bool Ok() const { return error.isEmpty(); }
    qint64 Documents() const;
    static QStringList Labels();
};
LedgerFigures ReadFigures(TDB& db);
// "liczba dokumentów: w bazie 3, w kopii 2", one line per difference.
QStringList Differences(const LedgerFigures& live, const LedgerFigures& copy);
// Restores the copy into a temporary folder under workParent, opens it and
// reads its figures.
LedgerFigures FiguresOfCopy(const QString& backup, const QString& workParent,
                            const DbAccount& account);

// A backup of the database that db works on (connected), checked against
// the live database before it replaces ORVA.GBK and is kept under its
// date; the connection is open again afterwards (when it can be).
struct BackupOutcome {
    bool ok = false;
    QString error;       // what went wrong, in Polish, with the tool's words
    QString copy;        // ORVA.GBK
    QString dated;       // the dated copy
    LedgerFigures figures;
};
BackupOutcome MakeVerifiedBackup(TDB& db, const DbAccount& account, const QDateTime& now);

// True when db's own attachment goes through the embedded engine (no
// server), which then holds the file for this process alone.
bool AttachedEmbedded(TDB& db);
// The database file beside the program.
QString LocalDatabasePath(const QString& programDir);

// What the status bar says when a backup is due: the newest verified copy
// is more than 7 days old, or there is none and the ledger has documents.
// Empty when none is due.
QString BackupDueText(const QDateTime& newest, const QDateTime& now, bool ledgerHasDocuments);

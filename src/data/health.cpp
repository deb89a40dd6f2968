/*
 * Keeps a marker file beside the program's database while the program works on it, and rebuilds a
 * damaged local database from a fresh verified copy. Mark at start and Unmark at a normal end
 * bracket the work, so UncleanEnd at the next start sees a marker left behind.
 * RebuildFromVerifiedCopy makes the copy, disconnects, swaps in the restored file, validates it
 * and reconnects.
 */
#include "data/health.h"

#include "data/copies.h"
#include "data/db.h"
#include "data/gbak.h"
#include "data/replace.h"

#include <QDir>
#include <QFile>

namespace Health {

QString MarkerPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("ORVA.GDB.otwarta"));
}

bool UncleanEnd(const QString& programDir) { return QFile::exists(MarkerPath(programDir)); }

bool Mark(const QString& programDir) {
    QFile marker(MarkerPath(programDir));
    // Opening for writing creates the file empty, and the QFile closes it on return; only the
    // file's existence is ever tested.
    return marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void Unmark(const QString& programDir) { QFile::remove(MarkerPath(programDir)); }

Rebuild RebuildFromVerifiedCopy(TDB& db, const DbAccount& account, const QDateTime& now) {
    Rebuild r;
    const BackupOutcome backup = MakeVerifiedBackup(db, account, now);
    if (!backup.ok) {
        r.error = QStringLiteral("Nie można wykonać sprawdzonej kopii danych.\n%1").arg(backup.error);
        return r;
    }
    r.copy = backup.dated;
    // The swap needs the file free; past this point db is connected again whether the replacement
    // succeeded or not.
    db.Disconnect();
    ReplaceRequest request;
    request.programDir = db.ProgramDir();
    request.backup = backup.dated;
    request.account = account;
    const ReplaceOutcome replaced = ReplaceDatabase(request);
    if (replaced.ok) {
        const Gfix::Validation v = Gfix::Validate(LocalDatabasePath(db.ProgramDir()), account);
        // When validation could not run, its output (why it failed) stands in for the damage
        // report.
        r.damageAfter = v.ok ? v.damage : v.output;
    }
    db.Connect();
    r.ok = replaced.ok;
    r.error = replaced.error;
    r.kept = replaced.kept;
    r.documents = replaced.documents;
    return r;
}

} // namespace Health

#pragma once
#include "data/credentials.h"

#include <QString>
#include <QStringList>

// The server's tools, gbak and gfix: run to their end while the caller's
// event loop keeps turning (timers and painting, no user input), so a window
// can show that work is going on. The account travels in the tool's
// environment, never on its command line, which every user may read.
struct ToolResult {
    bool ok = false;
    QString output; // what the tool said, or why it did not run
};

// Runs program with these arguments and the account.
ToolResult RunTool(const QString& program, const QStringList& arguments, const DbAccount& account);

namespace Gbak {

// The tool, found on the search path; tests point it elsewhere.
extern QString Program;

// The copy beside the program that the restore program takes by default.
QString BackupPath(const QString& programDir);

// Backs up `database` (a path or "server:/path") into the file `target`,
// replacing what it holds. A failed backup may leave `target` half written.
ToolResult Backup(const QString& database, const QString& target, const DbAccount& account);

// Restores `backup` into a new database file `target`, which must not exist.
// A failed restore leaves no file behind.
ToolResult Restore(const QString& backup, const QString& target, const DbAccount& account);

} // namespace Gbak

namespace Gfix {

extern QString Program;

// Read-only validation of every page (gfix -v -full -n). gfix ends with
// success whatever it finds, so its text is read: `damage` holds what it
// reported, empty for a clean file. ok is false when it could not run.
struct Validation {
    bool ok = false;
    QString damage;
    QString output;
};
Validation Validate(const QString& database, const DbAccount& account);

// Full shutdown, refused while anyone is attached (no one is thrown out),
// and the way back online.
ToolResult Shutdown(const QString& database, const DbAccount& account);
ToolResult Online(const QString& database, const DbAccount& account);

} // namespace Gfix

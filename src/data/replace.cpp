#include "data/replace.h"

#include "data/copies.h"
#include "data/db.h"
#include "data/directattach.h"
#include "data/filemodes.h"
#include "data/gbak.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

bool ServerOnThisComputer(const QString& server) {
    // "host/port" names a server by its port.
    const QString host = server.trimmed().section(QLatin1Char('/'), 0, 0).toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1") || host == QSysInfo::machineHostName().toLower();
}

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QString InUse(const QString& database, const QString& detail) {
    return QStringLiteral("Baza danych %1 jest używana przez inny program. Zamknij program Orva "
                          "na wszystkich komputerach i wykonaj dearchiwizację ponownie.\n\n%2")
        .arg(Native(database), detail);
}

// A name beside the database for the one being replaced.
QString KeptName(const QDir& dir) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = dir.filePath(QStringLiteral("ORVA-%1.GDB").arg(stamp));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("ORVA-%1-%2.GDB").arg(stamp).arg(n));
    return name;
}

// The restored file takes the owner, group and (never wider) rights of the
// one it replaces, so a Firebird server that used the old file can use it.
void TakeOverRights(const QString& from, const QString& to) {
    struct stat st {};
    const QByteArray target = QFile::encodeName(to);
    if (::stat(QFile::encodeName(from).constData(), &st) != 0) {
        RestrictFile(to, FileMode::Database);
        return;
    }
    // Only an administrator may give a file away; the rights below hold anyway.
    if (::chown(target.constData(), st.st_uid, st.st_gid) != 0 &&
        ::chown(target.constData(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    }
    ::chmod(target.constData(), (st.st_mode & FileMode::Database) | S_IRUSR | S_IWUSR);
}

// The database kept for this process from the check until the swap is done:
// attached through the embedded engine (which then holds the file alone),
// or, when a server on this computer has it, shut down through that server.
class Hold {
  public:
    explicit Hold(const ReplaceRequest& r) : r_(r) {}
    ~Hold() { Release(QString()); }

    // False with *error (refused) or *why (the file cannot be opened at all).
    bool Take(const QString& database, QString* error, QString* why, bool* refused) {
        if (embedded_.Attach(database, DirectAttachment::Route::EmbeddedOnly, r_.account)) {
            QStringList others;
            if (!embedded_.OtherAttachments(&others)) {
                *error = embedded_.Error();
                return false;
            }
            if (others.isEmpty())
                return true;
            *refused = true;
            *error = InUse(database, others.join(QLatin1Char('\n')));
            return false;
        }
        if (!embedded_.HeldElsewhere()) {
            *why = embedded_.Error();
            return false;
        }
        // Held by another process: a server of this computer, whose
        // workstations must all be gone, or a program of its own.
        *refused = true;
        const QString viaServer = r_.localServer + QLatin1Char(':') + database;
        DirectAttachment server;
        if (!server.Attach(viaServer, DirectAttachment::Route::AsNamed, r_.account)) {
            *error = InUse(database, embedded_.Error());
            return false;
        }
        QStringList others;
        if (!server.OtherAttachments(&others)) {
            *error = InUse(database, server.Error());
            return false;
        }
        server.Detach();
        if (!others.isEmpty()) {
            *error = InUse(database, QStringLiteral("Połączenia z bazą danych:\n") +
                                         others.join(QLatin1Char('\n')));
            return false;
        }
        // Refused by the server while anyone is attached: nobody is thrown out.
        const ToolResult shut = Gfix::Shutdown(viaServer, r_.account);
        if (!shut.ok) {
            *error = InUse(database, shut.output);
            return false;
        }
        shutDownVia_ = viaServer;
        *refused = false;
        return true;
    }

    // After the swap `kept` holds the old database: a shut-down one is
    // brought back online, so it can be opened as it was. Before a swap
    // (kept empty) the database itself comes back online.
    void Release(const QString& kept) {
        embedded_.Detach();
        if (shutDownVia_.isEmpty())
            return;
        if (kept.isEmpty()) {
            Gfix::Online(shutDownVia_, r_.account);
        } else if (!Gfix::Online(r_.localServer + QLatin1Char(':') + kept, r_.account).ok) {
            // The server may keep the shut-down file open under its new
            // name (a database that lingers); else it is free here.
            Gfix::Online(kept, r_.account);
        }
        shutDownVia_.clear();
    }

  private:
    const ReplaceRequest& r_;
    DirectAttachment embedded_;
    QString shutDownVia_;
};

// Restores the copy as ORVA.GDB in the work folder and opens it: the number
// of its documents, or -1 with *error.
qint64 RestoreInto(const QTemporaryDir& work, const ReplaceRequest& r, QString* error) {
    if (!work.isValid()) {
        *error = QStringLiteral("Nie można utworzyć pliku w folderze %1: %2")
                     .arg(Native(r.programDir), work.errorString());
        return -1;
    }
    const ToolResult restored =
        Gbak::Restore(r.backup, QDir(work.path()).filePath(QStringLiteral("ORVA.GDB")), r.account);
    if (!restored.ok) {
        *error = QStringLiteral("Odtworzenie danych z kopii nie powiodło się; baza danych "
                                "pozostała bez zmian.\n\n%1")
                     .arg(restored.output);
        return -1;
    }
    TDB check(work.path());
    check.ServerName.clear();
    const LedgerFigures figures =
        check.Connect() ? ReadFigures(check) : LedgerFigures{{}, check.LastConnectError()};
    check.Disconnect();
    DirectAttachment::CloseNow(check.DatabaseName());
    if (!figures.Ok()) {
        *error = QStringLiteral("Odtworzonej bazy danych nie można otworzyć; baza danych "
                                "pozostała bez zmian.\n\n%1")
                     .arg(figures.error);
        return -1;
    }
    return figures.Documents();
}

// Moves the database (when there is one) to `kept` and the restored file
// into its place; on failure puts everything back and says why.
bool SwapIn(const QString& fresh, const QString& database, const QString& kept, QString* error) {
    if (!kept.isEmpty() && !QFile::rename(database, kept)) {
        *error = QStringLiteral("Nie można zachować obecnej bazy danych jako %1; baza danych "
                                "pozostała bez zmian.")
                     .arg(Native(kept));
        return false;
    }
    if (!QFile::rename(fresh, database)) {
        if (!kept.isEmpty())
            QFile::rename(kept, database);
        *error = QStringLiteral("Nie można zapisać pliku %1; baza danych pozostała bez zmian.")
                     .arg(Native(database));
        return false;
    }
    if (kept.isEmpty()) {
        RestrictFile(database, FileMode::Database);
    } else {
        TakeOverRights(kept, database);
        RestrictFile(kept, FileMode::Copy);
    }
    return true;
}

} // namespace

ReplaceOutcome ReplaceDatabase(const ReplaceRequest& r) {
    ReplaceOutcome out;
    const QDir dir(r.programDir);
    const QString database = LocalDatabasePath(r.programDir);
    const bool exists = QFileInfo::exists(database);

    Hold hold(r);
    if (exists) {
        QString why;
        if (!hold.Take(database, &out.error, &why, &out.refused)) {
            if (why.isEmpty() || !r.replaceUnopenable || !r.replaceUnopenable(why))
                return out;
            out.error.clear();
        }
    }

    QTemporaryDir work(dir.filePath(QStringLiteral("ORVA-dearchiwizacja-XXXXXX")));
    out.documents = RestoreInto(work, r, &out.error);
    if (out.documents < 0)
        return out;
    out.kept = exists ? KeptName(dir) : QString();
    if (!SwapIn(QDir(work.path()).filePath(QStringLiteral("ORVA.GDB")), database, out.kept,
                &out.error)) {
        out.kept.clear();
        return out;
    }
    hold.Release(out.kept);
    out.ok = true;
    return out;
}

/*
 * Keeps the Kopia folder of backup copies and makes a verified backup. MakeVerifiedBackup reads
 * the ledger figures from the live database and runs the backup tool into a temporary file. It
 * then restores that file into a temporary folder through FiguresOfCopy and compares both sets of
 * figures with Differences. Only when they agree does the file get its dated name (KeepDated),
 * replace ORVA.GBK (ReplaceFile) and have Rotate prune older copies by the rule in ToDelete.
 * DatedTime alone decides which files count as copies, for rotation, NewestVerified and List
 * alike.
 */
#include "data/copies.h"

#include "data/db.h"
#include "data/directattach.h"
#include "data/filemodes.h"
#include "data/gbak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Copies {

namespace {
constexpr int kNewestKept = 10;
constexpr int kMonthsKept = 12;

// Counts months from year zero, so months compare and subtract across a year's end. March 2024
// gives 2024*12 + 2 = 24290, and March 2023 gives 24278, exactly 12 less.
int MonthIndex(const QDate& d) { return d.year() * 12 + d.month() - 1; }
} // namespace

QString Folder(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("Kopia"));
}

QString DatedName(const QDateTime& made) {
    // Minute resolution: two backups in the same minute get one name, and the later replaces the
    // earlier through the rename in ReplaceFile.
    return QStringLiteral("ORVA-%1.GBK").arg(made.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

QDateTime DatedTime(const QString& fileName) {
    // Built once and shared by every call. ORVA.GBK itself does not match, so it is never rotated
    // and never counted as a dated copy.
    static const QRegularExpression pattern(
        QStringLiteral("^ORVA-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})\\.GBK$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt());
    // Digits that form no real date or time, such as month 13 or hour 25, give an invalid QDate or
    // QTime, and the name is then not a copy.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QStringList ToDelete(const QStringList& fileNames, const QDateTime& now) {
    QVector<QPair<QDateTime, QString>> dated;
    for (const QString& name : fileNames) {
        const QDateTime made = DatedTime(name);
        if (made.isValid())
            dated.append({made, name});
    }
    // Newest first, so the first ten entries are the ten newest, and the first entry seen for a
    // month is that month's newest copy.
    std::sort(dated.begin(), dated.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    QSet<int> monthsKept;
    QStringList doomed;
    for (int i = 0; i < dated.size(); ++i) {
        const int month = MonthIndex(dated[i].first.date());
        const bool recentMonth = MonthIndex(now.date()) - month < kMonthsKept;
        // Months of the ten newest copies count as kept too, so an older copy from the same month
        // is deleted. With 15 copies all from this month, the five oldest go. A copy older than
        // the 12 most recent months is kept only while it is among the ten newest. For example,
        // with now in March 2024, February 2023 gives 24290 - 24277 = 13, which is not below 12.
        if (i < kNewestKept || (recentMonth && !monthsKept.contains(month)))
            monthsKept.insert(month);
        else
            doomed << dated[i].second;
    }
    return doomed;
}

bool Rotate(const QString& folder, const QDateTime& now) {
    const QDir dir(folder);
    bool ok = true;
    for (const QString& name : ToDelete(dir.entryList(QDir::Files), now))
        ok = QFile::remove(dir.filePath(name)) && ok;
    return ok;
}

QDateTime NewestVerified(const QString& programDir) {
    QDateTime newest;
    // Only dated copies count. A folder holding ORVA.GBK alone reports no copy, and the reminder
    // then treats the backup as missing.
    for (const QString& name : QDir(Folder(programDir)).entryList(QDir::Files)) {
        const QDateTime made = DatedTime(name);
        if (made.isValid() && (!newest.isValid() || made > newest))
            newest = made;
    }
    return newest;
}

QVector<Copy> List(const QString& programDir) {
    const QDir dir(Folder(programDir));
    QVector<Copy> dated;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QDateTime made = DatedTime(name);
        if (made.isValid())
            dated.append({dir.filePath(name), made});
    }
    std::sort(dated.begin(), dated.end(),
              [](const Copy& a, const Copy& b) { return a.made > b.made; });
    const QFileInfo current(dir.filePath(QStringLiteral("ORVA.GBK")));
    // ORVA.GBK goes first with its file modification time. After MakeVerifiedBackup it is the same
    // copy as the newest dated file, so the list shows that copy twice.
    if (current.exists())
        dated.prepend({current.filePath(), current.lastModified()});
    return dated;
}

} // namespace Copies

// --- figures -------------------------------------------------------------

namespace {

// One row from Firebird's single-row RDB$DATABASE, with eleven subselects in the order of
// LedgerFigures::Labels. ReadFigures pairs columns with labels by position, so a column added here
// needs its label there.
const char* const kFiguresSql =
    "SELECT"
    " (SELECT COUNT(DISTINCT NRDOK) FROM DOKUMENT),"
    " (SELECT COUNT(*) FROM DOKUMENT),"
    " (SELECT MAX(NRDOK) FROM DOKUMENT),"
    " (SELECT MAX(POZOSTALESR) FROM DOKUMENT"
    "   WHERE NRDOK = (SELECT MAX(NRDOK) FROM DOKUMENT)),"
    " (SELECT SUM(PRZYCHOD) FROM DOKUMENT),"
    " (SELECT SUM(ROZCHOD) FROM DOKUMENT),"
    " (SELECT SUM(POZOSTALESR) FROM DOKUMENT),"
    " (SELECT SUM(WARTOSC) FROM STANP),"
    " (SELECT SUM(KASAWARTOSC) FROM STANP),"
    " (SELECT SUM(POCZATEKPRZYCH) FROM PRZYCHODY),"
    " (SELECT SUM(POCZATEKKOSZT) FROM KOSZTY)"
    " FROM RDB$DATABASE";

// Figures are compared as text. Floating values are cut to two decimals, so 1234.5 reads "1234.50"
// in both the database and the copy. SUM or MAX over an empty table is NULL and shows as "brak" on
// both sides.
QString Shown(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("brak");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString();
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Puts a finished file in place of `target` in one step, so that a power
// cut leaves either the old file or the new one, never half of one.
bool ReplaceFile(const QString& finished, const QString& target, QString* error) {
    QFile f(finished);
    // Flushes the finished file's data to disk before the rename, so the new name never points at
    // unwritten blocks. If the open fails, the rename is still tried.
    if (f.open(QIODevice::ReadOnly))
        ::fsync(f.handle());
    f.close();
    // rename replaces an existing target in one step. On failure errno still holds rename's reason
    // for the message.
    if (std::rename(QFile::encodeName(finished).constData(),
                    QFile::encodeName(target).constData()) == 0)
        return true;
    *error = QStringLiteral("Nie można zapisać pliku %1: %2")
                 .arg(Native(target), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The verified copy also under its dated name: a second name of the same
// file where the file system allows it, else a copy.
bool KeepDated(const QString& verified, const QString& dated, QString* error) {
    const QString temp = dated + QStringLiteral(".tmp");
    // A leftover .tmp from an earlier run is removed first, because link fails when its target
    // name already exists.
    QFile::remove(temp);
    // A hard link costs no second copy of the data. Where the file system refuses links, a full
    // copy is written instead.
    if (::link(QFile::encodeName(verified).constData(), QFile::encodeName(temp).constData()) != 0 &&
        !QFile::copy(verified, temp)) {
        *error = QStringLiteral("Nie można zapisać pliku %1.").arg(Native(dated));
        return false;
    }
    RestrictFile(temp, FileMode::Copy);
    if (ReplaceFile(temp, dated, error))
        return true;
    // Not reached on success, because the rename has already moved the .tmp name away.
    QFile::remove(temp);
    return false;
}

} // namespace

QStringList LedgerFigures::Labels() {
    return {QStringLiteral("liczba dokumentów"),
            QStringLiteral("liczba wierszy dokumentów"),
            QStringLiteral("numer ostatniego dokumentu"),
            QStringLiteral("saldo po ostatnim dokumencie"),
            QStringLiteral("suma przychodów (PRZYCHOD)"),
            QStringLiteral("suma rozchodów (ROZCHOD)"),
            QStringLiteral("suma sald (POZOSTALESR)"),
            QStringLiteral("wartość początkowa (WARTOSC)"),
            QStringLiteral("kasa początkowa (KASAWARTOSC)"),
            QStringLiteral("kwoty początkowe przychodów (POCZATEKPRZYCH)"),
            QStringLiteral("kwoty początkowe kosztów (POCZATEKKOSZT)")};
}

qint64 LedgerFigures::Documents() const {
    // -1 when the figures could not be read, unlike a ledger with zero documents. The first value
    // is COUNT's integer text, so it parses back.
    return values.isEmpty() ? -1 : values.first().toLongLong();
}

LedgerFigures ReadFigures(TDB& db) {
    LedgerFigures f;
    try {
        // Select opens its own read transaction when none is running. Only Select can throw here,
        // so on error values stay empty and error says why.
        const Rows rows = db.Select(QLatin1String(kFiguresSql));
        if (rows.isEmpty()) {
            f.error = QStringLiteral("Brak danych.");
            return f;
        }
        for (int i = 0; i < LedgerFigures::Labels().size(); ++i)
            f.values << Shown(rows.first().value(i));
    } catch (const DbError& e) {
        f.error = e.Text();
    }
    return f;
}

QStringList Differences(const LedgerFigures& live, const LedgerFigures& copy) {
    QStringList lines;
    const QStringList labels = LedgerFigures::Labels();
    for (int i = 0; i < labels.size(); ++i) {
        // value(i) gives an empty string past the end, so figures of unequal length show up as
        // differences instead of failing.
        const QString a = live.values.value(i), b = copy.values.value(i);
        if (a != b)
            lines << QStringLiteral("%1: w bazie %2, w kopii %3").arg(labels[i], a, b);
    }
    return lines;
}

LedgerFigures FiguresOfCopy(const QString& backup, const QString& workParent,
                            const DbAccount& account) {
    LedgerFigures f;
    // Placed under workParent, the Kopia folder, so the restored database sits on the same disk.
    // QTemporaryDir deletes the folder and its contents when work goes out of scope on every
    // return.
    QTemporaryDir work(QDir(workParent).filePath(QStringLiteral(".sprawdzanie-XXXXXX")));
    if (!work.isValid()) {
        f.error = QStringLiteral("Nie można utworzyć folderu tymczasowego w %1: %2")
                      .arg(Native(workParent), work.errorString());
        return f;
    }
    const ToolResult restored =
        Gbak::Restore(backup, QDir(work.path()).filePath(QStringLiteral("ORVA.GDB")), account);
    if (!restored.ok) {
        f.error = QStringLiteral("Kopii nie można odtworzyć.\n%1").arg(restored.output);
        return f;
    }
    TDB check(work.path());
    check.ServerName.clear();
    if (!check.Connect()) {
        f.error = QStringLiteral("Bazy danych odtworzonej z kopii nie można otworzyć.\n%1")
                      .arg(check.LastConnectError());
        return f;
    }
    f = ReadFigures(check);
    // The attachment to the restored file is dropped and closed before return, when work removes
    // the folder holding it.
    check.Disconnect();
    DirectAttachment::CloseNow(check.DatabaseName());
    return f;
}

bool AttachedEmbedded(TDB& db) {
    try {
        // In Firebird's monitoring table, MON$REMOTE_PROTOCOL is NULL for an attachment made
        // without the network. Any query error counts as not embedded.
        return db
            .Scalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                   "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .isNull();
    } catch (const DbError&) {
        return false;
    }
}

QString LocalDatabasePath(const QString& programDir) {
    return QDir(programDir).absoluteFilePath(QStringLiteral("ORVA.GDB"));
}

BackupOutcome MakeVerifiedBackup(TDB& db, const DbAccount& account, const QDateTime& now) {
    BackupOutcome out;
    const QString folder = Copies::Folder(db.ProgramDir());
    out.copy = QDir(folder).filePath(QStringLiteral("ORVA.GBK"));
    out.dated = QDir(folder).filePath(Copies::DatedName(now));

    // Read before the program lets go of the database, so these are the figures the copy must
    // reproduce.
    const LedgerFigures before = ReadFigures(db);
    if (!before.Ok()) {
        out.error = QStringLiteral("Nie można odczytać danych z bazy.\n%1").arg(before.error);
        return out;
    }
    // The tool must reach the very database the program works on: the file
    // itself when the program holds it through the embedded engine (which
    // lets one process at a time have it), else through its server.
    const QString database =
        AttachedEmbedded(db) ? LocalDatabasePath(db.ProgramDir()) : db.DatabaseName();

    if (!QDir().mkpath(folder)) {
        out.error = QStringLiteral("Nie można utworzyć folderu %1.").arg(Native(folder));
        return out;
    }
    // Removed by its destructor unless it became the copy.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral("ORVA-XXXXXX.tmp")));
    if (!temp.open()) {
        out.error = QStringLiteral("Nie można zapisać pliku w folderze %1: %2")
                        .arg(Native(folder), temp.errorString());
        return out;
    }
    // Only the reserved name is needed; the tool writes the backup under it.
    temp.close();

    // The program's attachment is dropped for the tool and reopened whatever the outcome. A failed
    // reconnect does not fail the backup, but it skips the check after it.
    db.Disconnect();
    const ToolResult made = Gbak::Backup(database, temp.fileName(), account);
    const bool reconnected = db.Connect();
    if (!made.ok) {
        // The server's English refusal, told as what to check.
        out.error = made.output.contains(QLatin1String("user name and password are not defined"))
                        ? LoginRefusedMessage(database.section(QLatin1Char(':'), 0, 0), account) +
                              QStringLiteral("\n\n") + made.output
                        : made.output;
        return out;
    }

    out.figures = FiguresOfCopy(temp.fileName(), folder, account);
    if (!out.figures.Ok()) {
        out.error = QStringLiteral("Kopia nie przeszła sprawdzenia. %1").arg(out.figures.error);
        return out;
    }
    const QStringList differ = Differences(before, out.figures);
    if (!differ.isEmpty()) {
        out.error = QStringLiteral("Kopia nie przeszła sprawdzenia: baza danych odtworzona z "
                                   "kopii różni się od bieżącej.\n%1")
                        .arg(differ.join(QLatin1Char('\n')));
        return out;
    }
    // Through a server another workstation may have saved in the meantime;
    // then the copy cannot be compared with what the database holds now.
    if (reconnected && !AttachedEmbedded(db)) {
        const LedgerFigures after = ReadFigures(db);
        if (!after.Ok() || !Differences(before, after).isEmpty()) {
            out.error = QStringLiteral("W czasie archiwizacji dane zostały zmienione (zapis z "
                                       "innego komputera), więc kopii nie można sprawdzić. "
                                       "Wykonaj archiwizację ponownie, gdy nikt nie pracuje w "
                                       "programie.");
            return out;
        }
    }

    // The mode is set before the dated name exists, so the hard link shares it. KeepDated
    // restricts its own copy as well.
    RestrictFile(temp.fileName(), FileMode::Copy);
    // The dated name is made first. If either step fails, ORVA.GBK still holds the previous
    // verified copy.
    if (!KeepDated(temp.fileName(), out.dated, &out.error))
        return out;
    if (!ReplaceFile(temp.fileName(), out.copy, &out.error))
        return out;
    // The file now lives as ORVA.GBK, so the destructor must not try to remove it.
    temp.setAutoRemove(false);
    // A copy that cannot be deleted leaves an extra file but does not fail the backup.
    Copies::Rotate(folder, now);
    out.ok = true;
    return out;
}

QString BackupDueText(const QDateTime& newest, const QDateTime& now, bool ledgerHasDocuments) {
    if (!newest.isValid())
        return ledgerHasDocuments ? QStringLiteral("Brak kopii danych") : QString();
    // Due only past seven full days. With newest at 1 March 10:00, 8 March 10:00 is not due, 10:01
    // is, and the text then counts 7 calendar days.
    if (newest.addDays(7) >= now)
        return {};
    return QStringLiteral("Kopia sprzed %1 dni").arg(newest.date().daysTo(now.date()));
}

#include "data/gbak.h"

#include "data/busy.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

ToolResult RunTool(const QString& program, const QStringList& arguments,
                   const DbAccount& account) {
    const BusyScope busy; // closing the program waits for the tool
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(ToolEnvironment(account));
    // gbak asks on its input for the next volume of a copy cut short; with
    // nothing to read it gives up instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    ToolResult r;
    if (process.error() == QProcess::FailedToStart) {
        r.output = QStringLiteral("Nie można uruchomić programu %1 (narzędzie serwera bazy danych, "
                                  "pakiet firebird3.0-utils).\n%2")
                       .arg(program, process.errorString());
        return r;
    }
    r.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (process.exitStatus() != QProcess::NormalExit)
        r.output += QStringLiteral("\nProgram %1 przerwał pracę.").arg(program);
    return r;
}

namespace Gbak {

QString Program = QStringLiteral("gbak");

QString BackupPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("Kopia/ORVA.GBK"));
}

ToolResult Backup(const QString& database, const QString& target, const DbAccount& account) {
    QStringList arguments{QStringLiteral("-b"), database, target};
    // Firebird 3 lets only the administrator, the owner or a holder of the
    // database's RDB$ADMIN role back it up; a role not granted is ignored.
    if (account.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0)
        arguments << QStringLiteral("-role") << QStringLiteral("RDB$ADMIN");
    return RunTool(Program, arguments, account);
}

ToolResult Restore(const QString& backup, const QString& target, const DbAccount& account) {
    if (QFileInfo::exists(target))
        return {false, QStringLiteral("Plik %1 już istnieje.").arg(target)};
    ToolResult r = RunTool(Program, {QStringLiteral("-c"), backup, target}, account);
    if (!r.ok)
        QFile::remove(target);
    return r;
}

} // namespace Gbak

namespace Gfix {

QString Program = QStringLiteral("gfix");

Validation Validate(const QString& database, const DbAccount& account) {
    const ToolResult r = RunTool(
        Program, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"), database},
        account);
    Validation v;
    v.ok = r.ok;
    v.output = r.output;
    // "Summary of validation errors" followed by lines such as
    // "Number of database page warnings : 448".
    if (r.ok && r.output.contains(QLatin1String("Summary of validation errors"))) {
        static const QRegularExpression count(
            QStringLiteral("Number of (.+?)\\s*:\\s*(\\d+)"));
        QStringList found;
        for (auto m = count.globalMatch(r.output); m.hasNext();) {
            const auto match = m.next();
            found << match.captured(1).simplified() + QStringLiteral(": ") + match.captured(2);
        }
        v.damage = found.isEmpty() ? r.output : found.join(QStringLiteral(", "));
    }
    return v;
}

ToolResult Shutdown(const QString& database, const DbAccount& account) {
    return RunTool(Program,
                   {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-attach"),
                    QStringLiteral("0"), database},
                   account);
}

ToolResult Online(const QString& database, const DbAccount& account) {
    return RunTool(Program, {QStringLiteral("-online"), database}, account);
}

} // namespace Gfix

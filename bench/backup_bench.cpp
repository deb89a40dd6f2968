// What checking a backup costs: the plain gbak backup against the verified
// one (backup, restore into a temporary file, figures read on both sides,
// dated copy kept) on a generated ledger. Run build/bin/backup_bench [documents].
#include "data/copies.h"
#include "data/db.h"
#include "data/gbak.h"
#include "ledgergen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ORVA.GDB"));
    QProcess create;
    create.start(QStringLiteral("bash"), {QStringLiteral(ORVA_SOURCE_DIR "/scripts/create-db.sh"), path});
    if (!create.waitForFinished(120000) || create.exitCode() != 0)
        return 1;
    TDB db(dir.path());
    db.ServerName.clear();
    const int rows = GenerateLedger(db, documents, std::max(1, documents / 2000), 20100901);
    std::printf("ledger: %d documents, %d rows\n", documents, rows);
    const DbAccount account{QStringLiteral("SYSDBA"), QStringLiteral("qornubixe")};

    QVector<double> plain, verified;
    for (int run = 0; run < 5; ++run) {
        db.Disconnect();
        QElapsedTimer t;
        t.start();
        const ToolResult b =
            Gbak::Backup(path, QDir(dir.path()).filePath(QStringLiteral("plain.gbk")), account);
        plain << t.elapsed();
        db.Connect();
        t.restart();
        const BackupOutcome v =
            MakeVerifiedBackup(db, account, QDateTime::currentDateTime().addSecs(run * 60));
        verified << t.elapsed();
        if (!b.ok || !v.ok) {
            std::printf("failed: %s %s\n", qPrintable(b.output), qPrintable(v.error));
            return 1;
        }
    }
    std::sort(plain.begin(), plain.end());
    std::sort(verified.begin(), verified.end());
    std::printf("plain gbak backup:  median %.0f ms (min %.0f, max %.0f)\n", plain[2], plain[0], plain[4]);
    std::printf("verified backup:    median %.0f ms (min %.0f, max %.0f)\n", verified[2], verified[0], verified[4]);
    std::printf("extra for the check: %.0f ms\n", verified[2] - plain[2]);
    return 0;
}

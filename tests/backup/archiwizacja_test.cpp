// The backup: the copy in Kopia/ORVA.GBK checked by restoring it and kept
// under its date, the program working on afterwards, a failed backup or a
// copy that fails its check keeping the last good copy and saying so, the
// rotation of dated copies, no password on gbak's command line, and the
// reminder of a due backup.
#include "backup/archiwizacja.h"
#include "backup/startchecks.h"
#include "common/files.h"
#include "common/holder.h"
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/copies.h"
#include "data/gbak.h"
#include "shell/docview.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

QStringList KopiaFiles(const TestDb& t) {
    // Temporary files and folders too: nothing may be left behind.
    return QDir(t.folder() + QStringLiteral("/Kopia"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

const QByteArray kPrevious = "the last good copy";

// A stand-in for gbak that runs the real one and then spoils the backup it
// wrote, the way a failing disk or a tool that stopped early would.
QString SpoilingGbak(const QTemporaryDir& dir, const QString& how) {
    const QString path = dir.filePath(QStringLiteral("gbak"));
    QByteArray script = "#!/bin/bash\n";
    if (how == QLatin1String("truncated"))
        script += "gbak \"$@\" || exit $?\n"
                  "[ \"$1\" = -b ] && truncate -s $(($(stat -c %s \"${@: -1}\") / 2)) \"${@: -1}\"\n"
                  "exit 0\n";
    else // the copy of another ledger
        script += "[ \"$1\" = -b ] && exec gbak -b \"$ORVA_OTHER_DB\" \"$3\"\n"
                  "exec gbak \"$@\"\n";
    WriteFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The command lines of this process's children, read while they run.
class CommandLineWatcher : public QObject {
  public:
    CommandLineWatcher() {
        connect(&timer_, &QTimer::timeout, this, &CommandLineWatcher::Look);
        timer_.start(1);
    }
    QStringList seen;

  private:
    void Look() {
        const QString me = QString::number(::getpid());
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
            // "pid (name) state ppid ..."
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 2 || fields.at(1) != me.toLatin1())
                continue;
            const QString line = QString::fromLocal8Bit(
                ReadFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' '));
            if (!line.isEmpty() && !seen.contains(line))
                seen << line;
        }
    }
    QTimer timer_;
};

} // namespace

class ArchiwizacjaTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { Gbak::Program = QStringLiteral("gbak"); }
    void madeAfterDataModuleAndOpenedFromMenu();
    void backupWritesCopyAndProgramWorksOn_data();
    void backupWritesCopyAndProgramWorksOn();
    void failedBackupKeepsLastCopy_data();
    void failedBackupKeepsLastCopy();
    void noPasswordOnToolCommandLines();
    void rotation_data();
    void rotation();
    void reminderDates_data();
    void reminderDates();
    void reminderAtStart_data();
    void reminderAtStart();
};

void ArchiwizacjaTest::madeAfterDataModuleAndOpenedFromMenu() {
    QTemporaryDir dir;
    QStringList order;
    for (const StartupStep& step : StartupSteps(dir.path()))
        order << step.name;
    QCOMPARE(order.indexOf(QStringLiteral("TArchiwizacja")),
             order.indexOf(QStringLiteral("TDB")) + 1);

    TestDb t;
    TestWindow w(t);
    Archiwizacja = new TArchiwizacja(&w.main());
    QVERIFY(w.main().Archiwizujdane1->isEnabled());
    QStringList seen;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TArchiwizacja*>(QApplication::activeModalWidget())) {
            seen << d->windowTitle();
            for (QLabel* l : {d->Label1, d->Label2, d->Label3, d->Label4, d->Label5})
                seen << l->text();
            seen << d->ArchBut->text() << d->ZamknijBut->text();
            d->ZamknijButClick();
        }
    });
    w.main().Archiwizujdane1->trigger();
    QCOMPARE(seen, QStringList({"Archiwizacja", "Archiwizacja danych",
                                "Uwaga, nikt nie może pracować w programie.",
                                "Aby dalej pracować w programie, należy po wykonaniu",
                                "archiwizacji lub dearchiwizacji zamknąć porgram",
                                "i uruchomić go ponownie.", "Wykonaj", "Zamknij"}));
    QVERIFY(!QFile::exists(Gbak::BackupPath(t.folder()))); // closing does nothing else
    delete Archiwizacja;
    Archiwizacja = nullptr;
}

void ArchiwizacjaTest::backupWritesCopyAndProgramWorksOn_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("previousCopy");
    QTest::newRow("local database, copy replaced") << "" << true;
    QTest::newRow("no Kopia folder yet") << "" << false;
    // No Firebird server answers here: the program uses the file beside it,
    // and so must the backup tool.
    QTest::newRow("localhost without a server") << "localhost" << true;
}

void ArchiwizacjaTest::backupWritesCopyAndProgramWorksOn() {
    QFETCH(QString, server);
    QFETCH(bool, previousCopy);
    TestDb t;
    WriteLedger(t, {{}, {}, {}});
    t.db().ServerName = server;
    const QString copy = Gbak::BackupPath(t.folder());
    if (previousCopy)
        QVERIFY(WriteFile(copy, kPrevious));
    TestWindow w(t);
    QCOMPARE(DocView->Qglowna->rowCount(), 3);
    // Saved meanwhile; the register shows it only once it reads the ledger again.
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK) "
           "SELECT MAX(NRDOK)+1,MAX(NRPOZ)+1,'KP',1,1 FROM DOKUMENT"});
    QCOMPARE(DocView->Qglowna->rowCount(), 3);

    TArchiwizacja d(&w.main());
    d.show();
    d.ArchButClick(); // the program's own connection must be closed, or gbak is refused

    QCOMPARE(t.ui().messages.size(), 1);
    const ScriptedDialogs::Message m = t.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Archiwizacja"));
    QCOMPARE(m.icon, MsgIcon::Information);
    const QStringList files = KopiaFiles(t);
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.last(), QStringLiteral("ORVA.GBK"));
    const QString dated = QDir(t.folder() + QStringLiteral("/Kopia")).filePath(files.first());
    QVERIFY2(Copies::DatedTime(files.first()).secsTo(QDateTime::currentDateTime()) < 120,
             qPrintable(files.first()));
    QCOMPARE(m.text, QStringLiteral("Archiwizacja danych zakończona pomyślnie.\nKopia: %1\n"
                                    "Kopia została sprawdzona (dokumentów: 4) i zachowana także "
                                    "jako %2.")
                         .arg(copy, dated));
    QVERIFY(!d.isVisible());
    QVERIFY(ReadFile(copy).size() > 1000);
    QCOMPARE(ReadFile(dated), ReadFile(copy));
    QCOMPARE(PermissionBits(copy), 0640);
    QCOMPARE(PermissionBits(dated), 0640);
    QVERIFY(t.db().IsConnected());
    QCOMPARE(DocView->Qglowna->rowCount(), 4);
    QCOMPARE(DocView->CurrentRow(), 3);
}

void ArchiwizacjaTest::failedBackupKeepsLastCopy_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("previousCopy");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("messages");
    QTest::addColumn<MsgIcon>("icon");
    QTest::newRow("database missing")
        << "missing" << true << "Poprzednia kopia %1 pozostała bez zmian." << 2 << MsgIcon::Error;
    QTest::newRow("no gbak") << "tool" << true << "Poprzednia kopia %1 pozostała bez zmian." << 1
                             << MsgIcon::Error;
    QTest::newRow("no gbak, no copy yet")
        << "tool" << false << "Kopia nie została zapisana." << 1 << MsgIcon::Error;
    QTest::newRow("database held by another program")
        << "held" << true << "kopia nie została wykonana" << 1 << MsgIcon::Error;
    QTest::newRow("copy cut short")
        << "truncated" << true
        << "Poprzednia kopia %1 pozostała bez zmian.\n\nKopia nie przeszła sprawdzenia. Kopii "
           "nie można odtworzyć."
        << 1 << MsgIcon::Error;
    QTest::newRow("copy of another ledger")
        << "other" << true
        << "Poprzednia kopia %1 pozostała bez zmian.\n\nKopia nie przeszła sprawdzenia: baza "
           "danych odtworzona z kopii różni się od bieżącej.\nliczba dokumentów: w bazie 1, w "
           "kopii 0\nliczba wierszy dokumentów: w bazie 1, w kopii 0\nnumer ostatniego "
           "dokumentu: w bazie 1, w kopii brak"
        << 1 << MsgIcon::Error;
    QTest::newRow("password file readable by everyone")
        << "world" << true << "zawiera hasło do bazy danych, a może go odczytać każdy" << 1
        << MsgIcon::Exclamation;
}

void ArchiwizacjaTest::failedBackupKeepsLastCopy() {
    QFETCH(QString, cause);
    QFETCH(bool, previousCopy);
    QFETCH(QString, told);
    QFETCH(int, messages);
    QFETCH(MsgIcon, icon);
    TestDb t;
    WriteLedger(t, {{}});
    const QString copy = Gbak::BackupPath(t.folder());
    if (previousCopy)
        QVERIFY(WriteFile(copy, kPrevious));
    t.db().EnsureConnected();
    std::unique_ptr<DatabaseHolder> holder;
    QTemporaryDir tools;
    if (cause == QLatin1String("missing")) {
        QVERIFY(QFile::rename(t.path(), t.path() + QStringLiteral(".moved")));
    } else if (cause == QLatin1String("tool")) {
        Gbak::Program = QStringLiteral("/nonexistent/gbak");
    } else if (cause == QLatin1String("held")) {
        t.db().Disconnect();
        holder = std::make_unique<DatabaseHolder>(t.path());
        QVERIFY(holder->Holds());
    } else if (cause == QLatin1String("world")) {
        const QString ini = QDir(t.folder()).filePath(QStringLiteral("stale.ini"));
        QVERIFY(WriteFile(ini, "[SERWER]\nS=\nU=ORVA\nP=tajne\n"));
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    } else {
        Gbak::Program = SpoilingGbak(tools, cause);
        qputenv("ORVA_OTHER_DB", TestDb::Template().toLocal8Bit());
    }

    TArchiwizacja d;
    d.show();
    d.ArchButClick();

    QCOMPARE(t.ui().messages.size(), messages);
    const ScriptedDialogs::Message m = t.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Błąd"));
    QCOMPARE(m.icon, icon);
    QVERIFY2(m.text.contains(told.replace(QStringLiteral("%1"), copy)), qPrintable(m.text));
    if (cause == QLatin1String("missing")) {
        QVERIFY2(m.text.contains(t.path()), qPrintable(m.text)); // gbak's own words
        QVERIFY(t.ui().messages.last().text.startsWith(
            QStringLiteral("Nie można ponownie połączyć się z bazą danych.")));
    }
    if (cause != QLatin1String("missing") && cause != QLatin1String("held"))
        QVERIFY(t.db().IsConnected());
    QCOMPARE(ReadFile(copy), previousCopy ? kPrevious : QByteArray());
    QCOMPARE(KopiaFiles(t), previousCopy ? QStringList{QStringLiteral("ORVA.GBK")} : QStringList());
}

void ArchiwizacjaTest::noPasswordOnToolCommandLines() {
    TestDb t;
    WriteLedger(t, {{}, {}});
    QVERIFY(WriteFile(QDir(t.folder()).filePath(QStringLiteral("stale.ini")),
                      "[SERWER]\nS=\nU=SYSDBA\nP=qornubixe\n"));
    QVERIFY(ProtectAccountFile(t.folder()));
    CommandLineWatcher watcher;
    TArchiwizacja d;
    d.ArchButClick();
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Archiwizacja"));
    // The backup and the restore that checks it, both seen while they ran.
    QVERIFY2(watcher.seen.filter(QStringLiteral("gbak -b ")).size() == 1,
             qPrintable(watcher.seen.join('\n')));
    QVERIFY2(watcher.seen.filter(QStringLiteral("gbak -c ")).size() == 1,
             qPrintable(watcher.seen.join('\n')));
    for (const QString& line : watcher.seen) {
        QVERIFY2(!line.contains(QLatin1String("qornubixe")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("-pas"), Qt::CaseInsensitive), qPrintable(line));
    }
}

void ArchiwizacjaTest::rotation_data() {
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("deleted");
    QStringList june;
    for (int day = 1; day <= 12; ++day)
        june << QStringLiteral("ORVA-2025-06-%1-0930.GBK").arg(day, 2, 10, QLatin1Char('0'));
    QTest::newRow("few copies, however old, stay")
        << QStringList{"ORVA-2019-01-05-1000.GBK", "ORVA-2025-06-14-1200.GBK"} << QStringList{};
    QTest::newRow("beyond the 10 newest, one month keeps only its newest")
        << june << QStringList{"ORVA-2025-06-01-0930.GBK", "ORVA-2025-06-02-0930.GBK"};
    QTest::newRow("the newest of each of 12 months; older ones and foreign files")
        << (june.mid(2) + QStringList{"ORVA-2025-05-20-1800.GBK", "ORVA-2025-05-10-1800.GBK",
                                      "ORVA-2024-07-01-0800.GBK", "ORVA-2024-06-30-2300.GBK",
                                      "ORVA-2023-01-01-1000.GBK", "ORVA.GBK",
                                      "orva-2023-01-01-1000.gbk", "ORVA-2023-01-01-1000.GBK.bak",
                                      "ORVA-2023-13-01-1000.GBK", "ORVA-2023-01-01-10.GBK",
                                      "notatki.txt"})
        << QStringList{"ORVA-2025-05-10-1800.GBK", "ORVA-2024-06-30-2300.GBK",
                       "ORVA-2023-01-01-1000.GBK"};
}

void ArchiwizacjaTest::rotation() {
    QFETCH(QStringList, planted);
    QFETCH(QStringList, deleted);
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0));
    QStringList expected = Copies::ToDelete(planted, now);
    expected.sort();
    deleted.sort();
    QCOMPARE(expected, deleted);

    QTemporaryDir dir;
    for (const QString& name : planted)
        QVERIFY(WriteFile(dir.filePath(name), name.toUtf8()));
    QVERIFY(Copies::Rotate(dir.path(), now));
    QStringList left = planted;
    for (const QString& name : deleted)
        left.removeOne(name);
    left.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), left);
}

void ArchiwizacjaTest::reminderDates_data() {
    QTest::addColumn<QDateTime>("newest");
    QTest::addColumn<bool>("documents");
    QTest::addColumn<QString>("shown");
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0));
    QTest::newRow("no copy, empty ledger") << QDateTime() << false << "";
    QTest::newRow("no copy, documents") << QDateTime() << true << "Brak kopii danych";
    QTest::newRow("made today") << now.addSecs(-3600) << true << "";
    QTest::newRow("exactly 7 days") << now.addDays(-7) << true << "";
    QTest::newRow("7 days and a minute") << now.addDays(-7).addSecs(-60) << true
                                         << "Kopia sprzed 7 dni";
    QTest::newRow("a month, empty ledger") << now.addDays(-31) << false << "Kopia sprzed 31 dni";
}

void ArchiwizacjaTest::reminderDates() {
    QFETCH(QDateTime, newest);
    QFETCH(bool, documents);
    QFETCH(QString, shown);
    QCOMPARE(BackupDueText(newest, QDateTime(QDate(2025, 6, 15), QTime(12, 0)), documents), shown);
}

void ArchiwizacjaTest::reminderAtStart_data() {
    QTest::addColumn<int>("copyAge"); // days; -1 for none
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("asked");
    QTest::newRow("old copy, not today") << 9 << false << "Kopia sprzed 9 dni"
                                         << "została wykonana 9 dni temu";
    QTest::newRow("no copy, backup now") << -1 << true << "Brak kopii danych"
                                         << "Nie ma jeszcze żadnej sprawdzonej kopii danych.";
    QTest::newRow("fresh copy") << 2 << false << "" << "";
}

void ArchiwizacjaTest::reminderAtStart() {
    QFETCH(int, copyAge);
    QFETCH(bool, answer);
    QFETCH(QString, panel);
    QFETCH(QString, asked);
    TestDb t;
    WriteLedger(t, {{}, {}});
    const QString kopia = QDir(t.folder()).filePath(QStringLiteral("Kopia"));
    if (copyAge >= 0)
        QVERIFY(WriteFile(
            QDir(kopia).filePath(Copies::DatedName(QDateTime::currentDateTime().addDays(-copyAge))),
            "copy"));
    t.ui().Answer(answer);
    bool backupShown = false;
    for (int start = 1; start <= 2; ++start) {
        TestWindow w(t);
        Archiwizacja = new TArchiwizacja(&w.main());
        QTimer::singleShot(0, &w.main(), [&] { // dropped with the window
            if (auto* d = qobject_cast<TArchiwizacja*>(QApplication::activeModalWidget())) {
                backupShown = true;
                d->ArchButClick();
            }
        });
        AskAboutDueBackup = true;
        AfterRegisterOpened(&w.main());
        AskAboutDueBackup = false;
        delete Archiwizacja;
        Archiwizacja = nullptr;
        const QString now = w.main().StatusPanel2->text();
        if (start == 2 || asked.isEmpty()) { // asked once a day at most
            QVERIFY2(t.ui().messages.size() < 3, qPrintable(t.ui().Texts().join("\n---\n")));
            QCOMPARE(t.ui().messages.size(), asked.isEmpty() ? 0 : answer ? 2 : 1);
            QCOMPARE(now, answer ? QString() : panel);
            continue;
        }
        QVERIFY(t.ui().messages.size() >= 1);
        const ScriptedDialogs::Message m = t.ui().messages.first();
        QVERIFY(m.question);
        QCOMPARE(m.caption, QStringLiteral("Ostrzeżenie"));
        QVERIFY2(m.text.contains(asked), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("Archiwizuj dane")), qPrintable(m.text));
        QCOMPARE(backupShown, answer);
        // After the backup it offered, nothing is due any more.
        QCOMPARE(now, answer ? QString() : panel);
    }
    QCOMPARE(QSettings(QDir(t.folder()).filePath(QStringLiteral("stale.ini")),
                       QSettings::IniFormat)
                 .value(QStringLiteral("KOPIA/Przypomniano"))
                 .toString(),
             asked.isEmpty() ? QString() : QDate::currentDate().toString(Qt::ISODate));
}

QTEST_MAIN(ArchiwizacjaTest)
#include "archiwizacja_test.moc"

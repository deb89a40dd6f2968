// The server dialog: stale.ini beside the program, the empty field, this
// computer's name and address, a server that does not answer.
#include "common/testdb.h"
#include "shell/docview.h"
#include "shell/main.h"
#include "shell/serwer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <unistd.h>

class SerwerTest : public QObject {
    Q_OBJECT
private slots:
    void savesServerIntoIniAndReconnects();
    void emptyFieldIsRefused_data();
    void emptyFieldIsRefused();
    void showsThisComputer();
    void unansweredServerCanBeUndone();
    void unwritableIniIsReportedAndNothingChanges_data();
    void unwritableIniIsReportedAndNothingChanges();

private:
    // Reads stale.ini from the test folder as text. A file that cannot be opened gives an empty
    // string, so a missing file and an empty one look the same to the checks.
    static QString Ini(const TestDb& t) {
        QFile f(t.folder() + QStringLiteral("/stale.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Saving "localhost" must show no message and accept the dialog. The file must get a [SERWER]
// section with S=localhost, and the open database must take the name and stay connected.
void SerwerTest::savesServerIntoIniAndReconnects() {
    TestDb t;
    // A fresh TestDb folder has no stale.ini, which is why the field is expected to start empty.
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/stale.ini")));
    TSerwer d;
    d.show();
    QCOMPARE(d.EdServer->text(), QString());
    d.EdServer->setText(QStringLiteral("localhost"));
    d.ZapiszButClick();
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const QString ini = Ini(t);
    QVERIFY2(ini.contains(QLatin1String("[SERWER]")) && ini.contains(QLatin1String("S=localhost")),
             qPrintable(ini));
    QCOMPARE(t.db().ServerName, QStringLiteral("localhost"));
    QVERIFY(t.db().IsConnected());
    // The field was set by hand before saving, so finding "localhost" here after a new showing
    // proves it was filled from the file.
    d.show(); // the next showing reads the file back
    QCOMPARE(d.EdServer->text(), QStringLiteral("localhost"));
}

// Both an empty field and one of only blanks count as empty, so the check must look past
// whitespace.
void SerwerTest::emptyFieldIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void SerwerTest::emptyFieldIsRefused() {
    QFETCH(QString, typed);
    TestDb t;
    t.db().ServerName = QStringLiteral("sekretariat");
    TSerwer d;
    d.show();
    d.EdServer->setText(typed);
    d.ZapiszButClick();
    // A refusal shows exactly one message, captioned "Błąd" and with no icon. The dialog stays
    // open, no stale.ini is written, and the ServerName set beforehand is left as it was.
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    QCOMPARE(t.ui().messages.first().icon, MsgIcon::None);
    QCOMPARE(
        t.ui().messages.first().text,
        QStringLiteral(
            "Uwaga to pole nie może pozostać puste. Jeżeli używasz tylko wersji lokalnej tego "
            "programu to wpisz localhost. Jeżeli używasz wersji sieciowej tego programu to wpisz "
            "nazwę lub adres komputera, który jest serwerem."));
    QVERIFY(d.isVisible());
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/stale.ini")));
    QCOMPARE(t.db().ServerName, QStringLiteral("sekretariat"));
}

void SerwerTest::showsThisComputer() {
    TestDb t;
    TDB::WriteServerName(t.folder(), QStringLiteral("192.168.0.1"));
    TSerwer d;
    d.show();
    QCOMPARE(d.EdServer->text(), QStringLiteral("192.168.0.1"));
    QCOMPARE(d.LNazwaKomputera->text(), QHostInfo::localHostName());
    QVERIFY(!d.LNazwaKomputera->text().isEmpty());
    // QHostAddress parses the label text, and text that is not an address gives no IPv4 protocol,
    // so this also fails on a label that is not an address.
    const QHostAddress address(d.LAdresKomputera->text());
    QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
}

void SerwerTest::unansweredServerCanBeUndone() {
    TestDb t;
    // The guard file goes in the test folder, so the TMain made here takes its own guard.
    TMain::GuardPath = t.folder() + QStringLiteral("/guard.lock");
    TMain main;
    Main = &main;
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK) VALUES (1,2,'KP')"});
    main.OpenRegister();
    QCOMPARE(DocView->Qglowna->rowCount(), 1);

    TSerwer d;
    d.show();
    d.EdServer->setText(QStringLiteral("orva-no-such-host.invalid"));
    d.ZapiszButClick();
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    // The shown error carries the connection's own error text, which must not be empty.
    QVERIFY(t.ui().messages.first().text.contains(t.db().LastConnectError()));
    QVERIFY(!t.db().LastConnectError().isEmpty());
    QVERIFY(d.isVisible());
    QVERIFY(!t.db().IsConnected());
    // The new name is already in stale.ini even though connecting failed and the dialog stayed
    // open.
    QVERIFY(Ini(t).contains(QLatin1String("S=orva-no-such-host.invalid")));

    // Meanwhile the ledger moves on elsewhere; the old server is typed back.
    {
        TDB other(t.folder());
        // With ServerName cleared, this second connection opens the database itself and not the
        // unreachable server that stale.ini now names.
        other.ServerName.clear(); // the database itself, not what stale.ini names now
        QVERIFY(other.RunAction([&] {
            other.Exec("INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK) VALUES (2,3,'KP')");
            other.Exec("UPDATE PARAMETRY SET AUTOKP=1");
            other.CommitWork();
        }));
    }
    t.ui().Clear();
    d.EdServer->setText(QStringLiteral("localhost"));
    d.ZapiszButClick();
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // After reconnecting, the register holds the document added meanwhile and AutoKp holds the new
    // PARAMETRY value, so the reconnect reads both anew.
    QCOMPARE(DocView->Qglowna->rowCount(), 2);
    QCOMPARE(main.AutoKp, 1);
    QVERIFY(Ini(t).contains(QLatin1String("S=localhost")));
    // Main points at a local object; both globals are cleared before it is destroyed.
    DocView = nullptr;
    Main = nullptr;
}

// Two ways to make stale.ini unwritable: a folder at its path, or a read-only file inside a
// read-only folder.
void SerwerTest::unwritableIniIsReportedAndNothingChanges_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("read-only file and folder") << "read-only";
}

// The next start would read a different server than the one typed: the
// dialog says so, stays open and keeps the working connection.
void SerwerTest::unwritableIniIsReportedAndNothingChanges() {
    QFETCH(QString, obstacle);
    TestDb t;
    const QString ini = t.folder() + QStringLiteral("/stale.ini");
    if (obstacle == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(ini));
    } else {
        // Permission bits do not stop root from writing, so that case is skipped.
        if (::geteuid() == 0)
            QSKIP("root writes read-only files");
        TDB::WriteServerName(t.folder(), QString());
        QFile::setPermissions(ini, QFile::ReadOwner);
        QFile::setPermissions(t.folder(), QFile::ReadOwner | QFile::ExeOwner);
    }
    // The connection is made first so the test can show that a failed save keeps it working.
    QVERIFY(t.db().Connect());
    TSerwer d;
    d.show();
    d.EdServer->setText(QStringLiteral("sekretariat"));
    d.ZapiszButClick();
    // Write permission is given back before any check, because a failing QCOMPARE returns at once
    // and would otherwise leave the folder read-only.
    QFile::setPermissions(t.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    // The message starts with the full path of the file that could not be written.
    QVERIFY2(t.ui().messages.first().text.startsWith(
                 QStringLiteral("Nie można zapisać ustawień w pliku %1").arg(ini)),
             qPrintable(t.ui().messages.first().text));
    QVERIFY(d.isVisible());
    QCOMPARE(d.EdServer->text(), QStringLiteral("sekretariat"));
    // ServerName stays empty, and the connection stays open.
    QCOMPARE(t.db().ServerName, QString());
    QVERIFY(t.db().IsConnected());
}

QTEST_MAIN(SerwerTest)
#include "serwer_test.moc"

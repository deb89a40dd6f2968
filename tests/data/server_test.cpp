// The data module through a Firebird server (the private test server): the
// connection really goes over the network, Polish text survives the
// server's character-set module, and "localhost" falls back to the file
// beside the program only when no server answers.
#include "common/testdb.h"
#include "common/testserver.h"
#include "data/localfallback.h"

#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <ibase.h>

namespace {
// The status vector of an attachment attempt through Firebird's client.
QVector<intptr_t> AttachStatus(const QString& name, const QByteArray& password) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto add = [&](char tag, const QByteArray& value) {
        dpb.append(tag).append(char(value.size())).append(value);
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_password, password);
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray path = name.toLocal8Bit();
    if (isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData()) == 0) {
        isc_detach_database(status, &db);
        return {};
    }
    QVector<intptr_t> vector(std::begin(status), std::end(status));
    return vector;
}

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // free again once the probe closes
}
} // namespace

class ServerTest : public QObject {
    Q_OBJECT
private slots:
    void connectsThroughServerWithPolishText();
    void accountFromStaleIni();
    void localFallbackOnlyWhenNoServerAnswers_data();
    void localFallbackOnlyWhenNoServerAnswers();
};

void ServerTest::connectsThroughServerWithPolishText() {
    TestDb t(TestDb::Through::Server);
    QVERIFY(t.db().ServerName.startsWith(QLatin1String("127.0.0.1/")));
    QVERIFY2(t.db().Connect(), qPrintable(t.db().LastConnectError()));
    QCOMPARE(t.Value(QStringLiteral("SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                     "WHERE MON$ATTACHMENT_ID=CURRENT_CONNECTION"))
                 .toString(),
             QStringLiteral("TCPv4"));
    const QString name = QStringLiteral("Składki źródło ŻÓŁW ąęćńśź");
    t.Run({QStringLiteral("INSERT INTO KOSZTY (NAZWA,POCZATEKKOSZT,US) VALUES ('%1',0,0)").arg(name)});
    QCOMPARE(t.Value(QStringLiteral("SELECT NAZWA FROM KOSZTY WHERE ID_KOSZTY=(SELECT MAX(ID_KOSZTY) FROM KOSZTY)"))
                 .toString(),
             name);
}

void ServerTest::localFallbackOnlyWhenNoServerAnswers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("fallBack");
    const QString server = TestServer::Address();
    QVERIFY(!server.isEmpty());
    const QString path = TestDb::Template(); // a database the server can open
    QTest::newRow("nothing listens on the port")
        << QStringLiteral("127.0.0.1/%1:%2").arg(FreePort()).arg(path) << QByteArray("qornubixe") << true;
    QTest::newRow("server cannot open the file")
        << QStringLiteral("%1:%2.missing").arg(server, path) << QByteArray("qornubixe") << false;
    QTest::newRow("server refuses the login")
        << QStringLiteral("%1:%2").arg(server, path) << QByteArray("masterkey") << false;
    QTest::newRow("unknown host") << QStringLiteral("orva-no-such-host.invalid:%1").arg(path)
                                  << QByteArray("qornubixe") << false;
}

// The status vectors come from real attachment attempts: the decision is
// made on what Firebird's client really reports.
void ServerTest::localFallbackOnlyWhenNoServerAnswers() {
    QFETCH(QString, name);
    QFETCH(QByteArray, password);
    QFETCH(bool, fallBack);
    const QVector<intptr_t> status = AttachStatus(name, password);
    QVERIFY2(!status.isEmpty() && status[1] != 0, "the attachment was expected to fail");
    QCOMPARE(LocalFallback::NoServerAnswered(status.constData()), fallBack);
}

// The council's own account, named in stale.ini beside the server's name:
// used when it is right, a Polish refusal when its password is wrong or
// when every user may read the file holding it.
void ServerTest::accountFromStaleIni() {
    TestDb t(TestDb::Through::Server);
    t.Run({QStringLiteral("CREATE OR ALTER USER ORVA_KONTO PASSWORD 'Rada2026'"),
           QStringLiteral("GRANT ALL ON STANP TO ORVA_KONTO")});
    t.db().Disconnect();
    const QString dir = t.db().ProgramDir();
    const QString ini = dir + QStringLiteral("/stale.ini");
    const auto account = [&](const QString& password, QFile::Permissions mode) {
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("SERWER/U"), QStringLiteral("ORVA_KONTO"));
            s.setValue(QStringLiteral("SERWER/P"), password);
        }
        QFile::setPermissions(ini, mode);
    };
    const QFile::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

    account(QStringLiteral("Rada2026"), privateMode);
    {
        TDB db(dir);
        QVERIFY2(db.Connect(), qPrintable(db.LastConnectError()));
        QCOMPARE(db.Scalar(QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE")).toString(),
                 QStringLiteral("ORVA_KONTO"));
        QCOMPARE(db.Scalar(QStringLiteral("SELECT NRK FROM STANP")).toInt(), 1);
    }

    account(QStringLiteral("zle-haslo"), privateMode);
    {
        TDB db(dir);
        QVERIFY(!db.Connect());
        QVERIFY2(db.LastConnectError().contains(QStringLiteral("nie przyjął konta „ORVA_KONTO”")),
                 qPrintable(db.LastConnectError()));
    }

    account(QStringLiteral("Rada2026"), privateMode | QFile::ReadOther);
    {
        TDB db(dir);
        QVERIFY(!db.Connect());
        QVERIFY2(db.LastConnectError().contains(QStringLiteral("może go odczytać każdy")),
                 qPrintable(db.LastConnectError()));
    }
}

QTEST_GUILESS_MAIN(ServerTest)
#include "server_test.moc"

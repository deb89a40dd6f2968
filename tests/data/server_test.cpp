// The data module through a Firebird server (the private test server): the
// connection really goes over the network, and Polish text survives the
// server's character-set module.
#include "common/testdb.h"

#include <QTest>

class ServerTest : public QObject {
    Q_OBJECT
private slots:
    void connectsThroughServerWithPolishText();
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

QTEST_GUILESS_MAIN(ServerTest)
#include "server_test.moc"

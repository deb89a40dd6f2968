// The register's lines in memory: the start-up that shows the end of the
// ledger first, and the reload of what an action changed.
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/register.h"
#include "shell/docview.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// Every value of every line, to compare a register with a fresh read.
QString Text(const Rows& rows) {
    QStringList lines;
    for (const DbRow& r : rows) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
        lines << values.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QString Fresh(TestDb& t) {
    return Text(Register::Load(t.db()));
}

// A ledger of n documents over several periods, cash reports and kinds.
void WriteDocuments(TestDb& t, int n) {
    AddCategories(t, 2, 2);
    QVector<TestDoc> docs;
    for (int i = 0; i < n; ++i) {
        TestDoc d = i % 5 == 3 ? Kw(10 + i % 7, 1 + i / 20) : i % 9 == 4 ? Wb(100, 2) : Kp(20 + i, 1 + i / 20);
        d.okres = 1 + i / 40;
        d.date = QDate(2024, 9, 2).addDays(i * 30 / 40).toString(Qt::ISODate);
        if (i % 4 == 1 && d.kind == QLatin1String("KP")) {
            d.in2 = 5;
            d.rodzajp2 = 3;
        }
        docs << d;
    }
    WriteLedger(t, docs);
}

QString Insert(int nrdok, const QString& opis) {
    return QStringLiteral("INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,"
                          "NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO) VALUES ('2024-12-20',7,0,%1,%1,2,1,'KP',"
                          "'X','%2',1,4,9,'Ktoś')")
        .arg(nrdok)
        .arg(opis);
}

int TopDocument() {
    return DocView->Qglowna->Line(DocView->DBGrid1->rowAt(0)).value(QStringLiteral("NRDOK")).toInt();
}

} // namespace

class RegisterTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { DocView = nullptr; }
    void startShowsTheEndFirst();
    void smallLedgerIsReadAtOnce();
    void reloadFromMatchesAFullRead_data();
    void reloadFromMatchesAFullRead();
    void actionBeforeTheRestArrives();
    void lostConnectionEmptiesAndComesBack();
};

// The window shows the last lines at once; the rest arrives after the first
// paint without moving what the user sees.
void RegisterTest::startShowsTheEndFirst() {
    TestDb t;
    WriteDocuments(t, 150);
    TestWindow w(t);
    QVERIFY(DocView->LoadPending());
    QCOMPARE(DocView->Qglowna->rowCount(), 60);
    QCOMPARE(DocView->Qglowna->FirstNrDok(), 91);
    QCOMPARE(DocView->SelectedNrDok(), 150);
    DocView->DBGrid1->doItemsLayout();
    const int top = TopDocument();
    QVERIFY(top > 91);

    QTRY_VERIFY(!DocView->LoadPending());
    QCOMPARE(Text(DocView->Qglowna->AllRows()), Fresh(t));
    QCOMPARE(DocView->SelectedNrDok(), 150);
    QCOMPARE(DocView->CurrentRow(), 149);
    QCOMPARE(TopDocument(), top);
}

void RegisterTest::smallLedgerIsReadAtOnce() {
    TestDb t;
    WriteDocuments(t, 60);
    TestWindow w(t);
    QVERIFY(!DocView->LoadPending());
    QCOMPARE(Text(DocView->Qglowna->AllRows()), Fresh(t));
    QCOMPARE(DocView->SelectedNrDok(), 60);
}

// What an action leaves behind, written straight into the ledger, then the
// reload from the first document it changed: the register equals a full
// read, on the last line or the given row.
void RegisterTest::reloadFromMatchesAFullRead_data() {
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");
    QTest::newRow("changed from the middle")
        << QStringList{QStringLiteral("UPDATE DOKUMENT SET OPIS='Anulowany',PRZYCHOD=0 WHERE NRDOK=40"),
                       QStringLiteral("UPDATE DOKUMENT SET POZOSTALESR=POZOSTALESR-1 WHERE NRDOK>=40")}
        << 40 << -1;
    QTest::newRow("inserted before the first")
        << QStringList{QStringLiteral("UPDATE DOKUMENT SET NRDOK=NRDOK+1,NRPOZ=NRPOZ+1"), Insert(1, QStringLiteral("Nowy"))}
        << 1 << 5;
    QTest::newRow("deleted in the middle")
        << QStringList{QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=70"),
                       QStringLiteral("UPDATE DOKUMENT SET NRDOK=NRDOK-1 WHERE NRDOK>70")}
        << 70 << -1;
    QTest::newRow("last deleted") << QStringList{QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=100")} << 100
                                  << -1;
    QTest::newRow("added at the end") << QStringList{Insert(101, QStringLiteral("Nowy"))} << 101 << -1;
    // Another workstation added two; this one's action changed nothing held.
    QTest::newRow("added elsewhere")
        << QStringList{Insert(101, QStringLiteral("A")), Insert(102, QStringLiteral("B"))} << 500 << -1;
    QTest::newRow("ledger emptied") << QStringList{QStringLiteral("DELETE FROM DOKUMENT")} << 1 << -1;
    QTest::newRow("two lines of one document")
        << QStringList{QStringLiteral("UPDATE DOKUMENT SET OPIS='Inny' WHERE NRDOK=98 AND RODZAJP=3")} << 98
        << 10;
}

void RegisterTest::reloadFromMatchesAFullRead() {
    QFETCH(QStringList, change);
    QFETCH(int, from);
    QFETCH(int, row);
    TestDb t;
    WriteDocuments(t, 100);
    TestWindow w(t);
    DocView->CompleteLoad();
    t.Run(change);
    DocView->ReloadFrom(from, row);
    const QString fresh = Fresh(t);
    QCOMPARE(Text(DocView->Qglowna->AllRows()), fresh);
    const int count = DocView->Qglowna->rowCount();
    QCOMPARE(DocView->CurrentRow(), count == 0 ? -1 : row < 0 ? count - 1 : row);
}

// An action taken before the rest of the register arrived still acts on,
// and reloads, the whole register.
void RegisterTest::actionBeforeTheRestArrives() {
    TestDb t;
    WriteDocuments(t, 150);
    TestWindow w(t);
    QVERIFY(DocView->LoadPending());
    // Not read inside another action's transaction (a question asked during
    // an action lets events through): it waits for the action to end.
    DB->BeginWork();
    DB->Exec(QStringLiteral("UPDATE DOKUMENT SET KTO='W akcji' WHERE NRDOK=1"));
    DocView->CompleteLoad();
    QVERIFY(DocView->LoadPending());
    QVERIFY(DB->InTransaction());
    DB->CommitWork();
    t.Run({QStringLiteral("UPDATE DOKUMENT SET OPIS='Zmieniony' WHERE NRDOK=150")});
    DocView->ReloadFrom(150);
    QVERIFY(!DocView->LoadPending());
    QCOMPARE(Text(DocView->Qglowna->AllRows()), Fresh(t));
    QCOMPARE(DocView->CurrentRow(), 149);
}

QTEST_MAIN(RegisterTest)
// The server drops the register's connection (its attachment is ended from
// another one): the action that meets it says so, the register shows
// nothing and the status bar tells why; the next action connects again and
// the register is read anew.
void RegisterTest::lostConnectionEmptiesAndComesBack() {
    TestDb t;
    WriteDocuments(t, 60);
    TestWindow w(t);
    QCOMPARE(DocView->Qglowna->AllRows().size(), 60);
    {
        TDB other(t.folder());
        other.SetUi(&t.ui());
        QVERIFY(other.RunAction([&] {
            other.BeginWork();
            other.Exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG=0 AND "
                                      "MON$ATTACHMENT_ID<>CURRENT_CONNECTION"));
            QVERIFY(other.CommitWork());
        }));
    }
    t.ui().Clear();
    DocView->Reload();
    QVERIFY2(t.ui().Texts().join(' ').contains(QStringLiteral("Połączenie z bazą danych zostało przerwane")),
             qPrintable(t.ui().Texts().join(' ')));
    QVERIFY(!DB->IsConnected());
    QCOMPARE(DocView->Qglowna->AllRows().size(), 0);
    QCOMPARE(w.main().StatusPanel1->text(), QStringLiteral("Brak połączenia z bazą danych"));

    QVERIFY(DB->RunAction([] { DB->Scalar(QStringLiteral("SELECT COUNT(*) FROM DOKUMENT")); }));
    QTRY_COMPARE(DocView->Qglowna->AllRows().size(), 60);
    QCOMPARE(Text(DocView->Qglowna->AllRows()), Fresh(t));
    QCOMPARE(w.main().StatusPanel1->text(), QString());
}

#include "register_test.moc"

// What reading the register costs in statements: the same small number for
// a ledger ten times larger, so that no statement is ever sent per row read.
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/register.h"
#include "ledgergen.h"
#include "shell/docview.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <memory>

class StatementsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readingDoesNotGrowWithRows_data();
    void readingDoesNotGrowWithRows();
    void engineSeesTheSameStatements();

private:
    std::unique_ptr<TestDb> small_, large_;
};

namespace {
struct Read {
    int lines = 0;
    quint64 statements = 0;
};
using Reader = std::function<Read(TestDb&)>;

// The lines body reads and the statements the connection sends meanwhile.
Read Counted(TestDb& t, const std::function<int()>& body) {
    const quint64 before = t.db().StatementCount();
    const int lines = body();
    return {lines, t.db().StatementCount() - before};
}

void WaitForRest() {
    while (DocView && DocView->LoadPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
} // namespace

Q_DECLARE_METATYPE(Reader)

void StatementsTest::initTestCase() {
    small_ = std::make_unique<TestDb>();
    large_ = std::make_unique<TestDb>();
    GenerateLedger(small_->db(), 300, 1, 7);
    GenerateLedger(large_->db(), 3000, 2, 7);
}

void StatementsTest::cleanupTestCase() {
    large_.reset();
    small_.reset();
}

void StatementsTest::readingDoesNotGrowWithRows_data() {
    QTest::addColumn<Reader>("read");
    QTest::addColumn<int>("most"); // statements allowed at any size
    QTest::addColumn<bool>("grows"); // the larger ledger gives more lines
    QTest::newRow("register SELECT") << Reader([](TestDb& t) {
        return Counted(t, [&] { return int(Register::Load(t.db()).size()); });
    }) << 2 << true;
    QTest::newRow("register from document 1") << Reader([](TestDb& t) {
        return Counted(t, [&] { return int(Register::LoadFrom(t.db(), 1).size()); });
    }) << 2 << true;
    QTest::newRow("last screenful") << Reader([](TestDb& t) {
        return Counted(t, [&] {
            bool whole = false;
            return int(Register::LoadLast(t.db(), 60, &whole).size());
        });
    }) << 6 << false;
    QTest::newRow("start-up of the window until the whole register is read") << Reader([](TestDb& t) {
        DB = &t.db(); // the window works on the program's database
        return Counted(t, [&] {
            TestWindow w(t);
            WaitForRest();
            return DocView->Qglowna->rowCount();
        });
    }) << 60 << true;
    QTest::newRow("the window's reload from document 1") << Reader([](TestDb& t) {
        DB = &t.db();
        TestWindow w(t);
        WaitForRest();
        return Counted(t, [&] {
            DocView->ReloadFrom(1);
            WaitForRest();
            return DocView->Qglowna->rowCount();
        });
    }) << 20 << true;
}

void StatementsTest::readingDoesNotGrowWithRows() {
    QFETCH(Reader, read);
    QFETCH(int, most);
    QFETCH(bool, grows);
    const Read onSmall = read(*small_);
    const Read onLarge = read(*large_);
    QVERIFY2(grows ? onLarge.lines > 5 * onSmall.lines : onLarge.lines == onSmall.lines,
             qPrintable(QStringLiteral("%1 / %2 lines").arg(onSmall.lines).arg(onLarge.lines)));
    QVERIFY2(onLarge.statements == onSmall.statements,
             qPrintable(QStringLiteral("%1 statements for %2 lines, %3 for %4 lines")
                            .arg(onSmall.statements).arg(onSmall.lines)
                            .arg(onLarge.statements).arg(onLarge.lines)));
    QVERIFY2(onLarge.statements <= quint64(most), qPrintable(QStringLiteral("%1 statements").arg(onLarge.statements)));
}

// The counter in TDB agrees with what the engine itself counted for this
// attachment, so a statement that bypasses the counter is caught too.
void StatementsTest::engineSeesTheSameStatements() {
    TDB& db = large_->db();
    auto engineCount = [&db] {
        db.RollbackWork();
        Rows r = db.Select(QStringLiteral(
            "SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        return r.first().value(0).toLongLong();
    };
    // MON$STATEMENTS lists the statements prepared and still held; the ones a
    // read of the register sends must not grow with its rows either.
    const qint64 before = engineCount();
    Register::Load(db);
    const qint64 afterOne = engineCount();
    Register::Load(db);
    Register::LoadFrom(db, 1);
    const qint64 afterMore = engineCount();
    QVERIFY2(afterOne - before <= 3, qPrintable(QString::number(afterOne - before)));
    QVERIFY2(afterMore - afterOne <= 1, qPrintable(QString::number(afterMore - afterOne)));
}

QTEST_MAIN(StatementsTest)
#include "statements_test.moc"

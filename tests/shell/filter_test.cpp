// The filter bar above the register and the CSV export of what it shows.
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "shell/docview.h"
#include "shell/filterbar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

// Six documents with Polish letters in every searched field; revenue
// categories 2 "Składki", 3 "Wycieczki", cost categories 2 "Środki
// czystości", 3 "Nagrody". Document 2 is a KP split over both revenues,
// which the register names by the one that sorts last.
void WriteSixDocuments(TestDb& t) {
    // Two revenue and two cost categories, whose names are set by the updates below.
    AddCategories(t, 2, 2);
    // Document 2 books 40 under the first revenue category and 60 under category 3.
    TestDoc split = Kp(40, 1);
    split.in2 = 60;
    split.rodzajp2 = 3;
    TestDoc wb = Wb(500, 2);
    wb.okres = 2;
    TestDoc trip = Kp(20, 2);
    trip.rodzajp = 3;
    trip.okres = 2;
    TestDoc prizes = Kw(15, 2);
    prizes.rodzajk = 3;
    prizes.okres = 2;
    // Documents 4 to 6 are set to period 2 on 7 October, while documents 1 to 3 keep the defaults,
    // which is what the period filter separates.
    for (TestDoc* d : {&wb, &trip, &prizes})
        d->date = QStringLiteral("2024-10-07");
    WriteLedger(t, {Kp(100, 1), split, Kw(30, 1), wb, trip, prizes});
    // Builds an UPDATE of OPIS and KTO for one document. %1 is filled first with the number, then
    // %2 and %3 with the two texts in one call.
    auto set = [](int nrdok, const QString& opis, const QString& kto) {
        return QStringLiteral("UPDATE DOKUMENT SET OPIS='%2',KTO='%3' WHERE NRDOK=%1").arg(nrdok).arg(opis, kto);
    };
    t.Run({QStringLiteral("UPDATE PRZYCHODY SET NAZWA='Składki' WHERE ID_PRZYCHODY=2"),
           QStringLiteral("UPDATE PRZYCHODY SET NAZWA='Wycieczki' WHERE ID_PRZYCHODY=3"),
           QStringLiteral("UPDATE KOSZTY SET NAZWA='Środki czystości' WHERE ID_KOSZTY=2"),
           QStringLiteral("UPDATE KOSZTY SET NAZWA='Nagrody' WHERE ID_KOSZTY=3"),
           set(1, QStringLiteral("Składka za wrzesień"), QStringLiteral("Łucja Żółw")),
           set(2, QStringLiteral("Wpłaty klasy 3b"), QStringLiteral("Jan Kowalski")),
           set(3, QStringLiteral("Mydło"), QStringLiteral("Sklep ŻABKA")),
           set(4, QStringLiteral("Wyciąg bankowy"), QString()),
           set(5, QStringLiteral("ZIELONA SZKOŁA"), QStringLiteral("Anna Nowak")),
           set(6, QStringLiteral("Nagrody w konkursie"), QStringLiteral("Księgarnia"))});
}

// Returns the NRDOK of each line the register shows, in display order, so comparisons also check
// the order.
QList<int> Shown() {
    QList<int> documents;
    for (int row = 0; row < DocView->Qglowna->rowCount(); ++row)
        documents << DocView->Qglowna->Line(row).value(QStringLiteral("NRDOK")).toInt();
    return documents;
}

// Picks the item by its data, not its text. A missing value is recorded as a failure naming it;
// QVERIFY2 returns only from this helper, so the caller's own checks still run.
void Choose(QComboBox* combo, const QVariant& value) {
    const int index = combo->findData(value);
    QVERIFY2(index >= 0, qPrintable(value.toString()));
    combo->setCurrentIndex(index);
}

} // namespace

class FilterTest : public QObject {
    Q_OBJECT
  private slots:
    // QTest calls this before each test function, so each test starts with the global DocView
    // cleared.
    void init() { DocView = nullptr; }
    void choices_data();
    void choices();
    void foldingKeepsOnlyTheLetters();
    void keysAndStatus();
    void staysThroughAnAction();
    void csvRoundTrip();
    void csvThroughTheMenu();
    void csvOpensInLibreOffice();
};

void FilterTest::choices_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("okres");
    QTest::addColumn<int>("rk");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("category"); // revenue key, or minus a cost key
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("sums");
    // The revenue of 720,00 is 100 + 40 + 60 + 500 + 20 from the receipts and the WB.
    const QString all = QStringLiteral("Dokumentów: 6      Wartość przychodu: 720,00      Wartość rozchodu: 47,00");
    QTest::newRow("nothing chosen") << QString() << 0 << 0 << QString() << 0 << QList<int>{1, 2, 3, 4, 5, 6} << all;
    // Folding lets "zolw" match the payer "Łucja Żółw".
    QTest::newRow("payer without accents") << QStringLiteral("zolw") << 0 << 0 << QString() << 0 << QList<int>{1}
                                           << QString();
    // Capitals and Polish letters typed in the search fold the same way as the stored text.
    QTest::newRow("capitals with accents") << QStringLiteral("ŁUCJA") << 0 << 0 << QString() << 0 << QList<int>{1}
                                           << QString();
    QTest::newRow("description") << QStringLiteral("szkola") << 0 << 0 << QString() << 0 << QList<int>{5}
                                 << QStringLiteral("Dokumentów: 1      Wartość przychodu: 20,00      Wartość rozchodu: 0,00");
    // Extra spaces are ignored. "sklep" is found in the payer and "MYDŁO" in the description of
    // the same document.
    QTest::newRow("words in two fields") << QStringLiteral("  sklep   MYDŁO ") << 0 << 0 << QString() << 0
                                         << QList<int>{3} << QString();
    // The register names document 2 "Wycieczki", the name of its two categories that sorts last,
    // so this text finds it along with document 5.
    QTest::newRow("category name shown") << QStringLiteral("wycieczki") << 0 << 0 << QString() << 0
                                         << QList<int>{2, 5} << QString();
    QTest::newRow("cost category name") << QStringLiteral("środki") << 0 << 0 << QString() << 0
                                        << QList<int>{3, 4} << QString();
    // Only document 6 matches, so the 60 booked in document 2 is not matched as text.
    QTest::newRow("given number") << QStringLiteral("6") << 0 << 0 << QString() << 0 << QList<int>{6} << QString();
    // Every word must match within one document: "zielona" fits 5 and "kowalski" fits 2, so
    // nothing is left.
    QTest::newRow("no match") << QStringLiteral("zielona kowalski") << 0 << 0 << QString() << 0 << QList<int>{}
                              << QStringLiteral("Dokumentów: 0      Wartość przychodu: 0,00      Wartość rozchodu: 0,00");
    QTest::newRow("period") << QString() << 2 << 0 << QString() << 0 << QList<int>{4, 5, 6} << QString();
    // Documents 1 to 3 give 100 + 100 of revenue and 30 of cost.
    QTest::newRow("cash report") << QString() << 0 << 1 << QString() << 0 << QList<int>{1, 2, 3}
                                 << QStringLiteral("Dokumentów: 3      Wartość przychodu: 200,00      Wartość rozchodu: 30,00");
    QTest::newRow("kind") << QString() << 0 << 0 << QStringLiteral("KW") << 0 << QList<int>{3, 6} << QString();
    // The split receipt is found by its second category, which the
    // register does not name.
    QTest::newRow("revenue category") << QString() << 0 << 0 << QString() << 2 << QList<int>{1, 2, 4} << QString();
    QTest::newRow("cost category") << QString() << 0 << 0 << QString() << -3 << QList<int>{6} << QString();
    QTest::newRow("period and kind") << QString() << 2 << 0 << QStringLiteral("KP") << 0 << QList<int>{5}
                                     << QString();
    // The chosen filters combine: of the KW documents under RK value 2, only document 6 also
    // contains an "a".
    QTest::newRow("text, kind and cash report") << QStringLiteral("a") << 0 << 2 << QStringLiteral("KW") << 0
                                                << QList<int>{6} << QString();
    QTest::newRow("category and text") << QStringLiteral("klasy") << 0 << 0 << QString() << 2 << QList<int>{2}
                                       << QString();
    QTest::newRow("everything, nothing left") << QStringLiteral("a") << 1 << 1 << QStringLiteral("KP") << -3
                                              << QList<int>{} << QString();
}

void FilterTest::choices() {
    QFETCH(QString, text);
    QFETCH(int, okres);
    QFETCH(int, rk);
    QFETCH(QString, kind);
    QFETCH(int, category);
    QFETCH(QList<int>, expected);
    QFETCH(QString, sums);
    TestDb t;
    WriteSixDocuments(t);
    TestWindow w(t);
    DocView->ShowFilter();
    TFilterBar* bar = DocView->FilterBar;
    // The combos are filled from the ledger; index 2 of the period combo names October 2024 as
    // period 2.
    QCOMPARE(bar->ComboOkres->count(), 3);
    QCOMPARE(bar->ComboOkres->itemText(2), QStringLiteral("Październik 2024 (okres 2)"));
    QCOMPARE(bar->ComboRk->count(), 3);
    QCOMPARE(bar->ComboKategoria->count(), 5);
    bar->EdSzukaj->setText(text);
    // A zero or empty value leaves that combo as the bar opened it.
    if (okres)
        Choose(bar->ComboOkres, okres);
    if (rk)
        Choose(bar->ComboRk, rk);
    if (!kind.isEmpty())
        Choose(bar->ComboRodzaj, kind);
    if (category)
        Choose(bar->ComboKategoria, category);
    QCOMPARE(Shown(), expected);
    if (!sums.isEmpty())
        QCOMPARE(DocView->SumyLabel->text(), sums);
    // On the last matching line, which every command acts on.
    QCOMPARE(DocView->SelectedNrDok(), expected.isEmpty() ? 0 : expected.last());
    // The status reads "Filtr włączony" whenever fewer than all six documents show, and is empty
    // when all six do.
    QCOMPARE(w.main().StatusPanel1->text(),
             expected.size() == 6 ? QString() : QStringLiteral("Filtr włączony"));
}

void FilterTest::foldingKeepsOnlyTheLetters() {
    // Fold lowercases and turns each Polish letter, Ł included, into its plain letter; spaces
    // stay.
    QCOMPARE(RegisterModel::Fold(QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ")), QStringLiteral("zazolc gesla jazn"));
    // Other accents fold too, while digits, slashes and hyphens pass unchanged.
    QCOMPARE(RegisterModel::Fold(QStringLiteral("Café 3/B-12")), QStringLiteral("cafe 3/b-12"));
}

// Ctrl+F shows the bar with the cursor in its text, Esc hides it: every
// document again, still on the one selected.
void FilterTest::keysAndStatus() {
    TestDb t;
    WriteSixDocuments(t);
    TestWindow w(t);
    // Makes the main window active before the Ctrl+F key click is sent to it.
    QApplication::setActiveWindow(&w.main());
    QTest::keyClick(&w.main(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(DocView->FilterShown());
    QVERIFY(DocView->FilterBar->isVisible());
    QVERIFY(DocView->FilterBar->EdSzukaj->hasFocus());
    // With the bar shown, the grid starts on the pixel right below it.
    QCOMPARE(DocView->DBGrid1->geometry().top(), DocView->FilterBar->geometry().bottom() + 1);
    QTest::keyClicks(DocView->FilterBar->EdSzukaj, QStringLiteral("nowak"));
    QCOMPARE(Shown(), QList<int>{5});
    QCOMPARE(w.main().StatusPanel1->text(), QStringLiteral("Filtr włączony"));
    DocView->DBGrid1->setFocus();
    QTest::keyClick(DocView->DBGrid1, Qt::Key_Escape);
    QVERIFY(!DocView->FilterShown());
    QVERIFY(!DocView->FilterBar->isVisible());
    // Once hidden, the bar takes no space and the grid returns to the top.
    QCOMPARE(DocView->DBGrid1->geometry().top(), 0);
    QCOMPARE(Shown(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // Document 5, the only match while filtered, stays selected after the filter goes.
    QCOMPARE(DocView->SelectedNrDok(), 5);
    QCOMPARE(w.main().StatusPanel1->text(), QString());
    // Shown again: the bar starts from nothing chosen.
    w.main().SzukajBut->click();
    QVERIFY(DocView->FilterBar->EdSzukaj->text().isEmpty());
    QCOMPARE(Shown().size(), 6);
}

// A command acts on the selected line of the filtered register; afterwards
// the filter stays and the register stands on the last matching line.
void FilterTest::staysThroughAnAction() {
    TestDb t;
    WriteSixDocuments(t);
    TestWindow w(t);
    DocView->ShowFilter();
    Choose(DocView->FilterBar->ComboRodzaj, QStringLiteral("KP"));
    // Filtered to KP, the register shows documents 1, 2 and 5.
    QCOMPARE(Shown(), (QList<int>{1, 2, 5}));
    // Row 1 of the filtered register is document 2.
    DocView->SetCurrentRow(1);
    // Answers the deletion's confirmation question in advance.
    t.ui().Answer(true);
    w.main().UsunButClick();
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(*) FROM DOKUMENT WHERE OPIS='Wpłaty klasy 3b'")).toInt(), 0);
    // Deleting document 2 renumbers the later ones, so the KP once numbered 5 is now 4 and still
    // passes the filter. The selection lands on the last match.
    QCOMPARE(Shown(), (QList<int>{1, 4}));
    QCOMPARE(DocView->SelectedNrDok(), 4);
    QCOMPARE(DocView->Qglowna->Line(1).value(QStringLiteral("OPIS")).toString(), QStringLiteral("ZIELONA SZKOŁA"));
    // The category's documents follow the renumbering.
    Choose(DocView->FilterBar->ComboKategoria, 3);
    // Category 3 now gives only the renumbered document 4, since the split document was deleted.
    QCOMPARE(Shown(), QList<int>{4});
    DocView->SetCurrentRow(0);
    t.ui().Answer(true);
    w.main().UsunButClick();
    // After the last match is deleted the filtered register is empty, yet the filter stays on.
    QCOMPARE(Shown(), QList<int>{});
    QCOMPARE(w.main().StatusPanel1->text(), QStringLiteral("Filtr włączony"));
}

namespace {

// Splits CSV text with ";" separators and fields quoted with '"'.
QVector<QStringList> ParseCsv(const QString& text) {
    // Inside quotes, ";" and line breaks are kept as text and a doubled quote gives one quote.
    // Carriage returns are dropped, so CRLF and LF lines read the same. A row is stored only at a
    // newline, so text without a final newline loses its last row.
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// A missing or unreadable file gives an empty array, which callers parse as no rows.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The six documents with a description holding the separator and quotes,
// and an amount with thousands.
void WriteExportedLedger(TestDb& t) {
    WriteSixDocuments(t);
    // Document 3's description holds the separator and quotes to test quoting. Document 4's
    // 12345.67 needs thousands grouping in the register.
    t.Run({QStringLiteral("UPDATE DOKUMENT SET OPIS='Farby; pędzle \"Mistrz\"' WHERE NRDOK=3"),
           QStringLiteral("UPDATE DOKUMENT SET PRZYCHOD=12345.67 WHERE NRDOK=4")});
}

} // namespace

// The file read back holds, line for line, what the register shows, with
// amounts a spreadsheet takes for numbers.
void FilterTest::csvRoundTrip() {
    TestDb t;
    WriteExportedLedger(t);
    TestWindow w(t);
    const QString path = t.folder() + QStringLiteral("/rejestr.csv");
    QVERIFY(DocView->ExportCsv(path));
    const QByteArray bytes = ReadFile(path);
    // The file starts with the UTF-8 byte order mark and uses CRLF line ends.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\r\n"));
    // mid(3) skips the three bytes of the mark before parsing.
    const QVector<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    // One header line plus the six documents.
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.first(), (QStringList{QStringLiteral("Data rejestracji"), QStringLiteral("Nr dokumentu"),
                                         QStringLiteral("Rodzaj dokumentu"), QStringLiteral("Numer nadany"),
                                         QStringLiteral("Nr Kw"), QStringLiteral("RK"), QStringLiteral("Opis"),
                                         QStringLiteral("Wartość przychodu"), QStringLiteral("Wartość rozchodu"),
                                         QStringLiteral("Nazwa kosztu"), QStringLiteral("Nazwa przychodu"),
                                         QStringLiteral("Stan środków")}));
    // Every cell of the six lines and twelve columns must equal the register's own displayed text.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 12; ++column) {
            QString shown = DocView->Qglowna->index(row, column).data().toString();
            // Columns 7, 8 and 11 hold amounts, while 9 and 10 are category names. The register's
            // no-break spaces are removed from the amounts, since the file carries 12345,67
            // ungrouped.
            if (column >= 7 && column != 9 && column != 10)
                shown.remove(QChar(0x00A0)); // amounts without grouping
            QCOMPARE(rows.at(row + 1).at(column), shown);
        }
    QCOMPARE(rows.at(1).mid(0, 3), (QStringList{QStringLiteral("02.09.2024"), QStringLiteral("1"),
                                                 QStringLiteral("KP")}));
    QCOMPARE(rows.at(2).at(7), QStringLiteral("100,00"));
    // The description comes back whole because its ";" and quotes were quoted in the file.
    QCOMPARE(rows.at(3).at(6), QStringLiteral("Farby; pędzle \"Mistrz\""));
    QCOMPARE(rows.at(4).at(5), QString()); // a WB has no RK
    QCOMPARE(rows.at(4).at(7), QStringLiteral("12345,67"));
    QCOMPARE(rows.at(4).at(10), QStringLiteral("Składki"));

    // Filtered: only the lines shown.
    DocView->ShowFilter();
    Choose(DocView->FilterBar->ComboRodzaj, QStringLiteral("KW"));
    QVERIFY(DocView->ExportCsv(path));
    // Only the KW lines are exported: the header, document 3 and document 6.
    const QVector<QStringList> filtered = ParseCsv(QString::fromUtf8(ReadFile(path).mid(3)));
    QCOMPARE(filtered.size(), 3);
    QCOMPARE(filtered.at(1).at(1), QStringLiteral("3"));
    QCOMPARE(filtered.at(2).at(1), QStringLiteral("6"));
}

// "Wydruki > Eksport rejestru (CSV)": the name asked for gets ".csv"; a
// file that cannot be written is reported.
void FilterTest::csvThroughTheMenu() {
    TestDb t;
    WriteSixDocuments(t);
    TestWindow w(t);
    QString asked;
    QString answer = t.folder() + QStringLiteral("/dla komisji");
    // AskSavePath is a static function object, so the previous one is kept and put back at the end
    // of the test.
    const auto previous = TMain::AskSavePath;
    // Replaces the save dialog with a function that records its caption and returns answer, given
    // without an extension.
    TMain::AskSavePath = [&](QWidget*, const QString& caption, const QString&, const QString&) {
        asked = caption;
        return answer;
    };
    w.main().EksportCsv1->trigger();
    QCOMPARE(asked, QStringLiteral("Eksport rejestru do CSV"));
    // The file is written at the answer plus ".csv", and its seven rows are the header and six
    // documents.
    QCOMPARE(ParseCsv(QString::fromUtf8(ReadFile(answer + QStringLiteral(".csv")).mid(3))).size(), 7);
    QVERIFY(t.ui().messages.isEmpty());
    // The folder "brak" is never created here, so writing fails and is reported under the caption
    // "Błąd" with the full path.
    answer = t.folder() + QStringLiteral("/brak/rejestr.csv");
    w.main().EksportCsv1->trigger();
    QCOMPARE(t.ui().Texts(), QStringList{QStringLiteral("Nie można zapisać pliku %1.").arg(answer)});
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    TMain::AskSavePath = previous;
}

// LibreOffice Calc, headless, reads the file as a Polish user opens it
// (semicolons, UTF-8): the dates are dates, the amounts numbers, the
// letters intact. Checked in its flat XML form.
void FilterTest::csvOpensInLibreOffice() {
    // Looks up soffice on the search path; without it the test is skipped, not failed.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    TestDb t;
    WriteExportedLedger(t);
    TestWindow w(t);
    const QString path = t.folder() + QStringLiteral("/rejestr.csv");
    QVERIFY(DocView->ExportCsv(path));
    QProcess lo;
    lo.setWorkingDirectory(t.folder());
    lo.setProcessEnvironment([&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), t.folder()); // a profile of its own
        return env;
    }());
    // Separator 59 (;), text delimiter 34 ("), UTF-8 (76), first line 1,
    // Polish number and date formats (1045).
    lo.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,1045"),
                       QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                       t.folder(), path});
    // Allows up to 180 seconds for the conversion to finish.
    QVERIFY(lo.waitForFinished(180000));
    const QString sheet = QString::fromUtf8(ReadFile(t.folder() + QStringLiteral("/rejestr.fods")));
    // An empty result prints LibreOffice's error output with the failure.
    QVERIFY2(!sheet.isEmpty(), lo.readAllStandardError().constData());
    // 02.09.2024 is read as a date value, not as text.
    QVERIFY(sheet.contains(QStringLiteral("office:value-type=\"date\" office:date-value=\"2024-09-02\"")));
    // 12345,67 is read as the number 12345.67 under the Polish format.
    QVERIFY(sheet.contains(QStringLiteral("office:value-type=\"float\" office:value=\"12345.67\"")));
    QVERIFY(sheet.contains(QStringLiteral("office:value-type=\"float\" office:value=\"100\"")));
    // In the XML the quotes are escaped, so the description is matched with &quot;.
    QVERIFY(sheet.contains(QStringLiteral("Farby; pędzle &quot;Mistrz&quot;")));
    QVERIFY(sheet.contains(QStringLiteral("Wartość przychodu")));
    QVERIFY(sheet.contains(QStringLiteral("Środki czystości")));
}

// Generates main, which runs every slot of FilterTest.
QTEST_MAIN(FilterTest)
#include "filter_test.moc"

// From an empty ledger through the main window's commands: a KP, a cost
// document, a WB and another KP, as the register then shows them.
#include "common/entrywindows.h"
#include "common/ledgerbuilder.h"
#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "documents/memo.h"
#include "shell/docview.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include "data/dbrow.h"
#include <QTest>
#include <QToolButton>

// Holds the document-entry flow tests: each slot builds its own TestDb and EntryWindows, and each
// slot ending in _data supplies the rows its namesake runs once per row.
class FlowTest : public QObject {
    Q_OBJECT
  private slots:
    void documentsEnteredThroughTheMainWindow();
    void closingWithTypedInputAsks_data();
    void closingWithTypedInputAsks();
    void newDocumentDateTypedWhole_data();
    void newDocumentDateTypedWhole();
    void textTheDatabaseCannotStore_data();
    void textTheDatabaseCannotStore();
};

namespace {
// Runs a TMain command on the global Main and hands it, with the dialog it should open and the
// fill, to SaveThrough; the bool it returns is what the callers verify.
bool Through(void (TMain::*command)(), TEntryDialog* dialog, const std::function<void()>& fill) {
    return SaveThrough([command] { (Main->*command)(); }, dialog, fill);
}

// Writes the shown name and the id together, the same pair the category search writes on a choice;
// the name is not checked against the id here, so callers keep them matching by hand.
void Category(QLineEdit* field, int* id, int value, const QString& name) {
    field->setText(name);
    *id = value;
}
// A document of the dialog's kind that passes every check (categories
// "P1" and "K1" of AddCategories).
void FillValid(TEntryDialog* dialog) {
    // Picks the branch by comparing pointers, so the caller must pass one of the three global
    // dialogs; any other dialog falls into the WB branch.
    if (dialog == AddKp) {
        Category(AddKp->EdRodzajP, &AddKp->RodzajPId, 2, QStringLiteral("P1"));
        AddKp->EdNr->setText(QStringLiteral("7"));
        AddKp->EdWartoscP->setText(QStringLiteral("10"));
        AddKp->EdOpis->setText(QStringLiteral("Składki"));
    } else if (dialog == AddFv) {
        Category(AddFv->EdRodzaj, &AddFv->RodzajId, 2, QStringLiteral("K1"));
        AddFv->EdNr->setText(QStringLiteral("FV 1"));
        AddFv->EdWartosc->setText(QStringLiteral("10"));
        AddFv->EdOpis->setText(QStringLiteral("Czynsz"));
    } else {
        AddWb->EdNr->setText(QStringLiteral("WB 1"));
        Category(AddWb->EdRodzajP, &AddWb->RodzajPId, 2, QStringLiteral("P1"));
        AddWb->EdWartoscP->setText(QStringLiteral("10"));
        AddWb->EdOpis->setText(QStringLiteral("Wyciąg"));
    }
}
} // namespace

// Four saves in a row against one ledger: the expected register depends on their order, since
// NRDOK follows it and each remainder builds on the one before.
void FlowTest::documentsEnteredThroughTheMainWindow() {
    TestDb t;
    // Ids 2 match the ids the fills pass to Category, and 100 is the balance the remainders start
    // from; AUTOKP=1 is set while the KP fill types no number and only checks that one is already
    // there.
    t.Run({QStringLiteral("INSERT INTO PRZYCHODY (ID_PRZYCHODY,NAZWA,US) VALUES (2,'Składki','0')"),
           QStringLiteral("INSERT INTO KOSZTY (ID_KOSZTY,NAZWA,US) VALUES (2,'Czynsz','0')"),
           QStringLiteral("UPDATE STANP SET WARTOSC=100, KASAWARTOSC=100, NRK=1"),
           QStringLiteral("UPDATE PARAMETRY SET AUTOKP=1")});
    EntryWindows w(t);
    // Both the toolbar buttons and the menu actions for the three kinds must be usable before any
    // command runs.
    for (QToolButton* b : {Main->AddKpBut, Main->AddFvBut, Main->AddWbBut})
        QVERIFY(b->isEnabled());
    QVERIFY(Main->DodajKP1->isEnabled() && Main->DodajFV1->isEnabled() &&
            Main->DodajWB1->isEnabled());

    // Returns a fill for the given amount, so both KPs share one body and differ only in value.
    auto kp = [](const QString& value) {
        return [value] {
            QVERIFY(!AddKp->EdNr->text().isEmpty()); // proposed
            Category(AddKp->EdRodzajP, &AddKp->RodzajPId, 2, QStringLiteral("Składki"));
            AddKp->EdWartoscP->setText(value);
            AddKp->EdOpis->setText(QStringLiteral("Składki"));
        };
    };
    // Order matters: KP 50, cost document 30, WB 200, KP 10 become NRDOK 1 to 4 in the register
    // below.
    QVERIFY(Through(&TMain::DodajKP1Click, AddKp, kp(QStringLiteral("50"))));
    QVERIFY(Through(&TMain::DodajFV1Click, AddFv, [] {
        Category(AddFv->EdRodzaj, &AddFv->RodzajId, 2, QStringLiteral("Czynsz"));
        AddFv->EdNr->setText(QStringLiteral("FV 1"));
        AddFv->EdWartosc->setText(QStringLiteral("30"));
        AddFv->EdOpis->setText(QStringLiteral("Czynsz"));
    }));
    QVERIFY(Through(&TMain::DodajWB1Click, AddWb, [] {
        AddWb->EdNr->setText(QStringLiteral("WB 1"));
        Category(AddWb->EdRodzajP, &AddWb->RodzajPId, 2, QStringLiteral("Składki"));
        AddWb->EdWartoscP->setText(QStringLiteral("200"));
        AddWb->EdOpis->setText(QStringLiteral("Wyciąg"));
    }));
    QVERIFY(Through(&TMain::DodajKP1Click, AddKp, kp(QStringLiteral("10"))));
    // No message may appear across all four saves; on failure every shown text is printed.
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));

    QStringList shown;
    // One line per register row; a null NRRK prints as "-" so the WB's missing cash report number
    // stays visible.
    for (const DbRow& r : DocView->Qglowna->AllRows())
        shown << QStringLiteral("%1 %2 %3 RK%4 okres %5 %6")
                     .arg(r.value("NRDOK").toInt())
                     .arg(r.value("RODZAJDOK").toString(), r.value("NUMER").toString(),
                          r.value("NRRK").isNull() ? QStringLiteral("-")
                                                   : r.value("NRRK").toString())
                     .arg(r.value("OKRES").toInt())
                     .arg(r.value("POZOSTALESR").toDouble());
    // Remainders trace the amounts from the starting 100: 100+50=150, 150-30=120, 120+200=320,
    // 320+10=330, so the WB counts toward it while getting no RK. The KPs take numbers 1 and 2 and
    // the cost document is listed as KW.
    QCOMPARE(shown, QStringList({"1 KP 1 RK1 okres 1 150", "2 KW FV 1 RK1 okres 1 120",
                                 "3 WB WB 1 RK- okres 1 320", "4 KP 2 RK2 okres 1 330"}));
    // Row 3 is the fourth line, the KP saved last.
    QCOMPARE(DocView->CurrentRow(), 3);
    // The counter row with ID_SYSCOUNT 5 ends at 2, the same as the second KP's number.
    QCOMPARE(t.Value(QStringLiteral("SELECT DOCID FROM SYSCOUNT WHERE ID_SYSCOUNT='5'")).toInt(),
             2);
}

// How a dialog is closed: Esc, the window's close button, or its own
// "Zamknij" / "Wyjdź" button.
enum class CloseBy { Escape, WindowButton, OwnButton };
// Needed so CloseBy can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CloseBy)

void FlowTest::closingWithTypedInputAsks_data() {
    // Invoked by name through QMetaObject::invokeMethod, so each value must match a slot of TMain
    // exactly.
    QTest::addColumn<QString>("command"); // a TMain handler
    // Typed into EdOpis with real key events (ASCII); "" types nothing.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<CloseBy>("by");
    QTest::addColumn<bool>("yes");    // the answer to the question
    QTest::addColumn<bool>("asked");  // the question was shown
    QTest::addColumn<bool>("closed"); // the dialog closed
    // The rows show the rule: the question appears only when something was typed and the dialog is
    // closed by Esc or the window button; Yes closes, No keeps it open.
    const QString kp = QStringLiteral("DodajKP1Click");
    const QString kw = QStringLiteral("DodajFV1Click");
    const QString wb = QStringLiteral("DodajWB1Click");
    const QString fix = QStringLiteral("Popraw1Click"); // a KW loaded for a correction
    QTest::newRow("KP, Esc, nothing typed")
        << kp << "" << CloseBy::Escape << false << false << true;
    QTest::newRow("KP, Esc, typed, No")
        << kp << "Skladki" << CloseBy::Escape << false << true << false;
    QTest::newRow("KP, Esc, typed, Yes")
        << kp << "Skladki" << CloseBy::Escape << true << true << true;
    QTest::newRow("KW, close button, typed, No")
        << kw << "Czynsz" << CloseBy::WindowButton << false << true << false;
    QTest::newRow("WB, close button, typed, Yes")
        << wb << "Wyciag" << CloseBy::WindowButton << true << true << true;
    QTest::newRow("WB, close button, nothing typed")
        << wb << "" << CloseBy::WindowButton << false << false << true;
    // The dialog's own close button closes at once without asking, even with typed input.
    QTest::newRow("KP, Wyjdź, typed")
        << kp << "Skladki" << CloseBy::OwnButton << false << false << true;
    QTest::newRow("WB, Zamknij, typed")
        << wb << "Wyciag" << CloseBy::OwnButton << false << false << true;
    // A correction opens with the stored description already in EdOpis; with nothing typed it
    // closes unasked, so loaded text does not count as input.
    QTest::newRow("correction, Esc, nothing typed")
        << fix << "" << CloseBy::Escape << false << false << true;
    QTest::newRow("correction, Esc, typed, No")
        << fix << " i woda" << CloseBy::Escape << false << true << false;
}

// Every row ends with the ledger unchanged, whether the dialog closed or not and whatever the
// answer.
void FlowTest::closingWithTypedInputAsks() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(CloseBy, by);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    TestDb t;
    // The KW row with NRDOK 1 is what the correction command loads; without it that row would have
    // no document to open.
    t.Run({QStringLiteral("INSERT INTO KOSZTY (ID_KOSZTY,NAZWA,US) VALUES (2,'Czynsz','0')"),
           QStringLiteral("INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,"
                          "RODZAJDOK,NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO,NRKW) VALUES "
                          "('2026-03-02',0,30,1,2,1,2,'KW','FV 1','Czynsz',70,1,1,'Jan','1')")});
    EntryWindows w(t);
    // Snapshot taken before any command, so the final comparison covers everything the closing
    // path might write.
    const QString before = LedgerSnapshot(t.db());
    // The answer is set in advance, because the question is shown while the body is still running.
    t.ui().Answer(yes);
    bool closedNow = false;
    const bool shown = Within(
        [&] { QVERIFY(QMetaObject::invokeMethod(Main, command.toLatin1().constData())); }, nullptr,
        [&] {
            // The body finds the dialog through the active modal widget, so it relies on the
            // command having opened it modally.
            auto* dialog = qobject_cast<TEntryDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // With "" nothing is typed, which is the case where no question may be asked.
            QTest::keyClicks(dialog->findChild<TMemo*>(QStringLiteral("EdOpis")), typed);
            switch (by) {
            case CloseBy::Escape:
                QTest::keyClick(dialog->findChild<TMemo*>(QStringLiteral("EdOpis")),
                                Qt::Key_Escape);
                break;
            case CloseBy::WindowButton:
                dialog->close();
                break;
            case CloseBy::OwnButton:
                // Called by name, so every dialog must keep the slot name ZamknijButClick.
                QMetaObject::invokeMethod(dialog, "ZamknijButClick");
                break;
            }
            // Read right after the close attempt, while the dialog object still exists.
            closedNow = !dialog->isVisible();
        });
    QVERIFY(shown);
    QCOMPARE(closedNow, closed);
    const QStringList question = {QStringLiteral(
        "Wpisane dane nie zostały zapisane. Czy na pewno chcesz zamknąć okno bez zapisywania?")};
    // The exact list means the question appears at most once and no other message is shown.
    QCOMPARE(t.ui().Texts(), asked ? question : QStringList());
    if (asked) {
        QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Ostrzeżenie"));
        QVERIFY(t.ui().messages.first().question);
    }
    QCOMPARE(LedgerSnapshot(t.db()), before);
}

// Keys are day, month and year digits typed into the date field, whose day section is selected on
// opening; the saved column is whether Zapisz closes the dialog and writes.
void FlowTest::newDocumentDateTypedWhole_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("keys"); // typed into "Data rejestracji" as it opens
    QTest::addColumn<QDate>("date");   // what the field then holds
    QTest::addColumn<QString>("told"); // the one message, "" for none
    QTest::addColumn<bool>("saved");
    const QString newMonth = QStringLiteral(
        "Uwaga, dokument jest z nowego miesiąca. Czy chcesz zamknąć poprzedni miesiąc i utworzyć "
        "nowy?");
    // A later month asks the new-month question; with the answer set to Yes the save goes on.
    QTest::newRow("KP, next month") << "DodajKP1Click"
                                    << "11012027" << QDate(2027, 1, 11) << newMonth << true;
    QTest::newRow("WB, next month") << "DodajWB1Click"
                                    << "11012027" << QDate(2027, 1, 11) << newMonth << true;
    QTest::newRow("KP, same day") << "DodajKP1Click"
                                  << "11122026" << QDate(2026, 12, 11) << "" << true;
    // A month before the last document's month is refused outright with no question.
    QTest::newRow("KW, earlier month")
        << "DodajFV1Click"
        << "30112026" << QDate(2026, 11, 30)
        << "Wybrano miesiąc wcześniejszy niż z ostatniego istniejącego dokumentu, dokument nie "
           "może zostać zapisany."
        << false;
    // Within the same month, a day before the last document's 11.12.2026 is refused, and the
    // message names that date and document number 1.
    QTest::newRow("WB, earlier day of the month")
        << "DodajWB1Click"
        << "10122026" << QDate(2026, 12, 10)
        << "Data rejestracji nie może być wcześniejsza niż 11.12.2026, data dokumentu nr 1."
        << false;
}

// With the last document dated 11.12.2026, any date can be typed whole;
// the month guard and the date order refuse at "Zapisz", keeping the input.
void FlowTest::newDocumentDateTypedWhole() {
    QFETCH(QString, command);
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    QFETCH(bool, saved);
    TestDb t;
    // The categories FillValid relies on, plus the starting balance the KP needs.
    AddCategories(t, 1, 1);
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=100, KASAWARTOSC=100")});
    // The single existing document, NRDOK 1, dated 11.12.2026, is the date every row is measured
    // against.
    TestDoc last = Kp(500);
    last.date = QStringLiteral("2026-12-11");
    WriteLedger(t, {last});
    EntryWindows w(t);
    // Yes is the answer the new-month rows need to save.
    t.ui().Answer(true);
    bool closedBySave = false;
    QString focused;
    QVERIFY(Within(
        [&] { QVERIFY(QMetaObject::invokeMethod(Main, command.toLatin1().constData())); }, nullptr,
        [&] {
            auto* dialog = qobject_cast<TEntryDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The dialog opens with the focus on the date, its day selected.
            QApplication::setActiveWindow(dialog);
            QCOMPARE(QApplication::focusWidget(), dialog->EdData);
            QCOMPARE(dialog->EdData->currentSection(), QDateTimeEdit::DaySection);
            QTest::keyClicks(dialog->EdData, keys);
            QCOMPARE(dialog->EdData->date(), date);
            // Filled after the date so every other check passes and only the date decides the
            // outcome.
            FillValid(dialog);
            QMetaObject::invokeMethod(dialog, "ZapiszButClick");
            closedBySave = !dialog->isVisible();
            // Captured inside the body, while a refused dialog is still open.
            focused =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        }));
    QCOMPARE(t.ui().Texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(closedBySave, saved);
    // Counts documents rather than rows: one NRDOK can span several rows, so a save brings the
    // count from 1 to 2.
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(DISTINCT NRDOK) FROM DOKUMENT")).toInt(),
             saved ? 2 : 1);
    if (saved)
        QCOMPARE(t.Value(QStringLiteral("SELECT DATA FROM DOKUMENT WHERE NRDOK=2")).toDate(), date);
    else
        QCOMPARE(focused, QStringLiteral("EdData"));
}

// Stored holds what the column reads back after an accepted save; tab is the tab shown with a
// refusal.
void FlowTest::textTheDatabaseCannotStore_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("field"); // object name of the field typed into
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // of DOKUMENT, where the text is stored
    QTest::addColumn<QString>("stored"); // "" when refused
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("tab"); // shown with the refusal
    const QString kp = QStringLiteral("DodajKP1Click");
    const QString kw = QStringLiteral("DodajFV1Click");
    const QString wb = QStringLiteral("DodajWB1Click");
    // Curly quotes, dashes and the ellipsis are each replaced by a plain ASCII form before
    // storing.
    QTest::newRow("KP, description from a word processor")
        << kp << "EdOpis" << QStringLiteral("„Zbiórka” – wpłaty… ‚Jasia’ — klasa 3b") << "OPIS"
        << QStringLiteral("\"Zbiórka\" - wpłaty... 'Jasia' - klasa 3b") << ""
        << "";
    QTest::newRow("KW, KW number with an apostrophe")
        << kw << "EdNrKw" << QStringLiteral("7’A") << "NRKW"
        << "7'A"
        << ""
        << "";
    QTest::newRow("WB, number with a dash") << wb << "EdNr" << QStringLiteral("WB – 12") << "NUMER"
                                            << "WB - 12"
                                            << ""
                                            << "";
    // Characters with no plain replacement are refused; the message names the field label, the
    // character and its code point.
    QTest::newRow("KP, emoji in the payer")
        << kp << "EdKomu" << QStringLiteral("Jan Kowalski 😀") << "KTO"
        << ""
        << QStringLiteral("Pole „Od kogo” zawiera znak „😀” (U+1F600), którego nie można "
                          "zapisać w bazie danych. Usuń go lub zastąp innym.")
        << "KP";
    QTest::newRow("KW, euro in the description")
        << kw << "EdOpis" << QStringLiteral("Bilety 5 €") << "OPIS"
        << ""
        << QStringLiteral("Pole „Opis” zawiera znak „€” (U+20AC), którego nie można zapisać w "
                          "bazie danych. Usuń go lub zastąp innym.")
        << "Dane";
    // 119 x's plus the ellipsis make 120 characters, within the limit as typed, but the ellipsis
    // becomes three dots: 119+3 = 122 > 120, so it is refused.
    QTest::newRow("WB, ellipsis past the description's length")
        << wb << "EdOpis" << QString(119, QLatin1Char('x')) + QStringLiteral("…") << "OPIS"
        << ""
        << QStringLiteral("Pole „Opis” może mieć najwyżej 120 znaków, a po zamianie "
                          "wielokropka na trzy kropki ma 122.")
        << "";
}

// Typographic marks are stored plain; anything else ISO8859_2 lacks is
// refused before the save, naming the field and the character.
void FlowTest::textTheDatabaseCannotStore() {
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    QFETCH(QString, tab);
    TestDb t;
    AddCategories(t, 1, 1);
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=100, KASAWARTOSC=100")});
    EntryWindows w(t);
    bool closedBySave = false;
    QString focused, tabShown;
    QVERIFY(Within(
        [&] { QVERIFY(QMetaObject::invokeMethod(Main, command.toLatin1().constData())); }, nullptr,
        [&] {
            auto* dialog = qobject_cast<TEntryDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The document is made valid first, so the one overwritten field is the only thing
            // that can stop the save.
            FillValid(dialog);
            QWidget* edit = dialog->findChild<QWidget*>(field);
            // Set with setText rather than key events, so characters no keyboard produces still
            // reach the field; a widget that is not a QLineEdit is taken to be a TMemo.
            if (auto* line = qobject_cast<QLineEdit*>(edit))
                line->setText(typed);
            else
                qobject_cast<TMemo*>(edit)->setText(typed);
            QMetaObject::invokeMethod(dialog, "ZapiszButClick");
            closedBySave = !dialog->isVisible();
            // The dialog's own focus widget is read, so this works without making the dialog the
            // active window.
            focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            auto* tabs = dialog->findChild<QTabWidget*>();
            // Empty when the dialog has no QTabWidget, which the tab column also uses.
            tabShown = tabs ? tabs->tabText(tabs->currentIndex()) : QString();
        }));
    QCOMPARE(t.ui().Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(closedBySave, refusal.isEmpty());
    if (refusal.isEmpty()) {
        // On an accepted save the one stored document holds the converted text in its column.
        QCOMPARE(t.Value(QStringLiteral("SELECT %1 FROM DOKUMENT").arg(column)).toString(), stored);
        return;
    }
    // A refusal writes nothing, and the focus and current tab move to the offending field.
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(*) FROM DOKUMENT")).toInt(), 0);
    QCOMPARE(focused, field);
    QCOMPARE(tabShown, tab);
}

QTEST_MAIN(FlowTest)
#include "flow_test.moc"

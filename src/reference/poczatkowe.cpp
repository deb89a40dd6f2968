/*
 * Edits the ledger's opening values, held in the STANP row with ID_STANP '1': the total and cash
 * amounts and the starting numbers of documents, positions and cash reports. The constructor
 * builds five labelled edits with key filters. FormShow loads the row and the lock state in one
 * database action. ZapiszButClick checks the fields through CheckFields, then writes STANP and the
 * SYSCOUNT counter in a second action. The document test runs both when the dialog is shown and
 * again inside the save action, so a document entered in between still blocks the write and
 * switches the dialog to its locked state.
 */
#include "reference/poczatkowe.h"

#include "data/db.h"
#include "shell/inputfields.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Program-wide instance declared extern in the header; it starts null here.
TPoczatkowe* Poczatkowe = nullptr;

namespace {
// Shown by the LBlokada label and repeated in the refusal when a save finds documents already
// present.
const char* const kLockText = "Zapisywanie nimożliwe, ponieważ są już wprowadzone dokumenty.";
} // namespace

TPoczatkowe::TPoczatkowe(QWidget* parent)
    : TForm(parent, "Poczatkowe", QStringLiteral("Wartości początkowe"), 422, 324) {
    // Each entry holds the object name, the label text and the member pointer that receives the
    // created edit, so the loop fills EdWartoscC through EdNrRk in this order.
    const struct {
        const char* name;
        QString label;
        QLineEdit** edit;
    } fields[] = {
        {"EdWartoscC", QStringLiteral("Całkowita wartość początkowa środków"), &EdWartoscC},
        {"EdWartoscG", QStringLiteral("Wartość początkowa gotówki w kasie"), &EdWartoscG},
        {"EdNrDok", QStringLiteral("Nr początkowy dokomentów"), &EdNrDok},
        {"EdNrPoz", QStringLiteral("Nr początkowy pozycji"), &EdNrPoz},
        {"EdNrRk", QStringLiteral("Nr początkowy Raportu kasowego"), &EdNrRk},
    };
    // Rows are 36 pixels apart: edits at 20, 56, 92, 128 and 164, so the last one ends at 188,
    // above the lock label at 200.
    int top = 20;
    for (const auto& field : fields) {
        // The label starts 4 below the edit's top, which centres its 16-high box against the
        // 24-high edit.
        AddLabel(this, field.label, QRect(16, top + 4, 240, 16));
        *field.edit = AddEdit(this, field.name, QRect(262, top, 140, 24));
        // Comparing member addresses picks out the two amount edits; only these are marked as
        // amount fields, and the three counters stay plain.
        if (field.edit == &EdWartoscC || field.edit == &EdWartoscG)
            Input::MarkAmountField(*field.edit, field.label);
        top += 36;
    }
    // Word wrap lets the long lock text break over the two-line, 40-high box.
    LBlokada = AddLabel(this, QString::fromUtf8(kLockText), QRect(16, 200, 390, 40), "LBlokada");
    LBlokada->setWordWrap(true);
    LBlokada->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(8, 252, 406, 62);
    ZapiszBut =
        AddFlatButton(Panel1, "ZapiszBut", QStringLiteral("Zapisz"), QRect(182, 14, 100, 34), QStyle::SP_DialogSaveButton);
    ZamknijBut =
        AddFlatButton(Panel1, "ZamknijBut", QStringLiteral("Wyjdź"), QRect(292, 14, 100, 34), QStyle::SP_DialogCloseButton);

    // The amount edits share the amount filter and the three counters share the digit filter; each
    // lambda captures this so that the member handlers run on this dialog.
    for (QLineEdit* edit : {EdWartoscC, EdWartoscG})
        Input::AttachKeyFilter(edit,
                               [this](QLineEdit* e, QChar k) { return EdWartoscCKeyPress(e, k); });
    for (QLineEdit* edit : {EdNrDok, EdNrPoz, EdNrRk})
        Input::AttachKeyFilter(edit,
                               [this](QLineEdit* e, QChar k) { return EdNrDokKeyPress(e, k); });
    // Tab order follows the screen: the five edits from top to bottom, then Zapisz, then Wyjdź.
    QWidget::setTabOrder(EdWartoscC, EdWartoscG);
    QWidget::setTabOrder(EdWartoscG, EdNrDok);
    QWidget::setTabOrder(EdNrDok, EdNrPoz);
    QWidget::setTabOrder(EdNrPoz, EdNrRk);
    QWidget::setTabOrder(EdNrRk, ZapiszBut);
    QWidget::setTabOrder(ZapiszBut, ZamknijBut);

    connect(ZapiszBut, &QPushButton::clicked, this, &TPoczatkowe::ZapiszButClick);
    connect(ZamknijBut, &QPushButton::clicked, this, &TPoczatkowe::ZamknijButClick);
}

// Returns whatever Input::AmountKey decides; the edit is passed so that the decision can depend on
// the text already typed.
bool TPoczatkowe::EdWartoscCKeyPress(QLineEdit* sender, QChar key) {
    return Input::AmountKey(sender, key);
}

// The edit is not used; only the key decides, through Input::NumberKey.
bool TPoczatkowe::EdNrDokKeyPress(QLineEdit*, QChar key) {
    return Input::NumberKey(key);
}

// FIRST 1 limits the query to a single row, so the test reads at most one row however many
// documents exist; any row at all counts as documents present.
bool TPoczatkowe::LedgerHasDocuments() {
    return !DB->Select(QStringLiteral("SELECT FIRST 1 ID_DOKUMENT FROM DOKUMENT")).isEmpty();
}

// Showing the label and disabling Zapisz in one place keeps the two states in step.
void TPoczatkowe::SetLocked(bool locked) {
    LBlokada->setVisible(locked);
    ZapiszBut->setEnabled(!locked);
}

void TPoczatkowe::FormShow() {
    Rows rows;
    bool locked = false;
    // Both reads run in one database action, so the shown values and the lock flag come from the
    // same action.
    DB->RunAction([&] {
        rows = DB->Select(QStringLiteral("SELECT * FROM STANP WHERE ID_STANP='1'"));
        locked = LedgerHasDocuments();
    });
    // rows.value(0) gives a default DbRow when the STANP row '1' is missing, so the edits are
    // filled from that empty row instead of failing.
    const DbRow row = rows.value(0);
    // A null amount column shows as an empty edit, not as a formatted zero.
    auto amount = [&row](const char* column) {
        const QVariant v = row.value(QLatin1String(column));
        return v.isNull() ? QString() : Input::PlainAmount(v);
    };
    auto number = [&row](const char* column) {
        return row.value(QLatin1String(column)).toString();
    };
    EdWartoscC->setText(amount("WARTOSC"));
    EdWartoscG->setText(amount("KASAWARTOSC"));
    EdNrDok->setText(number("LICZNIKSTART"));
    EdNrPoz->setText(number("LICZNIKPOZ"));
    EdNrRk->setText(number("NRK"));
    SetLocked(locked);
    EdWartoscC->setFocus();
}

// Checks the fields in screen order and stops at the first problem, refusing with that edit named.
// The out-parameters are filled only as far as checking got, so callers may use them only after a
// true return.
bool TPoczatkowe::CheckFields(Money* total, Money* cash, int* nrDok, int* nrPoz, int* nrRk) {
    if (EdWartoscC->text().isEmpty()) {
        Refuse(EdWartoscC,
               QStringLiteral("Musisz wpisać wartość początkową środków lub wpisać 0."));
        return false;
    }
    if (EdWartoscG->text().isEmpty()) {
        Refuse(EdWartoscG,
               QStringLiteral("Musisz wpisać wartość początkową gotówki w kasie lub wpisać 0."));
        return false;
    }
    // A false return from ReadAmount ends the check here; no further message is given in this
    // method.
    if (!Input::ReadAmount(EdWartoscC, total) || !Input::ReadAmount(EdWartoscG, cash))
        return false;
    // The cash is part of the total, so a total of 1000.00 with cash of 1200.00 is refused, while
    // equal values pass.
    if (*cash > *total) {
        Refuse(EdWartoscC,
               QStringLiteral(
                   "Stan gotówki w kasie nie może być większy od całkowitej wartości środków."));
        return false;
    }
    const QString nrDokText =
        QStringLiteral("Musisz wpisać numer początkowy dokumentów większy od 0.");
    const QString nrPozText =
        QStringLiteral("Musisz wpisać numer początkowy pozycji większy od 1, ponieważ 1 "
                       "jest zarezerwowane dla bilansu początkowego");
    const QString nrRkText =
        QStringLiteral("Musisz wpisać numer początkowy Raportu kasowego większy od 0.");
    // Each number: empty, then not a number, then too small.
    const struct {
        QLineEdit* edit;
        int* value;
        // Positions must start at 2 or higher because the periodic report places the opening
        // balance one position before the starting number.
        int minimum;
        // The empty-field text differs from the too-small text only for positions, where it gets a
        // closing full stop.
        QString emptyText;
        QString smallText;
    } numbers[] = {
        {EdNrDok, nrDok, 1, nrDokText, nrDokText},
        {EdNrPoz, nrPoz, 2, nrPozText + QLatin1Char('.'), nrPozText},
        {EdNrRk, nrRk, 1, nrRkText, nrRkText},
    };
    // For example, EdNrPoz holding '1' passes the empty and number checks, is refused as smaller
    // than 2, and the loop stops there, leaving nrRk unread.
    for (const auto& n : numbers) {
        if (n.edit->text().isEmpty()) {
            Refuse(n.edit, n.emptyText);
            return false;
        }
        if (!Input::ReadNumber(n.edit, n.value))
            return false;
        if (*n.value < n.minimum) {
            Refuse(n.edit, n.smallText);
            return false;
        }
    }
    return true;
}

// Validation runs before any database action, so an invalid field never starts a write.
void TPoczatkowe::ZapiszButClick() {
    Money total, cash;
    int nrDok = 0, nrPoz = 0, nrRk = 0;
    if (!CheckFields(&total, &cash, &nrDok, &nrPoz, &nrRk))
        return;
    bool saved = false;
    bool locked = false;
    DB->RunAction([&] {
        // Another workstation may have entered the first document since
        // the dialog was shown: the opening values are then no longer free.
        locked = LedgerHasDocuments();
        // Returning here skips both updates and the commit.
        if (locked)
            return;
        DB->Exec(QStringLiteral("UPDATE STANP\n"
                                "SET WARTOSC=:WARTOSC, KASAWARTOSC=:KASAWARTOSC, "
                                "LICZNIKSTART=:LICZNIKSTART,LICZNIKPOZ=:LICZNIKPOZ,NRK=:NRK\n"
                                " WHERE ID_STANP='1'"),
                 {{QStringLiteral("WARTOSC"), total.ToVariant()},
                  {QStringLiteral("KASAWARTOSC"), cash.ToVariant()},
                  {QStringLiteral("LICZNIKSTART"), nrDok},
                  {QStringLiteral("LICZNIKPOZ"), nrPoz},
                  {QStringLiteral("NRK"), nrRk}});
        // The starting cash-report number is also written as DOCID of SYSCOUNT row '5', so that
        // counter follows EdNrRk.
        DB->Exec(QStringLiteral("UPDATE SYSCOUNT\nSET DOCID=:DOCID WHERE ID_SYSCOUNT='5'"),
                 {{QStringLiteral("DOCID"), nrRk}});
        // saved becomes true only when the commit reports success; on failure the dialog stays
        // open with the typed values.
        saved = DB->CommitWork();
    });
    // A lock found at save time switches the dialog to the locked state at once and explains the
    // refusal with the label's own text.
    if (locked) {
        SetLocked(true);
        Refuse(nullptr, QString::fromUtf8(kLockText));
        return;
    }
    if (!saved)
        return;
    // ReopenRegister runs only after a successful commit and before the dialog closes with accept.
    ReopenRegister();
    accept();
}

// Closes without saving; anything typed is dropped.
void TPoczatkowe::ZamknijButClick() {
    reject();
}

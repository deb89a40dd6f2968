/*
 * Runs the dialog for a cost document, which is one KW line in DOKUMENT. The constructor builds a
 * data tab and a KW tab whose save and exit buttons lead to the same slots. PrepareNewDocument
 * clears the fields and proposes the next KW number. Saving validates the fields and then either
 * inserts a new line after the funds and till checks, or updates an existing line in place.
 * TypedValues feeds both the INSERT and the UPDATE, and NrKwValue splices NULL or :NRKW into both
 * statements the same way.
 */
#include "documents/addfv.h"

#include "data/db.h"
#include "documents/controls.h"
#include "documents/memo.h"
#include "reports/vouchers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TAddFv* AddFv = nullptr;

TAddFv::TAddFv(QWidget* parent)
    : TEntryDialog(parent, "AddFv", QStringLiteral("Dodawanie kosztu"), 366, 452) {

    PageControl1 = NewPageControl();
    BuildDane();
    BuildKw();
    CheckKw = NewPrintBox("CheckKw", QStringLiteral("Drukuj KW"));
    // The voucher printer receives the number of the written document and shows its KW voucher
    // with this dialog as parent.
    VoucherPrinter = [this](int nrDok) { ShowKwVoucher(nrDok, this); };

    for (QToolButton* b : {ZapiszBut, ZapiszBut1})
        connect(b, &QToolButton::clicked, this, &TAddFv::ZapiszButClick);
    for (QToolButton* b : {ZamknijBut, ZamknijBut2})
        connect(b, &QToolButton::clicked, this, &TAddFv::ZamknijButClick);
    connect(AddRodzaj, &QToolButton::clicked, this, &TAddFv::AddRodzajClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAddFv::SpeedButton1Click);
    connect(EdWartosc, &QLineEdit::textChanged, this, &TAddFv::EdWartoscChange);

    // F9 in the category field opens the same search as the AddRodzaj button, so the category can
    // be picked without the mouse.
    OnF9(EdRodzaj, [this] { AddRodzajClick(); });
}

void TAddFv::BuildDane() {
    TabDane = new QWidget;
    TabDane->setObjectName(QStringLiteral("TabDane"));
    PageControl1->addTab(TabDane, QStringLiteral("Dane"));

    EdData = NewDateEdit(TabDane, "EdData");
    EdRodzaj = NewCategoryField(TabDane, "EdRodzaj", false);
    AddRodzaj = NewPickButton(TabDane, "AddRodzaj");
    EdNr = NewEdit(TabDane, "EdNr", 20);
    EdWartosc = NewAmountField(TabDane, "EdWartosc", QStringLiteral("Wartość rozchodu"));
    EdOpis = NewDescription(TabDane, 90);
    NewInsertBeforeBox(TabDane);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Data rejestracji")), 0, 0);
    grid->addWidget(EdData, 0, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Rodzaj kosztu")), 1, 0);
    grid->addWidget(EdRodzaj, 1, 1);
    grid->addWidget(AddRodzaj, 1, 2);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Nr faktury")), 2, 0);
    grid->addWidget(EdNr, 2, 1);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Wartość\nrozchodu")), 3, 0);
    grid->addWidget(EdWartosc, 3, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Opis")), 4, 0, Qt::AlignTop);
    grid->addWidget(EdOpis, 4, 1, 1, 2);
    grid->addWidget(CheckWstaw, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    ZapiszBut = Controls::NewFlatButton(TabDane, "ZapiszBut", QStringLiteral("Zapisz"),
                                        QStyle::SP_DialogSaveButton);
    ZamknijBut = Controls::NewFlatButton(TabDane, "ZamknijBut", QStringLiteral("Wyjdź"),
                                         QStyle::SP_DialogCloseButton);
    auto* page = new QVBoxLayout(TabDane);
    page->setContentsMargins(10, 12, 10, 6);
    page->addLayout(grid);
    page->addStretch();
    // Both tabs reserve PrintBoxRoom above their button strip, so each page leaves the same space
    // for the print box.
    page->addSpacing(PrintBoxRoom);
    page->addWidget(Controls::NewButtonStrip(TabDane, {ZapiszBut, ZamknijBut}));

    // The tab order runs through the data fields in grid order and ends at CheckWstaw.
    setTabOrder(EdData, EdRodzaj);
    setTabOrder(EdRodzaj, EdNr);
    setTabOrder(EdNr, EdWartosc);
    setTabOrder(EdWartosc, EdOpis);
    setTabOrder(EdOpis, CheckWstaw);
}

void TAddFv::BuildKw() {
    TabKw = new QWidget;
    TabKw->setObjectName(QStringLiteral("TabKw"));
    PageControl1->addTab(TabKw, QStringLiteral("KW"));

    // As long as the columns NRKW and KTO.
    EdNrKw = NewEdit(TabKw, "EdNrKw", 20);
    EdNrKw->setFixedWidth(150);
    EdKomu = new TMemo(300, TabKw);
    EdKomu->setObjectName(QStringLiteral("EdKomu"));
    EdKomu->setFixedHeight(110);
    SpeedButton1 = NewPickButton(TabKw, "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("Wybierz z listy odbiorców"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(NewLabel(TabKw, QStringLiteral("Nr KW")), 0, 0);
    grid->addWidget(EdNrKw, 0, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(TabKw, QStringLiteral("Komu")), 1, 0, Qt::AlignTop);
    grid->addWidget(EdKomu, 1, 1);
    grid->addWidget(SpeedButton1, 1, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    ZapiszBut1 = Controls::NewFlatButton(TabKw, "ZapiszBut1", QStringLiteral("Zapisz"),
                                         QStyle::SP_DialogSaveButton);
    ZamknijBut2 = Controls::NewFlatButton(TabKw, "ZamknijBut2", QStringLiteral("Wyjdź"),
                                          QStyle::SP_DialogCloseButton);
    auto* page = new QVBoxLayout(TabKw);
    page->setContentsMargins(10, 12, 10, 6);
    page->addLayout(grid);
    page->addStretch();
    page->addSpacing(PrintBoxRoom);
    page->addWidget(Controls::NewButtonStrip(TabKw, {ZapiszBut1, ZamknijBut2}));
}

// The fields are cleared before the action starts, so they are reset even when the action fails.
// Only the dates and the KW-number proposal run inside DB->RunAction, and its result is what this
// returns.
bool TAddFv::PrepareNewDocument() {
    EdRodzaj->clear();
    RodzajId = 0;
    EdNr->clear();
    EdWartosc->clear();
    EdOpis->clear();
    CheckWstaw->setChecked(false);
    CheckWstaw->setEnabled(true);
    EdKomu->clear();
    return DB->RunAction([this] {
        SetNewDocumentDates(EdData);
        // The proposal comes from the KW line with the highest NRPOZ, so it follows entry order
        // rather than KW-number order. If that number has a format ProposeNumber cannot continue,
        // the second string is its message.
        EdNrKw->setText(ProposeNumber(
            QStringLiteral(
                "SELECT FIRST 1 NRKW FROM DOKUMENT WHERE RODZAJDOK='KW' ORDER BY NRPOZ DESC"),
            QStringLiteral(
                "Nieprawidłowy format ostatniego numeru KW, nie można ustanowić kolejnego numeru "
                "automatycznie.")));
    });
}

// Every showing starts on the data tab with printing off. A KW number and payee are therefore
// demanded only when the user ticks CheckKw again.
void TAddFv::FormShow() {
    PageControl1->setCurrentWidget(TabDane);
    EdData->setFocus();
    CheckKw->setChecked(false);
}

void TAddFv::EdWartoscChange() {
    ClearIfNotAmount(EdWartosc);
}

void TAddFv::AddRodzajClick() {
    OpenCategorySearch(2);
}

void TAddFv::SpeedButton1Click() {
    OpenPayerChooser(2);
}

void TAddFv::ZamknijButClick() {
    CloseWithoutSaving();
}

// The checks run in field order, and the first failure refuses with focus on its field. The amount
// is parsed into value_ only after the emptiness check, and a parsed zero is refused. Nr KW and
// Komu are required only when the KW is to be printed. WithinLimit runs last, on the parsed value.
bool TAddFv::CheckFields() {
    if (EdRodzaj->text().isEmpty())
        return Refuse(EdRodzaj, QStringLiteral("Musisz wybrać rodzaj kosztu."));
    if (EdNr->text().isEmpty())
        return Refuse(EdNr, QStringLiteral("Musisz wpisać nr Faktury."));
    if (EdWartosc->text().isEmpty())
        return Refuse(EdWartosc, QStringLiteral("Musisz wpisać wartość rozchodu."));
    if (!ReadAmount(EdWartosc, &value_))
        return false;
    if (value_ == Money())
        return Refuse(EdWartosc, QStringLiteral("Musisz wpisać wartość rozchodu większą od 0."));
    if (EdOpis->text().isEmpty())
        return Refuse(EdOpis, QStringLiteral("Musisz wpisać opis."));
    if (CheckKw->isChecked() && EdNrKw->text().isEmpty())
        return Refuse(EdNrKw, QStringLiteral("Jeśli chcesz drukować KW, to musisz wpisać nr KW."));
    if (CheckKw->isChecked() && EdKomu->text().isEmpty())
        return Refuse(EdKomu,
                      QStringLiteral("Jeśli chcesz drukować KW, to musisz wypełnić pole Komu."));
    return WithinLimit(EdWartosc, value_);
}

void TAddFv::ZapiszButClick() {
    if (!CheckFields())
        return;
    // Length checks come after the content checks. The memo fields pass their own MaxLength, and
    // the single-line edits give no limit.
    if (!StorableFields({{EdNr, QStringLiteral("Nr faktury")},
                         {EdOpis, QStringLiteral("Opis"), EdOpis->MaxLength()},
                         {EdNrKw, QStringLiteral("Nr KW")},
                         {EdKomu, QStringLiteral("Komu"), EdKomu->MaxLength()}}))
        return;
    Save();
}

// The remaining funds (till and bank) and the cash in the till must both
// cover the cost.
TAddFv::Outcome TAddFv::SaveNewDocument(int month, int year) {
    // A failure in PrepareNextDocument leaves nothing written, and the funds checks below are
    // never reached.
    if (!DB->PrepareNextDocument(month, year))
        return Outcome::NothingWritten;
    // The overall funds must stay at or above zero after the cost. For example, LastBalance 500.00
    // and value 80.00 give 420.00, which passes, while a value of 520.00 gives -20.00 and stops.
    if (BalanceAfter() < Money())
        return StopWith(EdWartosc,
                        QStringLiteral("Zbyt duża wartość kosztów, przekracza całkowitą wartość "
                                       "posiadanych środków."));
    // CashOnHand counts only the till: the opening KASAWARTOSC plus income minus expense of every
    // non-WB line. A till holding 100.00 therefore refuses a cost of 120.00 even when the bank
    // funds would cover it.
    if (!DB->CashOnHand(value_))
        return StopWith(EdWartosc,
                        QStringLiteral("Zbyt duży rozchód, nie ma tyle gotówki w kasie."));
    WriteRow();
    // When this document carries a cash-report number above the previous one, the document counter
    // is moved up to it.
    if (DB->PreviousNrRk < DB->CurrentNrRk)
        DB->SetDocCounter(DB->CurrentNrRk);
    return Outcome::Written;
}

// The same figure is both checked in SaveNewDocument and stored as POZOSTALESR, so the stored
// balance is the one that passed the check.
Money TAddFv::BalanceAfter() const {
    return DB->LastBalance - value_;
}

// What the user typed, with the balance after the document, as the insert
// and the correction's update bind them; NRKW only when typed.
QVariantMap TAddFv::TypedValues() const {
    QVariantMap values = {
        {QStringLiteral("DATA"), EdData->date()},
        {QStringLiteral("ROZCHOD"), value_.ToVariant()},
        {QStringLiteral("RODZAJK"), RodzajId},
        {QStringLiteral("NUMER"), EdNr->text()},
        {QStringLiteral("OPIS"), EdOpis->text()},
        {QStringLiteral("POZOSTALESR"), BalanceAfter().ToVariant()},
        {QStringLiteral("KTO"), EdKomu->text()},
    };
    // NRKW is bound only when typed. Otherwise NrKwValue writes a literal NULL into the SQL, so no
    // parameter is left without a value.
    if (!EdNrKw->text().isEmpty())
        values.insert(QStringLiteral("NRKW"), EdNrKw->text());
    return values;
}

void TAddFv::WriteRow() {
    QVariantMap line = TypedValues();
    // A cost line carries only expense, so PRZYCHOD is zero. Because RODZAJDOK is 'KW' and not
    // 'WB', its ROZCHOD counts against the till in later CashOnHand checks.
    line.insert(QStringLiteral("PRZYCHOD"), 0.0);
    // The document and position numbers, the period and the cash-report number come from the state
    // that PrepareNextDocument left in DB.
    line.insert(QStringLiteral("NRDOK"), DB->NextNrDok);
    line.insert(QStringLiteral("NRPOZ"), DB->NextNrPoz);
    line.insert(QStringLiteral("RODZAJP"), 1);
    line.insert(QStringLiteral("RODZAJDOK"), QStringLiteral("KW"));
    line.insert(QStringLiteral("OKRES"), DB->CurrentOkres);
    line.insert(QStringLiteral("NRRK"), DB->CurrentNrRk);
    DB->Exec(
        QStringLiteral(
            "INSERT INTO DOKUMENT\n"
            "(DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,"
            "OKRES,NRRK,KTO,NRKW)\n"
            "VALUES (:DATA,:PRZYCHOD,:ROZCHOD,:NRDOK,:NRPOZ,:RODZAJP,:RODZAJK,:RODZAJDOK,:NUMER,"
            ":OPIS,:POZOSTALESR,:OKRES,:NRRK,:KTO,\n") +
            NrKwValue() + QStringLiteral("\n)"),
        line);
}

QString TAddFv::NrKwValue() const {
    return EdNrKw->text().isEmpty() ? QStringLiteral("NULL") : QStringLiteral(":NRKW");
}

// The inner join with KOSZTY returns rows only when RODZAJK names an existing category. ORDER BY
// ID_DOKUMENT makes the line entered first come first.
Rows TAddFv::ReadDocument(int nrDok) const {
    return DB->Select(QStringLiteral("SELECT D.*, K.NAZWA AS NAZWAK FROM DOKUMENT D, KOSZTY K\n"
                                     " WHERE D.NRDOK=:WYBOR AND D.RODZAJK=K.ID_KOSZTY"
                                     " ORDER BY D.ID_DOKUMENT"),
                      {{QStringLiteral("WYBOR"), nrDok}});
}

// The category is the line's own, taken by its key: two categories may
// share a name.
void TAddFv::LoadDocument(const Rows& rows) {
    const DbRow& row = rows.first();
    // NameText turns NAZWAK into the field text, while RodzajId takes the key itself, so saving
    // again keeps the same category even if another one has that name.
    EdRodzaj->setText(NameText(row.value(QStringLiteral("NAZWAK"))));
    RodzajId = row.value(QStringLiteral("RODZAJK")).toInt();
    EdNr->setText(row.value(QStringLiteral("NUMER")).toString());
    // The amount is shown back through AmountText, and EdWartosc's change handler then checks it
    // like typed text.
    EdWartosc->setText(AmountText(row.value(QStringLiteral("ROZCHOD")), false));
    EdOpis->setText(row.value(QStringLiteral("OPIS")).toString());
    EdNrKw->setText(row.value(QStringLiteral("NRKW")).toString());
    EdKomu->setText(row.value(QStringLiteral("KTO")).toString());
}

// The cost document keeps its line: it is updated in place, numbers,
// period and cash report untouched.
TAddFv::Outcome TAddFv::SaveCorrection() {
    // If BeginCorrection refuses, the result is Stopped and nothing is updated.
    if (!BeginCorrection())
        return Outcome::Stopped;
    QVariantMap values = TypedValues();
    // DB->NextNrDok is bound as the number of the line to update. NRDOK, NRPOZ, OKRES and NRRK are
    // not in the SET list, so they keep their values.
    values.insert(QStringLiteral("WYBOR"), DB->NextNrDok);
    DB->Exec(QStringLiteral("UPDATE DOKUMENT\n"
                            "SET DATA=:DATA,ROZCHOD=:ROZCHOD,RODZAJK=:RODZAJK,NUMER=:NUMER,\n"
                            "OPIS=:OPIS,POZOSTALESR=:POZOSTALESR,KTO=:KTO,\n") +
                 QStringLiteral("NRKW=") + NrKwValue() + QStringLiteral("\nWHERE NRDOK=:WYBOR"),
             values);
    // A changed amount alters POZOSTALESR for every later line, so the recomputation starts at
    // this document's number.
    RecomputeFrom(DB->NextNrDok);
    return Outcome::Written;
}

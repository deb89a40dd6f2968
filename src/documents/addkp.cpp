/*
 * Builds and runs the KP entry dialog, which books a cash receipt as one or two revenue lines in
 * DOKUMENT. The constructor lays out two tabs. Dane holds the date, category, amount, number and
 * description, plus an optional second category. KP holds the payer. Both tabs' save and close
 * buttons go to the same slots. A save runs CheckFields, ReadValues and StorableFields in turn,
 * sums the amounts into DocumentTotal and calls the inherited Save; SaveNewDocument and
 * WriteDocument, supplied here, both end in WriteRows. ReadDocument returns one document's lines
 * and LoadDocument refills the fields and category ids from them.
 */
#include "documents/addkp.h"

#include "data/db.h"
#include "documents/controls.h"
#include "documents/memo.h"
#include "reports/vouchers.h"
#include "shell/main.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TAddKp* AddKp = nullptr;

TAddKp::TAddKp(QWidget* parent)
    : TEntryDialog(parent, "AddKp", QStringLiteral("Dodawanie przychodu"), 758, 450) {

    // BuildDane and BuildKp create the buttons and fields that every connect below uses, so they
    // must run first.
    PageControl1 = NewPageControl();
    BuildDane();
    BuildKp();
    CheckKp = NewPrintBox("CheckKp", QStringLiteral("Drukuj KP"));
    // Given a document number, shows that KP's voucher with this dialog as its parent.
    VoucherPrinter = [this](int nrDok) { ShowKpVoucher(nrDok, this); };

    // Each tab has its own Zapisz and Wyjdź buttons, and both of a kind go to one slot, so saving
    // or closing from either tab behaves the same.
    for (QToolButton* b : {ZapiszBut, ZapiszBut1})
        connect(b, &QToolButton::clicked, this, &TAddKp::ZapiszButClick);
    for (QToolButton* b : {ZamknijBut, ZamknijBut1})
        connect(b, &QToolButton::clicked, this, &TAddKp::ZamknijButClick);
    connect(AddRodzajP, &QToolButton::clicked, this, &TAddKp::AddRodzajPClick);
    connect(AddRodzajPD, &QToolButton::clicked, this, &TAddKp::AddRodzajPDClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TAddKp::SpeedButton3Click);
    connect(EdWartoscP, &QLineEdit::textChanged, this, &TAddKp::EdWartoscPChange);
    connect(Usu1, &QAction::triggered, this, &TAddKp::Usu1Click);

    // F9 in a category field opens the same chooser as the button next to it.
    OnF9(EdRodzajP, [this] { AddRodzajPClick(); });
    OnF9(EdRodzajPD, [this] { AddRodzajPDClick(); });

    DisableSecondCategory(); // enabled by the first key accepted in EdWartoscP
}

// The first category sits in grid columns 0 to 2, a spacer column 3 of at least 30 pixels follows,
// and the second pair takes columns 4 to 6. Columns 1 and 5 share the spare width.
void TAddKp::BuildDane() {
    TabDane = new QWidget;
    TabDane->setObjectName(QStringLiteral("TabDane"));
    PageControl1->addTab(TabDane, QStringLiteral("Dane"));

    EdData = NewDateEdit(TabDane, "EdData");
    EdRodzajP = NewCategoryField(TabDane, "EdRodzajP", true);
    AddRodzajP = NewPickButton(TabDane, "AddRodzajP");
    // A key accepted in the first value enables the second category.
    EdWartoscP = NewAmountField(TabDane, "EdWartoscP", QStringLiteral("Wartość przychodu"),
                                [this] { EnableSecondCategory(); });
    EdNr = NewEdit(TabDane, "EdNr", 20);
    EdOpis = NewDescription(TabDane, 70);
    NewInsertBeforeBox(TabDane);
    Label11 = NewLabel(TabDane, QStringLiteral("Rodzaj przychodu"), "Label11");
    EdRodzajPD = NewCategoryField(TabDane, "EdRodzajPD", true);
    AddRodzajPD = NewPickButton(TabDane, "AddRodzajPD");
    Label5 = NewLabel(TabDane, QStringLiteral("Wartość przychodu"), "Label5");
    EdWartoscPD = NewAmountField(TabDane, "EdWartoscPD",
                                 QStringLiteral("Wartość przychodu (druga kategoria)"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Data rejestracji")), 0, 0);
    grid->addWidget(EdData, 0, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Rodzaj przychodu")), 1, 0);
    grid->addWidget(EdRodzajP, 1, 1);
    grid->addWidget(AddRodzajP, 1, 2);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Wartość\nprzychodu")), 2, 0);
    grid->addWidget(EdWartoscP, 2, 1, Qt::AlignLeft);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Nr KP")), 3, 0);
    grid->addWidget(EdNr, 3, 1);
    grid->addWidget(NewLabel(TabDane, QStringLiteral("Opis")), 4, 0, Qt::AlignTop);
    grid->addWidget(EdOpis, 4, 1, 1, 2);
    grid->addWidget(CheckWstaw, 5, 1, 1, 2);
    grid->setColumnMinimumWidth(3, 30);
    grid->addWidget(Label11, 1, 4);
    grid->addWidget(EdRodzajPD, 1, 5);
    grid->addWidget(AddRodzajPD, 1, 6);
    grid->addWidget(Label5, 2, 4);
    grid->addWidget(EdWartoscPD, 2, 5, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);

    ZapiszBut = Controls::NewFlatButton(TabDane, "ZapiszBut", QStringLiteral("Zapisz"),
                                        QStyle::SP_DialogSaveButton);
    ZamknijBut = Controls::NewFlatButton(TabDane, "ZamknijBut", QStringLiteral("Wyjdź"),
                                         QStyle::SP_DialogCloseButton);
    auto* page = new QVBoxLayout(TabDane);
    page->setContentsMargins(10, 12, 10, 6);
    page->addLayout(grid);
    page->addStretch();
    // PrintBoxRoom keeps free space above the button strip; the constructor creates CheckKp only
    // after both tabs exist.
    page->addSpacing(PrintBoxRoom);
    page->addWidget(Controls::NewButtonStrip(TabDane, {ZapiszBut, ZamknijBut}));

    // Tab passes through the first category's fields and CheckWstaw before it reaches the second
    // pair, which stays disabled until a key is accepted in EdWartoscP.
    setTabOrder(EdData, EdRodzajP);
    setTabOrder(EdRodzajP, EdWartoscP);
    setTabOrder(EdWartoscP, EdNr);
    setTabOrder(EdNr, EdOpis);
    setTabOrder(EdOpis, CheckWstaw);
    setTabOrder(CheckWstaw, EdRodzajPD);
    setTabOrder(EdRodzajPD, EdWartoscPD);
}

// Builds the KP tab: the payer memo EdKomu, with the SpeedButton3 chooser beside it, and this
// tab's own save and close buttons.
void TAddKp::BuildKp() {
    TabKp = new QWidget;
    TabKp->setObjectName(QStringLiteral("TabKp"));
    PageControl1->addTab(TabKp, QStringLiteral("KP"));

    EdKomu = new TMemo(300, TabKp);
    EdKomu->setObjectName(QStringLiteral("EdKomu"));
    EdKomu->setFixedSize(460, 110);
    SpeedButton3 = NewPickButton(TabKp, "SpeedButton3");
    SpeedButton3->setToolTip(QStringLiteral("Wybierz z listy wpłacających"));

    auto* row = new QHBoxLayout;
    row->addWidget(NewLabel(TabKp, QStringLiteral("Od kogo")), 0, Qt::AlignTop);
    row->addSpacing(20);
    row->addWidget(EdKomu);
    row->addWidget(SpeedButton3, 0, Qt::AlignTop);
    row->addStretch();

    ZapiszBut1 = Controls::NewFlatButton(TabKp, "ZapiszBut1", QStringLiteral("Zapisz"),
                                         QStyle::SP_DialogSaveButton);
    ZamknijBut1 = Controls::NewFlatButton(TabKp, "ZamknijBut1", QStringLiteral("Wyjdź"),
                                          QStyle::SP_DialogCloseButton);
    auto* page = new QVBoxLayout(TabKp);
    page->setContentsMargins(10, 12, 10, 6);
    page->addLayout(row);
    page->addStretch();
    page->addSpacing(PrintBoxRoom);
    page->addWidget(Controls::NewButtonStrip(TabKp, {ZapiszBut1, ZamknijBut1}));
}

// Resets the dialog for a new KP. Both categories are emptied and their ids set to 0, the payer,
// amounts and description are cleared, and CheckWstaw is unchecked and enabled. The date and the
// number are set inside DB->RunAction, whose result is returned.
bool TAddKp::PrepareNewDocument() {
    EdRodzajP->clear();
    RodzajPId = 0;
    EdRodzajPD->clear();
    RodzajPDId = 0;
    EdKomu->clear();
    EdWartoscP->clear();
    EdWartoscPD->clear();
    EdOpis->clear();
    CheckWstaw->setChecked(false);
    CheckWstaw->setEnabled(true);
    return DB->RunAction([this] {
        SetNewDocumentDates(EdData);
        // EdNr gets a proposed number only when Main exists and its AutoKp is 1. ProposeNumber
        // receives a query for the NUMER of the KP with the highest NRPOZ, plus the message to
        // show when that number has the wrong format. In every other case EdNr is left empty.
        if (Main && Main->AutoKp == 1)
            EdNr->setText(ProposeNumber(
                QStringLiteral(
                    "SELECT FIRST 1 NUMER FROM DOKUMENT WHERE RODZAJDOK='KP' ORDER BY NRPOZ DESC"),
                QStringLiteral(
                    "Nieprawidłowy format ostatniego numeru KP, nie można ustanowić kolejnego "
                    "numeru automatycznie.")));
        else
            EdNr->clear();
    });
}

// Each show starts on the Dane tab with the date focused and printing switched off. When
// Main->EntryMode is 1, the second category's text and amount are emptied too.
void TAddKp::FormShow() {
    PageControl1->setCurrentWidget(TabDane);
    EdData->setFocus();
    CheckKp->setChecked(false);
    if (Main && Main->EntryMode == 1) {
        EdRodzajPD->clear();
        EdWartoscPD->clear();
    }
}

void TAddKp::EnableSecondCategory() {
    SetEnabled({Label11, Label5, AddRodzajPD, EdRodzajPD, EdWartoscPD}, true);
}

void TAddKp::DisableSecondCategory() {
    SetEnabled({Label11, Label5, AddRodzajPD, EdRodzajPD, EdWartoscPD}, false);
}

void TAddKp::EdWartoscPChange() {
    // Runs on every text change of the first amount; ClearIfNotAmount decides from the text
    // whether to empty the field.
    ClearIfNotAmount(EdWartoscP);
}

void TAddKp::AddRodzajPClick() {
    OpenCategorySearch(1);
}

void TAddKp::AddRodzajPDClick() {
    OpenCategorySearch(7);
}

void TAddKp::SpeedButton3Click() {
    OpenPayerChooser(1);
}

// Handles the popup's delete action for whichever field the popup was opened on. A category is
// cleared together with its amount, so no amount is left without its category for CheckFields to
// refuse. On any other widget the action does nothing.
void TAddKp::Usu1Click() {
    if (PopupComponent == EdRodzajP) {
        EdRodzajP->clear();
        EdWartoscP->clear();
    } else if (PopupComponent == EdRodzajPD) {
        EdRodzajPD->clear();
        EdWartoscPD->clear();
    }
}

void TAddKp::ZamknijButClick() {
    CloseWithoutSaving();
}

// The checks run in a fixed order, and the first one that fails returns the result of Refuse,
// given the field to point at and the message. The first amount is parsed into valueP_ here, and
// ReadValues and ZapiszButClick later rely on it.
bool TAddKp::CheckFields() {
    const QString revenue = QStringLiteral("Musisz wybrać rodzaj przychodu.");
    const QString value = QStringLiteral("Musisz wpisać wartość przychodu.");
    if (EdRodzajP->text().isEmpty())
        return Refuse(EdRodzajP, revenue);
    if (EdNr->text().isEmpty())
        return Refuse(EdNr, QStringLiteral("Musisz wpisać nr KP."));
    if (EdWartoscP->text().isEmpty())
        return Refuse(EdWartoscP, value);
    // ReadAmount fails on text that is not an amount; false is then returned with no further
    // message from here.
    if (!ReadAmount(EdWartoscP, &valueP_))
        return false;
    // An amount that parses equal to a default Money() is refused with the "greater than 0"
    // message.
    if (valueP_ == Money())
        return Refuse(EdWartoscP, QStringLiteral("Musisz wpisać wartość przychodu większą od 0."));
    if (EdOpis->text().isEmpty())
        return Refuse(EdOpis, QStringLiteral("Musisz wpisać opis."));
    // The payer is required only when CheckKp asks for a printed KP.
    if (CheckKp->isChecked() && EdKomu->text().isEmpty())
        return Refuse(EdKomu,
                      QStringLiteral("Jeśli chcesz drukować KP, to musisz wypełnić pole Od kogo."));
    // These two checks make the second category and its amount all or nothing: a category without
    // an amount, or an amount without a category, is refused.
    if (!EdRodzajPD->text().isEmpty() && EdWartoscPD->text().isEmpty())
        return Refuse(EdWartoscPD, value);
    if (!EdWartoscPD->text().isEmpty() && EdRodzajPD->text().isEmpty())
        return Refuse(EdRodzajPD, revenue);
    return true;
}

// The second value is checked only by its key filter while typing; a text
// that is no amount (a lone comma, something pasted) is refused here,
// before anything is written.
bool TAddKp::ReadValues() {
    // valuePD_ is reset first, so an empty second amount, or a value left from an earlier save,
    // never reaches WriteRows or DocumentTotal.
    valuePD_ = Money();
    if (!EdWartoscPD->text().isEmpty() && !ReadAmount(EdWartoscPD, &valuePD_))
        return false;
    // Both amounts go through WithinLimit. valueP_ was set by CheckFields, so this must run after
    // it. An empty second amount is checked as Money().
    return WithinLimit(EdWartoscP, valueP_) && WithinLimit(EdWartoscPD, valuePD_);
}

// Saves only when CheckFields, ReadValues and StorableFields all pass, in that order, since
// ReadValues uses the valueP_ parsed by CheckFields. StorableFields receives the number, and also
// the description and payer with their MaxLength.
void TAddKp::ZapiszButClick() {
    if (!CheckFields() || !ReadValues())
        return;
    if (!StorableFields({{EdNr, QStringLiteral("Nr KP")},
                         {EdOpis, QStringLiteral("Opis"), EdOpis->MaxLength()},
                         {EdKomu, QStringLiteral("Od kogo"), EdKomu->MaxLength()}}))
        return;
    // DocumentTotal is the sum of both amounts; for example, 120.00 and 30.50 give 150.50. When
    // the second amount is empty, the total is the first amount alone.
    DocumentTotal = valueP_;
    if (!EdWartoscPD->text().isEmpty())
        DocumentTotal += valuePD_;
    Save();
}

TAddKp::Outcome TAddKp::SaveNewDocument(int month, int year) {
    // Nothing is written when DB->PrepareNextDocument fails.
    if (!DB->PrepareNextDocument(month, year))
        return Outcome::NothingWritten;
    WriteRows();
    // After the rows are in, when DB->PreviousNrRk is below DB->CurrentNrRk (say 4 and 5), the
    // document counter is set to CurrentNrRk (5). When the two are equal, the counter is left as
    // it is.
    if (DB->PreviousNrRk < DB->CurrentNrRk)
        DB->SetDocCounter(DB->CurrentNrRk);
    return Outcome::Written;
}

void TAddKp::WriteRows() {
    // One parameter map serves both lines. Both therefore share DATA, NRDOK, NRPOZ, NUMER, OPIS,
    // OKRES and NRRK, and both carry ROZCHOD 0 and RODZAJK 1. POZOSTALESR is a running balance:
    // with DB->LastBalance 1000, a first amount of 100 and a second of 50, the first line stores
    // 1100.
    QVariantMap line = {
        {QStringLiteral("DATA"), EdData->date()},
        {QStringLiteral("PRZYCHOD"), valueP_.ToVariant()},
        {QStringLiteral("ROZCHOD"), 0.0},
        {QStringLiteral("NRDOK"), DB->NextNrDok},
        {QStringLiteral("NRPOZ"), DB->NextNrPoz},
        {QStringLiteral("RODZAJP"), RodzajPId},
        {QStringLiteral("RODZAJK"), 1},
        {QStringLiteral("RODZAJDOK"), QStringLiteral("KP")},
        {QStringLiteral("NUMER"), EdNr->text()},
        {QStringLiteral("OPIS"), EdOpis->text()},
        {QStringLiteral("POZOSTALESR"), (DB->LastBalance + valueP_).ToVariant()},
        {QStringLiteral("OKRES"), DB->CurrentOkres},
        {QStringLiteral("NRRK"), DB->CurrentNrRk},
        {QStringLiteral("KTO"), EdKomu->text()},
    };
    DB->Exec(
        QStringLiteral(
            "INSERT INTO DOKUMENT\n"
            "(DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,"
            "OKRES,NRRK,KTO)\n"
            "VALUES (:DATA,:PRZYCHOD,:ROZCHOD,:NRDOK,:NRPOZ,:RODZAJP,:RODZAJK,:RODZAJDOK,:NUMER,"
            ":OPIS,:POZOSTALESR,:OKRES,:NRRK,:KTO)"),
        line);
    // The second line is written only when a second category was given, and CheckFields then
    // guarantees its amount as well.
    if (EdRodzajPD->text().isEmpty())
        return;
    // The second INSERT lists no KTO column, so the payer is dropped from the map and kept only on
    // the first line.
    line.remove(QStringLiteral("KTO"));
    line[QStringLiteral("PRZYCHOD")] = valuePD_.ToVariant();
    line[QStringLiteral("RODZAJP")] = RodzajPDId;
    // The second line's balance is LastBalance plus DocumentTotal; in the example above that gives
    // 1150.
    line[QStringLiteral("POZOSTALESR")] = (DB->LastBalance + DocumentTotal).ToVariant();
    DB->Exec(
        QStringLiteral(
            "INSERT INTO DOKUMENT\n"
            "(DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,"
            "OKRES,NRRK)\n"
            "VALUES (:DATA,:PRZYCHOD,:ROZCHOD,:NRDOK,:NRPOZ,:RODZAJP,:RODZAJK,:RODZAJDOK,:NUMER,"
            ":OPIS,:POZOSTALESR,:OKRES,:NRRK)"),
        line);
}

Rows TAddKp::ReadDocument(int nrDok) const {
    // Reads every line with the given NRDOK in ID_DOKUMENT order, joined to PRZYCHODY for the
    // category name NAZWAP. The join leaves out any line whose RODZAJP has no row in PRZYCHODY.
    return DB->Select(QStringLiteral("SELECT D.*, P.NAZWA as NAZWAP FROM DOKUMENT D, PRZYCHODY P\n"
                                     " WHERE D.NRDOK=:WYBOR AND D.RODZAJP=P.ID_PRZYCHODY"
                                     " ORDER BY D.ID_DOKUMENT"),
                      {{QStringLiteral("WYBOR"), nrDok}});
}

// A KP of two lines opens with its second category; a cancelled one with
// an empty amount.
void TAddKp::LoadDocument(const Rows& rows) {
    // rows must not be empty. The number, description and payer come from the first line only.
    const DbRow& first = rows.first();
    EdNr->setText(first.value(QStringLiteral("NUMER")).toString());
    EdOpis->setText(first.value(QStringLiteral("OPIS")).toString());
    EdKomu->setText(first.value(QStringLiteral("KTO")).toString());
    auto load = [](const DbRow& row, QLineEdit* name, QLineEdit* value, int* id) {
        name->setText(NameText(row.value(QStringLiteral("NAZWAP"))));
        value->setText(AmountText(row.value(QStringLiteral("PRZYCHOD")), true));
        *id = row.value(QStringLiteral("RODZAJP")).toInt();
    };
    load(first, EdRodzajP, EdWartoscP, &RodzajPId);
    // Exactly two rows fill the second category. Any other count loads as a one-line KP, with the
    // second pair emptied, its id set to 0 and its fields disabled.
    if (rows.size() == 2) {
        load(rows.last(), EdRodzajPD, EdWartoscPD, &RodzajPDId);
        EnableSecondCategory();
        return;
    }
    EdRodzajPD->clear();
    EdWartoscPD->clear();
    RodzajPDId = 0;
    DisableSecondCategory();
}

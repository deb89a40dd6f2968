/*
 * Builds and runs the WB entry dialog, a statement that books revenue and cost pairs into
 * DOKUMENT. BuildPair creates four category-and-amount frames: first and second revenue on the
 * left, first and second cost on the right. The second frames stay disabled until a key is
 * accepted in the matching first amount. CategoryFields and AmountFields list their fields in the
 * same order, K, P, KD, PD, and several methods index one list by a position found in the other.
 * CheckZero switches to a zero statement with placeholder categories of id 1 and amounts of 0. A
 * save computes DocumentTotal, and SaveNewDocument refuses a total that would leave
 * DB->LastBalance below Money().
 */
#include "documents/addwb.h"

#include "data/db.h"
#include "documents/controls.h"
#include "documents/memo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TAddWb* AddWb = nullptr;

namespace {
// Fonts are values in Qt, so the font is copied, changed and set back; only the italic flag
// changes.
void SetItalic(QWidget* w, bool italic) {
    QFont f = w->font();
    f.setItalic(italic);
    w->setFont(f);
}
} // namespace

TAddWb::TAddWb(QWidget* parent)
    : TEntryDialog(parent, "AddWb", QStringLiteral("Dodawanie WB"), 660, 400) {

    EdData = NewDateEdit(this, "EdData");
    EdNr = NewEdit(this, "EdNr", 20);
    EdNr->setFixedWidth(160);
    auto* top = new QHBoxLayout;
    top->addWidget(NewLabel(this, QStringLiteral("Data rejestracji")));
    top->addWidget(EdData);
    top->addSpacing(30);
    top->addWidget(NewLabel(this, QStringLiteral("Nr WB")));
    top->addWidget(EdNr);
    top->addStretch();

    // second receives the labels of each second pair. Both BuildPair calls reuse it, so its
    // entries are copied out right after each call, before the next call overwrites them.
    QLabel* second[2];
    // A key accepted in the first amount of a side enables its second pair.
    QFrame* firstRevenue =
        BuildPair(QStringLiteral("Rodzaj przychodu"), QStringLiteral("Wartość przychodu"),
                  EdRodzajP, AddRodzajP, EdWartoscP, nullptr, [this] { EnableSecondRevenue(); });
    Panel1 = BuildPair(QStringLiteral("Rodzaj przychodu"), QStringLiteral("Wartość przychodu"),
                       EdRodzajPD, AddRodzajPD, EdWartoscPD, second, {});
    LabelRodzajPD = second[0];
    LabelWartoscPD = second[1];
    QFrame* firstCost =
        BuildPair(QStringLiteral("Rodzaj kosztu"), QStringLiteral("Wartość kosztu"), EdRodzajK,
                  AddRodzajK, EdWartoscK, nullptr, [this] { EnableSecondCost(); });
    Panel2 = BuildPair(QStringLiteral("Rodzaj kosztu"), QStringLiteral("Wartość kosztu"),
                       EdRodzajKD, AddRodzajKD, EdWartoscKD, second, {});
    LabelRodzajKD = second[0];
    LabelWartoscKD = second[1];
    // BuildPair creates its widgets with empty object names, so the names are given here once all
    // four frames exist.
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    const QList<std::pair<QLineEdit*, const char*>> names = {
        {EdRodzajP, "EdRodzajP"},     {EdWartoscP, "EdWartoscP"},  {EdRodzajPD, "EdRodzajPD"},
        {EdWartoscPD, "EdWartoscPD"}, {EdRodzajK, "EdRodzajK"},    {EdWartoscK, "EdWartoscK"},
        {EdRodzajKD, "EdRodzajKD"},   {EdWartoscKD, "EdWartoscKD"}};
    for (const auto& [edit, name] : names)
        edit->setObjectName(QLatin1String(name));
    AddRodzajP->setObjectName(QStringLiteral("AddRodzajP"));
    AddRodzajPD->setObjectName(QStringLiteral("AddRodzajPD"));
    AddRodzajK->setObjectName(QStringLiteral("AddRodzajK"));
    AddRodzajKD->setObjectName(QStringLiteral("AddRodzajKD"));

    auto* revenue = new QVBoxLayout;
    revenue->addWidget(firstRevenue);
    revenue->addWidget(Panel1);
    auto* cost = new QVBoxLayout;
    cost->addWidget(firstCost);
    cost->addWidget(Panel2);
    auto* sides = new QHBoxLayout;
    sides->addLayout(revenue);
    sides->addSpacing(12);
    sides->addLayout(cost);

    CheckZero = new QCheckBox(QStringLiteral("WB \"zero\""), this);
    CheckZero->setObjectName(QStringLiteral("CheckZero"));
    CheckZero->setLayoutDirection(Qt::RightToLeft); // the text stands left of the box
    QFont bold = CheckZero->font();
    bold.setBold(true);
    CheckZero->setFont(bold);
    CheckZero->setStyleSheet(QStringLiteral("QCheckBox { color: #d00000; }"));
    EdOpis = NewDescription(this, 54);
    NewInsertBeforeBox(this);
    auto* description = new QHBoxLayout;
    description->addWidget(NewLabel(this, QStringLiteral("Opis")), 0, Qt::AlignTop);
    description->addWidget(EdOpis, 1);

    ZapiszBut = Controls::NewFlatButton(this, "ZapiszBut", QStringLiteral("Zapisz"),
                                        QStyle::SP_DialogSaveButton);
    ZamknijBut = Controls::NewFlatButton(this, "ZamknijBut", QStringLiteral("Zamknij"),
                                         QStyle::SP_DialogCloseButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 6);
    column->addLayout(top);
    column->addSpacing(6);
    column->addLayout(sides);
    column->addWidget(CheckZero, 0, Qt::AlignAbsolute | Qt::AlignLeft);
    column->addLayout(description);
    column->addWidget(CheckWstaw);
    column->addStretch();
    column->addWidget(Controls::NewButtonStrip(this, {ZapiszBut, ZamknijBut}));

    // Tab walks the revenue side before the cost side, and each first pair before its second. It
    // then moves to the zero box, the description and CheckWstaw.
    setTabOrder(EdData, EdNr);
    setTabOrder(EdNr, EdRodzajP);
    setTabOrder(EdRodzajP, EdWartoscP);
    setTabOrder(EdWartoscP, EdRodzajPD);
    setTabOrder(EdRodzajPD, EdWartoscPD);
    setTabOrder(EdWartoscPD, EdRodzajK);
    setTabOrder(EdRodzajK, EdWartoscK);
    setTabOrder(EdWartoscK, EdRodzajKD);
    setTabOrder(EdRodzajKD, EdWartoscKD);
    setTabOrder(EdWartoscKD, CheckZero);
    setTabOrder(CheckZero, EdOpis);
    setTabOrder(EdOpis, CheckWstaw);

    connect(ZapiszBut, &QToolButton::clicked, this, &TAddWb::ZapiszButClick);
    connect(ZamknijBut, &QToolButton::clicked, this, &TAddWb::ZamknijButClick);
    connect(AddRodzajK, &QToolButton::clicked, this, &TAddWb::AddRodzajKClick);
    connect(AddRodzajP, &QToolButton::clicked, this, &TAddWb::AddRodzajPClick);
    connect(AddRodzajKD, &QToolButton::clicked, this, &TAddWb::AddRodzajKDClick);
    connect(AddRodzajPD, &QToolButton::clicked, this, &TAddWb::AddRodzajPDClick);
    connect(EdWartoscK, &QLineEdit::textChanged, this, &TAddWb::EdWartoscKChange);
    connect(EdWartoscP, &QLineEdit::textChanged, this, &TAddWb::EdWartoscPChange);
    connect(EdWartoscKD, &QLineEdit::textChanged, this, &TAddWb::EdWartoscKDChange);
    connect(EdRodzajPD, &QLineEdit::textChanged, this, &TAddWb::EdRodzajPDChange);
    connect(CheckZero, &QCheckBox::toggled, this, &TAddWb::CheckZeroClick);
    connect(Usu1, &QAction::triggered, this, &TAddWb::Usu1Click);

    // F9 in a category field opens the same chooser as its button.
    OnF9(EdRodzajK, [this] { AddRodzajKClick(); });
    OnF9(EdRodzajP, [this] { AddRodzajPClick(); });
    OnF9(EdRodzajKD, [this] { AddRodzajKDClick(); });
    OnF9(EdRodzajPD, [this] { AddRodzajPDClick(); });

    // Both second pairs start disabled, just as after PrepareNewDocument.
    DisableSecondCost();
    DisableSecondRevenue();
}

// One category with its chooser button and its amount. labels, when given,
// receives the two labels; onAmountKey runs for every key the amount takes.
QFrame* TAddWb::BuildPair(const QString& category, const QString& amount, QLineEdit*& edRodzaj,
                          QToolButton*& add, QLineEdit*& edWartosc, QLabel** labels,
                          const std::function<void()>& onAmountKey) {
    // edRodzaj, add and edWartosc are reference out-parameters, so the caller's members point at
    // the new widgets on return. When given, labels must have room for two entries.
    auto* frame = new QFrame(this);
    QLabel* categoryLabel = NewLabel(frame, category);
    QLabel* amountLabel = NewLabel(frame, amount);
    edRodzaj = NewCategoryField(frame, "", true);
    add = NewPickButton(frame, "");
    edWartosc = NewAmountField(frame, "", amount, onAmountKey);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(6);
    grid->addWidget(categoryLabel, 0, 0);
    grid->addWidget(edRodzaj, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(amountLabel, 1, 0);
    grid->addWidget(edWartosc, 1, 1, Qt::AlignLeft);
    // Every frame gets the same 105-pixel minimum label column, so the stacked frames line up
    // their fields.
    grid->setColumnMinimumWidth(0, 105);
    grid->setColumnStretch(1, 1);
    if (labels) {
        labels[0] = categoryLabel;
        labels[1] = amountLabel;
    }
    return frame;
}

// The order K, P, KD, PD must match AmountFields, because Usu1Click and ReadValues pair entries by
// index. For example, index 2 pairs EdRodzajKD with EdWartoscKD.
QList<QLineEdit*> TAddWb::CategoryFields() const {
    return {EdRodzajK, EdRodzajP, EdRodzajKD, EdRodzajPD};
}
QList<QLineEdit*> TAddWb::AmountFields() const {
    return {EdWartoscK, EdWartoscP, EdWartoscKD, EdWartoscPD};
}

// Empties all eight fields and zeroes the four ids, disables both second pairs, unchecks the zero
// box and resets CheckWstaw. Only the date is set inside DB->RunAction, whose result is returned;
// no number is proposed for a WB.
bool TAddWb::PrepareNewDocument() {
    for (QLineEdit* field : CategoryFields() + AmountFields())
        field->clear();
    RodzajKId = RodzajPId = RodzajKDId = RodzajPDId = 0;
    DisableSecondCost();
    DisableSecondRevenue();
    CheckZero->setChecked(false);
    EdOpis->clear();
    CheckWstaw->setChecked(false);
    CheckWstaw->setEnabled(true);
    return DB->RunAction([this] { SetNewDocumentDates(EdData); });
}

void TAddWb::FormShow() {
    // Only the focus is set on each show; the fields keep whatever PrepareNewDocument or
    // LoadDocument left.
    EdData->setFocus();
}

void TAddWb::EnableSecondCost() {
    SetEnabled({LabelRodzajKD, LabelWartoscKD, AddRodzajKD, EdRodzajKD, EdWartoscKD}, true);
}
void TAddWb::DisableSecondCost() {
    SetEnabled({LabelRodzajKD, LabelWartoscKD, AddRodzajKD, EdRodzajKD, EdWartoscKD}, false);
}
void TAddWb::EnableSecondRevenue() {
    SetEnabled({LabelRodzajPD, LabelWartoscPD, AddRodzajPD, EdRodzajPD, EdWartoscPD}, true);
}
void TAddWb::DisableSecondRevenue() {
    SetEnabled({LabelRodzajPD, LabelWartoscPD, AddRodzajPD, EdRodzajPD, EdWartoscPD}, false);
}

void TAddWb::EdWartoscKChange() {
    ClearIfNotAmount(EdWartoscK);
}
void TAddWb::EdWartoscPChange() {
    ClearIfNotAmount(EdWartoscP);
}
void TAddWb::EdWartoscKDChange() {
    ClearIfNotAmount(EdWartoscKD);
}
// The second revenue amount is looked at when its category changes.
void TAddWb::EdRodzajPDChange() {
    ClearIfNotAmount(EdWartoscPD);
}

void TAddWb::AddRodzajKClick() {
    OpenCategorySearch(3);
}
void TAddWb::AddRodzajPClick() {
    OpenCategorySearch(4);
}
void TAddWb::AddRodzajKDClick() {
    OpenCategorySearch(5);
}
void TAddWb::AddRodzajPDClick() {
    OpenCategorySearch(6);
}

// The zero statement moves no money: every pair shows "no category" and 0.
void TAddWb::CheckZeroClick() {
    // Runs on every toggle, including the ones that the setChecked calls in PrepareNewDocument and
    // LoadDocument cause.
    const bool zero = CheckZero->isChecked();
    for (QLineEdit* field : CategoryFields() + AmountFields())
        SetItalic(field, zero);
    for (QLineEdit* field : {EdRodzajK, EdRodzajKD})
        field->setText(zero ? QStringLiteral("Bez kosztu") : QString());
    for (QLineEdit* field : {EdRodzajP, EdRodzajPD})
        field->setText(zero ? QStringLiteral("Bez przychodu") : QString());
    // Amounts are disabled while zero is on and re-enabled when it goes off. The second pairs are
    // then disabled again below, so only the first pairs stay editable.
    for (QLineEdit* field : AmountFields()) {
        field->setText(zero ? QStringLiteral("0") : QString());
        field->setEnabled(!zero);
    }
    // All four ids become 1 for a zero statement, the same id WriteRows stores for an empty side.
    // They return to 0 when the box is unchecked.
    const int id = zero ? 1 : 0;
    RodzajKId = RodzajPId = RodzajKDId = RodzajPDId = id;
    SetEnabled({AddRodzajK, AddRodzajP, AddRodzajKD, AddRodzajPD}, !zero);
    if (!zero) {
        DisableSecondCost();
        DisableSecondRevenue();
    }
}

void TAddWb::Usu1Click() {
    // The popup's field is looked up among the category fields, and the amount at the same index
    // is cleared with it; for example, EdRodzajPD at index 3 clears EdWartoscPD. A popup on any
    // other widget gives -1, and the method returns with nothing changed.
    const QList<QLineEdit*> categories = CategoryFields();
    const int pair = categories.indexOf(PopupComponent);
    if (pair < 0)
        return;
    categories.at(pair)->clear();
    AmountFields().at(pair)->clear();
}

void TAddWb::ZamknijButClick() {
    CloseWithoutSaving();
}

// The number is checked first. Unless the zero box is checked, at least one of the first cost and
// first revenue is then required, and each pair, in K, P, KD, PD order, must have both category
// and amount or neither. The first failure is refused. A zero statement skips these checks because
// its fields hold placeholders, but the description is required in both modes.
bool TAddWb::CheckFields() {
    const QString cost = QStringLiteral("Musisz wybrać rodzaj kosztu.");
    const QString costValue = QStringLiteral("Musisz wpisać wartość kosztu.");
    const QString revenue = QStringLiteral("Musisz wybrać rodzaj przychodu.");
    const QString revenueValue = QStringLiteral("Musisz wpisać wartość przychodu.");
    if (EdNr->text().isEmpty())
        return Refuse(EdNr, QStringLiteral("Musisz wpisać nr WB."));
    if (!CheckZero->isChecked()) {
        if (EdRodzajK->text().isEmpty() && EdRodzajP->text().isEmpty())
            return Refuse(EdRodzajK, QStringLiteral("Musisz wybrać rodzaj kosztu lub przychodu."));
        // The struct holds references to the message strings above, which live until the method
        // returns.
        const struct {
            QLineEdit* category;
            QLineEdit* amount;
            const QString& chooseText;
            const QString& typeText;
        } pairs[] = {{EdRodzajK, EdWartoscK, cost, costValue},
                     {EdRodzajP, EdWartoscP, revenue, revenueValue},
                     {EdRodzajKD, EdWartoscKD, cost, costValue},
                     {EdRodzajPD, EdWartoscPD, revenue, revenueValue}};
        for (const auto& p : pairs) {
            if (!p.category->text().isEmpty() && p.amount->text().isEmpty())
                return Refuse(p.amount, p.typeText);
            if (!p.amount->text().isEmpty() && p.category->text().isEmpty())
                return Refuse(p.category, p.chooseText);
        }
    }
    if (EdOpis->text().isEmpty())
        return Refuse(EdOpis, QStringLiteral("Musisz wpisać opis."));
    return true;
}

// Amounts are checked only by their key filters while typing; a text that
// is no amount is refused here, before anything is written.
bool TAddWb::ReadValues() {
    // values follows the AmountFields order, so values[i] receives the parse of fields[i]. Each is
    // reset to Money() first, so an empty field contributes Money() and no earlier value survives.
    // A non-empty field must both parse and pass WithinLimit.
    Money* values[] = {&valueK_, &valueP_, &valueKD_, &valuePD_};
    const QList<QLineEdit*> fields = AmountFields();
    for (int i = 0; i < fields.size(); ++i) {
        *values[i] = Money();
        if (!fields.at(i)->text().isEmpty() &&
            (!ReadAmount(fields.at(i), values[i]) || !WithinLimit(fields.at(i), *values[i])))
            return false;
    }
    return true;
}

void TAddWb::ZapiszButClick() {
    if (!CheckFields() || !ReadValues())
        return;
    if (!StorableFields({{EdNr, QStringLiteral("Nr WB")},
                         {EdOpis, QStringLiteral("Opis"), EdOpis->MaxLength()}}))
        return;
    // DocumentTotal is revenue minus cost over both lines: P 500, K 200, PD 0 and KD 50 give 250.
    // A negative total is allowed at this point and is checked against the balance in
    // SaveNewDocument.
    DocumentTotal = valueP_ - valueK_ + valuePD_ - valueKD_;

    Save();
}

TAddWb::Outcome TAddWb::SaveNewDocument(int month, int year) {
    if (!DB->PrepareNextDocument(month, year))
        return Outcome::NothingWritten;
    // This check runs only after PrepareNextDocument succeeds. A balance of 100 with a total of
    // −250 gives −150, so StopWith's outcome is returned, pointing at the first cost, and nothing
    // is written.
    if (DB->LastBalance + DocumentTotal < Money())
        return StopWith(EdWartoscK,
                        QStringLiteral("Zbyt duża wartość kosztów, przekracza całkowitą wartość "
                                       "posiadanych środków."));
    WriteRows();
    return Outcome::Written;
}

// Copies the shared fields and adds one line's revenue and cost with their ids; the WB insert has
// no NRRK or KTO column.
void TAddWb::WriteRow(const QVariantMap& common, Money revenue, int revenueId, Money cost,
                      int costId) {
    QVariantMap line = common;
    line.insert(QStringLiteral("PRZYCHOD"), revenue.ToVariant());
    line.insert(QStringLiteral("RODZAJP"), revenueId);
    line.insert(QStringLiteral("ROZCHOD"), cost.ToVariant());
    line.insert(QStringLiteral("RODZAJK"), costId);
    DB->Exec(
        QStringLiteral(
            "INSERT INTO DOKUMENT\n"
            "(DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,"
            "OKRES)\n"
            "VALUES (:DATA,:PRZYCHOD,:ROZCHOD,:NRDOK,:NRPOZ,:RODZAJP,:RODZAJK,:RODZAJDOK,:NUMER,"
            ":OPIS,:POZOSTALESR,:OKRES)"),
        line);
}

// Every line carries the balance after the whole statement.
void TAddWb::WriteRows() {
    // POZOSTALESR is DB->LastBalance plus DocumentTotal for a normal statement, e.g. 1000 + 250 =
    // 1250 on each line. For a zero statement it is DB->LastBalance unchanged.
    const QVariantMap common = {
        {QStringLiteral("DATA"), EdData->date()},
        {QStringLiteral("NRDOK"), DB->NextNrDok},
        {QStringLiteral("NRPOZ"), DB->NextNrPoz},
        {QStringLiteral("RODZAJDOK"), QStringLiteral("WB")},
        {QStringLiteral("NUMER"), EdNr->text()},
        {QStringLiteral("OPIS"), EdOpis->text()},
        {QStringLiteral("POZOSTALESR"),
         (CheckZero->isChecked() ? DB->LastBalance : DB->LastBalance + DocumentTotal).ToVariant()},
        {QStringLiteral("OKRES"), DB->CurrentOkres},
    };
    // A zero statement writes one line with Money() on both sides and id 1 for both categories,
    // whatever the disabled fields hold.
    if (CheckZero->isChecked()) {
        WriteRow(common, Money(), 1, Money(), 1);
        return;
    }
    // A side whose category is empty books Money() under id 1, so every line carries both RODZAJP
    // and RODZAJK. For a filled category, CheckFields has already ensured an amount.
    auto writePair = [&](QLineEdit* revenue, Money revenueValue, int revenueId, QLineEdit* cost,
                         Money costValue, int costId) {
        const bool withRevenue = !revenue->text().isEmpty();
        const bool withCost = !cost->text().isEmpty();
        WriteRow(common, withRevenue ? revenueValue : Money(), withRevenue ? revenueId : 1,
                 withCost ? costValue : Money(), withCost ? costId : 1);
    };
    writePair(EdRodzajP, valueP_, RodzajPId, EdRodzajK, valueK_, RodzajKId);
    // The first line is always written, even when only its revenue or only its cost is set. The
    // second line is written when either second category is filled.
    if (!EdRodzajKD->text().isEmpty() || !EdRodzajPD->text().isEmpty())
        writePair(EdRodzajPD, valuePD_, RodzajPDId, EdRodzajKD, valueKD_, RodzajKDId);
}

bool TAddWb::PrepareInsertBefore(int nrDok) {
    // The base preparation runs first, and its failure is passed on. On success the number is
    // emptied, so the inserted statement needs its own number, which CheckFields then requires.
    if (!TEntryDialog::PrepareInsertBefore(nrDok))
        return false;
    EdNr->clear();
    return true;
}

Rows TAddWb::ReadDocument(int nrDok) const {
    // Joins each line to both PRZYCHODY and KOSZTY for NAZWAP and NAZWAK. A line comes back only
    // if its RODZAJP and its RODZAJK both match a row, so the id stored for an empty side has to
    // exist in both tables.
    return DB->Select(
        QStringLiteral("SELECT DOKUMENT.*, PRZYCHODY.NAZWA as NAZWAP, KOSZTY.NAZWA AS NAZWAK FROM "
                       "DOKUMENT, PRZYCHODY, KOSZTY\n"
                       " WHERE NRDOK=:WYBOR AND DOKUMENT.RODZAJP=PRZYCHODY.ID_PRZYCHODY AND "
                       "DOKUMENT.RODZAJK=KOSZTY.ID_KOSZTY ORDER BY DOKUMENT.ID_DOKUMENT"),
        {{QStringLiteral("WYBOR"), nrDok}});
}

// A side that books nothing shows the placeholder category with an empty
// amount.
void TAddWb::LoadPairs(const DbRow& row, QLineEdit* revenue, QLineEdit* revenueValue,
                       int* revenueId, QLineEdit* cost, QLineEdit* costValue, int* costId) {
    // The given pointers receive the ids. The first line fills P and K, the second PD and KD.
    revenue->setText(NameText(row.value(QStringLiteral("NAZWAP"))));
    revenueValue->setText(AmountText(row.value(QStringLiteral("PRZYCHOD")), true));
    *revenueId = row.value(QStringLiteral("RODZAJP")).toInt();
    cost->setText(NameText(row.value(QStringLiteral("NAZWAK"))));
    costValue->setText(AmountText(row.value(QStringLiteral("ROZCHOD")), true));
    *costId = row.value(QStringLiteral("RODZAJK")).toInt();
}

// A WB of two lines opens with both second pairs; a zero WB in the zero
// statement. Whatever the last use left, the zero statement is left first.
void TAddWb::LoadDocument(const Rows& rows) {
    // rows must not be empty, and any count other than 2 loads as a one-line WB.
    EdNr->setText(rows.first().value(QStringLiteral("NUMER")).toString());
    EdOpis->setText(rows.first().value(QStringLiteral("OPIS")).toString());
    // When the box was checked, unchecking it runs CheckZeroClick, which empties every field and
    // sets the ids to 0. It must therefore come before LoadPairs, or it would wipe what was
    // loaded.
    CheckZero->setChecked(false);
    LoadPairs(rows.first(), EdRodzajP, EdWartoscP, &RodzajPId, EdRodzajK, EdWartoscK, &RodzajKId);
    if (rows.size() == 2) {
        LoadPairs(rows.last(), EdRodzajPD, EdWartoscPD, &RodzajPDId, EdRodzajKD, EdWartoscKD,
                  &RodzajKDId);
        EnableSecondCost();
        EnableSecondRevenue();
        return;
    }
    for (QLineEdit* field : {EdRodzajKD, EdWartoscKD, EdRodzajPD, EdWartoscPD})
        field->clear();
    RodzajKDId = RodzajPDId = 0;
    DisableSecondCost();
    DisableSecondRevenue();
    // A single line with both ids equal to 1 is taken as a zero statement. Checking the box runs
    // CheckZeroClick, which replaces the loaded texts with the placeholders and 0.
    if (RodzajKId == 1 && RodzajPId == 1)
        CheckZero->setChecked(true);
}

// Changes inside the ledger made through the entry dialogs: a document placed
// before the selected one, and a document corrected in place. Both run as
// the one action of the dialog's save (TEntryDialog::Save), which takes
// nothing from them unless all of it commits.
#include "documents/entrydialog.h"

#include "data/polish.h"
#include "shell/docview.h"
#include "shell/main.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {

const char* const kChoose = "Musisz wybrać pozycję.";

QDate DateOfDocument(int nrDok) {
    return DB
        ->Scalar(QStringLiteral("SELECT DATA FROM DOKUMENT WHERE NRDOK=:WYBOR"),
                 {{QStringLiteral("WYBOR"), nrDok}})
        .toDate();
}

int StanpValue(const char* column) {
    return DB->Scalar(QStringLiteral("SELECT %1 AS NR FROM STANP").arg(QLatin1String(column)))
        .toInt();
}

} // namespace

// --- openers ---------------------------------------------------------------

// Today, kept between the document before the selected one and the
// selected one itself, where the new document goes.
bool TEntryDialog::PrepareInsertBefore(int nrDok) {
    if (Main)
        Main->EntryMode = 1;
    DB->NextNrDok = nrDok;
    if (!PrepareNewDocument())
        return false;
    const bool read = DB->RunAction([&] {
        const QDate before = DateOfDocument(nrDok - 1);
        const QDate selected = DateOfDocument(nrDok);
        QDate proposal = QDate::currentDate();
        if (selected.isValid() && proposal > selected)
            proposal = selected;
        if (before.isValid() && proposal < before)
            proposal = before;
        ShowDate(EdData, proposal);
        RememberShown(nrDok);
    });
    if (!read)
        return false;
    CheckWstaw->setChecked(true);
    return true;
}

bool TEntryDialog::PrepareCorrection(int nrDok) {
    if (Main)
        Main->EntryMode = 2;
    CheckWstaw->setChecked(false);
    CheckWstaw->setEnabled(false);
    Rows rows;
    const bool read = DB->RunAction([&] {
        rows = ReadDocument(nrDok);
        RememberShown(nrDok);
    });
    if (!read)
        return false;
    const bool sameKind =
        !rows.isEmpty() &&
        rows.first().value(QStringLiteral("RODZAJDOK")).toString().trimmed() == Kind();
    if (!sameKind) {
        shownNrDok_ = 0;
        DB->Ui().Show(QStringLiteral("Błąd"), TDocView::StaleSelectionText(), MsgIcon::Exclamation);
        return false;
    }
    correctedNrDok_ = nrDok;
    // The document's own date, whatever its neighbours' dates are.
    correctedDate_ = rows.first().value(QStringLiteral("DATA")).toDate();
    ShowDate(EdData, correctedDate_);
    LoadDocument(rows);
    return true;
}

QString TEntryDialog::AmountText(const QVariant& value, bool emptyWhenZero) {
    const Money m = Money::FromVariant(value);
    if (emptyWhenZero && !(m > Money()))
        return QString();
    return m.Text();
}

QString TEntryDialog::NameText(const QVariant& value) {
    return value.toString().trimmed();
}

// --- the saves --------------------------------------------------------------

bool TEntryDialog::ReadPlaced(int nrDok, Placed* placed) {
    const Rows rows =
        DB->Select(QStringLiteral("SELECT COUNT(*),MAX(NRPOZ),MAX(RODZAJDOK),MAX(OKRES),MAX(NRRK),"
                                  "SUM(PRZYCHOD),SUM(ROZCHOD),MAX(POZOSTALESR) FROM DOKUMENT "
                                  "WHERE NRDOK=:WYBOR"),
                   {{QStringLiteral("WYBOR"), nrDok}});
    const DbRow& r = rows.first();
    if (r.value(0).toInt() == 0)
        return false;
    placed->nrPoz = r.value(1).toInt();
    placed->kind = r.value(2).toString().trimmed();
    placed->isWb = placed->kind == QLatin1String("WB");
    placed->okres = r.value(3).toInt();
    placed->nrRk = r.value(4).toInt();
    placed->fundsBefore = Money::FromVariant(r.value(7)) + Money::FromVariant(r.value(6)) -
                          Money::FromVariant(r.value(5));
    return true;
}

void TEntryDialog::RecomputeFrom(int nrDok) {
    DB->RecomputeBalances(nrDok - 1 > 0 ? nrDok - 1 : nrDok, 1);
}

TEntryDialog::Outcome TEntryDialog::SaveInsertBefore() {
    const int s = DocView ? DocView->SelectedNrDok() : 0;
    if (s <= 0)
        return StopWith(CheckWstaw, QString::fromUtf8(kChoose));
    DB->LockLedger();
    Placed selected;
    // Ticked by hand in a new document's dialog, the box has no opener's
    // reading: the register's line is what the user chose.
    const bool asShown = shownNrDok_ == s ? StillAsShown(s) : DocView->SelectedIsStill(s);
    if (!asShown || !ReadPlaced(s, &selected))
        return StopStale(CheckWstaw);
    if (!DateBetweenNeighbours(s))
        return Outcome::Stopped;
    DB->NextNrDok = s;
    DB->NextNrPoz = selected.nrPoz;
    DB->LastBalance =
        s == 1 ? Money::FromVariant(DB->Scalar(QStringLiteral("SELECT WARTOSC AS NR FROM STANP")))
               : selected.fundsBefore;
    DB->CurrentOkres = selected.okres;
    DB->CurrentNrRk = selected.nrRk;
    DB->ShiftNumbers(s - 1, 1);
    if (selected.isWb)
        TakeCashReportBeforeWb(s);
    WriteDocument();
    RecomputeFrom(s);
    DB->CurrentNrRk = DB->Scalar(QStringLiteral("SELECT MAX(NRRK) AS NR FROM DOKUMENT")).toInt();
    DB->SetDocCounter(DB->CurrentNrRk);
    return Outcome::Written;
}

// A WB belongs to no cash report, so the new document continues the cash
// report of the last KP or KW before it; past WBs that report has ended and
// the next one begins. With none before, the new document opens the first
// cash report and every later one moves on by one.
void TEntryDialog::TakeCashReportBeforeWb(int nrDok) {
    for (int m = nrDok - 1;; --m) {
        const Rows rows = DB->Select(
            QStringLiteral("SELECT NRDOK,NRPOZ,RODZAJDOK,OKRES,NRRK,POZOSTALESR FROM DOKUMENT"
                           " WHERE NRDOK=:WYBOR ORDER BY NRDOK"),
            {{QStringLiteral("WYBOR"), m}});
        if (rows.isEmpty()) {
            DB->PropagateCashReport(nrDok, 1);
            DB->CurrentNrRk = StanpValue("NRK");
            return;
        }
        if (rows.first().value(QStringLiteral("RODZAJDOK")).toString().trimmed() ==
            QLatin1String("WB"))
            continue;
        const DbRow& last = rows.last();
        DB->CurrentOkres = last.value(QStringLiteral("OKRES")).toInt();
        DB->CurrentNrRk = last.value(QStringLiteral("NRRK")).toInt() + (m == nrDok - 1 ? 0 : 1);
        return;
    }
}

bool TEntryDialog::BeginCorrection() {
    DB->LockLedger();
    Placed corrected;
    // Another workstation may have cancelled, corrected, renumbered or
    // deleted the document while the dialog was open.
    if (!StillAsShown(correctedNrDok_) || !ReadPlaced(correctedNrDok_, &corrected) ||
        corrected.kind != Kind()) {
        StopStale(EdData);
        return false;
    }
    // A date left as it was is kept as it was.
    if (EdData->date() != correctedDate_ && !DateBetweenNeighbours(correctedNrDok_))
        return false;
    DB->NextNrDok = correctedNrDok_;
    DB->NextNrPoz = corrected.nrPoz;
    DB->CurrentOkres = corrected.okres;
    DB->CurrentNrRk = corrected.nrRk;
    DB->LastBalance = corrected.fundsBefore;
    return true;
}

// --- changes made elsewhere meanwhile ------------------------------------------

QStringList TEntryDialog::DocumentState(int nrDok) {
    QStringList state;
    const Rows rows = DB->Select(
        QStringLiteral("SELECT * FROM DOKUMENT WHERE NRDOK=:WYBOR ORDER BY ID_DOKUMENT"),
        {{QStringLiteral("WYBOR"), nrDok}});
    for (const DbRow& row : rows) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
        state << values.join(QLatin1Char('|'));
    }
    return state;
}

void TEntryDialog::RememberShown(int nrDok) {
    shownNrDok_ = nrDok;
    shownState_ = DocumentState(nrDok);
}

bool TEntryDialog::StillAsShown(int nrDok) const {
    return shownNrDok_ == nrDok && !shownState_.isEmpty() && DocumentState(nrDok) == shownState_;
}

// --- dates -------------------------------------------------------------------

namespace {
QString DateLimitText(bool earlier, const QDate& limit, int nrDok) {
    return QStringLiteral("Data rejestracji nie może być %1 niż %2, data dokumentu nr %3.")
        .arg(earlier ? QStringLiteral("wcześniejsza") : QStringLiteral("późniejsza"),
             Polish::Date(limit))
        .arg(nrDok);
}
} // namespace

bool TEntryDialog::DateFollowsLedger() {
    const Rows rows =
        DB->Select(QStringLiteral("SELECT FIRST 1 DATA,NRDOK FROM DOKUMENT ORDER BY NRPOZ DESC"));
    const QDate date = EdData->date();
    if (rows.isEmpty() || !(date < rows.first().value(0).toDate()))
        return true;
    const QDate last = rows.first().value(0).toDate();
    if (date.year() * 12 + date.month() < last.year() * 12 + last.month())
        StopWith(EdData, QStringLiteral("Wybrano miesiąc wcześniejszy niż z ostatniego "
                                        "istniejącego dokumentu, dokument nie może zostać "
                                        "zapisany."));
    else
        StopWith(EdData, DateLimitText(true, last, rows.first().value(1).toInt()));
    return false;
}

bool TEntryDialog::DateBetweenNeighbours(int nrDok) {
    const QDate date = EdData->date();
    const QDate before = DateOfDocument(nrDok - 1);
    if (before.isValid() && date < before) {
        StopWith(EdData, DateLimitText(true, before, nrDok - 1));
        return false;
    }
    const QDate after = DateOfDocument(nrDok + 1);
    if (after.isValid() && date > after) {
        StopWith(EdData, DateLimitText(false, after, nrDok + 1));
        return false;
    }
    return true;
}

TEntryDialog::Outcome TEntryDialog::SaveCorrection() {
    if (!BeginCorrection())
        return Outcome::Stopped;
    DB->Exec(QStringLiteral("DELETE FROM DOKUMENT\nWHERE NRDOK=:WYBOR"),
             {{QStringLiteral("WYBOR"), DB->NextNrDok}});
    WriteDocument();
    RecomputeFrom(DB->NextNrDok);
    return Outcome::Written;
}

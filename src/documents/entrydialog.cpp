/*
 * Provides what the KP, cost-document and WB dialogs share: widget factories, key filters,
 * refusals of field checks, openers' date and number proposals, and the wrapping of a save in one
 * database action. Save picks a branch from TMain::EntryMode and CheckWstaw, and RunSave runs it
 * inside DB->RunAction with its commit. A refusal recorded by StopWith is shown only after the
 * action ends, and the register is then reloaded in whole or from the saved document on. The
 * snapshot of every field taken when the dialog is shown is compared again on Esc, so unsaved
 * input is asked about. The opener's reading of a document is dropped when the dialog is hidden.
 */
#include "documents/entrydialog.h"

#include "data/db.h"
#include "data/dberror.h"
#include "data/polish.h"
#include "documents/controls.h"
#include "documents/memo.h"
#include "documents/szukajf.h"
#include "documents/wyborkto.h"
#include "shell/docview.h"
#include "shell/inputfields.h"
#include "shell/main.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

TEntryDialog::TEntryDialog(QWidget* parent, const char* name, const QString& caption, int width,
                           int height)
    : TForm(parent, name, caption, width, height) {}

void TEntryDialog::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    PlacePrintBox();
    // Only a show from show()/exec() takes a new snapshot; a spontaneous one (the window system
    // restoring a minimised window) keeps the old snapshot, so input typed before is still counted
    // as typed.
    if (!event->spontaneous())
        shownWith_ = FieldStates();
}

void TEntryDialog::hideEvent(QHideEvent* event) {
    TForm::hideEvent(event);
    // What an opener read belongs to that showing only.
    if (!event->spontaneous()) {
        shownNrDok_ = 0;
        shownState_.clear();
    }
}

// Lists are compared position by position, so the order (line edits, memos, check boxes, each in
// findChildren order) must be the same on both calls. Text typed and then put back as it was
// counts as no input.
QStringList TEntryDialog::FieldStates() const {
    QStringList states;
    // The date picker's own edit is among the line edits.
    for (const QLineEdit* edit : findChildren<QLineEdit*>())
        states << edit->text();
    for (const TMemo* memo : findChildren<TMemo*>())
        states << memo->text();
    for (const QCheckBox* box : findChildren<QCheckBox*>())
        states << QString::number(box->isChecked());
    return states;
}

bool TEntryDialog::HasTypedInput() const {
    return FieldStates() != shownWith_;
}

void TEntryDialog::reject() {
    // A hidden dialog, or one with nothing changed, closes without asking; answering no to the
    // question keeps it open with its input.
    if (isVisible() && HasTypedInput() &&
        !DB->Ui().Ask(QStringLiteral("Ostrzeżenie"),
                      QStringLiteral("Wpisane dane nie zostały zapisane. Czy na pewno chcesz "
                                     "zamknąć okno bez zapisywania?")))
        return;
    QDialog::reject();
}

void TEntryDialog::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    PlacePrintBox();
}

QTabWidget* TEntryDialog::NewPageControl() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(tabs_);
    // Each change of tab moves the print box to the new page's button strip.
    connect(tabs_, &QTabWidget::currentChanged, this, &TEntryDialog::PlacePrintBox);
    return tabs_;
}

QCheckBox* TEntryDialog::NewPrintBox(const char* name, const QString& caption) {
    printBox_ = new QCheckBox(caption, this);
    printBox_->setObjectName(QLatin1String(name));
    return printBox_;
}

TMemo* TEntryDialog::NewDescription(QWidget* parent, int height) {
    auto* memo = new TMemo(120, parent);
    memo->setObjectName(QStringLiteral("EdOpis"));
    memo->setFixedHeight(height);
    return memo;
}

void TEntryDialog::NewInsertBeforeBox(QWidget* parent) {
    CheckWstaw = new QCheckBox(QStringLiteral("Wstaw przed zaznaczonym dokumentem"), parent);
    CheckWstaw->setObjectName(QStringLiteral("CheckWstaw"));
}

void TEntryDialog::PlacePrintBox() {
    if (!printBox_ || !tabs_)
        return;
    // Only a frame that is a direct child of the current page and carries Controls::StripName()
    // counts; a page without one leaves the box where it was.
    const auto* strip = tabs_->currentWidget()->findChild<QFrame*>(Controls::StripName(),
                                                                   Qt::FindDirectChildrenOnly);
    if (!strip)
        return;
    const QPoint at = strip->mapTo(this, QPoint(0, 0));
    printBox_->adjustSize();
    // Example: a strip at (4, 300) in dialog coordinates and a box 20 high put the box at (12,
    // 276), 4 pixels above the strip; raise() keeps it drawn over the page.
    printBox_->move(at.x() + 8, at.y() - printBox_->height() - 4);
    printBox_->raise();
}

void TEntryDialog::OpenCategorySearch(int target) {
    // The target is set before the modal search opens, so that search knows which field to fill;
    // without SzukajF nothing opens.
    if (Main)
        Main->SearchTarget = target;
    if (SzukajF)
        SzukajF->exec();
}

void TEntryDialog::OpenPayerChooser(int target) {
    if (!WyborKto)
        return;
    WyborKto->Target = target;
    WyborKto->exec();
}

void TEntryDialog::OnF9(QWidget* field, std::function<void()> open) {
    // A second call for the same field replaces its action in the hash.
    f9_.insert(field, std::move(open));
    field->installEventFilter(this);
}

bool TEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto it = f9_.constFind(watched);
        // Acting on release and ignoring auto-repeat opens the list once per press, even when F9
        // is held down.
        if (it != f9_.constEnd() && key->key() == Qt::Key_F9 && !key->isAutoRepeat())
            (*it)();
    }
    return TForm::eventFilter(watched, event);
}

bool TEntryDialog::RefuseTyping() {
    DB->Ui().Show(QStringLiteral("Błąd"),
                  QStringLiteral("Nie można tu nic wpisywać ręcznie, należy wybrać z listy."),
                  MsgIcon::Exclamation);
    return false;
}

void TEntryDialog::ClearIfNotAmount(QLineEdit* field) {
    if (!field->text().isEmpty() && !Input::IsAmountPrefix(field->text()))
        field->setText(QString());
}

QLabel* TEntryDialog::NewLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

QDateEdit* TEntryDialog::NewDateEdit(QWidget* parent, const char* name) {
    auto* date = new QDateEdit(parent);
    date->setObjectName(QLatin1String(name));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setFixedWidth(110);
    return date;
}

QLineEdit* TEntryDialog::NewEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* TEntryDialog::NewAmountField(QWidget* parent, const char* name, const QString& label,
                                        std::function<void()> onAccepted) {
    QLineEdit* edit = NewEdit(parent, name);
    edit->setFixedWidth(120);
    Input::MarkAmountField(edit, label);
    // onAccepted runs only for a key that Input::AmountKey let through; a refused key returns
    // false and is dropped.
    Input::AttachKeyFilter(edit, [onAccepted](QLineEdit* field, QChar key) {
        if (!Input::AmountKey(field, key))
            return false;
        if (onAccepted)
            onAccepted();
        return true;
    });
    return edit;
}

QLineEdit* TEntryDialog::NewCategoryField(QWidget* parent, const char* name, bool withPopup) {
    QLineEdit* edit = NewEdit(parent, name);
    edit->setReadOnly(true);
    Input::AttachKeyFilter(edit, [](QLineEdit*, QChar) { return RefuseTyping(); });
    if (!withPopup)
        return edit;
    // One menu serves every category field of the dialog and is made on the first field that asks
    // for it.
    if (!PopupMenu1) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        Usu1 = PopupMenu1->addAction(QStringLiteral("Usuń"));
        Usu1->setObjectName(QStringLiteral("Usu1"));
    }
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
        // The menu itself does not tell which field it was opened on, so the field is recorded
        // here before the menu pops up.
        PopupComponent = edit;
        PopupMenu1->popup(edit->mapToGlobal(pos));
    });
    return edit;
}

QToolButton* TEntryDialog::NewPickButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(QStringLiteral("Wybierz z listy (F9)"));
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TEntryDialog::SetEnabled(const QList<QWidget*>& widgets, bool enabled) {
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

bool TEntryDialog::Refuse(QWidget* field, const QString& text) {
    // Bring forward the tab holding the field.
    for (QWidget* w = field; w && w != this; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs)
            tabs->setCurrentWidget(w);
    }
    TForm::Refuse(field, text);
    return false;
}

bool TEntryDialog::ReadAmount(QLineEdit* field, Money* value) {
    const QString why = Input::AmountProblem(field, value);
    // An empty problem text means the field holds a valid amount (or nothing); otherwise Refuse
    // shows the text and gives false.
    return why.isEmpty() || Refuse(field, why);
}

bool TEntryDialog::WithinLimit(QLineEdit* field, Money value) {
    if (value.WithinLimit())
        return true;
    return Refuse(field, Input::TooLargeText(field));
}

bool TEntryDialog::StorableFields(const QList<StorableText::Field>& fields) {
    return StorableText::MakeStorable(
        fields, [this](QWidget* field, const QString& text) { Refuse(field, text); });
}

void TEntryDialog::SetNewDocumentDates(QDateEdit* date) {
    const QDate today = QDate::currentDate();
    // The last ledger line is the one with the highest NRPOZ. Example: today 10.03 and that line
    // dated 15.03 gives 15.03; a line dated 01.03, or an empty ledger (an invalid date), gives
    // today.
    const QDate last =
        DB->Scalar(QStringLiteral("SELECT FIRST 1 DATA FROM DOKUMENT ORDER BY NRPOZ DESC"))
            .toDate();
    ShowDate(date, last.isValid() && last > today ? last : today);
}

void TEntryDialog::ShowDate(QDateEdit* date, const QDate& shown) {
    const QDate today = QDate::currentDate();
    // No neighbour's date bounds the field: Qt would hold a date being typed
    // (11 01 2027 after 11.12.2026) at the bound and the rest of the keys
    // would go elsewhere.
    date->setDateRange(qMin(today.addDays(-10000), shown), qMax(today.addDays(10000), shown));
    date->setDate(shown);
}

QString TEntryDialog::ProposeNumber(const QString& sql, const QString& warning) {
    const Rows rows = DB->Select(sql);
    if (rows.isEmpty())
        return QStringLiteral("1");
    bool whole = false;
    // Only the first column of the first row is read, so the query must return the last number
    // first. Example: "41" gives "42"; "41a" or the largest qlonglong gives the warning and "".
    const qlonglong last = rows.first().value(0).toString().toLongLong(&whole);
    if (whole && last < std::numeric_limits<qlonglong>::max())
        return QString::number(last + 1);
    DB->Ui().Show(QStringLiteral("Ostrzeżenie"), warning, MsgIcon::Exclamation);
    return QString();
}

void TEntryDialog::Save() {
    const QDate date = EdData->date();
    // Without Main, or in EntryMode 1, the document is new; any other mode saves a correction.
    const bool newDocument = !Main || Main->EntryMode == 1;
    const Outcome outcome = RunSave([&] {
        if (!newDocument)
            return SaveCorrection();
        if (CheckWstaw->isChecked())
            return SaveInsertBefore();
        if (!DateFollowsLedger())
            return Outcome::Stopped;
        return SaveNewDocument(date.month(), date.year());
    });
    // NothingWritten still reaches accept() and closes the dialog, but prints nothing.
    if (outcome == Outcome::Stopped)
        return; // nothing kept; the input stays for another try
    if (outcome == Outcome::Written && printBox_ && printBox_->isChecked() && VoucherPrinter)
        PrintVoucher();
    accept();
}

// The document is committed before its voucher is read: a voucher that
// cannot be read or shown (the connection dropped) is told, and the
// program goes on with the document saved.
void TEntryDialog::PrintVoucher() {
    QString failure;
    try {
        // The voucher is asked for with DB->NextNrDok, the document the branch wrote.
        VoucherPrinter(DB->NextNrDok);
        return;
    } catch (const DbError& e) {
        failure = e.UserMessage();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // The rollback ends only the work the voucher's reads left open; the document was committed
    // inside RunSave before this call.
    DB->RollbackWork();
    DB->Ui().Show(QStringLiteral("Błąd"),
                  QStringLiteral("Dokument nr %1 został zapisany, ale nie udało się przygotować "
                                 "jego wydruku.\n%2")
                      .arg(DB->NextNrDok)
                      .arg(failure),
                  MsgIcon::Error);
}

TEntryDialog::Outcome TEntryDialog::RunSave(const std::function<Outcome()>& branch) {
    // The stop record and the stale flag are cleared before each save, so a refusal from an
    // earlier try is not shown again.
    stopField_ = nullptr;
    stopText_.clear();
    stale_ = false;
    Outcome outcome = Outcome::Stopped;
    const bool ok = DB->RunAction([&] {
        DB->PreviousNrRk = 0;
        outcome = branch();
        // A failed commit is treated like a refusal: nothing is kept and the dialog stays open.
        if (outcome == Outcome::Written && !DB->CommitWork())
            outcome = Outcome::Stopped;
    });
    if (!ok)
        outcome = Outcome::Stopped;
    // The refusal is shown once the action has ended, so the message box never waits inside the
    // transaction or the ledger lock.
    if (stopField_)
        Refuse(stopField_, stopText_);
    // A stale selection reads the whole register again; every save changes
    // the ledger from the saved document on only.
    if (stale_ && DocView)
        DocView->Reload();
    else if (outcome != Outcome::Stopped && DocView)
        DocView->ReloadFrom(DB->NextNrDok);
    return outcome;
}

TEntryDialog::Outcome TEntryDialog::StopWith(QWidget* field, const QString& text) {
    // Only the last stop is kept; a later StopWith in the same branch replaces the field and the
    // text.
    stopField_ = field;
    stopText_ = text;
    return Outcome::Stopped;
}

TEntryDialog::Outcome TEntryDialog::StopStale(QWidget* field) {
    // The flag makes RunSave read the whole register again rather than reload it from the saved
    // document on.
    stale_ = true;
    return StopWith(field, TDocView::StaleSelectionText());
}

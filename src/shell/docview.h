#pragma once
#include "data/money.h"
#include "data/db.h"
#include "shell/filterbar.h"
#include "shell/registermodel.h"

#include <QWidget>
#include <functional>
#include <limits>

class QMenu;
class QAction;
class QLabel;
class QShortcut;
class TFilterBar;
class QTableView;
class TEntryDialog;

// The register window: one line per document of the ledger. Its current
// line is the selected document of every command acting on the ledger.
class TDocView : public QWidget {
    Q_OBJECT
public:
    explicit TDocView(QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    RegisterModel* Qglowna = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Dodaj1 = nullptr;
    QAction* Wstawprzed1 = nullptr;
    QAction* Dodaj2 = nullptr;
    QAction* Wstawprzed2 = nullptr;
    QAction* Dodaj3 = nullptr;
    QAction* Wstawprzed3 = nullptr;
    QAction* Popraw1 = nullptr;
    QAction* Usu1 = nullptr;
    QAction* Anuluj1 = nullptr;
    // Above the register when shown: narrows the register down; under it
    // the number and sums of the lines shown.
    TFilterBar* FilterBar = nullptr;
    QLabel* SumyLabel = nullptr;

    Money PriorBalance;
    int Bookmark = -1; // row of the register saved by correct and cancel

    // Reads the whole register again; moves to the last line, or to the
    // given row.
    void Reload(int row = -1);
    // After an action that changed documents nrDok and later (and nothing
    // before them): reads only those again, and whatever another
    // workstation added at the end; moves to the last line or the given row.
    void ReloadFrom(int nrDok, int row = -1);
    // The start-up reads the end of the ledger first and the rest once the
    // window shows; this reads the rest now if it is still to come.
    void CompleteLoad();
    bool LoadPending() const { return restPending_; }
    // The connection is lost: the register shows nothing until it is read
    // again (FormShow).
    void Empty();
    // Shows the filter bar with the cursor in its text; hiding it shows
    // every document again, still on the selected one.
    void ShowFilter();
    void HideFilter();
    bool FilterShown() const { return filterShown_; }
    // The lines shown, with their titles, to a CSV file; false when it
    // cannot be written.
    bool ExportCsv(const QString& path);
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The selected document's line; empty when the register is empty.
    DbRow Selected() const;
    // A value of the selected line; 0 / empty when the register is empty.
    QVariant Field(const char* name) const;
    int SelectedNrDok() const { return Field("NRDOK").toInt(); }
    void ReadLastBalance();
    // False, with "Musisz wybrać pozycję.", when no document is selected.
    bool RequireSelection();
    // Whether document n in the ledger is still the one the selected line
    // shows: another workstation may have renumbered the ledger since the
    // register was read. Run it inside the action. Throws DbError.
    bool SelectedIsStill(int n) const;
    // The refusal when it is not.
    static QString StaleSelectionText();
    // Runs body as one action on document n, after taking the ledger lock
    // and making sure n is still the selected document; otherwise nothing is
    // written and the user is told.
    void RunOnSelected(int n, const std::function<void()>& body);

public slots:
    void FormShow();
    void FormResize();
    void Dodaj1Click();
    void Dodaj2Click();
    void Dodaj3Click();
    void Wstawprzed1Click();
    void Wstawprzed2Click();
    void Wstawprzed3Click();
    void Popraw1Click();
    void Usu1Click();
    void Anuluj1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void BuildPopupMenu();
    void KeepCurrentLineSelected();
    void CancelRows(int n, const QString& kind);
    void OpenInsertBefore(TEntryDialog* dialog);
    void MoveTo(int row);
    void BuildFilterBar();
    void ApplyFilter();
    void ShowFigures();
    // Reads again, inside the action, which documents from number `from` on
    // have a line in the chosen category.
    void ReadCategoryDocs(int from = std::numeric_limits<int>::min());
    // The periods and cash reports offered, and the categories when asked.
    void RefreshChoices(bool categoriesToo);

    bool restPending_ = false;
    bool filterShown_ = false;
    CategoryChoice category_;
    QSet<int> categoryDocs_;
    QVector<CategoryChoice> categories_;
    QShortcut* hideFilterKey_ = nullptr;
};

extern TDocView* DocView;

/*
 * Declares the KP dialog on top of TEntryDialog. The widgets are public pointers that stay null
 * until the constructor builds the tabs and connects the slots. The overrides hook the dialog into
 * the base class's new-document, save and load steps, and WriteDocument delegates to WriteRows.
 * The parsed amounts stay private and are filled during a save.
 */
#pragma once
#include "documents/entrydialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TMemo;

// The KP dialog: a cash receipt of one or two revenue lines.
class TAddKp : public TEntryDialog {
    Q_OBJECT
  public:
    explicit TAddKp(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabDane = nullptr;
    QWidget* TabKp = nullptr;
    QLineEdit* EdRodzajP = nullptr;
    QToolButton* AddRodzajP = nullptr;
    QLineEdit* EdWartoscP = nullptr;
    QLineEdit* EdNr = nullptr;
    TMemo* EdOpis = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* EdRodzajPD = nullptr;
    QToolButton* AddRodzajPD = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EdWartoscPD = nullptr;
    TMemo* EdKomu = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QCheckBox* CheckKp = nullptr;
    QToolButton* ZapiszBut = nullptr;
    QToolButton* ZamknijBut = nullptr;
    QToolButton* ZapiszBut1 = nullptr;
    QToolButton* ZamknijBut1 = nullptr;

    // Ids stored in RODZAJP for the first and second line. They are 0 after PrepareNewDocument and
    // are taken from RODZAJP by LoadDocument.
    int RodzajPId = 0;
    int RodzajPDId = 0;
    // Sum of both parsed amounts. ZapiszButClick sets it, and WriteRows uses it for the second
    // line's balance.
    Money DocumentTotal;

    bool PrepareNewDocument() override;
    void EnableSecondCategory();
    void DisableSecondCategory();
    // Inserts the one or two lines of the KP in the running action.
    void WriteRows();

  public slots:
    void FormShow() override;
    void AddRodzajPClick();
    void AddRodzajPDClick();
    void EdWartoscPChange();
    void SpeedButton3Click();
    void ZapiszButClick();
    void ZamknijButClick();
    void Usu1Click();

  private:
    void BuildDane();
    void BuildKp();
    bool CheckFields();
    bool ReadValues();
    Outcome SaveNewDocument(int month, int year) override;
    QString Kind() const override { return QStringLiteral("KP"); }
    void WriteDocument() override { WriteRows(); }
    Rows ReadDocument(int nrDok) const override;
    void LoadDocument(const Rows& rows) override;

    Money valueP_;  // EdWartoscP as parsed
    Money valuePD_; // EdWartoscPD as parsed, when not empty
};

extern TAddKp* AddKp;

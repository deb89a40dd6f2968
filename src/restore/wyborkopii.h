#pragma once
#include "data/credentials.h"
#include "restore/dearchiwizacja.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;
class QTreeWidget;

// The copies found in Kopia/, newest first, with the date each was made and
// the number of documents it holds, read from the copy itself (restored
// into a temporary file one after another while the list is shown). The
// newest copy, ORVA.GBK, is chosen at first.
class TWyborKopii : public QDialog {
    Q_OBJECT
  public:
    TWyborKopii(const QString& programDir, const DbAccount& account, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QTreeWidget* ListaKopii = nullptr;
    QPushButton* DearchiwizujBut = nullptr;
    QPushButton* AnulujBut = nullptr;

    ChosenCopy Chosen() const;
    bool Empty() const { return copies_.isEmpty(); }
    // Reads every copy's document count that is still missing.
    void CountAll();

  public slots:
    void DearchiwizujButClick();
    void AnulujButClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CountNext();
    void CountRow(int row);
    QString programDir_;
    DbAccount account_;
    QVector<ChosenCopy> copies_;
    int counted_ = 0;
};

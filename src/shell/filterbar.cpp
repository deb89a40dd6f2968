/*
 * Builds the register's filter bar and turns what is chosen in it into a RegisterFilter and a
 * CategoryChoice. The search field and the four combo boxes each emit Changed when edited; every
 * combo opens with an "all" entry whose data is 0. FillChoices fills the period, cash report and
 * category boxes through Refill, which keeps, for each combo, the list it last offered. An
 * unchanged list is therefore not rebuilt, and the chosen entry survives a refill. Clear resets
 * everything with signals blocked, so nothing connected to Changed hears of the reset.
 */
#include "shell/filterbar.h"

#include "reports/reportparts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Label of the first entry of every combo box. Its data 0 gives period 0 and cash report 0 in
// Filter, an empty kind, and category id 0.
const char* const kAll = "Wszystkie";

// Category choices travel in the combo box as one number: the key, negative
// for a cost category.
int CategoryCode(const CategoryChoice& c) {
    // Example: revenue key 7 travels as 7 and cost key 7 as -7; Category() splits the code back
    // into its sign and qAbs.
    return c.revenue ? c.id : -c.id;
}

} // namespace

// Refills a combo box, keeping the chosen value when it is offered again;
// a list that has not changed is left alone (a long ledger offers many).
void TFilterBar::Refill(QComboBox* combo, const QVector<QPair<QString, QVariant>>& items) {
    // operator[] creates an empty list the first time a combo is refilled. A first call with no
    // items therefore returns here, leaving only the "all" entry that AddCombo added.
    QVector<QPair<QString, QVariant>>& offered = offered_[combo];
    if (offered == items)
        return;
    offered = items;
    // The chosen data is saved before clear(). If it is no longer offered, findData gives -1 and
    // qMax falls back to index 0, "all".
    const QVariant chosen = combo->currentData();
    // With the combo's signals blocked, clearing and refilling emit no currentIndexChanged.
    // Changed is not emitted even when the choice falls back to "all".
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(QString::fromUtf8(kAll), 0);
    for (const auto& item : items)
        combo->addItem(item.first, item.second);
    combo->setCurrentIndex(qMax(0, combo->findData(chosen)));
}

// Widgets go into the row from left to right. Only the search field gets stretch 1, so it takes
// the spare width.
TFilterBar::TFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilterBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("Szukaj:"), this));
    EdSzukaj = new QLineEdit(this);
    EdSzukaj->setObjectName(QStringLiteral("EdSzukaj"));
    EdSzukaj->setPlaceholderText(QStringLiteral("numer, opis, wpłacający lub odbiorca, kategoria"));
    EdSzukaj->setClearButtonEnabled(true);
    EdSzukaj->setMinimumWidth(180);
    row->addWidget(EdSzukaj, 1);
    ComboOkres = AddCombo("ComboOkres", QStringLiteral("Okres:"), 170);
    ComboRk = AddCombo("ComboRk", QStringLiteral("RK:"), 80);
    ComboRodzaj = AddCombo("ComboRodzaj", QStringLiteral("Rodzaj:"), 90);
    // These entries carry strings as data, unlike the integer 0 of "all"; Filter tells them apart
    // by type.
    for (const char* kind : {"KP", "KW", "WB"})
        ComboRodzaj->addItem(QLatin1String(kind), QLatin1String(kind));
    ComboKategoria = AddCombo("ComboKategoria", QStringLiteral("Kategoria:"), 200);
    connect(EdSzukaj, &QLineEdit::textChanged, this, &TFilterBar::Changed);
}

// Uses layout() directly, so it must run after the constructor has made the row layout.
QComboBox* TFilterBar::AddCombo(const char* name, const QString& label, int width) {
    layout()->addWidget(new QLabel(label, this));
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(width);
    combo->addItem(QString::fromUtf8(kAll), 0);
    layout()->addWidget(combo);
    connect(combo, &QComboBox::currentIndexChanged, this, &TFilterBar::Changed);
    return combo;
}

void TFilterBar::FillChoices(const QVector<QPair<int, QDate>>& periods,
                             const QVector<int>& cashReports,
                             const QVector<CategoryChoice>& categories) {
    QVector<QPair<QString, QVariant>> items;
    for (const auto& p : periods)
        items.append(
            {QStringLiteral("%1 (okres %2)").arg(MonthHeading(p.second)).arg(p.first), p.first});
    Refill(ComboOkres, items);
    items.clear();
    for (int rk : cashReports)
        items.append({QString::number(rk), rk});
    Refill(ComboRk, items);
    items.clear();
    for (const CategoryChoice& c : categories)
        items.append(
            {(c.revenue ? QStringLiteral("Przychód: ") : QStringLiteral("Koszt: ")) + c.name,
             CategoryCode(c)});
    Refill(ComboKategoria, items);
}

RegisterFilter TFilterBar::Filter() const {
    RegisterFilter f;
    f.text = EdSzukaj->text();
    f.okres = ComboOkres->currentData().toInt();
    f.nrRk = ComboRk->currentData().toInt();
    const QVariant kind = ComboRodzaj->currentData();
    // Checking the type, not the value: "all" holds an int and yields an empty kind, while KP, KW
    // or WB yield their code.
    f.kind = kind.typeId() == QMetaType::QString ? kind.toString() : QString();
    return f;
}

CategoryChoice TFilterBar::Category() const {
    // Example: code -7 gives a cost category with id 7, and 0 gives revenue with id 0 (none). The
    // name is the visible text, with its Przychód:/Koszt: prefix, or the "all" label.
    const int code = ComboKategoria->currentData().toInt();
    CategoryChoice c;
    c.revenue = code > 0;
    c.id = qAbs(code);
    c.name = ComboKategoria->currentText();
    return c;
}

void TFilterBar::Clear() {
    // Blocking the bar drops its own Changed signals. Each child is blocked as well, so neither
    // currentIndexChanged nor textChanged fires. The only widget that is not a combo is the search
    // field, which the else branch clears.
    const QSignalBlocker quiet(this);
    for (QWidget* w : {static_cast<QWidget*>(EdSzukaj), static_cast<QWidget*>(ComboOkres),
                       static_cast<QWidget*>(ComboRk), static_cast<QWidget*>(ComboRodzaj),
                       static_cast<QWidget*>(ComboKategoria)}) {
        const QSignalBlocker quietChild(w);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(0);
        else
            EdSzukaj->clear();
    }
}

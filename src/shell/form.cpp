/*
 * Gives the program's dialogs their common behaviour and their widget factories, and holds the
 * register reload helper. The constructor fixes a dialog's size, modality and font. showEvent runs
 * the FormShow hook only on showings the program starts, and each Add helper creates a child
 * widget, names it and places it at an absolute geometry.
 */
#include "shell/form.h"

#include "data/db.h"
#include "shell/docview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TForm::TForm(QWidget* parent, const char* name, const QString& caption, int width, int height)
    : QDialog(parent) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(width, height);
    // The pixel size, not a point size, keeps the text the same number of pixels on every screen,
    // matching the fixed pixel positions of the controls.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    setFont(font);
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimized window, are spontaneous
    // and skipped. Only a showing started by the program, such as exec(), runs FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TForm::Refuse(QWidget* field, const QString& text) {
    DB->Ui().Show(QStringLiteral("Błąd"), text, MsgIcon::Exclamation);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

QLabel* TForm::AddLabel(QWidget* parent, const QString& text, const QRect& geometry,
                        const char* name) {
    auto* label = new QLabel(text, parent);
    // The name is optional for labels alone; an unnamed label keeps an empty object name.
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* TForm::AddEdit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* TForm::AddButton(QWidget* parent, const char* name, const QString& text,
                              const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Enter in a field does not press a button, as in the rest of the program.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton* TForm::AddFlatButton(QWidget* parent, const char* name, const QString& text,
                                  const QRect& geometry, QStyle::StandardPixmap icon) {
    QPushButton* button = AddButton(parent, name, text, geometry);
    button->setIcon(button->style()->standardIcon(icon));
    button->setFlat(true);
    return button;
}

QCheckBox* TForm::AddCheck(QWidget* parent, const char* name, const QString& text,
                           const QRect& geometry) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    check->setGeometry(geometry);
    return check;
}

void ReopenRegister() {
    // Does nothing while the register window has not been created.
    if (DocView)
        DocView->Reload();
}

// The settings windows: made at start-up in their order and opened from
// their menu entries.
#include "common/testdb.h"
#include "shell/main.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class SettingsMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void madeInStartupOrder();
    void menuEntryOpensItsWindow_data();
    void menuEntryOpensItsWindow();
    void flatButtons_data();
    void flatButtons();

  private:
    // dir_ holds the one database that CreateAll builds for every test function here. made_ keeps
    // the DB pointer that CreateAll left, so cleanupTestCase can delete it.
    QTemporaryDir dir_;
    TDB* made_ = nullptr;
};

void SettingsMenuTest::initTestCase() {
    TMain::GuardPath = dir_.filePath(QStringLiteral("guard.lock"));
    // The whole program is built once, with the guard inside dir_. The progress callback is
    // ignored.
    CreateAll(dir_.path(), [](int, int) {});
    made_ = DB;
}

void SettingsMenuTest::cleanupTestCase() {
    // Main is deleted first, then the database object, and the global is cleared so nothing can
    // reach the freed object.
    delete Main;
    delete made_;
    DB = nullptr;
}

void SettingsMenuTest::madeInStartupOrder() {
    const QStringList mine = {"TSerwer",    "TPoczatkowe",   "TAddOkres",  "TKoszty", "TPrzychody",
                              "TAddKoszty", "TAddPrzychody", "TParametry", "TNrRk"};
    QStringList made;
    // Only the nine settings windows are kept from all start-up steps. Comparing them with the
    // list checks that each one is made and in that order, while other steps between them are
    // ignored.
    for (const StartupStep& step : StartupSteps(dir_.path())) {
        if (mine.contains(step.name))
            made << step.name;
    }
    QCOMPARE(made, mine);
}

void SettingsMenuTest::menuEntryOpensItsWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("visible");
    // Each row gives the menu action's object name, the object name of the modal window it should
    // open, and whether the entry is shown.
    QTest::newRow("Wartości początkowe") << "Warto1"
                                         << "Poczatkowe" << true;
    QTest::newRow("Koszty") << "Dodajkoszt1"
                            << "Koszty" << true;
    QTest::newRow("Przychody") << "Dodajprzych1"
                               << "Przychody" << true;
    QTest::newRow("Zamknięcie RK") << "ZamknicieRK1"
                                   << "NrRk" << true;
    QTest::newRow("Serwer") << "Serwer1"
                            << "Serwer" << true;
    QTest::newRow("Parametry") << "Parametry1"
                               << "Parametry" << true;
    QTest::newRow("Dodaj okres (hidden)") << "Dodajokres1"
                                          << "AddOkres" << false;
}

void SettingsMenuTest::menuEntryOpensItsWindow() {
    QFETCH(QString, action);
    QFETCH(QString, window);
    QFETCH(bool, visible);
    TestDb t; // the windows read a real database
    auto* entry = Main->findChild<QAction*>(action);
    QVERIFY(entry);
    QCOMPARE(entry->isVisible(), visible);
    QString opened;
    // The windows open modally, so trigger() does not return until they close. This zero timer
    // runs inside their event loop, notes the name of the active modal window and closes it. If
    // none opened, opened stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    if (visible) {
        QVERIFY(entry->isEnabled());
        entry->trigger();
    } else { // a hidden entry cannot be chosen; its handler still works
        // The handler is called by name, for example "Dodajokres1Click". The call returns false
        // when Main has no such invokable method.
        QVERIFY(QMetaObject::invokeMethod(
            Main, (action + QStringLiteral("Click")).toLatin1().constData()));
    }
    QCOMPARE(opened, window);
    // Opening a window must not raise any message.
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));
}

void SettingsMenuTest::flatButtons_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("Parametry") << "Parametry" << QStringList{"ZapiszBut", "ZamknijBut"};
    QTest::newRow("Wartości początkowe") << "Poczatkowe" << QStringList{"ZapiszBut", "ZamknijBut"};
    QTest::newRow("Archiwizacja") << "Archiwizacja" << QStringList{"ArchBut", "ZamknijBut"};
}

void SettingsMenuTest::flatButtons() {
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    // Each form must be a direct child of Main with that object name. Every listed button must
    // exist and be flat, and a failure reports which button it was.
    auto* form = Main->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
    QVERIFY(form);
    for (const QString& name : buttons) {
        auto* button = form->findChild<QPushButton*>(name);
        QVERIFY2(button && button->isFlat(), qPrintable(name));
    }
}

QTEST_MAIN(SettingsMenuTest)
#include "settingsmenu_test.moc"

/*
 * Shows the real main window over a TestDb. While it lives, the window is the global Main and the
 * database's main state. The destructor hands the state back to the fixture before the window is
 * destroyed.
 */
#include "common/testwindow.h"

#include "shell/docview.h"

#include "data/dbrow.h"

TestWindow::TestWindow(TestDb& t) : t_(t) {
    TMain::GuardPath = guardDir_.filePath(QStringLiteral("Orva.lock"));
    main_ = std::make_unique<TMain>();
    Main = main_.get();
    t.db().SetMainState(Main);
    main_->show();
}

TestWindow::~TestWindow() {
    delete DocView;
    DocView = nullptr;
    t_.db().SetMainState(&t_.state());
    main_.reset();
    Main = nullptr;
}

QString LedgerSnapshot(TDB& db) {
    QStringList lines;
    const Rows rows = db.Select(QStringLiteral("SELECT * FROM DOKUMENT ORDER BY ID_DOKUMENT"));
    for (const DbRow& r : rows) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << r.value(i).toString();
        lines << values.join(QLatin1Char('|'));
    }
    // The DOCID counter is added as the last line, so a changed counter also changes the snapshot.
    lines << db.Scalar(QStringLiteral("SELECT DOCID FROM SYSCOUNT")).toString();
    return lines.join(QLatin1Char('\n'));
}

// The program Orva: splash, every window and the data module, main window.
#include "data/datafolder.h"
#include "data/db.h"
#include "shell/main.h"
#include "shell/qtpolish.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "shell/termination.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProgressBar>
#include <QThread>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orva"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallQtPolish();

    const QString dataFolder = ProgramDataFolder();
    auto* splash = new TSplash;
    splash->ProgressBar->setRange(0, StartupSteps(dataFolder).size());
    splash->ProgressBar->setValue(0);
    splash->show();
    splash->repaint();
    app.processEvents();

    CreateAll(dataFolder, [splash](int done, int) {
        splash->ProgressBar->setValue(done);
        splash->repaint();
        QApplication::processEvents();
    });

    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 600) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    splash->close();
    delete splash;

    Termination::Install();
    Main->showMaximized();
    // Showing the main window made the first connection, and with it
    // Firebird's own signal handlers: ours go back in front of them.
    Termination::Install();
    const int code = app.exec();
    delete Main;
    delete DB;
    return code;
}

#include "shell/termination.h"

#include "data/busy.h"
#include "data/db.h"
#include "shell/main.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

// One step towards closing; repeated until the main window is closed.
void CloseStep(int waits) {
    const auto again = [waits] { QTimer::singleShot(50, qApp, [waits] { CloseStep(waits + 1); }); };
    if (BusyScope::Any())
        return again(); // a backup runs: let it finish
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A dialog waits for the treasurer: closed as its own "Zamknij"
        // would, nothing of it saved, without the question Esc asks about
        // typed input (nobody is there to answer it).
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        return again();
    }
    // Between two event-loop turns with no dialog open an action has ended;
    // a transaction still open then belongs to nothing running and is
    // rolled back with the connection, after a short grace.
    if (DB && DB->InTransaction() && waits < 100)
        return again();
    if (Main)
        Main->ZamknijButClick();
    else
        QCoreApplication::quit();
}

void OnPipeReadable() {
    char buffer[16];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    CloseStep(0);
}
} // namespace

namespace Termination {

void Install() {
    if (pipeFds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeFds) != 0) {
            qWarning("Termination: socketpair failed");
            return;
        }
        auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, OnPipeReadable);
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace Termination

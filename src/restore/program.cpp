// The program Dearchiwizacja: puts the last backup copy back in place of
// the database in the data folder.
#include "data/datafolder.h"
#include "restore/form1.h"
#include "shell/messageboxdialogs.h"
#include "shell/qtpolish.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dearchiwizacja"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallQtPolish();
    MessageBoxDialogs ui;
    TForm1 form(ProgramDataFolder(), ui);
    form.show();
    return app.exec();
}

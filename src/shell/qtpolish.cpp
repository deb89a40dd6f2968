#include "shell/qtpolish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtPolish() {
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qt_pl gathers the catalogues of every Qt module; qtbase_pl alone holds
    // the dialogs and widgets used here.
    if (!translator->load(QStringLiteral("qt_pl"), folder) &&
        !translator->load(QStringLiteral("qtbase_pl"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

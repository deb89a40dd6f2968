#pragma once

// Qt's own Polish texts: the file, print and page-setup dialogs, the
// right-click menu of the edit fields, the standard buttons. Installed on
// the running application once; false when the translations are missing
// (package qt6-translations-l10n), in which case Qt speaks English.
bool InstallQtPolish();

#pragma once
#include <QString>

// The folder that holds ORVA.GDB, stale.ini and Kopia/, which both programs
// call their own. A program started from the folder it is installed into
// keeps its data in the shared data folder (/var/lib/orva for the package);
// a program started from anywhere else, a build tree for one, keeps its data
// beside itself.
QString DataFolder(const QString& executableDir, const QString& installedBinDir,
                   const QString& installedDataDir);

// The data folder of the running program, by the install paths it was built with.
QString ProgramDataFolder();

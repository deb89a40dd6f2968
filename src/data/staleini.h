#pragma once
#include <QString>

// Writes the server's name into stale.ini beside the program (section
// SERWER, key S) and reads it back. False, with the reason in Polish in
// *why, when the file could not be written (a program folder the user may
// not write, a read-only file, a full disk): the next start would otherwise
// open a different database without a word.
bool SaveServerName(const QString& programDir, const QString& server, QString* why);

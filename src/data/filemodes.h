#pragma once
#include <QString>

// Copies and databases hold every payer's name and every amount: they are
// never readable by every user of the computer.
namespace FileMode {
constexpr int Copy = 0640;     // backup copies, kept-aside databases
constexpr int Database = 0660; // the program's group (or the server) writes it
} // namespace FileMode

// Sets the mode and, where this user may, the group of the folder the file
// lies in. False when the mode could not be set.
bool RestrictFile(const QString& path, int mode);
// True when every user of the computer may read the file.
bool WorldReadable(const QString& path);

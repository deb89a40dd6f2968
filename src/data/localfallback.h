#pragma once
#include <QVector>
#include <cstdint>

// "localhost" in stale.ini means the Firebird server on this computer when
// one answers, and otherwise the database beside the program. Only a refused
// connection (nothing listens on the server's port here) means that no server
// answers. Any other failure comes from a server that did answer (it cannot
// open the file, refuses the login, is shutting the database down ...) or
// from a broken network set-up; falling back then would put this computer's
// work in a file the other workstations never see, so the error is shown.
namespace LocalFallback {

// status: a Firebird status vector as IStatus::getErrors() or the ISC API
// give it (isc_arg_gds codes with their arguments, ended by isc_arg_end).
bool NoServerAnswered(const intptr_t* status);

// The same decision from the error codes alone (isc_arg_gds values in their
// order) and the system's error number when the vector carried one (0 when
// not).
bool NoServerAnswered(const QVector<intptr_t>& codes, int systemError = 0);

} // namespace LocalFallback

#pragma once

// SIGTERM (a logout, a shutdown, `kill`), SIGHUP and SIGINT close Orva the
// way the "Zamknij" button does: open dialogs are closed unsaved, a running
// action or backup is let finish, and then the main window closes. The
// handlers only note the signal (a byte down a pipe); the event loop does
// the rest.
namespace Termination {

// Installs the handlers, or puts them back in front: Firebird's client
// installs its own SIGINT and SIGTERM handlers on the first attachment
// (they shut its engine down, killing the connection mid-action), so this is
// called again once the program has connected.
void Install();

} // namespace Termination

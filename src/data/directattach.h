#pragma once
#include "data/credentials.h"

#include <QString>
#include <QStringList>
#include <memory>

// An attachment made straight through Firebird's client library for what
// the program's own connection does not ask: to go through the embedded
// engine only (a plain path otherwise reaches a local server silently, by
// its Loopback provider), and to see who else is attached. The embedded
// engine, in its default mode, keeps the file for this process alone while
// the attachment lasts.
class DirectAttachment {
  public:
    enum class Route { EmbeddedOnly, AsNamed };

    DirectAttachment();
    ~DirectAttachment(); // detaches
    DirectAttachment(const DirectAttachment&) = delete;
    DirectAttachment& operator=(const DirectAttachment&) = delete;

    bool Attach(const QString& database, Route route, const DbAccount& account,
                bool noLinger = false);
    void Detach();
    bool IsAttached() const;

    // Why the last call failed, in the engine's words.
    const QString& Error() const { return error_; }
    // The last attach failed because another process holds the file.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // The last attach failed because the database is shut down.
    bool ShutDown() const { return shutDown_; }

    // Every other attachment of users (not the engine's own helpers), one
    // line each: address and program. False (and Error()) when it could not
    // be read.
    bool OtherAttachments(QStringList* lines);

    // Makes this process's embedded engine close the file now, though the
    // database asks it to linger after the last detach (ALTER DATABASE SET
    // LINGER): a restored copy keeps that setting, and the engine would
    // otherwise keep the file from a server after it took its place.
    static void CloseNow(const QString& path);

  private:
    struct Handles;
    std::unique_ptr<Handles> h_;
    QString error_;
    bool heldElsewhere_ = false;
    bool shutDown_ = false;
};

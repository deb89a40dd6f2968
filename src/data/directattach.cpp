/*
 * Talks to Firebird's object interface directly. It builds the connection parameters and attaches.
 * On failure it keeps the engine's formatted message and sorts out two known causes. It also reads
 * the monitoring table to list other attachments. The handle sits in a private struct, so the
 * header needs no Firebird include. Each call makes its own status wrapper, catches FbException,
 * and releases or disposes what it got on both the good and the failed path.
 */
#include "data/directattach.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

IMaster* Master() { return fb_get_master_interface(); }

// Walks the status vector as tagged entries up to isc_arg_end. A cstring entry carries a length
// and a pointer, so it skips two slots; every other tag skips one. Only isc_arg_gds entries are
// compared with code.
bool HasCode(const intptr_t* v, ISC_STATUS code) {
    while (*v != isc_arg_end) {
        const intptr_t type = *v++;
        if (type == isc_arg_cstring) {
            v += 2;
            continue;
        }
        if (type == isc_arg_gds && *v == code)
            return true;
        ++v;
    }
    return false;
}

QString Text(const IStatus* status) {
    // formatStatus writes at most the buffer's size, so a longer message is cut.
    char buffer[2048];
    Master()->getUtilInterface()->formatStatus(buffer, sizeof buffer,
                                               const_cast<IStatus*>(status));
    return QString::fromLocal8Bit(buffer).trimmed();
}

} // namespace

struct DirectAttachment::Handles {
    IAttachment* attachment = nullptr;
};

DirectAttachment::DirectAttachment() : h_(std::make_unique<Handles>()) {}

DirectAttachment::~DirectAttachment() { Detach(); }

bool DirectAttachment::IsAttached() const { return h_->attachment != nullptr; }

void DirectAttachment::CloseNow(const QString& path) {
    // An embedded-only attach with noLinger, then at once a detach, so this process's engine
    // closes the file on that detach instead of lingering.
    DirectAttachment a;
    if (a.Attach(path, Route::EmbeddedOnly, {QStringLiteral("SYSDBA"), QString()}, true))
        a.Detach();
}

bool DirectAttachment::Attach(const QString& database, Route route, const DbAccount& account,
                              bool noLinger) {
    // Dropping any earlier attachment and clearing the error and both flags makes Error,
    // HeldElsewhere and ShutDown describe this call alone.
    Detach();
    error_.clear();
    heldElsewhere_ = shutDown_ = false;
    ThrowStatusWrapper status(Master()->getStatus());
    IXpbBuilder* dpb = nullptr;
    IProvider* provider = Master()->getDispatcher();
    try {
        dpb = Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, account.user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, account.password.toUtf8().constData());
        // UTF8 as the connection character set matches the fromUtf8 decoding of text columns in
        // OtherAttachments.
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        if (route == Route::EmbeddedOnly)
            dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        if (noLinger)
            dpb->insertTag(&status, isc_dpb_nolinger);
        const QByteArray name = database.toLocal8Bit();
        h_->attachment = provider->attachDatabase(&status, name.constData(),
                                                  dpb->getBufferLength(&status),
                                                  dpb->getBuffer(&status));
    } catch (const FbException& e) {
        error_ = Text(e.getStatus());
        const intptr_t* v = e.getStatus()->getErrors();
        // Another process holds the file when the engine says so directly, or when an I/O error
        // names its lock file.
        heldElsewhere_ = HasCode(v, isc_already_opened) ||
                         (HasCode(v, isc_io_error) && error_.contains(QLatin1String("\"lock\"")));
        shutDown_ = HasCode(v, isc_shutdown);
    }
    // The parameter builder and the provider are given back whether or not the attach threw.
    if (dpb)
        dpb->dispose();
    provider->release();
    status.dispose();
    return h_->attachment != nullptr;
}

void DirectAttachment::Detach() {
    if (!h_->attachment)
        return;
    ThrowStatusWrapper status(Master()->getStatus());
    try {
        // If detach fails, the interface is still released, and the handle is cleared either way
        // so a later Attach starts fresh.
        h_->attachment->detach(&status);
    } catch (const FbException&) {
        h_->attachment->release();
    }
    h_->attachment = nullptr;
    status.dispose();
}

bool DirectAttachment::OtherAttachments(QStringList* lines) {
    lines->clear();
    if (!h_->attachment) {
        error_ = QStringLiteral("Brak połączenia z bazą danych.");
        return false;
    }
    ThrowStatusWrapper status(Master()->getStatus());
    ITransaction* transaction = nullptr;
    IStatement* statement = nullptr;
    IMessageMetadata* meta = nullptr;
    IResultSet* rows = nullptr;
    bool ok = false;
    try {
        transaction = h_->attachment->startTransaction(&status, 0, nullptr);
        // COALESCE and the casts give both columns a fixed VARCHAR form that is never NULL, so the
        // null indicators can be ignored. The filter drops this connection and the engine's own
        // system attachments.
        statement = h_->attachment->prepare(
            &status, transaction, 0,
            "SELECT CAST(COALESCE(MON$REMOTE_ADDRESS, '') AS VARCHAR(255)),"
            " CAST(COALESCE(MON$REMOTE_PROCESS, '') AS VARCHAR(255)) "
            "FROM MON$ATTACHMENTS "
            "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0",
            SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        meta = statement->getOutputMetadata(&status);
        std::vector<unsigned char> row(meta->getMessageLength(&status));
        // Both columns are VARCHAR: a 16-bit length, then the characters.
        const auto column = [&](unsigned i) {
            const unsigned char* at = row.data() + meta->getOffset(&status, i);
            ISC_USHORT length = 0;
            std::memcpy(&length, at, sizeof length);
            return QString::fromUtf8(reinterpret_cast<const char*>(at + sizeof length), length);
        };
        rows = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
        while (rows->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
            const QString address = column(0);
            lines->append(
                QStringList{address.isEmpty() ? QStringLiteral("ten komputer") : address, column(1)}
                    .join(QLatin1Char(' '))
                    .trimmed());
        }
        // On success close and commit release their interfaces, so the pointers are cleared to
        // keep the cleanup below from releasing them a second time.
        rows->close(&status);
        rows = nullptr;
        transaction->commit(&status);
        transaction = nullptr;
        ok = true;
    } catch (const FbException& e) {
        error_ = Text(e.getStatus());
    }
    if (meta)
        meta->release();
    if (statement)
        statement->release();
    if (rows)
        rows->release();
    if (transaction)
        transaction->release();
    status.dispose();
    return ok;
}

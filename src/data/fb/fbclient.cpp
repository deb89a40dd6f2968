/*
 * Connects to a Firebird database, runs statements in one transaction at a time and turns rows
 * into QVariant values. Attach opens the connection and Start begins the transaction. Prepare
 * rewrites ":NAME" placeholders to "?", prepares the text and records the output column layout,
 * keeping the result in a per-attachment cache. Execute builds an input message whose types follow
 * the QVariant parameters, then opens a result set or runs the statement once. Cursor::Next
 * fetches each row into a byte buffer and Decode reads the columns back out, reading blobs through
 * the Attachment that made the cursor. The attachment's only transaction and its statement cache
 * are shared by every statement and cursor, so Commit, Rollback and Detach affect everything
 * executed so far.
 */
#include "data/fb/fbclient.h"
#include "data/dberror.h"
#include "data/fb/charset.h"
#include "data/localfallback.h"
#include "data/money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace Fb {

namespace {

const int kIso88592 = 22; // RDB$CHARACTER_SET_ID of ISO8859_2
// Character set id for raw bytes. QByteArray parameters are sent with it, and text columns that
// carry it are read back as QByteArray instead of being decoded.
const int kOctets = 1;
// When the cache reaches this many statements it is emptied completely rather than trimmed one
// entry at a time.
const int kCacheLimit = 400;

IMaster* Master() {
    // The master interface is fetched once, on first use; every later call returns the same
    // pointer.
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* Util() {
    return Master()->getUtilInterface();
}

// A status for one call, disposed of afterwards.
class Status : public ThrowStatusWrapper {
  public:
    // ThrowStatusWrapper turns a failed call into an FbException. Call and the local catch blocks
    // rely on that exception.
    Status() : ThrowStatusWrapper(Master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

// Builds a DbError from three things: the formatted Firebird message, every isc_arg_gds code in
// the status vector, and the SQL code derived from it.
DbError ToDbError(const FbException& e) {
    IStatus* s = e.getStatus();
    const ISC_STATUS* v = s->getErrors();
    // The buffer is zeroed and formatStatus is given one byte less than its size, so the text
    // always ends in a terminator that strlen can find.
    char buf[2048] = {0};
    Util()->formatStatus(buf, sizeof(buf) - 1, s);
    QVector<qint64> codes;
    // Status vector entries are kind/value pairs, except isc_arg_cstring, which takes three
    // entries (kind, length, pointer). For example, {gds, A, string, B, end} yields codes [A] and
    // stops at index 4. The i < 60 bound caps the walk.
    for (int i = 0; v[i] != isc_arg_end && i < 60;) {
        const ISC_STATUS kind = v[i];
        if (kind == isc_arg_gds)
            codes.append(v[i + 1]);
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    // The message may quote SQL text in the connection's ISO 8859-2, so it is decoded with
    // Charset. Newlines are then flattened so the message reads as one line.
    QString text = Charset::Decode(buf, static_cast<int>(std::strlen(buf))).trimmed();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return DbError(text, sqlCode, codes);
}

// Runs fn and turns Firebird's exception into DbError.
template <typename Fn> auto Call(Fn fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const FbException& e) {
        throw ToDbError(e);
    }
}

// Throws DbError when the text holds a character that ISO 8859-2 cannot store.
QByteArray Bytes(const QString& s) {
    return Charset::Encode(s);
}

bool IsIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

// --- SQL ---------------------------------------------------------------

QString Attachment::Positional(const QString& sql, QStringList* names) {
    // Walks the text one character at a time. Quoted text and comments are copied whole, so a
    // colon inside them is never taken for a placeholder. For example, "A = :id AND B = ?" becomes
    // "A = ? AND B = ?" with names ["ID", ""].
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = sql.indexOf(c, i + 1);
            // An unclosed quote is copied up to the end of the text.
            const int stop = end < 0 ? n : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            // The newline itself is left for the next iteration, which copies it as an ordinary
            // character.
            const int stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && IsIdentChar(sql.at(j)))
                ++j;
            // Names are stored in upper case; PositionsOf compares in upper case too.
            names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            // Set to j - 1 because the loop's ++i then moves onto the first character after the
            // name.
            i = j - 1;
        } else if (c == QLatin1Char('?')) {
            names->append(QString());
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// --- Prepared ----------------------------------------------------------

Prepared::~Prepared() {
    // The output metadata is released on its own. The statement does not own it.
    if (out_)
        out_->release();
    if (!stmt_)
        return;
    try {
        Status st;
        stmt_->free(&st); // frees it on the server too, and releases it
    } catch (const FbException&) {
        stmt_->release(); // the connection is gone already
    }
}

QVector<int> Prepared::PositionsOf(const QString& name) const {
    // Accepts the name with or without its colon. A name used several times in the SQL returns
    // each of its positions, and an unknown name returns an empty vector.
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    key = key.toUpper();
    QVector<int> at;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i] == key)
            at.append(i);
    return at;
}

// --- Attachment --------------------------------------------------------

Attachment::Attachment() = default;

Attachment::~Attachment() {
    Detach();
}

void Attachment::Attach(const QString& name, const QString& user, const QString& password,
                        const QString& providers) {
    // Any earlier connection is rolled back and dropped first, together with its cached
    // statements.
    Detach();
    Call([&] {
        Status st;
        IXpbBuilder* dpb = Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, Bytes(user).constData());
        dpb->insertString(&st, isc_dpb_password, Bytes(password).constData());
        // The connection character set makes the server convert every text to and from ISO 8859-2.
        // This is what Charset::Encode and Decode assume.
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_2");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        if (!providers.isEmpty())
            dpb->insertString(&st, isc_dpb_config, ("Providers=" + providers.toUtf8()).constData());
        IProvider* dispatcher = Master()->getDispatcher();
        const QByteArray file = name.toUtf8();
        // The builder and dispatcher are released on every path, because Call only converts the
        // exception and frees nothing. A failed attach also records whether any server answered at
        // all.
        try {
            att_ = dispatcher->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                              dpb->getBuffer(&st));
        } catch (const FbException& e) {
            dpb->dispose();
            dispatcher->release();
            DbError error = ToDbError(e);
            error.SetNoServer(LocalFallback::NoServerAnswered(e.getStatus()->getErrors()));
            throw error;
        } catch (...) {
            dpb->dispose();
            dispatcher->release();
            throw;
        }
        dpb->dispose();
        dispatcher->release();
    });
    // The name is set only after the attach has succeeded.
    name_ = name;
}

void Attachment::Detach() {
    // The cache is emptied even when nothing is attached, because its statements belong to the
    // connection.
    cache_.clear();
    if (!att_)
        return;
    // The transaction is ended before the detach, which would otherwise fail while it is still
    // running.
    Rollback();
    try {
        Status st;
        att_->detach(&st);
        att_ = nullptr; // detach released it
    } catch (const FbException&) {
        att_->release(); // a broken connection: forget it
        att_ = nullptr;
    }
    name_.clear();
}

void Attachment::Start(TxKind kind) {
    // A running transaction is kept as it is, even when a different kind is asked for.
    if (tra_)
        return;
    if (!att_)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych."));
    Call([&] {
        Status st;
        IXpbBuilder* tpb = Util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        if (kind == TxKind::Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        tpb->insertTag(&st, kind == TxKind::Write ? isc_tpb_write : isc_tpb_read);
        // No wait: a lock conflict fails at once with an error instead of blocking until the other
        // workstation finishes.
        tpb->insertTag(&st, isc_tpb_nowait);
        try {
            tra_ = att_->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

void Attachment::Commit() {
    if (!tra_)
        return;
    // If commit throws, tra_ stays set, so the caller can still Rollback.
    Call([&] {
        Status st;
        tra_->commit(&st);
        tra_ = nullptr; // commit released it
    });
}

void Attachment::Rollback() {
    if (!tra_)
        return;
    try {
        Status st;
        tra_->rollback(&st);
        tra_ = nullptr;
    } catch (const FbException&) {
        tra_->release();
        tra_ = nullptr;
    }
}

std::shared_ptr<Prepared> Attachment::Prepare(const QString& sql) {
    // The cache is keyed by the original SQL text, placeholders and all. A hit returns the same
    // Prepared object, which is shared with any cursor still using it.
    if (const auto it = cache_.constFind(sql); it != cache_.constEnd())
        return *it;
    if (!att_)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych."));
    auto prep = std::make_shared<Prepared>();
    // The placeholder names are collected into prep before preparing. They must agree with the
    // server's parameter count, which is checked below.
    const QString positional = Positional(sql, &prep->names_);
    const QByteArray text = Charset::Encode(positional);
    Call([&] {
        Status st;
        // Prepared inside the current transaction, or with none when tra_ is null; 3 is the SQL
        // dialect. If a later step throws, prep's destructor frees the statement.
        prep->stmt_ =
            att_->prepare(&st, tra_, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        ++preparations_;
        prep->hasCursor_ = (prep->stmt_->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        prep->ddl_ = prep->stmt_->getType(&st) == isc_info_sql_stmt_ddl;
        IMessageMetadata* out = prep->stmt_->getOutputMetadata(&st);
        prep->out_ = out;
        const unsigned count = out->getCount(&st);
        for (unsigned i = 0; i < count; ++i) {
            const char* alias = out->getAlias(&st, i);
            prep->columns_.append(
                QString::fromUtf8(alias && *alias ? alias : out->getField(&st, i)));
            prep->types_.append(out->getType(&st, i) & ~1u); // the low bit: nullable
            prep->offsets_.append(out->getOffset(&st, i));
            prep->nullOffsets_.append(out->getNullOffset(&st, i));
            prep->lengths_.append(out->getLength(&st, i));
            prep->charsets_.append(out->getCharSet(&st, i));
            prep->scales_.append(out->getScale(&st, i));
            prep->subTypes_.append(out->getSubType(&st, i));
        }
        prep->outLength_ = out->getMessageLength(&st);
        IMessageMetadata* in = prep->stmt_->getInputMetadata(&st);
        const unsigned inCount = in->getCount(&st);
        in->release();
        // A mismatch means Positional saw a different set of placeholders than the server did.
        // Execute could then not match values to parameters.
        if (inCount != static_cast<unsigned>(prep->names_.size()))
            throw DbError(QStringLiteral("Liczba parametrów polecenia nie zgadza się z jego "
                                         "tekstem: %1")
                              .arg(sql));
    });
    prep->shared_ = std::make_shared<const QStringList>(prep->columns_);
    // DDL statements are never cached. Running one also empties the cache, in Execute.
    if (!prep->ddl_) {
        if (cache_.size() >= kCacheLimit)
            cache_.clear();
        cache_.insert(sql, prep);
    }
    return prep;
}

namespace {

// One input message, its types chosen from the values themselves; the
// database converts them to the types of the columns.
struct Input {
    // Owns the input metadata. The buffer follows that metadata's offsets and message length.
    IMessageMetadata* meta = nullptr;
    QByteArray buffer;
    ~Input() {
        if (meta)
            meta->release();
    }
};

// Two passes. The first declares a type for each parameter and encodes texts, so their lengths are
// known before the layout is built. The second writes each value at the offset the metadata
// reports. The "+ 1" on every type is the nullable bit, which makes the null indicator count.
void BuildInput(Status& st, const QVector<QVariant>& params, Input* in) {
    const unsigned n = static_cast<unsigned>(params.size());
    IMetadataBuilder* b = Master()->getMetadataBuilder(&st, n);
    QVector<QByteArray> texts(params.size());
    try {
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = params[static_cast<int>(i)];
            const int id = v.metaType().id();
            if (v.isNull() || !v.isValid()) {
                // A null or invalid value is declared as a one-byte nullable text and sent with
                // its indicator set to -1. The server converts it to whatever the column needs.
                b->setType(&st, i, SQL_TEXT + 1);
                b->setLength(&st, i, 1);
            } else if (v.metaType() == QMetaType::fromType<Money>()) {
                // Money is sent as an integer of grosze with scale -2, so 12.34 travels as 1234.
                b->setType(&st, i, SQL_INT64 + 1);
                b->setScale(&st, i, -2);
            } else if (id == QMetaType::Int || id == QMetaType::Bool || id == QMetaType::Short ||
                       id == QMetaType::UShort) {
                b->setType(&st, i, SQL_LONG + 1);
                b->setScale(&st, i, 0);
            } else if (id == QMetaType::LongLong || id == QMetaType::UInt ||
                       id == QMetaType::ULongLong || id == QMetaType::Long) {
                b->setType(&st, i, SQL_INT64 + 1);
                b->setScale(&st, i, 0);
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                b->setType(&st, i, SQL_DOUBLE + 1);
            } else if (id == QMetaType::QDate) {
                b->setType(&st, i, SQL_TYPE_DATE + 1);
            } else if (id == QMetaType::QDateTime) {
                b->setType(&st, i, SQL_TIMESTAMP + 1);
            } else if (id == QMetaType::QByteArray) {
                texts[static_cast<int>(i)] = v.toByteArray();
                b->setType(&st, i, SQL_VARYING + 1);
                b->setCharSet(&st, i, kOctets);
                // The declared length is at least 1, so an empty text still gets a one-byte field
                // and is sent with length 0.
                b->setLength(&st, i, qMax(1, texts[static_cast<int>(i)].size()));
            } else {
                texts[static_cast<int>(i)] = Charset::Encode(v.toString());
                b->setType(&st, i, SQL_VARYING + 1);
                b->setCharSet(&st, i, kIso88592);
                b->setLength(&st, i, qMax(1, texts[static_cast<int>(i)].size()));
            }
        }
        in->meta = b->getMetadata(&st);
    } catch (...) {
        b->release();
        throw;
    }
    b->release();
    // The buffer starts zeroed, and the layout comes from the built metadata, not from the
    // statement.
    in->buffer = QByteArray(static_cast<int>(in->meta->getMessageLength(&st)), '\0');
    char* buf = in->buffer.data();
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = params[static_cast<int>(i)];
        short* null = reinterpret_cast<short*>(buf + in->meta->getNullOffset(&st, i));
        char* at = buf + in->meta->getOffset(&st, i);
        if (v.isNull() || !v.isValid()) {
            *null = -1;
            continue;
        }
        *null = 0;
        const unsigned type = in->meta->getType(&st, i) & ~1u;
        switch (type) {
        case SQL_INT64: {
            const qint64 x = v.metaType() == QMetaType::fromType<Money>()
                                 ? v.value<Money>().Grosze()
                                 : v.toLongLong();
            std::memcpy(at, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const qint32 x = v.toInt();
            std::memcpy(at, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(at, &x, sizeof x);
            break;
        }
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            const ISC_DATE x = Util()->encodeDate(d.year(), d.month(), d.day());
            std::memcpy(at, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date =
                Util()->encodeDate(dt.date().year(), dt.date().month(), dt.date().day());
            x.timestamp_time = Util()->encodeTime(dt.time().hour(), dt.time().minute(),
                                                  dt.time().second(), dt.time().msec() * 10);
            std::memcpy(at, &x, sizeof x);
            break;
        }
        // A VARYING field is a two-byte length followed by that many bytes.
        default: { // SQL_VARYING
            const QByteArray& t = texts[static_cast<int>(i)];
            const unsigned short len = static_cast<unsigned short>(t.size());
            std::memcpy(at, &len, sizeof len);
            std::memcpy(at + sizeof len, t.constData(), len);
            break;
        }
        }
    }
}

} // namespace

std::unique_ptr<Cursor> Attachment::Execute(const std::shared_ptr<Prepared>& prep,
                                            const QVector<QVariant>& params) {
    // Every execution runs in the attachment's current transaction. Start must be called first.
    if (!tra_)
        throw DbError(QStringLiteral("Brak transakcji."));
    auto cursor = std::make_unique<Cursor>();
    cursor->att_ = this;
    cursor->prep_ = prep;
    // Sized for one output row. Both fetchNext and a single-row execute write into this buffer.
    cursor->buffer_ = QByteArray(static_cast<int>(prep->outLength_), '\0');
    Call([&] {
        Status st;
        Input in;
        BuildInput(st, params, &in);
        // Counted before the call, so executions that fail are counted too.
        ++executions_;
        if (prep->hasCursor_) {
            cursor->rs_ =
                prep->stmt_->openCursor(&st, tra_, in.meta, in.buffer.data(), prep->out_, 0);
        } else {
            // A statement without a cursor but with output columns returns its one row straight
            // into the buffer. single_ makes the first Next decode that row. Without output, done_
            // makes Next return false at once.
            const bool returns = !prep->columns_.isEmpty();
            prep->stmt_->execute(&st, tra_, in.meta, in.buffer.data(),
                                 returns ? prep->out_ : nullptr,
                                 returns ? cursor->buffer_.data() : nullptr);
            // The affected count is read only on this path. Cursors leave it at 0.
            cursor->affected_ = prep->stmt_->getAffectedRecords(&st);
            cursor->single_ = returns;
            cursor->done_ = !returns;
        }
    });
    if (prep->ddl_)
        cache_.clear(); // what was prepared may name what the statement changed
    return cursor;
}

QVariant Attachment::ReadBlob(const void* id, bool text) {
    QByteArray data;
    Call([&] {
        Status st;
        ISC_QUAD quad;
        // The blob id is copied out of the row buffer, because its place there need not be aligned
        // for ISC_QUAD.
        std::memcpy(&quad, id, sizeof quad);
        IBlob* blob = att_->openBlob(&st, tra_, &quad, 0, nullptr);
        char chunk[16384];
        for (;;) {
            unsigned got = 0;
            // Any result other than RESULT_NO_DATA still delivers got bytes, whether the segment
            // was read whole or in part, so both are appended.
            const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            data.append(chunk, static_cast<int>(got));
        }
        blob->close(&st);
    });
    // Subtype 1 blobs are text in the connection's character set. All others are returned as raw
    // bytes.
    if (text)
        return Charset::Decode(data.constData(), data.size());
    return data;
}

// --- Cursor ------------------------------------------------------------

Cursor::~Cursor() {
    // If the server cannot close the result set, it is only released locally.
    if (rs_) {
        try {
            Status st;
            rs_->close(&st);
        } catch (const FbException&) {
            rs_->release();
        }
    }
}

bool Cursor::Next() {
    // The row that Execute already wrote into buffer_ is decoded once. Every later call returns
    // false.
    if (single_) {
        single_ = false;
        done_ = true;
        Decode();
        return true;
    }
    if (done_ || !rs_)
        return false;
    const bool got = Call([&] {
        Status st;
        return rs_->fetchNext(&st, buffer_.data()) == IStatus::RESULT_OK;
    });
    // At the end the result set is closed and rs_ cleared, so the destructor does not close it
    // again. values_ keeps the last row.
    if (!got) {
        done_ = true;
        Call([&] {
            Status st;
            rs_->close(&st);
        });
        rs_ = nullptr;
        return false;
    }
    Decode();
    return true;
}

namespace {

// Divides by ten to the power -scale, so 1234 with scale -2 gives 12.34. Scales outside 0 to -10
// return the raw value.
double Scaled(qint64 v, int scale) {
    static const double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1e6, 1e7, 1e8, 1e9, 1e10};
    const int s = -scale;
    return s >= 0 && s <= 10 ? static_cast<double>(v) / kPowers[s] : static_cast<double>(v);
}

} // namespace

void Cursor::Decode() {
    const Prepared& p = *prep_;
    const int n = p.columns_.size();
    values_.resize(n);
    const char* buf = buffer_.constData();
    for (int i = 0; i < n; ++i) {
        const char* at = buf + p.offsets_[i];
        // A nonzero null indicator gives a null QVariant, whatever the column type.
        if (*reinterpret_cast<const short*>(buf + p.nullOffsets_[i]) != 0) {
            values_[i] = QVariant();
            continue;
        }
        const int scale = p.scales_[i];
        switch (p.types_[i]) {
        case SQL_TEXT:
            // A fixed-length text is read at its full declared length, trailing padding included.
            if (p.charsets_[i] == static_cast<unsigned>(kOctets))
                values_[i] = QByteArray(at, static_cast<int>(p.lengths_[i]));
            else
                values_[i] = Charset::Decode(at, static_cast<int>(p.lengths_[i]));
            break;
        case SQL_VARYING: {
            unsigned short len;
            // The first two bytes give the length of the text that follows them.
            std::memcpy(&len, at, sizeof len);
            if (p.charsets_[i] == static_cast<unsigned>(kOctets))
                values_[i] = QByteArray(at + 2, len);
            else
                values_[i] = Charset::Decode(at + 2, len);
            break;
        }
        case SQL_SHORT: {
            qint16 v;
            std::memcpy(&v, at, sizeof v);
            // A negative scale marks a NUMERIC or DECIMAL column, returned as double through
            // Scaled. With no scale the value stays an integer.
            values_[i] = scale < 0 ? QVariant(Scaled(v, scale)) : QVariant(int(v));
            break;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, at, sizeof v);
            values_[i] = scale < 0 ? QVariant(Scaled(v, scale)) : QVariant(int(v));
            break;
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, at, sizeof v);
            values_[i] = scale < 0 ? QVariant(Scaled(v, scale)) : QVariant(qlonglong(v));
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, at, sizeof v);
            values_[i] = double(v);
            break;
        }
        case SQL_DOUBLE: {
            double v;
            std::memcpy(&v, at, sizeof v);
            values_[i] = v;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, at, sizeof d);
            unsigned y, m, day;
            Util()->decodeDate(d, &y, &m, &day);
            values_[i] = QDate(int(y), int(m), int(day));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, at, sizeof t);
            unsigned h, m, s, f;
            Util()->decodeTime(t, &h, &m, &s, &f);
            values_[i] = QTime(int(h), int(m), int(s), int(f / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, at, sizeof ts);
            unsigned y, mo, d, h, mi, s, f;
            Util()->decodeDate(ts.timestamp_date, &y, &mo, &d);
            Util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            values_[i] = QDateTime(QDate(int(y), int(mo), int(d)),
                                   QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_BOOLEAN:
            // The boolean is one byte, where any nonzero value is true.
            values_[i] = *at != 0;
            break;
        case SQL_BLOB:
            // The blob is read at once, in the attachment's current transaction, while the row is
            // being decoded.
            values_[i] = att_->ReadBlob(at, p.subTypes_[i] == 1);
            break;
        default:
            // Any column type not handled above comes back as a null QVariant.
            values_[i] = QVariant();
            break;
        }
    }
}

} // namespace Fb

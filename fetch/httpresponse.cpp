// Reading an HTTP/1.1 response: status line, header, and a body framed by its length, by
// chunks or by the close, then decompressed where the server compressed it.
#include "fetch/httpresponse.h"

#include <zlib.h>

#include <algorithm>

namespace {

// The text names 1 MiB outright, while the limit itself comes in as bodyCap. They agree because
// FluxDownload passes kDownloadCap; change one and the other must follow.
const QString kTooLarge = QStringLiteral("1 MiB を超えています");
const QString kNotHttp = QStringLiteral("サーバーの応答を HTTP として読めません");
const QString kCutShort = QStringLiteral("サーバーが途中で接続を切りました");
const QString kNotInflated = QStringLiteral("圧縮された応答を展開できません");

// A chunk's size line longer than this is no size line.
constexpr int kChunkLineCap = 1024;

// The end of the line that starts at `from` (CR LF or a bare LF), or -1 while it is not in.
qsizetype lineEnd(const QByteArray &bytes, qsizetype from, qsizetype *next)
{
    const qsizetype feed = bytes.indexOf('\n', from);
    if (feed < 0)
        return -1;
    *next = feed + 1;
    // For "ab" CR LF from 0 the LF is at 3, so 2 is returned and next is 4. The test against from
    // keeps an empty line from looking at the byte before it.
    return feed > from && bytes[feed - 1] == '\r' ? feed - 1 : feed;
}

// Digits only, without sign or blanks. Eighteen digits stay below the qint64 maximum of about
// 9.2e18, so the sum can't overflow.
bool decimal(const QByteArray &text, qint64 *value)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

// Fifteen hex digits stay below 2^60 and fit. toLongLong itself takes a sign, and "-0" would pass
// as zero, so signs are refused separately.
bool hexadecimal(const QByteArray &text, qint64 *value)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    bool ok = false;
    *value = text.toLongLong(&ok, 16);
    return ok && *value >= 0 && !text.startsWith('-') && !text.startsWith('+');
}

} // namespace

// gzip or zlib data, decompressed as it arrives.
class HttpResponse::Inflater
{
public:
    Inflater()
    {
        // 15 + 32: either header, told by its first bytes.
        ok_ = inflateInit2(&stream_, 15 + 32) == Z_OK;
    }
    ~Inflater() { inflateEnd(&stream_); }
    // zlib's internal state points back to its z_stream, so a copied stream would not work.
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Appends what the bytes give to `out`, stopping once `out` is past `cap`; false for
    // data that is not what it says.
    bool take(const QByteArray &bytes, QByteArray &out, qint64 cap)
    {
        if (!ok_)
            return false;
        if (ended_)
            return true; // anything after the compressed stream is left out
        stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream_.avail_in = uInt(bytes.size());
        char buffer[16384];
        // A full buffer means zlib may hold more output although the input is used up, so the loop
        // goes on. 40000 bytes come out in three passes: 16384, 16384 and 7232.
        while (stream_.avail_in > 0 || stream_.avail_out == 0) {
            stream_.next_out = reinterpret_cast<Bytef *>(buffer);
            stream_.avail_out = sizeof buffer;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return false;
            out.append(buffer, qsizetype(sizeof buffer - stream_.avail_out));
            // Tested after each buffer, so a small input that expands hugely stops at most 16384
            // bytes past the cap. The true returned here is no approval: deliver compares the size
            // and fails.
            if (out.size() > cap)
                return true;
            if (result == Z_STREAM_END) {
                ended_ = true;
                return true;
            }
            if (result == Z_BUF_ERROR)
                return true; // needs more input
        }
        return true;
    }

    bool ended() const { return ended_; }

private:
    // Zeroed, which tells inflateInit2 to use zlib's own allocator and that there is no input yet.
    z_stream stream_{};
    bool ok_ = false;
    bool ended_ = false;
};

HttpResponse::HttpResponse(qint64 bodyCap) : bodyCap_(bodyCap) {}

// Defined here, where Inflater is a complete type, as the unique_ptr needs in order to delete it.
HttpResponse::~HttpResponse() = default;

// Takes the bytes in pieces of whatever size. HeaderDone is reported for one call only, the next
// turning it back to Reading; Done and Failed are final, and later bytes are ignored.
HttpResponse::State HttpResponse::feed(const QByteArray &bytes)
{
    if (state_ == State::Done || state_ == State::Failed)
        return state_;
    if (state_ == State::HeaderDone)
        state_ = State::Reading;
    pending_ += bytes;
    // No framing means the header isn't in yet: a finished header without a body has already led
    // to Done and returned above.
    if (status_ == 0 || framing_ == Framing::None)
        readHeader();
    else
        readBody();
    return state_;
}

HttpResponse::State HttpResponse::closed()
{
    if (state_ == State::Done || state_ == State::Failed)
        return state_;
    if (status_ == 0 || framing_ == Framing::None)
        return fail(pending_.isEmpty() && fields_.isEmpty() ? QStringLiteral("サーバーが接続を切りました") : kCutShort);
    // With a length or chunks, a complete body would already be Done, so a close in this state
    // means bytes are missing.
    if (framing_ != Framing::UntilClose)
        return fail(kCutShort);
    // Without a length, only the compressed stream's own end mark shows that the body is whole.
    if (inflater_ && !inflater_->ended())
        return fail(kNotInflated);
    finish();
    return state_;
}

// The first field of that name counts, in any letter case. A missing field and an empty one both
// give an empty value.
QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[field, value] : fields_) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpResponse::readHeader()
{
    // Interim answers (100 Continue) come before the final one; each is a whole header.
    for (;;) {
        // Only the new bytes are searched, so a header sent a byte at a time costs no more.
        const qsizetype from = std::max<qsizetype>(0, scanned_ - 3);
        // Stepping back three bytes finds an end split over two reads: with CR LF CR already
        // searched, the LF that comes next completes it.
        const qsizetype end = pending_.indexOf("\r\n\r\n", from);
        const qsizetype bareEnd = pending_.indexOf("\n\n", from);
        qsizetype blockEnd = -1;
        qsizetype after = 0;
        // The earlier end wins. A blank line further on may belong to the body, and taking it
        // would swallow body bytes as header.
        if (end >= 0 && (bareEnd < 0 || end < bareEnd)) {
            blockEnd = end;
            after = end + 4;
        } else if (bareEnd >= 0) {
            blockEnd = bareEnd;
            after = bareEnd + 2;
        }
        if (blockEnd < 0) {
            scanned_ = pending_.size();
            if (pending_.size() > kHttpHeaderCap)
                fail(QStringLiteral("応答のヘッダーが大きすぎます（64 KiB まで）"));
            return;
        }
        // The test above sees only unfinished headers; this one catches a header that is too long
        // but arrived with its end.
        if (after > kHttpHeaderCap) {
            fail(QStringLiteral("応答のヘッダーが大きすぎます（64 KiB まで）"));
            return;
        }
        const QByteArray block = pending_.left(blockEnd);
        pending_.remove(0, after);
        scanned_ = 0;
        if (!takeHeader(block))
            return;
        if (status_ >= 200)
            break;
        // Back to zero, so feed keeps coming here for the final answer, and the interim fields
        // don't mix with its own.
        status_ = 0;
        fields_.clear();
    }
    // Set before the body is read, because finish, readBody and fail may replace it with Done or
    // Failed; set afterwards, it would undo them.
    state_ = State::HeaderDone;
    if (framing_ == Framing::None)
        finish();
    else if (!pending_.isEmpty())
        readBody();
}

bool HttpResponse::takeHeader(const QByteArray &block)
{
    QList<QByteArray> lines = block.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> statusLine = lines.first().split(' ');
    // The reason phrase is optional, so "HTTP/1.1 200" is enough. A code such as 099 has three
    // digits but fails the test against 100.
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.") || statusLine[1].size() != 3) {
        fail(kNotHttp);
        return false;
    }
    qint64 code = 0;
    if (!decimal(statusLine[1], &code) || code < 100) {
        fail(kNotHttp);
        return false;
    }
    status_ = int(code);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) {
            fail(kNotHttp);
            return false;
        }
        fields_.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    if (status_ < 200)
        return true;

    const QByteArray transfer = header("Transfer-Encoding").toLower();
    const QByteArray encoding = header("Content-Encoding").toLower();
    // These two never have a body, even when a length is stated; waiting for one would end in a
    // cut-short failure.
    if (status_ == 204 || status_ == 304) {
        framing_ = Framing::None;
    } else if (!transfer.isEmpty()) {
        // Chunks take precedence over any Content-Length. Another coding, or chunked combined with
        // one, is refused, as its framing couldn't be undone.
        if (transfer != "chunked") {
            fail(kNotHttp);
            return false;
        }
        framing_ = Framing::Chunked;
    } else if (const QByteArray length = header("Content-Length"); !length.isEmpty()) {
        // A list of equal values is one value; different ones are no answer to trust.
        for (const QByteArray &value : length.split(',')) {
            qint64 parsed = 0;
            // "5, 5" gives 5 and "5, 6" fails. The comparison starts with the second value, when
            // length_ is no longer negative.
            if (!decimal(value.trimmed(), &parsed) || (length_ >= 0 && parsed != length_)) {
                fail(kNotHttp);
                return false;
            }
            length_ = parsed;
        }
        // A length of zero counts as no body, so the response is done with its header instead of
        // waiting for bytes that won't come.
        framing_ = length_ == 0 ? Framing::None : Framing::Length;
    } else {
        framing_ = Framing::UntilClose;
    }
    // Refuses a body that is too large before reading it. Redirects and errors are let through, so
    // that their status can be reported rather than their size.
    if (length_ > bodyCap_ && status_ < 300) {
        fail(kTooLarge);
        return false;
    }
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        inflater_ = std::make_unique<Inflater>();
    } else if (!encoding.isEmpty() && encoding != "identity") {
        fail(QStringLiteral("応答の圧縮形式（%1）を読めません").arg(QString::fromLatin1(encoding)));
        return false;
    }
    return true;
}

void HttpResponse::readBody()
{
    if (framing_ == Framing::Chunked) {
        readChunked();
        return;
    }
    QByteArray bytes;
    if (framing_ == Framing::Length) {
        // received_ counts bytes as sent, before decompression, and so does Content-Length; the
        // size of body_ would be the wrong measure here.
        bytes = pending_.left(qsizetype(length_ - received_));
        pending_.clear(); // what follows the body is no part of it
    } else {
        bytes.swap(pending_);
    }
    deliver(bytes);
    if (state_ != State::Failed && framing_ == Framing::Length && received_ == length_) {
        if (inflater_ && !inflater_->ended())
            fail(kNotInflated);
        else
            finish();
    }
}

// Goes from Size to Data to DataEnd and back, until a size of 0 leads to Trailer. For "5",
// "hello", "0" and a blank line: five bytes are delivered, the empty rest of their line is
// checked, and the blank line finishes. The step and chunkLeft_ are members, so a chunk may be
// split anywhere between feeds.
void HttpResponse::readChunked()
{
    while (state_ != State::Failed && state_ != State::Done) {
        qsizetype next = 0;
        if (chunk_ == Chunk::Size || chunk_ == Chunk::DataEnd || chunk_ == Chunk::Trailer) {
            const qsizetype end = lineEnd(pending_, 0, &next);
            if (end < 0) {
                // An unfinished line waits for the next feed, but not without limit.
                if (pending_.size() > kChunkLineCap)
                    fail(kNotHttp);
                return;
            }
            const QByteArray line = pending_.left(end);
            pending_.remove(0, next);
            if (chunk_ == Chunk::DataEnd) {
                if (!line.isEmpty()) {
                    fail(kNotHttp);
                    return;
                }
                chunk_ = Chunk::Size;
            } else if (chunk_ == Chunk::Trailer) {
                // Trailer fields are read and dropped; only the empty line ends the body.
                if (line.isEmpty()) {
                    if (inflater_ && !inflater_->ended())
                        fail(kNotInflated);
                    else
                        finish();
                    return;
                }
            } else {
                // What follows a semicolon is a chunk extension and is ignored: "1a;x=y" is a
                // chunk of 26 bytes.
                const qsizetype semicolon = line.indexOf(';');
                if (!hexadecimal((semicolon < 0 ? line : line.left(semicolon)).trimmed(), &chunkLeft_)) {
                    fail(kNotHttp);
                    return;
                }
                chunk_ = chunkLeft_ == 0 ? Chunk::Trailer : Chunk::Data;
            }
            continue;
        }
        if (pending_.isEmpty())
            return;
        // Passes on what is there without waiting for the whole chunk: with 10 bytes due and 4 in,
        // 4 are delivered and 6 remain.
        const QByteArray bytes = pending_.left(qsizetype(std::min<qint64>(chunkLeft_, pending_.size())));
        pending_.remove(0, bytes.size());
        chunkLeft_ -= bytes.size();
        deliver(bytes);
        if (chunkLeft_ == 0)
            chunk_ = Chunk::DataEnd;
    }
}

// The cap holds twice, for the bytes as sent and for the decompressed body, since either can be
// the larger. A body of exactly the cap passes.
void HttpResponse::deliver(const QByteArray &bytes)
{
    received_ += bytes.size();
    if (received_ > bodyCap_) {
        fail(kTooLarge);
        return;
    }
    if (!inflater_) {
        body_ += bytes;
        return;
    }
    if (!inflater_->take(bytes, body_, bodyCap_)) {
        fail(kNotInflated);
        return;
    }
    if (body_.size() > bodyCap_)
        fail(kTooLarge);
}

void HttpResponse::finish()
{
    pending_.clear();
    state_ = State::Done;
}

// Drops the part already read, so a failed response has no half body to use. It returns the state
// so that closed can fail and return in one statement.
HttpResponse::State HttpResponse::fail(const QString &reason)
{
    pending_.clear();
    body_.clear();
    failure_ = reason;
    state_ = State::Failed;
    return state_;
}

// UTF-8 with every stray byte kept as a lone surrogate, and back.
#include "sftpnamecodec.h"

#include "core/temporaryname.h"

namespace Ssh {
namespace Internal {

namespace {

// Turns file names from bytes into QStrings and back without losing a byte, and takes paths apart.
// decode() asks sequenceAt() for the sequence at each position and, where there is none, stores
// the byte added to EscapeBase; encode() subtracts it again and display() spells it out.
// temporaryPathFor() goes through both, so its new name is made from the real bytes. Nothing is
// kept between calls.
constexpr ushort EscapeBase = 0xDC00;

bool isEscape(ushort unit)
{
    // Bytes below 0x80 are valid by themselves, so only 0x80 to 0xFF are ever escaped: 0xE9
    // becomes 0xDCE9.
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at the start of the bytes and its
// code point, or 0 when the first byte starts none (overlong forms,
// surrogates and values past U+10FFFF are not valid).
int sequenceAt(const uchar *p, int left, uint *codePoint)
{
    // Reads a byte before looking at 'left', so the caller must have at least one.
    const uchar b = p[0];
    int length = 0;
    uint value = 0;
    uint least = 0;
    if (b < 0x80) {
        *codePoint = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07;
        least = 0x10000;
    } else {
        // Continuation bytes, 0xC0 and 0xC1 (overlong in any case) and bytes from 0xF5 up (past
        // U+10FFFF) start nothing.
        return 0;
    }
    if (left < length)
        return 0;
    for (int n = 1; n < length; ++n) {
        if ((p[n] & 0xC0) != 0x80)
            return 0;
        // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (p[n] & 0x3F);
    }
    // Surrogates must be refused for the round trip: ED B2 80 would otherwise decode to U+DC80,
    // the escape of a single byte 0x80.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

QString SftpNameCodec::decode(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = bytes.size();
    QString name;
    name.reserve(size);
    for (int at = 0; at < size;) {
        uint codePoint = 0;
        const int length = sequenceAt(p + at, size - at, &codePoint);
        if (length == 0) {
            name += QChar(ushort(EscapeBase + p[at]));
            // Only one byte is passed over, since the next may begin a valid sequence.
            ++at;
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            name += QChar(QChar::highSurrogate(codePoint));
            name += QChar(QChar::lowSurrogate(codePoint));
        } else {
            name += QChar(ushort(codePoint));
        }
        at += length;
    }
    return name;
}

QByteArray SftpNameCodec::encode(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    const int size = name.size();
    for (int at = 0; at < size; ++at) {
        const ushort unit = name.at(at).unicode();
        if (isEscape(unit)) {
            bytes += char(unit - EscapeBase);
        } else if (QChar::isHighSurrogate(unit) && at + 1 < size && QChar::isLowSurrogate(name.at(at + 1).unicode())) {
            bytes += QString(name.constData() + at, 2).toUtf8();
            // The low half is skipped with its pair; seen alone it could pass for an escape, as in
            // U+1F480, which is D83D DC80.
            ++at;
        } else {
            // A lone surrogate of another kind gives what toUtf8() gives.
            bytes += QString(name.at(at)).toUtf8();
        }
    }
    return bytes;
}

QString SftpNameCodec::display(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (isEscape(c.unicode()))
            shown += QStringLiteral("\\x%1").arg(c.unicode() - EscapeBase, 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString SftpNameCodec::temporaryPathFor(const QString &path)
{
    const QByteArray bytes = encode(path);
    const int slash = bytes.lastIndexOf('/');
    // Without a slash the index is -1: the folder part is empty and the whole path is the name.
    return decode(bytes.left(slash + 1) + CTemporaryName::make(bytes.mid(slash + 1)));
}

QString SftpNameCodec::fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString SftpNameCodec::folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    // For "/a" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace Internal
} // namespace Ssh

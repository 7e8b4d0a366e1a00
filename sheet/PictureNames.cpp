/*
 * Turns a code into its picture's file name and into the link to it. sourceFor goes through
 * fileNameFor, so the link and the stored file agree on the name.
 */
#include "sheet/PictureNames.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

namespace PictureNames {
namespace {

// Room for ".png" and a margin under the usual 255-byte limit of a file name.
constexpr int MaxNameBytes = 200;

bool isUnsafeCharacter(QChar c)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c);
}

bool isReservedDeviceName(const QString &name)
{
    // A device name counts with an extension too: "con.txt" is refused, "CONSOLE" is not.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name).hasMatch();
}

} // namespace

bool isSafeFileName(const QString &code)
{
    if (code.isEmpty() || code.toUtf8().size() > MaxNameBytes)
        return false;
    if (code.endsWith(QLatin1Char('.')) || code.endsWith(QLatin1Char(' ')) || code.startsWith(QLatin1Char('.')))
        return false; // names of dots, hidden files, and names some systems silently trim
    for (const QChar c : code)
        if (isUnsafeCharacter(c))
            return false;
    return !isReservedDeviceName(code);
}

QString fileNameFor(const QString &code)
{
    if (code.isEmpty() || isSafeFileName(code))
        return code;
    QString readable;
    for (const QChar c : code) {
        // Tested before each character is added, so the stem may pass 40 bytes slightly: 39 plus a
        // three-byte letter gives 42.
        if (readable.toUtf8().size() >= 40)
            break;
        readable += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    }
    // "a/b" and "a:b" both read "a_b"; the hash is taken from the whole original code, and its
    // first 16 hex digits tell them apart.
    const QByteArray hash = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return readable + QLatin1Char('~') + QString::fromLatin1(hash);
}

QString sourceFor(const QString &code)
{
    return QStringLiteral("colimg/") + QString::fromLatin1(QUrl::toPercentEncoding(fileNameFor(code))) + QStringLiteral(".png");
}

} // namespace PictureNames

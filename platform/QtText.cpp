#include "platform/QtText.h"

#include "base/cp1252.h"

#include <QFile>

QString QtFromCp1252(std::string_view text)
{
    // A path's escapes show as the name's own characters (bytes that are no UTF-8 as the replacement character).
    const std::string utf8 = Cp1252PathToSystem(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString QtPathFromCp1252(std::string_view path)
{
    const std::string bytes = Cp1252PathToSystem(path);
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string Cp1252PathFromQt(const QString& path)
{
    QByteArray bytes = QFile::encodeName(path);
    if (path.contains(QChar::ReplacementCharacter)) {
        // Qt decoded bytes that are no UTF-8 into replacement characters; the command line still has the bytes.
        QFile cmdline(QStringLiteral("/proc/self/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> arguments = cmdline.read(1 << 20).split('\0');
            for (const QByteArray& argument : arguments) {
                if (QFile::decodeName(argument) == path) {
                    bytes = argument;
                    break;
                }
            }
        }
    }
    return SystemPathToCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string Cp1252FromQt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

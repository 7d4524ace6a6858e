#include "platform/ShellQt.h"

#include "base/cp1252.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cerrno>

namespace {

QString toQString(std::string_view cp1252)
{
    const std::string utf8 = cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& text)
{
    return utf8ToCp1252(text.toUtf8().toStdString());
}

// An address with a scheme of two or more letters ("https:", "mailto:", "file:"), else a local path.
QUrl urlOf(const QString& target)
{
    if (!target.startsWith(QLatin1Char('/'))) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            return url;
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

int ShellQt::OpenDocument(std::string_view target)
{
    if (target.empty())
        return ENOENT;
    return QDesktopServices::openUrl(urlOf(toQString(target))) ? 0 : EIO;
}

int ShellQt::StartProgram(std::string_view program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return ENOENT;
    QStringList args;
    for (const std::string& a : arguments)
        args.append(toQString(a));
    return QProcess::startDetached(toQString(program), args) ? 0 : ENOENT;
}

std::string ShellQt::ChooseOpenFile(const OpenFileRequest& request)
{
    const QString filter
        = toQString(request.description) + QStringLiteral(" (") + toQString(request.pattern) + QLatin1Char(')');
    QFileDialog dialog(nullptr, QString(), toQString(request.initialDir), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(toQString(request.defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return fromQString(dialog.selectedFiles().constFirst());
}

/*
 * Hands documents, addresses and programs to the desktop, and asks the user for one existing file.
 * Each CP1252 string is converted to a QString on the way in, and the chosen path is converted
 * back on the way out. The launchers answer with errno codes: 0 on success, ENOENT for an empty
 * name or a program that did not start, and EIO when no handler opened the address.
 */
#include "platform/ShellQt.h"

#include "platform/FileDialogs.h"
#include "platform/QtText.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cerrno>

namespace {

// An address with a scheme of two or more letters ("https:", "mailto:", "file:"), else a local path.
QUrl urlOf(const QString& target)
{
    if (!target.startsWith(QLatin1Char('/'))) {
        const QUrl url(target, QUrl::StrictMode);
        // A one-letter scheme is a drive letter, so "C:/x.rtf" (scheme "c") is treated as a path.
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
    return QDesktopServices::openUrl(urlOf(QtFromCp1252(target))) ? 0 : EIO;
}

int ShellQt::StartProgram(std::string_view program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return ENOENT;
    QStringList args;
    for (const std::string& a : arguments)
        args.append(QtFromCp1252(a));
    return QProcess::startDetached(QtFromCp1252(program), args) ? 0 : ENOENT;
}

std::string ShellQt::ChooseOpenFile(const OpenFileRequest& request)
{
    const QString filter = QtFromCp1252(FileDialogFilter(request.description, request.pattern));
    QFileDialog dialog(nullptr, QString(), QtFromCp1252(request.initialDir), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QtFromCp1252(request.defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return Cp1252PathFromQt(dialog.selectedFiles().constFirst());
}

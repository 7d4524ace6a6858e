/*
 * Implements the open and save dialogs with Qt's QFileDialog, converting the cp1252 request texts
 * to QString and the chosen path back. It builds the filter line and asks the program's own
 * replace question for a chosen save path. One process-wide FileDialogs instance is created lazily
 * as the Qt one, and SetFileDialogs can swap it and hand back the previous one.
 */
#include "platform/FileDialogs.h"

#include "base/MessageBox.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Owns the installed dialogs; when it is null, CurrentFileDialogs creates the Qt ones on first
// use.
std::unique_ptr<FileDialogs> s_dialogs;

QString filterOf(const FileDialogRequest& request)
{
    return QtFromCp1252(FileDialogFilter(request.description, request.pattern));
}

// Joins directory and name with '/': "C:/data" and "a.S22V" give "C:/data/a.S22V"; with no
// directory only the name is used, and with no name only the directory.
QString startOf(const FileDialogRequest& request)
{
    QString start = QtFromCp1252(request.initialDir);
    if (!request.fileName.empty())
        start = start.isEmpty() ? QtFromCp1252(request.fileName)
                                : start + QLatin1Char('/') + QtFromCp1252(request.fileName);
    return start;
}

} // namespace

// Example: "Zorpa bestanden " with "*.S22V" loses its trailing space and gives "Zorpa bestanden
// (*.S22V)"; an empty description gives just "*.S22V".
std::string FileDialogFilter(const std::string& description, const std::string& pattern)
{
    if (pattern.empty())
        return {};
    std::string text = description;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.find("(" + pattern + ")") != std::string::npos)
        return text;
    return text.empty() ? pattern : text + " (" + pattern + ")";
}

std::string QtFileDialogs::ChooseOpenFile(const FileDialogRequest& request)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QtFromCp1252(request.caption),
                                                      startOf(request), filterOf(request));
    return Cp1252PathFromQt(path);
}

std::string QtFileDialogs::ChooseSaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), QtFromCp1252(request.caption), startOf(request),
                       filterOf(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own question would name a link and not the file it leads to: the program asks itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QtFromCp1252(request.defaultExt));
    // Cancel, or an accepted dialog with no selection, both return "".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return Cp1252PathFromQt(dialog.selectedFiles().constFirst());
}

bool AskReplaceFile(const std::string& file, WriteTarget& target)
{
    // `target` is filled before any check, so it holds the resolved target even when false is
    // returned.
    target = ResolveWriteTarget(file);
    if (!target.refused.empty()) {
        ShowMessageBox(target.refused, TMsgDlgType::mtError, mbOK, 0);
        return false;
    }
    // A file that is not there needs no question.
    if (!FileExists(target.path))
        return true;
    return ShowMessageBox("Het bestand is al aanwezig: \r\n" + WriteTargetName(target, file) + "\r\n" +
                              "Wilt u dit bestand overschrijven? ",
                          TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

FileDialogs& CurrentFileDialogs()
{
    if (!s_dialogs)
        s_dialogs = std::make_unique<QtFileDialogs>();
    return *s_dialogs;
}

std::unique_ptr<FileDialogs> SetFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    // Handing back the previous dialogs lets a test restore them when it ends.
    std::unique_ptr<FileDialogs> previous = std::move(s_dialogs);
    s_dialogs = std::move(dialogs);
    return previous;
}

#pragma once

#include <string>

class IVynMainWindow;
class QWidget;

// What the page forms, dialogs and tools ask of the program's main window. Not a second registration: TfTmMain
// implements it beside the framework's IVynMainWindow, and a caller reaches it through the window it was handed
// (TmMainOf); tests hand one double that implements both.
class ITmMain
{
public:
    virtual ~ITmMain() = default;

    // Page buttons, "Vorige"/"Volgende" and "O&pslaan" after a page change or an edit.
    virtual void UpdatePageButtons() = 0;
    // The file name part of the current document, without its extension.
    [[nodiscard]] virtual std::string CaseFileBaseName() const = 0;
    // Closes any embedded dialog and opens `file` (save question first), then shows "\Personalia\Personen".
    virtual void OpenCaseFile(const std::string& file) = 0;
    // Shows the page of a contents path; an empty path is "\Personalia\Personen".
    virtual void GotoPagePath(const std::string& path) = 0;
    // The folder of the case's text files (reports, chart exports), with a trailing separator.
    [[nodiscard]] virtual std::string TextsFolder() const = 0;
    // The main window as the owner of dialogs and message boxes.
    [[nodiscard]] virtual QWidget* OwnerWindow() = 0;
};

// The program's side of a main window a caller was handed; nullptr for none or the framework's alone.
[[nodiscard]] ITmMain* TmMainOf(IVynMainWindow* window);

// The folder of the program file with a trailing separator; tests point it at a temporary folder.
[[nodiscard]] std::string& ProgramFolder();
// The program file's version: major.minor.release, or major.minor when the release is 0.
[[nodiscard]] std::string& VersionText();

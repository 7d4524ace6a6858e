/*
 * Gives every main-window operation a do-nothing body or a "none" answer, so a test double
 * overrides only what it checks. Navigation queries answer null, false, 0 or -1, and the
 * appearance queries give fixed values. The window-data getters and setters read and write public
 * fields, and GotoTocSubstring appends to tocSubstrings.
 */
#pragma once

#include "framework/CaseEdit.h"
#include "framework/VynMainLink.h"

#include <string>
#include <utility>
#include <vector>

// The base of the tests' main-window doubles: every operation of IVynMainWindow does nothing (or answers
// "none"), so a double overrides only what it records; the window data are plain fields a test sets. The only
// class with such defaults; the program's main window implements every operation. GotoTocSubstring records its
// texts.
class TestMainWindowBase : public IVynMainWindow
{
public:
    // IPageNavigation
    [[nodiscard]] ITabStrip* TabStrip() override { return nullptr; }
    [[nodiscard]] bool HasNavigationTree() const override { return false; }
    [[nodiscard]] TVynTreeView* NavigationTree() override { return nullptr; }
    [[nodiscard]] TVynSubForm* CurrentPageForm() override { return nullptr; }
    [[nodiscard]] int RegistryIndexOf(std::string_view) const override { return -1; }
    void AddTocRec(const TTocRec&, int) override {}
    void SyncTocPosition(TVynSubForm&) override {}
    bool NextPageForm(TVynSubForm&) override { return false; }
    bool PreviousPageForm(TVynSubForm&) override { return false; }
    [[nodiscard]] int TocCount() const override { return 0; }
    [[nodiscard]] const TTocRec* TocEntry(int) const override { return nullptr; }
    // -1 alongside a TocCount of 0: an empty list has no current entry.
    [[nodiscard]] int TocNr() const override { return -1; }
    void GotoTocRec(int) override {}
    void GotoTocSubstring(const std::string& text) override { tocSubstrings.push_back(text); }
    void HistoryBack() override {}
    void HistoryForward() override {}
    void UpdatePageWarnings(TVynSubForm&) override {}
    void PageWarningIndicator(TVynSubForm&) override {}
    void SyncPageAvailability() override {}
    // A constant 0, so successive stamps always compare equal.
    [[nodiscard]] std::uint64_t PageStamp() override { return 0; }

    // IMainCommands
    void SaveCommand() override {}
    void SaveAsCommand() override {}
    void OpenCommand() override {}
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}

    // IDialogOwner
    void SetActieveDialoog(TVynDlgForm*) override {}
    [[nodiscard]] TVynDlgForm* ActieveDialoog() const override { return nullptr; }
    void DialogShown(bool) override {}
    void ActivateFromDialog() override {}

    // IAppearance
    [[nodiscard]] char ChosenColourScheme() const override { return 'A'; }
    // The chosen and the applied colour scheme are both 'A', and ApplyColourScheme leaves them so.
    [[nodiscard]] char ColourScheme() const override { return 'A'; }
    void ApplyColourScheme(char) override {}
    [[nodiscard]] bool KadersOmInvulVelden() const override { return false; }
    [[nodiscard]] std::string FontName() const override { return "Arial"; }
    // A fixed font, Arial at size 9, with no setter.
    [[nodiscard]] int FontSize() const override { return 9; }

    // Returns the caseEdit member, so every caller shares the one TCaseEdit of this window.
    [[nodiscard]] TCaseEdit& CaseEdit() override { return caseEdit; }

    // IWindowData: kept in the public fields below.
    [[nodiscard]] const std::string& CurrentDocument() const override { return currentDocument; }
    // Setters take the string by value and move it into the field; tests may also assign the
    // fields directly.
    void SetCurrentDocument(std::string path) override { currentDocument = std::move(path); }
    [[nodiscard]] const std::string& CurrentHelpKeyword() const override { return helpKeyword; }
    void SetCurrentHelpKeyword(std::string keyword) override { helpKeyword = std::move(keyword); }
    [[nodiscard]] const std::string& CurrentPageTopicKey() const override { return pageTopicKey; }
    void SetCurrentPageTopicKey(std::string key) override { pageTopicKey = std::move(key); }
    [[nodiscard]] const std::string& HelpFileName() const override { return helpFileName; }
    // HelpFileName and FileHelpContext have no setter; a test sets helpFileName and
    // fileHelpContext itself.
    [[nodiscard]] int FileHelpContext() const override { return fileHelpContext; }
    [[nodiscard]] const std::string& CalculatorResult() const override { return calculatorResult; }
    void SetCalculatorResult(std::string result) override { calculatorResult = std::move(result); }

    // The texts GotoTocSubstring was given, in order.
    std::vector<std::string> tocSubstrings;
    std::string currentDocument;
    std::string helpKeyword;
    std::string pageTopicKey;
    std::string helpFileName;
    int fileHelpContext = 0;
    std::string calculatorResult;
    // Given this window at construction; declared last, so it is built after every other field
    // here.
    TCaseEdit caseEdit{this};
};

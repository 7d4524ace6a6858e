#pragma once

#include "framework/VynDlgForm.h"

#include <string>

class ProgramCaseDocument;
class QLabel;
class QLineEdit;
class QPushButton;
class TVynHoofdForm;
struct TMvarsData;

// What the dialog is started with (its address is the start parameter): the case in memory, which the conversion
// starts from, and the target written, for the caller to open.
struct TConvertRun
{
    const TMvarsData* Case = nullptr;
    std::string Converted;
};

// Turns a case file of the previous edition ("S21V") into one of this edition ("S22V") and opens it. Nothing is
// written before both names are checked; a source that cannot be read leaves the dialog open.
class TConvertDlg final : public TVynDlgForm
{
    Q_OBJECT

public:
    TConvertDlg(const TwoPhaseKey& key, QWidget* owner);

    // The source file: the previous-year folder and "*.S21V" until a file is chosen.
    [[nodiscard]] const std::string& SourceFile() const { return m_sourceFile; }

protected:
    void Initialiseer(std::intptr_t param) override;
    void FormShown() override;
    void SetHelpKeyword() override;

private:
    void btnSourceDirClick();
    void btnTargetDirClick();
    void bStartClick();
    void UpdateStartButton();
    [[nodiscard]] TVynHoofdForm* Main() const;

    TConvertRun* m_run = nullptr;
    std::string m_sourceFile;
    std::string m_openDir; // where the open dialog starts
    QLabel* m_source;
    QLabel* m_targetDir;
    QLineEdit* m_targetFile;
    QPushButton* m_start;
};

// "&Converteren...": the save question, then the dialog modally over the main window, beside the document's case.
void Converteren(TVynHoofdForm& main, const ProgramCaseDocument& document);

// Reads `source` (without extension) as a previous-edition file and writes `target` (without extension) as a
// current one, beside the case in memory (`current`), which stays as it was. False after the message of a source
// that cannot be opened or a target that cannot be written; a source that opens but is short or corrupt raises
// CaseFileError.
bool ConvertCaseFile(const TMvarsData& current, const std::string& source, const std::string& target);

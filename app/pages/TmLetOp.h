#pragma once

#include "framework/VynDlgForm.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class ProgramCaseDocument;
class QPushButton;
class TVynCheckList;
class TVynHoofdForm;

// The warnings dialog "Waarschuwingen" (F7): plausibility rules over the case and the eight evaluated scenarios,
// each finding a line of an icon check list; a finding that names a page links to it. ShowWarnings (app/pages/Pages.h)
// recalculates and opens it. Tested in tests/app/TmLetOp_test.cpp.

// What the dialog is started with (its address is the start parameter); only the mode has an effect: 0 shows
// "Sluiten" alone, any other "OK" and "Annuleren".
struct TLetOpParam
{
    std::int32_t Getal = 0;
    std::int32_t Mode = 0;
    char Letter = ' ';
};

class TdlgTmLetOp final : public TVynDlgForm
{
    Q_OBJECT

public:
    // The status images the rules use, and their export letters.
    static constexpr int kBlocking = 9; // "X"
    static constexpr int kUnusual = 8; // "!"
    static constexpr int kInformation = 2; // "i"

    // The rules read the record of `document`.
    TdlgTmLetOp(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document);
    ~TdlgTmLetOp() override;

    // Keeps the record (none: mode 0), sets the caption and collects the warnings. An overflow in a rule stops
    // the collection there and is reported; the findings before it stay.
    void Initialiseer(std::intptr_t param) override;
    void Recalculate() override {}
    void SetHelpKeyword() override;

    // Fills the list from the document's case (the list is expected empty). Throws IntOverflowError where a product or sum
    // of amounts does not fit; the findings added before stay.
    void CollectWarnings();
    // One finding; the first finding of a scenario is preceded by its heading.
    void AddWarning(int statusImage, const std::string& text, const std::string& link);
    // The printed lines: an empty line, "Datum afdruk: dd-mm-yyyy", then the list's export. Empty when the export
    // fails.
    [[nodiscard]] std::vector<std::string> PrintLines() const;
    // "Afdrukken": the lines on the default printer.
    void PrintList();

    [[nodiscard]] TVynCheckList* CheckList() const { return m_list; }
    [[nodiscard]] const TLetOpParam& Param() const { return m_param; }
    [[nodiscard]] int WarningCount() const { return m_count; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followLink(const std::string& link);
    void fitHeight();

    ProgramCaseDocument& m_document;
    TVynCheckList* m_list;
    QWidget* m_panel;
    QPushButton* m_print;
    QPushButton* m_close;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    TLetOpParam m_param;
    int m_count = 0; // warnings added in this collection
    int m_scenario = 0; // the scenario being examined, 0 outside the scenario loop
    int m_lastHeading = 0; // the scenario of the last heading written
    bool m_fitting = false;
    bool m_placed = false; // centred on the screen at the first show
};

#pragma once

#include "base/shortstr.h"
#include "framework/VynDlgForm.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TProgramPrinting;
struct StoredPrintSettings;
class TKolomGrid;
class TVynCheckBox;
class TVynComboBox;
class TVynRadioGroup;

// "Afdrukinstellingen": the print settings, every control bound to a field of the record it is given (the program's,
// edited in place), applied to the print engine on every update pass and written to the settings file when the
// dialog closes. Tested in
// tests/printing/printdialogs_test.cpp.
class TfrmPrIns : public TVynDlgForm
{
    Q_OBJECT

public:
    TfrmPrIns(const TwoPhaseKey& key, QWidget* owner = nullptr);

    // The printing whose settings the dialog edits: given before the first show (or `param` of the dialog host, its
    // address).
    void SetPrinting(TProgramPrinting& printing);

    void Initialiseer(std::intptr_t param) override;
    void InitVarList() override;
    void CalcPagina() override;
    void UpdateTekst() override;
    void SetHelpKeyword() override;

    // The fonts of the printer (the installed and substituted families); false with the list unchanged when there
    // are none.
    bool FillPrinterFonts();

    void ergValutaClick();
    void bbOpenClick();
    void bbWijzigAanmaakdirClick();

    [[nodiscard]] bool Initialising() const { return m_initialising; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void BuildForm();
    struct BoundControls;
    void BuildGeneral(QGridLayout* layout, BoundControls& bound);
    void BuildLineStyles(QGridLayout* layout, BoundControls& bound);
    void BuildLevels(QGridLayout* layout, BoundControls& bound);
    void BuildStorageAndButtons(QGridLayout* layout);
    void BindControls(const BoundControls& bound);
    // The record's texts into the bound copies, and back.
    void TextsFromRecord();
    void TextsToRecord();
    void Save();
    [[nodiscard]] TProgramPrinting& Printing() const;
    [[nodiscard]] StoredPrintSettings& Stored() const;

    TProgramPrinting* m_printing = nullptr;
    std::function<void()> m_bindings;
    std::array<std::vector<QWidget*>, 17> m_groups;
    std::int32_t m_lastCurrency = 0;
    bool m_initialising = true;
    bool m_saved = false;
    ShortStr<40> m_font{};
    ShortStr<40> m_headingIB{};
    ShortStr<40> m_headingVB{};

    TVynComboBox* m_fontBox = nullptr;
    TVynRadioGroup* m_currency = nullptr;
    TKolomGrid* m_headings = nullptr;
    QLabel* m_storageCaption = nullptr;
    QLabel* m_storageFolder = nullptr;
    QPushButton* m_storageButton = nullptr;
    QPushButton* m_openButton = nullptr;
    QLabel* m_samples[5] = {};
};

// The print settings dialog over `owner` (a dialog of the framework, the main window or none), modal, with the
// groups office name and report headings off; the settings are written when it closes. The main window's
// "Afdrukinstellingen..." takes this (TProgramPrinting::EditPrintSettings).
void RunPrintSettingsDialog(QWidget* owner, TProgramPrinting& printing);

#pragma once

#include "controls/VynLabel.h"
#include "framework/VynMainLink.h"
#include "gui/ControlWalkContract.h"
#include "gui/ProgramState.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

// The status bar at the bottom of the main window: a message (bold) and a special notice that show only while
// they have text, and an optional row of evenly spaced labels. Tested in tests/controls/infobar_test.cpp.

// The base panel: named "InfoPanel", white, without bevels.
class TInfoPanel : public QFrame, public IWalkKind
{
    Q_OBJECT

public:
    explicit TInfoPanel(QWidget* parent = nullptr);
    [[nodiscard]] WalkKind ControlWalkKind() const override { return WalkKind::Panel; }
};

// A label of the bar's row.
class TInfoLabel : public TNewLabel
{
    Q_OBJECT

public:
    using TNewLabel::TNewLabel;
};

class TInfoBar : public TInfoPanel, public IStatusLine
{
    Q_OBJECT

public:
    explicit TInfoBar(QWidget* parent = nullptr);

    // A new count replaces the row: the earlier labels go, the new ones are named "List0", "List1", ...
    [[nodiscard]] int Aantal() const { return m_aantal; }
    void SetAantal(int count);
    [[nodiscard]] int LabelLeft() const { return m_labelLeft; }
    void SetLabelLeft(int left);
    [[nodiscard]] int LabelTop() const { return m_labelTop; }
    void SetLabelTop(int top);
    [[nodiscard]] TInfoLabel* Label(int index) const { return m_labels.at(static_cast<std::size_t>(index)); }

    // cp1252. A text makes its panel fill the bar; an empty one collapses it to width 0.
    [[nodiscard]] const std::string& Melding() const { return m_melding; }
    void SetMelding(std::string_view text);
    [[nodiscard]] const std::string& Speciaal() const override { return m_speciaal; }
    void SetSpeciaal(std::string_view text) override;
    void SetMeldingKleur(TColor colour);
    void SetSpeciaalKleur(TColor colour);
    [[nodiscard]] QLabel* MeldingPanel() const { return m_meldingPanel; }
    [[nodiscard]] QLabel* SpeciaalPanel() const { return m_speciaalPanel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* createTextPanel(const char* name);
    void setPanelText(QLabel* panel, std::string& stored, std::string_view text);
    void layoutPanels();
    void layoutLabels();

    int m_aantal = 0;
    int m_labelLeft = 5;
    int m_labelTop = -2;
    std::string m_melding;
    TColor m_meldingKleur = 0xFFFFFF;
    std::string m_speciaal;
    TColor m_speciaalKleur = 0xFFFFFF;
    std::vector<TInfoLabel*> m_labels;
    QLabel* m_speciaalPanel = nullptr;
    QLabel* m_meldingPanel = nullptr;
};

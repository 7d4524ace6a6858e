/*
 * Builds the card box's grid, 19 hidden labels and 19 hidden lines, and keeps the card store with
 * its top card. The grid is placed at the margins and sized to the row count, so each setter of
 * those values moves or resizes it at once.
 */
#include "controls/DoosBase.h"

#include "base/MessageBox.h"
#include "gui/wtAlgAllColours.h"

#include <algorithm>

TDsCalc::TDsCalc(QWidget* parent) : TCalcLabel(parent) { SetLabelOpmaak(loGetal); }

TDoos::TDoos(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    m_grid = new TDsGrid(this);
    m_grid->setObjectName(QStringLiteral("DsGrid"));
    m_grid->move(m_leftMargin, m_topMargin);
    // The grid shows MaxRijCount rows, one card per row.
    m_grid->SetRijCount(m_maxRijCount);
    for (int i = 0; i < kItems; ++i) {
        auto* calc = new TDsCalc(this);
        calc->setObjectName(QStringLiteral("DsCalc%1").arg(i + 1));
        calc->hide();
        m_calcs.push_back(calc);
        auto* lijn = new TDsLijn(this);
        lijn->setObjectName(QStringLiteral("DsLijn%1").arg(i + 1));
        lijn->hide();
        m_lijnen.push_back(lijn);
    }
}

void TDoos::SetMaxRijCount(int rows)
{
    // At least one row, so 0 or a negative count gives 1.
    m_maxRijCount = std::max(1, rows);
    m_grid->SetRijCount(m_maxRijCount);
}

void TDoos::SetLeftMargin(int left)
{
    m_leftMargin = left;
    m_grid->move(m_leftMargin, m_topMargin);
}

void TDoos::SetTopMargin(int top)
{
    m_topMargin = top;
    m_grid->move(m_leftMargin, m_topMargin);
}

void TDoos::SetTekstKleur(TColor colour)
{
    m_tekstKleur = colour;
    for (TDsLijn* lijn : m_lijnen)
        lijn->SetColor(colour);
    for (TDsCalc* calc : m_calcs)
        calc->SetFontColour(colour);
}

bool TDoos::AddCard(const TCode& card)
{
    // At kMaxCards, 1600, the card is refused.
    if (CardCount() >= kMaxCards) {
        ShowMessageBox(kFullMessage, TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    m_cards.push_back(card);
    return true;
}

// An empty store clamps to 0.
void TDoos::SetTopCard(int index) { m_topCard = std::clamp(index, 0, std::max(0, CardCount() - 1)); }

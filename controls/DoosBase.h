#pragma once

#include "base/wtAlgAll.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynLijn.h"
#include "gui/ControlWalkContract.h"

#include <QFrame>

#include <array>
#include <cstdint>
#include <vector>

// The card box: a borderless panel with a typed grid that pages through a store of cards, 19 hidden
// computed-value labels and 19 hidden separator lines. No form places one yet: kept on purpose, built and tested in
// tests/controls/Doos_test.cpp, for the card pages that use it.

// One card: a record of 412 bytes.
struct TCode
{
    std::array<std::uint8_t, 412> Data{};
};
static_assert(sizeof(TCode) == 412);

class TDsGrid : public TKolomGrid
{
    Q_OBJECT

public:
    using TKolomGrid::TKolomGrid;
};

class TDsCalc : public TCalcLabel
{
    Q_OBJECT

public:
    explicit TDsCalc(QWidget* parent = nullptr);
};

class TDsLijn : public TVynLijn
{
    Q_OBJECT

public:
    using TVynLijn::TVynLijn;
};

class TDoos : public QFrame, public IWalkKind, public IWalkGridHolder, public IFormReadOnly
{
    Q_OBJECT

public:
    static constexpr int kMaxCards = 1600;
    static constexpr int kItems = 19;
    static constexpr char kFullMessage[] =
        "De kaartenbak is vol. Er kunnen geen nieuwe kaarten meer toegevoegd worden.";

    explicit TDoos(QWidget* parent = nullptr);

    [[nodiscard]] TDsGrid& Grid() { return *m_grid; }
    [[nodiscard]] TDsCalc& Calc(int index) { return *m_calcs.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] TDsLijn& Lijn(int index) { return *m_lijnen.at(static_cast<std::size_t>(index)); }

    // Cards shown as grid rows at a time (default 4).
    [[nodiscard]] int MaxRijCount() const { return m_maxRijCount; }
    void SetMaxRijCount(int rows);
    [[nodiscard]] int LeftMargin() const { return m_leftMargin; }
    void SetLeftMargin(int left);
    [[nodiscard]] int TopMargin() const { return m_topMargin; }
    void SetTopMargin(int top);
    // Stored only.
    [[nodiscard]] TColor AchtergrondKleur() const { return m_achtergrondKleur; }
    void SetAchtergrondKleur(TColor colour) { m_achtergrondKleur = colour; }
    // Recolours the lines and the labels' text.
    [[nodiscard]] TColor TekstKleur() const { return m_tekstKleur; }
    void SetTekstKleur(TColor colour);

    // --- The store ---
    [[nodiscard]] int CardCount() const { return static_cast<int>(m_cards.size()); }
    [[nodiscard]] const TCode& Card(int index) const { return m_cards.at(static_cast<std::size_t>(index)); }
    // Appends a card; a full store shows kFullMessage and gives false.
    bool AddCard(const TCode& card);
    // The first card shown in the grid; kept within the store.
    [[nodiscard]] int TopCard() const { return m_topCard; }
    void SetTopCard(int index);

    // --- Walkers ---
    [[nodiscard]] WalkKind ControlWalkKind() const override { return WalkKind::CardBox; }
    [[nodiscard]] IKolomGrid* WalkGrid() override { return m_grid; }
    void SetFormReadOnly(bool on) override { m_grid->SetFormReadOnly(on); }

private:
    TDsGrid* m_grid = nullptr;
    std::vector<TDsCalc*> m_calcs;
    std::vector<TDsLijn*> m_lijnen;
    std::vector<TCode> m_cards;
    int m_topCard = 0;
    int m_maxRijCount = 4;
    int m_leftMargin = 10;
    int m_topMargin = 24;
    TColor m_achtergrondKleur = 0xFFFFFF;
    TColor m_tekstKleur = 0;
};

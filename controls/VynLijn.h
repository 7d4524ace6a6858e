#pragma once

#include "framework/VynForms.h"
#include "gui/ProgramState.h"

#include <QLine>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

// A thin separator line with an arithmetic sign at its left end, which can stand under a column of a typed grid
// as a total line. Takes no focus. Tested in tests/controls/graphics_test.cpp.

enum TStreepStyle : std::uint8_t { ssGeen, ssPlus, ssMin, ssMaal, ssDeel };

// The strokes of a line of `width` pixels, each from its first point to its second (end point excluded).
[[nodiscard]] std::vector<QLine> LijnSegments(TStreepStyle style, bool vet, int width);

class TVynLijn : public QWidget, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynLijn(QWidget* parent = nullptr);

    // 8 with Vet, else 7: the control's height.
    [[nodiscard]] int LineHeight() const { return m_vet ? 8 : 7; }
    [[nodiscard]] bool Vet() const { return m_vet; }
    void SetVet(bool vet);
    [[nodiscard]] TStreepStyle Style() const { return m_style; }
    void SetStyle(TStreepStyle style);
    [[nodiscard]] TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    // The grid (an IKolomGrid widget) whose column the line stands under; a destroyed grid reads as none.
    [[nodiscard]] QWidget* KolomGrid() const { return m_kolomGrid.data(); }
    void SetKolomGrid(QWidget* grid);
    [[nodiscard]] std::int32_t KolomNr() const { return m_kolomGrid ? m_kolomNr : -1; }
    void SetKolomNr(std::int32_t column) { m_kolomNr = column; }
    // Limits KolomNr to the grid's columns, snaps the line to the grid's bottom when it lies just below it (from 5
    // above to 20 below, exclusive) and lets the grid place its lines; a failure unbinds the line.
    void Adjust();

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_kolomGrid;
    std::int32_t m_kolomNr = -1;
    TStreepStyle m_style = ssPlus;
    bool m_vet = false;
    TColor m_color = 0;
};

#pragma once

#include "framework/VynForms.h"
#include "gui/ProgramState.h"

#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <cstdint>

// An arrow in one of twelve shapes: the first word is the shaft's first leg, the second the head's direction.
// Takes no focus. Tested in tests/controls/graphics_test.cpp.
// No page or dialog places an arrow yet; kept on purpose, built and tested, for the pages that draw one.
enum TArrowStyle : std::uint8_t {
    arDownRight,
    arDownLeft,
    arLeft,
    arRight,
    arUp,
    arDown,
    arUpRight,
    arUpLeft,
    arLeftDown,
    arRightDown,
    arLeftUp,
    arRightUp,
};

// The shaft's polyline in a control of w x h with head size k; empty for a size of 0 or less or an unknown style.
[[nodiscard]] QPolygon ArrowShaft(TArrowStyle style, int w, int h, int k);
// The head's square (2k by 2k) shrunk by one pixel on every side, as left, top, right, bottom; false for an
// unknown style.
bool ArrowHeadBox(TArrowStyle style, int w, int h, int k, int& left, int& top, int& right, int& bottom);
// The filled head triangle; empty for an unknown style.
[[nodiscard]] QPolygon ArrowHead(TArrowStyle style, int w, int h, int k);

class TVynArrow : public QWidget, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynArrow(QWidget* parent = nullptr);

    [[nodiscard]] int LineSize() const { return m_lineSize; }
    // Above 1, else 2; then fits.
    void SetLineSize(int size);
    [[nodiscard]] int HeadSize() const { return m_headSize; }
    // Ignores values below 1, raises values below 2 x LineSize to that; then fits.
    void SetHeadSize(int size);
    [[nodiscard]] TArrowStyle ArrowStyle() const { return m_style; }
    void SetArrowStyle(TArrowStyle style);
    [[nodiscard]] TColor LineColor() const { return m_lineColor; }
    void SetLineColor(TColor colour);
    [[nodiscard]] int Eind() const { return x() + width(); }
    void SetEind(int eind);
    // Width and height at least 2 x HeadSize; a horizontal arrow exactly 2 x HeadSize high, a vertical one as wide.
    void BestFit();

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lineSize = 2;
    int m_headSize = 4;
    TArrowStyle m_style = arRight;
    TColor m_lineColor = 0;
};

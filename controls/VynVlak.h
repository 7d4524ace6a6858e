#pragma once

#include "framework/VynForms.h"
#include "gui/ProgramState.h"

#include <QWidget>

// A filled rectangle behind other controls: a coloured area of a page. The colour scheme gives it the fill
// colour while AutoColor is on. Takes no focus. Tested in tests/controls/graphics_test.cpp.
// No page places one yet; kept on purpose, built and tested, for the pages that colour an area.
class TVynVlak : public QWidget, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynVlak(QWidget* parent = nullptr);

    [[nodiscard]] TColor Color() const { return m_color; }
    void SetColor(TColor colour);
    bool AutoColor = true;

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = 0xE0E0E0;
};

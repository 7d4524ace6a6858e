#pragma once

#include "controls/VynLabel.h"

#include <string>
#include <vector>

// A label of several lines with its own line spacing, sized to its lines: as wide as its widest line and as high as
// its lines with the gaps between them. Its caption stays empty. Tested in tests/controls/etiket_test.cpp.

// The gap in pixels between two lines at a font size in points: spacing x (2f above 9 points, else 1.4f) with
// f = size / 9, rounded half to even.
[[nodiscard]] int EtiketLineGap(int pointSize, int lineSpacing);

class TVynEtiket : public TVynCustomLabel, public IWalkKind, public IMacroTexts
{
    Q_OBJECT

public:
    explicit TVynEtiket(QWidget* parent = nullptr);

    [[nodiscard]] WalkKind ControlWalkKind() const override { return WalkKind::MultiLineLabel; }
    [[nodiscard]] std::size_t MacroTextCount() const override { return m_lines.size(); }
    [[nodiscard]] std::string MacroTextAt(std::size_t index) const override { return m_lines.at(index); }
    void SetMacroTextAt(std::size_t index, std::string_view text) override;

    // cp1252 lines, top to bottom.
    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_lines; }
    void SetLines(const std::vector<std::string>& lines);
    [[nodiscard]] int LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(int spacing);
    // Always 0.
    [[nodiscard]] int TekstHoogte() const { return 0; }
    void SetTekstHoogte(int) {}
    [[nodiscard]] int LineGap() const;
    [[nodiscard]] int LineHeight() const;
    // Re-lays the label out: width of the widest line, height of the lines and gaps; the right edge stays for a
    // right-aligned label, the centre for a centred one.
    void Relayout();

    void ApplyLabelStyle(TLabelOpmaak preset, int size, const std::string& fontName) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::string> m_lines;
    int m_lineSpacing = 2;
};

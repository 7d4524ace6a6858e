#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

// A text drawn exactly as QPainter::drawText draws it, laid out and shaped once: drawing the same text again in
// the same font, resolution, place and flags only draws its glyphs (shaping was a third of a label's paint).
// The pen is the painter's at each draw, so a change of colour needs no new layout. What it does not lay out as
// Qt does (right-to-left, mnemonics, justified, decorated fonts, length variants) it leaves to the caller: the
// draw functions then answer false and draw nothing. Tested in tests/gui/ShapedText_test.cpp.
class ShapedText
{
public:
    ShapedText();
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;
    ShapedText(ShapedText&&) noexcept;
    ShapedText& operator=(ShapedText&&) noexcept;

    // As painter.drawText(rect, flags, text) in the painter's font and pen. Flags: alignment, Qt::TextExpandTabs,
    // Qt::TextWordWrap and Qt::TextForceLeftToRight.
    [[nodiscard]] bool DrawInRect(QPainter& painter, const QRect& rect, int flags, const QString& text);
    // As painter.drawText(QPointF(baseline), text): one line from its left end on the baseline.
    [[nodiscard]] bool DrawOnBaseline(QPainter& painter, QPoint baseline, const QString& text);
    // Forgets the layout (the next draw lays the text out again).
    void Clear();

    // Off: every draw is left to Qt, as if nothing were kept (to set what is drawn beside Qt's own drawing).
    static void SetKeeping(bool on);
    // How many layouts were made since the program started.
    [[nodiscard]] static long long LayoutsMade();

private:
    enum class Kind : unsigned char { None, InRect, OnBaseline };
    [[nodiscard]] bool sameInput(Kind kind, const QPainter& painter, const QRect& rect, int flags,
                                 const QString& text) const;
    void keep(Kind kind, const QPainter& painter, const QRect& rect, int flags, const QString& text);
    void layOutInRect(const QRect& rect, int flags);
    void layOutOnBaseline();

    Kind m_kind = Kind::None;
    QString m_text;
    QFont m_font;
    int m_dpiX = 0;
    int m_dpiY = 0;
    QRect m_rect;
    int m_flags = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_clip = false;
    std::vector<QPointF> m_origins; // per line, where it is drawn; on a baseline, its offset from the baseline
    std::unique_ptr<QTextLayout> m_layout;
};

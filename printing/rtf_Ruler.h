/*
 * Draws a ruler strip with a tick each centimetre from a 20-pixel offset, numbered from 1, then
 * marks the tab stops of the paragraph holding the cursor of the editor given to Show. Show stores
 * the editor and a left value and schedules a repaint; the cursor's block format is read only
 * while painting.
 */
#pragma once

#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>

// The ruler over the editors: centimetres from the left margin and the tab stops of the cursor's paragraph.
class TRtfRuler final : public QWidget
{
public:
    explicit TRtfRuler(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("WPRuler1"));
        setFixedHeight(22);
    }
    void Show(QTextEdit* editor, int leftTwips)
    {
        // QPointer becomes null when the editor is destroyed, so a later paint draws only the
        // scale.
        m_editor = editor;
        m_left = leftTwips;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const double x0 = 20;
        // Pixels per centimetre at 96 per inch: 96 / 2.54 is about 37.8, so tick 2 lies at 20 +
        // 75.6 and is drawn at x 95.
        const double cm = 96.0 / 2.54;
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setPointSize(7);
        p.setFont(f);
        for (int i = 0; i * cm < width(); ++i) {
            const int x = static_cast<int>(x0 + i * cm);
            p.drawLine(x, height() - 6, x, height() - 1);
            if (i > 0)
                p.drawText(QRect(x - 10, 0, 20, height() - 6), Qt::AlignCenter, QString::number(i));
        }
        if (!m_editor)
            return;
        const QTextBlockFormat bf = m_editor->textCursor().blockFormat();
        for (const QTextOption::Tab& tab : bf.tabPositions()) {
            const int x = static_cast<int>(x0 + tab.position);
            // Right and centre tabs get their own marks, and every other tab type shares the
            // third.
            const QString mark = tab.type == QTextOption::RightTab    ? QStringLiteral("\u2518")
                                 : tab.type == QTextOption::CenterTab ? QStringLiteral("\u2534")
                                                                      : QStringLiteral("\u2514");
            p.drawText(QRect(x - 6, height() - 14, 12, 14), Qt::AlignCenter, mark);
        }
    }

private:
    QPointer<QTextEdit> m_editor;
    int m_left = 0;
};

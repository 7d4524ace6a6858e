#pragma once

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QSizeF>
#include <QTimer>

#include <functional>
#include <vector>

class QTextBlock;

// The editor's layout of a document of plain paragraphs, laid out as the standard layout does without pages. An
// edit lays out only the paragraphs it changed, and a paint only those it shows; the rest follows in short steps
// between the events, so a key at the start of a long document costs what it costs at the end. Until a paragraph
// is laid out it counts as high as its length suggests. Content it does not lay out (tables, lists, objects, rules)
// hands the document back to the standard layout. Tested in tests/printing/rtfeditor_test.cpp.
class RtfEditLayout final : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit RtfEditLayout(QTextDocument* document);

    // Gives `document` this layout when its content allows it.
    static void Install(QTextDocument& document);
    // Where the view shows the document from, and how to move it there: paragraphs laid out in the steps above what
    // the view shows keep it in place.
    void FollowView(std::function<double()> top, std::function<void(double)> moveTo);
    // Every paragraph is laid out.
    [[nodiscard]] bool Complete() const { return m_scan >= Count(); }
    // Holds the steps back as an edit does: a key typed while the document waits for the rest of its file is typing
    // too.
    void Typed() { m_lastEdit.start(); }

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The root frame's text area.
    struct Box
    {
        double left = 0;
        double right = 0;
        double top = 0;
        double bottom = 0;
        bool operator==(const Box&) const = default;
    };

    [[nodiscard]] int Count() const { return static_cast<int>(m_body.size()); }
    [[nodiscard]] Box FrameBox() const;
    [[nodiscard]] double Scaling() const;
    [[nodiscard]] double Estimate(const QTextBlock& block) const;
    // Forgets every paragraph's layout.
    void Invalidate();
    void LayOut(const QTextBlock& block, int index) const;
    void EnsureLaid(const QTextBlock& block, int index) const;
    // The tops of the paragraphs, up to date.
    void Tops() const;
    void TopsChangedAfter(int index) const;
    [[nodiscard]] int BlockAt(double y) const;
    [[nodiscard]] static bool Supported(const QTextBlock& block);
    void HandBack();
    // Lays out paragraphs not yet laid out for a few milliseconds, and tells the view of a changed size.
    void Step();
    void NoteSize();

    Box m_box;
    // Per paragraph: the margin above it, the height of its lines, whether it is laid out.
    mutable std::vector<double> m_above;
    mutable std::vector<double> m_body;
    mutable std::vector<char> m_laid;
    // m_tops[i]: where paragraph i begins (its margin above included); right for i < m_topsValid.
    mutable std::vector<double> m_tops;
    mutable int m_topsValid = 0;
    // Every paragraph before it is laid out.
    int m_scan = 0;
    double m_lineHeight = 16;
    double m_charWidth = 7;
    QSizeF m_reportedSize;
    mutable bool m_sizeChanged = false;
    bool m_handedBack = false;
    mutable QTimer m_step;
    QElapsedTimer m_lastEdit;
    std::function<double()> m_viewTop;
    std::function<void(double)> m_moveView;
};

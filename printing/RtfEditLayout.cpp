/*
 * Lays out an unpaged document of plain paragraphs for the editor, keeping per-paragraph state in
 * parallel vectors: the margin above, the height of the lines, a laid-out flag, and a prefix sum
 * of tops that is rebuilt lazily from the first stale entry. documentChanged splices those vectors
 * over the edited range and lays out at most kLaidInTheEdit paragraphs at once. The rest keep an
 * Estimate height until Step, run by a single-shot timer, lays them out in time slices, or until
 * draw, hitTest or blockBoundingRect lays them out on demand through EnsureLaid. Any change of
 * height marks the tops stale from that paragraph on, and NoteSize reports the document size only
 * when it differs from the last one sent. Lists, rules and child frames make HandBack swap in the
 * standard layout through a queued call.
 */
#include "printing/RtfEditLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// A step between the events lays out paragraphs for this long.
constexpr int kStepMs = 6;
// The steps wait this long after an edit, so typing goes on without them.
constexpr int kQuietAfterEditMs = 50;
// An edit that changes more paragraphs leaves those past the first ones to the steps.
constexpr int kLaidInTheEdit = 64;
// Width and height of an update rectangle that reaches past any document, used to repaint
// everything from a given top down.
constexpr double kFar = INT_MAX;
// Further than a view shows.
constexpr double kNearPx = 2000;

} // namespace

// The parent is the document, so the layout lives as long as the document keeps it.
RtfEditLayout::RtfEditLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document)
{
    // Single-shot: each Step restarts the timer itself while work remains, so one step never runs
    // on top of another.
    m_step.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, [this] { Step(); });
}

// Only installs when the whole document is made of content LayOut can handle; otherwise the
// standard layout stays in place.
void RtfEditLayout::Install(QTextDocument& document)
{
    if (qobject_cast<RtfEditLayout*>(document.documentLayout()) != nullptr)
        return;
    // Objects come in only with an edit, which hands the document back.
    if (!document.rootFrame()->childFrames().isEmpty())
        return;
    // One list paragraph or horizontal rule anywhere keeps the standard layout for the whole
    // document.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (!Supported(block))
            return;
    document.setDocumentLayout(new RtfEditLayout(&document));
}

// A block in a list, or one carrying a trailing horizontal ruler, needs drawing this layout does
// not do.
bool RtfEditLayout::Supported(const QTextBlock& block)
{
    return block.textList() == nullptr &&
           !block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Example: border 0, padding 4 and a left margin of 0 give left = 4; with a page width of 600 and
// a right margin of 0, right = 596. Clamping right to left keeps the text width from going
// negative, which happens when the page width is -1 (no wrapping). Bottom is a thickness added
// below the last paragraph, not a coordinate.
RtfEditLayout::Box RtfEditLayout::FrameBox() const
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const double edge = format.border() + format.padding();
    Box box;
    box.left = format.leftMargin() + edge;
    box.right = std::max(box.left, document()->pageSize().width() - format.rightMargin() - edge);
    box.top = format.topMargin() + edge;
    box.bottom = format.bottomMargin() + edge;
    return box;
}

// Ratio of the device's logical vertical DPI to 96, for example 144 dpi gives 1.5. Without a
// device the factor is 1, so margins and line heights stay unscaled.
double RtfEditLayout::Scaling() const
{
    const QPaintDevice* device = paintDevice();
    return device != nullptr && device->logicalDpiY() != 96 ? device->logicalDpiY() / 96.0 : 1.0;
}

// Guesses a height from the character count. Example: 250 characters at a width of 7 in a 500-wide
// box give floor(1750 / 500) = 3, so 4 lines of 16 make 64. The width is at least 1, so a
// zero-width box divides by 1 instead of 0.
double RtfEditLayout::Estimate(const QTextBlock& block) const
{
    const double width = std::max(1.0, m_box.right - m_box.left);
    return m_lineHeight * (1 + std::floor(block.length() * m_charWidth / width));
}

// Resets to a state where every paragraph must be laid out again by Step, starting from the first.
void RtfEditLayout::Invalidate()
{
    QTextDocument* doc = document();
    const int count = doc->blockCount();
    // The same paragraphs in the same width (another option, font or margin) keep their heights until laid out
    // again, so the view stays on the text it shows.
    const bool keep = count == Count() && FrameBox() == m_box;
    // Assigned only after the comparison above, which needs the old box.
    m_box = FrameBox();
    const QFontMetricsF metrics(doc->defaultFont());
    // At least 1, so a visible paragraph never gets an estimated height of zero.
    m_lineHeight = std::max(1.0, std::ceil(metrics.height()));
    m_charWidth = std::max(1.0, metrics.averageCharWidth());
    if (!keep) {
        m_above.assign(static_cast<std::size_t>(count), 0);
        m_body.assign(static_cast<std::size_t>(count), 0);
    }
    // Laid flags are cleared even when heights are kept, so Step replaces every kept height with a
    // fresh layout.
    m_laid.assign(static_cast<std::size_t>(count), 0);
    int i = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && i < count; block = block.next(), ++i) {
        block.clearLayout();
        if (!keep)
            m_body[static_cast<std::size_t>(i)] = block.isVisible() ? Estimate(block) : 0;
    }
    // Zero makes the next Tops call rebuild every entry from box.top.
    m_topsValid = 0;
    m_scan = 0;
}

// Finds the new range [first, newLast] and the old range it replaced, [first, oldLast]. Example:
// Enter pressed inside paragraph 10 of 100 gives count 101, delta 1, newLast 11, oldLast 10, so 1
// old entry is replaced by 2. A typed character gives newLast = oldLast = 10, so 1 entry is
// replaced by 1. Any range that does not fit the old vectors, a changed frame box, or a complete
// replacement of the text falls back to Invalidate.
void RtfEditLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // The vectors no longer follow the document once it is handed back, so they are left alone
    // until the standard layout replaces this one.
    if (m_handedBack)
        return;
    QTextDocument* doc = document();
    const int count = doc->blockCount();
    const int oldCount = Count();
    const int delta = count - oldCount;
    const int first = doc->findBlock(from).isValid() ? doc->findBlock(from).blockNumber() : 0;
    QTextBlock lastBlock = doc->findBlock(from + charsAdded);
    const int newLast = lastBlock.isValid() ? lastBlock.blockNumber() : count - 1;
    const int oldLast = newLast - delta;
    const bool whole = (from == 0 && charsAdded >= doc->characterCount()) || oldCount == 0 || !(FrameBox() == m_box) ||
                       oldLast < first - 1 || oldLast >= oldCount || newLast < first - 1;
    // A child frame, such as a table, can only be drawn by the standard layout.
    if (!doc->rootFrame()->childFrames().isEmpty()) {
        HandBack();
        return;
    }
    // Every paragraph gets an estimate, the steps begin at once, and the whole view repaints.
    if (whole) {
        Invalidate();
        m_sizeChanged = true;
        m_step.start(0);
        Q_EMIT update(QRectF(0, 0, kFar, kFar));
        return;
    }
    (void)charsRemoved;
    // Step holds back for kQuietAfterEditMs after this moment.
    m_lastEdit.start();
    // The changed paragraphs take the places of those they came from, not yet laid out.
    const auto at = [first](auto& v) { return v.begin() + first; };
    const int added = newLast - first + 1;
    const int gone = oldLast - first + 1;
    // The old range's entries are removed and the new range's inserted as zero heights with laid
    // flags clear; entries before first are untouched, so their tops stay right.
    m_above.erase(at(m_above), at(m_above) + gone);
    m_body.erase(at(m_body), at(m_body) + gone);
    m_laid.erase(at(m_laid), at(m_laid) + gone);
    m_above.insert(at(m_above), static_cast<std::size_t>(added), 0.0);
    m_body.insert(at(m_body), static_cast<std::size_t>(added), 0.0);
    m_laid.insert(at(m_laid), static_cast<std::size_t>(added), char{0});
    // m_tops[first] depends only on paragraphs before the change, so it is read here before the
    // tops are marked stale from first on; oldEnd is compared with newEnd below to size the
    // repaint.
    Tops();
    const double top = m_tops[static_cast<std::size_t>(first)];
    const double oldEnd = m_tops[static_cast<std::size_t>(first + gone)];
    // The paragraph after the change takes its margin above from the last changed one.
    const int through = std::min(newLast + 1, count - 1);
    int i = first;
    for (QTextBlock block = doc->findBlockByNumber(first); block.isValid() && i <= through; block = block.next(), ++i) {
        // Only the changed paragraphs are checked: an inserted list, rule or object character
        // needs the standard layout.
        if (i <= newLast && (!Supported(block) || block.text().contains(QChar::ObjectReplacementCharacter))) {
            HandBack();
            return;
        }
        block.clearLayout();
        m_laid[static_cast<std::size_t>(i)] = 0;
        // Example: pasting 500 paragraphs lays out the first 64 now and gives the other 436
        // estimates for Step.
        if (i - first < kLaidInTheEdit)
            LayOut(block, i);
        else
            m_body[static_cast<std::size_t>(i)] = block.isVisible() ? Estimate(block) : 0;
    }
    // Pulls the scan back so Step reaches the estimated paragraphs of this edit even when it had
    // already passed them.
    if (newLast + 1 - first >= kLaidInTheEdit)
        m_scan = std::min(m_scan, first);
    // Heights from first on changed, so those tops are rebuilt before newEnd is read.
    TopsChangedAfter(first);
    Tops();
    const double newEnd = m_tops[static_cast<std::size_t>(first + added)];
    if (!Complete())
        m_step.start(0);
    NoteSize();
    // Paragraphs after the change move only when its height changed.
    Q_EMIT update(QRectF(0, top, kFar, newEnd == oldEnd ? newEnd - top + m_lineHeight : kFar));
}

// After this, documentChanged and Step return at once; the vectors are no longer kept in step with
// the document.
void RtfEditLayout::HandBack()
{
    // The standard layout takes over once the edit is done; the document makes it when asked for a layout.
    m_handedBack = true;
    m_step.stop();
    QTextDocument* doc = document();
    // Queued, so the layout is replaced only after the current change has returned.
    QMetaObject::invokeMethod(
        doc,
        [doc] {
            // Several hand-backs may queue; only the first still finds this layout installed.
            if (qobject_cast<RtfEditLayout*>(doc->documentLayout()) == nullptr)
                return;
            doc->setDocumentLayout(nullptr);
            (void)doc->documentLayout();
        },
        Qt::QueuedConnection);
}

// Lays out one paragraph as the standard layout would without pages and records its margin above
// and its height. The laid flag is set first, so a hidden paragraph counts as laid out with height
// zero.
void RtfEditLayout::LayOut(const QTextBlock& block, int index) const
{
    const auto i = static_cast<std::size_t>(index);
    QTextLayout* layout = block.layout();
    m_laid[i] = 1;
    if (!block.isVisible()) {
        m_above[i] = 0;
        m_body[i] = 0;
        return;
    }
    const QTextBlockFormat format = block.blockFormat();
    const double scaling = Scaling();
    double above = 0;
    // The first paragraph takes no margin above: box.top stands in its place. Otherwise the larger
    // of its own top margin and the previous bottom margin counts, for example 6 and 10 give 10,
    // and 15 at a scaling of 1.5.
    if (index > 0) {
        above = std::max(format.topMargin(), block.previous().blockFormat().bottomMargin());
        if (above > 0 && paintDevice() != nullptr)
            above *= scaling;
    }
    const Qt::LayoutDirection direction = block.textDirection();
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment align = option.alignment();
    if (format.hasProperty(QTextFormat::BlockAlignment))
        align = format.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, align));
    // A negative page width means lines are not wrapped at all.
    if (format.nonBreakableLines() || document()->pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);
    const bool anywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    double extra = 0;
    // Room for the glyph that shows a line or paragraph separator when the option asks for it.
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extra = QFontMetricsF(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    const double indent = format.indent() * document()->indentWidth() * (paintDevice() != nullptr ? scaling : 1.0);
    const bool rtl = direction == Qt::RightToLeft;
    // For right-to-left text the indent moves to the right side and the separator room to the
    // left.
    const double l = m_box.left + format.leftMargin() + (rtl ? extra : indent);
    const double r = m_box.right - format.rightMargin() - (rtl ? indent : extra);

    double y = 0;
    double bottom = 0;
    bool firstLine = true;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        double left = l;
        double right = r;
        // The first-line indent moves the left edge for left-to-right text and the right edge for
        // right-to-left text.
        if (firstLine) {
            (rtl ? right : left) += rtl ? -format.textIndent() : format.textIndent();
            firstLine = false;
        }
        line.setLineWidth(right - left);
        if (line.naturalTextWidth() > right - left) {
            // A word longer than the line: broken anywhere, as the standard layout does.
            if (anywhere) {
                option.setWrapMode(QTextOption::WrapAnywhere);
                layout->setTextOption(option);
            }
            // The line grows to hold the word, so the text is never cut.
            line.setLineWidth(std::max(line.naturalTextWidth(), right - left));
            if (anywhere) {
                option.setWrapMode(QTextOption::WordWrap);
                layout->setTextOption(option);
            }
        }
        // Rounded up so that lines stack at whole pixels.
        const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
        const double lineHeight = format.lineHeight(raw, scaling);
        const double lineBottom = format.lineHeight(line.height(), scaling);
        double adjust = 0;
        // A fixed height puts the baseline at 4/5 of the line. Example: height 20, ascent 12,
        // leading 0 give adjust = 12 - 16 = -4, moving the line down 4. A minimum height moves the
        // line down by whatever the height added.
        if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
            adjust = line.ascent() + std::max(line.leading(), 0.0) - lineHeight * 4 / 5;
        else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
            adjust = line.height() - lineHeight;
        // Positions are relative to the left edge of the box and to the top of the paragraph's
        // lines; draw adds the origin.
        line.setPosition(QPointF(left - m_box.left, y - adjust));
        bottom = y + lineBottom;
        y += lineHeight;
    }
    layout->endLayout();
    m_above[i] = above;
    // The last line's own height can reach below the spacing sum, so the paragraph keeps the
    // larger of the two.
    m_body[i] = std::max(y, bottom);
}

// Lays out on demand from paint, hit tests and bounding boxes. The steps are restarted so that the
// new size gets reported, even when the height did not change.
void RtfEditLayout::EnsureLaid(const QTextBlock& block, int index) const
{
    if (m_laid[static_cast<std::size_t>(index)])
        return;
    LayOut(block, index);
    TopsChangedAfter(index);
    m_sizeChanged = true;
    m_step.start(0);
}

// Extends the prefix sum from the first stale entry. Example: box.top 4 and paragraphs (above,
// body) of (0, 16) and (6, 32) give tops 4, 20 and 58. The final entry, one past the last
// paragraph, is where the text ends.
void RtfEditLayout::Tops() const
{
    const std::size_t count = m_body.size();
    m_tops.resize(count + 1);
    if (m_topsValid <= 0) {
        m_tops[0] = m_box.top;
        m_topsValid = 1;
    }
    for (auto i = static_cast<std::size_t>(m_topsValid); i <= count; ++i)
        m_tops[i] = m_tops[i - 1] + m_above[i - 1] + m_body[i - 1];
    m_topsValid = static_cast<int>(count) + 1;
}

// m_tops[index] depends only on paragraphs before it, so entries up to index stay right.
void RtfEditLayout::TopsChangedAfter(int index) const { m_topsValid = std::min(m_topsValid, index + 1); }

// Searches only the paragraph tops, not the end entry. Example: with tops 4, 20 and 58, y = 25 and
// y = 20 both give paragraph 1, so a paragraph owns its top. A y above the first top clamps to 0,
// and a y past the end clamps to the last paragraph.
int RtfEditLayout::BlockAt(double y) const
{
    Tops();
    const auto end = m_tops.begin() + Count();
    const auto it = std::upper_bound(m_tops.begin(), end, y);
    return std::clamp(static_cast<int>(it - m_tops.begin()) - 1, 0, std::max(0, Count() - 1));
}

void RtfEditLayout::FollowView(std::function<double()> top, std::function<void(double)> moveTo)
{
    m_viewTop = std::move(top);
    m_moveView = std::move(moveTo);
}

// Works through paragraphs from m_scan on, laying out those not yet laid out, for about kStepMs at
// a time.
void RtfEditLayout::Step()
{
    QTextDocument* doc = document();
    if (m_handedBack)
        return;
    // Example: an edit 20 ms ago makes the step wait 30 ms more; the size is still reported in the
    // meantime.
    if (m_lastEdit.isValid() && m_lastEdit.elapsed() < kQuietAfterEditMs) {
        NoteSize();
        m_step.start(static_cast<int>(kQuietAfterEditMs - m_lastEdit.elapsed()));
        return;
    }
    // The paragraph at the top of the view, and how far into it the view starts.
    int anchor = -1;
    double into = 0;
    // Remembers the paragraph at the view's top and the offset into it, so the view can be put
    // back if heights above it change.
    if (m_viewTop && m_moveView && !m_body.empty()) {
        const double top = m_viewTop();
        anchor = BlockAt(top);
        into = top - m_tops[static_cast<std::size_t>(anchor)];
    }
    QElapsedTimer clock;
    clock.start();
    int changed = -1;
    const int count = Count();
    int n = 0;
    for (QTextBlock block = doc->findBlockByNumber(m_scan); block.isValid() && m_scan < count;
         block = block.next(), ++m_scan) {
        if (!m_laid[static_cast<std::size_t>(m_scan)]) {
            const double before = m_above[static_cast<std::size_t>(m_scan)] + m_body[static_cast<std::size_t>(m_scan)];
            LayOut(block, m_scan);
            if (changed < 0 &&
                before != m_above[static_cast<std::size_t>(m_scan)] + m_body[static_cast<std::size_t>(m_scan)])
                changed = m_scan;
        }
        // The clock is read every 16 paragraphs to keep timing cheap. m_scan is advanced by hand
        // because break skips the loop's increment.
        if (++n % 16 == 0 && clock.elapsed() >= kStepMs) {
            ++m_scan;
            break;
        }
    }
    // Only the first paragraph whose height changed matters: tops and repaint from there down
    // cover every later change.
    if (changed >= 0) {
        Tops();
        const double top = m_tops[static_cast<std::size_t>(changed)];
        TopsChangedAfter(changed);
        m_sizeChanged = true;
        Q_EMIT update(QRectF(0, top, kFar, kFar));
    }
    NoteSize();
    // Example: the view top was 20 into paragraph 50, which began at 980; paragraphs above grew by
    // 40, so the anchor now begins at 1020 and the view moves to 1040.
    if (anchor >= 0 && changed >= 0 && changed < anchor) {
        Tops();
        m_moveView(m_tops[static_cast<std::size_t>(anchor)] + into);
    }
    if (!Complete())
        m_step.start(0);
}

// The flag is cleared first; a signal is sent only when the size really differs from the last one
// reported.
void RtfEditLayout::NoteSize()
{
    if (!m_sizeChanged)
        return;
    m_sizeChanged = false;
    const QSizeF size = documentSize();
    if (size == m_reportedSize)
        return;
    m_reportedSize = size;
    Q_EMIT documentSizeChanged(size);
}

// Draws from the paragraph under the clip's top down to the first paragraph below the clip, laying
// out any it reaches that are still estimated.
void RtfEditLayout::draw(QPainter* painter, const PaintContext& context)
{
    QTextDocument* doc = document();
    if (doc->pageSize().isNull() || m_body.empty())
        return;
    const QRectF clip = context.clip;
    Tops();
    int i = clip.isValid() ? BlockAt(clip.top()) : 0;
    double y = m_tops[static_cast<std::size_t>(i)];
    const double last = clip.isValid() ? clip.bottom() : std::numeric_limits<double>::infinity();
    // A cursorWidth property set on the layout overrides the width of 1.
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    for (QTextBlock block = doc->findBlockByNumber(i); block.isValid() && i < Count() && y <= last;
         block = block.next(), ++i) {
        EnsureLaid(block, i);
        const auto k = static_cast<std::size_t>(i);
        const QPointF origin(m_box.left, y + m_above[k]);
        y += m_above[k] + m_body[k];
        if (!block.isVisible())
            continue;
        QTextLayout* layout = block.layout();
        // The layout gets its place in the document, so drawing at QPointF() and later cursor
        // queries use the same coordinates.
        layout->setPosition(origin);
        const QRectF box = layout->boundingRect().translated(origin);
        if (clip.isValid() && (box.bottom() < clip.top() || box.top() > clip.bottom()))
            continue;
        const QTextBlockFormat format = block.blockFormat();
        const QBrush background = format.background();
        if (background != Qt::NoBrush) {
            painter->save();
            painter->setBrushOrigin(box.topLeft());
            painter->fillRect(box, background);
            painter->restore();
        }
        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        // A selection is cut to this paragraph's offsets, and the parts outside it are dropped.
        for (const Selection& range : context.selections) {
            const int from = range.cursor.selectionStart() - start;
            const int to = range.cursor.selectionEnd() - start;
            if (from < length && to > 0 && to > from) {
                selections.append({from, to - from, range.format});
            } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                       block.contains(range.cursor.position())) {
                // A full-width selection without selected text marks the whole line that holds the
                // cursor.
                const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
                QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
                // length - 1 is the text without the separator: when the line ends the paragraph,
                // the separator's cell is marked too.
                if (whole.start + whole.length == length - 1)
                    ++whole.length;
                selections.append(whole);
            }
        }
        painter->setPen(context.palette.color(QPalette::Text));
        layout->draw(painter, QPointF(), selections, clip.isValid() ? clip : QRectF());
        const int cursor = context.cursorPosition;
        if (cursor >= start && cursor < start + length)
            layout->drawCursor(painter, QPointF(), cursor - start, cursorWidth);
        else if (cursor < -1 && !layout->preeditAreaText().isEmpty())
            layout->drawCursor(painter, QPointF(), layout->preeditAreaPosition() - (cursor + 2), cursorWidth);
    }
    // Painting may have laid out paragraphs, so a step runs to report the new size.
    if (m_sizeChanged)
        m_step.start(0);
}

// Maps a point to a document position. Above the paragraph's text it gives the paragraph's start,
// and below it the position after the separator, which is the start of the next paragraph.
// Otherwise the line under the point decides. With ExactHit, a point outside the text of its line
// gives -1.
int RtfEditLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    QTextDocument* doc = document();
    if (m_body.empty() || doc->pageSize().isNull())
        return accuracy == Qt::ExactHit ? -1 : 0;
    const int i = BlockAt(point.y());
    const QTextBlock block = doc->findBlockByNumber(i);
    EnsureLaid(block, i);
    Tops();
    QTextLayout* layout = block.layout();
    const QPointF origin(m_box.left, m_tops[static_cast<std::size_t>(i)] + m_above[static_cast<std::size_t>(i)]);
    const QRectF text = layout->boundingRect().translated(origin);
    int position = block.position();
    bool exact = false;
    if (point.y() < text.top() - block.blockFormat().topMargin()) {
        // above the paragraph: its start
    } else if (point.y() > text.bottom()) {
        position += block.length();
    } else {
        const QPointF at = point - origin;
        int offset = 0;
        // Lines fully above or below the point narrow the offset to the nearest line edge; the
        // line under the point decides and ends the loop.
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const QRectF rect = line.naturalTextRect();
            if (rect.top() > at.y()) {
                offset = std::min(offset, line.textStart());
            } else if (rect.bottom() <= at.y()) {
                offset = std::max(offset, line.textStart() + line.textLength());
            } else {
                exact = rect.left() <= at.x() && rect.right() >= at.x();
                offset = line.xToCursor(at.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                                         : QTextLine::CursorBetweenCharacters);
                break;
            }
        }
        position += offset;
    }
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    // Kept inside the document whatever the point.
    return std::clamp(position, 0, doc->rootFrame()->lastPosition());
}

// Example: a height of 2500 on pages 1000 high gives 3. A page height of zero or less counts as
// one page.
int RtfEditLayout::pageCount() const
{
    const double page = document()->pageSize().height();
    return page <= 0 ? 1 : std::max(1, static_cast<int>(std::ceil(documentSize().height() / page)));
}

QSizeF RtfEditLayout::documentSize() const
{
    Tops();
    // The width is the page width, at least 0; the height is the end of the last paragraph plus
    // the frame's bottom thickness.
    return {std::max(0.0, document()->pageSize().width()), m_tops.back() + m_box.bottom};
}

QRectF RtfEditLayout::frameBoundingRect(QTextFrame* frame) const
{
    if (frame != document()->rootFrame() || document()->pageSize().isNull())
        return {};
    return {QPointF(), documentSize()};
}

// Lays out the paragraph, and enough paragraphs above it to cover kNearPx, so a view scrolling to
// it lands near where it will stay.
QRectF RtfEditLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (document()->pageSize().isNull() || !block.isValid() || !block.isVisible() || m_body.empty())
        return {};
    const int i = block.blockNumber();
    if (i < 0 || i >= Count())
        return {};
    EnsureLaid(block, i);
    // The paragraphs above it are laid out too, as far as a view that scrolls to it shows: their heights place it.
    double above = 0;
    QTextBlock before = block.previous();
    for (int k = i - 1; k >= 0 && before.isValid() && above < kNearPx; --k, before = before.previous()) {
        EnsureLaid(before, k);
        above += m_above[static_cast<std::size_t>(k)] + m_body[static_cast<std::size_t>(k)];
    }
    Tops();
    QTextLayout* layout = block.layout();
    const QPointF origin(m_box.left, m_tops[static_cast<std::size_t>(i)] + m_above[static_cast<std::size_t>(i)]);
    // Sets the layout's place so that later draws and cursor queries agree with the rectangle
    // returned.
    layout->setPosition(origin);
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(origin);
    return rect;
}

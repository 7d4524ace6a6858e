#include "printing/rtf_Editor.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "framework/VynMainLink.h"
#include "gui/PrintForm.h"
#include "platform/EventGuard.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"
#include "printing/RtfEditLayout.h"
#include "printing/rtf_Ruler.h"
#include "printing/uRtfPrintDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// "Sluiten" closes the current document; the last one is never closed alone, so there it closes the window (with
// the save question of a modified document), which a user expects of the button rather than a dead one.
void updateCloseButton(QWidget* editor, int tabCount)
{
    auto* close = editor->findChild<QPushButton*>(QStringLiteral("CloseDoc1"));
    if (close == nullptr)
        return;
    close->setEnabled(true);
    close->setToolTip(tabCount > 1 ? QStringLiteral("Sluit dit document") : QStringLiteral("Sluit de editor"));
}

QString Q(const std::string& cp1252) { return QtFromCp1252(cp1252); }

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The size of the file JoinLines makes of `lines`.
std::size_t JoinedSize(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    return size;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// The file carries no write permission for anyone: the read-only attribute of the file systems the program
// came from.
bool IsReadOnlyFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(FsPath(path), ec);
    if (ec || !fs::exists(st))
        return false;
    const fs::perms w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & w) == fs::perms::none;
}

void Beep() { QApplication::beep(); }

// A key that moves the cursor or copies within the first paragraphs of a file still being read, and means the same
// there as in the whole document (the end of the document is not there yet).
bool MovesInFirstPart(const QKeyEvent& key)
{
    static const QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToNextChar,        QKeySequence::MoveToPreviousChar,    QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,    QKeySequence::MoveToNextLine,        QKeySequence::MoveToPreviousLine,
        QKeySequence::MoveToNextPage,        QKeySequence::MoveToPreviousPage,    QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,       QKeySequence::MoveToStartOfBlock,    QKeySequence::MoveToEndOfBlock,
        QKeySequence::MoveToStartOfDocument, QKeySequence::SelectNextChar,        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,        QKeySequence::SelectPreviousWord,    QKeySequence::SelectNextLine,
        QKeySequence::SelectPreviousLine,    QKeySequence::SelectNextPage,        QKeySequence::SelectPreviousPage,
        QKeySequence::SelectStartOfLine,     QKeySequence::SelectEndOfLine,       QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,      QKeySequence::SelectStartOfDocument, QKeySequence::Copy};
    return std::any_of(std::begin(moves), std::end(moves),
                       [&key](QKeySequence::StandardKey k) { return key.matches(k); });
}

// The header with its page field showing `page`.
std::unique_ptr<QTextDocument> HeaderFor(const QTextDocument& header, int page)
{
    std::unique_ptr<QTextDocument> doc(header.clone());
    doc->setDocumentMargin(0);
    std::vector<std::pair<int, int>> fields;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(RtfPageNumber))
                fields.emplace_back(it.fragment().position(), it.fragment().length());
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        QTextCursor cursor(doc.get());
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        cursor.insertText(QString::number(page), format);
    }
    return doc;
}

} // namespace

// The shown document laid out on the pages of its content, for the page of the cursor. The copy holds a run of
// blocks up to the cursor's, from a block that begins a page: the layout carries nothing across a page top but the
// page, so the copy lays such a block out on its own first page as the whole document does on that page, and the
// copy of a long document stays a few pages long. The blocks that begin a page are noted as the copy passes them;
// an edit forgets those from the edited block on, and the copy drops its blocks from there and grows again to the
// cursor a piece at a time. Every change is at the copy's end, where the layout has least to redo, and each call
// does at most a budget of that work, so neither a key nor a move copies or lays out the document whole. Content a
// block-wise copy cannot hold (tables, lists, objects) falls back to a copy of the whole document after each edit.
class RtfPageTracker final : public QObject
{
public:
    RtfPageTracker(const RtfContent& content, QTextDocument& shown) : m_page(content.page), m_shown(&shown)
    {
        connect(&shown, &QTextDocument::contentsChange, this, [this](int position, int, int) {
            m_staleFrom = m_staleFrom < 0 ? position : std::min(m_staleFrom, position);
        });
    }

    [[nodiscard]] const QTextDocument* Shown() const { return m_shown; }

    // The blocks the copy holds now.
    [[nodiscard]] int CopiedBlocks() const { return m_copy ? m_copy->blockCount() : 0; }

    // The page (from 0) of `position` of the shown document; -1 while the copy does not reach it after working for
    // `budgetMs` (negative: no limit). A piece of work is always done, so a short document answers at once.
    int PageOf(int position, int budgetMs)
    {
        if (!m_shown)
            return 0;
        QElapsedTimer clock;
        clock.start();
        const auto inBudget = [&clock, budgetMs] { return budgetMs < 0 || clock.elapsed() < budgetMs; };
        if (!m_whole && m_copy && !SameSettings())
            Reset();
        if (!m_whole && !m_shown->rootFrame()->childFrames().isEmpty()) {
            m_whole = true;
            m_copy.reset();
            m_pageTops.clear();
        }
        const QTextBlock target = m_shown->findBlock(position);
        if (!target.isValid())
            return 0;
        if (m_whole) {
            if (!m_copy || m_copyRevision != m_shown->revision()) {
                // A whole copy is one long step: only where there is time for it or the document is short.
                if (budgetMs >= 0 && budgetMs < kWholeCopyBudgetMs && m_shown->characterCount() > kShortDocument)
                    return -1;
                m_copy = RtfPagedBody(Content(), *m_shown);
                m_copyRevision = m_shown->revision();
                m_first = Start{};
            }
        } else {
            ForgetStale();
            if (!DropStale(inBudget) || !GrowTo(target.blockNumber(), inBudget))
                return m_whole ? PageOf(position, budgetMs) : -1;
        }
        const QTextBlock block = m_copy->findBlockByNumber(target.blockNumber() - m_first.block);
        if (!block.isValid())
            return 0;
        double y = m_copy->documentLayout()->blockBoundingRect(block).top();
        if (QTextLayout* l = block.layout()) {
            const QTextLine line = l->lineForTextPosition(position - target.position());
            if (line.isValid())
                y += line.y();
        }
        return m_first.page + std::max(0, static_cast<int>((y + 0.01) / m_copy->pageSize().height()));
    }

    // The budget from which a whole copy is made in one step.
    static constexpr int kWholeCopyBudgetMs = 10;

private:
    static constexpr int kShortDocument = 20000;
    // Pages the copy may span before it starts again at a later page top.
    static constexpr int kPagesHeld = 4;

    // A block of the shown document that begins a page, and that page.
    struct Start
    {
        int block = 0;
        int page = 0;
    };

    // The page measures are all RtfPagedBody takes of the content.
    [[nodiscard]] RtfContent Content() const
    {
        RtfContent content;
        content.page = m_page;
        return content;
    }

    // The document's own settings the copy takes over.
    [[nodiscard]] bool SameSettings() const
    {
        return m_copy->defaultFont() == m_shown->defaultFont() &&
               m_copy->useDesignMetrics() == m_shown->useDesignMetrics() &&
               m_copy->indentWidth() == m_shown->indentWidth() &&
               m_copy->defaultTextOption().tabStopDistance() == m_shown->defaultTextOption().tabStopDistance() &&
               m_copy->defaultTextOption().alignment() == m_shown->defaultTextOption().alignment() &&
               m_copy->defaultTextOption().wrapMode() == m_shown->defaultTextOption().wrapMode() &&
               m_copy->defaultTextOption().textDirection() == m_shown->defaultTextOption().textDirection();
    }

    // Forgets all that was learned of the document: the settings the pages depend on changed.
    void Reset()
    {
        m_whole = false;
        m_pageTops.clear();
        m_staleFrom = -1;
        StartAt(Start{});
    }

    // An empty copy that goes on from `start`, with the shown document's settings: what RtfPagedBody makes of it,
    // without its blocks.
    void StartAt(const Start& start)
    {
        m_first = start;
        m_blocks = 0;
        QTextDocument empty;
        empty.setDefaultFont(m_shown->defaultFont());
        empty.setUseDesignMetrics(m_shown->useDesignMetrics());
        empty.setIndentWidth(m_shown->indentWidth());
        empty.setDefaultTextOption(m_shown->defaultTextOption());
        empty.rootFrame()->setFrameFormat(m_shown->rootFrame()->frameFormat());
        m_copy = RtfPagedBody(Content(), empty);
        m_copy->setUndoRedoEnabled(false);
    }

    // The latest known page top at or before block `block`.
    [[nodiscard]] Start StartFor(int block) const
    {
        auto it = m_pageTops.upper_bound(block);
        if (it == m_pageTops.begin())
            return {};
        --it;
        return {it->first, it->second};
    }

    // An edit changed the blocks from the one it began in: their page tops go, and a copy that starts among them
    // starts again.
    void ForgetStale()
    {
        if (m_staleFrom < 0)
            return;
        const QTextBlock edited = m_shown->findBlock(m_staleFrom);
        const int from = edited.isValid() ? edited.blockNumber() : m_shown->blockCount() - 1;
        m_pageTops.erase(m_pageTops.lower_bound(from), m_pageTops.end());
        if (m_copy && from <= m_first.block) {
            m_copy.reset();
            m_staleFrom = -1;
        }
    }

    // Drops the copied blocks an edit touched, from the end a piece at a time (the layout has least to redo there);
    // false when the budget ran out first.
    template <typename InBudget>
    bool DropStale(const InBudget& inBudget)
    {
        if (m_staleFrom < 0)
            return true;
        if (!m_copy || m_blocks == 0) {
            m_staleFrom = -1;
            return true;
        }
        // Up to the first edit the two documents are the same, positions included; the copy starts after it.
        const int staleFrom = m_staleFrom - m_shown->findBlockByNumber(m_first.block).position();
        const QTextBlock last = m_copy->lastBlock();
        const int first =
            staleFrom >= last.position() + last.length() ? m_blocks : m_copy->findBlock(staleFrom).blockNumber();
        const bool drop = m_blocks > first;
        for (bool piece = true; m_blocks > first; piece = false) {
            if (!piece && !inBudget())
                return false;
            const int from = std::max(first, m_blocks - 256);
            // Block `from` and those after it go with the separator before it.
            const QTextBlock keep = m_copy->findBlockByNumber(from - 1);
            QTextCursor cursor(m_copy.get());
            cursor.setPosition(keep.position() + keep.length() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            m_blocks = from;
        }
        // The block before keeps its formats.
        if (drop) {
            const QTextBlock shown = m_shown->findBlockByNumber(m_first.block + first - 1);
            QTextCursor cursor(m_copy.get());
            cursor.movePosition(QTextCursor::End);
            cursor.setBlockFormat(shown.blockFormat());
            cursor.setBlockCharFormat(shown.charFormat());
        }
        m_staleFrom = -1;
        return true;
    }

    // Copies blocks until block `last` is in, laying them out as they come; false when the budget ran out first or
    // the content needs the whole copy.
    template <typename InBudget>
    bool GrowTo(int last, const InBudget& inBudget)
    {
        const Start start = StartFor(last);
        if (!m_copy || last < m_first.block || (last >= m_first.block + m_blocks && start.block > m_first.block))
            StartAt(start);
        for (bool piece = true; m_first.block + m_blocks <= last; piece = false) {
            if (!piece && !inBudget())
                return false;
            // A piece of some thousand characters: one change and one layout step each.
            const int firstNew = m_blocks;
            int characters = 0;
            QTextCursor cursor(m_copy.get());
            cursor.movePosition(QTextCursor::End);
            cursor.beginEditBlock();
            for (QTextBlock block = m_shown->findBlockByNumber(m_first.block + m_blocks);
                 block.isValid() && m_first.block + m_blocks <= last && characters < 4096; block = block.next()) {
                characters += block.length() + 64;
                if (!Append(cursor, block)) {
                    cursor.endEditBlock();
                    m_whole = true;
                    m_copy.reset();
                    m_pageTops.clear();
                    return false;
                }
            }
            cursor.endEditBlock();
            (void)m_copy->documentLayout()->blockBoundingRect(m_copy->lastBlock());
            NotePageTops(firstNew);
        }
        return true;
    }

    // Notes the copied blocks from `from` on that begin a page, and starts the copy again at the last of them once
    // it spans more than a few pages.
    void NotePageTops(int from)
    {
        const double height = m_copy->pageSize().height();
        Start latest = m_first;
        for (QTextBlock block = m_copy->findBlockByNumber(std::max(from, 1)); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            const QTextBlockFormat format = block.blockFormat();
            // A page break before a block is taken again at the copy's start, and fixed or minimal line heights
            // move the first line from where the layout put it.
            if (!layout || layout->lineCount() == 0 ||
                (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ||
                (format.lineHeightType() != QTextBlockFormat::SingleHeight &&
                 format.lineHeightType() != QTextBlockFormat::ProportionalHeight))
                continue;
            const double y = m_copy->documentLayout()->blockBoundingRect(block).top() + layout->lineAt(0).y();
            if (y <= 0 || std::fmod(y, height) != 0)
                continue;
            latest = {m_first.block + block.blockNumber(), m_first.page + static_cast<int>(y / height)};
            m_pageTops[latest.block] = latest.page;
        }
        if (latest.page - m_first.page < kPagesHeld)
            return;
        // The blocks from the page top on are copied again.
        const int blocks = m_first.block + m_blocks;
        StartAt(latest);
        GrowTo(blocks - 1, [] { return true; });
    }

    bool Append(QTextCursor& cursor, const QTextBlock& block)
    {
        const QTextBlockFormat format = block.blockFormat();
        if (block.textList() != nullptr || format.objectIndex() != -1)
            return false;
        if (m_blocks == 0) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(block.charFormat());
        } else {
            cursor.insertBlock(format, block.charFormat());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            const QString text = fragment.text();
            if (charFormat.objectType() != QTextFormat::NoObject || charFormat.isImageFormat() ||
                charFormat.objectIndex() != -1)
                return false;
            for (const QChar ch : text)
                if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator ||
                    ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1 || ch == QChar::ObjectReplacementCharacter)
                    return false;
            cursor.insertText(text, charFormat);
        }
        ++m_blocks;
        return true;
    }

    RtfPage m_page;
    QPointer<QTextDocument> m_shown;
    std::unique_ptr<QTextDocument> m_copy;
    Start m_first; // the shown block the copy starts with, and its page
    int m_blocks = 0; // blocks of the shown document in the copy
    std::map<int, int> m_pageTops; // blocks known to begin a page, and that page
    bool m_whole = false;
    int m_copyRevision = -1;
    int m_staleFrom = -1; // the first position of the shown document an edit changed since the copy followed it
};

// The rest of a large file, read on a thread of its own: the reader builds its documents there without a layout or
// a widget (the text classes are reentrant) and hands them to the GUI thread.
class RtfBackgroundRead
{
public:
    RtfBackgroundRead(std::string bytes, std::function<void(RtfBackgroundRead*)> done)
        : m_bytes(std::move(bytes)),
          m_thread([this, done = std::move(done), gui = QCoreApplication::instance()->thread()] {
              try {
                  m_content = BuildReadableRtf(m_bytes);
                  m_lines = SplitLines(m_bytes);
                  m_content.body->moveToThread(gui);
                  m_content.header->moveToThread(gui);
              } catch (const std::exception&) {
                  // Out of memory: no exception may leave the thread. The editor keeps the first paragraphs.
                  m_content = RtfContent();
                  m_lines.clear();
              }
              m_done.store(true);
              done(this);
          })
    {}
    ~RtfBackgroundRead()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    RtfBackgroundRead(const RtfBackgroundRead&) = delete;
    RtfBackgroundRead& operator=(const RtfBackgroundRead&) = delete;

    [[nodiscard]] bool Done() const { return m_done.load(); }
    // The whole document and the file's lines; waits for them.
    [[nodiscard]] RtfContent Take(std::vector<std::string>& lines)
    {
        if (m_thread.joinable())
            m_thread.join();
        lines = std::move(m_lines);
        return std::move(m_content);
    }

    // A key typed while the rest is read, for the whole document: shown at once in the first paragraphs, or waiting.
    struct Key
    {
        std::unique_ptr<QKeyEvent> event;
        bool shown = false;
        // Where the cursor was, when a click or a move put it there after the key before.
        bool moved = false;
        int anchor = 0;
        int position = 0;
    };
    std::vector<Key> keys;
    // Where the last key shown left the cursor.
    int afterAnchor = -1;
    int afterPosition = -1;
    [[nodiscard]] bool Waiting() const { return !keys.empty() && !keys.back().shown; }

private:
    std::string m_bytes;
    RtfContent m_content;
    std::vector<std::string> m_lines;
    std::atomic<bool> m_done{false};
    std::thread m_thread; // last: it starts once the rest is there
};

TRtfFileInfo::TRtfFileInfo() { Reset(); }

TRtfFileInfo::~TRtfFileInfo()
{
    // The editor shows Content's document: it goes first.
    delete Editor.data();
}

void TRtfFileInfo::Reset()
{
    Title = "Vrije Tekst";
    HeaderOnAllPages = false;
    FilePath.clear();
    PageList.clear();
}

std::set<int> ParsePageList(const std::string& list, int pageCount)
{
    std::set<int> pages;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = Trim(list.substr(start, end - start));
        const std::size_t dash = item.find('-');
        auto number = [](const std::string& s, int fallback) {
            const std::string t = Trim(s);
            if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
                return fallback;
            return std::stoi(t);
        };
        int from = 0;
        int to = -1;
        if (dash == std::string::npos) {
            from = to = number(item, 0);
        } else {
            from = number(item.substr(0, dash), 1);
            to = number(item.substr(dash + 1), pageCount);
        }
        for (int p = std::max(from, 1); p <= std::min(to, pageCount); ++p)
            pages.insert(p);
        start = end + 1;
    }
    return pages;
}

int PrintRtfContent(const RtfContent& content, QPrinter& printer, const std::set<int>& pages, bool headerOnAllPages)
{
    if (!content.body)
        return 0;
    const RtfPage& pg = content.page;
    const double w = pg.paperW / 20.0;
    const double h = pg.paperH / 20.0;
    printer.setFullPage(true);
    if (w > h) {
        printer.setPageSize(QPageSize(QSizeF(h, w), QPageSize::Point));
        printer.setPageOrientation(QPageLayout::Landscape);
    } else {
        printer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    const std::unique_ptr<QTextDocument> doc = RtfPagedBody(content, *content.body);
    const QSizeF area = doc->pageSize();
    const int count = doc->pageCount();
    QPainter painter;
    bool first = true;
    for (int page = 1; page <= count; ++page) {
        if (!pages.empty() && pages.count(page) == 0)
            continue;
        if (first) {
            if (!painter.begin(&printer))
                return 0;
        } else if (!printer.newPage()) {
            break;
        }
        const double scale = printer.resolution() / 96.0;
        painter.save();
        painter.scale(scale, scale);
        if (content.header && !content.header->isEmpty() && (headerOnAllPages || page > 1)) {
            const std::unique_ptr<QTextDocument> header = HeaderFor(*content.header, page);
            header->setTextWidth(area.width());
            painter.save();
            painter.translate(TwipsToPixels(pg.margL), TwipsToPixels(pg.headerY));
            header->drawContents(&painter);
            painter.restore();
        }
        painter.translate(TwipsToPixels(pg.margL), TwipsToPixels(pg.margT) - (page - 1) * area.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, (page - 1) * area.height(), area.width(), area.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
        first = false;
    }
    if (first)
        return 0;
    painter.end();
    return static_cast<int>(pages.empty() ? count : std::count_if(pages.begin(), pages.end(), [count](int p) {
        return p >= 1 && p <= count;
    }));
}

TRTFEdit::TRTFEdit(const TwoPhaseKey& key, QWidget* parent) : VynForm(key, parent)
{
    setObjectName(QStringLiteral("RTFEdit"));
    setWindowTitle(QStringLiteral("Editor"));
    BuildForm();
    AddHelpKey(this, [] { CurrentHelpViewer().ShowKeyword(WindowData().HelpFileName(), "Teksteditor"); });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("MultyDocPrint1"));
    m_timer->setInterval(100);
    m_timer->setProperty("tag", 0);
    connect(m_timer, &QTimer::timeout, this, [this] { MultyDocPrint1Timer(); });
    // The copy for the page number grows once the typing pauses, in short steps between the events, so keys and
    // moves stay prompt in a long document.
    m_pageTimer = new QTimer(this);
    m_pageTimer->setObjectName(QStringLiteral("PageTimer"));
    m_pageTimer->setSingleShot(true);
    connect(m_pageTimer, &QTimer::timeout, this, [this] { ShowCursorPage(RtfPageTracker::kWholeCopyBudgetMs, 0); });
}

TRTFEdit::~TRTFEdit()
{
    m_switching = true;
    Documents.clear();
}

void TRTFEdit::AfterCreate()
{
    DocumentsLoaded = false;
    SetA4Portrait();
    DefaultFolder.clear();
    CurrentPage = 0;
}

QTextEdit* TRTFEdit::CurrentEditor() const
{
    TRtfFileInfo* doc = CurrentDocument();
    return doc ? doc->Editor.data() : nullptr;
}

int TRTFEdit::CurrentIndex() const
{
    const int i = m_tabs->currentIndex();
    return i >= 0 && i < static_cast<int>(Documents.size()) ? i : -1;
}

TRtfFileInfo* TRTFEdit::CurrentDocument() const
{
    const int i = CurrentIndex();
    return i < 0 ? nullptr : Documents[static_cast<std::size_t>(i)].get();
}

QString TRTFEdit::StatusText(int panel) const { return panel >= 0 && panel < 4 ? m_panels[panel]->text() : QString(); }

int TRTFEdit::PageCopyBlocks() const { return m_pages ? m_pages->CopiedBlocks() : 0; }

void TRTFEdit::SetStatus(int panel, const QString& text) { m_panels[panel]->setText(text); }

void TRTFEdit::ClearDocuments()
{
    m_switching = true;
    ScopeExit done([this] { m_switching = false; });
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    updateCloseButton(this, 0);
    m_pageTimer->stop();
    m_pages.reset();
    Documents.clear();
}

TRtfFileInfo* TRTFEdit::NewDocument()
{
    Documents.push_back(std::make_unique<TRtfFileInfo>());
    return Documents.back().get();
}

void TRTFEdit::CreateDocumentEditor(TRtfFileInfo& document)
{
    if (!document.Content.body)
        document.Content = EmptyRtfContent();
    auto* editor = new QTextEdit(m_stack);
    AttachBody(editor, document);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const RtfPage& p = document.Content.page;
    editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor->setLineWrapColumnOrWidth(static_cast<int>(TwipsToPixels(std::max(p.paperW - p.margL - p.margR, 720))));
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QTextEdit::customContextMenuRequested, this,
            [this, editor](const QPoint& at) { m_popup->popup(editor->viewport()->mapToGlobal(at)); });
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this, editor] {
        if (editor == CurrentEditor())
            RTFXYPosChanged();
    });
    // The size box shows the size of what is typed at the cursor: a paragraph without a size of its own (below a
    // report) types in the document's default size, and the box says so.
    connect(editor, &QTextEdit::currentCharFormatChanged, this, [this, editor](const QTextCharFormat& format) {
        if (editor != CurrentEditor())
            return;
        auto* sizeBox = findChild<QComboBox*>(QStringLiteral("FontSizeSelection"));
        if (sizeBox == nullptr)
            return;
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : editor->document()->defaultFont().pointSizeF();
        const QString text = QString::number(points);
        const QSignalBlocker block(sizeBox);
        if (sizeBox->findText(text) < 0)
            sizeBox->addItem(text);
        sizeBox->setCurrentText(text);
    });
    m_stack->addWidget(editor);
    document.Editor = editor;
    m_switching = true;
    m_tabs->addTab(Q(document.Title));
    m_switching = false;
    updateCloseButton(this, m_tabs->count());
    setPalette(QApplication::palette());
}

void TRTFEdit::AttachBody(QTextEdit* editor, TRtfFileInfo& document)
{
    // The editor's offset (printing lays out its own copy); a change of the root frame that undo must not take back.
    document.Content.body->setUndoRedoEnabled(false);
    document.Content.body->setDocumentMargin(20);
    document.Content.body->setUndoRedoEnabled(true);
    // Paragraphs run left to right, as RTF has them without a mark of their own. Said once for the document, the
    // layout need not look into the text of every paragraph after an edit for its direction.
    QTextOption option = document.Content.body->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document.Content.body->setDefaultTextOption(option);
    RtfEditLayout::Install(*document.Content.body);
    editor->setDocument(document.Content.body.get());
    if (auto* layout = qobject_cast<RtfEditLayout*>(document.Content.body->documentLayout())) {
        const QPointer<QTextEdit> view(editor);
        layout->FollowView([view] { return view ? view->verticalScrollBar()->value() : 0; },
                           [view](double y) {
                               if (view)
                                   view->verticalScrollBar()->setValue(static_cast<int>(std::lround(y)));
                           });
    }
    // The standard layout (content with tables or lists) lays a long document out in steps after it is shown. An
    // edit before the last step would take the paragraphs not yet reached as laid out, with no lines and no height:
    // the rest of the document would vanish from the screen. So an edit first finishes the layout; the layout still
    // counts in the positions before the edit, so a document that shrank is laid out up to its last paragraph only
    // (further might be past its end).
    QTextDocument* body = document.Content.body.get();
    connect(body, &QTextDocument::contentsChange, editor, [body](int, int removed, int added) {
        if (qobject_cast<RtfEditLayout*>(body->documentLayout()) != nullptr)
            return;
        const QTextBlock last = body->lastBlock();
        if (last.layout()->lineCount() > 0)
            return;
        // In a long document this is seconds of layout: the user sees the program busy, not hung.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
        if (added >= removed)
            (void)body->documentLayout()->documentSize();
        else
            (void)body->documentLayout()->blockBoundingRect(last);
    });
}

void TRTFEdit::LoadInto(TRtfFileInfo& document, const std::string& rtf)
{
    std::string error;
    RtfContent content;
    if (!ReadRtf(rtf, content, &error)) {
        ShowMessageBox("Fout bij openen van " + document.Title + ": " + error, TMsgDlgType::mtError, mbOK, 0);
        content = EmptyRtfContent();
    }
    document.Content = std::move(content);
}

void TRTFEdit::LoadDocuments()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    for (auto& doc : Documents) {
        if (doc->Editor)
            continue;
        LoadInto(*doc, JoinLines(doc->Lines));
        CreateDocumentEditor(*doc);
        doc->Editor->moveCursor(QTextCursor::Start);
        doc->RememberedFolder = doc->FilePath.empty() ? DefaultFolder : ExtractDirPart(doc->FilePath);
        doc->Editor->document()->setModified(false);
    }
    DocumentsLoaded = true;
}

int TRTFEdit::ShowEditor() { return exec(); }

void TRTFEdit::StartMultiDocPrint()
{
    if (!DocumentsLoaded)
        LoadDocuments();
    m_timer->start();
}

bool TRTFEdit::MultiDocPrintBusy() const { return Printing || m_timer->isActive(); }

void TRTFEdit::FinishMultiDocPrint()
{
    // Each tick prints one document and starts the timer again while more follow.
    for (std::size_t ticks = 0; m_timer->isActive() && ticks <= Documents.size(); ++ticks) {
        m_timer->stop();
        RunGuarded("TRTFEdit.MultyDocPrint1Timer", [this] { MultyDocPrint1Timer(); });
    }
    m_timer->stop();
}

void TRTFEdit::ReleaseWhenPrinted()
{
    if (Printing) {
        m_releaseWhenPrinted = true;
        return;
    }
    FinishMultiDocPrint();
    deleteLater();
}

void TRTFEdit::showEvent(QShowEvent* event)
{
    VynForm::showEvent(event);
    if (event->spontaneous())
        return;
    if (!DocumentsLoaded)
        LoadDocuments();
    m_hiddenChar->setChecked(false);
    resize(800, 600);
    TranslateCaptions(this);
    if (Documents.empty()) {
        TRtfFileInfo* doc = NewDocument();
        CreateDocumentEditor(*doc);
    }
    ShowTab(0);
    m_readOnly->setEnabled(true);
    m_readOnly->setChecked(true);
    UpdateReadOnlyState(CurrentIndex());
}

bool TRTFEdit::FormCloseQueryRtf()
{
    if (MultiDocPrintBusy()) {
        Beep();
        return false;
    }
    FinishReading();
    for (std::size_t i = 0; i < Documents.size(); ++i) {
        TRtfFileInfo& doc = *Documents[i];
        if (!doc.Editor || !doc.Editor->document()->isModified())
            continue;
        ShowTab(static_cast<int>(i));
        const int answer = ShowMessageBox("Editor-bestand " + Cp1252FromQt(m_tabs->tabText(static_cast<int>(i))) +
                                              " is gewijzigd. Eerst opslaan?",
                                          TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, 0);
        if (answer == mrYes) {
            if (!SaveDocument())
                return false;
        } else if (answer != mrNo) {
            return false;
        }
    }
    return true;
}

void TRTFEdit::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQueryRtf()) {
        event->ignore();
        return;
    }
    ClearDocuments();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TRTFEdit::reject()
{
    if (!FormCloseQueryRtf())
        return;
    ClearDocuments();
    QDialog::reject();
}

void TRTFEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        PrintForm(this);
        return;
    }
    VynForm::keyReleaseEvent(event);
}

void TRTFEdit::ShowTab(int index)
{
    if (index < 0 || index >= static_cast<int>(Documents.size()))
        return;
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    QTextEdit* editor = Documents[static_cast<std::size_t>(index)]->Editor;
    if (editor) {
        m_stack->setCurrentWidget(editor);
        editor->setFocus();
    }
    RTFXYPosChanged();
    HiddenCharClick();
    UpdateReadOnlyState(index);
    ShowReadingStatus();
}

bool TRTFEdit::TabSet1Change(int newIndex)
{
    if (Printing) {
        Beep();
        m_switching = true;
        const int shown = m_stack->currentIndex();
        for (std::size_t i = 0; i < Documents.size(); ++i)
            if (Documents[i]->Editor && m_stack->indexOf(Documents[i]->Editor) == shown)
                m_tabs->setCurrentIndex(static_cast<int>(i));
        m_switching = false;
        return false;
    }
    ShowTab(newIndex);
    return true;
}

void TRTFEdit::RTFXYPosChanged()
{
    TRtfFileInfo* doc = CurrentDocument();
    if (!doc || !doc->Editor)
        return;
    const QTextCursor cursor = doc->Editor->textCursor();
    SetStatus(1, QStringLiteral("Reg:") + QString::number(cursor.blockNumber() + 1));
    SetStatus(2, QStringLiteral("Kol:") + QString::number(cursor.positionInBlock() + 1));
    ShowCursorPage(2, 300);
    m_ruler->Show(doc->Editor, doc->Content.page.margL);
}

void TRTFEdit::ShowCursorPage(int budgetMs, int retryMs)
{
    m_pageTimer->stop();
    TRtfFileInfo* doc = CurrentDocument();
    if (!doc || !doc->Editor)
        return;
    QTextDocument* shown = doc->Editor->document();
    if (!m_pages || m_pages->Shown() != shown)
        m_pages = std::make_unique<RtfPageTracker>(doc->Content, *shown);
    const int page = m_pages->PageOf(doc->Editor->textCursor().position(), budgetMs);
    if (page < 0) {
        m_pageTimer->start(retryMs);
        return;
    }
    SetStatus(0, QStringLiteral("Pag:") + QString::number(page + 1));
    CurrentPage = page + 1;
}

void TRTFEdit::HiddenCharClick()
{
    QTextEdit* e = CurrentEditor();
    if (!e)
        return;
    QTextOption option = e->document()->defaultTextOption();
    option.setFlags(m_hiddenChar->isChecked()
                        ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                        : QTextOption::Flags());
    e->document()->setDefaultTextOption(option);
}

void TRTFEdit::cbAleenLezenClick() { UpdateReadOnlyState(CurrentIndex()); }

void TRTFEdit::UpdateReadOnlyState(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= static_cast<int>(Documents.size()))
        return;
    TRtfFileInfo& doc = *Documents[static_cast<std::size_t>(tabIndex)];
    const std::string name = doc.FilePath.empty() ? doc.Title : doc.FilePath;
    if (doc.ReadOnly) {
        if (doc.Editor)
            doc.Editor->setReadOnly(true);
        m_readOnly->setChecked(true);
        m_readOnly->setEnabled(false);
        setWindowTitle(Q("Lezen: " + name + " (Alleen lezen)"));
    } else {
        m_readOnly->setEnabled(true);
        if (doc.Editor)
            doc.Editor->setReadOnly(m_readOnly->isChecked() || doc.Reading);
        setWindowTitle(Q("Editor: " + name));
    }
    // Reading, the keys still move the cursor (Ctrl+End, Page Down), so the status bar follows where one reads.
    if (doc.Editor && doc.Editor->isReadOnly())
        doc.Editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_toolBar2->setEnabled(!m_readOnly->isChecked() && !doc.Reading);
}

void TRTFEdit::PopupMenu1Popup()
{
    QTextEdit* e = CurrentEditor();
    const bool selected = e && e->textCursor().hasSelection();
    const bool writable = !m_readOnly->isChecked();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    m_copy->setEnabled(selected);
    m_cut->setEnabled(selected && writable);
    m_paste->setEnabled(clip && clip->hasText() && writable);
    m_undo->setEnabled(writable);
}

void TRTFEdit::OpenDoc1Click()
{
    FileDialogRequest request;
    request.caption = "Openen";
    request.initialDir = DefaultFolder;
    request.description = "Rich Text Format";
    request.pattern = "*.rtf";
    request.defaultExt = "rtf";
    const std::string path = CurrentFileDialogs().ChooseOpenFile(request);
    if (path.empty() || !FileExists(path))
        return;
    const std::string key = Lower(Trim(path));
    for (std::size_t i = 0; i < Documents.size(); ++i) {
        if (Lower(Trim(Documents[i]->FilePath)) == key) {
            Beep();
            ShowTab(static_cast<int>(i));
            ShowMessageBox("Bestand \"" + ExtractNamePart(path) + "\" is al geopend.", TMsgDlgType::mtInformation, mbOK,
                           0);
            return;
        }
    }
    // Read and parse first: a file that cannot be read adds no document.
    std::string bytes;
    std::string error;
    RtfContent content;
    bool read = false;
    bool rest = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ScopeExit normalCursor([] { QApplication::restoreOverrideCursor(); });
        read = ReadWholeFile(path, bytes, &error, RtfMaxBytes);
        if (read && bytes.size() > ReadInBackgroundFrom) {
            // Building the document is most of the reading: the first paragraphs show while a thread builds it.
            read = RtfReadable(bytes, &error);
            const std::size_t first = read ? RtfParagraphPrefix(bytes, FirstPartBytes) : 0;
            rest = read && first < bytes.size();
            if (read)
                content = BuildReadableRtf(std::string_view(bytes).substr(0, first));
        } else if (read) {
            read = ReadRtf(bytes, content, &error);
        }
    }
    if (!read) {
        ShowMessageBox("Fout bij openen van " + path + ": " + error, TMsgDlgType::mtError, mbOK, 0);
        return;
    }
    TRtfFileInfo* doc = NewDocument();
    doc->Title = ExtractNamePart(path);
    doc->ReadOnly = IsReadOnlyFile(path);
    doc->FilePath = path;
    if (!rest)
        doc->Lines = SplitLines(bytes);
    doc->RememberedFolder = ExtractDirPart(path);
    doc->Content = std::move(content);
    if (rest)
        doc->Reading = std::make_unique<RtfBackgroundRead>(std::move(bytes), [this](RtfBackgroundRead* reading) {
            QMetaObject::invokeMethod(
                this,
                [this, reading] {
                    for (auto& d : Documents)
                        if (d->Reading.get() == reading && reading->Done()) {
                            FinishReading(*d);
                            return;
                        }
                },
                Qt::QueuedConnection);
        });
    CreateDocumentEditor(*doc);
    doc->Editor->document()->setModified(false);
    doc->Editor->moveCursor(QTextCursor::Start);
    ShowTab(static_cast<int>(Documents.size()) - 1);
}

void TRTFEdit::FinishReading(TRtfFileInfo& document)
{
    std::unique_ptr<RtfBackgroundRead> reading = std::move(document.Reading);
    if (!reading)
        return;
    RtfContent whole;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ScopeExit normalCursor([] { QApplication::restoreOverrideCursor(); });
        whole = reading->Take(document.Lines);
    }
    if (!whole.body) {
        // Only the first paragraphs are there: saved over the file they would lose the rest of it.
        ShowMessageBox("Fout bij openen van " + document.FilePath +
                           ": het document kon niet helemaal worden gelezen. Alleen het begin wordt getoond, om te "
                           "lezen.",
                       TMsgDlgType::mtError, mbOK, 0);
        document.ReadOnly = true;
        document.FilePath.clear();
        document.Lines.clear();
        for (std::size_t i = 0; i < Documents.size(); ++i)
            if (Documents[i].get() == &document)
                UpdateReadOnlyState(static_cast<int>(i));
        ShowReadingStatus();
        return;
    }
    RtfContent first = std::exchange(document.Content, std::move(whole));
    const QPointer<QTextEdit> editor = document.Editor;
    const auto place = [&editor](int anchor, int position) {
        const int end = editor->document()->characterCount() - 1;
        QTextCursor cursor(editor->document());
        cursor.setPosition(std::min(anchor, end));
        cursor.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    };
    int wasAnchor = 0;
    int wasPosition = 0;
    int x = 0;
    int y = 0;
    if (editor) {
        // The first paragraphs are the whole document's: the cursor and the view stay where they were.
        wasAnchor = editor->textCursor().anchor();
        wasPosition = editor->textCursor().position();
        x = editor->horizontalScrollBar()->value();
        y = editor->verticalScrollBar()->value();
        AttachBody(editor, document);
        place(wasAnchor, wasPosition);
        editor->horizontalScrollBar()->setValue(x);
        editor->verticalScrollBar()->setValue(y);
        document.Content.body->setModified(false);
    }
    first = RtfContent();
    for (std::size_t i = 0; i < Documents.size(); ++i)
        if (Documents[i].get() == &document) {
            UpdateReadOnlyState(static_cast<int>(i));
            if (static_cast<int>(i) == CurrentIndex()) {
                HiddenCharClick();
                RTFXYPosChanged();
            }
        }
    ShowReadingStatus();
    // The keys again, on the whole document: its first paragraphs are those they were typed in, position for
    // position, so the document and its undo end as if typed on it.
    bool waited = false;
    for (const RtfBackgroundRead::Key& key : reading->keys) {
        if (!editor)
            return;
        if (key.moved)
            place(key.anchor, key.position);
        waited = waited || !key.shown;
        QCoreApplication::sendEvent(editor, key.event.get());
    }
    if (editor && !waited && !reading->keys.empty()) {
        // A click after the last key moved the cursor; the view stays as the user left it.
        place(wasAnchor, wasPosition);
        editor->horizontalScrollBar()->setValue(x);
        editor->verticalScrollBar()->setValue(y);
    }
}

void TRTFEdit::FinishReading()
{
    for (std::size_t i = 0; i < Documents.size(); ++i)
        FinishReading(*Documents[i]);
}

void TRTFEdit::ShowReadingStatus()
{
    if (Printing)
        return;
    const TRtfFileInfo* doc = CurrentDocument();
    SetStatus(3, doc && doc->Reading ? QStringLiteral("Bezig met openen: de rest van het document wordt gelezen.")
                                     : QString());
}

bool TRTFEdit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (!key && !mouse)
        return VynForm::eventFilter(watched, event);
    for (const auto& doc : Documents) {
        if (!doc->Reading || !doc->Editor)
            continue;
        RtfBackgroundRead& reading = *doc->Reading;
        // A click while keys wait would move the cursor before they land: they go where they were typed.
        if (mouse && watched == doc->Editor->viewport())
            return reading.Waiting();
        if (!key || watched != doc->Editor || m_typingFirstPart)
            continue;
        const auto* press = static_cast<QKeyEvent*>(event);
        // Escape and the function keys are the window's: closing, help and printing wait for the document.
        if (press->key() == Qt::Key_Escape || (press->key() >= Qt::Key_F1 && press->key() <= Qt::Key_F35))
            return false;
        if (!reading.Waiting() && MovesInFirstPart(*press))
            return false;
        QTextEdit* editor = doc->Editor;
        const QTextCursor cursor = editor->textCursor();
        RtfBackgroundRead::Key typed;
        typed.event.reset(press->clone());
        typed.moved = !reading.Waiting() &&
                      (cursor.anchor() != reading.afterAnchor || cursor.position() != reading.afterPosition);
        typed.anchor = cursor.anchor();
        typed.position = cursor.position();
        // The last paragraph shown ends where the whole document goes on: a key there, or one reaching the end
        // (Ctrl+End, select all), could do otherwise in the whole; it waits, as does every key after it.
        const int lastShown = editor->document()->lastBlock().previous().position();
        const bool editable = !doc->ReadOnly && !m_readOnly->isChecked();
        typed.shown = editable && !reading.Waiting() && std::max(typed.anchor, typed.position) < lastShown &&
                      !press->matches(QKeySequence::SelectAll) && !press->matches(QKeySequence::MoveToEndOfDocument) &&
                      !press->matches(QKeySequence::SelectEndOfDocument);
        if (typed.shown) {
            m_typingFirstPart = true;
            const ScopeExit done([this] { m_typingFirstPart = false; });
            editor->setReadOnly(false);
            QCoreApplication::sendEvent(editor, event);
            editor->setReadOnly(true);
            editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // A key the editor leaves alone is the window's, as it would be in the whole document.
            if (!event->isAccepted())
                return false;
            reading.afterAnchor = editor->textCursor().anchor();
            reading.afterPosition = editor->textCursor().position();
        } else if (auto* layout = qobject_cast<RtfEditLayout*>(editor->document()->documentLayout())) {
            layout->Typed();
        }
        reading.keys.push_back(std::move(typed));
        return true;
    }
    return VynForm::eventFilter(watched, event);
}

void TRTFEdit::StoreLines(TRtfFileInfo& document) { document.Lines = SplitLines(WriteRtf(document.Content)); }

bool TRTFEdit::PrepareSaveTarget(const std::string& path)
{
    if (!FileExists(path))
        return true;
    if (IsReadOnlyFile(path)) {
        ShowMessageBox("Het bestand " + path + " is schrijfbeveiligd.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    // The old file stays until the new one is complete: the write replaces it in one step.
    return true;
}

bool TRTFEdit::SaveDocument()
{
    TRtfFileInfo* doc = CurrentDocument();
    if (!doc || !doc->Editor)
        return false;
    FinishReading(*doc);
    // A file the reader would refuse is never written: the user hears so before choosing a name.
    std::vector<std::string> lines = SplitLines(WriteRtf(doc->Content));
    if (std::string limit; !RtfWithinLimits(doc->Content, JoinedSize(lines), &limit)) {
        ShowMessageBox("Het document is te groot om op te slaan: het zou een RTF-bestand worden met " + limit +
                           ", en zo'n bestand kan niet meer worden geopend.\r\nMaak het document kleiner en sla het "
                           "dan op.",
                       TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    FileDialogRequest request;
    request.caption = "Opslaan tekst bestand " + doc->Title + " als:";
    request.initialDir = doc->RememberedFolder.empty() ? DefaultFolder : doc->RememberedFolder;
    request.fileName = doc->FilePath.empty() ? doc->Title : ExtractNamePart(doc->FilePath);
    request.description = "Rich Text Format";
    request.pattern = "*.rtf";
    request.defaultExt = "rtf";
    const std::string path = CurrentFileDialogs().ChooseSaveFile(request);
    if (path.empty())
        return false;
    WriteTarget target;
    if (!AskReplaceFile(path, target))
        return false;
    if (!PrepareSaveTarget(path))
        return false;
    std::string error;
    {
        const DecidedWriteTarget decided(path, std::move(target));
        if (!WriteFileAtomically(path, JoinLines(lines), &error)) {
            ShowMessageBox("Fout bij opslaan van " + path + ": " + error, TMsgDlgType::mtError, mbOK, 0);
            return false;
        }
    }
    // The document takes the new name only once it is written there: a failed save leaves it as it was.
    doc->RememberedFolder = ExtractDirPart(path);
    if (path != doc->FilePath) {
        doc->FilePath = path;
        doc->Title = ExtractNamePart(path);
        doc->ReadOnly = IsReadOnlyFile(path);
        const int index = CurrentIndex();
        m_tabs->setTabText(index, Q(doc->Title));
        UpdateReadOnlyState(index);
    }
    doc->Lines = std::move(lines);
    doc->Editor->document()->setModified(false);
    return true;
}

void TRTFEdit::CloseDoc1Click()
{
    if (m_tabs->count() <= 1) {
        reject();
        return;
    }
    if (Printing) {
        Beep();
        return;
    }
    const int index = CurrentIndex();
    if (index < 0)
        return;
    TRtfFileInfo& doc = *Documents[static_cast<std::size_t>(index)];
    FinishReading(doc);
    if (doc.Editor && doc.Editor->document()->isModified()) {
        if (ShowMessageBox(Cp1252FromQt(m_tabs->tabText(index)) + " is gewijzigd. Eerst opslaan?",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes &&
            !SaveDocument())
            return;
    }
    m_pageTimer->stop();
    m_pages.reset();
    std::unique_ptr<TRtfFileInfo> gone = std::move(Documents[static_cast<std::size_t>(index)]);
    Documents.erase(Documents.begin() + index);
    m_switching = true;
    m_tabs->removeTab(index);
    m_switching = false;
    updateCloseButton(this, m_tabs->count());
    ShowTab(CurrentIndex());
}

void TRTFEdit::Afdrukvoorbeld1Click()
{
    TRtfFileInfo* doc = CurrentDocument();
    if (!doc)
        return;
    FinishReading(*doc);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("WPPreviewDlg1"));
    preview.setWindowTitle(QStringLiteral("Afdrukvoorbeeld: ") + m_tabs->tabText(CurrentIndex()));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [doc](QPrinter* target) { PrintRtfContent(doc->Content, *target, {}, doc->HeaderOnAllPages); });
    preview.exec();
}

void TRTFEdit::PrinterSetup1Click()
{
    if (!m_printer)
        m_printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!m_printer) {
        ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

void TRTFEdit::SetA4Portrait()
{
    m_printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!m_printer)
        return;
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
}

int TRTFEdit::SetTrueTypeOption(int /*value*/) { return -1; }

bool TRTFEdit::EnsurePrinter()
{
    if (!m_printer)
        m_printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (m_printer)
        return true;
    ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
    return false;
}

void TRTFEdit::PrintPages(TRtfFileInfo& document, const std::set<int>& pages)
{
    if (!EnsurePrinter())
        return;
    m_printer->setDocName(Q(document.Title));
    const int printed = PrintRtfContent(document.Content, *m_printer, pages, document.HeaderOnAllPages);
    if (OnPrinted)
        OnPrinted(document, printed);
}

int TRTFEdit::PrintOneDocument(TRtfFileInfo& document)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int trueType = -1;
    bool euro = false;
    ScopeExit finish([this, &trueType, &euro] {
        if (euro && trueType >= 0)
            SetTrueTypeOption(trueType);
        Printing = false;
        SetStatus(3, QString());
        QApplication::restoreOverrideCursor();
    });
    FinishReading(document);
    StoreLines(document);
    int delay = 100;
    std::size_t size = 0;
    for (const std::string& line : document.Lines)
        size += line.size() + 2;
    for (auto it = document.Lines.rbegin(); it != document.Lines.rend(); ++it) {
        if (it->find("\\'80") != std::string::npos) {
            euro = true;
            delay = static_cast<int>(std::clamp<std::size_t>(size, 10000, 1000000));
            break;
        }
    }
    if (euro)
        trueType = SetTrueTypeOption(1);
    Printing = true;
    SetStatus(3, QStringLiteral("Bezig met printen...."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PrintPages(document, {});
    return delay;
}

void TRTFEdit::MultyDocPrint1Timer()
{
    const int count = static_cast<int>(Documents.size());
    const int tag = m_timer->property("tag").toInt();
    if (tag < 0 || tag >= count) {
        m_timer->stop();
        m_timer->setProperty("tag", 0);
        Q_EMIT MultiDocPrintFinished();
        if (m_releaseWhenPrinted)
            deleteLater();
        return;
    }
    m_timer->stop();
    // Without a printer the queue ends at once: one message, not one per document.
    if (!EnsurePrinter()) {
        m_timer->setProperty("tag", 0);
        m_timer->setInterval(100);
        Q_EMIT MultiDocPrintFinished();
        if (m_releaseWhenPrinted)
            deleteLater();
        return;
    }
    int delay = 100;
    auto next = [this, &delay, tag, count] {
        if (tag < count - 1) {
            m_timer->setProperty("tag", tag + 1);
            m_timer->setInterval(2 * delay);
            m_timer->start();
        } else {
            m_timer->setProperty("tag", 0);
            m_timer->setInterval(100);
            Q_EMIT MultiDocPrintFinished();
            if (m_releaseWhenPrinted)
                deleteLater();
        }
    };
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
        delay = PrintOneDocument(*Documents[static_cast<std::size_t>(tag)]);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        next();
        throw;
    }
    next();
}

void TRTFEdit::Print1Click()
{
    TRtfFileInfo* doc = CurrentDocument();
    if (!doc)
        return;
    FinishReading(*doc);
    ShowCursorPage(-1, 0);
    TwoPhasePtr<TRTFPrintDlg> dialog(CreateTwoPhase<TRTFPrintDlg>(this));
    dialog->ActiveDoc1->setText(QStringLiteral("Huidige document is: ") + m_tabs->tabText(CurrentIndex()));
    dialog->RB3->setText(dialog->RB3->text() + QStringLiteral(" (pagina ") + QString::number(CurrentPage) +
                         QStringLiteral(")"));
    dialog->PageList1->setText(Q(doc->PageList));
    const int result = dialog->exec();
    doc->PageList = Cp1252FromQt(dialog->PageList1->text());
    if (result != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    switch (dialog->PrintMode) {
    case 3:
        PrintPages(*doc, {CurrentPage});
        break;
    case 4:
        PrintPages(*doc, ParsePageList(Trim(doc->PageList), RtfPageCount(doc->Content)));
        break;
    default:
        PrintOneDocument(*doc);
        break;
    }
}

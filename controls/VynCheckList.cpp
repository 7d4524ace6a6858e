/*
 * Shows a scrolling vertical list of items built by AddItemEx. Each item gets a framed panel
 * inside one content widget, holding a status-icon label, a text label and, when it has a help
 * keyword, a help label; m_items owns the item records. Relayout stacks the panels top to bottom.
 * WrapText breaks each text to the viewport width minus the image width minus 64, and the wrapped
 * line count sets each panel's height. Relayout does nothing while the viewport width equals
 * m_lastWidth, so AddItemEx and ApplyFontAndColours reset that field to -1. Clicks on link labels
 * reach LabelClick, which opens the help or calls OnHyperLinkCall.
 */
#include "controls/VynCheckList.h"

#include "controls/VynLabel.h"
#include "framework/VynMainLink.h"
#include "framework/VynPalette.h"
#include "framework/wtAlg32Forms.h"
#include "gui/wtAlgAllColours.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Shared by every list in the program. AddItemEx overwrites it with the width of the first image
// of any list that adds an item while it has images, and WrapText and ImageWidth read it.
int g_imageWidth = 32;

// Splits at CR LF and LF CR (and a lone CR or LF), so no line break character stays in a line.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            parts.push_back(part);
            part.clear();
            // A second break character is swallowed only when it differs from the first. So
            // "a\r\nb" gives "a","b", while "a\n\nb" gives "a","","b", keeping the blank line.
            if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
                ++i;
        } else {
            part += c;
        }
    }
    // A trailing break adds no empty line ("a\n" gives just "a"), and an empty text yields no
    // parts at all.
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Breaks a line at blanks so that every piece fits `width`; a word wider than that is cut by characters.
void wrapLine(const QString& line, const QFontMetrics& fm, int width, QStringList& out)
{
    // An empty line still produces one empty output line, so a blank line keeps its height in the
    // wrapped text.
    if (line.isEmpty()) {
        out << QString();
        return;
    }
    QString current;
    const QStringList words = line.split(QLatin1Char(' '));
    for (int w = 0; w < words.size(); ++w) {
        QString word = words[w];
        const QString candidate = current.isEmpty() && w == 0 ? word : current + QLatin1Char(' ') + word;
        // An empty first word, from a line that starts with a blank, is always taken, so the
        // leading blank survives as " word" on the next step.
        if (fm.horizontalAdvance(candidate) <= width || (current.isEmpty() && w == 0 && word.isEmpty())) {
            current = candidate;
            continue;
        }
        // The candidate did not fit, so the line built so far is emitted and the word starts a new
        // line.
        if (!current.isEmpty() || w > 0) {
            if (!current.isEmpty())
                out << current;
            current.clear();
        }
        // Cuts the longest prefix that fits, always at least one character, so the loop always
        // advances. With room for three characters, "abcdefg" emits "abc" and "def" and keeps "g"
        // as the current line.
        while (fm.horizontalAdvance(word) > width && word.size() > 1) {
            int n = 1;
            while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= width)
                ++n;
            out << word.left(n);
            word = word.mid(n);
        }
        current = word;
    }
    // The last piece is always emitted, even when it is empty.
    out << current;
}

} // namespace

TVynCheckList::TVynCheckList(QWidget* parent) : QScrollArea(parent)
{
    // Texts are wrapped to the viewport width, so no horizontal scrolling is needed.
    // widgetResizable is false, so only Relayout sizes m_content.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CheckListContent"));
    m_content->setAutoFillBackground(true);
    setWidget(m_content);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(PaletteInput));
    m_content->setPalette(p);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
}

TVynCheckList::~TVynCheckList() = default;

int TVynCheckList::ImageWidth() { return g_imageWidth; }

char TVynCheckList::ExportChar(int imageIndex)
{
    switch (imageIndex) {
    case 2:
        return 'i';
    case 6:
        return 'c';
    case 7:
        return '?';
    case 8:
        return '!';
    case 9:
        return 'X';
    case 10:
        return '-';
    default:
        return ' ';
    }
}

TCheckItem* TVynCheckList::AddItem(std::string_view text, std::string_view hyperlink, std::string_view helpKeyword,
                                   bool highlight, int imageIndex)
{
    // With id -1 the text becomes a link only when hyperlink is not empty.
    return AddItemEx(text, -1, helpKeyword, highlight, imageIndex, hyperlink);
}

TCheckItem* TVynCheckList::AddItemEx(std::string_view text, std::int32_t id, std::string_view helpKeyword,
                                     bool highlight, int imageIndex, std::string_view hyperlink)
{
    // Returns nullptr once the list holds kMaxItems items, so callers must check the result.
    if (Count() >= kMaxItems)
        return nullptr;
    auto owned = std::make_unique<TCheckItem>();
    TCheckItem* item = owned.get();
    item->Id = id;
    item->Hyperlink = hyperlink;
    item->HelpKeyword = helpKeyword;
    item->ImageIndex = static_cast<std::int16_t>(imageIndex);
    item->Text = text;
    m_items.push_back(std::move(owned));
    const int index = Count() - 1;

    // The widgets are owned through their Qt parents (panel in m_content, labels in the panel);
    // m_items owns only the records.
    item->Panel = new QFrame(m_content);
    item->Panel->setObjectName(QStringLiteral("Item%1").arg(index));
    // BorderSingle is read only here, so changing it later does not affect existing panels.
    item->Panel->setFrameStyle(BorderSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);

    item->StatusImage = new QLabel(item->Panel);
    item->StatusImage->setObjectName(QStringLiteral("Image%1").arg(index));
    if (!Images.empty())
        g_imageWidth = Images.front().width();
    // With images the icon label is the image width plus 8 wide and the image width high; for
    // 16-pixel images that is 24 by 16.
    const int imageWidth = Images.empty() ? g_imageWidth : g_imageWidth + 8;
    item->StatusImage->setGeometry(0, 0, imageWidth, g_imageWidth);
    item->StatusImage->setAlignment(Qt::AlignCenter);
    // Index 0 means no icon and no tooltip. An index outside Images shows no pixmap but can still
    // get a hint, first from ImageHints, else from StatusTexts.
    if (imageIndex != 0) {
        if (imageIndex > 0 && imageIndex < static_cast<int>(Images.size()))
            item->StatusImage->setPixmap(Images[static_cast<std::size_t>(imageIndex)]);
        std::string hint;
        if (imageIndex > 0 && imageIndex < static_cast<int>(ImageHints.size()))
            hint = ImageHints[static_cast<std::size_t>(imageIndex)];
        if (hint.empty() && imageIndex > 0 && imageIndex < static_cast<int>(StatusTexts.size()))
            hint = StatusTexts[static_cast<std::size_t>(imageIndex)];
        item->StatusImage->setToolTip(QtFromCp1252(hint));
    }

    const std::string fontName = Cp1252FromQt(font().family());
    // A font without a point size (size 0 or less) falls back to 9.
    const int fontSize = font().pointSize() > 0 ? font().pointSize() : 9;
    // Each link label routes its click to LabelClick with itself as sender, which LabelClick then
    // matches against the items by pointer.
    auto makeLink = [&](TNewLabel* label) {
        label->ApplyLabelStyle(loHtml, fontSize, fontName);
        label->SetLabelOpmaak(loHtml);
        label->MouseOverColor = HighlightedFontColor;
        label->setCursor(Qt::PointingHandCursor);
        label->OnClick = [this, label] { LabelClick(label); };
    };

    item->TextLabel = new TNewLabel(item->Panel);
    item->TextLabel->setObjectName(QStringLiteral("Text%1").arg(index));
    item->TextLabel->SetAutoSize(false);
    item->TextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (id >= 0 || !hyperlink.empty()) {
        makeLink(item->TextLabel);
    } else {
        item->TextLabel->ApplyLabelStyle(loNormaal, fontSize, fontName);
        item->TextLabel->SetLabelOpmaak(loNormaal);
    }
    if (highlight) {
        item->TextLabel->setAutoFillBackground(true);
        QPalette p = item->TextLabel->palette();
        // The highlight colour depends on whether the input background is dark, so the text stays
        // readable on both.
        p.setColor(QPalette::Window, IsDarkColour(PaletteInput) ? QColor(0, 0, 139) : QColor(240, 240, 176));
        item->TextLabel->setPalette(p);
    }

    if (!helpKeyword.empty()) {
        item->HelpText = kHelpCaption;
        item->HelpLabel = new TNewLabel(item->Panel);
        item->HelpLabel->setObjectName(QStringLiteral("Help%1").arg(index));
        item->HelpLabel->SetAutoSize(false);
        item->HelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        makeLink(item->HelpLabel);
        item->HelpLabel->SetCaption(item->HelpText);
        item->HelpLabel->setToolTip(QtFromCp1252(item->HelpKeyword));
    }
    // Forces Relayout to wrap every item again, not only the new one, even when the width is
    // unchanged.
    m_lastWidth = -1;
    Relayout();
    item->Panel->show();
    return item;
}

TVynCheckList::Wrapped TVynCheckList::WrapText(std::string_view text) const
{
    const QFontMetrics fm(font());
    // For example, a 300-pixel viewport with 32-pixel images wraps at 204 pixels; the width never
    // drops below 1.
    const int width = std::max(1, viewport()->width() - g_imageWidth - 64);
    QStringList lines;
    for (const std::string& part : splitLines(text))
        wrapLine(QtFromCp1252(part), fm, width, lines);
    Wrapped result;
    // Three lines of 15 pixels with a VerticalSpacing of 18 give a height of 63.
    result.height = fm.height() * static_cast<int>(lines.size()) + VerticalSpacing;
    for (const QString& line : lines)
        result.text += Cp1252FromQt(line) + "\n";
    return result;
}

void TVynCheckList::Relayout()
{
    const int width = viewport()->width();
    if (width == m_lastWidth)
        return;
    m_lastWidth = width;
    m_totalHeight = 0;
    for (const auto& item : m_items) {
        const Wrapped text = WrapText(item->Text);
        std::string caption = text.text;
        // Drops the LF after the last line, so the label shows no trailing empty line.
        if (!caption.empty())
            caption.pop_back();
        item->TextLabel->SetCaption(caption);
        const int t = text.height;
        int u = 0;
        if (item->HelpLabel != nullptr) {
            const Wrapped help = WrapText(item->HelpText);
            // The help block leaves out the spacing and starts just inside the text block's
            // spacing. With t = 63, a one-line help at 15 pixels sits at y 46, and the panel is 78
            // high.
            u = help.height - VerticalSpacing;
            item->HelpLabel->setGeometry(24, t - VerticalSpacing + 1, std::max(1, width - 24), u);
        }
        const int left = item->StatusImage->width();
        item->Panel->setGeometry(0, m_totalHeight, width, t + u);
        item->TextLabel->setGeometry(left, 0, std::max(1, width - left), t);
        m_totalHeight += t + u;
    }
    // Sizing the content to the total height lets the vertical scroll bar appear once the items
    // outgrow the viewport.
    m_content->resize(width, m_totalHeight);
}

// Always returns true. An item with image index 9 and text "x" yields "X x" and then "".
bool TVynCheckList::ExportText(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& item : m_items) {
        list.push_back(std::string(1, ExportChar(item->ImageIndex)) + " " + item->Text);
        list.emplace_back();
    }
    return true;
}

void TVynCheckList::LabelClick(QObject* sender)
{
    for (const auto& item : m_items) {
        // The help label is tested first. The text label's click passes the item's Id, which is -1
        // for items added through AddItem.
        if (item->HelpLabel != nullptr && sender == item->HelpLabel) {
            ShowHelpTopic(item->HelpKeyword);
            return;
        }
        if (sender == item->TextLabel) {
            if (OnHyperLinkCall)
                OnHyperLinkCall(item->Id, item->Hyperlink);
            return;
        }
    }
}

void TVynCheckList::ShowHelpTopic(const std::string& keyword)
{
    // The keyword is stored even when no enclosing TVynBasisForm is found; only the nearest such
    // form shows the help.
    WindowData().SetCurrentHelpKeyword(keyword);
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* form = dynamic_cast<TVynBasisForm*>(w)) {
            form->ShowHelp();
            return;
        }
}

void TVynCheckList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Relayout();
}

void TVynCheckList::ApplyFontAndColours(int size, const std::string& fontName)
{
    QFont f = font();
    f.setFamily(DrawingFamily(QtFromCp1252(fontName)));
    f.setPointSize(size);
    setFont(f);
    QPalette p = m_content->palette();
    p.setColor(QPalette::Window, ToQColor(PaletteInput));
    p.setColor(QPalette::WindowText, ToQColor(PaletteText));
    m_content->setPalette(p);
    viewport()->setPalette(p);
    HighlightedFontColor = PaletteHover;
    // Existing link labels take over the new hover colour. Plain labels are left alone because
    // they have none.
    for (const auto& item : m_items)
        for (TNewLabel* label : {item->TextLabel, item->HelpLabel})
            if (label != nullptr && label->LabelOpmaak() == loHtml)
                label->MouseOverColor = HighlightedFontColor;
    // The font changed, so every text must be wrapped again even at the same width.
    m_lastWidth = -1;
    Relayout();
}

/*
 * Implements the program's labels on QLabel. TVynCustomLabel measures and paints plain captions
 * itself, applies the presets from LabelLookFor while keeping the label's anchor edge, and turns
 * hover and left clicks into hot-track styling and hyperlink or OnClick calls. The measured size
 * is cached in m_measured and reused while every input QLabel would read stays the same; the
 * shaped text is likewise kept in m_shaped between paints. TNewLabel exposes its caption as one
 * macro text, and NewCaptionLabel and InstallLabelCaptions build styled caption labels for the
 * page builder. TCalcLabel formats a bound value by its type and draws numbers through
 * DrawTypedValue.
 */
#include "controls/VynLabel.h"

#include "base/StrTypesText.h"
#include "base/wtAlgAllFormat.h"
#include "framework/VynMainLink.h"
#include "framework/VynPalette.h"
#include "gui/ShapedText.h"
#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllDraw.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/GridTable.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <vector>

namespace {

// These presets, loLijn included, get a fixed font in LabelLookFor instead of the form's font.
bool isNumberPreset(TLabelOpmaak preset)
{
    return preset == loGetal || preset == loGetalVet || preset == loGetalSize || preset == loGetalSizeVet ||
           preset == loLijn;
}

bool isNumericType(TvalType type) { return IsNumericType(type); }

} // namespace

// Starts from plain style, the palette text colour and a transparent background, which every
// preset except loAlarm keeps, then adjusts per preset. Example loGroteKop: size 9 gives 11, 12
// gives 15 and 18 gives 22. loKleineKop: 12 gives 13. loKlein with a scaled eight point of 8: 9
// gives 8 and 12 gives 10, while any size at or below 8 stays as it is.
TLabelLook LabelLookFor(TLabelOpmaak preset, int size, const std::string& fontName, int scaledEightPoint)
{
    TLabelLook look;
    // Size 8 takes MS Sans Serif; every other size of a number preset takes Courier New.
    look.fontName = isNumberPreset(preset) ? (size == 8 ? "MS Sans Serif" : "Courier New") : fontName;
    look.size = size;
    look.colour = PaletteText;
    look.style = TFontStyles{0};
    look.transparent = preset != loAlarm;
    switch (preset) {
    case loGetalVet:
    case loGetalSizeVet:
        look.style = fsBold;
        break;
    case loInfo:
        look.style = fsItalic;
        break;
    case loGroteKop:
        look.size = size <= 10 ? size + 2 : size <= 16 ? size + 3 : size + 4;
        look.colour = PaletteHeading;
        look.style = fsBold;
        break;
    case loKleineKop:
        look.size = size <= 10 ? size : size <= 16 ? size + 1 : size + 2;
        look.colour = PaletteHeading;
        look.style = fsBold;
        break;
    case loSubKop:
        look.style = fsBold;
        break;
    case loKolomKop:
        look.size = size > scaledEightPoint ? size - 1 : size;
        look.style = fsBold;
        break;
    case loHtml:
        look.colour = PaletteLink;
        break;
    case loTotaal:
        // An empty style makes ApplyLabelStyle skip SetFontStyles, so loTotaal keeps whatever
        // style the label already has.
        look.style.reset();
        break;
    case loAttentie:
        look.colour = PaletteAttention;
        look.style = fsBold;
        break;
    case loAlarm:
        look.colour = clWhite;
        look.style = fsBold;
        break;
    case loKlein:
        look.size = scaledEightPoint >= size ? size : size <= 9 ? size - 1 : size - 2;
        // Black when the palette text colour counts as dark, white when it counts as light,
        // otherwise that colour itself.
        look.colour = IsDarkColour(PaletteText) ? clBlack : IsLightColour(PaletteText) ? clWhite : PaletteText;
        break;
    default:
        break;
    }
    return look;
}

// --- TVynCustomLabel ---

TVynCustomLabel::TVynCustomLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text and no focus are also two of the conditions plainTextSize needs before it uses
    // its own measure.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    // No background of its own (a widget's default): setting it would give every label Qt's extra data.
    setMargin(0);
    setIndent(0);
    SetFontColour(clBlack);
}

TVynCustomLabel::~TVynCustomLabel() = default;

std::string TVynCustomLabel::Caption() const { return Cp1252FromQt(text()); }

void TVynCustomLabel::SetCaption(std::string_view caption)
{
    const QString shown = QtFromCp1252(caption);
    // The same text again changes nothing; a layout that places the label would only put back the size it fitted.
    if (shown == text() && (!m_autoSize || managedByLayout()))
        return;
    if (m_autoSize) {
        setText(shown);
        fitToText();
        return;
    }
    // Only the text changes: a table that holds the label need not lay itself out again when it keeps its size.
    const GridTableLayout::OwnChange change(this);
    setText(shown);
}

bool TVynCustomLabel::managedByLayout() const
{
    // Depth-first search using an explicit stack, through the parent's layout and the layouts
    // nested in it. It does not look inside the layouts of other child widgets.
    const QWidget* parent = parentWidget();
    if (parent == nullptr || parent->layout() == nullptr)
        return false;
    std::vector<const QLayout*> layouts{parent->layout()};
    while (!layouts.empty()) {
        const QLayout* layout = layouts.back();
        layouts.pop_back();
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == this)
                return true;
            if (const QLayout* inner = item->layout())
                layouts.push_back(inner);
        }
    }
    return false;
}

std::optional<QSize> TVynCustomLabel::plainTextSize() const
{
    // What QLabel measures through a text control, a picture or a shortcut keeps QLabel's own measure, and so does
    // a label without text (which may never have been given one).
    const QString shown = text();
    if (shown.isEmpty() || wordWrap() || textFormat() != Qt::PlainText || !pixmap().isNull() || !picture().isNull() ||
        movie() != nullptr || buddy() != nullptr || focusPolicy() != Qt::NoFocus ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) != 0)
        return std::nullopt;
    // Polishing first lets the style settle the font and margins, so the cache key below holds the
    // values that will really be used.
    ensurePolished();
    MeasuredText input{
        shown,         font(), static_cast<int>(alignment()), margin(), indent(), frameWidth(), contentsMargins(),
        minimumSize(), {}};
    // A hit only when every recorded input matches; any difference measures again and replaces the
    // cache.
    if (m_measured && m_measured->SameInput(input))
        return m_measured->size;
    // As QLabel sizes a text for no given width, tabs expanded. Without wrapping the width it lays the text out in
    // changes only where the text stands, not its size, so the minimum hint is the same size.
    const QFontMetrics metrics = fontMetrics();
    const int align = static_cast<int>(
        QStyle::visualAlignment(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment()));
    // The margin counts on both sides. With the margin of 0 and indent of 0 set in the
    // constructor, both extras are 0.
    int hextra = 2 * input.margin;
    int vextra = hextra;
    int inset = input.indent;
    // A negative indent with a frame becomes the advance of 'x' less twice the margin.
    if (inset < 0 && input.frameWidth != 0)
        inset = metrics.horizontalAdvance(QLatin1Char('x')) - input.margin * 2;
    if (inset > 0) {
        // The indent adds width only for left or right alignment, and adds height only for top or
        // bottom alignment.
        if ((align & Qt::AlignLeft) != 0 || (align & Qt::AlignRight) != 0)
            hextra += inset;
        if ((align & Qt::AlignTop) != 0 || (align & Qt::AlignBottom) != 0)
            vextra += inset;
    }
    const QSize contents(input.contents.left() + input.contents.right(),
                         input.contents.top() + input.contents.bottom());
    // Example: no minimum width, no extras and no contents margins leave 2000 pixels for the text.
    const int width = (minimumWidth() > 0 ? minimumWidth() : 2000) - (hextra + contents.width());
    const QRect bounds = metrics.boundingRect(
        0, 0, width, 2000, (align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs, shown);
    // Example: a 40x16 bounding box with no extras gives 40x16, then grown to at least the minimum
    // size.
    input.size = (QSize(bounds.width() + hextra, bounds.height() + vextra) + contents).expandedTo(input.minimum);
    // m_measured is mutable because both size hints are const.
    m_measured = std::move(input);
    return m_measured->size;
}

QSize TVynCustomLabel::sizeHint() const
{
    const std::optional<QSize> size = plainTextSize();
    // Both hints read the same cache, so the second call of a pair is normally a hit.
    return size ? *size : QLabel::sizeHint();
}

QSize TVynCustomLabel::minimumSizeHint() const
{
    const std::optional<QSize> size = plainTextSize();
    return size ? *size : QLabel::minimumSizeHint();
}

void TVynCustomLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    // Turning auto-size on fits the label at once; turning it off leaves the current size.
    fitToText();
}

void TVynCustomLabel::fitToText()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TVynCustomLabel::SetCanChangeColors(bool on)
{
    m_canChangeColors = on;
    // With colours locked, the stored preset drops to loGeen unless it is loCustom.
    if (!on && m_labelOpmaak != loCustom)
        m_labelOpmaak = loGeen;
}

void TVynCustomLabel::SetFontColour(TColor colour)
{
    // Drawn by paintEvent: a palette of the label's own would cost every label a copy of all its colours.
    if (colour == m_fontColour)
        return;
    // The same colour returns early above, so only a real change schedules a repaint.
    m_fontColour = colour;
    update();
}

void TVynCustomLabel::paintEvent(QPaintEvent* event)
{
    // Unlike plainTextSize, wrapping is allowed here; it is passed on below as Qt::TextWordWrap.
    const bool plainText = textFormat() == Qt::PlainText && pixmap().isNull() && picture().isNull() &&
                           movie() == nullptr && buddy() == nullptr &&
                           (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) == 0;
    if (!plainText) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws plain text, in the label's font colour whether it is enabled or not.
    QPainter painter(this);
    // A label without a frame (nearly all) has none to draw.
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter);
    const QString shown = text();
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = static_cast<int>(QStyle::visualAlignment(direction, alignment()));
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    // Here a negative indent with a frame becomes half the advance of 'x' less the margin.
    if (inset < 0 && frameWidth() != 0)
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    // Only the sides the alignment touches move. With AlignRight|AlignVCenter and an inset of 3,
    // only the right edge comes in by 3 pixels.
    if (inset > 0) {
        if ((align & Qt::AlignLeft) != 0)
            area.setLeft(area.left() + inset);
        if ((align & Qt::AlignRight) != 0)
            area.setRight(area.right() - inset);
        if ((align & Qt::AlignTop) != 0)
            area.setTop(area.top() + inset);
        if ((align & Qt::AlignBottom) != 0)
            area.setBottom(area.bottom() - inset);
    }
    const int flags = align | Qt::TextExpandTabs | (wordWrap() ? Qt::TextWordWrap : 0) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    // The shaped path runs only for an enabled, non-empty label in the WindowText role. The pen is
    // swapped for one with the font colour's brush and restored afterwards.
    if (isEnabled() && !shown.isEmpty() && foregroundRole() == QPalette::WindowText) {
        // As the style draws an enabled item's text (in the font colour, the brush of that role), in the text's
        // layout from the paint before when nothing it depends on changed: a page switch repaints every label.
        if (!m_shaped)
            m_shaped = std::make_unique<ShapedText>();
        const QPen saved = painter.pen();
        painter.setPen(QPen(QBrush(ToQColor(m_fontColour)), saved.widthF()));
        const bool drawn = m_shaped->DrawInRect(painter, area, flags, shown);
        painter.setPen(saved);
        // When DrawInRect reports that it drew nothing, painting falls through to the style path
        // below.
        if (drawn)
            return;
    }
    QStyleOption option;
    option.initFrom(this);
    // setColor without a colour group sets every group, so a disabled label's text also comes out
    // in the font colour.
    option.palette.setColor(QPalette::WindowText, ToQColor(m_fontColour));
    style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), shown, foregroundRole());
}

TFontStyles TVynCustomLabel::FontStyles() const
{
    const QFont f = font();
    // Example: bold and underline give 1 | 4 = 5.
    return static_cast<TFontStyles>((f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
                                    (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0));
}

void TVynCustomLabel::SetFontStyles(TFontStyles styles)
{
    QFont f = font();
    // All four flags are set, so any bit missing from styles clears that attribute.
    f.setBold((styles & fsBold) != 0);
    f.setItalic((styles & fsItalic) != 0);
    f.setUnderline((styles & fsUnderline) != 0);
    f.setStrikeOut((styles & fsStrikeOut) != 0);
    setFont(f);
}

void TVynCustomLabel::ApplyLabelStyle(TLabelOpmaak preset, int size, const std::string& fontName)
{
    if (!m_canChangeColors)
        return;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // The anchor is taken before the font change and fitToText can resize the label. Example:
    // right-aligned at x 100 and width 50 gives 150; refitted to width 70, SetEind(150) puts x at
    // 80. Centred, the same label keeps centre 125 and lands at x 90.
    const int anchor = horizontal & Qt::AlignRight ? Eind() : horizontal & Qt::AlignHCenter ? x() + width() / 2 : x();
    // loCustom leaves the look alone but still calls OnChangeLabelOpmaak and re-anchors.
    if (preset != loCustom) {
        m_baseFontSize = size;
        const TLabelLook look = LabelLookFor(preset, size, fontName, ScaledEightPoint(CurrentScreenInfo().ppi));
        // autoFillBackground is switched only when it disagrees with the look, so it always ends
        // up the opposite of look.transparent.
        if (autoFillBackground() == look.transparent)
            setAutoFillBackground(!look.transparent);
        // Only loAlarm yields a non-transparent look, and that look gets a red window background.
        if (!look.transparent) {
            QPalette pal = palette();
            pal.setColor(QPalette::Window, ToQColor(clRed));
            setPalette(pal);
        }
        QFont f = font();
        f.setFamily(DrawingFamily(QtFromCp1252(look.fontName)));
        // The size is clamped to at least 1. For example, loKlein at size 1 computes 0.
        f.setPointSize(std::max(look.size, 1));
        setFont(f);
        if (look.style)
            SetFontStyles(*look.style);
        SetFontColour(look.colour);
        // Every preset other than loCustom resets the hover colour.
        MouseOverColor = PaletteHover;
        fitToText();
    }
    // The callback runs after the new look and before the label is moved back to its anchor.
    if (OnChangeLabelOpmaak)
        OnChangeLabelOpmaak();
    if (horizontal & Qt::AlignRight)
        SetEind(anchor);
    else if (horizontal & Qt::AlignHCenter)
        move(anchor - width() / 2, y());
    else
        move(anchor, y());
}

void TVynCustomLabel::SetLabelOpmaak(TLabelOpmaak preset)
{
    // Returning on the same preset is why NewCaptionLabel calls ApplyLabelStyle directly when the
    // preset does not change.
    if (preset == m_labelOpmaak)
        return;
    ApplyLabelStyle(preset, m_baseFontSize, Cp1252FromQt(font().family()));
    // While colours are locked, ApplyLabelStyle does nothing and the stored preset becomes loGeen
    // unless it is loCustom.
    m_labelOpmaak = m_canChangeColors || preset == loCustom ? preset : loGeen;
}

void TVynCustomLabel::SetEind(int eind)
{
    // Example: width 40 and eind 200 move the label to x 160.
    if (eind != Eind())
        move(eind - width(), y());
}

void TVynCustomLabel::ApplyFontAndColours(int size, const std::string& fontName)
{
    ApplyLabelStyle(m_labelOpmaak, size, fontName);
    // The handler is installed only when a main window exists at this moment; the lambda checks
    // for it again at each click.
    if (!Hyperlink.empty() && TheMainWindow != nullptr)
        HyperlinkHandler = [](const std::string& text) {
            if (TheMainWindow != nullptr)
                TheMainWindow->GotoTocSubstring(text);
        };
}

void TVynCustomLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TVynCustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press followed by a left release inside the label, so dragging out
    // before releasing cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Click();
}

void TVynCustomLabel::Click()
{
    RunGuarded("TVynCustomLabel.Click", [this] {
        // A hyperlink with a handler takes precedence over OnClick, and the call runs under
        // RunGuarded.
        if (!Hyperlink.empty() && HyperlinkHandler)
            HyperlinkHandler(Hyperlink);
        else if (OnClick)
            OnClick();
    });
}

void TVynCustomLabel::enterEvent(QEnterEvent* event)
{
    // A loHtml label turns HotTrack on for good at its first enter.
    if (m_labelOpmaak == loHtml)
        HotTrack = true;
    // m_hoverApplied stops a second enter from saving the hover look as the look to restore.
    if ((HotTrack || OnClick) && !m_hoverApplied) {
        m_savedColour = m_fontColour;
        m_savedStyle = FontStyles();
        m_hoverApplied = true;
        SetFontColour(MouseOverColor);
        SetFontStyles(MouseOverStyle);
    }
    QLabel::enterEvent(event);
}

void TVynCustomLabel::leaveEvent(QEvent* event)
{
    if (m_hoverApplied) {
        m_hoverApplied = false;
        SetFontColour(m_savedColour);
        SetFontStyles(m_savedStyle);
    }
    QLabel::leaveEvent(event);
}

// --- TNewLabel ---

TNewLabel::TNewLabel(QWidget* parent) : TVynCustomLabel(parent) {}

TNewLabel::TNewLabel(std::string_view caption, QWidget* parent) : TVynCustomLabel(parent) { SetCaption(caption); }

// As the placeholder walk sets any label's text: without refitting.
void TNewLabel::SetMacroTextAt(std::size_t, std::string_view text) { setText(QtFromCp1252(text)); }

TNewLabel* NewCaptionLabel(TLabelOpmaak preset, std::string_view text, QWidget* parent)
{
    // The look first and the text last, each once: a label measures its text at every change of either.
    auto* label = new TNewLabel(parent);
    // A new label starts as loNormaal, so asking for loNormaal would hit SetLabelOpmaak's early
    // return; applying directly still styles the label.
    if (preset == label->LabelOpmaak())
        label->ApplyLabelStyle(preset, label->BaseFontSize(), Cp1252FromQt(label->font().family()));
    else
        label->SetLabelOpmaak(preset);
    label->SetCaption(text);
    return label;
}

void InstallLabelCaptions()
{
    // Caption and any other role fall through to loNormaal.
    SetCaptionFactory([](TCaptionRole role, std::string_view text, QWidget* parent) -> QWidget* {
        switch (role) {
        case TCaptionRole::Heading:
            return NewCaptionLabel(loSubKop, text, parent);
        case TCaptionRole::Note:
            return NewCaptionLabel(loInfo, text, parent);
        case TCaptionRole::Caption:
            break;
        }
        return NewCaptionLabel(loNormaal, text, parent);
    });
}

// --- TCalcLabel ---

TCalcLabel::~TCalcLabel() = default;

TCalcLabel::TCalcLabel(QWidget* parent) : TVynCustomLabel(parent)
{
    // Auto-size goes off first, so the preset and the sample caption below do not resize the
    // label. Its width is then set to the sample's advance plus 4 pixels.
    SetAutoSize(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetLabelOpmaak(loGetal);
    SetCaption(SampleCaption());
    resize(MeasuredAdvance(font(), text()) + 4, height());
}

void TCalcLabel::GetWaarde(TWaardeRec& value)
{
    // Gives back an empty record carrying only the label's type; the shown value is not read.
    value = TWaardeRec{};
    value.ValType = m_hetType;
}

void TCalcLabel::SetWaarde(const TWaardeRec& value)
{
    if (m_itemNr == 29999)
        return;
    const TvalType type = m_hetType;
    const bool fits = ValueFitsType(value.ValType, type);
    // A mismatched type throws before the caption is touched.
    if (!fits)
        throw EvalFout("Type fout bij het brengen van berekende waarden naar scherm.");
    std::string raw = MaakTypeToStr(value, m_decimalen);
    // The raw text is cut to 255 characters before formatting.
    if (raw.size() > 255)
        raw.resize(255);
    const bool showCurrency = m_valutaDisp != vdGeen;
    const int width = DisplayWidth(type, showCurrency, ValutaStr(), m_decimalen, MaxLength());
    SetCaption(FormatValueText(raw, true, m_decimalen, type, width, showCurrency, ValutaStr()));
}

void TCalcLabel::SetHetType(TvalType type)
{
    if (type == m_hetType)
        return;
    m_hetType = type;
    // Types whose enum value lies from val1KarStr to valJaarStr, and valTekstMetAcc, size the
    // label to its text.
    SetAutoSize((type >= val1KarStr && type <= valJaarStr) || type == valTekstMetAcc);
}

// Storing 0 for the default lets MaxLength follow the type's default if the type changes later.
void TCalcLabel::SetMaxLength(int length) { m_maxLength = length == DefaultMaxKars(0, m_hetType) ? 0 : length; }

std::string TCalcLabel::ValutaStr() const
{
    switch (m_valutaDisp) {
    case vdGeen:
        return {};
    case vdNormaal:
        return CurrencyText;
    case vdSpeciaal:
        return m_valutaStr;
    }
    // Reached only for a display value outside the three cases.
    return {};
}

void TCalcLabel::SetValutaStr(std::string_view text)
{
    // Example: "  abcd " is trimmed to "abcd" and then cut to "abc".
    m_valutaStr = TrimSpaces(text);
    if (m_valutaStr.size() > 3)
        m_valutaStr.resize(3);
}

void TCalcLabel::SetKolomGrid(QWidget* grid)
{
    // Only a widget that is an IKolomGrid is kept; anything else clears the grid and resets the
    // column to -1.
    m_kolomGrid = dynamic_cast<IKolomGrid*>(grid) != nullptr ? grid : nullptr;
    if (!m_kolomGrid)
        m_kolomNr = -1;
}

void TCalcLabel::Adjust()
{
    // QPointer reads as null once the grid is destroyed, so a destroyed grid makes this return.
    auto* grid = dynamic_cast<IKolomGrid*>(m_kolomGrid.data());
    if (grid == nullptr || m_kolomNr < 0)
        return;
    try {
        // Example: column 7 in a five-column grid becomes 4; a grid with no columns gives -1.
        m_kolomNr = std::min(m_kolomNr, grid->KolomCount() - 1);
        grid->SetSizeGridGoed();
    } catch (...) {
        // Any exception forgets the grid and resets the column to -1.
        SetKolomGrid(nullptr);
    }
}

std::string TCalcLabel::SampleCaption() const
{
    const int length = MaxLength();
    switch (m_hetType) {
    case val1KarStr:
        return "A";
    case valJN:
        return "J/N";
    case valTekst:
    case valTekstMetAcc:
        // Text types show MaxLength 'A's; a negative length gives an empty sample.
        return std::string(static_cast<std::size_t>(std::max(length, 0)), 'A');
    case valPeriode:
        return "DD/MM-DD/MM";
    case valDatum:
        return "DD/MM/JJ";
    case valDatumEE:
        return "DD/MM/EEJJ";
    case valJaarStr:
    case valJaarInt:
        return "EEJJ";
    default:
        break;
    }
    if (IsObsoleteType(m_hetType))
        return {};
    const bool showCurrency = m_valutaDisp != vdGeen;
    const int width = DisplayWidth(m_hetType, showCurrency, ValutaStr(), m_decimalen, length);
    // Example: a length of 5 formats "99999" with 0 decimals at the type's display width.
    return FormatValueText(std::string(static_cast<std::size_t>(std::max(length, 0)), '9'), true, 0, m_hetType, width,
                           showCurrency, ValutaStr());
}

void TCalcLabel::paintEvent(QPaintEvent* event)
{
    // Only numeric types take this path; every other type paints as the base label.
    if (!isNumericType(m_hetType)) {
        TVynCustomLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!Transparent())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font());
    painter.setPen(ToQColor(FontColour()));
    // The cache is made at the first numeric paint and then passed to every DrawTypedValue call.
    if (!m_valueText)
        m_valueText = std::make_unique<TypedValueCache>();
    DrawTypedValue(Caption(), rect(), painter, ValutaStr(), m_valutaDisp, m_hetType, 0, 2, m_valueText.get());
}

#pragma once

#include "base/VynErrors.h"
#include "base/wtAlgAll.h"
#include "framework/VynForms.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/ProgramState.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The program's labels: the styled one-line label (TNewLabel) and the computed-value label (TCalcLabel), both on
// TVynCustomLabel, which adds the style presets, the hyperlink, hot-tracking and the right-edge anchor (Eind).
// Captions are always plain text, so an "&" shows as itself. Tested in tests/controls/label_test.cpp.

// The style presets, in their stored order.
enum TLabelOpmaak : std::uint8_t {
    loGeen,
    loNormaal,
    loGetal,
    loGetalVet,
    loGetalSize,
    loGetalSizeVet,
    loInfo,
    loGroteKop,
    loKleineKop,
    loSubKop,
    loHtml,
    loTotaal,
    loAttentie,
    loAlarm,
    loKlein,
    loLijn,
    loKolomKop,
    loCustom, // the look is left alone
};

// Font styles as a set of bits.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;

// What a preset gives a label with base size `size` and form font `fontName`; `scaledEightPoint` is the size that
// looks like 8 points on this screen. `style` is empty where the preset keeps the label's style.
struct TLabelLook
{
    std::string fontName;
    int size = 9;
    TColor colour = 0;
    std::optional<TFontStyles> style;
    bool transparent = true;
};
[[nodiscard]] TLabelLook LabelLookFor(TLabelOpmaak preset, int size, const std::string& fontName, int scaledEightPoint);

// A value the label cannot show ("Type fout bij het brengen van berekende waarden naar scherm.").
class EvalFout final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};

class ShapedText;
struct TypedValueCache;

class TVynCustomLabel : public QLabel, public IFontColourStyled, public IFontColoured
{
    Q_OBJECT

public:
    explicit TVynCustomLabel(QWidget* parent = nullptr);
    ~TVynCustomLabel() override;

    // Caption in cp1252.
    [[nodiscard]] std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Auto-size: the label takes its text's size whenever the caption or font changes.
    [[nodiscard]] bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

    [[nodiscard]] bool CanChangeColors() const { return m_canChangeColors; }
    virtual void SetCanChangeColors(bool on);
    // Applies a preset at a base size in a font (see LabelLookFor); does nothing while CanChangeColors is off.
    // The label keeps its anchor: its right edge when right-aligned, its centre when centred, else its left.
    virtual void ApplyLabelStyle(TLabelOpmaak preset, int size, const std::string& fontName);

    [[nodiscard]] TLabelOpmaak LabelOpmaak() const { return m_labelOpmaak; }
    void SetLabelOpmaak(TLabelOpmaak preset);
    [[nodiscard]] int BaseFontSize() const { return m_baseFontSize; }

    // x of the right edge; setting it moves the label so that its right edge lies there.
    [[nodiscard]] int Eind() const { return x() + width(); }
    void SetEind(int eind);

    // The label's font colour as a platform colour.
    [[nodiscard]] TColor FontColour() const override { return m_fontColour; }
    void SetFontColour(TColor colour) override;
    [[nodiscard]] TFontStyles FontStyles() const;
    void SetFontStyles(TFontStyles styles);
    [[nodiscard]] bool Transparent() const { return !autoFillBackground(); }

    bool HotTrack = false;
    TColor MouseOverColor = clBlue;
    TFontStyles MouseOverStyle = fsUnderline;
    // Text naming the page a click goes to (cp1252); with a handler set a click calls it instead of OnClick.
    std::string Hyperlink;
    std::function<void(const std::string&)> HyperlinkHandler;
    std::function<void()> OnClick;
    std::function<void()> OnChangeLabelOpmaak;

    // The walk: the label's own preset at the form's size and font; a label with a Hyperlink then links to the
    // main window's contents entry that names it (when there is a main window).
    void ApplyFontAndColours(int size, const std::string& fontName) override;

    // QLabel's hints; a plain text that does not wrap is measured once for both, where QLabel lays it out three
    // times for every change of text or font (a third of the first page's start went to measuring captions).
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Plain text in the font colour; anything else as QLabel paints it.
    void paintEvent(QPaintEvent* event) override;
    // Takes the text's size when AutoSize is on.
    void fitToText();
    virtual void Click();

private:
    // Everything QLabel's measure of a plain text reads, and the size it gave.
    struct MeasuredText
    {
        QString text;
        QFont font;
        int alignment = 0;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        QMargins contents;
        QSize minimum;
        QSize size;
        [[nodiscard]] bool SameInput(const MeasuredText& other) const
        {
            return text == other.text && font == other.font && alignment == other.alignment && margin == other.margin &&
                   indent == other.indent && frameWidth == other.frameWidth && contents == other.contents &&
                   minimum == other.minimum;
        }
    };
    // True when a layout of the parent places the label.
    [[nodiscard]] bool managedByLayout() const;
    // The size of a plain, non-wrapping text as QLabel gives it; empty for anything else.
    [[nodiscard]] std::optional<QSize> plainTextSize() const;

    mutable std::optional<MeasuredText> m_measured;
    // The plain text as last drawn; made at the first paint.
    std::unique_ptr<ShapedText> m_shaped;
    bool m_canChangeColors = true;
    bool m_autoSize = true;
    bool m_pressed = false;
    bool m_hoverApplied = false;
    TColor m_fontColour = clBlack;
    TColor m_savedColour = clBlack;
    TFontStyles m_savedStyle = 0;
    int m_baseFontSize = 9;
    TLabelOpmaak m_labelOpmaak = loNormaal;
};

// Its caption is its one macro text (what the contents search reads); setting it keeps the label's size.
class TNewLabel : public TVynCustomLabel, public IMacroTexts
{
    Q_OBJECT

public:
    explicit TNewLabel(QWidget* parent = nullptr);
    TNewLabel(std::string_view caption, QWidget* parent);

    [[nodiscard]] std::size_t MacroTextCount() const override { return 1; }
    [[nodiscard]] std::string MacroTextAt(std::size_t) const override { return Caption(); }
    void SetMacroTextAt(std::size_t, std::string_view text) override;
};

// A styled label for a page's caption text, in a preset (loNormaal for captions, loSubKop for headings, loInfo
// for notes) at the form's base size.
[[nodiscard]] TNewLabel* NewCaptionLabel(TLabelOpmaak preset, std::string_view text, QWidget* parent);
// Makes the page builder's texts styled labels: captions loNormaal, headings loSubKop, notes loInfo.
void InstallLabelCaptions();

// The computed-value label: shows a bound case variable in the display form of its value type. Display-only: it
// takes no focus and never reports a change. A numeric label draws its number right-aligned 2 pixels from its
// right edge and its currency text at its left.
class TCalcLabel : public TVynCustomLabel, public IBindable
{
    Q_OBJECT

public:
    explicit TCalcLabel(QWidget* parent = nullptr);
    ~TCalcLabel() override;

    // IBindable; a label is never read. SetWaarde shows the value; nothing while the item number is 29999. A
    // record of another storage class than HetType throws EvalFout and leaves the caption.
    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::CalcLabel; }
    void SetWaarde(const TWaardeRec& value) override;
    void GetWaarde(TWaardeRec& value) override;
    void SetItemNr(std::int32_t item) override { m_itemNr = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_itemNr; }
    [[nodiscard]] TvalType HetType() const override { return m_hetType; }

    // Non-numeric types size the label to its text, numeric types keep the width.
    void SetHetType(TvalType type);
    // The effective width in characters; writing the type's default stores 0.
    [[nodiscard]] int MaxLength() const { return DefaultMaxKars(m_maxLength, m_hetType); }
    [[nodiscard]] int StoredMaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    [[nodiscard]] int Decimalen() const { return m_decimalen; }
    void SetDecimalen(int decimals) { m_decimalen = static_cast<std::uint8_t>(decimals); }
    [[nodiscard]] TValutaDisp ValutaDisp() const { return m_valutaDisp; }
    void SetValutaDisp(TValutaDisp display) { m_valutaDisp = display; }
    // Empty for vdGeen, CurrencyText for vdNormaal, the label's own text for vdSpeciaal.
    [[nodiscard]] std::string ValutaStr() const;
    // Stores the first 3 characters of the text trimmed of blanks.
    void SetValutaStr(std::string_view text);

    // The grid whose column the label follows (an IKolomGrid widget); a destroyed grid reads as none.
    [[nodiscard]] QWidget* KolomGrid() const { return m_kolomGrid.data(); }
    void SetKolomGrid(QWidget* grid);
    [[nodiscard]] std::int32_t KolomNr() const { return m_kolomGrid ? m_kolomNr : -1; }
    void SetKolomNr(std::int32_t column) { m_kolomNr = column; }
    // Limits KolomNr to the grid's columns and lets the grid place its labels; a failure forgets the grid.
    void Adjust();

    // The sample caption of the type: "A", "J/N", dates as masks, numbers as MaxLength nines.
    [[nodiscard]] std::string SampleCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t m_itemNr = 0;
    TvalType m_hetType = valInt;
    int m_maxLength = 0;
    std::uint8_t m_decimalen = 0;
    TValutaDisp m_valutaDisp = vdGeen;
    std::string m_valutaStr;
    QPointer<QWidget> m_kolomGrid;
    std::int32_t m_kolomNr = -1;
    // The number as last drawn; made at the first paint.
    std::unique_ptr<TypedValueCache> m_valueText;
};

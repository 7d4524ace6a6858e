#pragma once

#include "base/wtAlgAll.h"
#include "framework/VynForms.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllColours.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The program's variants of the standard controls: classified bit buttons, buttons and check boxes that move the
// focus with the arrow keys, a bound check box and memo, a list box that turns Enter into a double click, a
// panel with its own background, a speed button with enter and leave events, and a spin edit. Tested in
// tests/controls/comps_test.cpp.

// --- Bit button ---

enum TVynGlyphSoort : std::uint8_t {
    gsNotSet,
    gsOK,
    gsCancel,
    gsYes,
    gsNo,
    gsHelp,
    gsClose,
    gsAbort,
    gsRetry,
    gsIgnore,
    gsAll,
    gsAfdrukken,
    gsWijzigen,
    gsNieuw,
    gsFilteren,
    gsFilteren_uit,
    gsInstellingen,
    gsVerwijderen,
    gsConverteren,
    gsStoppen,
    gsVergrendelen,
    gsOntGrendelen,
    gsBerekenen,
    gsBestandsbeheer,
    gsKoppelen,
    gsOntkoppelen,
    gsOpenen,
    gsUitnemen,
    gsVolgendePag,
    gsVorigePag,
    gsAnders,
};

// The standard kinds of a bit button.
enum TBitBtnKind : std::uint8_t {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

[[nodiscard]] const char* GlyphSoortName(TVynGlyphSoort kind);

// The glyph kind a button of `kind` with `caption` (cp1252) gets when the form did not set one (`current`), and
// its caption: "cancel" becomes "Annuleren", "terug" becomes "Sluiten" (compared lower-cased, letters only).
struct TGlyphDerivation
{
    TVynGlyphSoort glyph = gsNotSet;
    std::string caption;
};
[[nodiscard]] TGlyphDerivation DeriveGlyphSoort(std::string_view caption, TBitBtnKind kind, TVynGlyphSoort current);

class TVynBitBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString GlyphSoort READ GlyphSoortText)

public:
    explicit TVynBitBtn(QWidget* parent = nullptr, TBitBtnKind kind = bkCustom);

    [[nodiscard]] TVynGlyphSoort Glyph() const { return m_glyph; }
    void SetGlyph(TVynGlyphSoort glyph);
    [[nodiscard]] QString GlyphSoortText() const { return QString::fromLatin1(GlyphSoortName(m_glyph)); }
    [[nodiscard]] TBitBtnKind Kind() const { return m_kind; }
    // Sets the caption (cp1252) and derives the glyph kind from it.
    void SetCaption(std::string_view caption);

private:
    TBitBtnKind m_kind;
    TVynGlyphSoort m_glyph = gsNotSet;
};

// --- Button ---

// Tab and the arrow keys move the focus on (Right, Down, Tab) or back (Left, Up, Shift+Tab); other keys move
// nothing.
class TVynButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TVynButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Posts the next-control (forward) or previous-control request to the control's window.
void PostFocusMove(QWidget* control, bool forward);

// --- Check box ---

// A bound Ja/Nee field: J checks, N unchecks, other printable characters toggle, Backspace and Delete uncheck.
// Every change the user makes reports to the binding layer once; changes from code only fire CheckClicked.
class TVynCheckBox : public QCheckBox, public IBindable, public IFormReadOnly, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynCheckBox(QWidget* parent = nullptr);

    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::CheckBox; }
    // val1KarStr, valJN: checked exactly for "j"; valInt: checked when not 0; other kinds leave the box.
    void SetWaarde(const TWaardeRec& value) override;
    void GetWaarde(TWaardeRec& value) override;
    void SetItemNr(std::int32_t item) override { m_itemNr = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_itemNr; }
    [[nodiscard]] TvalType HetType() const override { return m_lastKind; }

    void SetFormReadOnly(bool on) override;
    [[nodiscard]] bool FormReadOnly() const { return m_formReadOnly; }
    // The enabled state with the read-only rule: ignored while the form is read-only.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool NegeerAlleenLezen() const { return m_negeerAlleenLezen; }
    void SetNegeerAlleenLezen(bool on);
    [[nodiscard]] bool StaatOpVynVlak() const { return m_staatOpVynVlak; }
    void SetStaatOpVynVlak(bool on);

    void ApplyFontAndColours(int size, const std::string& fontName) override;

Q_SIGNALS:
    // Every change of the check state, from the user or from code.
    void CheckClicked();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override;

private:
    void setByUser(bool checked);
    void report();

    std::int32_t m_itemNr = 0;
    TvalType m_lastKind = val1KarStr;
    bool m_staatOpVynVlak = false;
    bool m_ownEnabled = true;
    bool m_formReadOnly = false;
    bool m_negeerAlleenLezen = false;
};

// --- List box ---

// Enter acts as a double click; Page Up and Page Down go to the parent. Taking the focus with items and no
// selection selects item 0.
class TVynListBox : public QListWidget, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynListBox(QWidget* parent = nullptr);

    std::function<void()> OnDblClick;

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// --- Memo ---

// A bound free text, reported when the memo is left. Input is limited to 255 characters, a line break counting
// 2 (CR LF), so what is read is what was typed.
class TVynMemo : public QPlainTextEdit, public IBindable
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 255;

    explicit TVynMemo(QWidget* parent = nullptr);

    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::Memo; }
    void SetWaarde(const TWaardeRec& value) override;
    void GetWaarde(TWaardeRec& value) override;
    void SetItemNr(std::int32_t item) override { m_itemNr = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_itemNr; }
    [[nodiscard]] TvalType HetType() const override { return valTekst; }

    // The text in cp1252 with CR LF line breaks.
    [[nodiscard]] std::string Text() const;
    void SetText(std::string_view text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void limitLength();

    std::int32_t m_itemNr = 0;
    std::string m_saved;
    QString m_lastValid;
    bool m_limiting = false;
};

// --- Panel ---

// The colour of line n (1..h) of a vertical gradient from `top` to `bottom` over h lines.
[[nodiscard]] TColor GradientLineColour(TColor top, TColor bottom, int n, int h);

class TVynPanel : public QFrame, public IWalkKind
{
    Q_OBJECT

public:
    explicit TVynPanel(QWidget* parent = nullptr);

    [[nodiscard]] WalkKind ControlWalkKind() const override { return WalkKind::Panel; }

    [[nodiscard]] TColor ColorHigh() const { return m_colorHigh; }
    [[nodiscard]] TColor ColorLow() const { return m_colorLow; }
    // A new ColorHigh or ColorLow also makes the panel's colour their blend.
    void SetColorHigh(TColor colour);
    void SetColorLow(TColor colour);
    [[nodiscard]] bool Gradient() const { return m_gradient; }
    void SetGradient(bool on);
    [[nodiscard]] TColor Color() const { return m_color; }
    void SetColor(TColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_colorHigh = 12632256;
    TColor m_colorLow = 8421504;
    TColor m_color = clBtnFace;
    bool m_gradient = false;
};

// --- Speed button ---

// A flat tool button that never takes the focus, with mouse enter and leave events.
class TVynSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TVynSpeedButton(QWidget* parent = nullptr);

    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// --- Spin edit ---

// Enter and Down move the focus on, Up moves it back; Left and Right step the value.
class TVynSpinEdit : public QSpinBox, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynSpinEdit(QWidget* parent = nullptr);

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

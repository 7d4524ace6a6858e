/*
 * Implements the program's variants of the standard Qt controls. The arrow and Enter handlers
 * record the direction in the shared FocusDirection and post a next- or previous-control request
 * to the window through PostFocusMove. The bound check box and memo take a value in SetWaarde,
 * return it from GetWaarde, and run CommitControl under RunGuarded when the user changes them. The
 * check box does this at each user change; the memo does it only when it loses the focus with a
 * different text. Bit buttons get their glyph kind from DeriveGlyphSoort, and the panel paints a
 * plain or gradient background under its frame.
 */
#include "controls/VynComps.h"

#include "base/StrTypesText.h"
#include "framework/VynPalette.h"
#include "gui/wtAlgAllForms.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

#include <cmath>

namespace {

void setColour(QWidget* widget, QPalette::ColorRole role, TColor colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, ToQColor(colour));
    widget->setPalette(pal);
}

void setFontOf(QWidget* widget, const std::string& name, int size)
{
    QFont font = widget->font();
    // An empty name keeps the widget's current family. The size is clamped to at least 1 point, so
    // a size of 0 or less still gives a valid font.
    if (!name.empty())
        font.setFamily(DrawingFamily(QtFromCp1252(name)));
    font.setPointSize(std::max(size, 1));
    widget->setFont(font);
}

bool isTabKey(const QKeyEvent* key) { return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab; }

// Any Tab pressed with Shift counts as backward, as well as Backtab itself.
bool isBackTab(const QKeyEvent* key) { return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier); }

// The memo's length as stored: a line break is CR LF.
int storedLength(const QString& text) { return static_cast<int>(text.size() + text.count(QLatin1Char('\n'))); }

} // namespace

void PostFocusMove(QWidget* control, bool forward)
{
    // In WM_NEXTDLGCTL a wParam of 0 asks for the next control and 1 for the previous one; lParam
    // 0 tells the message to read wParam as that flag.
    PostVynMessage(control->window(), WM_NEXTDLGCTL, forward ? 0 : 1, 0);
}

// --- Bit button ---

const char* GlyphSoortName(TVynGlyphSoort kind)
{
    // Indexed by the enum value, so the order of this table must follow TVynGlyphSoort exactly.
    static const char* const names[] = {
        "gsNotSet",      "gsOK",          "gsCancel",       "gsYes",          "gsNo",           "gsHelp",
        "gsClose",       "gsAbort",       "gsRetry",        "gsIgnore",       "gsAll",          "gsAfdrukken",
        "gsWijzigen",    "gsNieuw",       "gsFilteren",     "gsFilteren_uit", "gsInstellingen", "gsVerwijderen",
        "gsConverteren", "gsStoppen",     "gsVergrendelen", "gsOntGrendelen", "gsBerekenen",    "gsBestandsbeheer",
        "gsKoppelen",    "gsOntkoppelen", "gsOpenen",       "gsUitnemen",     "gsVolgendePag",  "gsVorigePag",
        "gsAnders"};
    // Any value past gsAnders gives an empty name instead of reading past the end of the table.
    return kind <= gsAnders ? names[kind] : "";
}

TGlyphDerivation DeriveGlyphSoort(std::string_view caption, TBitBtnKind kind, TVynGlyphSoort current)
{
    TGlyphDerivation result{current, std::string(caption)};
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& ch : out)
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        return out;
    };
    // Only letters count. For example, " O.K. " trims and lowers to "o.k." and then keeps "ok",
    // which matches the exact rule for gsOK.
    std::string c = KeepChars(lower(TrimSpaces(caption)), "abcdefghijklmnopqrstuvwxyz");
    if (c == "cancel" || c == "terug") {
        // The caption is renamed even when a glyph is already set. The new name is then what gets
        // matched: "Cancel" becomes "Annuleren", whose lower-case text contains "annul" and so
        // gives gsCancel.
        result.caption = c == "cancel" ? "Annuleren" : "Sluiten";
        c = lower(result.caption);
    }
    // A glyph set by the form or by an earlier caption is kept, so only a button whose glyph is
    // still gsNotSet is classified.
    if (current != gsNotSet)
        return result;
    switch (kind) {
    case bkOK:
        result.glyph = gsOK;
        return result;
    case bkCancel:
        result.glyph = gsCancel;
        return result;
    case bkHelp:
        result.glyph = gsHelp;
        return result;
    case bkYes:
        result.glyph = gsYes;
        return result;
    case bkNo:
        result.glyph = gsNo;
        return result;
    case bkClose:
        result.glyph = gsClose;
        return result;
    case bkAbort:
        result.glyph = gsAbort;
        return result;
    case bkRetry:
        result.glyph = gsRetry;
        return result;
    case bkIgnore:
        result.glyph = gsIgnore;
        return result;
    case bkAll:
        result.glyph = gsAll;
        return result;
    // Only custom buttons fall through to classification by caption text.
    case bkCustom:
        break;
    }
    const auto has = [&](const char* part) { return c.find(part) != std::string::npos; };
    struct Rule
    {
        const char* part;
        TVynGlyphSoort glyph;
    };
    // These have to match the whole text, so a caption such as "book" or "japan" does not get gsOK
    // or gsYes.
    static const Rule exact[] = {{"ok", gsOK}, {"ja", gsYes}, {"nee", gsNo}, {"help", gsHelp}, {"openen", gsOpenen}};
    // Rules are tried in order and the first match wins. "ontkoppel" comes before "koppel" because
    // "ontkoppelen" also contains "koppel".
    static const Rule contains[] = {
        {"annul", gsCancel},
        {"sluiten", gsClose},
        {"opnieuw", gsRetry},
        {"afbreken", gsAbort},
        {"negeren", gsIgnore},
        {"allemaal", gsAll},
        {"afdruk", gsAfdrukken},
        {"wijzig", gsWijzigen},
        {"filter", gsFilteren},
        {"instel", gsInstellingen},
        {"verwijder", gsVerwijderen},
        {"conver", gsConverteren},
        {"stop", gsStoppen},
        {"vergrend", gsVergrendelen},
        {"ontgrend", gsOntGrendelen},
        {"bereken", gsBerekenen},
        {"bestandsbeh", gsBestandsbeheer},
        {"ontkoppel", gsOntkoppelen},
        {"koppel", gsKoppelen},
        {"nieuw", gsNieuw},
    };
    for (const Rule& rule : exact)
        if (c == rule.part) {
            result.glyph = rule.glyph;
            return result;
        }
    for (const Rule& rule : contains)
        if (has(rule.part)) {
            result.glyph = rule.glyph;
            return result;
        }
    return result;
}

TVynBitBtn::TVynBitBtn(QWidget* parent, TBitBtnKind kind) : QPushButton(parent), m_kind(kind) {}

void TVynBitBtn::SetGlyph(TVynGlyphSoort glyph)
{
    m_glyph = glyph;
    update();
}

void TVynBitBtn::SetCaption(std::string_view caption)
{
    // The current glyph is passed in, so after the first caption has set a glyph, later captions
    // only rename and never change it.
    const TGlyphDerivation derived = DeriveGlyphSoort(caption, m_kind, m_glyph);
    setText(QtFromCp1252(derived.caption));
    SetGlyph(derived.glyph);
}

// --- Button ---

TVynButton::TVynButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::StrongFocus); }

bool TVynButton::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt's own event handling would move the focus on Tab before keyPressEvent runs. Taking
        // Tab here sends it to keyPressEvent, which posts the move instead. Tab with Ctrl or Alt
        // is left to Qt.
        if (isTabKey(key) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QPushButton::event(event);
}

void TVynButton::focusInEvent(QFocusEvent* event)
{
    // The recorded direction is cleared before the entry is announced, so a focus that arrives by
    // mouse carries no direction.
    FocusDirection = kFocusNone;
    SendControlEntered(this);
    QPushButton::focusInEvent(event);
}

void TVynButton::keyPressEvent(QKeyEvent* event)
{
    // Alt combinations go to the button unchanged, for example so a mnemonic still works.
    if (event->modifiers() & Qt::AltModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        FocusDirection = isBackTab(event) ? kFocusBackward : kFocusForward;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        FocusDirection = kFocusBackward;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        FocusDirection = kFocusForward;
        break;
    default:
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    PostFocusMove(this, FocusDirection == kFocusForward);
}

// --- Check box ---

TVynCheckBox::TVynCheckBox(QWidget* parent) : QCheckBox(parent)
{
    resize(100, 18);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::stateChanged, this, [this] { Q_EMIT CheckClicked(); });
}

void TVynCheckBox::SetWaarde(const TWaardeRec& value)
{
    switch (value.ValType) {
    case val1KarStr:
    case valJN:
        setChecked(value.Tekst.view() == "j");
        break;
    case valInt:
        setChecked(value.IntWaarde != 0);
        break;
    // Any other kind leaves both the check state and m_lastKind as they were.
    default:
        return;
    }
    m_lastKind = value.ValType;
    update();
}

void TVynCheckBox::GetWaarde(TWaardeRec& value)
{
    value = TWaardeRec{};
    // The value goes back in the kind last set: 1 or 0 for valInt, otherwise "j" or an empty text.
    value.ValType = m_lastKind;
    if (m_lastKind == valInt)
        value.IntWaarde = isChecked() ? 1 : 0;
    else
        value.Tekst.assign(isChecked() ? "j" : "");
}

void TVynCheckBox::SetFormReadOnly(bool on)
{
    if (m_negeerAlleenLezen)
        return;
    m_formReadOnly = on;
    // Turning read-only off restores the state the control itself last asked for, not simply
    // enabled.
    QWidget::setEnabled(on ? false : m_ownEnabled);
}

void TVynCheckBox::SetEnabled(bool enabled)
{
    // While the form is read-only the request is dropped and is not remembered either, so lifting
    // read-only restores the earlier m_ownEnabled.
    if (m_formReadOnly)
        return;
    m_ownEnabled = enabled;
    QWidget::setEnabled(enabled);
}

void TVynCheckBox::SetNegeerAlleenLezen(bool on)
{
    // Read-only is cleared first, because once m_negeerAlleenLezen is set SetFormReadOnly returns
    // at once and the control would stay disabled.
    if (on)
        SetFormReadOnly(false);
    m_negeerAlleenLezen = on;
}

void TVynCheckBox::SetStaatOpVynVlak(bool on)
{
    if (on == m_staatOpVynVlak)
        return;
    m_staatOpVynVlak = on;
    // Switching the flag off only stops the background fill; the palette keeps PaletteFill.
    setAutoFillBackground(on);
    if (on)
        setColour(this, QPalette::Window, PaletteFill);
}

void TVynCheckBox::ApplyFontAndColours(int size, const std::string& fontName)
{
    setAutoFillBackground(m_staatOpVynVlak);
    if (m_staatOpVynVlak)
        setColour(this, QPalette::Window, PaletteFill);
    setColour(this, QPalette::WindowText, PaletteText);
    setFontOf(this, fontName, size);
}

bool TVynCheckBox::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the direction is recorded here; QCheckBox still moves the focus for Tab.
        if (isTabKey(key))
            FocusDirection = isBackTab(key) ? kFocusBackward : kFocusForward;
    }
    return QCheckBox::event(event);
}

void TVynCheckBox::focusInEvent(QFocusEvent* event)
{
    FocusDirection = kFocusNone;
    SendControlEntered(this);
    QCheckBox::focusInEvent(event);
}

void TVynCheckBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PostFocusMove(this, true);
        FocusDirection = kFocusForward;
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        FocusDirection = kFocusBackward;
        PostFocusMove(this, false);
        event->accept();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        FocusDirection = kFocusForward;
        PostFocusMove(this, true);
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        setByUser(false);
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        // J and N are tested before the general range, which contains them both.
        if (c == QLatin1Char('J') || c == QLatin1Char('j')) {
            setByUser(true);
            event->accept();
            return;
        }
        if (c == QLatin1Char('N') || c == QLatin1Char('n')) {
            setByUser(false);
            event->accept();
            return;
        }
        // Covers printable ASCII from '!' to '}'. Space is below this range, so it reaches
        // QCheckBox, which toggles through nextCheckState.
        if (c.unicode() >= '!' && c.unicode() <= '}') {
            setByUser(!isChecked());
            event->accept();
            return;
        }
    }
    QCheckBox::keyPressEvent(event);
}

void TVynCheckBox::nextCheckState()
{
    // Runs for a mouse click or Space, so these user changes report as well.
    QCheckBox::nextCheckState();
    update();
    report();
}

void TVynCheckBox::setByUser(bool checked)
{
    // setChecked fires CheckClicked only when the state changes, but report runs every time.
    // Pressing J on a box that is already checked still commits.
    setChecked(checked);
    update();
    report();
}

// Runs from the control's events: a failure of the write or the recalculation is reported here.
void TVynCheckBox::report()
{
    RunGuarded("TVynCheckBox.Change", [this] { CommitControl(this); });
}

// --- List box ---

TVynListBox::TVynListBox(QWidget* parent) : QListWidget(parent) {}

void TVynListBox::ApplyFontAndColours(int size, const std::string&)
{
    setColour(this, QPalette::Base, PaletteInput);
    setColour(this, QPalette::Text, PaletteText);
    setFontOf(this, {}, size);
}

bool TVynListBox::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Page Up and Page Down, both press and release, go to the parent as a fresh copy and are
        // not handled by the list. Without a parent the list handles them as usual.
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) && parentWidget() != nullptr) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
            QApplication::sendEvent(parentWidget(), &copy);
            return true;
        }
    }
    return QListWidget::event(event);
}

void TVynListBox::focusInEvent(QFocusEvent* event)
{
    SendControlEntered(this);
    QListWidget::focusInEvent(event);
    // Runs after the base handler, so the current row it may have set is already in place.
    // Selecting row 0 happens only when nothing is selected.
    if (selectedItems().isEmpty() && count() > 0)
        setCurrentRow(0);
}

void TVynListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnDblClick)
            RunGuarded("TVynListBox.DblClick", OnDblClick);
        // Enter is accepted even with no OnDblClick set, so it never reaches the list or its
        // parent.
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TVynListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        RunGuarded("TVynListBox.DblClick", OnDblClick);
}

// --- Memo ---

TVynMemo::TVynMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { limitLength(); });
}

std::string TVynMemo::Text() const
{
    QString text = toPlainText();
    // QPlainTextEdit keeps line breaks as a single '\n'; the stored text uses CR LF, which SetText
    // turns back.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Cp1252FromQt(text);
}

void TVynMemo::SetText(std::string_view text)
{
    QString qt = QtFromCp1252(text);
    qt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(qt);
}

void TVynMemo::SetWaarde(const TWaardeRec& value)
{
    SetText(value.Tekst.view());
    // The text is read back after SetText, so the focus-out comparison is between two texts that
    // went through the same conversion.
    m_saved = Text();
}

void TVynMemo::GetWaarde(TWaardeRec& value)
{
    value = TWaardeRec{};
    value.ValType = valTekst;
    std::string text = Text();
    // Cuts the cp1252 text to 255 bytes. Typed input is already kept within this limit by
    // limitLength.
    if (text.size() > static_cast<std::size_t>(kMaxLength))
        text.resize(static_cast<std::size_t>(kMaxLength));
    value.Tekst.assign(text);
}

void TVynMemo::limitLength()
{
    // Each deletePreviousChar emits textChanged again, and this guard keeps that from calling
    // limitLength again.
    if (m_limiting)
        return;
    m_limiting = true;
    QTextCursor cursor = textCursor();
    // What was typed or pasted last stands before the cursor: drop its end until the text fits.
    while (storedLength(toPlainText()) > kMaxLength && cursor.position() > 0) {
        cursor.deletePreviousChar();
    }
    // Used when the cursor reaches 0 and the text is still too long, for example after
    // setPlainText puts a long text with the cursor at the start. The end of the text is cut
    // instead. Example: 254 characters plus one Enter gives a stored length of 256, and the first
    // loop removes the new line break again.
    while (storedLength(toPlainText()) > kMaxLength) {
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
    }
    setTextCursor(cursor);
    m_limiting = false;
}

void TVynMemo::focusInEvent(QFocusEvent* event)
{
    FocusDirection = kFocusNone;
    SendControlEntered(this);
    QPlainTextEdit::focusInEvent(event);
}

void TVynMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    const std::string text = Text();
    if (text != m_saved) {
        // Before the commit: a refused edit writes the former text back, and with it m_saved.
        m_saved = text;
        RunGuarded("TVynMemo.Exit", [this] { CommitControl(this); });
    }
}

// --- Panel ---

TColor GradientLineColour(TColor top, TColor bottom, int n, int h)
{
    const RgbParts a = ColorToRGBParts(top);
    const RgbParts b = ColorToRGBParts(bottom);
    const auto part = [&](int from, int to) {
        // Each channel moves n/h of the way from top to bottom and is rounded. For example, red
        // 192 to 128 over h = 64 gives 160 at n = 32, and at n = h it gives exactly 128.
        return static_cast<int>(std::nearbyint(from - static_cast<double>(n) * (from - to) / h));
    };
    return RGBToColor(part(a.r, b.r), part(a.g, b.g), part(a.b, b.b));
}

TVynPanel::TVynPanel(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }

void TVynPanel::SetColorHigh(TColor colour)
{
    if (colour == m_colorHigh)
        return;
    m_colorHigh = colour;
    // A change to either end colour makes the plain colour their blend again.
    SetColor(BlendColours(m_colorHigh, m_colorLow));
}

void TVynPanel::SetColorLow(TColor colour)
{
    if (colour == m_colorLow)
        return;
    m_colorLow = colour;
    SetColor(BlendColours(m_colorHigh, m_colorLow));
}

void TVynPanel::SetGradient(bool on)
{
    if (on == m_gradient)
        return;
    m_gradient = on;
    repaint();
}

void TVynPanel::SetColor(TColor colour)
{
    m_color = colour;
    repaint();
}

void TVynPanel::paintEvent(QPaintEvent* event)
{
    {
        // The painter is in its own scope so that it ends before QFrame::paintEvent draws the
        // frame over the background.
        QPainter painter(this);
        const QRect area = contentsRect();
        if (m_gradient) {
            const int h = area.height();
            // Line n is drawn at row n - 1, so all h rows are covered. The first row already moves
            // 1/h toward the bottom colour.
            for (int n = 1; n <= h; ++n) {
                painter.setPen(ToQColor(GradientLineColour(m_colorHigh, m_colorLow, n, h)));
                painter.drawLine(area.left(), area.top() + n - 1, area.right(), area.top() + n - 1);
            }
        } else {
            painter.fillRect(area, ToQColor(m_color));
        }
    }
    QFrame::paintEvent(event);
}

// --- Speed button ---

TVynSpeedButton::TVynSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
}

void TVynSpeedButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter();
}

void TVynSpeedButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    // Repaints on leave so the auto-raised look is dropped.
    update();
    if (OnMouseLeave)
        OnMouseLeave();
}

// --- Spin edit ---

TVynSpinEdit::TVynSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    connect(this, &QSpinBox::textChanged, this, [this](const QString& text) {
        // An emptied field, or a range holding a single value, is set back to the minimum.
        if (text.trimmed().isEmpty() || minimum() == maximum())
            setValue(minimum());
    });
}

void TVynSpinEdit::ApplyFontAndColours(int size, const std::string&)
{
    setColour(this, QPalette::Base, PaletteInput);
    setColour(this, QPalette::Text, PaletteText);
    setFontOf(this, {}, size);
}

void TVynSpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        FocusDirection = kFocusForward;
        PostFocusMove(this, true);
        event->accept();
        return;
    case Qt::Key_Up:
        FocusDirection = kFocusBackward;
        PostFocusMove(this, false);
        event->accept();
        return;
    case Qt::Key_Left:
        // The step is taken and then the key still goes on to QSpinBox below.
        stepBy(-1);
        break;
    case Qt::Key_Right:
        stepBy(1);
        break;
    default:
        break;
    }
    QSpinBox::keyPressEvent(event);
}

/*
 * Implements a radio group that keeps item texts, one TGroupButton per item, the selected index
 * and each item's character, which is the letter after '&' or else the first letter, folded to
 * lower case. ArrangeRadioButtons is pure geometry. ArrangeButtons feeds it cached font metrics
 * and applies the resulting rectangles to the buttons. Every change of selection passes through
 * SetItemIndex, which reports through DataModified unless a quiet call suppresses it. SelectedCh
 * and SetSelectedCh map between characters and indices, and SetWaarde and GetWaarde exchange value
 * records. Buttons forward navigation keys to GroupKey and typed characters to GroupChar, and
 * application-wide focus changes switch the focus frame on and off.
 */
#include "controls/VynRBgrp.h"

#include "base/StrTypesText.h"
#include "base/errors.h"
#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllForms.h"
#include "platform/Beep.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Only ASCII A to Z are folded; every other byte, including accented Cp1252 letters, passes
// through unchanged.
char foldAz(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The item character of an item text: the one after the first "&", else the first; RangeError for an empty text
// or one whose first "&" is its last character.
char itemCharOf(const std::string& text)
{
    if (text.empty())
        throw RangeError("Range check error: empty radio group item");
    const std::size_t amp = text.find('&');
    if (amp == std::string::npos)
        return foldAz(text[0]);
    if (amp + 1 >= text.size())
        throw RangeError("Range check error: radio group item ends in &");
    return foldAz(text[amp + 1]);
}

bool isDigits(const std::string& text)
{
    // An empty string counts as not numeric, so an empty tab entry leaves the running x unchanged.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Computes one rectangle per text width plus the overall group size, without touching any widget.
TRadioLayout ArrangeRadioButtons(const std::vector<int>& textWidths, int xWidth, int textHeight,
                                 TArrangement arrangement, int gapHorz, int gapVert, int groupHeight,
                                 const std::vector<std::string>* itemTabs, bool resize)
{
    TRadioLayout layout;
    const int n = static_cast<int>(textWidths.size());
    if (n == 0)
        return layout;
    TArrangement effective = arrangement;
    // Columns that would hold one item or fewer collapse to a single row. For example, 2 items in
    // two or three columns, or 3 items in three columns, are laid out horizontally.
    if (n <= 1 || (n == 2 && (arrangement == baTwoCols || arrangement == baThreeCols)) ||
        (n == 3 && arrangement == baThreeCols))
        effective = baHorizontal;
    const int h = textHeight;
    std::vector<int> widths(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int text = textWidths[static_cast<std::size_t>(i)];
        // Each slot is the text width plus two X widths, 12 and the horizontal gap. Only the last
        // item of a row gets the text width plus one X width plus 12. For example, text 30, X 8
        // and gap 4 give 62, or 50 for the last item.
        widths[static_cast<std::size_t>(i)] =
            effective == baHorizontal && i == n - 1 ? text + xWidth + 12 : text + 2 * xWidth + 12 + gapHorz;
    }
    // Each button is pushed down by half the vertical gap inside its own step; a negative gap adds
    // no offset.
    const int halfGap = gapVert > 0 ? gapVert / 2 : 0;
    // Column of each item and the columns' x positions.
    std::vector<int> column(static_cast<std::size_t>(n), 0);
    int columns = 1;
    if (effective == baTwoCols) {
        columns = 2;
        // The first column takes ceil(n/2) items. With n=5, first is 3, so items 0 to 2 go in
        // column 0 and items 3 and 4 in column 1.
        const int first = (n - 1) / 2 + 1;
        for (int i = first; i < n; ++i)
            column[static_cast<std::size_t>(i)] = 1;
    } else if (effective == baThreeCols) {
        columns = 3;
        // With n=7, t is 2, so items 0 to 2 go in column 0, items 3 to 5 in column 1 and item 6 in
        // column 2. With n=5, t is 1, which gives the splits 0 and 1, then 2 and 3, then 4.
        const int t = (n - 1) / 3;
        for (int i = 0; i < n; ++i)
            column[static_cast<std::size_t>(i)] = i <= t ? 0 : i <= 2 * t + 1 ? 1 : 2;
    } else if (effective != baHorizontal && effective != baVertical) {
        // An unknown arrangement throws while resizing. Otherwise the function beeps and still
        // returns one zero-width rectangle per item, leaving groupSize at its default.
        if (resize)
            throw EVynFouten("Foutieve TheArrangement in ArrangeButtons");
        MessageBeep();
        layout.buttons.assign(static_cast<std::size_t>(n), QRect(0, 0, 0, h));
        return layout;
    }

    if (effective == baHorizontal) {
        int x = gapHorz;
        int tallest = 0;
        for (int i = 0; i < n; ++i) {
            // A numeric tab entry, after trimming spaces, sets this item's x absolutely. Entries
            // that are missing or not numeric let x keep running on from the previous button.
            if (itemTabs != nullptr && static_cast<std::size_t>(i) < itemTabs->size()) {
                const std::string tab = TrimSpaces((*itemTabs)[static_cast<std::size_t>(i)]);
                if (isDigits(tab))
                    x = std::stoi(tab);
            }
            // The row is centred in the group height but never placed above y=1.
            const int y = groupHeight - h >= 2 ? (groupHeight - h) / 2 : 1;
            layout.buttons.emplace_back(x, y, widths[static_cast<std::size_t>(i)], h);
            x += widths[static_cast<std::size_t>(i)];
            tallest = std::max(tallest, h);
        }
        // The width runs to the end of the last button plus 1, and the height is h + gapVert + 2.
        layout.groupSize = QSize(x + 1, tallest + 1 + gapVert + 1);
        return layout;
    }

    std::vector<int> widest(static_cast<std::size_t>(columns), 0);
    for (int i = 0; i < n; ++i)
        widest[static_cast<std::size_t>(column[static_cast<std::size_t>(i)])] = std::max(
            widest[static_cast<std::size_t>(column[static_cast<std::size_t>(i)])], widths[static_cast<std::size_t>(i)]);
    // Column 0 starts at gapHorz, column 1 at the widest slot of column 0, and column 2 at the sum
    // of the two widest slots.
    std::vector<int> colX(static_cast<std::size_t>(columns), gapHorz);
    if (columns >= 2)
        colX[1] = widest[0];
    if (columns == 3)
        colX[2] = widest[0] + widest[1];
    std::vector<int> runningY(static_cast<std::size_t>(columns), 1);
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<std::size_t>(column[static_cast<std::size_t>(i)]);
        // Each column stacks from y=1 in steps of h+gapVert. With h=14 and gapVert=4, the buttons
        // get y=3, 21 and 39.
        const int y = runningY[c] + halfGap;
        runningY[c] += h + gapVert;
        layout.buttons.emplace_back(colX[c], y, widths[static_cast<std::size_t>(i)], h);
    }
    int width = gapHorz + 1;
    for (int w : widest)
        width += w;
    // The height comes from column 0, which holds at least as many items as any other column under
    // both splits above.
    layout.groupSize = QSize(width, runningY[0] + gapVert + 1);
    return layout;
}

// --- TGroupButton ---

TGroupButton::TGroupButton(TVynRadioGroup& group, int index) : QRadioButton(&group), m_group(group), m_index(index)
{
    // Exclusivity is not left to Qt: SetItemIndex unchecks the previous button, and a click simply
    // asks the group to select this button's index.
    setAutoExclusive(false);
    setFocusPolicy(Qt::ClickFocus);
    // Hidden until ArrangeButtons has given the button its geometry.
    setVisible(false);
    connect(this, &QAbstractButton::clicked, this,
            Guarded("TGroupButton.Click", [this](bool) { m_group.SetItemIndex(m_index); }));
}

bool TGroupButton::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are taken here, before the widget's own focus-chain handling, so that
        // keyPressEvent can hand them to the group.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QRadioButton::event(event);
}

// QAbstractButton paints a pressed or released button at once, each time waiting for the display, and a click's
// landing then paints again: asked for as updates instead, the button is drawn with the landing in one paint, as
// soon as the event has been handled.
void TGroupButton::mousePressEvent(QMouseEvent* event)
{
    setUpdatesEnabled(false);
    QRadioButton::mousePressEvent(event);
    setUpdatesEnabled(true);
}

void TGroupButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The click QAbstractButton makes of this release, made once the button is drawable again.
    const bool click = event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
    {
        // The signal blocker swallows the base class's own clicked signal, so that clicked is
        // emitted exactly once, after updates are enabled again.
        const QSignalBlocker quiet(this);
        setUpdatesEnabled(false);
        QRadioButton::mouseReleaseEvent(event);
        setUpdatesEnabled(true);
    }
    if (click)
        Q_EMIT clicked(isChecked());
}

void TGroupButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        // Navigation and clearing keys move focus to the group and are handled as group keys, so
        // the button itself never acts on them.
        m_group.setFocus(Qt::OtherFocusReason);
        m_group.GroupKey(event);
        event->accept();
        return;
    default:
        break;
    }
    QRadioButton::keyPressEvent(event);
    // Any key that produced text can select an item by its character.
    if (!event->text().isEmpty())
        m_group.GroupChar(event);
}

// --- TVynRadioGroup ---

TVynRadioGroup::TVynRadioGroup(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(width(), 18);
    // The slot watches focus across the whole application; the destructor disconnects it
    // explicitly.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* from, QWidget* to) { focusChanged(from, to); });
}

TVynRadioGroup::~TVynRadioGroup() { disconnect(m_focusConnection); }

void TVynRadioGroup::SetMacroTextAt(std::size_t index, std::string_view text)
{
    // Works on a copy so that SetItems validates the full new list; at throws out_of_range for an
    // index past the end.
    std::vector<std::string> items = m_items;
    items.at(index) = std::string(text);
    SetItems(items);
}

void TVynRadioGroup::SetItems(const std::vector<std::string>& items)
{
    // All validation runs before any state changes, so too many items, or an item text that
    // itemCharOf rejects, leave the group exactly as it was.
    if (items.size() > static_cast<std::size_t>(kMaxItems))
        throw RangeError("Range check error: radio group item " + std::to_string(kMaxItems + 1));
    for (const std::string& item : items)
        (void)itemCharOf(item);
    // The selection is carried across by character: the index is cleared, the buttons are rebuilt,
    // and then the same character is selected again. If that item moved, the selection follows it;
    // if the item is gone, nothing is selected.
    const std::string selected = SelectedCh();
    if (m_itemIndex >= 0 && m_itemIndex < ButtonCount())
        Button(m_itemIndex)->setChecked(false);
    m_itemIndex = -1;
    m_items = items;
    updateButtons();
    SetSelectedCh(selected);
    ArrangeButtons(true);
}

void TVynRadioGroup::updateButtons()
{
    // Buttons are reused by position. Surplus buttons are deleted from the end, and new ones take
    // the current count as their index, so each index matches the button's position.
    while (ButtonCount() > static_cast<int>(m_items.size())) {
        delete m_buttons.back();
        m_buttons.pop_back();
    }
    while (ButtonCount() < static_cast<int>(m_items.size()))
        m_buttons.push_back(new TGroupButton(*this, ButtonCount()));
    // Every item starts enabled, and its character is added to the enabled set.
    m_itemChars.fill('\0');
    m_enabledChars.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_buttons[i]->setText(QtFromCp1252(m_items[i]));
        m_buttons[i]->setEnabled(true);
        m_itemChars[i] = itemCharOf(m_items[i]);
        m_enabledChars += m_itemChars[i];
    }
    if (m_itemIndex >= 0 && m_itemIndex < ButtonCount()) {
        m_rebuilding = true;
        Button(m_itemIndex)->setChecked(true);
        m_rebuilding = false;
    }
    // Passing false keeps the group's size unchanged.
    ArrangeButtons(false);
}

void TVynRadioGroup::ArrangeButtons(bool resize)
{
    if (m_buttons.empty())
        return;
    const ButtonMetrics& measured = buttonMetrics();
    const int xWidth = measured.xWidth;
    const int textHeight = measured.textHeight;
    const std::vector<int>& widths = measured.widths;
    // The old sizing splits the width minus 10 evenly. For example, a width of 210 with 4 buttons
    // gives w=50 and x positions 8, 58, 108 and 158, with each button centred on the font height.
    const bool horizontalOld = OldHorzSizingMethod && (m_arrangement == baHorizontal || m_buttons.size() <= 1);
    if (horizontalOld) {
        const int n = ButtonCount();
        const int w = (width() - 10) / n;
        const int h = QFontMetrics(font()).height();
        for (int i = 0; i < n; ++i) {
            Button(i)->setGeometry(w * i + 8, (height() - h + 1) / 2, w, h);
            Button(i)->setVisible(true);
        }
        return;
    }
    const TRadioLayout layout = ArrangeRadioButtons(widths, xWidth, textHeight, m_arrangement, m_gapHorz, m_gapVert,
                                                    height(), m_itemTabbed ? &m_itemTabs : nullptr, resize);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QRect r = layout.buttons[i];
        // Right-to-left layout mirrors each rectangle within the group's width.
        if (layoutDirection() == Qt::RightToLeft)
            r.moveLeft(width() - r.left() - r.width());
        m_buttons[i]->setGeometry(r);
        m_buttons[i]->setVisible(true);
    }
    if (resize)
        QWidget::resize(layout.groupSize);
}

// The metrics are cached against the font, the font DPI and the button texts, and recomputed only
// when one of these differs or no widths are stored. The returned reference points at a member and
// is overwritten by the next call.
const TVynRadioGroup::ButtonMetrics& TVynRadioGroup::buttonMetrics()
{
    const QFont current = font();
    const QFontMetrics metrics(current);
    std::vector<QString> texts;
    texts.reserve(m_buttons.size());
    for (const TGroupButton* button : m_buttons)
        texts.push_back(button->text());
    ButtonMetrics& m = m_buttonMetrics;
    if (m.font == current && m.dpi == metrics.fontDpi() && m.texts == texts && !m.widths.empty())
        return m;
    m.font = current;
    m.dpi = metrics.fontDpi();
    m.xWidth = metrics.horizontalAdvance(QStringLiteral("X"));
    m.textHeight = metrics.boundingRect(QStringLiteral("Mg")).height();
    m.widths.clear();
    for (const QString& text : texts)
        m.widths.push_back(metrics.horizontalAdvance(text));
    m.texts = std::move(texts);
    return m;
}

void TVynRadioGroup::BestFit()
{
    // The grow-then-shrink pair causes two resize events, each arranging the buttons without
    // resizing; the final call then fits the group to its layout.
    QWidget::resize(width() + 1, height());
    QWidget::resize(width() - 1, height());
    ArrangeButtons(true);
}

void TVynRadioGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeButtons(false);
}

void TVynRadioGroup::SetItemIndex(int a)
{
    const bool wasSelecting = m_selecting;
    // m_selecting stays raised for the whole call so that focusChanged skips its frame and focus
    // moves. The Restore destructor puts back the previous value on every exit, including early
    // returns and exceptions.
    m_selecting = true;
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_selecting, wasSelecting};
    // The clamps work like this: below -1 becomes -1, -1 becomes 0 when MustBeSelected is set, and
    // past the end becomes the last index, so 5 with 3 buttons gives 2. With no buttons every
    // request ends as -1.
    if (a < -1)
        a = -1;
    if (a == -1 && MustBeSelected)
        a = 0;
    if (a >= ButtonCount())
        a = ButtonCount() - 1;
    // Reselecting the current item or choosing a disabled one changes nothing and reports nothing.
    if (a == m_itemIndex || (a != -1 && !Button(a)->isEnabled()))
        return;
    if (m_itemIndex >= 0 && m_itemIndex < ButtonCount() && Button(m_itemIndex)->isEnabled())
        Button(m_itemIndex)->setChecked(false);
    m_itemIndex = a;
    if (a >= 0)
        Button(a)->setChecked(true);
    // SetItemIndexQuiet suppresses the report; every other change reports.
    if (!m_suppressReport)
        DataModified();
}

void TVynRadioGroup::SetItemIndexQuiet(int index)
{
    // Saving and restoring the flag keeps it correct when quiet calls nest.
    const bool was = m_suppressReport;
    m_suppressReport = true;
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_suppressReport, was};
    SetItemIndex(index);
}

void TVynRadioGroup::DataModified()
{
    // A nonzero m_itemNr commits the control and skips the OnDataModify callback.
    if (m_itemNr != 0) {
        CommitControl(this);
        return;
    }
    if (OnDataModify)
        OnDataModify(*this);
}

std::string TVynRadioGroup::SelectedCh() const
{
    if (m_itemIndex < 0)
        return {};
    // ReturnedChars maps an index to the character it returns, and indices past its end return
    // their own item character. For example, with ReturnedChars "JN" and a third item "&Weet
    // niet", index 2 yields "w".
    if (!ReturnedChars.empty() && static_cast<std::size_t>(m_itemIndex) < ReturnedChars.size())
        return std::string(1, ReturnedChars[static_cast<std::size_t>(m_itemIndex)]);
    return std::string(1, m_itemChars[static_cast<std::size_t>(m_itemIndex)]);
}

void TVynRadioGroup::SetSelectedCh(std::string_view text)
{
    if (text.empty()) {
        SetItemIndex(-1);
        return;
    }
    if (!ReturnedChars.empty()) {
        // The text is searched for as a substring of ReturnedChars, and its first position becomes
        // the index.
        const std::size_t pos = ReturnedChars.find(text);
        if (pos != std::string::npos) {
            SetItemIndex(static_cast<int>(pos));
            return;
        }
        // An item beyond ReturnedChars answers its own character.
        const int own = IndexOfChar(text[0]);
        // If the text is not found, only a single character that names an item beyond
        // ReturnedChars selects; anything else clears the selection.
        SetItemIndex(text.size() == 1 && own >= static_cast<int>(ReturnedChars.size()) ? own : -1);
        return;
    }
    SetItemIndex(IndexOfChar(text[0]));
}

int TVynRadioGroup::IndexOfChar(char c) const
{
    const char folded = foldAz(c);
    // The scan runs from the last item down, so when two items share a character the higher index
    // wins.
    for (int i = ButtonCount() - 1; i >= 0; --i)
        if (m_itemChars[static_cast<std::size_t>(i)] == folded)
            return i;
    return -1;
}

void TVynRadioGroup::SetEnabledChars(std::string_view chars)
{
    // While the group is disabled the call is ignored and the previous enabled set remains.
    if (!isEnabled())
        return;
    m_enabledChars.clear();
    for (char c : chars)
        m_enabledChars += foldAz(c);
    updateEnabledButtons();
}

void TVynRadioGroup::updateEnabledButtons()
{
    bool changed = false;
    for (int i = 0; i < ButtonCount(); ++i) {
        TGroupButton* button = Button(i);
        bool enable = false;
        // Read-only or disabled turns every button off. A selected item whose character has left
        // the enabled set is deselected quietly, so no DataModified is reported.
        if (m_formReadOnly || !isEnabled())
            enable = false;
        else if (m_enabledChars.find(m_itemChars[static_cast<std::size_t>(i)]) != std::string::npos)
            enable = true;
        else if (i == m_itemIndex)
            SetItemIndexQuiet(-1);
        if (button->isEnabled() != enable) {
            button->setEnabled(enable);
            changed = true;
        }
    }
    if (changed)
        update();
}

void TVynRadioGroup::SetWaarde(const TWaardeRec& value)
{
    // Every button is enabled first, because SetItemIndex refuses disabled targets. The Narrow
    // destructor then reapplies the enabled set and the read-only state on every exit.
    for (TGroupButton* button : m_buttons)
        button->setEnabled(true);
    struct Narrow
    {
        TVynRadioGroup& group;
        ~Narrow() { group.updateEnabledButtons(); }
    } narrow{*this};
    switch (value.ValType) {
    case val1KarStr:
    case valJN:
        SetSelectedCh(value.Tekst.view());
        break;
    case valInt:
        // For example, with ZerobasedOffset 1 an IntWaarde of 1 selects index 0.
        SetItemIndex(value.IntWaarde - ZerobasedOffset);
        break;
    default:
        break;
    }
    // The kind is remembered so that GetWaarde answers in the same form.
    m_lastKind = value.ValType;
}

void TVynRadioGroup::GetWaarde(TWaardeRec& value)
{
    value = TWaardeRec{};
    // After an integer value the answer is the index plus ZerobasedOffset, which is the offset
    // minus 1 when nothing is selected.
    if (m_lastKind == valInt) {
        value.ValType = valInt;
        value.IntWaarde = m_itemIndex + ZerobasedOffset;
        return;
    }
    // Ja/Nee groups answer valJN and every other group answers val1KarStr, always with the
    // character in lower case.
    value.ValType = m_soortGroep == sgJaNee || m_soortGroep == sgNeeJa ? valJN : val1KarStr;
    std::string text = SelectedCh();
    for (char& c : text)
        c = foldAz(c);
    value.Tekst.assign(text);
}

void TVynRadioGroup::SetSoortgroep(TSoortGroep kind)
{
    m_soortGroep = kind;
    switch (kind) {
    case sgJaNee:
        QWidget::resize(120, height());
        // Each fixed kind sets width 120 and its own items; sgGeen keeps the current items and
        // size.
        SetItems({"Ja", "Nee"});
        break;
    case sgNeeJa:
        QWidget::resize(120, height());
        SetItems({"Nee", "Ja"});
        break;
    case sgManVrouw:
        QWidget::resize(120, height());
        SetItems({"Man", "Vrouw"});
        break;
    case sgGeen:
        break;
    }
}

void TVynRadioGroup::SetArrangement(TArrangement arrangement)
{
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    ArrangeButtons(true);
}

void TVynRadioGroup::SetGapHorz(int gap)
{
    // Gaps are clamped at 0. updateButtons re-arranges the buttons without resizing the group.
    gap = std::max(gap, 0);
    if (gap == m_gapHorz)
        return;
    m_gapHorz = gap;
    updateButtons();
}

void TVynRadioGroup::SetGapVert(int gap)
{
    gap = std::max(gap, 0);
    if (gap == m_gapVert)
        return;
    m_gapVert = gap;
    updateButtons();
}

void TVynRadioGroup::SetItemTabs(bool tabbed, const std::vector<std::string>& tabs)
{
    // The tabs are passed on only while tabbed is set, and only the horizontal layout reads them.
    m_itemTabbed = tabbed;
    m_itemTabs = tabs;
    ArrangeButtons(true);
}

void TVynRadioGroup::SetBorderColor(TColor colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    // The border is visible only while the focus frame is shown, so other changes need no repaint.
    if (m_focusFrame)
        update();
}

void TVynRadioGroup::SetStaatOpVynVlak(bool on)
{
    if (on == m_staatOpVynVlak)
        return;
    m_staatOpVynVlak = on;
    setAutoFillBackground(on);
    if (on) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ToQColor(PaletteFill));
        setPalette(pal);
    }
}

void TVynRadioGroup::SetFormReadOnly(bool on)
{
    // While NegeerAlleenLezen is set, read-only requests are ignored.
    if (m_negeerAlleenLezen || on == m_formReadOnly)
        return;
    m_formReadOnly = on;
    updateEnabledButtons();
}

void TVynRadioGroup::SetNegeerAlleenLezen(bool on)
{
    // Read-only is cleared before the flag is set, because once the flag is set SetFormReadOnly
    // would ignore the request.
    if (on)
        SetFormReadOnly(false);
    m_negeerAlleenLezen = on;
}

void TVynRadioGroup::ApplyFontAndColours(int size, const std::string& fontName)
{
    QPalette pal = palette();
    setAutoFillBackground(m_staatOpVynVlak);
    if (m_staatOpVynVlak)
        pal.setColor(QPalette::Window, ToQColor(PaletteFill));
    pal.setColor(QPalette::WindowText, ToQColor(PaletteText));
    setPalette(pal);
    QFont f = font();
    f.setFamily(DrawingFamily(QtFromCp1252(fontName)));
    // The point size is kept at least 1, so zero or negative sizes still give a valid font.
    f.setPointSize(std::max(size, 1));
    setFont(f);
    m_borderColor = PaletteText;
    ArrangeButtons(true);
    update();
}

bool TVynRadioGroup::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are caught before focus-chain handling, as in TGroupButton::event.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TVynRadioGroup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling the group re-derives each button's state; a font change re-arranges
    // and resizes.
    if (event->type() == QEvent::EnabledChange && !m_buttons.empty())
        updateEnabledButtons();
    else if (event->type() == QEvent::FontChange)
        ArrangeButtons(true);
}

bool TVynRadioGroup::isInside(const QWidget* widget) const { return widget == this || isAncestorOf(widget); }

void TVynRadioGroup::focusChanged(QWidget* from, QWidget* to)
{
    // A null side means focus came from outside the application or left it; such changes are
    // ignored.
    if (from == nullptr || to == nullptr)
        return;
    const bool wasInside = isInside(from);
    const bool nowInside = isInside(to);
    // Entering the group or one of its buttons reports the entry and, outside a selection, shows
    // the frame. On a directional entry onto the group itself, focus moves to the selected button.
    // The direction is then consumed.
    if (!wasInside && nowInside) {
        SendControlEntered(this);
        if (!m_selecting) {
            m_focusFrame = true;
            update();
            if (FocusDirection != kFocusNone && to == this && m_itemIndex >= 0)
                Button(m_itemIndex)->setFocus(Qt::TabFocusReason);
        }
        FocusDirection = kFocusNone;
        raise();
    } else if (wasInside && !nowInside) {
        m_focusFrame = false;
        update();
    }
}

void TVynRadioGroup::focusButton(int index)
{
    if (index >= 0 && index < ButtonCount())
        Button(index)->setFocus(Qt::OtherFocusReason);
}

void TVynRadioGroup::leave(bool forward)
{
    // The group takes focus first so that the next-control message is resolved from the group
    // rather than from a button.
    if (focusWidget() != this && hasFocus() == false)
        setFocus(Qt::OtherFocusReason);
    // The message carries 0 for forward and 1 for backward, and FocusDirection tells the control
    // being entered how it was reached.
    PostVynMessage(window(), WM_NEXTDLGCTL, forward ? 0 : 1, 0);
    FocusDirection = forward ? kFocusForward : kFocusBackward;
}

bool TVynRadioGroup::GroupKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool backtab = event->key() == Qt::Key_Backtab;
    // With Shift, Ctrl or Alt, or with Backtab, only a vertical group handles the key; otherwise
    // false lets keyPressEvent try it as a character.
    if ((mods != Qt::NoModifier || backtab) && m_arrangement != baVertical)
        return false;
    int key = event->key();
    // Under WithShiftKey, Ctrl+Down and Ctrl+Up move within the group like Right and Left.
    if (WithShiftKey && (mods & Qt::ControlModifier)) {
        if (key == Qt::Key_Down)
            key = Qt::Key_Right;
        else if (key == Qt::Key_Up)
            key = Qt::Key_Left;
    }
    const bool shift = (mods & Qt::ShiftModifier) || backtab;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        SetSelectedCh("");
        setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Tab, Return and Enter leave forward, or backward with Shift or Backtab.
        leave(!shift);
        return true;
    case Qt::Key_Down:
        leave(true);
        return true;
    case Qt::Key_Up:
        leave(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int n = ButtonCount();
        if (n == 0)
            return true;
        const int step = key == Qt::Key_Left ? -1 : 1;
        int i = m_itemIndex;
        // Without a selection, Left picks the last enabled button and Right the first; if none is
        // enabled, i ends out of range and nothing happens.
        if (i < 0) {
            for (i = step < 0 ? n - 1 : 0; i >= 0 && i < n; i += step)
                if (Button(i)->isEnabled())
                    break;
        } else {
            // With a selection, the move wraps past disabled buttons. For example, with n=3, Right
            // from index 2 gives 0. If every other button is disabled, n steps return to the same
            // index, and SetItemIndex leaves it unchanged.
            int next = i;
            for (int k = 0; k < n; ++k) {
                next = (next + step + n) % n;
                if (Button(next)->isEnabled())
                    break;
            }
            i = next;
        }
        if (i >= 0 && i < n) {
            SetItemIndex(i);
            focusButton(i);
        }
        return true;
    }
    default:
        return false;
    }
}

void TVynRadioGroup::GroupChar(QKeyEvent* event)
{
    const std::string typed = Cp1252FromQt(event->text());
    // Only text that converts to exactly one Cp1252 byte selects an item.
    if (typed.size() != 1)
        return;
    const int index = IndexOfChar(typed[0]);
    if (index >= 0) {
        SetItemIndex(index);
        focusButton(m_itemIndex);
    }
}

void TVynRadioGroup::keyPressEvent(QKeyEvent* event)
{
    if (GroupKey(event)) {
        event->accept();
        return;
    }
    GroupChar(event);
    // Every key is accepted, handled or not, so none reaches the parent widget.
    event->accept();
}

void TVynRadioGroup::paintEvent(QPaintEvent*)
{
    // The frame is drawn only while focus is inside and the group is enabled and not read-only.
    // The adjusted rectangle keeps its right and bottom edges inside the widget.
    if (!isEnabled() || m_formReadOnly || !m_focusFrame)
        return;
    QPainter painter(this);
    painter.setPen(ToQColor(m_borderColor));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

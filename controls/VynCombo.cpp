/*
 * Provides a combobox bound to a value type (TvalType) that reads and writes TWaardeRec values,
 * with a non-editable mode, type-ahead search, its own context menu and key handling. SetHetType
 * and SetAlleenLezen choose the mode. SetWaarde and GetWaarde translate between the record and the
 * current index or text according to the type's storage class. Focus-in records the entry index
 * and text; closing a shown popup or leaving focus commits through report. Keys reach eventFilter
 * from the combo itself via event(), and from the view and line edit through installFilters, which
 * must run again whenever setEditable swaps the line edit.
 */
#include "controls/VynCombo.h"

#include "base/StrTypesText.h"
#include "base/clock.h"
#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllForms.h"
#include "platform/Beep.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/PointerSeam.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

// One type-ahead buffer for every combo in the program; construction and each focus-in clear it.
TSearchBuffer SearchBuffer;

namespace {

constexpr std::size_t kSearchBufferMax = 10;
// A key more than 3000 ms after the previous one starts a new search instead of extending the
// buffer.
constexpr std::int64_t kTypeAheadPauseMs = 3000;

// Milliseconds of the injectable clock's local time (days from the civil calendar, so a pause over midnight
// counts right).
std::int64_t clockMillis()
{
    // Counts days with March as the first month of the year. For February, y drops by one and doy
    // = (153 * 11 + 2) / 5 + day - 1 = 336 + day, so February follows the previous year's January.
    // Only differences of results are used, so the epoch does not matter.
    const LocalDateTime t = localNow();
    int y = t.year;
    const int m = t.month;
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe;
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000 + t.millisecond;
}

std::string lowerAz(std::string text)
{
    // Only ASCII A to Z are lowered; other bytes stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isTextType(TvalType type) { return type == valTekst || type == valTekstMetAcc; }

bool isComboType(TvalType type)
{
    return type == val1KarStr || type == valJN || type == valTekst || type == valTekstMetAcc || type == valPosInt ||
           type == valInt;
}

// The storage class of the six types: one character, text, or an integer.
int storageClass(TvalType type)
{
    // Class 1 is one character, class 2 is text, and class 3 (valPosInt, valInt and anything else)
    // is an integer index.
    if (type == val1KarStr || type == valJN)
        return 1;
    if (isTextType(type))
        return 2;
    return 3;
}

void setColour(QWidget* widget, QPalette::ColorRole role, TColor colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, ToQColor(colour));
    widget->setPalette(pal);
}

} // namespace

int TypeAheadIndex(const std::vector<std::string>& items, std::string_view buffer, bool& beep)
{
    beep = false;
    // An empty list gives -1 without a beep.
    if (items.empty())
        return -1;
    const std::string wanted = UpCaseText(buffer);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (UpCaseText(items[i]).starts_with(wanted))
            return static_cast<int>(i);
    // No prefix match: beeps and takes the first item that is not less than the buffer, else the
    // last. With "Alpha","Beta","Delta", the buffer "C" gives 2 (Delta), and "Z" also gives 2.
    beep = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string upper = UpCaseText(items[i]);
        // Character codes as unsigned bytes, as a short-string comparison does.
        if (!std::lexicographical_compare(upper.begin(), upper.end(), wanted.begin(), wanted.end(), [](char a, char b) {
                return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
            }))
            return static_cast<int>(i);
    }
    return static_cast<int>(items.size()) - 1;
}

TVynComboBox::TVynComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    QFont f = font();
    f.setFamily(DrawingFamily(QStringLiteral("Courier New")));
    f.setPointSize(10);
    setFont(f);
    resize(width(), 20);
    setFocusPolicy(Qt::StrongFocus);
    // Clears the shared buffer so typing in a new combo starts a new search.
    SearchBuffer.Text.clear();
    installFilters();
    // m_changed enables Undo in the editable mode.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { m_changed = true; });
    connect(this, &QComboBox::editTextChanged, this, [this] { m_changed = true; });

    m_menu = new QMenu(this);
    // The menu order is Undo, separator, Copy, Paste, Cut; PrepareContextMenu addresses the
    // actions by these positions.
    auto add = [this](const char* text, QKeySequence shortcut, auto action) {
        QAction* item = m_menu->addAction(QString::fromLatin1(text));
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add("Ongedaan maken", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo(); });
    m_menu->addSeparator();
    add("Kopieer", QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (lineEdit() != nullptr)
            QApplication::clipboard()->setText(lineEdit()->selectedText());
    });
    add("Plak", QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
        if (lineEdit() != nullptr)
            lineEdit()->insert(QApplication::clipboard()->text());
    });
    add("Knip", QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        if (lineEdit() != nullptr && lineEdit()->hasSelectedText()) {
            QApplication::clipboard()->setText(lineEdit()->selectedText());
            lineEdit()->del();
        }
    });
}

void TVynComboBox::PrepareContextMenu()
{
    const QList<QAction*> items = m_menu->actions();
    const bool editable = !m_alleenLezen && lineEdit() != nullptr;
    const bool selection = lineEdit() != nullptr && lineEdit()->hasSelectedText();
    // When not editable, Undo is enabled only when the index differs from the one at focus-in and,
    // with m_mustBeSelected, only when an item was selected then.
    items[0]->setEnabled(m_alleenLezen ? currentIndex() != m_entryIndex && (!m_mustBeSelected || m_entryIndex != -1)
                                       : m_changed);
    items[2]->setEnabled(selection);
    // Paste and Cut are hidden without an editable line edit.
    items[3]->setVisible(editable);
    items[3]->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    items[4]->setVisible(editable);
    items[4]->setEnabled(editable && selection);
}

void TVynComboBox::Undo()
{
    // When not editable, Undo returns to the index at focus-in. When editable, it swaps the
    // current index with m_previousIndex, so a second Undo reverses the first.
    if (m_alleenLezen) {
        setCurrentIndex(m_entryIndex);
        return;
    }
    if (lineEdit() != nullptr)
        lineEdit()->deselect();
    const int current = currentIndex();
    setCurrentIndex(m_previousIndex);
    m_previousIndex = current;
}

void TVynComboBox::contextMenuEvent(QContextMenuEvent* event)
{
    PrepareContextMenu();
    m_menu->exec(event->globalPos());
    event->accept();
}

void TVynComboBox::installFilters()
{
    // setEditable creates or removes the line edit, so SetAlleenLezen calls this again after
    // changing it.
    view()->installEventFilter(this);
    if (lineEdit() != nullptr)
        lineEdit()->installEventFilter(this);
}

std::string TVynComboBox::Text() const { return Cp1252FromQt(currentText()); }

void TVynComboBox::SetText(std::string_view text)
{
    if (lineEdit() != nullptr)
        lineEdit()->setText(QtFromCp1252(text));
}

void TVynComboBox::AddItem(std::string_view text) { addItem(QtFromCp1252(text)); }

std::vector<std::string> TVynComboBox::ItemTexts() const
{
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(Cp1252FromQt(itemText(i)));
    return items;
}

void TVynComboBox::SetHetType(TvalType type)
{
    // valJN, valPosInt and valInt always make the combo non-editable, valPosInt also requires a
    // selection, and non-text types are never case sensitive.
    if (type == valJN || type == valPosInt || type == valInt)
        SetAlleenLezen(true);
    if (type == valPosInt)
        m_mustBeSelected = true;
    if (!isTextType(type))
        m_caseSensitive = false;
    m_hetType = type;
}

void TVynComboBox::SetAlleenLezen(bool on)
{
    // The three integer or yes/no types cannot be made editable again.
    if (!on && (m_hetType == valJN || m_hetType == valPosInt || m_hetType == valInt))
        on = true;
    m_alleenLezen = on;
    if (isEditable() == !on)
        return;
    // The index is kept across setEditable, and the filters are installed on the new line edit.
    const int index = currentIndex();
    setEditable(!on);
    setCurrentIndex(index);
    installFilters();
}

void TVynComboBox::SetMustBeSelected(bool on) { m_mustBeSelected = on || m_hetType == valPosInt; }

void TVynComboBox::SetCaseSensitive(bool on) { m_caseSensitive = on && isTextType(m_hetType); }

void TVynComboBox::SetFormReadOnly(bool on)
{
    if (m_negeerAlleenLezen)
        return;
    m_formReadOnly = on;
    // m_ownEnabled remembers the combo's own state, so leaving form read-only restores it.
    // SetEnabled calls made during form read-only are dropped, not remembered.
    QWidget::setEnabled(on ? false : m_ownEnabled);
}

void TVynComboBox::SetEnabled(bool enabled)
{
    if (m_formReadOnly)
        return;
    m_ownEnabled = enabled;
    QWidget::setEnabled(enabled);
}

void TVynComboBox::SetNegeerAlleenLezen(bool on)
{
    // Clears form read-only before setting the flag, because afterwards SetFormReadOnly returns at
    // once.
    if (on)
        SetFormReadOnly(false);
    m_negeerAlleenLezen = on;
}

bool TVynComboBox::itemMatches(const std::string& item, const std::string& text) const
{
    std::string a = item;
    std::string b = text;
    // One-character types compare only the first character; with case insensitivity, "Yes" matches
    // "y".
    if (m_hetType == val1KarStr || m_hetType == valJN) {
        a = a.substr(0, 1);
        b = b.substr(0, 1);
    }
    if (!m_caseSensitive) {
        a = lowerAz(a);
        b = lowerAz(b);
    }
    return a == b;
}

void TVynComboBox::SetWaarde(const TWaardeRec& value)
{
    const TvalType kind = value.ValType;
    const bool oneChar = m_hetType == val1KarStr || m_hetType == valJN;
    // Throws EvalError for any type outside the six, or for a different storage class. A
    // one-character combo also accepts a text value but never an integer.
    if (!isComboType(kind) || (!oneChar && storageClass(kind) != storageClass(m_hetType)) ||
        (oneChar && storageClass(kind) == 3))
        throw EvalError("Verkeerd validatietype in SetWaarde bij " + Cp1252FromQt(objectName()));
    int b = -1;
    if (storageClass(m_hetType) == 3) {
        b = value.IntWaarde;
        // An integer outside -1 to count - 1 selects nothing.
        if (b < -1 || b >= count())
            b = -1;
    } else {
        const std::string text(value.Tekst.view());
        // Searches from the last item down, so when several items match, the highest index wins.
        for (int i = count() - 1; i >= 0; --i)
            if (itemMatches(Cp1252FromQt(itemText(i)), text)) {
                b = i;
                break;
            }
    }
    // A required selection falls back to the first item when nothing matched.
    if (m_mustBeSelected && b == -1 && count() > 0)
        b = 0;
    setCurrentIndex(b);
    // An editable text combo shows the given text even when no item matches; otherwise the text is
    // cleared when nothing is selected.
    if (!m_alleenLezen && isTextType(m_hetType))
        SetText(value.Tekst.view());
    else if (b < 0)
        SetText("");
    // The given value becomes the Undo target and the row the popup opens on.
    m_previousIndex = b;
    m_savedIndex = b;
}

void TVynComboBox::GetWaarde(TWaardeRec& value)
{
    value = TWaardeRec{};
    value.ValType = m_hetType;
    const int index = currentIndex();
    // An integer type stores the index itself, -1 when nothing is selected.
    if (storageClass(m_hetType) == 3) {
        value.IntWaarde = index;
        return;
    }
    std::string text;
    if (m_alleenLezen) {
        if (index >= 0)
            text = Cp1252FromQt(itemText(index));
        if (m_hetType == val1KarStr || m_hetType == valJN)
            text = lowerAz(text.substr(0, 1));
    } else {
        text = TrimSpaces(Text());
        if (m_hetType == val1KarStr || m_hetType == valJN)
            text = lowerAz(text.substr(0, 1));
    }
    // Text is cut to 255 bytes before it is stored.
    if (text.size() > 255)
        text.resize(255);
    value.Tekst.assign(text);
}

void TVynComboBox::ApplyFontAndColours(int size, const std::string& fontName)
{
    setColour(this, QPalette::Base, PaletteInput);
    setColour(this, QPalette::Text, PaletteText);
    QFont f = font();
    f.setFamily(DrawingFamily(QtFromCp1252(fontName)));
    f.setPointSize(std::max(size, 1));
    setFont(f);
}

// Runs from the control's events: a failure of the write or the recalculation is reported here.
void TVynComboBox::report()
{
    RunGuarded("TVynComboBox.Change", [this] { CommitControl(this); });
}

void TVynComboBox::parkPointer()
{
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    // The area covers the combo plus the height of maxVisibleItems rows below it, with one extra
    // pixel on the right and bottom edges. A pointer inside it is moved onto the combo, 10 pixels
    // from its right edge.
    const int itemHeight = view() != nullptr ? std::max(view()->sizeHintForRow(0), 0) : 0;
    QRect area = box;
    area.setBottom(box.bottom() + itemHeight * maxVisibleItems());
    const QPoint pointer = PointerPos();
    if (pointer.x() >= area.left() && pointer.x() <= area.right() + 1 && pointer.y() >= area.top() &&
        pointer.y() <= area.bottom() + 1)
        MovePointer(mapToGlobal(QPoint(width() - 10, height() / 2)));
}

void TVynComboBox::showPopup()
{
    parkPointer();
    // The popup opens on the saved row, or row 0 when nothing was saved as selected. With no
    // selection the saved text is put back into the line edit.
    if (m_savedIndex >= -1 && m_savedIndex < count())
        view()->setCurrentIndex(model()->index(std::max(m_savedIndex, 0), modelColumn(), rootModelIndex()));
    if (m_savedIndex == -1 && lineEdit() != nullptr)
        lineEdit()->setText(m_savedText);
    QComboBox::showPopup();
}

void TVynComboBox::hidePopup()
{
    const bool wasShown = view()->isVisible();
    QComboBox::hidePopup();
    // Only a popup that was shown saves its state and commits, so Escape on an open list also
    // commits.
    if (!wasShown)
        return;
    m_savedText = currentText();
    m_savedIndex = currentIndex();
    report();
}

void TVynComboBox::saveHistory()
{
    // Only editable text combos with GeschiedenisOpslaan keep a history. A text not yet among the
    // items (compared after trimming) is inserted at the top and selected.
    if (!GeschiedenisOpslaan || m_alleenLezen || !isTextType(m_hetType))
        return;
    const QString text = currentText();
    for (int i = 0; i < count(); ++i)
        if (itemText(i).trimmed() == text.trimmed())
            return;
    insertItem(0, text);
    setCurrentIndex(0);
}

void TVynComboBox::focusInEvent(QFocusEvent* event)
{
    // Focus coming back from the combo's own popup is not a new entry, so the entry index and
    // saved text stay as they were.
    if (event->reason() != Qt::PopupFocusReason) {
        SendControlEntered(this);
        SearchBuffer.Text.clear();
        m_hasFocus = true;
        m_entryIndex = currentIndex();
        m_savedIndex = currentIndex();
        m_savedText = currentText();
        if (lineEdit() != nullptr)
            lineEdit()->deselect();
    }
    QComboBox::focusInEvent(event);
}

void TVynComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // m_hasFocus prevents a commit without a matching focus-in, and popup focus changes are
    // skipped as on focus-in.
    if (event->reason() == Qt::PopupFocusReason || !m_hasFocus)
        return;
    saveHistory();
    report();
    m_hasFocus = false;
}

bool TVynComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The tab direction is recorded before Qt moves the focus.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            FocusDirection = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? kFocusBackward
                                                                                                     : kFocusForward;
        // Key presses and releases on the combo itself get the same handling as those on the view
        // and line edit.
        if (eventFilter(this, event))
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        if (eventFilter(this, event))
            return true;
    }
    return QComboBox::event(event);
}

void TVynComboBox::typeAhead(const QString& text)
{
    const std::int64_t now = clockMillis();
    const std::string typed = Cp1252FromQt(text);
    // Within 3 s of the last key and below 10 characters the key is appended; otherwise the search
    // restarts. "a" then "b" one second later searches "ab", four seconds later just "b".
    if (SearchBuffer.Text.size() < kSearchBufferMax &&
        (SearchBuffer.Text.empty() || now - SearchBuffer.LastKeyMs < kTypeAheadPauseMs))
        SearchBuffer.Text += typed;
    else
        SearchBuffer.Text = typed;
    SearchBuffer.LastKeyMs = now;
    parkPointer();
    if (SearchBuffer.Text.empty() || SearchBuffer.Text.front() == '\x1b')
        return;
    bool beep = false;
    const int index = TypeAheadIndex(ItemTexts(), SearchBuffer.Text, beep);
    if (beep)
        MessageBeep(BeepSound::Ok);
    if (index < 0)
        return;
    // Calls the base showPopup so the saved-row restore in this class's override is skipped.
    if (!view()->isVisible() && isVisible())
        QComboBox::showPopup();
    setCurrentIndex(index);
    view()->setCurrentIndex(model()->index(index, modelColumn(), rootModelIndex()));
}

bool TVynComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this && watched != view() && watched != lineEdit())
        return QComboBox::eventFilter(watched, event);
    const bool dropped = view()->isVisible();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (key->key()) {
        case Qt::Key_Escape:
            // Escape closes an open list through this class's hidePopup, which commits; with the
            // list closed the key passes on.
            if (dropped) {
                hidePopup();
                return true;
            }
            return false;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (dropped)
                hidePopup();
            // Page keys are sent to the window as a fresh press and always consumed here; their
            // releases are consumed too.
            if (window() != this) {
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                QApplication::sendEvent(window(), &copy);
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Left and Right only beep when not editable, unless Shift is held.
            if (m_alleenLezen && !(mods & Qt::ShiftModifier)) {
                MessageBeep();
                return true;
            }
            return false;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (mods & Qt::ShiftModifier)
                return true; // opens or closes the list when released
            // Unmodified Up and Down with the list closed move the focus by posting WM_NEXTDLGCTL,
            // 0 for forward and 1 for backward.
            if (!dropped && mods == Qt::NoModifier) {
                FocusDirection = key->key() == Qt::Key_Down ? kFocusForward : kFocusBackward;
                PostVynMessage(window(), WM_NEXTDLGCTL, key->key() == Qt::Key_Down ? 0 : 1, 0);
                return true;
            }
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The press is consumed when not editable or when a selection is required; the release
            // decides what happens.
            return m_alleenLezen || m_mustBeSelected;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const int index = currentIndex();
            // The base hidePopup skips this class's commit; the focus change that follows commits
            // through focusOutEvent.
            if (dropped)
                QComboBox::hidePopup();
            setCurrentIndex(index);
            FocusDirection = (mods & Qt::ShiftModifier) ? kFocusBackward : kFocusForward;
            focusNextPrevChild(FocusDirection == kFocusForward);
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (dropped) {
                const int index = currentIndex();
                QComboBox::hidePopup();
                setCurrentIndex(index);
            }
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // When not editable, printable keys without Ctrl or Alt feed the type-ahead search.
        if (m_alleenLezen && !text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
            text.at(0).isPrint()) {
            typeAhead(text);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (m_mustBeSelected)
                return true;
            // Clears the selection only when not editable and no selection is required; the search
            // buffer is emptied with it.
            if (m_alleenLezen) {
                setCurrentIndex(-1);
                SearchBuffer.Text.clear();
                return true;
            }
            return false;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (key->modifiers() & Qt::ShiftModifier) {
                if (dropped)
                    hidePopup();
                else
                    showPopup();
                return true;
            }
            return false;
        case Qt::Key_Insert:
            // Shift+Insert, which would paste, is consumed when not editable.
            return m_alleenLezen && (key->modifiers() & Qt::ShiftModifier);
        default:
            return false;
        }
    }
    return false;
}

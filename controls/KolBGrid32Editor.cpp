/*
 * A QLineEdit placed on the grid's viewport that edits the current cell and decides, key by key,
 * whether a keystroke belongs to the grid or to the text. Keys first pass through event, which
 * claims the grid's command keys ahead of window shortcuts and finishes keys the grid handed back.
 * They then reach keyPressEvent, which tries grid commands, then keyToGrid's navigation rules,
 * then checks each character against the grid's edit permission. Text changes, focus entry and
 * wheel turns are passed on to the owning grid.
 */
#include "controls/KolBGrid32.h"

#include "platform/EventGuard.h"
#include "platform/KeyPreview.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

// The grid's cell editor: the line edit over the current cell, which hands the grid the keys it moves by.

// --- Editor ---

TVynInplaceEdit::TVynInplaceEdit(TVynCustomGrid& grid) : QLineEdit(grid.viewport()), m_grid(grid)
{
    setObjectName(QStringLiteral("InplaceEdit"));
    setFrame(false);
    setTextMargins(2, 2, 2, 0);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::NoContextMenu); // the grid's menu
    // Every text change is reported to the grid through EditorTextChanged, wrapped by Guarded
    // under the given name.
    connect(this, &QLineEdit::textChanged, this,
            Guarded("TVynInplaceEdit.Change", [this](const QString& text) { m_grid.EditorTextChanged(text); }));
}

// Maps a key to one byte. Ctrl+letter without Alt gives its control code, so Ctrl+C gives 3 and
// Ctrl+H gives 8. Backspace, Tab, Return and Escape give the ASCII codes 8, 9, 13 and 27. Any
// other key gives the first byte of its text after Cp1252FromQt, or 0 when there is no text or no
// byte.
char TVynInplaceEdit::TypedChar(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const std::string bytes = Cp1252FromQt(text.left(1));
    return bytes.empty() ? 0 : bytes[0];
}

// True when the caret is at 0 with no selection, or when a selection from 0 covers the whole text.
// For "abc", all selected with the caret at 0 holds, but a selection of "ab" does not.
bool TVynInplaceEdit::CaretAtLeft() const
{
    const int pos = cursorPosition();
    const int start = hasSelectedText() ? selectionStart() : pos;
    const int end = hasSelectedText() ? selectionEnd() : pos;
    return pos == 0 && start == 0 && (end == 0 || end == static_cast<int>(text().size()));
}

// The mirror of CaretAtLeft: the caret is at the end, with either no selection or the whole text
// selected.
bool TVynInplaceEdit::CaretAtRight() const
{
    const int len = static_cast<int>(text().size());
    const int pos = cursorPosition();
    const int start = hasSelectedText() ? selectionStart() : pos;
    const int end = hasSelectedText() ? selectionEnd() : pos;
    return pos == len && (start == end || start == 0) && end == len;
}

bool TVynInplaceEdit::event(QEvent* e)
{
    // The grid's command keys are the grid's, not the window's shortcuts nor the line edit's own.
    if (e->type() == QEvent::ShortcutOverride && m_grid.GridCommandKey(*static_cast<QKeyEvent*>(e), false)) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_grid.HasOption(goTabs)) {
            keyPressEvent(key); // the grid's navigation, not the focus chain
            return true;
        }
        if (m_grid.IsKeyForEditor(key)) {
            // A key the grid handed on ends here, used or not: back at the grid it would be handed on again.
            QLineEdit::event(e);
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

// Returns true when the key is used up, either passed to the grid's KeyDown or swallowed. Returns
// false when QLineEdit should still use it on the text.
bool TVynInplaceEdit::keyToGrid(QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    const bool ctrl = (m & Qt::ControlModifier) != 0;
    const bool alt = (m & Qt::AltModifier) != 0;
    const bool always = m_grid.HasOption(goAlwaysShowEditor);
    // When every character is selected, Left and Right stay in the editor, so the first arrow only
    // collapses the selection.
    const bool wholeText = !text().isEmpty() && hasSelectedText() && selectedText().size() == text().size();
    bool toGrid = false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        toGrid = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt) {
            event.accept(); // Alt+Enter does nothing
            return true;
        }
        toGrid = true;
        break;
    // Plain Insert goes to the grid. Shift+Insert is swallowed when CanEditModify refuses changes,
    // and other Insert combinations stay with the line edit.
    case Qt::Key_Insert:
        if ((m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            toGrid = true;
            break;
        }
        if (m == Qt::ShiftModifier && !m_grid.CanEditModify()) {
            event.accept();
            return true;
        }
        return false;
    // Home, End and the arrows change cells only with goAlwaysShowEditor, and then only with Ctrl
    // or when the caret already sits at that edge; inside the text they move the caret.
    case Qt::Key_Home:
        toGrid = always && (ctrl || CaretAtLeft());
        break;
    case Qt::Key_End:
        toGrid = always && (ctrl || CaretAtRight());
        break;
    case Qt::Key_Left:
        toGrid = always && (ctrl || CaretAtLeft()) && !wholeText;
        break;
    case Qt::Key_Right:
        toGrid = always && (ctrl || CaretAtRight()) && !wholeText;
        break;
    // Without Ctrl, Backspace and Delete are reported to KeyDown first. They are then swallowed if
    // the cell can't be modified, or else left to the line edit to delete text.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (ctrl) {
            toGrid = true;
            break;
        }
        m_grid.KeyDown(GridKeyOf(event.key()), GridShiftOf(event)); // Delete reaches the pending undo
        if (!m_grid.CanEditModify()) {
            event.accept();
            return true;
        }
        return false;
    default:
        return false;
    }
    if (!toGrid)
        return false;
    m_grid.KeyDown(GridKeyOf(event.key()), GridShiftOf(event));
    event.accept();
    return true;
}

void TVynInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    RunGuarded("TVynInplaceEdit.KeyDown", [this, event] {
        m_grid.SetEditedCell(m_grid.Current());
        m_grid.BeforeEditorKey();
        if (m_grid.GridCommandKey(*event, true)) {
            event->accept();
            return;
        }
        if (keyToGrid(*event))
            return;
        char ch = TypedChar(*event);
        if (ch == 8 && event->key() != Qt::Key_Backspace) {
            // Ctrl+H is the backspace character: it does what Backspace does.
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            keyPressEvent(&backspace);
            event->accept();
            return;
        }
        if (ch == 0 || event->key() == Qt::Key_Delete) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        TvalType type = valTekst;
        // In a numeric column an operator character is not typed; it opens the calculator with the
        // current text, and the editor is cleared when OpenCalculator returns true.
        if (m_grid.IsNumericColumn(type) && std::string_view("*/+-Xx:\\").find(ch) != std::string_view::npos) {
            const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
            // A minus stays typeable as a sign only at position 0 of the caret or selection, and
            // only if the text has no minus yet or a selection will be replaced. With the caret at
            // 0, "12" becomes "-12", but '-' at 0 in "-12" opens the calculator.
            const bool minusAllowed =
                ch == '-' && selStart == 0 && (!text().trimmed().contains(QLatin1Char('-')) || hasSelectedText());
            if (!minusAllowed) {
                event->accept();
                if (m_grid.OpenCalculator(ch, Cp1252FromQt(text())))
                    clear();
                return;
            }
        }
        if (!m_grid.EditorKeyPress(ch) || ch == 0) {
            event->accept();
            return;
        }
        const auto c = static_cast<unsigned char>(ch);
        const bool modifies = c >= 32 || ch == 8 || ch == 22 || ch == 24;
        if ((modifies && !m_grid.CanEditModify()) || ch == 9 || ch == 13 || ch == 27) {
            event->accept();
            return;
        }
        // Printable bytes are inserted as the single byte decoded by QtFromCp1252, not as the
        // event's own text. Other control codes, such as Ctrl+A, go to QLineEdit.
        if (c >= 32) {
            insert(QtFromCp1252(std::string_view(&ch, 1)));
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TVynInplaceEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click that enters the cell selects its text, as entering it by Tab does: once the click is handled.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
    RunGuarded("TVynInplaceEdit.Enter", [this] { m_grid.NoteFocusIn(); });
}

void TVynInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) { QLineEdit::mouseDoubleClickEvent(event); }

// Wheel events are sent to the grid's viewport, so turning the wheel over the editor scrolls the
// grid.
void TVynInplaceEdit::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(m_grid.viewport(), event); }

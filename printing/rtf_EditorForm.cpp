/*
 * Builds the whole widget tree of the TRTFEdit form, wires each button, toolbar action, tab and
 * menu item to the form's handlers, and turns English captions into Dutch ones. BuildForm runs the
 * other builders in a fixed order. The button row comes first, because both toolbars and the
 * read-only box are parented to its panel and stored in members that BuildForm then lays out. The
 * editor area and popup menu come last. Most handlers act on whatever CurrentEditor returns when
 * they fire, so the same actions follow tab switches; edits that change text go through
 * onWritableEditor and do nothing on a read-only editor.
 */
#include "printing/rtf_Editor.h"

#include "printing/rtf_Ruler.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

// The editor's form: the button row, the two toolbars, the editors with their tabs and status line, the popup
// menu, and the Dutch captions of the word processor's own texts.

namespace {

// A toolbar button that runs `handler` on the form.
template <typename Handler>
QAction* barAction(TRTFEdit* form, QToolBar* bar, const char* name, const QString& text, const QString& hint,
                   Handler handler)
{
    // The object name identifies the action, and the tooltip is the text TranslateCaptions may
    // later swap for its Dutch form.
    QAction* a = bar->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    // With the form as context object, Qt drops this connection when the form is destroyed, so the
    // handler cannot run on a destroyed form.
    QObject::connect(a, &QAction::triggered, form, handler);
    return a;
}

// An edit that acts only on a current editor that is not read-only.
template <typename F>
auto onWritableEditor(TRTFEdit* form, F f)
{
    // The editor is looked up each time the action fires, not when it is built. The edit therefore
    // lands on the editor of the tab shown at that moment and respects its read-only state then;
    // with no editor or a read-only one, the click is ignored.
    return [form, f] {
        if (QTextEdit* e = form->CurrentEditor(); e && !e->isReadOnly())
            f(e);
    };
}

} // namespace

void TRTFEdit::BuildForm()
{
    setPalette(QApplication::palette());
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing let the panels, ruler, editors, tab bar and status line sit edge to
    // edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The order matters: BuildFormatBar and BuildEditBar parent their bars to `top` and fill
    // m_toolBar2, m_toolBar3 and m_readOnly, which the lines below place.
    QWidget* top = BuildButtonRow();
    BuildFormatBar(top);
    QWidget* printPanel = BuildEditBar(top);

    // Buttons, then the formatting bar, then zoom and clipboard with the print panel.
    layout->addWidget(top);
    // The second and third rows share one host with a 2-pixel margin at the sides and bottom. The
    // third row puts the zoom and clipboard bar, the print buttons and the read-only box side by
    // side, and the stretch keeps them to the left.
    auto* barHost = new QWidget(this);
    auto* bars = new QVBoxLayout(barHost);
    bars->setContentsMargins(2, 0, 2, 2);
    bars->setSpacing(0);
    bars->addWidget(m_toolBar2);
    auto* third = new QHBoxLayout();
    third->addWidget(m_toolBar3);
    third->addWidget(printPanel);
    third->addWidget(m_readOnly);
    third->addStretch();
    bars->addLayout(third);
    layout->addWidget(barHost);

    // Called after the bars so the ruler, editors, tabs and status line come below them; the popup
    // menu is built last and is not part of the layout.
    BuildEditorArea(layout);
    BuildPopupMenu();
}

QWidget* TRTFEdit::BuildButtonRow()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 2, 2, 2);
    // Each button is created on the top panel, named, added to the row and connected with the form
    // as context. It is returned so callers can adjust it further.
    auto button = [&](const char* name, const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, top);
        b->setObjectName(QLatin1String(name));
        topRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    button("OpenDoc1", QStringLiteral("Openen"), [this] { OpenDoc1Click(); });
    button("SaveDoc1", QStringLiteral("Opslaan"), [this] { SaveDoc1Click(); });
    button("CloseDoc1", QStringLiteral("Sluiten"), [this] { CloseDoc1Click(); });
    button("PrinterSetup1", QStringLiteral("Printer instellingen"), [this] { PrinterSetup1Click(); });
    // The symbol button asks for text in a dialog and inserts at most its first 8 characters as
    // plain text. This happens only when the dialog was confirmed and the current editor exists
    // and is writable; cancelling changes nothing.
    auto* symbol = button("sbSymbol1", QStringLiteral("\u00E8"), [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Symbool"), QStringLiteral("Teken:"),
                                                   QLineEdit::Normal, {}, &ok);
        if (ok && CurrentEditor() && !CurrentEditor()->isReadOnly())
            CurrentEditor()->insertPlainText(text.left(8));
    });
    symbol->setToolTip(QStringLiteral("Symbool"));
    // Checkable, so each click flips its checked state before HiddenCharClick runs.
    m_hiddenChar = button("HiddenChar", QStringLiteral("Verborgen teken"), [this] { HiddenCharClick(); });
    m_hiddenChar->setCheckable(true);
    // A new document gets the empty RTF content and its own editor, then the tab at index
    // Documents.size() - 1 is shown, which is the new one only when NewDocument appends to
    // Documents.
    auto* newDoc = button("NewDoc1", QStringLiteral("Nieuw"), [this] {
        TRtfFileInfo* doc = NewDocument();
        doc->Content = EmptyRtfContent();
        CreateDocumentEditor(*doc);
        ShowTab(static_cast<int>(Documents.size()) - 1);
    });
    // Hidden from the row; the button and its handler still exist.
    newDoc->setVisible(false);
    topRow->addStretch();
    return top;
}

void TRTFEdit::BuildFormatBar(QWidget* top)
{
    auto action = [this](QToolBar* bar, const char* name, const QString& text, const QString& hint, auto handler) {
        return barAction(this, bar, name, text, hint, handler);
    };
    auto withEditor = [this](auto f) { return onWritableEditor(this, f); };
    m_toolBar2 = new QToolBar(top);
    m_toolBar2->setObjectName(QStringLiteral("WPToolBar2"));
    auto* fontBox = new QFontComboBox(m_toolBar2);
    fontBox->setObjectName(QStringLiteral("FontSelection"));
    fontBox->setToolTip(QStringLiteral("Lettertype"));
    m_toolBar2->addWidget(fontBox);
    connect(fontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (QTextEdit* e = CurrentEditor(); e && !e->isReadOnly() && e->hasFocus())
            e->setFontFamily(font.family());
    });
    auto* sizeBox = new QComboBox(m_toolBar2);
    sizeBox->setObjectName(QStringLiteral("FontSizeSelection"));
    sizeBox->setToolTip(QStringLiteral("Punten"));
    // Sixteen fixed sizes, from 8 to 72 points.
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizeBox->addItem(QString::number(s));
    m_toolBar2->addWidget(sizeBox);
    // textActivated fires only when the user picks an entry, not when the box is changed from
    // code. The text converts directly, so "14" gives 14.0 points.
    connect(sizeBox, &QComboBox::textActivated, this, [this](const QString& text) {
        if (QTextEdit* e = CurrentEditor(); e && !e->isReadOnly())
            e->setFontPointSize(text.toDouble());
    });
    action(m_toolBar2, "FontColorSelection", QStringLiteral("A"), QStringLiteral("Letterkleuren"),
           withEditor([this](QTextEdit* e) {
               // QColorDialog returns an invalid colour when cancelled, so cancelling leaves the
               // text colour as it was; the dialog opens on the current text colour.
               const QColor c = QColorDialog::getColor(e->textColor(), this);
               if (c.isValid())
                   e->setTextColor(c);
           }));
    action(m_toolBar2, "FontBKColorSelection", QStringLiteral("ab"), QStringLiteral("Achtergrondkleuren"),
           withEditor([this](QTextEdit* e) {
               // Unlike the text colour, this dialog opens on yellow rather than on the current
               // background.
               const QColor c = QColorDialog::getColor(Qt::yellow, this);
               if (c.isValid())
                   e->setTextBackgroundColor(c);
           }));
    action(m_toolBar2, "ParColorSelection", QStringLiteral("\u00B6"), QStringLiteral("Paragraaf markeren"),
           withEditor([this](QTextEdit* e) {
               const QColor c = QColorDialog::getColor(Qt::yellow, this);
               if (!c.isValid())
                   return;
               // A block format with only the background set is merged, so the paragraphs' other
               // settings stay. It applies to each paragraph the selection touches, or to the
               // cursor's paragraph when nothing is selected.
               QTextBlockFormat f;
               f.setBackground(c);
               e->textCursor().mergeBlockFormat(f);
           }));
    action(m_toolBar2, "Bold", QStringLiteral("V"), QStringLiteral("Vet"), withEditor([](QTextEdit* e) {
               // A toggle by weight threshold: DemiBold (600) or heavier counts as bold and
               // becomes Normal (400), while anything lighter, such as Normal, becomes Bold (700).
               e->setFontWeight(e->fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
           }));
    action(m_toolBar2, "Italic", QStringLiteral("C"), QStringLiteral("Cursief"),
           withEditor([](QTextEdit* e) { e->setFontItalic(!e->fontItalic()); }));
    action(m_toolBar2, "Under", QStringLiteral("O"), QStringLiteral("Onderstrepen"),
           withEditor([](QTextEdit* e) { e->setFontUnderline(!e->fontUnderline()); }));
    // Alignment applies to the cursor's paragraph, or to each paragraph in the selection.
    action(m_toolBar2, "Left", QStringLiteral("\u2190"), QStringLiteral("Links uitlijnen"),
           withEditor([](QTextEdit* e) { e->setAlignment(Qt::AlignLeft); }));
    action(m_toolBar2, "Center", QStringLiteral("\u2194"), QStringLiteral("Centeren"),
           withEditor([](QTextEdit* e) { e->setAlignment(Qt::AlignHCenter); }));
    action(m_toolBar2, "Justified", QStringLiteral("\u2261"), QStringLiteral("Uitvullen"),
           withEditor([](QTextEdit* e) { e->setAlignment(Qt::AlignJustify); }));
    action(m_toolBar2, "Right", QStringLiteral("\u2192"), QStringLiteral("Rechts uitlijnen"),
           withEditor([](QTextEdit* e) { e->setAlignment(Qt::AlignRight); }));
}

QWidget* TRTFEdit::BuildEditBar(QWidget* top)
{
    auto action = [this](QToolBar* bar, const char* name, const QString& text, const QString& hint, auto handler) {
        return barAction(this, bar, name, text, hint, handler);
    };
    auto withEditor = [this](auto f) { return onWritableEditor(this, f); };

    m_toolBar3 = new QToolBar(top);
    m_toolBar3->setObjectName(QStringLiteral("WPToolBar3"));
    // Zoom and copy check only that an editor exists, so they also work on a read-only document,
    // whereas cut and paste go through onWritableEditor.
    action(m_toolBar3, "ZoomIn", QStringLiteral("+"), QStringLiteral("Inzoomen"), [this] {
        if (CurrentEditor())
            CurrentEditor()->zoomIn(1);
    });
    action(m_toolBar3, "ZoomOut", QStringLiteral("\u2212"), QStringLiteral("Uitzoomen"), [this] {
        if (CurrentEditor())
            CurrentEditor()->zoomOut(1);
    });
    action(m_toolBar3, "Copy", QStringLiteral("Kopieer"), QStringLiteral("Kopieren"), [this] {
        if (CurrentEditor())
            CurrentEditor()->copy();
    });
    action(m_toolBar3, "Cut", QStringLiteral("Knip"), QStringLiteral("Knippen"),
           withEditor([](QTextEdit* e) { e->cut(); }));
    action(m_toolBar3, "Paste", QStringLiteral("Plak"), QStringLiteral("Plak"),
           withEditor([](QTextEdit* e) { e->paste(); }));
    action(m_toolBar3, "Find", QStringLiteral("Zoek"), QStringLiteral("Zoek"), [this] {
        // FinishReading runs on the current document before its editor is searched.
        if (TRtfFileInfo* doc = CurrentDocument())
            FinishReading(*doc);
        QTextEdit* e = CurrentEditor();
        if (!e)
            return;
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Zoek"), QStringLiteral("Zoek naar:"),
                                                   QLineEdit::Normal, {}, &ok);
        // The search runs forward from the cursor. On a miss, the cursor goes to the start and the
        // text is searched once more, so the search wraps around: with the cursor past the last
        // match, the first match in the document is found. Cancelling or giving an empty text does
        // nothing.
        if (ok && !text.isEmpty() && !e->find(text)) {
            e->moveCursor(QTextCursor::Start);
            e->find(text);
        }
    });

    auto* printPanel = new QWidget(top);
    printPanel->setObjectName(QStringLiteral("PrintPanel"));
    auto* printRow = new QHBoxLayout(printPanel);
    printRow->setContentsMargins(0, 0, 0, 0);
    auto* start = new QPushButton(QStringLiteral(" Start Printen        "), printPanel);
    start->setObjectName(QStringLiteral("StartPrint1"));
    connect(start, &QPushButton::clicked, this, [this] { Print1Click(); });
    auto* preview = new QPushButton(QStringLiteral("Afdrukvoorbeeld"), printPanel);
    preview->setObjectName(QStringLiteral("Afdrukvoorbeld1"));
    connect(preview, &QPushButton::clicked, this, [this] { Afdrukvoorbeld1Click(); });
    printRow->addWidget(start);
    printRow->addWidget(preview);
    // The read-only box starts checked, and only clicks by the user, not setChecked, reach
    // cbAleenLezenClick. BuildForm gets the box through m_readOnly and the print panel through the
    // return value.
    m_readOnly = new QCheckBox(QStringLiteral("Alleen lezen"), top);
    m_readOnly->setObjectName(QStringLiteral("cbAleenLezen"));
    m_readOnly->setChecked(true);
    connect(m_readOnly, &QCheckBox::clicked, this, [this] { cbAleenLezenClick(); });
    return printPanel;
}

void TRTFEdit::BuildEditorArea(QVBoxLayout* layout)
{
    // The ruler gets its editor and margin later through TRtfRuler::Show.
    m_ruler = new TRtfRuler(this);
    layout->addWidget(m_ruler);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("Editors"));
    // Stretch factor 1 gives the editors all the height the other rows leave free.
    layout->addWidget(m_stack, 1);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabSet1"));
    // Tabs are drawn at the bottom, under the editors.
    m_tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // While m_switching is set, index changes made by the code itself do not reach
        // TabSet1Change.
        if (!m_switching)
            TabSet1Change(index);
    });
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Four status panels: the first three are at least 80 pixels wide, and the last is at least
    // 200 and stretches over the remaining width.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(status);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(i < 3 ? 80 : 200);
        status->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    layout->addWidget(status);
}

void TRTFEdit::BuildPopupMenu()
{
    auto withEditor = [this](auto f) { return onWritableEditor(this, f); };
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // Qt::WidgetWithChildrenShortcut limits each key to when focus is in this form or one of its
    // children, such as an editor.
    auto menuItem = [this](const char* name, const QString& text, const QKeySequence& key, auto handler) {
        QAction* a = m_popup->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a); // the keys work without the menu open
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // Copy and Select All need only an editor, so they work on read-only documents, while Cut,
    // Paste and Undo go through onWritableEditor. These captions are English here;
    // TranslateCaptions swaps them for Dutch ones.
    m_copy = menuItem("Copy1", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (CurrentEditor())
            CurrentEditor()->copy();
    });
    m_cut = menuItem("Cut1", QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     withEditor([](QTextEdit* e) { e->cut(); }));
    m_paste = menuItem("Paste1", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_P),
                       withEditor([](QTextEdit* e) { e->paste(); }));
    m_popup->addSeparator();
    m_selectAll = menuItem("SelectAll1", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        if (CurrentEditor())
            CurrentEditor()->selectAll();
    });
    m_undo = menuItem("Undo1", QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_U),
                      withEditor([](QTextEdit* e) { e->undo(); }));
    // PopupMenu1Popup runs each time just before the menu appears.
    connect(m_popup, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

void TRTFEdit::TranslateCaptions(QWidget* control)
{
    // Exact English action texts, each paired with the Dutch text that replaces it in any menu
    // below the control.
    static const std::pair<const char*, const char*> kMenu[] = {{"Cut", "Knippen"},
                                                                {"Copy", "Kopieren"},
                                                                {"Paste", "Plakken"},
                                                                {"Undo", "Ongedaan maken"},
                                                                {"Select All", "Alles selecteren"}};
    // Tooltips are matched exactly and replaced, and a tooltip not in the table is kept as it is,
    // so "ZoomIn" becomes "Inzoomen" while "Inzoomen" stays. "Paste" gives "Plak" here, unlike the
    // menu's "Plakken".
    static const std::pair<const char*, const char*> kHints[] = {{"Bold", "Vet"},
                                                                 {"Normal", "Normaal"},
                                                                 {"Italic", "Cursief"},
                                                                 {"Under", "Onderstrepen"},
                                                                 {"Left", "Links uitlijnen"},
                                                                 {"Center", "Centeren"},
                                                                 {"Justified", "Uitvullen"},
                                                                 {"Right", "Rechts uitlijnen"},
                                                                 {"FontSelection", "Lettertype"},
                                                                 {"FontSizeSelection", "Punten"},
                                                                 {"FontColorSelection", "Letterkleuren"},
                                                                 {"FontBKColorSelection", "Achtergrondkleuren"},
                                                                 {"ParColorSelection", "Paragraaf markeren"},
                                                                 {"ZoomOut", "Uitzoomen"},
                                                                 {"ZoomIn", "Inzoomen"},
                                                                 {"Print", "Afdruk"},
                                                                 {"PrintSetup", "Afdruk instellingen"},
                                                                 {"Cut", "Knippen"},
                                                                 {"Copy", "Kopieren"},
                                                                 {"Paste", "Plak"},
                                                                 {"Find", "Zoek"},
                                                                 {"Replace", "Vervangen"}};
    if (!control)
        return;
    // Matching is on the whole text, so translated items no longer match and a second call changes
    // nothing more; the popup's "Copy" becomes "Kopieren".
    for (QMenu* menu : control->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            for (const auto& [from, to] : kMenu)
                if (a->text() == QLatin1String(from))
                    a->setText(QLatin1String(to));
    auto hint = [](QString text) {
        for (const auto& [from, to] : kHints)
            if (text == QLatin1String(from))
                return QString(QLatin1String(to));
        return text;
    };
    // Every descendant widget's tooltip passes through the table, then every toolbar action's,
    // since actions are not widgets and findChildren<QWidget*> does not return them.
    for (QWidget* w : control->findChildren<QWidget*>())
        w->setToolTip(hint(w->toolTip()));
    for (QToolBar* bar : control->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            a->setToolTip(hint(a->toolTip()));
}

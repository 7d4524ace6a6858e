/*
 * Two search dialogs over the program's contents. TZoekDlgExt1 builds an index of contents-tree
 * captions and, unless only the contents are searched, of the label texts on the pages of the page
 * forms; each edit of the search text filters that index into the list. Go then hides the dialog,
 * makes the found label blink through a timer and moves the main window to the page. TdlgZoeken
 * searches the contents entries' caption, description and search text, refreshes its list shortly
 * after the typing stops and hands the chosen entry back in its TzoekenRec. StartSearch opens one
 * or the other by mode; texts are Cp1252 strings compared in lower case for A-Z only.
 */
#include "framework/VynZoek.h"

#include "base/MessageBox.h"
#include "framework/VynForms.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynSubForm.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/wtAlgAllColours.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// The text search dialog handed to Activeerdialoog; as a QPointer it reads null once that dialog
// is destroyed.
QPointer<TZoekDlgExt1> ZoekDlgExt1;

namespace {

// Lower case of A-Z only.
std::string lowerAZ(std::string_view text)
{
    // Bytes outside A-Z, accented Cp1252 letters among them, keep their case, so the searches
    // ignore case only for plain letters.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trim(std::string_view text)
{
    // Only spaces are trimmed; a text of spaces alone gives an empty string.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Runs of spaces give no empty words: "a  bc" gives "a" and "bc".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        // A leading backslash gives no empty part: \Bezit\Vermogen gives "Bezit" and "Vermogen".
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Registry names compared on their letters and digits only.
std::string nameKey(const std::string& name)
{
    // Example: " Page-Form 1 " gives "pageform1"; a registry name and a form's object name match
    // when these keys are equal.
    std::string out;
    for (const char c : lowerAZ(trim(name)))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            out += c;
    return out;
}

bool skippedLine(const std::string& t)
{
    static constexpr std::array<const char*, 14> kMacros{
        "l_voorjaar",          "l_ditjaar",          "k_voorjaar",          "k_ditjaar",         "ebd_directorynaam",
        "ebd_v_directorynaam", "bas_directorynaam",  "bas_v_directorynaam", "ev_directorynaam",  "ev_v_directorynaam",
        "ec_directorynaam",    "ec_v_directorynaam", "us_directorynaam",    "us_v_directorynaam"};
    // Takes text already trimmed and lowered; lines under four characters and the three listed
    // exact texts are dropped outright.
    if (t.size() < 4 || t == "2020" || t == "2021" || t == "2022")
        return true;
    // Lines holding any of these runs or any of the listed macro names are dropped as well, so
    // they never become hits.
    for (const char* part : {"___", "xxx", "###"})
        if (t.find(part) != std::string::npos)
            return true;
    return std::any_of(kMacros.begin(), kMacros.end(),
                       [&](const char* macro) { return t.find(macro) != std::string::npos; });
}

// Hidden itself or inside a hidden panel of the page.
bool hiddenOnPage(const QWidget* control, const QWidget* page)
{
    // isHidden reads the widget's own hidden flag rather than whether it is on screen, so labels
    // on a tab page not currently shown still count; the walk stops below the page, so the page's
    // own state is ignored.
    for (const QWidget* w = control; w != nullptr && w != page; w = w->parentWidget())
        if (w->isHidden())
            return true;
    return false;
}

// The program's labels have a font colour to blink with; of those, the caption labels and the multi-line labels
// give their texts (the computed-value labels give none).
IFontColoured* blinkingLabel(QWidget* control) { return dynamic_cast<IFontColoured*>(control); }

std::vector<std::string> labelLines(QWidget* control)
{
    std::vector<std::string> lines;
    // A control must offer both the macro texts and a font colour; any other control gives no
    // lines and stays out of the index.
    auto* texts = dynamic_cast<IMacroTexts*>(control);
    if (texts == nullptr || blinkingLabel(control) == nullptr)
        return lines;
    for (std::size_t i = 0; i < texts->MacroTextCount(); ++i)
        lines.push_back(texts->MacroTextAt(i));
    return lines;
}

// A contents path ("\\Bezit\\Vermogen ouder 1") as the user reads it: "Bezit / Vermogen ouder 1".
std::string readablePath(std::string_view path)
{
    // Parts are joined by " / "; an empty path gives an empty string, which Filter shows as no
    // place.
    std::string out;
    for (const std::string& part : splitPath(path))
        out += (out.empty() ? "" : " / ") + part;
    return out;
}

} // namespace

TZoekDlgExt1::TZoekDlgExt1(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
{
    setObjectName(QStringLiteral("ZoekDlgExt1"));
    setWindowTitle(QStringLiteral("Tekst Zoeken"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zoeken naar"), this));
    m_entry = new QComboBox(this);
    m_entry->setObjectName(QStringLiteral("Entry1"));
    // Editable with NoInsert, so typed texts do not enter the history by themselves; Go puts them
    // at its front.
    m_entry->setEditable(true);
    m_entry->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(m_entry);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lboxContents"));
    layout->addWidget(m_list, 1);
    m_shortMode = new QCheckBox(QStringLiteral("Alleen in inhoudsopgave zoeken"), this);
    m_shortMode->setObjectName(QStringLiteral("cbShortMode"));
    layout->addWidget(m_shortMode);
    auto* location = new QGroupBox(QStringLiteral("Locatie :"), this);
    auto* locationLayout = new QVBoxLayout(location);
    m_desc = new QLabel(location);
    m_desc->setObjectName(QStringLiteral("Desc"));
    locationLayout->addWidget(m_desc);
    layout->addWidget(location);
    m_go = new QPushButton(QStringLiteral("Zoeken"), this);
    m_go->setObjectName(QStringLiteral("ZoekButton1"));
    // Disabled until Filter has put a hit in the list.
    m_go->setEnabled(false);
    // Not auto-default, so focusing a button does not make Enter press it; Enter is handled in
    // eventFilter.
    m_go->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);
    help->setProperty("GlyphSoort", QStringLiteral("gsHelp"));
    help->setProperty(kHelpContextProperty, kHelpContext);
    setProperty(kHelpContextProperty, kHelpContext);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_go);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    resize(560, 440); // wide enough for a hit and the page it is on

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kBlinkInterval);
    connect(m_timer, &QTimer::timeout, this, &TZoekDlgExt1::BlinkTick);
    // Every change of the text filters the index again at once.
    connect(m_entry, &QComboBox::editTextChanged, this, [this] { Filter(); });
    // Both a click and a move of the current row update the Go button and the place shown below
    // the list.
    connect(m_list, &QListWidget::itemClicked, this, [this] { SelectionChanged(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Go(); });
    connect(m_go, &QPushButton::clicked, this, [this] { Go(); });
    // Switching the mode rebuilds the index, since labels are in it only while the box is
    // unchecked.
    connect(m_shortMode, &QCheckBox::toggled, this, [this] {
        BuildIndex();
        Filter();
    });
    // Watched for Enter: in the entry it goes to a single hit or moves to the list, in the list it
    // goes to the chosen hit.
    m_entry->lineEdit()->installEventFilter(this);
    m_list->installEventFilter(this);
}

TZoekDlgExt1::~TZoekDlgExt1() = default;

// Registered with every refresh, which starts a new list: the tab order and the first focus ("Zoeken naar").
void TZoekDlgExt1::InitVarList()
{
    TVynDlgForm::InitVarList();
    KoppelControl(m_entry);
    KoppelControl(m_list);
    KoppelControl(m_go);
}

// Null when the main window is not a TVynHoofdForm; every caller here checks for that.
TVynHoofdForm* TZoekDlgExt1::Main() const { return dynamic_cast<TVynHoofdForm*>(TheMainWindow); }

void TZoekDlgExt1::showEvent(QShowEvent* event)
{
    TVynDlgForm::showEvent(event);
    TVynHoofdForm* main = Main();
    // On the first show each registry entry gets UM_CREATEPAGEFORM, once for the life of the
    // dialog.
    if (FirstShow && main != nullptr) {
        for (int i = 0; i < main->RegistryCount(); ++i)
            SendVynMessage(main, UM_CREATEPAGEFORM, i);
        FirstShow = false;
    }
    // The index is built once; after that only the short-mode box rebuilds it, so later shows
    // reuse the first index.
    if (!IndexBuilt) {
        BuildIndex();
        IndexBuilt = true;
    }
    // The text starts as the latest search in the history, and Filter rebuilds the list from it.
    m_entry->setEditText(m_entry->count() > 0 ? m_entry->itemText(0) : QString());
    m_list->clear();
    m_desc->clear();
    Filter();
    // The search starts in "Zoeken naar", its last text selected so that typing replaces it; once the showing
    // has settled, as a shown-again dialog would otherwise leave the focus where it was.
    m_entry->lineEdit()->selectAll();
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        // The focus moves only while this dialog is the active window, so it is not taken from a
        // window that became active meanwhile.
        if (isActiveWindow() || QApplication::activeWindow() == window())
            m_entry->setFocus(Qt::OtherFocusReason);
        m_entry->lineEdit()->selectAll();
    });
}

void TZoekDlgExt1::BuildIndex()
{
    // Starts empty, so a rebuild after the mode box changes drops the old labels.
    SearchIndex.clear();
    TVynHoofdForm* main = Main();
    if (main == nullptr)
        return;
    if (!main->MainTreeView.isNull())
        main->MainTreeView->Items().ForEach(nullptr, true, 0,
                                            [this](TVynTreeNode*& node, int) {
                                                // Only contents nodes with a non-blank Key are
                                                // searchable, with their caption as the text
                                                // searched.
                                                if (!trim(node->Key).empty()) {
                                                    auto info = std::make_unique<TZoekInfo>();
                                                    info->TreeNode = node;
                                                    SearchIndex.emplace_back(node->Caption, std::move(info));
                                                }
                                                return true;
                                            },
                                            {});
    if (!m_shortMode->isChecked())
        addLabelItems(*main);
    // Sorted by lowered text; the sort is stable, so equal texts keep their order of addition,
    // contents nodes before labels.
    std::stable_sort(SearchIndex.begin(), SearchIndex.end(),
                     [](const auto& a, const auto& b) { return lowerAZ(a.first) < lowerAZ(b.first); });
}

void TZoekDlgExt1::addLabelItems(TVynHoofdForm& main)
{
    // Texts of forms not built yet are found too.
    main.EnsureAllPageForms();
    for (const auto& [name, form] : main.CreatedPageForms()) {
        if (form == nullptr)
            continue;
        // Only forms with a notebook as a direct child have pages to search.
        auto* notebook = form->findChild<TVynNb*>(QString(), Qt::FindDirectChildrenOnly);
        if (notebook == nullptr)
            continue;
        // The form's place in the registry, matched on nameKey; it stays -1 when no registry name
        // matches.
        int registryIndex = -1;
        for (int i = 0; i < main.RegistryCount() && registryIndex < 0; ++i)
            if (nameKey(main.RegistryName(i)) == nameKey(Cp1252FromQt(form->objectName())))
                registryIndex = i;
        for (int page = 0; page < notebook->count(); ++page) {
            const TTocRec* entry = nullptr;
            // The first contents entry pointing at this form and page; with none, the page's
            // labels have no path and are skipped below.
            for (int e = 0; e < main.TocCount() && entry == nullptr; ++e)
                if (main.TocEntry(e)->PageFormIndex == registryIndex && main.TocEntry(e)->Page == page)
                    entry = main.TocEntry(e);
            // The page builder puts most captions in panels: every label on the page counts, however deep.
            QWidget* pageWidget = notebook->widget(page);
            for (QWidget* control : pageWidget->findChildren<QWidget*>()) {
                if (hiddenOnPage(control, pageWidget))
                    continue;
                const std::vector<std::string> lines = labelLines(control);
                // Labels on a page without a contents entry are left out, as Go would have no path
                // to go to.
                if (lines.empty() || entry == nullptr)
                    continue;
                for (const std::string& line : lines) {
                    // Trimmed and lowered, so the skip test and the duplicate key ignore outer
                    // spaces and the case of A-Z.
                    const std::string t = lowerAZ(trim(line));
                    if (skippedLine(t))
                        continue;
                    // The key joins the page's contents path and the text: a text twice on one
                    // page is listed once, the same text on two pages twice.
                    const std::string key = "[" + entry->TocPath + "]" + t;
                    if (std::any_of(SearchIndex.begin(), SearchIndex.end(),
                                    [&](const auto& item) { return item.second->Key == key; }))
                        continue;
                    auto info = std::make_unique<TZoekInfo>();
                    info->TocEntry = *entry;
                    info->PageFormName = Cp1252FromQt(form->objectName());
                    info->PageFormIndex = registryIndex;
                    info->Page = page;
                    info->Control = control;
                    info->Key = key;
                    // The list shows the trimmed line with its case kept.
                    SearchIndex.emplace_back(trim(line), std::move(info));
                }
            }
        }
    }
}

void TZoekDlgExt1::Filter()
{
    m_list->clear();
    // Lowered and trimmed the same way as the index texts.
    const std::string t = lowerAZ(trim(Cp1252FromQt(m_entry->currentText())));
    SearchWords.clear();
    // A text with an inner space is split into words that must all appear, in any order; without
    // one it must appear as one substring, and an empty text matches everything. Example: "ouder
    // verm" matches "Vermogen ouder 1".
    if (t.find(' ') != std::string::npos)
        SearchWords = words(t);
    for (auto& [text, info] : SearchIndex) {
        // Reset for every entry, so a hit of an earlier filter no longer maps to a row; itemAt
        // finds entries by this number.
        info->ListIndex = -1;
        const std::string item = lowerAZ(text);
        bool match = true;
        if (!SearchWords.empty())
            match = std::all_of(SearchWords.begin(), SearchWords.end(),
                                [&](const std::string& w) { return item.find(w) != std::string::npos; });
        else if (!t.empty())
            match = item.find(t) != std::string::npos;
        if (!match)
            continue;
        // Texts longer than kShownLength characters are cut and end in "...".
        std::string shown = text.size() > kShownLength ? text.substr(0, kShownLength) + "..." : text;
        // The same text on several pages: each row names where it is. A label's place is its page; a contents
        // entry's the section above it.
        std::string place;
        if (info->IsLabel()) {
            place = readablePath(info->TocEntry.TocPath);
        } else {
            const std::string& key = info->TreeNode->Key;
            // A contents node's place is its Key up to the last backslash: \Bezit\Vermogen ouder 1
            // shows "(Bezit)", while a key of one part has no place.
            place = readablePath(
                std::string_view(key).substr(0, key.rfind('\\') == std::string::npos ? 0 : key.rfind('\\')));
        }
        if (!place.empty())
            shown += "   (" + place + ")";
        info->ListIndex = m_list->count();
        m_list->addItem(QtFromCp1252(shown));
    }
    // Refreshes the Go button and the place shown, since the list was rebuilt.
    SelectionChanged();
}

TZoekInfo* TZoekDlgExt1::SelectedItem() const
{
    const int row = m_list->currentRow();
    // A current row alone is not enough: the item must also be selected, as a list can have a
    // current row with nothing chosen.
    if (row < 0 || m_list->currentItem() == nullptr || !m_list->currentItem()->isSelected())
        return nullptr;
    return itemAt(row);
}

TZoekInfo* TZoekDlgExt1::itemAt(int row) const
{
    if (row < 0)
        return nullptr;
    // Entries outside the last filter have ListIndex -1 and never match a row.
    for (const auto& [text, info] : SearchIndex)
        if (info->ListIndex == row)
            return info.get();
    return nullptr;
}

void TZoekDlgExt1::SelectionChanged()
{
    const TZoekInfo* item = SelectedItem();
    // "Zoeken" goes to the first hit while none is chosen.
    m_go->setEnabled(m_list->count() > 0);
    if (item == nullptr)
        m_desc->clear();
    else
        m_desc->setText(QtFromCp1252(item->IsLabel() ? item->TocEntry.TocPath : item->TreeNode->Key));
}

void TZoekDlgExt1::Go()
{
    TZoekInfo* item = SelectedItem();
    // With nothing chosen, Go takes the first hit.
    if (item == nullptr)
        item = itemAt(0);
    if (item == nullptr)
        return;
    const QString text = m_entry->currentText();
    // The text goes to the front of the history unless it already is the latest, leaving any older
    // copy further down; signals are blocked so inserting and setting the text do not fire
    // editTextChanged and filter again.
    if (m_entry->count() == 0 || m_entry->itemText(0) != text) {
        m_entry->blockSignals(true);
        m_entry->insertItem(0, text);
        m_entry->setEditText(text);
        m_entry->blockSignals(false);
    }
    hide();
    // Hidden, the dialog no longer stands over the page: the tabs and the recalculations are the page's again.
    if (TVynHoofdForm* main = Main(); main != nullptr && main->ActieveDialoog() == this)
        main->SetActieveDialoog(nullptr);
    // A label still blinking from an earlier choice gets its colour back first.
    if (m_timer->isActive()) {
        // Setting the count to its end makes BlinkTick take its stop branch and give the earlier
        // label its saved colour; this must happen before FoundLabel and FoundLabelColor are
        // replaced.
        m_ticks = kBlinkTicks;
        BlinkTick();
    }
    // The saved colour is the label's colour before blinking changes it; without a blinking label
    // the first tick only stops the timer.
    FoundLabel = item->Control;
    if (IFontColoured* label = blinkingLabel(FoundLabel))
        FoundLabelColor = label->FontColour();
    m_ticks = 0;
    m_timer->start();
    const std::string path = item->IsLabel() ? item->TocEntry.TocPath : item->TreeNode->Key;
    if (TVynHoofdForm* main = Main()) {
        // A page that cannot be shown gets a message instead, and the blink is stopped before its
        // first tick.
        if (const std::string reason = main->UnavailablePageReason(path); !reason.empty()) {
            m_timer->stop();
            ShowMessageBox(reason, TMsgDlgType::mtInformation, mbOK, 0);
            return;
        }
        main->GotoTocPath(path);
    }
}

void TZoekDlgExt1::BlinkTick()
{
    IFontColoured* label = blinkingLabel(FoundLabel);
    // Each of the first kBlinkTicks ticks swaps the font colour between the label's background
    // colour, which hides the text, and its saved colour.
    if (!FoundLabel.isNull() && m_ticks < kBlinkTicks) {
        ++m_ticks;
        if (label != nullptr) {
            const TColor background = FromQColor(FoundLabel->palette().color(FoundLabel->backgroundRole()));
            label->SetFontColour(label->FontColour() != background ? background : FoundLabelColor);
        }
        return;
    }
    // After the last tick the timer stops and the saved colour is put back, so the label ends in
    // its own colour whatever the count; once the label is gone the timer just stops.
    m_ticks = 0;
    m_timer->stop();
    if (label != nullptr)
        label->SetFontColour(FoundLabelColor);
}

std::vector<std::string> TZoekDlgExt1::History() const
{
    // Most recent first, as Go inserts at the front.
    std::vector<std::string> out;
    for (int i = 0; i < m_entry->count(); ++i)
        out.push_back(Cp1252FromQt(m_entry->itemText(i)));
    return out;
}

bool TZoekDlgExt1::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is Return or the keypad Enter, on press or on release.
    const bool enter = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (watched == m_entry->lineEdit() && enter) {
        // A single hit needs no choosing: Enter goes there at once.
        if (event->type() == QEvent::KeyPress && m_list->count() == 1) {
            Go();
            return true;
        }
        // On release the focus moves to the list with the first hit current; isVisible keeps this
        // from running after a press already went to a single hit and hid the dialog.
        if (event->type() == QEvent::KeyRelease && isVisible()) {
            m_list->setFocus();
            if (m_list->count() > 0)
                m_list->setCurrentRow(0);
            SelectionChanged();
        }
        // Every Enter in the entry is swallowed, so neither the line edit nor the dialog sees it.
        return true;
    }
    if (watched == m_list) {
        // In the list Enter acts on its release, and its press is swallowed.
        if (enter) {
            if (event->type() == QEvent::KeyRelease)
                Go();
            return true;
        }
        // Entering the list with nothing chosen makes the first hit current, so Enter has a hit to
        // go to.
        if (event->type() == QEvent::FocusIn && m_list->count() > 0 && SelectedItem() == nullptr)
            m_list->setCurrentRow(0);
    }
    return TVynDlgForm::eventFilter(watched, event);
}

// --- the contents search ---

TdlgZoeken::TdlgZoeken(TzoekenRec& rec, QWidget* owner) : QDialog(owner), m_rec(rec)
{
    setObjectName(QStringLiteral("dlgZoeken"));
    setWindowTitle(QStringLiteral("Zoeken"));
    // Registers the help for this dialog: the keyword of the contents search.
    AddHelpKey(this, [] { CurrentHelpViewer().ShowKeyword(WindowData().HelpFileName(), "Inhoudsopgave_zoeken"); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zoeken naar:"), this));
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("SearchKey1"));
    layout->addWidget(m_key);
    layout->addWidget(new QLabel(QStringLiteral("Gevonden onderwerpen:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbResults"));
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_timer = new QTimer(this);
    // Single shot and restarted by each text change, so the list is refreshed kRefreshInterval
    // milliseconds after the last keystroke, not on each one.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshInterval);
    connect(m_timer, &QTimer::timeout, this, &TdlgZoeken::Refresh);
    connect(m_key, &QLineEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    m_key->installEventFilter(this);
    // The last search text comes back, and Refresh runs at once so that the remembered row can be
    // chosen in a filled list.
    m_key->setText(QtFromCp1252(rec.SearchText));
    Refresh();
    // A remembered row past the new list's end is ignored.
    if (rec.LastListIndex >= 0 && rec.LastListIndex < m_list->count())
        m_list->setCurrentRow(rec.LastListIndex);
}

std::vector<int> TdlgZoeken::Matches(const TTocList& toc, const std::string& text)
{
    // Each word must appear in at least one of the entry's caption, description and search text.
    // Example: "ouder vermogen" matches an entry with "Vermogen" in its caption and "ouder" in its
    // description. An empty text has no words and matches every entry.
    const std::vector<std::string> parts = words(lowerAZ(trim(text)));
    std::vector<int> out;
    for (int i = 0; i < toc.Count(); ++i) {
        const TTocRec& entry = toc[i];
        const std::array<std::string, 3> fields{lowerAZ(entry.Caption), lowerAZ(entry.Description),
                                                lowerAZ(entry.SearchText)};
        const bool match = std::all_of(parts.begin(), parts.end(), [&](const std::string& w) {
            return std::any_of(fields.begin(), fields.end(),
                               [&](const std::string& f) { return f.find(w) != std::string::npos; });
        });
        if (match)
            out.push_back(i);
    }
    return out;
}

void TdlgZoeken::Refresh()
{
    m_list->clear();
    // m_entries holds the contents index of each list row, in row order; without a contents list
    // it is empty.
    m_entries = m_rec.Toc != nullptr ? Matches(*m_rec.Toc, Cp1252FromQt(m_key->text())) : std::vector<int>();
    for (const int index : m_entries) {
        const TTocRec& entry = (*m_rec.Toc)[index];
        // The description is shown, or the caption when the description is empty.
        m_list->addItem(QtFromCp1252(entry.Description.empty() ? entry.Caption : entry.Description));
    }
}

void TdlgZoeken::done(int result)
{
    // A refresh still waiting is stopped so it does not fire after the dialog is done.
    m_timer->stop();
    m_rec.SearchText = Cp1252FromQt(m_key->text());
    m_rec.LastListIndex = m_list->currentRow();
    // Chosen stays -1 unless the dialog is accepted.
    m_rec.Chosen = -1;
    if (result == QDialog::Accepted) {
        // The row was read before this refresh, which applies text typed since the last one, and
        // is then looked up in the fresh m_entries; a row past their end leaves Chosen -1.
        Refresh();
        const int row = m_rec.LastListIndex;
        if (row >= 0 && row < static_cast<int>(m_entries.size()))
            m_rec.Chosen = m_entries[static_cast<std::size_t>(row)];
    }
    QDialog::done(result);
}

bool TdlgZoeken::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_key && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter and Down refresh at once rather than waiting for the timer.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            Refresh();
            // Enter on a single hit opens it; otherwise the list takes over with its first hit chosen.
            if (key != Qt::Key_Down && m_list->count() == 1) {
                m_list->setCurrentRow(0);
                accept();
                return true;
            }
            m_list->setFocus();
            if (m_list->count() > 0 && m_list->currentRow() < 0)
                m_list->setCurrentRow(0);
            // The key is swallowed either way.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StartSearch(TVynHoofdForm& main, int mode)
{
    // Mode 0 runs the contents search as a modal dialog with its record on the stack; any other
    // mode shows the shared text search dialog.
    if (mode == 0) {
        TzoekenRec rec;
        rec.Toc = &main.Toc().TocList;
        TdlgZoeken dialog(rec, &main);
        if (dialog.exec() != QDialog::Accepted || rec.Chosen < 0)
            return;
        // A chosen entry whose page cannot be shown gets the reason in a message instead of being
        // opened.
        if (const std::string reason = main.UnavailablePageReason(rec.Chosen); !reason.empty())
            ShowMessageBox(reason, TMsgDlgType::mtInformation, mbOK, 0);
        else
            main.GotoTocRec(rec.Chosen);
        return;
    }
    main.Activeerdialoog(ZoekDlgExt1, false);
}

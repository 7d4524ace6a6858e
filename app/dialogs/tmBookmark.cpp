/*
 * Keeps the user's bookmarks, which are page paths grouped in folders under one fixed root, in a
 * dialog with two pages. One page organises them (rename, drag to move, delete, new folder, go
 * to); the other adds a bookmark under a chosen folder. LoadBookmarks builds the organise tree
 * once from the bookmark files, and SaveBookmarks writes it back whenever the dialog is hidden, so
 * while the dialog lives the tree widget is the store. The add page shows a copy of the folders
 * only, each item holding the address of its organise-tree folder. BuildBookmarkMenu turns the
 * tree into menu entries that find their node again by its walk position.
 */
#include "app/dialogs/tmBookmark.h"

#include "app/TmMainLink.h"
#include "app/dialogs/BookmarkFiles.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {

// Per-item data in column 0: whether the item is a folder, and its page path (empty for folders).
constexpr int kFolderRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kLinkRole = Qt::UserRole + 2; // a location-tree node's organise-tree folder

const char* const kRootCaption = "Bladwijzers";

// Folders first, then the caption in lower case; a stable sort keeps equal captions in their order.
class BookItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Returns true for a folder against a bookmark, so folders sort first. Between items of the
    // same kind the captions are compared case-insensitively, so "b" comes before "C".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const bool folder = data(0, kFolderRole).toBool();
        const bool otherFolder = other.data(0, kFolderRole).toBool();
        if (folder != otherFolder)
            return folder;
        return text(0).toLower() < other.text(0).toLower();
    }
};

bool isFolder(const QTreeWidgetItem* item) { return item != nullptr && item->data(0, kFolderRole).toBool(); }

std::string caption(const QTreeWidgetItem* item) { return Cp1252FromQt(item->text(0)); }

// Sets kind, path, icon and flags together; only folders accept drops, so a drag cannot land
// inside a bookmark.
void setRecord(QTreeWidgetItem* item, bool folder, const std::string& path)
{
    item->setData(0, kFolderRole, folder);
    item->setData(0, kPathRole, QtFromCp1252(path));
    const QStyle* style = QApplication::style();
    item->setIcon(0, style->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (folder)
        flags |= Qt::ItemIsDropEnabled;
    item->setFlags(flags);
}

// True when node is of itself or lies below it, found by walking up the parent chain.
bool inSubtree(const QTreeWidgetItem* node, const QTreeWidgetItem* of)
{
    for (const QTreeWidgetItem* p = node; p != nullptr; p = p->parent())
        if (p == of)
            return true;
    return false;
}

QPushButton* button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- TBookmarkTree ---

TBookmarkTree::TBookmarkTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    // Editing starts with the edit key or a click on an item that is already selected.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

// Refuses a missing node, the root, or a node dropped on itself. Without a usable target, or on
// the viewport, the node goes last under the root. On an item it goes into that item if it is a
// folder, else into the item's parent. Above places it before the target, and any other position
// places it last under the target's parent.
bool TBookmarkTree::MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* target, Drop position)
{
    QTreeWidgetItem* root = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    if (node == nullptr || root == nullptr || node == root || node == target)
        return false;
    QTreeWidgetItem* parent = root;
    int index = -1; // last
    if (target != nullptr && target != root && position != Drop::OnViewport) {
        switch (position) {
        case Drop::OnItem:
            parent = isFolder(target) ? target : target->parent();
            break;
        case Drop::Above:
            parent = target->parent();
            index = parent->indexOfChild(target);
            break;
        default:
            parent = target->parent();
            break;
        }
    }
    // Refuses a move into the node's own subtree, which would cut that subtree out of the tree.
    if (parent == nullptr || inSubtree(parent, node))
        return false;
    QTreeWidgetItem* oldParent = node->parent();
    const int oldIndex = oldParent->indexOfChild(node);
    oldParent->takeChild(oldIndex);
    // After the node is taken out, a later sibling moves up one place. For example, with A,B,C,D,
    // moving A above D asks for index 3, and 2 is used, giving B,C,A,D.
    if (index < 0)
        index = parent->childCount();
    else if (oldParent == parent && oldIndex < index)
        --index;
    parent->insertChild(index, node);
    parent->setExpanded(true);
    setCurrentItem(node);
    return true;
}

void TBookmarkTree::dropEvent(QDropEvent* event)
{
    if (event->source() == this) {
        Drop drop = Drop::OnViewport;
        switch (dropIndicatorPosition()) {
        case OnItem:
            drop = Drop::OnItem;
            break;
        case AboveItem:
            drop = Drop::Above;
            break;
        case BelowItem:
            drop = Drop::Below;
            break;
        case OnViewport:
            break;
        }
        // Only drags from this same tree are moved; the dragged item is the current one.
        MoveNode(currentItem(), itemAt(event->position().toPoint()), drop);
    }
    // The move is done here; Qt's own would copy the item and drop its data.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// --- TfBookmarkDlg ---

TfBookmarkDlg::TfBookmarkDlg(const TwoPhaseKey& key, QWidget* owner, IVynMainWindow* main)
    : TVynDlgForm(key, owner), m_main(main), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("fBookmarkDlg"));
    // Two pages share one stack: page 0 organises the bookmarks and page 1 adds one.
    // SetBookmarkMode and SetHelpKeyword rely on these indexes.
    HideOnRelease = true;

    auto* admin = new QWidget(m_pages);
    admin->setObjectName(QStringLiteral("Admin"));
    m_rename = new QLineEdit(admin);
    m_rename->setObjectName(QStringLiteral("Edit1"));
    m_rename->setMaxLength(kMaxCaption);
    m_tree = new TBookmarkTree(admin);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    auto* adminLayout = new QVBoxLayout(admin);
    adminLayout->addWidget(m_rename);
    adminLayout->addWidget(m_tree, 1);
    m_pages->addWidget(admin);

    auto* adding = new QWidget(m_pages);
    adding->setObjectName(QStringLiteral("Adding"));
    auto* textGroup = new QGroupBox(QStringLiteral("Te tonen tekst op de bladwijzer :"), adding);
    m_caption = new QLineEdit(textGroup);
    m_caption->setObjectName(QStringLiteral("BookmarkEdit"));
    auto* addButton = button(textGroup, "Toevoegen", "AddButton");
    auto* textRow = new QHBoxLayout(textGroup);
    textRow->addWidget(m_caption, 1);
    textRow->addWidget(addButton);
    auto* locationGroup = new QGroupBox(QStringLiteral("Selecteer bladwijzer locatie :"), adding);
    m_locations = new TBookmarkTree(locationGroup);
    m_locations->setObjectName(QStringLiteral("TreeView2"));
    auto* locationLayout = new QVBoxLayout(locationGroup);
    locationLayout->addWidget(m_locations);
    auto* addingLayout = new QVBoxLayout(adding);
    addingLayout->addWidget(textGroup);
    addingLayout->addWidget(locationGroup, 1);
    m_pages->addWidget(adding);

    m_goto = button(this, "Ga naar", "bGoto1");
    m_goto->setEnabled(false);
    m_delete = button(this, "Verwijder", "bDelete");
    m_delete->setEnabled(false);
    auto* newFolder = button(this, "Nieuwe map", "bNewFolder");
    auto* close = button(this, "Sluiten", "bSluiten");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_goto);
    buttons->addWidget(m_delete);
    buttons->addWidget(newFolder);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    setMinimumSize(QSize(buttons->sizeHint().width() + 24, 300));
    resize(minimumSize().expandedTo(QSize(380, 360)));
    // The flags leave a close button and system menu, but no minimise or help button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    connect(addButton, &QPushButton::clicked, this,
            Guarded("TfBookmarkDlg.AddButtonClick", [this](auto&&...) { AddBookmark(); }));
    connect(newFolder, &QPushButton::clicked, this,
            Guarded("TfBookmarkDlg.bNewFolderClick", [this](auto&&...) { NewFolder(); }));
    connect(m_delete, &QPushButton::clicked, this,
            Guarded("TfBookmarkDlg.bDeleteClick", [this](auto&&...) { DeleteSelected(); }));
    connect(m_goto, &QPushButton::clicked, this,
            Guarded("TfBookmarkDlg.bGoto1Click", [this](auto&&...) { GotoSelected(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Selection, rename-box edits and in-place edits in either tree all go through handlers that
    // respect m_filling, so the programmatic updates they make do not echo back.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            Guarded("TfBookmarkDlg.TreeView1Change", [this](auto&&...) { SelectionChanged(); }));
    connect(m_rename, &QLineEdit::textEdited, this,
            Guarded("TfBookmarkDlg.Edit1Change", [this](const QString& text) { RenameBoxEdited(text); }));
    connect(m_tree, &QTreeWidget::itemChanged, this,
            Guarded("TfBookmarkDlg.TreeView1Edited", [this](QTreeWidgetItem* item, int) { ItemEdited(item, false); }));
    connect(m_locations, &QTreeWidget::itemChanged, this,
            Guarded("TfBookmarkDlg.TreeView2Edited", [this](QTreeWidgetItem* item, int) { ItemEdited(item, true); }));
    SetBookmarkMode(Mode::Organise);
}

QTreeWidgetItem* TfBookmarkDlg::Root() const
{
    // The first top-level item is treated as the root; LoadBookmarks makes sure one exists.
    return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

// The node at a position in the tree's depth-first walk, or null when the position is negative or
// past the end.
QTreeWidgetItem* TfBookmarkDlg::NodeAt(int position) const
{
    if (position < 0)
        return nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it, ++i)
        if (i == position)
            return *it;
    return nullptr;
}

// Go to and Delete exist only when organising.
void TfBookmarkDlg::SetBookmarkMode(Mode mode)
{
    const bool add = mode == Mode::Add;
    m_pages->setCurrentIndex(add ? 1 : 0);
    setWindowTitle(add ? QStringLiteral("Toevoegen bladwijzer") : QStringLiteral("Organiseren bladwijzer"));
    m_goto->setVisible(!add);
    m_delete->setVisible(!add);
}

void TfBookmarkDlg::PrepareNewBookmark(const std::string& text, const std::string& path)
{
    // The location tree is rebuilt from the loaded tree, and the copy of the root is preselected,
    // so a bookmark added without a choice goes to the top.
    LoadBookmarks();
    m_caption->setText(QtFromCp1252(text));
    m_newPath = path;
    m_pages->setCurrentIndex(1);
    RebuildFolderTree();
    if (m_locations->topLevelItemCount() > 0)
        m_locations->setCurrentItem(m_locations->topLevelItem(0));
}

// An empty file still gives one root folder to add under.
void TfBookmarkDlg::EnsureRootFolder()
{
    if (m_tree->topLevelItemCount() > 0)
        return;
    auto* root = new BookItem(m_tree, QStringList(QString::fromLatin1(kRootCaption)));
    setRecord(root, true, {});
}

void TfBookmarkDlg::LoadBookmarks()
{
    // Loads only once; after that the tree is the store, and reloading would discard changes that
    // are not yet saved.
    if (m_loaded)
        return;
    // Signals are blocked so that building items does not fire ItemEdited. Sorting is off while
    // building, so items stay in file order while the level stack finds parents.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_tree->setSortingEnabled(false);
    std::vector<QTreeWidgetItem*> levels;
    for (const BookmarkLine& node : LoadBookmarkFiles()) {
        // levels holds the last item of each depth. With lines of levels 0,1,2,1, the stack grows
        // to [root,A] and then [root,A,B], and the last line goes under root, leaving [root,C]. A
        // level deeper than the stack hangs under the deepest entry, and a level-0 line becomes a
        // top-level folder.
        const auto level = static_cast<std::size_t>(node.Level);
        QTreeWidgetItem* item = nullptr;
        if (level == 0 || levels.empty())
            item = new BookItem(m_tree, QStringList(QtFromCp1252(node.Caption)));
        else
            item = new BookItem(levels[std::min(level, levels.size()) - 1], QStringList(QtFromCp1252(node.Caption)));
        setRecord(item, node.Folder || level == 0, node.Path);
        levels.resize(std::min(level, levels.size()));
        levels.push_back(item);
    }
    EnsureRootFolder();
    // The root can be neither renamed nor dragged.
    Root()->setFlags(Root()->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled));
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->expandAll();
    m_loaded = true;
}

void TfBookmarkDlg::SaveBookmarks()
{
    // Nothing is written before loading, so hiding a dialog that was never filled cannot empty the
    // files.
    if (!m_loaded)
        return;
    std::vector<BookmarkLine> nodes;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        int level = 0;
        // The depth is counted from the parent chain, matching the Level that LoadBookmarks reads
        // back.
        for (const QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent())
            ++level;
        nodes.push_back({level, caption(*it), isFolder(*it), Cp1252FromQt((*it)->data(0, kPathRole).toString())});
    }
    std::string error;
    if (!SaveBookmarkFiles(nodes, &error))
        ShowErrorMessage("De bladwijzers konden niet worden opgeslagen.\n" + error, false);
}

// Appends "(n)" while any item of the same kind contains the lower-case candidate in its caption,
// stopping at 99. For example, with a folder "Nieuwe map" present, "Nieuwe map" becomes "Nieuwe
// map(1)".
std::string TfBookmarkDlg::UniqueBookmarkName(const std::string& baseName, int n, bool folder) const
{
    const auto candidate = [&] { return LowerCaseAscii(baseName) + (n > 0 ? "(" + std::to_string(n) + ")" : ""); };
    bool again = true;
    while (again && n < 99) {
        again = false;
        const std::string wanted = candidate();
        for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it)
            if (isFolder(*it) == folder && LowerCaseAscii(caption(*it)).find(wanted) != std::string::npos) {
                ++n;
                again = true;
                break;
            }
    }
    return n == 0 ? baseName : baseName + "(" + std::to_string(n) + ")";
}

QTreeWidgetItem* TfBookmarkDlg::SelectedLocationFolder() const
{
    QTreeWidgetItem* selected = m_locations->currentItem();
    if (selected == nullptr)
        return nullptr;
    // The organise-tree folder that the selected copy stands for, stored as an address by
    // RebuildFolderTree.
    return reinterpret_cast<QTreeWidgetItem*>(selected->data(0, kLinkRole).value<quintptr>());
}

// Copies only folders, root included, into the location tree. Each copy keeps the address of its
// original, so the copies must be rebuilt after the organise tree changes.
void TfBookmarkDlg::RebuildFolderTree()
{
    const QSignalBlocker block(m_locations);
    m_locations->clear();
    m_locations->setSortingEnabled(false);
    const std::function<void(QTreeWidgetItem*, QTreeWidgetItem*)> copy = [&](QTreeWidgetItem* from,
                                                                             QTreeWidgetItem* to) {
        for (int i = 0; i < from->childCount(); ++i) {
            QTreeWidgetItem* child = from->child(i);
            if (!isFolder(child))
                continue;
            auto* item = new BookItem(to, QStringList(child->text(0)));
            setRecord(item, true, {});
            item->setData(0, kLinkRole, QVariant::fromValue(reinterpret_cast<quintptr>(child)));
            copy(child, item);
        }
    };
    if (QTreeWidgetItem* root = Root()) {
        auto* item = new BookItem(m_locations, QStringList(root->text(0)));
        setRecord(item, true, {});
        // The root's copy cannot be renamed, like the root itself.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setData(0, kLinkRole, QVariant::fromValue(reinterpret_cast<quintptr>(root)));
        copy(root, item);
    }
    m_locations->setSortingEnabled(true);
    m_locations->sortByColumn(0, Qt::AscendingOrder);
    m_locations->expandAll();
    m_tree->expandAll();
}

void TfBookmarkDlg::AddBookmark()
{
    LoadBookmarks();
    QTreeWidgetItem* parent = SelectedLocationFolder();
    // With no folder chosen, the bookmark goes under the root.
    if (parent == nullptr)
        parent = Root();
    const std::string name =
        UniqueBookmarkName(CleanBookmarkCaption(Cp1252FromQt(m_caption->text())).substr(0, kMaxCaption), 0, false);
    // A bookmark as the parent takes the new one as its last sibling.
    if (!isFolder(parent))
        parent = parent->parent();
    auto* item = new BookItem(parent, QStringList(QtFromCp1252(name)));
    setRecord(item, false, m_newPath);
    parent->setExpanded(true);
    m_tree->setCurrentItem(item);
    // Hiding ends the adding and saves the tree through hideEvent.
    hide();
}

void TfBookmarkDlg::NewFolder()
{
    LoadBookmarks();
    // When adding, the parent comes from the location tree; when organising, from the current
    // item. In either case a bookmark gives way to its parent folder.
    const bool adding = m_pages->currentIndex() == 1;
    QTreeWidgetItem* selected = adding ? SelectedLocationFolder() : m_tree->currentItem();
    if (selected == nullptr)
        selected = Root();
    QTreeWidgetItem* parent = isFolder(selected) ? selected : selected->parent();
    auto* item = new BookItem(parent, QStringList(QtFromCp1252(UniqueBookmarkName("Nieuwe map", 0, true))));
    setRecord(item, true, {});
    parent->setExpanded(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setCurrentItem(item);
    // The location tree is rebuilt to show the new folder, and its copy is selected, so the next
    // bookmark goes into it.
    if (adding) {
        RebuildFolderTree();
        for (QTreeWidgetItemIterator it(m_locations); *it != nullptr; ++it)
            if ((*it)->data(0, kLinkRole).value<quintptr>() == reinterpret_cast<quintptr>(item))
                m_locations->setCurrentItem(*it);
    }
}

void TfBookmarkDlg::DeleteSelected()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (selected == nullptr || selected == Root())
        return;
    // Deleting the item also removes its children from the tree.
    delete selected;
    SelectionChanged();
}

void TfBookmarkDlg::GotoSelected()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    const bool bookmark = selected != nullptr && !isFolder(selected);
    // The path is read before hide(), and only a bookmark leads to a page; a folder just closes
    // the dialog.
    const std::string path = bookmark ? Cp1252FromQt(selected->data(0, kPathRole).toString()) : std::string();
    hide();
    if (bookmark)
        if (ITmMain* main = TmMainOf(m_main))
            main->GotoPagePath(path);
}

void TfBookmarkDlg::SelectionChanged()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    m_delete->setEnabled(selected != nullptr);
    m_goto->setEnabled(selected != nullptr && !isFolder(selected));
    // m_filling marks the rename box as being filled from the selection, so the edit handlers skip
    // it; the root shows an empty, disabled box.
    m_filling = true;
    const bool root = selected == nullptr || selected == Root();
    m_rename->setText(root ? QString() : selected->text(0));
    m_rename->setEnabled(!root);
    m_filling = false;
}

void TfBookmarkDlg::RenameBoxEdited(const QString& text)
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (m_filling || selected == nullptr || selected == Root())
        return;
    // An edit that cleans to nothing gets a unique "Geen naam". Tree signals are blocked so that
    // the new text does not reach ItemEdited.
    std::string name = CleanBookmarkCaption(Cp1252FromQt(text)).substr(0, kMaxCaption);
    if (name.empty())
        name = UniqueBookmarkName("Geen naam", 0, isFolder(selected));
    const QSignalBlocker block(m_tree);
    selected->setText(0, QtFromCp1252(name));
}

void TfBookmarkDlg::ItemEdited(QTreeWidgetItem* item, bool inLocationTree)
{
    if (m_filling || item == nullptr)
        return;
    // An edit in the location tree renames the organise-tree folder behind it; the root cannot be
    // renamed from either tree.
    QTreeWidgetItem* target =
        inLocationTree ? reinterpret_cast<QTreeWidgetItem*>(item->data(0, kLinkRole).value<quintptr>()) : item;
    if (target == nullptr || target == Root())
        return;
    std::string name = CleanBookmarkCaption(Cp1252FromQt(item->text(0))).substr(0, kMaxCaption);
    if (Trim(name).empty())
        name = UniqueBookmarkName("Geen naam", 0, isFolder(target));
    // Both items are set with both trees blocked and m_filling set, so neither tree's handler nor
    // the rename box runs again.
    m_filling = true;
    {
        const QSignalBlocker blockTree(m_tree);
        const QSignalBlocker blockLocations(m_locations);
        target->setText(0, QtFromCp1252(name));
        item->setText(0, QtFromCp1252(name));
    }
    if (m_tree->currentItem() == target)
        m_rename->setText(QtFromCp1252(name));
    m_filling = false;
}

void TfBookmarkDlg::AddMenuItems(QMenu* menu, QTreeWidgetItem* node)
{
    // The node's position in the depth-first walk. The menu entry keeps this number and looks the
    // node up again with NodeAt when clicked.
    int position = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr && *it != node; ++it)
        ++position;
    // A folder becomes a submenu filled recursively; an empty folder shows a disabled "Leeg"
    // entry.
    if (isFolder(node)) {
        QMenu* sub = menu->addMenu(node->text(0));
        sub->menuAction()->setData(position);
        if (node->childCount() == 0)
            sub->addAction(QStringLiteral("Leeg"))->setEnabled(false);
        for (int i = 0; i < node->childCount(); ++i)
            AddMenuItems(sub, node->child(i));
        return;
    }
    QAction* action = menu->addAction(node->text(0));
    action->setData(position);
    connect(action, &QAction::triggered, this, Guarded("TfBookmarkDlg.MenuClick", [this, position](auto&&...) {
                QTreeWidgetItem* target = NodeAt(position);
                const std::string path =
                    target == nullptr ? std::string() : Cp1252FromQt(target->data(0, kPathRole).toString());
                // A position that finds no node, or a node with an empty path, does nothing.
                if (!path.empty())
                    if (ITmMain* main = TmMainOf(m_main))
                        main->GotoPagePath(path);
            }));
}

void TfBookmarkDlg::BuildBookmarkMenu(QMenu* menu, int fixedItems)
{
    LoadBookmarks();
    const QList<QAction*> actions = menu->actions();
    // Removes entries from the end down to fixedItems, so the first fixedItems entries stay.
    // Submenus and actions are deleted later, not at once.
    for (int i = static_cast<int>(actions.size()) - 1; i >= fixedItems; --i) {
        QAction* action = actions[i];
        menu->removeAction(action);
        if (action->menu() != nullptr)
            action->menu()->deleteLater();
        else
            action->deleteLater();
    }
    QTreeWidgetItem* root = Root();
    // The root itself is not listed; its children become the top-level entries.
    for (int i = 0; root != nullptr && i < root->childCount(); ++i)
        AddMenuItems(menu, root->child(i));
}

void TfBookmarkDlg::FormShown()
{
    // The lists, fields and buttons in the main window's font: the dialog's own start-up shrinks its buttons
    // and leaves the lists in the platform's font, much smaller than the pages beside it.
    if (m_main != nullptr && m_main->Window() != nullptr) {
        const QFont font = m_main->Window()->font();
        setFont(font);
        for (QWidget* child : findChildren<QWidget*>())
            child->setFont(font);
    }
    LoadBookmarks();
    m_tree->expandAll();
    m_locations->expandAll();
    SelectionChanged();
    TVynDlgForm::FormShown();
}

void TfBookmarkDlg::hideEvent(QHideEvent* event)
{
    // Each hide saves the tree, whether from Close, adding a bookmark or going to a page.
    SaveBookmarks();
    TVynDlgForm::hideEvent(event);
}

void AddBookmarkCommand(TVynHoofdForm& main, QPointer<TfBookmarkDlg>& dialog, const std::string& caption,
                        const std::string& path)
{
    // The dialog is created on first use and reused through the QPointer afterwards.
    if (dialog.isNull())
        dialog = CreateTwoPhase<TfBookmarkDlg>(&main, &main);
    dialog->SetBookmarkMode(TfBookmarkDlg::Mode::Add);
    dialog->PrepareNewBookmark(caption, path);
    main.Activeerdialoog(dialog, false);
}

void OrganiseBookmarksCommand(TVynHoofdForm& main, QPointer<TfBookmarkDlg>& dialog)
{
    if (dialog.isNull())
        dialog = CreateTwoPhase<TfBookmarkDlg>(&main, &main);
    dialog->SetBookmarkMode(TfBookmarkDlg::Mode::Organise);
    main.Activeerdialoog(dialog, false);
}

// Each mode has its own part of the page.
void TfBookmarkDlg::SetHelpKeyword()
{
    if (m_main == nullptr)
        return;
    if (m_pages->currentIndex() == 1)
        m_main->SetCurrentHelpKeyword("Bladwijzers#Toevoegen");
    else
        m_main->SetCurrentHelpKeyword("Bladwijzers#Organiseren");
}

#pragma once

#include "framework/VynDlgForm.h"

#include <QTreeWidget>

#include <string>

class IVynMainWindow;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidgetItem;
class TVynHoofdForm;

// A tree of bookmarks and folders: children sorted with folders first, then by caption in lower case.
class TBookmarkTree final : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TBookmarkTree(QWidget* parent);

    // Moves `node` as a drop on `target` at `position` would: on a folder it becomes its last child, on a bookmark
    // its parent's; above a node it goes before it; below a node after its last sibling; on empty space or the
    // root it becomes the root's last child. Never the root, never into its own subtree. True when it moved.
    enum class Drop { OnItem, Above, Below, OnViewport };
    bool MoveNode(QTreeWidgetItem* node, QTreeWidgetItem* target, Drop position);

protected:
    void dropEvent(QDropEvent* event) override;
};

// The bookmark dialog: adds bookmarks ("Adding") and organises them ("Admin"). Created with the main window and
// kept for the run; the bookmarks are read on first use and written to the data folder each time it hides.
class TfBookmarkDlg final : public TVynDlgForm
{
    Q_OBJECT

public:
    enum class Mode { Add, Organise };

    // `main`: the main window whose pages the bookmarks open and whose font and help the dialog uses (none: tests
    // of the dialog on its own).
    TfBookmarkDlg(const TwoPhaseKey& key, QWidget* owner, IVynMainWindow* main);

    void SetBookmarkMode(Mode mode);
    void PrepareNewBookmark(const std::string& caption, const std::string& path);
    void SetHelpKeyword() override;
    // Replaces the menu's items from `fixedItems` on by one item per child of the root folder.
    void BuildBookmarkMenu(QMenu* menu, int fixedItems);

    void LoadBookmarks();
    void SaveBookmarks();
    // The base name, or the base name and "(n)" for the first n (below 99) that no node of the kind contains.
    [[nodiscard]] std::string UniqueBookmarkName(const std::string& baseName, int n, bool folder) const;

    [[nodiscard]] TBookmarkTree* OrganiseTree() const { return m_tree; }
    [[nodiscard]] TBookmarkTree* LocationTree() const { return m_locations; }
    // The root folder "Bladwijzers".
    [[nodiscard]] QTreeWidgetItem* Root() const;
    // The node at a depth-first position, or nullptr.
    [[nodiscard]] QTreeWidgetItem* NodeAt(int position) const;

    static constexpr int kMaxCaption = 64;

protected:
    void FormShown() override;
    void hideEvent(QHideEvent* event) override;

private:
    void AddBookmark();
    void NewFolder();
    void DeleteSelected();
    void GotoSelected();
    void EnsureRootFolder();
    void RebuildFolderTree();
    void SelectionChanged();
    void RenameBoxEdited(const QString& text);
    void ItemEdited(QTreeWidgetItem* item, bool inLocationTree);
    void AddMenuItems(QMenu* menu, QTreeWidgetItem* node);
    [[nodiscard]] QTreeWidgetItem* SelectedLocationFolder() const;

    IVynMainWindow* m_main;
    bool m_loaded = false;
    bool m_filling = false; // the program fills the rename box or the trees: no write-back
    std::string m_newPath;
    QStackedWidget* m_pages;
    TBookmarkTree* m_tree;
    TBookmarkTree* m_locations;
    QLineEdit* m_rename;
    QLineEdit* m_caption;
    QPushButton* m_goto;
    QPushButton* m_delete;
};

// The main window's "&Toevoegen bladwijzer": the dialog in add mode for the page on screen, modeless.
void AddBookmarkCommand(TVynHoofdForm& main, QPointer<TfBookmarkDlg>& dialog, const std::string& caption,
                        const std::string& path);
// "&Organiseren bladwijzers": the dialog in organise mode, modeless.
void OrganiseBookmarksCommand(TVynHoofdForm& main, QPointer<TfBookmarkDlg>& dialog);

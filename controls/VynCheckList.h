#pragma once

#include "framework/VynForms.h"
#include "gui/ProgramState.h"

#include <QPixmap>
#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class TNewLabel;

// A vertical, scrolling list of items, each a status icon, a word-wrapped text (plain or a link) and optionally a
// link to more information in the help. The warnings dialog of the pages fills it. Tested in
// tests/controls/checklist_test.cpp.

// One item: its panel and labels, and what it was added with.
struct TCheckItem
{
    QFrame* Panel = nullptr;
    TNewLabel* TextLabel = nullptr;
    TNewLabel* HelpLabel = nullptr; // none without a help keyword
    QLabel* StatusImage = nullptr;
    std::int32_t Id = -1;
    std::string Hyperlink;
    std::int16_t ImageIndex = 0;
    std::string Text; // unwrapped
    std::string HelpKeyword;
    std::string HelpText;
};

class TVynCheckList : public QScrollArea, public IFontColourStyled
{
    Q_OBJECT

public:
    static constexpr int kMaxItems = 256;
    static constexpr char kHelpCaption[] = "Meer info in de help ...";

    explicit TVynCheckList(QWidget* parent = nullptr);
    ~TVynCheckList() override;

    // The status icons, indexed by an item's image index.
    std::vector<QPixmap> Images;
    // Hint per image index; an empty or missing entry falls back to StatusTexts.
    std::vector<std::string> ImageHints;
    TColor HighlightedFontColor = 0xFF0000; // blue
    bool BorderSingle = true;
    int VerticalSpacing = 18;
    std::function<void(int index, const std::string& hyperlink)> OnHyperLinkCall;

    // AddItemEx with id -1.
    TCheckItem* AddItem(std::string_view text, std::string_view hyperlink, std::string_view helpKeyword, bool highlight,
                        int imageIndex);
    // Adds an item at the bottom; none when the list already holds 256.
    TCheckItem* AddItemEx(std::string_view text, std::int32_t id, std::string_view helpKeyword, bool highlight,
                          int imageIndex, std::string_view hyperlink);
    // Per item its export character, a blank and its text, then an empty line.
    bool ExportText(std::vector<std::string>& list) const;
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] TCheckItem* Item(int index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] int TotalHeight() const { return m_totalHeight; }
    // The help for the keyword through the parent form's F1 operation.
    void ShowHelpTopic(const std::string& keyword);
    // Wraps every text again when the width changed.
    void Relayout();

    struct Wrapped
    {
        int height = 0;
        std::string text; // the wrapped lines, each ended by LF (cp1252)
    };
    // The text wrapped at the list width - image width - 64; a new line at CR LF, LF CR or a lone CR or LF.
    [[nodiscard]] Wrapped WrapText(std::string_view text) const;

    // The export character of an image index.
    [[nodiscard]] static char ExportChar(int imageIndex);
    // The program-wide image width (32 until an item is added to a list with images).
    [[nodiscard]] static int ImageWidth();

    void ApplyFontAndColours(int size, const std::string& fontName) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LabelClick(QObject* sender);
    void placeItems();

    std::vector<std::unique_ptr<TCheckItem>> m_items;
    QWidget* m_content;
    int m_lastWidth = -1;
    int m_totalHeight = 0;
};

#pragma once

#include "base/wtAlgAll.h"
#include "framework/VynForms.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/ProgramState.h"

#include <QFont>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The one-of-several choice: a frameless group of radio buttons laid out by the group in a row, a column, two or
// three columns, bound to one case variable as a one-character code or an integer. Each item has an item
// character (the letter after "&" in its text, else its first letter); typing it selects the item. The group is
// the tab stop and hands the focus to the selected button; "no selection" exists. Tested in
// tests/controls/radiogroup_test.cpp.

enum TArrangement : std::uint8_t { baHorizontal, baVertical, baTwoCols, baThreeCols };
enum TSoortGroep : std::uint8_t { sgJaNee, sgNeeJa, sgManVrouw, sgGeen };

// Where the buttons go. `textWidths` are the captions' widths, `xWidth` the width of "X", `textHeight` the height
// of "Mg"; `itemTabs` (cp1252, may be empty) the x positions of a tabbed row. Throws EVynFouten "Foutieve
// TheArrangement in ArrangeButtons" for an arrangement outside the four when resizing.
struct TRadioLayout
{
    std::vector<QRect> buttons;
    QSize groupSize; // the fitted size (only meaningful when resizing)
};
[[nodiscard]] TRadioLayout ArrangeRadioButtons(const std::vector<int>& textWidths, int xWidth, int textHeight,
                                               TArrangement arrangement, int gapHorz, int gapVert, int groupHeight,
                                               const std::vector<std::string>* itemTabs, bool resize);

class TVynRadioGroup;

// One button of a group: the group decides its check state; its keys go to the group.
class TGroupButton : public QRadioButton
{
    Q_OBJECT

public:
    TGroupButton(TVynRadioGroup& group, int index);
    [[nodiscard]] int Index() const { return m_index; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override {}

private:
    TVynRadioGroup& m_group;
    int m_index;
};

class TVynRadioGroup : public QWidget,
                       public IBindable,
                       public IFormReadOnly,
                       public IFontColourStyled,
                       public IWalkKind,
                       public IMacroTexts
{
    Q_OBJECT

public:
    static constexpr int kMaxItems = 16;

    explicit TVynRadioGroup(QWidget* parent = nullptr);
    ~TVynRadioGroup() override;

    // IBindable.
    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::RadioGroup; }
    // Enables every button; a text selects by SelectedCh, an integer by ItemIndex (less ZerobasedOffset); then
    // narrows the buttons to EnabledChars again, also after a failure.
    void SetWaarde(const TWaardeRec& value) override;
    void GetWaarde(TWaardeRec& value) override;
    void SetItemNr(std::int32_t item) override { m_itemNr = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_itemNr; }
    [[nodiscard]] TvalType HetType() const override { return m_lastKind; }

    [[nodiscard]] WalkKind ControlWalkKind() const override { return WalkKind::RadioGroup; }
    [[nodiscard]] std::size_t MacroTextCount() const override { return m_items.size(); }
    [[nodiscard]] std::string MacroTextAt(std::size_t index) const override { return m_items.at(index); }
    void SetMacroTextAt(std::size_t index, std::string_view text) override;

    // Items (cp1252). At most 16, none empty, none ending in its first "&": otherwise RangeError and the items
    // stay as they were.
    [[nodiscard]] const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(const std::vector<std::string>& items);
    [[nodiscard]] int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    [[nodiscard]] TGroupButton* Button(int index) const { return m_buttons.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] char ItemChar(int index) const { return m_itemChars.at(static_cast<std::size_t>(index)); }

    [[nodiscard]] int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    // Without a change report.
    void SetItemIndexQuiet(int index);
    // Empty without a selection; else the item's character of ReturnedChars, or the item's own character for an
    // item beyond ReturnedChars (never a NUL byte).
    [[nodiscard]] std::string SelectedCh() const;
    void SetSelectedCh(std::string_view text);
    // The last item with this item character (A-Z folded), -1 when none.
    [[nodiscard]] int IndexOfChar(char c) const;

    [[nodiscard]] const std::string& EnabledChars() const { return m_enabledChars; }
    void SetEnabledChars(std::string_view chars);
    std::string ReturnedChars;
    bool MustBeSelected = false;
    int ZerobasedOffset = 0;
    bool WithShiftKey = false;
    bool OldHorzSizingMethod = false;

    [[nodiscard]] TSoortGroep Soortgroep() const { return m_soortGroep; }
    void SetSoortgroep(TSoortGroep kind);
    [[nodiscard]] TArrangement Arrangement() const { return m_arrangement; }
    void SetArrangement(TArrangement arrangement);
    [[nodiscard]] int GapHorz() const { return m_gapHorz; }
    void SetGapHorz(int gap);
    [[nodiscard]] int GapVert() const { return m_gapVert; }
    void SetGapVert(int gap);
    [[nodiscard]] bool ItemTabbed() const { return m_itemTabbed; }
    void SetItemTabs(bool tabbed, const std::vector<std::string>& tabs);
    // Lays the buttons out and fits the group around them.
    void BestFit();
    void ArrangeButtons(bool resize);

    [[nodiscard]] TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor colour);
    [[nodiscard]] bool StaatOpVynVlak() const { return m_staatOpVynVlak; }
    void SetStaatOpVynVlak(bool on);
    void SetFormReadOnly(bool on) override;
    [[nodiscard]] bool FormReadOnly() const { return m_formReadOnly; }
    [[nodiscard]] bool NegeerAlleenLezen() const { return m_negeerAlleenLezen; }
    void SetNegeerAlleenLezen(bool on);
    [[nodiscard]] bool FocusFrameShown() const { return m_focusFrame; }

    // Fired on a selection change of a group that is not bound by item number.
    std::function<void(TVynRadioGroup&)> OnDataModify;

    void ApplyFontAndColours(int size, const std::string& fontName) override;

    // The group's key handling (the buttons hand their keys here). True when the key was used.
    bool GroupKey(QKeyEvent* event);
    void GroupChar(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void DataModified();

private:
    void updateButtons();
    void updateEnabledButtons();
    void focusChanged(QWidget* from, QWidget* to);
    void leave(bool forward);
    void focusButton(int index);
    [[nodiscard]] bool isInside(const QWidget* widget) const;

    // The widths and height the arrangement reads, measured once per font and captions: the group is arranged
    // again at every resize, and laying its texts out was most of its share of a page's build.
    struct ButtonMetrics
    {
        QFont font;
        qreal dpi = 0;
        std::vector<QString> texts;
        int xWidth = 0;
        int textHeight = 0;
        std::vector<int> widths;
    };
    const ButtonMetrics& buttonMetrics();
    ButtonMetrics m_buttonMetrics;

    // Cut in the destructor: the buttons give up the focus while the group is already half destroyed.
    QMetaObject::Connection m_focusConnection;
    std::int32_t m_itemNr = 0;
    TvalType m_lastKind = val1KarStr;
    std::vector<std::string> m_items;
    std::vector<TGroupButton*> m_buttons;
    std::array<char, kMaxItems> m_itemChars{};
    std::string m_enabledChars;
    int m_itemIndex = -1;
    TSoortGroep m_soortGroep = sgGeen;
    TArrangement m_arrangement = baHorizontal;
    int m_gapHorz = 1;
    int m_gapVert = 1;
    bool m_itemTabbed = false;
    std::vector<std::string> m_itemTabs;
    TColor m_borderColor = 0;
    bool m_staatOpVynVlak = false;
    bool m_formReadOnly = false;
    bool m_negeerAlleenLezen = false;
    bool m_suppressReport = false;
    bool m_selecting = false;
    bool m_rebuilding = false;
    bool m_focusFrame = false;
};

// The group with tab positions for a horizontal row (ItemTabbed, ItemTabs).
class TVynRadioGroupExt : public TVynRadioGroup
{
    Q_OBJECT

public:
    using TVynRadioGroup::TVynRadioGroup;
};

#pragma once

#include "base/VynErrors.h"
#include "base/wtAlgAll.h"
#include "framework/VynForms.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"

#include <QComboBox>

class QMenu;

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The choice field: a list of fixed choices (AlleenLezen, driven from the keyboard by type-ahead) or a free text
// with a remembered history, bound to one case variable. Reports a change when its list closes and when it loses
// the focus. Tested in tests/controls/combo_test.cpp.

// A value the combo box cannot show ("Verkeerd validatietype in SetWaarde bij " + its name).
class EvalError final : public EVynFouten
{
public:
    using EVynFouten::EVynFouten;
};

// The type-ahead text shared by all combo boxes: at most 10 characters, with the time of its last key.
struct TSearchBuffer
{
    std::string Text;
    std::int64_t LastKeyMs = 0;
};
extern TSearchBuffer SearchBuffer;

// The item type-ahead selects for the buffer (upper-cased, A-Z only): the first item starting with it; else the
// first not sorting before it, with a beep; else the last, with a beep. -1 without items.
[[nodiscard]] int TypeAheadIndex(const std::vector<std::string>& items, std::string_view buffer, bool& beep);

class TVynComboBox : public QComboBox, public IBindable, public IFormReadOnly, public IFontColourStyled
{
    Q_OBJECT

public:
    explicit TVynComboBox(QWidget* parent = nullptr);

    // IBindable. SetWaarde accepts a record of the storage class of HetType (the binding layer sends valInt for
    // valPosInt and valTekst for valTekstMetAcc); a one-character box takes the text of any of the six kinds.
    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::ComboBox; }
    void SetWaarde(const TWaardeRec& value) override;
    void GetWaarde(TWaardeRec& value) override;
    void SetItemNr(std::int32_t item) override { m_itemNr = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_itemNr; }
    [[nodiscard]] TvalType HetType() const override { return m_hetType; }

    // valJN, valPosInt and valInt force AlleenLezen; valPosInt forces MustBeSelected; only the text types may be
    // case-sensitive.
    void SetHetType(TvalType type);
    [[nodiscard]] bool AlleenLezen() const { return m_alleenLezen; }
    void SetAlleenLezen(bool on);
    [[nodiscard]] bool MustBeSelected() const { return m_mustBeSelected; }
    void SetMustBeSelected(bool on);
    [[nodiscard]] bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on);
    bool GeschiedenisOpslaan = false;

    void SetFormReadOnly(bool on) override;
    [[nodiscard]] bool FormReadOnly() const { return m_formReadOnly; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool NegeerAlleenLezen() const { return m_negeerAlleenLezen; }
    void SetNegeerAlleenLezen(bool on);

    // cp1252 texts.
    [[nodiscard]] std::string Text() const;
    void SetText(std::string_view text);
    void AddItem(std::string_view text);
    [[nodiscard]] std::vector<std::string> ItemTexts() const;

    void ApplyFontAndColours(int size, const std::string& fontName) override;

    // The context menu: "Ongedaan maken", "-", "Kopieer", "Plak", "Knip"; made ready (visible and enabled items)
    // each time it opens.
    [[nodiscard]] QMenu* ContextMenu() const { return m_menu; }
    void PrepareContextMenu();
    // Read-only: back to the item selected on entry; editable: swaps the selection with the one before it.
    void Undo();

    void showPopup() override;
    void hidePopup() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void report();
    void typeAhead(const QString& text);
    void parkPointer();
    void saveHistory();
    void installFilters();
    bool itemMatches(const std::string& item, const std::string& text) const;

    std::int32_t m_itemNr = 0;
    TvalType m_hetType = valTekst;
    bool m_alleenLezen = true;
    bool m_mustBeSelected = false;
    bool m_caseSensitive = false;
    bool m_hasFocus = false;
    int m_entryIndex = -1;
    int m_previousIndex = -1;
    int m_savedIndex = -2;
    QString m_savedText;
    bool m_ownEnabled = true;
    bool m_formReadOnly = false;
    bool m_negeerAlleenLezen = false;
    bool m_changed = false;
    QMenu* m_menu = nullptr;
};

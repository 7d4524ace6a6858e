/*
 * Classifies widgets into walk kinds and lists the children a walk may enter, then uses both to
 * apply read-only state, grid border style, overwrite mode and macro expansion across a form's
 * widget tree. WalkKindOf and WalkChildrenOf first ask a widget's own interfaces and only then
 * fall back to Qt class tests. Each walker acts on the kinds it handles and recurses only into its
 * own set of container kinds, so a widget of any other kind cuts off its whole subtree.
 */
#include "gui/ControlWalk.h"

#include "platform/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

bool isOneOf(WalkKind kind, std::initializer_list<WalkKind> kinds)
{
    for (WalkKind k : kinds) {
        if (k == kind)
            return true;
    }
    return false;
}

// A Grid kind is the grid itself, and a CardBox gives the grid its holder exposes; anything else
// gives null, so the callers recurse instead.
IKolomGrid* gridOf(QWidget* control, WalkKind kind)
{
    if (kind == WalkKind::Grid)
        return dynamic_cast<IKolomGrid*>(control);
    if (kind == WalkKind::CardBox) {
        if (auto* holder = dynamic_cast<IWalkGridHolder*>(control))
            return holder->WalkGrid();
    }
    return nullptr;
}

// Descends only into notebooks, their pages and panels, never into group boxes, scroll boxes or
// forms; texts are written back only when expansion changed them.
void expandIn(QWidget* control, const IMacroTextSource* form)
{
    for (QWidget* child : WalkChildrenOf(control)) {
        const WalkKind kind = WalkKindOf(child);
        if (isOneOf(kind, {WalkKind::MultiLineLabel, WalkKind::Label, WalkKind::Grid, WalkKind::RadioGroup})) {
            // A grid's empty column headings are left as they are; a non-grid of these kinds may
            // offer IMacroTexts, and a plain QLabel is the last fallback.
            if (auto* grid = dynamic_cast<IKolomGrid*>(child)) {
                for (std::int32_t column = 0; column < grid->KolomCount(); ++column) {
                    const std::string old = grid->KopRegel(column);
                    if (!old.empty())
                        grid->SetKopRegel(column, ExpandMacros(old, form));
                }
            } else if (auto* texts = dynamic_cast<IMacroTexts*>(child)) {
                for (std::size_t i = 0; i < texts->MacroTextCount(); ++i) {
                    const std::string old = texts->MacroTextAt(i);
                    const std::string expanded = ExpandMacros(old, form);
                    if (expanded != old)
                        texts->SetMacroTextAt(i, expanded);
                }
            } else if (auto* label = qobject_cast<QLabel*>(child)) {
                // ExpandMacros works on Windows-1252 text, so the label text is converted to it
                // and back.
                const std::string old = Cp1252FromQt(label->text());
                const std::string expanded = ExpandMacros(old, form);
                if (expanded != old)
                    label->setText(QtFromCp1252(expanded));
            }
        } else if (isOneOf(kind, {WalkKind::NotebookPage, WalkKind::Notebook, WalkKind::Panel})) {
            expandIn(child, form);
        }
    }
}

} // namespace

WalkKind WalkKindOf(const QWidget* control)
{
    if (control == nullptr)
        return WalkKind::Other;
    // A widget's own declared kind overrides every rule below; this is how CardBox, RadioGroup and
    // MultiLineLabel arise.
    if (const auto* own = dynamic_cast<const IWalkKind*>(control))
        return own->ControlWalkKind();
    if (dynamic_cast<const IKolomGrid*>(control) != nullptr)
        return WalkKind::Grid;
    // Checked before the class tests, so any top-level widget counts as a Form, whatever its
    // class.
    if (control->isWindow())
        return WalkKind::Form;
    if (qobject_cast<const QGroupBox*>(control))
        return WalkKind::GroupBox;
    if (qobject_cast<const QScrollArea*>(control))
        return WalkKind::ScrollBox;
    if (qobject_cast<const QTabWidget*>(control) || qobject_cast<const QStackedWidget*>(control))
        return WalkKind::Notebook;
    // Any other widget placed directly in a QStackedWidget is a page; a stack inside a stack has
    // already matched as Notebook.
    if (qobject_cast<const QStackedWidget*>(control->parentWidget()))
        return WalkKind::NotebookPage;
    if (qobject_cast<const QCheckBox*>(control))
        return WalkKind::CheckBox;
    if (qobject_cast<const QComboBox*>(control))
        return WalkKind::ComboBox;
    if (qobject_cast<const QLabel*>(control))
        return WalkKind::Label;
    const QMetaObject* meta = control->metaObject();
    // The exact meta-object must match: only plain QWidget or QFrame instances are Panels, and a
    // subclass without its own kind falls to Other.
    if (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject)
        return WalkKind::Panel;
    return WalkKind::Other;
}

QList<QWidget*> WalkChildrenOf(const QWidget* control)
{
    QList<QWidget*> children;
    if (control == nullptr)
        return children;
    if (const auto* container = dynamic_cast<const IWalkContainer*>(control))
        return container->WalkChildren();
    // Lists every page by index, hidden ones included, so a walk reaches all pages and not just
    // the one shown.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            children.append(tabs->widget(i));
        return children;
    }
    if (const auto* stack = qobject_cast<const QStackedWidget*>(control)) {
        for (int i = 0; i < stack->count(); ++i)
            children.append(stack->widget(i));
        return children;
    }
    // Only the scrolled content widget is listed, not the viewport or the scroll bars.
    if (const auto* scroll = qobject_cast<const QScrollArea*>(control)) {
        if (scroll->widget() != nullptr)
            children.append(scroll->widget());
        return children;
    }
    // Child widgets that are windows are left out, so a walk stays inside one form.
    for (QObject* object : control->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget != nullptr && !widget->isWindow())
            children.append(widget);
    }
    return children;
}

void SetReadOnlyInTree(QWidget* control, bool on)
{
    for (QWidget* child : WalkChildrenOf(control)) {
        const WalkKind kind = WalkKindOf(child);
        // Grids take the IKolomGrid setter even when they also offer IFormReadOnly.
        if (isOneOf(kind, {WalkKind::Grid, WalkKind::CardBox, WalkKind::RadioGroup, WalkKind::CheckBox,
                           WalkKind::ComboBox})) {
            if (auto* grid = dynamic_cast<IKolomGrid*>(child))
                grid->SetFormReadOnly(on);
            else if (auto* target = dynamic_cast<IFormReadOnly*>(child))
                target->SetFormReadOnly(on);
        } else if (isOneOf(kind, {WalkKind::NotebookPage, WalkKind::Form, WalkKind::Notebook, WalkKind::Panel,
                                  WalkKind::ScrollBox})) {
            SetReadOnlyInTree(child, on);
        }
    }
}

void SetGridBorderStyleInTree(QWidget* control, TGridBorderStyle style)
{
    for (QWidget* child : WalkChildrenOf(control)) {
        const WalkKind kind = WalkKindOf(child);
        if (IKolomGrid* grid = gridOf(child, kind))
            grid->SetBorderStyle(style);
        else if (isOneOf(kind, {WalkKind::NotebookPage, WalkKind::Form, WalkKind::Notebook, WalkKind::Panel,
                                WalkKind::GroupBox}))
            SetGridBorderStyleInTree(child, style);
    }
}

void SetOverwriteModeInTree(QWidget* control, std::uint8_t mode)
{
    for (QWidget* child : WalkChildrenOf(control)) {
        const WalkKind kind = WalkKindOf(child);
        if (IKolomGrid* grid = gridOf(child, kind))
            grid->SetOverwriteMode(mode);
        else if (isOneOf(kind, {WalkKind::NotebookPage, WalkKind::Form, WalkKind::Notebook, WalkKind::Panel,
                                WalkKind::ScrollBox}))
            SetOverwriteModeInTree(child, mode);
    }
}

void ExpandControlMacros(QWidget* control)
{
    if (control == nullptr)
        return;
    // The macro source is the control's top-level window, or null when that window offers no
    // IMacroTextSource.
    expandIn(control, dynamic_cast<const IMacroTextSource*>(control->window()));
}

void ShowLabels(bool visible, std::initializer_list<QWidget*> labels)
{
    // Null entries in the list are skipped.
    for (QWidget* label : labels) {
        if (label != nullptr)
            label->setVisible(visible);
    }
}

#pragma once

#include "gui/ControlWalkContract.h"
#include "gui/GridContract.h"

#include <QList>

#include <cstdint>
#include <initializer_list>

class QWidget;

// The control-tree walkers on widgets. A walker looks at the direct children of a control in order; what it does
// with each depends on the child's WalkKind (WalkKindOf) and on the interfaces of gui/ControlWalkContract.h that the
// child implements. Containers it enters are walked the same way, depth first, before the next child.

// A container whose walk should see other children than its child widgets.
class IWalkContainer
{
public:
    virtual ~IWalkContainer() = default;
    [[nodiscard]] virtual QList<QWidget*> WalkChildren() const = 0;
};

// The control's own kind (IWalkKind); a grid (IKolomGrid); or, for plain Qt widgets: a window is a form, QGroupBox a
// group box, QScrollArea a scroll box, QTabWidget and QStackedWidget a notebook, a page of a QStackedWidget a notebook
// page, QCheckBox a check box, QComboBox a combo box, QLabel a label, and a plain QWidget or QFrame a panel.
[[nodiscard]] WalkKind WalkKindOf(const QWidget* control);

// The children a walk sees: IWalkContainer's, the pages of a notebook, the content of a scroll area, else the
// direct child widgets that are not windows, in creation order.
[[nodiscard]] QList<QWidget*> WalkChildrenOf(const QWidget* control);

// The form-wide read-only switch for every grid, card box, radio group, check box and combo box below the
// control; notebook pages, forms, notebooks, panels and scroll boxes are entered, group boxes are not.
void SetReadOnlyInTree(QWidget* control, bool on);
// The border style of every grid and card-box grid; notebook pages, forms, notebooks, panels and group boxes
// are entered.
void SetGridBorderStyleInTree(QWidget* control, TGridBorderStyle style);
// The overwrite mode of every grid and card-box grid; notebook pages, forms, notebooks, panels and scroll boxes
// are entered.
void SetOverwriteModeInTree(QWidget* control, std::uint8_t mode);
// ExpandMacros on the texts of the labels, grids (the column headers that are set) and radio groups below the control,
// with the control's window as the form; notebook pages, notebooks and panels are entered.
void ExpandControlMacros(QWidget* control);

// Shows or hides every control of the list (null entries are skipped).
void ShowLabels(bool visible, std::initializer_list<QWidget*> labels);

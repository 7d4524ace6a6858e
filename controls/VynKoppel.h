#pragma once

#include "controls/VynCombo.h"
#include "controls/VynComps.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/wtAlg32VarList.h"

#include <QWidget>

#include <concepts>

// Binding calls typed by the control they bind, so binding a check box call to a grid or a combo box does not
// compile. A plain QWidget* still goes to the framework's call, which checks the control's kind at run time; the
// variable's storage is checked at run time in either case.

// Rejects at compile time any control pointer that is not a `Control` (a plain QWidget* is let through).
template <typename W, typename Control>
concept WrongControlFor = !std::derived_from<W, Control> && !std::same_as<W, QWidget>;

inline void KoppelRadioGroupStr(TVynRadioGroup* group, TVarAddress variable)
{
    KoppelRadioGroupStr(static_cast<QWidget*>(group), variable);
}
inline void KoppelRadioGroupInt(TVynRadioGroup* group, TVarAddress variable)
{
    KoppelRadioGroupInt(static_cast<QWidget*>(group), variable);
}
inline void KoppelRadioGroupExtInt(TVynRadioGroup* group, TVarAddress variable)
{
    KoppelRadioGroupExtInt(static_cast<QWidget*>(group), variable);
}
inline void KoppelCheckBoxStr(TVynCheckBox* checkBox, TVarAddress variable)
{
    KoppelCheckBoxStr(static_cast<QWidget*>(checkBox), variable);
}
inline void KoppelCheckBoxInt(TVynCheckBox* checkBox, TVarAddress variable)
{
    KoppelCheckBoxInt(static_cast<QWidget*>(checkBox), variable);
}
inline void KoppelCalcLabelInt(TCalcLabel* label, TVarAddress variable)
{
    KoppelCalcLabelInt(static_cast<QWidget*>(label), variable);
}
inline void KoppelCalcLabelExt(TCalcLabel* label, TVarAddress variable)
{
    KoppelCalcLabelExt(static_cast<QWidget*>(label), variable);
}
inline void KoppelCalcLabelStr(TCalcLabel* label, TVarAddress variable)
{
    KoppelCalcLabelStr(static_cast<QWidget*>(label), variable);
}
inline void KoppelComboBox(TVynComboBox* comboBox, TVarAddress variable)
{
    KoppelComboBox(static_cast<QWidget*>(comboBox), variable);
}

template <typename W>
requires WrongControlFor<W, TVynRadioGroup>
void KoppelRadioGroupStr(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TVynRadioGroup>
void KoppelRadioGroupInt(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TVynRadioGroup>
void KoppelRadioGroupExtInt(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TVynCheckBox>
void KoppelCheckBoxStr(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TVynCheckBox>
void KoppelCheckBoxInt(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TCalcLabel>
void KoppelCalcLabelInt(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TCalcLabel>
void KoppelCalcLabelExt(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TCalcLabel>
void KoppelCalcLabelStr(W*, TVarAddress) = delete;
template <typename W>
requires WrongControlFor<W, TVynComboBox>
void KoppelComboBox(W*, TVarAddress) = delete;

#pragma once

#include <string>
#include <string_view>

class ProgramCaseDocument;
class QWidget;
struct TMvarsData;
class TVynHoofdForm;
class TVynSubForm;

// The four page forms in their order, as the main window registers them, each on the document it is handed.
[[nodiscard]] TVynSubForm* CreatePersonaliaPage(QWidget* parent,
                                                ProgramCaseDocument& document); // "Personalia", TmPersonalia.cpp
[[nodiscard]] TVynSubForm* CreateBezitPage(QWidget* parent, ProgramCaseDocument& document); // "Bezit", TmBezit.cpp
[[nodiscard]] TVynSubForm* CreateTestamentPage(QWidget* parent,
                                               ProgramCaseDocument& document); // "Testament", TmTestament.cpp
[[nodiscard]] TVynSubForm* CreateScenariosPage(QWidget* parent,
                                               ProgramCaseDocument& document); // "Scenarios", TmScenarios.cpp

// "Waarschuwingen" (F7): recalculates the case of `document` and the scenarios, asks the save question and shows the warnings
// dialog modally over `main`. TmLetOp.cpp.
void ShowWarnings(TVynHoofdForm& main, ProgramCaseDocument& document);

// Why a page that only a case with two parents has is not shown (cp1252): `page` is its name as the tab shows it.
[[nodiscard]] std::string PartnerPageReason(const std::string& page); // TmScenarios.cpp

// A couple's figures that follow from who dies first (the years to the second death, each death's heirs and tax)
// wait until that is chosen; a case with one parent has nothing to choose. TmTestament.cpp.
[[nodiscard]] bool OrderOfDeathsKnown(const TMvarsData& data);
// The line a page shows in place of those figures (cp1252): where the choice is made and what the page then shows.
[[nodiscard]] std::string ChooseFirstToDieText(std::string_view where, std::string_view shows);

#pragma once

#include "base/errors.h"
#include "casecalc/TMvars.h"

// The fields of a testament form's results (TVormResultaat, VormResultaten[regime][form]), counted from 1, by
// meaning, for the calculation, the pages and the reports. Fields 1, 20 and 87..152 are never written.
enum VormVeld : int {
    vvNalatenschap = 2, // estate of the first parent to die (E)
    vvErfdeelPartner = 3, // partner's acquisition from the estate
    vvFictiefPartner = 4, // survivor's fictitious acquisition (life insurance, annuities)
    vvVrijstellingPartner = 5, // partner exemption, reduced for the survivor's pension
    vvVerkrijgingPartner = 6, // partner's total acquisition: 3 + 4
    vvBelastbaarPartner = 7, // partner's taxable amount
    vvPerKindOvl1 = 8, // acquisition per child at the first death
    vvKinderenOvl2 = 9, // what the children receive at the second death
    vvBezitNaOvl1 = 10, // survivor's estate at the second death, at present values
    vvBezitNaBelasting = 11, // 10 less the first-death taxes the survivor pays
    vvBezitNaGroei = 12, // 11 grown over the years between the deaths
    vvVorderingNominaal = 13, // nominal claim of the joint children
    vvPerKindOvl2 = 14, // acquisition per child at the second death
    vvBelastingPartner = 15, // partner's tax
    vvBelastingKinderenOvl1 = 16, // children's tax at the first death
    vvBelastingKinderenOvl2 = 17, // children's tax at the second death
    vvBelastingOvl1 = 18, // tax at the first death: 15 + 16
    vvBelastingTotaal = 19, // first death + second death + gift tax
    vvOprenting = 21, // growth of the first-death tax over the years between the deaths
    vvErfdeelPerErfgenaam = 22, // share per heir (or per child) before the claim discount
    vvRenteVordering = 23, // interest on the claim
    vvVolEigendomPartner = 24, // form 6: the survivor's part in full ownership
    vvTariefPartner = 25, // partner's marginal rate
    vvTotaalMetOprenting = 26, // 19 + oprenting of the first-death tax and of the gift tax
    vvPercentageTotaal = 27, // 19 as a percentage of the estate, times 100
    vvHoogsteTariefKindOvl1 = 28, // highest marginal rate among the children at the first death
    vvHoogsteTariefKindOvl2 = 29, // the same at the second death
    vvIkVaderDeel = 30, // form 7: the fictitious share per heir
    vvIkVaderDeelPartner = 31, // form 7: 30 + the reduced partner exemption + 4
    vvIkVaderVruchtgebruik = 32, // form 7: the capital under the survivor's usufruct
    vvIkVaderBlootEigendom = 33, // form 7: bare ownership per child
    vvIkVaderVolEigendom = 34, // form 7: full ownership per child, 8 - 33
    vvIkVaderExtra = 35, // form 7: what a child receives above 30 within the bracket
    vvIkVaderRestPartner = 36, // form 7: what is left for the partner, E - children x 8
    vvBelastbaarKindOvl1 = 37, // 37..44: taxable acquisition of child 1..8 at the first death
    vvBelastingKindOvl1 = 45, // 45..52: tax of child 1..8 at the first death
    vvBelastingKindOvl2 = 61, // 61..68: tax of child 1..8 at the second death
    vvTariefKindOvl1 = 69, // 69..76: marginal rate of child 1..8 at the first death
    vvTariefKindOvl2 = 77, // 77..84: marginal rate of child 1..8 at the second death
    vvZesProcentRente = 85, // 6 % compound interest on the claim over the years between the deaths
    vvBovenmatigeRente = 86, // the claim interest above that
    vvPercentageMetOprenting = 153, // 26 as a percentage of the estate, times 100
    vvNalatenschapMetFictief = 154, // 2 + 4
};
static_assert(vvNalatenschapMetFictief == kFormFields);

// The field of child c (1..8) in a block of eight that starts at `first` (vvBelastingKindOvl1 and the like);
// RangeError for another child.
[[nodiscard]] inline int KindVeld(VormVeld first, int c)
{
    CheckRange("child", c, 1, kChildren);
    return first + c - 1;
}

/*
 * Checks the grid's cell contract: how a cell's item number follows from its column and row, with
 * an overflow error instead of wrapping; how a cell reference packs column, row and item number
 * into a message-shaped value and rejects out-of-range parts; which value types may be written
 * into a column of a given type, decided by storage kind; and that a grid error is caught as the
 * program's own error type.
 */
#include "base/VynErrors.h"
#include "base/wtAlgAll.h"
#include "gui/GridContract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::HasSubstr;

namespace {

TEST(GridContract, CellItemNumbersRowByRow)
{
    // The expected values match first item + row × columns + column: 40 + 1 × 3 + 2 = 45.
    EXPECT_EQ(CellItemNrHorz(0, 0, 3, 40), 40);
    EXPECT_EQ(CellItemNrHorz(2, 1, 3, 40), 45);
    // Row 2147483647 times 2 columns cannot fit in an int, so the call must throw instead of
    // wrapping to a wrong item.
    EXPECT_THROW((void)CellItemNrHorz(0, 2147483647, 2, 0), IntOverflowError);
}

TEST(GridContract, CellReferenceLaidOutLikeAMessage)
{
    const TGridCellRef ref = TGridCellRef::Make(7, 3, 255, 65535);
    EXPECT_EQ(ref.Msg, 0u);
    EXPECT_EQ(ref.WParam, 7);
    // Item number in the top 16 bits, row in the next 8, column in the low 8: 0xFFFF0000 | 0xFF00
    // | 0x03 = 0xFFFFFF03.
    EXPECT_EQ(ref.LParam, 0xFFFFFF03u);
    EXPECT_EQ(ref.Column(), 3);
    EXPECT_EQ(ref.Row(), 255);
    EXPECT_EQ(ref.ItemNr(), 65535);

    struct Case
    {
        int column;
        int row;
        int item;
        const char* what;
    };
    // Each case is one past its field's width (8 bits for column and row, 16 for the item number)
    // or negative, and the error text must name that field and value.
    const Case kCases[] = {
        {256, 0, 0, "column 256"}, {0, 256, 0, "row 256"}, {0, 0, 65536, "item number 65536"}, {-1, 0, 0, "column -1"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        try {
            (void)TGridCellRef::Make(TGridCellRef::kNoValidCell, c.column, c.row, c.item);
            ADD_FAILURE() << "no range error";
        } catch (const RangeError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.what));
        }
    }
}

TEST(GridContract, CellValueMustFitTheColumnByStorage)
{
    struct Case
    {
        TvalType record;
        TvalType column;
        bool fits;
    };
    // A record fits a column when their storage matches. A type with no storage fits nothing, as
    // valPerc_, which does not fit even its own column, shows.
    const Case kCases[] = {
        {val1KarStr, valJN, true},
        {val1KarStr, valTekst, false}, // a one-letter record only in its columns
        {valTekst, valPeriode, true},
        {valTekst, valJaarStr, true},
        {valTekstMetAcc, valDatumEE, true},
        {valTekst, valTekstMetAcc, true},
        {valTekst, valJN, false},
        {valTekst, valJaarInt, false},
        {valInt, valJaarInt, true},
        {valInt, valPosInt, true},
        {valInt, valInt64, false},
        {valExt, valPercExt, true},
        {valExt, valPosExt, true},
        {valExt, valInt, false},
        {valInt64, valPosInt64, true},
        {valInt64, valExt, false},
        // A record read from a cell goes back by its storage.
        {valJN, valJN, true},
        {valPosInt, valJaarInt, true},
        {valDatum, valDatum, true},
        {valPosInt, valExt, false},
        {valPerc_, valPerc_, false},
        {valExt, valPerc_, false},
        // The same rule serves the computed-value label.
        {val1KarStr, valJN, true},
        {valTekstMetAcc, valTekst, true},
        {valPosInt, valInt, true},
        {valPosInt64, valInt, false},
    };
    // Every value kind is its type's storage: KindOf is the one table behind the rule.
    static_assert(KindOf(valJaarStr) == TWaardeKind::Tekst && KindOf(valJaarInt) == TWaardeKind::Int32);
    static_assert(KindOf(valPercExt) == TWaardeKind::Extended && KindOf(valPosInt64) == TWaardeKind::Int64);
    static_assert(KindOf(valReal_) == TWaardeKind::None);
    for (const Case& c : kCases) {
        // The trace prints the enum numbers, since the types have no names at run time.
        SCOPED_TRACE(std::to_string(int(c.record)) + " into " + std::to_string(int(c.column)));
        EXPECT_EQ(ValueFitsType(c.record, c.column), c.fits);
    }
}

TEST(GridContract, GridErrorIsOneOfTheProgramsOwn)
{
    try {
        // Passes only if EGridFout derives from EVynFouten and keeps its text unchanged; otherwise
        // the exception escapes the catch.
        throw EGridFout("Type fout bij het brengen van waarden naar scherm.");
    } catch (const EVynFouten& e) {
        EXPECT_STREQ(e.what(), "Type fout bij het brengen van waarden naar scherm.");
    }
}

} // namespace

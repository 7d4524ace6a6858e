#pragma once

#include "base/ValType.h"

#include <array>
#include <string>
#include <string_view>

// Which characters a typed value may hold, the check of a finished entry and its Dutch messages. Texts are
// cp1252. Tested in tests/base/wtAlgAllCheck_test.cpp.

// The characters a value of each type may contain when it is typed; a field may declare its own instead.
// val1KarStr allows nothing: such a field must declare its own characters.
[[nodiscard]] std::string_view AllowedChars(TvalType type);

// Check codes: 0 accepted; 2..7 and 9 from CheckValueText; 1 (illegal character), 8 (outside the column's
// limits) and 10 (the form's extra validation) from the grid.
inline constexpr int kCheckOk = 0;
inline constexpr int kCheckIllegalChar = 1;
inline constexpr int kCheckBadDate = 2;
inline constexpr int kCheckBadPeriod = 3;
inline constexpr int kCheckNegative = 4;
inline constexpr int kCheckBadNumber = 5;
inline constexpr int kCheckPeriodReversed = 6;
inline constexpr int kCheckTooLarge = 7;
inline constexpr int kCheckOutOfLimits = 8;
inline constexpr int kCheckBadDateLong = 9;
inline constexpr int kCheckExtraValidation = 10;

// The message of each check code, line breaks CR LF.
extern const std::array<std::string_view, 11> CheckMessages;

// The 1-based position of the last character of `text` that is not allowed, 0 when all are. `ownAllowed` is
// the field's own set; empty means the type's set. A character without a cp1252 byte (kUnmappableByte) is never
// allowed, whatever the field declares.
[[nodiscard]] int FindIllegalChar(std::string_view text, std::string_view ownAllowed, TvalType type);

// Pasted text made acceptable for a field: numbers are parsed and written again (whole numbers rounded half to
// even, decimal types with `decimals` decimals); any other text keeps only its allowed characters, trimmed and
// cut to `width` plus room for decimals, sign and date separators. A character without a cp1252 byte is kept,
// so the field's check rejects the paste instead of storing something else.
[[nodiscard]] std::string NormalizeInputText(std::string_view text, std::string_view ownAllowed, TvalType type,
                                             int decimals, int width);

// The check code of an entry as the user left the field (0, 1, 2, 3, 4, 5, 6, 7 or 9). Integers outside the
// 32-bit range (valJaarInt, valPosInt, valInt) or the 64-bit range (valPosInt64, valInt64), beyond +-(2^n - 1),
// give 7, and so do decimal types (valPercExt, valPosExt, valExt) of more than 18 digits before the comma. A
// text holding a character without a cp1252 byte gives 1.
[[nodiscard]] int CheckValueText(std::string_view text, TvalType type);

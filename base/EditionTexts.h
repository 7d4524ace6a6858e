#pragma once

#include <string_view>

// The edition constants of the 2022 edition. Fixed at compile time, so they exist before anything runs.

// Pivot of two-digit years in ParseDateTimeStr.
inline constexpr int BaseYear = 2021;
inline constexpr std::string_view BaseYearText = "2021";
inline constexpr std::string_view EditionYearText = "2022";
inline constexpr std::string_view NextYearText = "2023";
inline constexpr std::string_view PreviousYearText = "2020";
// Two-digit forms of the year texts.
inline constexpr std::string_view PreviousYearShort = "20";
inline constexpr std::string_view BaseYearShort = "21";
inline constexpr std::string_view EditionYearShort = "22";
inline constexpr int EditionYear = 2022;
// The tax year whose fiscal parameters a case calculation uses.
inline constexpr int TaxYear = 2022;

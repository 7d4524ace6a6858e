#pragma once

#include <QString>

#include <string>
#include <string_view>

// The cp1252 edge between the program's texts and Qt's strings.
[[nodiscard]] QString QtFromCp1252(std::string_view text);
// A character without a cp1252 byte becomes kUnmappableByte (base/cp1252.h), never "?".
[[nodiscard]] std::string Cp1252FromQt(const QString& text);

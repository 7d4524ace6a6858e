#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Splits a text at a one-character delimiter: "a;;b" gives "a", "", "b"; "a;" gives only "a" (a trailing
// delimiter yields no empty token); the empty text gives the end at once. Tested in
// tests/base/StrTypesText_test.cpp.
class TcodeString
{
public:
    explicit TcodeString(char delimiter = ';') : m_delimiter(delimiter) {}

    // Stores the text and starts at its first character.
    void SetText(std::string_view text);

    // The next token; atEnd is set (and the token empty) once the text is used up. Callers loop until atEnd.
    [[nodiscard]] std::string NextToken(bool& atEnd);

    [[nodiscard]] char Delimiter() const { return m_delimiter; }
    void SetDelimiter(char delimiter) { m_delimiter = delimiter; }

private:
    std::string m_text;
    std::size_t m_pos = 1; // 1-based position of the next token
    char m_delimiter;
};

/*
 * Splits a stored text on each call, using a 1-based cursor that SetText resets to the first
 * character.
 */
#include "base/CodeString.h"

void TcodeString::SetText(std::string_view text)
{
    m_text = std::string(text);
    m_pos = 1;
}

std::string TcodeString::NextToken(bool& atEnd)
{
    // A trailing delimiter moves the cursor to size+1, so the next call ends at once without an
    // empty token.
    if (m_pos > m_text.size()) {
        atEnd = true;
        return {};
    }
    atEnd = false;
    const std::size_t start = m_pos - 1;
    const std::size_t delim = m_text.find(m_delimiter, start);
    if (delim == std::string::npos) {
        m_pos = m_text.size() + 1;
        return m_text.substr(start);
    }
    // The cursor skips the delimiter: in "a;b" the delimiter is at 1, m_pos becomes 3, and the
    // next token starts at index 2.
    m_pos = delim + 2;
    return m_text.substr(start, delim - start);
}

/*
 * NUL-terminated text helpers for standard streams, and TVynIOStream, an in-memory stream of
 * little-endian typed records. Writes go to the position, overwriting or growing the buffer. A
 * reader calls ReadHeader once to load the first record's type and length, then ReadData or
 * ReadString for each record, which consume its data and load the next header. m_end is set when a
 * header is incomplete or data is cut short and stays set until Seek.
 */
#include "base/VynIOStream.h"

#include "base/wtAlg32.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

std::string ReadNulString(std::istream& in)
{
    std::string text;
    char c = 0;
    while (in.get(c)) {
        if (c == '\0')
            return text;
        text += c;
    }
    // Bytes gathered before the stream ends without a NUL are thrown away.
    return {};
}

void WriteNulString(std::ostream& out, std::string_view text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\0');
}

bool ReadUntil(std::istream& in, char delimiter, int maxCount, std::string& text)
{
    text.clear();
    char c = 0;
    // A negative maxCount means no limit; a maxCount of 0 returns false without reading.
    for (int count = 0; maxCount < 0 || count < maxCount; ++count) {
        if (!in.get(c))
            return false;
        if (c == delimiter)
            return true;
        text += c;
    }
    return false;
}

void WriteText(std::ostream& out, std::string_view text)
{
    if (!text.empty())
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {

void putInt32(unsigned char* p, std::int32_t value)
{
    // Shifts give little-endian order whatever the host's; 258 is written as 02 01 00 00, and
    // negatives go through their uint32 bit pattern.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t getInt32(const unsigned char* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace

void TVynIOStream::write(const void* data, std::size_t count)
{
    // Writing before the end overwrites existing bytes; the buffer grows only when the write
    // passes the end.
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, data, count);
    m_pos += count;
}

std::size_t TVynIOStream::read(void* data, std::size_t count)
{
    // m_pos never passes the size, because Seek clamps and write and read stay within the buffer,
    // so this subtraction cannot wrap.
    const std::size_t n = std::min(count, m_data.size() - m_pos);
    std::memcpy(data, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void TVynIOStream::Seek(std::size_t position)
{
    m_pos = std::min(position, m_data.size());
    m_end = false;
}

bool TVynIOStream::WriteRecord(const void* data, std::int32_t length, std::int32_t type)
{
    try {
        // Type and length are set first, so the record being written becomes the current one.
        m_type = type;
        m_length = length;
        unsigned char header[8];
        putInt32(header, type);
        putInt32(header + 4, length);
        write(header, sizeof header);
        if (length > 0)
            write(data, static_cast<std::size_t>(length));
        return true;
    } catch (const std::exception& e) {
        // Exceptions thrown while writing, such as a failed allocation, are reported through
        // ShowErrorMessage and give false.
        ShowErrorMessage(e.what(), false);
        return false;
    }
}

bool TVynIOStream::WriteString(std::string_view text)
{
    std::string bytes(text);
    // The NUL counts in the length: "ab" is written as a record of length 3.
    bytes += '\0';
    return WriteRecord(bytes.data(), static_cast<std::int32_t>(bytes.size()), kStringRecord);
}

bool TVynIOStream::ReadHeader()
{
    m_type = 0;
    m_length = 0;
    // Once at end, no bytes are read until Seek clears the flag; type and length stay 0.
    if (m_end)
        return false;
    unsigned char header[8];
    if (read(header, sizeof header) != sizeof header) {
        m_end = true;
        return false;
    }
    m_type = getInt32(header);
    m_length = getInt32(header + 4);
    return true;
}

bool TVynIOStream::ReadData(std::string& buffer)
{
    bool ok = false;
    buffer.clear();
    // A zero or negative length reads nothing and gives false, yet still moves on to the next
    // header.
    if (m_length > 0) {
        // A length beyond the stream's end (a damaged stream) reads what is there, then fails.
        const std::size_t wanted = static_cast<std::size_t>(m_length);
        buffer.resize(std::min(wanted, m_data.size() - m_pos));
        const std::size_t got = read(buffer.data(), buffer.size());
        ok = got == wanted;
        if (!ok)
            m_end = true;
    }
    // Always moves on; after a cut record m_end is set, so this returns false and leaves type and
    // length 0.
    ReadHeader();
    return ok;
}

std::string TVynIOStream::ReadString()
{
    // Checks the header already loaded, so ReadHeader or an earlier ReadData must have run first.
    if (m_type != kStringRecord)
        throw EStreamError("Datatype in ReadString is geen string");
    std::string buffer;
    ReadData(buffer);
    const std::size_t nul = buffer.find('\0');
    // Gives the text up to the first NUL, or the whole data when it holds none.
    return nul == std::string::npos ? buffer : buffer.substr(0, nul);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

// Texts on a byte stream, and a memory stream of typed records. Tested in tests/base/VynIOStream_test.cpp.
// No part of the program reads or writes these streams yet; kept on purpose, built and tested, for the stored
// formats that use them.

// --- NUL-terminated texts on a stream ---

// The bytes up to the next NUL (consumed, not kept); the empty text when the stream ends first.
[[nodiscard]] std::string ReadNulString(std::istream& in);
// The text's bytes and a NUL.
void WriteNulString(std::ostream& out, std::string_view text);
// Reads bytes up to `delimiter` (consumed, not kept). True, with the bytes before it in `text`, when the
// delimiter came within `maxCount` bytes (-1: no limit); false at the end of the stream or when the count is
// reached.
[[nodiscard]] bool ReadUntil(std::istream& in, char delimiter, int maxCount, std::string& text);
// The text's bytes, nothing for the empty text.
void WriteText(std::ostream& out, std::string_view text);

// --- Typed-record stream ---

// A stream error: a record read as a text that is no text record.
class EStreamError final : public std::runtime_error
{
public:
    explicit EStreamError(const std::string& message) : std::runtime_error(message) {}
};

// A memory stream of records, little-endian: type (int32, 1 = text), data length L (int32), L data bytes; a text
// record holds the text and one NUL. Failures are reported through the error routine and give false.
class TVynIOStream
{
public:
    static constexpr std::int32_t kStringRecord = 1;

    TVynIOStream() = default;
    explicit TVynIOStream(std::string bytes) : m_data(std::move(bytes)) {}

    // Writes one record at the position; it becomes the current record.
    bool WriteRecord(const void* data, std::int32_t length, std::int32_t type);
    // A text record: the text and a NUL.
    bool WriteString(std::string_view text);

    // Reads the next record's type and length; false (and at end) when fewer than 8 bytes are left.
    bool ReadHeader();
    // Reads the current record's data into `buffer` and then the next header. False for a record without data
    // or one cut short (the stream is then at its end).
    bool ReadData(std::string& buffer);
    // The current record's text, up to its NUL. Throws EStreamError "Datatype in ReadString is geen string"
    // when the current record is no text record.
    [[nodiscard]] std::string ReadString();

    [[nodiscard]] std::int32_t CurrentType() const { return m_type; }
    [[nodiscard]] std::int32_t CurrentLength() const { return m_length; }
    [[nodiscard]] bool AtEnd() const { return m_end; }

    [[nodiscard]] const std::string& Bytes() const { return m_data; }
    [[nodiscard]] std::size_t Position() const { return m_pos; }
    // Moves to a byte position (clamped to the size) and clears the end flag.
    void Seek(std::size_t position);

private:
    void write(const void* data, std::size_t count);
    std::size_t read(void* data, std::size_t count);

    std::string m_data;
    std::size_t m_pos = 0;
    std::int32_t m_type = 0;
    std::int32_t m_length = 0;
    bool m_end = false;
};

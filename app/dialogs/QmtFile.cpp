/*
 * Reads a link file as one forward stream of typed values, each opened by a type byte that decides
 * how many bytes follow and how they are decoded. ValueReader holds the only state, a position
 * into the bytes, and every read goes through Take, which throws Malformed when too few bytes are
 * left, so a short or lying file stops at its first bad value. ParseQmt reads the values in a
 * fixed order, keeps the fields it needs, reads and drops the rest, and turns Malformed into a
 * result code.
 */
#include "app/dialogs/QmtFile.h"

#include "base/cp1252.h"

#include <algorithm>
#include <cstring>

namespace {

// Thrown by every failed read and caught only in ParseQmt; it carries nothing because every
// failure gives the same result.
struct Malformed
{};

// Reads the typed values of a link file; every read checks the bytes that are left.
class ValueReader
{
public:
    explicit ValueReader(std::string_view bytes) : m_bytes(bytes) {}

    std::string String()
    {
        // The type byte picks the string form: 6 has a one-byte length, 12 a four-byte length in
        // bytes, 18 a four-byte count of UTF-16 units, and 20 a four-byte length of UTF-8 bytes
        // that are converted to cp1252.
        switch (Byte()) {
        case 6:
            return Raw(Byte());
        case 12:
            return Raw(Length(1));
        case 18:
            return Wide(Length(2));
        case 20:
            return utf8ToCp1252(Raw(Length(1)));
        default:
            throw Malformed{};
        }
    }

    std::int32_t Integer()
    {
        // Types 2, 3 and 4 carry 1, 2 and 4 little-endian bytes; the casts sign-extend, so the
        // byte 0xFF under type 2 reads as -1.
        switch (Byte()) {
        case 2:
            return static_cast<std::int8_t>(Byte());
        case 3:
            return static_cast<std::int16_t>(Little(2));
        case 4:
            return static_cast<std::int32_t>(Little(4));
        default:
            throw Malformed{};
        }
    }

    // A date: a double of days, or an integer read as a number; not kept.
    void Date()
    {
        // The date is only skipped, but its type byte still fixes how many bytes to pass: 8 for
        // types 17 and 19, otherwise the sizes of the integer types.
        switch (Byte()) {
        case 17:
        case 19:
            (void)Take(8);
            return;
        case 2:
            (void)Take(1);
            return;
        case 3:
            (void)Take(2);
            return;
        case 4:
            (void)Take(4);
            return;
        default:
            throw Malformed{};
        }
    }

    // Type byte 9 is true; any other type byte is false and has no payload.
    bool Boolean() { return Byte() == 9; }

    // A count of items that each take at least one byte: never more than the bytes left.
    std::size_t Count()
    {
        const std::int32_t n = Integer();
        if (n < 0)
            throw Malformed{};
        // Left() bounds the count, so a file cannot make a caller loop or grow a vector past the
        // bytes it holds: a count of 1000 with 20 bytes left is refused.
        if (static_cast<std::size_t>(n) > Left())
            throw Malformed{};
        return static_cast<std::size_t>(n);
    }

private:
    [[nodiscard]] std::size_t Left() const { return m_bytes.size() - m_pos; }

    std::string_view Take(std::size_t n)
    {
        if (n > Left())
            throw Malformed{};
        const std::string_view part = m_bytes.substr(m_pos, n);
        m_pos += n;
        return part;
    }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)[0]); }

    std::uint32_t Little(std::size_t size)
    {
        const std::string_view part = Take(size);
        std::uint32_t value = 0;
        // Built from the last byte back to the first, so the first byte ends up lowest: the bytes
        // 34 12 give 0x1234.
        for (std::size_t i = size; i-- > 0;)
            value = (value << 8) | static_cast<std::uint8_t>(part[i]);
        return value;
    }

    // A 4-byte length of `unit`-byte items, checked against the bytes left.
    std::size_t Length(std::size_t unit)
    {
        const std::uint32_t n = Little(4);
        // Dividing Left() instead of multiplying n keeps the check from overflowing; with 5 bytes
        // left and unit 2, at most 2 units pass.
        if (n > Left() / unit)
            throw Malformed{};
        return n;
    }

    std::string Raw(std::size_t n) { return std::string(Take(n)); }

    std::string Wide(std::size_t units)
    {
        const std::string_view part = Take(units * 2);
        std::string out;
        out.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            char32_t c = static_cast<std::uint8_t>(part[2 * i]) | (static_cast<std::uint8_t>(part[2 * i + 1]) << 8);
            // A high surrogate followed by a low one becomes one code point, e.g. D83D DE00 gives
            // 0x1F600; a lone or final high surrogate goes on to unicodeToCp1252 as it is.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
                const char32_t low =
                    static_cast<std::uint8_t>(part[2 * i + 2]) | (static_cast<std::uint8_t>(part[2 * i + 3]) << 8);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            out.push_back(unicodeToCp1252(c));
        }
        return out;
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

std::vector<std::string> Strings(ValueReader& r)
{
    const std::size_t n = r.Count();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < n; ++i)
        texts.push_back(r.String());
    return texts;
}

} // namespace

QmtReadResult ParseQmt(std::string_view bytes, QmtLinkData& out)
{
    // Cleared first and assigned only after the last read, so every early return leaves `out`
    // empty.
    out = QmtLinkData{};
    if (bytes.size() > kMaxQmtFileSize)
        return QmtReadResult::Malformed;
    QmtLinkData link;
    try {
        ValueReader r(bytes);
        if (r.String() != "QMT2")
            return QmtReadResult::NoSignature;
        link.LauncherKey = r.String();
        r.Date();
        link.AlmanacCode = r.String();
        // The code names the almanac's files and keys: letters and digits only, so it never leads to another folder.
        if (!std::all_of(link.AlmanacCode.begin(), link.AlmanacCode.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            }))
            return QmtReadResult::Malformed;
        link.Title = r.String();
        link.SpareText = r.String();
        link.TopicIdPrefix = r.String();
        // These three strings, and the two integers after the colour, are read only to stay in
        // step with the stream.
        for (int i = 0; i < 3; ++i)
            (void)r.String();
        link.Colour = r.Integer();
        (void)r.Integer();
        (void)r.Integer();
        link.ProgramCodes = Strings(r);
        const std::size_t topics = r.Count();
        for (std::size_t i = 0; i < topics; ++i) {
            TQmtRecord topic;
            topic.Position = static_cast<int>(i);
            topic.Flag = r.Boolean();
            topic.Title = r.String();
            topic.SubTitle = r.String();
            topic.TopicId = r.String();
            topic.ViewerQuery = r.String();
            topic.LauncherTopic = r.String();
            topic.PageKeys = Strings(r);
            link.Topics.push_back(std::move(topic));
        }
    } catch (const Malformed&) {
        return QmtReadResult::Malformed;
    }
    out = std::move(link);
    return QmtReadResult::Ok;
}

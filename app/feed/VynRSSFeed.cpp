/*
 * Turns downloaded feed bytes into items. FeedTextFromBytes chooses the decoding, readRawItems
 * walks rss/channel/item with QXmlStreamReader, and ParseFeed converts each raw item to cp1252,
 * applies the keyword filter, keeps the highest announced version and formats the date.
 * FeedOutcomeOf reduces a parsed list to the callback's code and title. A file-static string holds
 * the program-wide announced version, which RecordAnnouncedVersion raises and IsNewestVersion
 * compares against.
 */
#include "app/feed/VynRSSFeed.h"

#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "platform/QtText.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <charconv>

namespace {

// A feed holds a few dozen items; this bounds the work a hostile one can cause.
constexpr std::size_t kMaxFeedItems = 10000;

// Delphi's Copy: 1-based, clipped to the text.
std::string_view copyOf(std::string_view text, std::size_t pos1, std::size_t count)
{
    // A start of 0 or past the end gives empty, and substr clips the count at the end:
    // copyOf("abc", 2, 5) gives "bc".
    if (pos1 < 1 || pos1 > text.size())
        return {};
    return text.substr(pos1 - 1, count);
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The encoding attribute of a leading XML declaration, lower-cased; empty without one.
std::string declaredEncoding(const QByteArray& text)
{
    // The declaration is only seen at the very start, which holds because FeedTextFromBytes drops
    // the bytes before the first "<".
    if (!text.startsWith("<?xml"))
        return {};
    const qsizetype end = text.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray decl = text.left(end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    // 8 is the length of "encoding"; blanks, tabs and "=" are skipped in any order, so `encoding =
    // 'UTF-8'` gives "utf-8".
    qsizetype i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '=' || decl[i] == '\t'))
        ++i;
    // An unquoted value counts as no declaration, so the caller falls back to UTF-8 or cp1252.
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return {};
    const char quote = decl[i];
    const qsizetype close = decl.indexOf(quote, i + 1);
    if (close < 0)
        return {};
    return lowerAscii(decl.mid(i + 1, close - i - 1).toStdString());
}

QString decodeWith(const QByteArray& text, QStringConverter::Encoding encoding, bool* ok)
{
    // Stateless keeps no state between calls; hasError then reports any invalid sequence in this
    // one input.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString out = decoder.decode(text);
    *ok = !decoder.hasError();
    return out;
}

struct RawItem
{
    QString title, link, keywordCode, pubDate;
    // The flags tell an absent element from an empty one; ParseFeed requires title and link to be
    // present.
    bool hasTitle = false, hasLink = false, hasKeywordCode = false, hasPubDate = false;
};

QString lowerName(const QXmlStreamReader& xml) { return xml.name().toString().toLower(); }

void readItem(QXmlStreamReader& xml, RawItem& item)
{
    while (xml.readNextStartElement()) {
        const QString name = lowerName(xml);
        // Only the first element of each name is kept; later duplicates are skipped. Text of
        // nested elements is joined into the value.
        auto take = [&](QString& text, bool& has) {
            if (has) {
                xml.skipCurrentElement();
                return;
            }
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            has = true;
        };
        if (name == u"title")
            take(item.title, item.hasTitle);
        else if (name == u"link")
            take(item.link, item.hasLink);
        else if (name == u"trefwoordcode")
            take(item.keywordCode, item.hasKeywordCode);
        else if (name == u"pubdate")
            take(item.pubDate, item.hasPubDate);
        else
            xml.skipCurrentElement();
    }
}

// Reads the whole document; false when it is no well-formed XML or holds a DTD.
bool readRawItems(const QString& text, std::vector<RawItem>& items)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        // Scans to the root element; a DTD before it refuses the whole document.
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return false;
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    // A root not named "rss" yields no items, yet the result is still true when the document is
    // well-formed.
    if (xml.tokenType() == QXmlStreamReader::StartElement && lowerName(xml) == u"rss") {
        bool channelDone = false;
        while (xml.readNextStartElement()) {
            // Only the first channel is read; later channels and any other elements are skipped.
            if (channelDone || lowerName(xml) != u"channel") {
                xml.skipCurrentElement();
                continue;
            }
            channelDone = true;
            while (xml.readNextStartElement()) {
                // Items beyond kMaxFeedItems are skipped, not stored, but the reader still checks
                // them for well-formedness.
                if (lowerName(xml) != u"item" || items.size() >= kMaxFeedItems) {
                    xml.skipCurrentElement();
                    continue;
                }
                items.emplace_back();
                readItem(xml, items.back());
            }
        }
    }
    // The rest is drained so that a DTD or syntax error after the channel still fails the
    // document.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::DTD)
            return false;
    if (xml.hasError()) {
        // A malformed document yields no items at all, even those read before the error.
        items.clear();
        return false;
    }
    return true;
}

std::string s_announcedVersion;

} // namespace

QString FeedTextFromBytes(const QByteArray& bytes)
{
    // Text without any "<" gives an empty text, which ParseFeed treats as no feed.
    const qsizetype start = bytes.indexOf('<');
    if (start < 0)
        return {};
    QByteArray text = bytes.mid(start);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    const std::string encoding = declaredEncoding(text);
    bool ok = true;
    if (encoding.empty()) {
        // Without a declaration, bytes that are not valid UTF-8 are read again as cp1252.
        QString utf8 = decodeWith(text, QStringConverter::Utf8, &ok);
        return ok ? utf8 : QtFromCp1252(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    if (encoding == "utf-8" || encoding == "utf8")
        return decodeWith(text, QStringConverter::Utf8, &ok);
    // ASCII is decoded as cp1252, which agrees with it on every ASCII byte.
    if (encoding == "windows-1252" || encoding == "cp1252" || encoding == "us-ascii" || encoding == "ascii")
        return QtFromCp1252(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1")
        return QString::fromLatin1(text);
    // Other names go to Qt's codec lookup; an unknown name gives an empty text.
    QStringDecoder decoder(encoding.c_str(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return {};
    return decoder.decode(text);
}

bool FeedFilterMatches(std::string_view filter, std::string_view title, bool hasKeywordCode,
                       std::string_view keywordCode)
{
    if (filter.empty() || filter == "Alles")
        return true;
    std::size_t pos = 0;
    // The `<=` visits the segment after the last ";"; "a;;b" gives "a", "" and "b", and the empty
    // keyword is skipped.
    while (pos <= filter.size()) {
        std::size_t end = filter.find(';', pos);
        if (end == std::string_view::npos)
            end = filter.size();
        const std::string_view keyword = filter.substr(pos, end - pos);
        if (!keyword.empty() && (KeyOccursIn(keyword, title) || (hasKeywordCode && KeyOccursIn(keyword, keywordCode))))
            return true;
        pos = end + 1;
    }
    return false;
}

std::string AnnouncedVersionIn(std::string_view title, std::string_view programName)
{
    const std::string program = LowerCaseAscii(Trim(programName));
    const std::string text = LowerCaseAscii(Trim(title));
    if (program.empty() || text.rfind("update ", 0) != 0)
        return {};
    const std::size_t at = text.find(program);
    // Requires the program at 1-based position 12 or later. "update 5.2.10 prog" has the program
    // at index 14, so copyOf(text, 8, 6) gives "5.2.10", and the loop keeps its digits and dots.
    if (at == std::string::npos || at + 1 < 12)
        return {};
    std::string version;
    for (char c : copyOf(text, 8, at - 8))
        if (c == '.' || (c >= '0' && c <= '9'))
            version += c;
    return version;
}

TRSSParseResult ParseFeed(const QByteArray& bytes, std::string_view filter, std::string_view programName)
{
    TRSSParseResult result;
    const QString text = FeedTextFromBytes(bytes);
    if (text.isEmpty())
        return result;
    std::vector<RawItem> raw;
    if (!readRawItems(text, raw))
        return result;
    for (const RawItem& r : raw) {
        // An item without title or link ends the parse with complete still false; the items
        // converted before it are returned.
        if (!r.hasTitle || !r.hasLink)
            return result;
        TRSSData item;
        item.title = Cp1252FromQt(r.title);
        item.link = Cp1252FromQt(r.link);
        item.matchesFilter = FeedFilterMatches(filter, item.title, r.hasKeywordCode, Cp1252FromQt(r.keywordCode));
        const std::string version = AnnouncedVersionIn(item.title, programName);
        // The highest version by CompareVersions wins, whatever the item order.
        if (!version.empty() &&
            (result.announcedVersion.empty() || CompareVersions(version, result.announcedVersion) > 0))
            result.announcedVersion = version;
        if (r.hasPubDate)
            item.date = FormatRssDate(Cp1252FromQt(r.pubDate));
        result.items.push_back(std::move(item));
    }
    result.complete = true;
    return result;
}

std::string FormatRssDate(std::string_view text)
{
    if (text.size() <= 10) {
        // For "05-03-2022" the digits at positions 4 and 5 give month 3. Digits that do not parse
        // completely give 0, and a negative number such as "-1" gives the empty name.
        const std::string_view digits = copyOf(text, 4, 2);
        int month = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), month);
        if (ec != std::errc() || end != digits.data() + digits.size())
            month = 0;
        const std::string_view name =
            month >= 0 && month <= 13 ? MonthNames[static_cast<std::size_t>(month)].substr(0, 3) : std::string_view();
        return std::string(copyOf(text, 1, 2)) + " " + std::string(name) + " " + std::string(copyOf(text, 7, 4));
    }
    static constexpr std::string_view kDays[][2] = {{"Sun", "Zo"}, {"Mon", "Ma"}, {"Tue", "Di"}, {"Wed", "Wo"},
                                                    {"Thu", "Do"}, {"Fri", "Vr"}, {"Sat", "Za"}};
    static constexpr std::string_view kMonths[][2] = {{"Mar", "Maa"}, {"May", "Mei"}, {"Oct", "Okt"}};
    // An unknown day abbreviation stays as it is.
    std::string day(copyOf(text, 1, 3));
    for (const auto& d : kDays)
        if (day == d[0])
            day = d[1];
    // From "Sat, 05 Mar 2022 10:30:00 +0100", position 6 gives "05 Mar 2022" and position 18 gives
    // "10:30". Only Mar, May and Oct are renamed; the other months already read the same in Dutch.
    std::string date(copyOf(text, 6, 11));
    for (const auto& m : kMonths)
        if (copyOf(date, 4, 3) == m[0])
            date.replace(3, 3, m[1]);
    return day + " " + date + " " + std::string(copyOf(text, 18, 5));
}

TRSSOutcome FeedOutcomeOf(const std::vector<TRSSData>& items, bool onlyNew, std::string_view lastTitle)
{
    TRSSOutcome outcome;
    outcome.title = std::string(lastTitle);
    if (items.empty())
        return outcome;
    // The code is set before any filter check, so a list whose items all fail the filter still
    // gives 2 or 3 with the last seen title.
    outcome.code = onlyNew ? rssNewItem : rssItems;
    for (const TRSSData& item : items) {
        if (!item.matchesFilter)
            continue;
        // An unchanged first matching title means nothing new, so the only-new check reports 0.
        if (outcome.code == rssNewItem && item.title == lastTitle)
            outcome.code = rssNothing;
        outcome.title = item.title;
        // Only the first matching item counts.
        break;
    }
    return outcome;
}

bool IsWebLink(std::string_view link)
{
    const std::string lower = lowerAscii(link);
    std::size_t rest = 0;
    if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else
        return false;
    if (rest >= link.size() || link[rest] == '/')
        return false;
    // The whole link is checked, scheme included; any byte up to the space, and DEL, refuses it.
    for (char c : link)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F')
            return false;
    return true;
}

const std::string& AnnouncedVersion() { return s_announcedVersion; }

void RecordAnnouncedVersion(std::string_view version)
{
    if (version.empty())
        return;
    if (s_announcedVersion.empty() || CompareVersions(version, s_announcedVersion) > 0)
        s_announcedVersion = std::string(version);
}

void ResetAnnouncedVersion() { s_announcedVersion.clear(); }

bool IsNewestVersion(std::string_view version)
{
    // Equal versions count as newest, since only a strictly higher announcement returns false.
    return s_announcedVersion.empty() || CompareVersions(s_announcedVersion, version) <= 0;
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The almanac link file (".qmt"): one stream of typed values read from byte 0, naming which almanac topics
// belong to which page of the programs the almanac serves. Link files come from the almanac's installation, a
// folder the user can write, so every length and count is checked against the bytes that are left.

// One topic. The page keys run parallel to the link's program codes (page key i belongs to program code i).
struct TQmtRecord
{
    int Position = 0; // 0-based, in file order
    bool Flag = false;
    std::string Title;
    std::string SubTitle;
    std::string TopicId;
    std::string ViewerQuery;
    std::string LauncherTopic;
    std::vector<std::string> PageKeys;
};

// What a link file holds (texts in cp1252).
struct QmtLinkData
{
    std::string LauncherKey;
    std::string AlmanacCode;
    std::string Title;
    std::string SpareText;
    std::string TopicIdPrefix;
    std::int32_t Colour = 0;
    std::vector<std::string> ProgramCodes;
    std::vector<TQmtRecord> Topics;
};

enum class QmtReadResult {
    Ok,
    NoSignature, // the first value is not the string "QMT2": a link without topics
    Malformed, // a value of an unexpected type, a length or count past the end, or a file that ends early
};

// Link files above this size are refused as malformed.
inline constexpr std::size_t kMaxQmtFileSize = 16u * 1024u * 1024u;

// Reads a whole link file. On anything but Ok, `out` is left empty.
[[nodiscard]] QmtReadResult ParseQmt(std::string_view bytes, QmtLinkData& out);

/*
 * Tests the stream helpers. NUL-terminated strings and delimited reads work on standard streams.
 * TVynIOStream stores each record as a four-byte type, a four-byte length and the payload, and its
 * header must be read before the payload. The last test checks that a length larger than the bytes
 * left stops at the end of the data.
 */
#include "base/VynIOStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace std::string_literals;

TEST(NulStrings, WriteAndReadBack)
{
    std::stringstream stream;
    WriteNulString(stream, "Personalia");
    WriteNulString(stream, "");
    WriteText(stream, "rest");
    EXPECT_EQ(stream.str(), "Personalia\0\0rest"s);
    EXPECT_EQ(ReadNulString(stream), "Personalia");
    EXPECT_EQ(ReadNulString(stream), "");
    // At the end of the stream the read gives "" without failing.
    EXPECT_EQ(ReadNulString(stream), ""); // the stream ends before a NUL
}

TEST(NulStrings, ReadUntilWithinCount)
{
    std::istringstream in("ab;cdef;g");
    std::string text;
    EXPECT_TRUE(ReadUntil(in, ';', -1, text));
    EXPECT_EQ(text, "ab");
    // The three characters read before the count ran out are used up, so the next read starts at
    // "f".
    EXPECT_FALSE(ReadUntil(in, ';', 3, text)); // the count is reached first
    EXPECT_TRUE(ReadUntil(in, ';', 5, text));
    EXPECT_EQ(text, "f");
    EXPECT_FALSE(ReadUntil(in, ';', -1, text)); // the stream ends first
}

TEST(TVynIOStream, RecordLayoutAndRoundTrip)
{
    TVynIOStream stream;
    ASSERT_TRUE(stream.WriteString("ab"));
    const std::int32_t number = 0x01020304;
    ASSERT_TRUE(stream.WriteRecord(&number, 4, 7));
    // Type 1 and length 3 are stored as four little-endian bytes each, and the string payload
    // includes its NUL. The record with type 7 holds the four bytes of number as they are in
    // memory.
    EXPECT_EQ(stream.Bytes(), "\x01\0\0\0\x03\0\0\0ab\0\x07\0\0\0\x04\0\0\0\x04\x03\x02\x01"s);

    stream.Seek(0);
    ASSERT_TRUE(stream.ReadHeader());
    EXPECT_EQ(stream.CurrentType(), 1);
    EXPECT_EQ(stream.CurrentLength(), 3);
    EXPECT_EQ(stream.ReadString(), "ab");
    // ReadString read the next header.
    EXPECT_EQ(stream.CurrentType(), 7);
    try {
        (void)stream.ReadString();
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Datatype in ReadString is geen string");
    }
    std::string data;
    EXPECT_TRUE(stream.ReadData(data));
    EXPECT_EQ(data, "\x04\x03\x02\x01");
    EXPECT_TRUE(stream.AtEnd());
    // With no bytes left, no header can be read.
    EXPECT_FALSE(stream.ReadHeader());
}

TEST(TVynIOStream, DamagedLengthFailsWithoutReadingPastTheEnd)
{
    // The length field claims far more bytes than the three that follow.
    TVynIOStream stream("\x01\0\0\0\xFF\xFF\xFF\x7F"
                        "abc"s);
    ASSERT_TRUE(stream.ReadHeader());
    std::string data;
    EXPECT_FALSE(stream.ReadData(data));
    // The bytes that were there are still handed out, even though ReadData reports failure.
    EXPECT_EQ(data, "abc");
    EXPECT_TRUE(stream.AtEnd());
}

} // namespace

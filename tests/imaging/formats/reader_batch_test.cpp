/*
 * Checks the two message forms of a reader batch: the text line that asks for a file and the
 * binary answer with status and length.
 */
#include "formats/reader_batch.h"

#include <gtest/gtest.h>

namespace {

TEST(ReaderBatch, ARequestGoesThereAndBack)
{
    const TReaderRequest sent {32, "svg", "/icons/a b/edit-cut.svg"};
    const std::optional<std::string> line = EncodeReaderRequest(sent);
    ASSERT_TRUE(line.has_value());
    // The name comes last and runs to the line end, so its space needs no escaping.
    EXPECT_EQ(*line, "32 svg /icons/a b/edit-cut.svg\n");
    TReaderRequest read;
    ASSERT_TRUE(ParseReaderRequest(*line, read));
    EXPECT_EQ(read.iconSize, 32);
    EXPECT_EQ(read.format, "svg");
    EXPECT_EQ(read.file, sent.file);
}

TEST(ReaderBatch, WhatALineCannotCarryIsNoRequest)
{
    // A name with a line break is read by a reader of its own instead.
    EXPECT_FALSE(EncodeReaderRequest({32, "svg", "a\nb.svg"}).has_value());
    EXPECT_FALSE(EncodeReaderRequest({32, "svg", "a\rb.svg"}).has_value());
    struct TCase {
        const char* line;
        const char* why;
    };
    // Each line lacks or spoils one part; two spaces in a row leave the format empty.
    const TCase cases[] = {
        {"32 svg a.svg", "no line end: cut short"},  {"32 svg\n", "no name"},      {"x svg a.svg\n", "no size"},
        {"0 svg a.svg\n", "no picture is 0 pixels"}, {"32  a.svg\n", "no format"}, {"", "nothing"},
    };
    for (const TCase& c : cases) {
        TReaderRequest request;
        EXPECT_FALSE(ParseReaderRequest(c.line, request)) << c.why;
    }
}

TEST(ReaderBatch, AnAnswerSaysItsStatusAndLength)
{
    const std::vector<std::uint8_t> answer = EncodeReaderAnswer({kReaderNotValid, {'n', 'o'}});
    // Ends the test if the size is wrong, so that the header and answer[8] are in range.
    ASSERT_EQ(answer.size(), kReaderAnswerHeaderBytes + 2);
    std::uint32_t status = 0, length = 0;
    DecodeReaderAnswerHeader(answer, status, length);
    EXPECT_EQ(status, kReaderNotValid);
    // The length counts the two body bytes without the header.
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(answer[8], 'n');
}

}  // namespace

// The input's encoding is decided as the bytes arrive: a pipe that brings
// them one at a time, splitting the byte-order mark, the first non-ASCII
// character and every later one, gives the same records as the whole file.
#include "batch/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform_test_support.h"

namespace vorkelan::batch {
namespace {

const std::string kData = std::string(VORKELAN_TEST_DATA) + "/cli/";

using vorkelan::testing::readBytes;

struct Read {
    std::vector<CsvReader::Record> records;
    std::int64_t bytesConsumed = 0;
};

// Reads input through a pipe that holds `piece` bytes more before each read.
Read readInPieces(const std::string& input, std::size_t piece, InputEncoding encoding)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::size_t sent = 0;
    const auto feed = [&] {
        if (sent == input.size()) {
            if (fds[1] >= 0) ::close(fds[1]);
            fds[1] = -1;
            return;
        }
        const std::size_t n = std::min(piece, input.size() - sent);
        EXPECT_EQ(::write(fds[1], input.data() + sent, n), static_cast<ssize_t>(n));
        sent += n;
    };
    Read read;
    {
        CsvReader reader(fds[0], feed, 1 << 16, encoding);
        CsvReader::Record rec;
        while (reader.Next(rec)) read.records.push_back(rec);
        EXPECT_EQ(reader.Error(), 0);
        read.bytesConsumed = reader.BytesConsumed();
    }
    ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
    return read;
}

void expectSameRecords(const std::vector<CsvReader::Record>& got, const std::vector<CsvReader::Record>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].line, want[i].line);
        EXPECT_EQ(got[i].fields, want[i].fields);
        EXPECT_EQ(got[i].fault, want[i].fault);
        EXPECT_EQ(got[i].faultText, want[i].faultText);
    }
}

TEST(BatchEncoding, DecidedAsTheBytesArrive)
{
    const std::string utf8 = readBytes(kData + "cp932.utf8.csv");
    const std::string cp932 = readBytes(kData + "cp932.csv");
    const Read whole = readInPieces(utf8, utf8.size(), InputEncoding::Auto);
    ASSERT_EQ(whole.records.size(), 4u);
    EXPECT_EQ(whole.records[1].fields[0], "35度39分31.04秒");
    for (const std::size_t piece : {1, 2, 3, 5}) {
        SCOPED_TRACE(piece);
        expectSameRecords(readInPieces(utf8, piece, InputEncoding::Auto).records, whole.records);
        expectSameRecords(readInPieces("\xEF\xBB\xBF" + utf8, piece, InputEncoding::Auto).records, whole.records);
        const Read converted = readInPieces(cp932, piece, InputEncoding::Auto);
        expectSameRecords(converted.records, whole.records);
        EXPECT_EQ(converted.bytesConsumed, static_cast<std::int64_t>(cp932.size()));
        expectSameRecords(readInPieces(cp932, piece, InputEncoding::Cp932).records, whole.records);
    }
}

// A bad sequence split over two reads is one bad sequence, in the record
// where it starts; the text around it reads as before.
TEST(BatchEncoding, InvalidSequencesSplitOverReads)
{
    const std::string input = "# \xE6\x9D\xB1\n1,2\n3\xE6\x9D" "4,5\n6,7\n";
    for (const std::size_t piece : {1, 2, 100}) {
        SCOPED_TRACE(piece);
        const Read read = readInPieces(input, piece, InputEncoding::Auto);
        ASSERT_EQ(read.records.size(), 3u);
        EXPECT_EQ(read.records[0].fields[1], "2");
        EXPECT_EQ(read.records[1].fault, CsvReader::Fault::InvalidText);
        EXPECT_EQ(read.records[1].faultText,
                  "bytes \\xe6\\x9d are not valid UTF-8 (the encoding of the first non-ASCII text, on line 1)");
        EXPECT_EQ(read.records[1].line, 3);
        EXPECT_EQ(read.records[2].fields[0], "6");
        EXPECT_EQ(read.records[2].fault, CsvReader::Fault::None);
    }
}

}  // namespace
}  // namespace vorkelan::batch

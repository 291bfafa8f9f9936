#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tableengine/sql/tests/SqlTestSupport.h"
#include "tableengine/storage/BufferRoutines.h"

namespace qvt::test {
namespace {

// A parameter record of 32-bit integers, one after another.
struct TIntParams {
  std::vector<TFieldDescriptor> Descriptors;
  std::vector<std::uint8_t> Record;

  explicit TIntParams(const std::vector<std::optional<std::int32_t>>& values) {
    for (const auto& value : values) {
      TFieldDescriptor d;
      d.SetDataType(dtInteger);
      d.SetStoredSize(4);
      d.SetOffset(static_cast<std::uint16_t>(Record.size()));
      Descriptors.push_back(d);
      Record.push_back(value ? 1 : 0);
      std::uint8_t bytes[4];
      WriteUInt32LE(bytes, static_cast<std::uint32_t>(value.value_or(77)));
      Record.insert(Record.end(), bytes, bytes + 4);
    }
  }
};

void ExecuteWith(TQueryStatement& statement, const TIntParams& params) {
  TDataCursor* result = nullptr;
  std::string plan;
  statement.Execute(result, static_cast<std::uint16_t>(params.Descriptors.size()), plan, false,
                    params.Record.data(), static_cast<std::uint32_t>(params.Record.size()),
                    params.Descriptors.data());
}

std::int32_t IntOf(const TExpToken& token) { return static_cast<std::int32_t>(ReadUInt32LE(token.Value)); }

TEST_F(SqlJoinTest, ParametersLeftUnboundAreNull) {
  TQueryStatement& statement = Prepared("SELECT * FROM a WHERE id = ? OR id = ? OR id = ?");
  ASSERT_EQ(statement.Params().size(), 3u);
  ExecuteWith(statement, TIntParams({1, 2}));
  EXPECT_FALSE(statement.Params()[0]->IsNull);
  EXPECT_EQ(IntOf(*statement.Params()[1]), 2);
  EXPECT_TRUE(statement.Params()[2]->IsNull);
  ExecuteWith(statement, TIntParams({1, 2, 3}));
  EXPECT_EQ(IntOf(*statement.Params()[2]), 3);
  EXPECT_FALSE(statement.Params()[2]->IsNull);
  // A later execution with fewer values does not keep the earlier ones.
  ExecuteWith(statement, TIntParams({3}));
  EXPECT_EQ(IntOf(*statement.Params()[0]), 3);
  EXPECT_TRUE(statement.Params()[1]->IsNull);
  EXPECT_TRUE(statement.Params()[2]->IsNull);
  EXPECT_EQ(Combinations(statement), (TRows{"3:three"}));
  // A value whose presence byte is 0 is NULL whatever its bytes.
  ExecuteWith(statement, TIntParams({std::nullopt, 2, std::nullopt}));
  EXPECT_TRUE(statement.Params()[0]->IsNull);
  EXPECT_EQ(Combinations(statement), (TRows{"2:two"}));
}

TEST_F(SqlTest, MemoAndBlobParameters) {
  TQueryStatement& statement = Parsed("SELECT * FROM t WHERE a = ? OR b = ?");
  const char text[] = "hello";
  std::vector<std::uint8_t> record(2 * (1 + 4 + sizeof(const char*)), 0);
  std::vector<TFieldDescriptor> descriptors(2);
  for (int i = 0; i < 2; ++i) {
    const std::size_t offset = static_cast<std::size_t>(i) * (1 + 4 + sizeof(const char*));
    descriptors[i].SetDataType(dtBlob);
    descriptors[i].SetSubType(i == 0 ? stMemo : 0);
    descriptors[i].SetOffset(static_cast<std::uint16_t>(offset));
    record[offset] = 1;
    WriteUInt32LE(&record[offset + 1], 5);
    const char* pointer = text;
    std::memcpy(&record[offset + 5], &pointer, sizeof pointer);
  }
  statement.SetParams(2, descriptors.data(), record.data(), static_cast<std::uint32_t>(record.size()));
  const TExpToken& memo = *statement.Params()[0];
  EXPECT_EQ(memo.DataSize, 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memo.Value), 6), std::string("hello\0", 6));
  const TExpToken& blob = *statement.Params()[1];
  EXPECT_EQ(blob.DataSize, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.Value), 5), "hello");
}

TEST_F(SqlTest, ParameterOutsideItsRecordIsRefused) {
  TQueryStatement& statement = Parsed("SELECT * FROM t WHERE a = ?");
  TIntParams params({5});
  // The record is one byte shorter than the value needs.
  TRaisedError error = CatchError([&] { statement.SetParams(1, params.Descriptors.data(), params.Record.data(), 4); });
  EXPECT_EQ(error.Code, 11950);
  EXPECT_EQ(error.Message, "Parameter 1 lies outside the parameter record");
  params.Descriptors[0].SetOffset(200);
  error = CatchError([&] { statement.SetParams(1, params.Descriptors.data(), params.Record.data(), 5); });
  EXPECT_EQ(error.Code, 11950);
  EXPECT_EQ(CatchError([&] { statement.SetParams(0, nullptr, nullptr, 0); }).Code, 0);
  EXPECT_TRUE(statement.Params()[0]->IsNull);
}

}  // namespace
}  // namespace qvt::test

/*
 * Checks custom SQL functions from their declaration, through the fixed-layout blocks handed to
 * the engine, to calls made from a running query. Declarations are collected freely, and missing
 * types or too many parameters are reported when ToDescriptors builds the blocks. With a live
 * engine the order matters: declare while it is inactive, activate it, then query, since active
 * declarations refuse changes. One callback serves all functions and tells them apart by name.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "tableengine/sql/LORNEXFunctions.h"
#include "tableengine/sql/LORNEXParams.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

TEST(CustomFunctions, DeclarationsInTheEngineForm) {
  struct TCase {
    TFieldType type;
    std::uint8_t engineType, subType;
  };
  const TCase cases[] = {{ftMemo, dtBlob, stMemo},       {ftString, dtString, 0},
                         {ftGraphic, dtBlob, stGraphic}, {ftFmtMemo, dtBlob, stMemo},
                         {ftFixedChar, dtString, stFixedChar}, {ftAutoInc, dtInteger, stAutoInc},
                         {ftCurrency, dtFloat, stCurrency},    {ftDateTime, dtTimestamp, 0}};
  TLORNEXFunctions functions;
  for (const TCase& c : cases) {
    TLORNEXFunction& f = functions.Add(QStringLiteral("F%1").arg(functions.Count()), c.type);
    // The first parameter repeats the result type, so the same type and subtype pair must appear
    // twice in the block, once for the result and once for the parameter.
    f.Params().Add(c.type);
    f.Params().Add(ftInteger);
  }
  functions.Add(QStringLiteral("NoParams"), ftBoolean);
  std::vector<TFunctionDescriptor> blocks;
  // Eight cases plus NoParams make nine blocks, in the order of declaration.
  ASSERT_EQ(functions.ToDescriptors(blocks), 9);
  ASSERT_EQ(blocks.size(), 9u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const TFunctionDescriptor& b = blocks[i];
    // Byte 0 holds the name's length and the name starts at byte 1. With room for 128 characters,
    // the result type lands at 129 and its subtype at 130. Byte 131 counts the parameters, and
    // from 132 on each takes a type and subtype pair, so the second one begins at 134.
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1]), 2), "F" + std::to_string(i));
    EXPECT_EQ(b[129], cases[i].engineType);
    EXPECT_EQ(b[130], cases[i].subType);
    EXPECT_EQ(b[131], 2);
    EXPECT_EQ(b[132], cases[i].engineType);
    EXPECT_EQ(b[133], cases[i].subType);
    EXPECT_EQ(b[134], dtInteger);
  }
  const TFunctionDescriptor& none = blocks[8];
  EXPECT_EQ(none[129], dtBoolean);
  EXPECT_EQ(none[131], 0);
  // Unused parameter slots have to be zero and must not hold leftover bytes.
  for (std::size_t at = 132; at < none.size(); ++at) EXPECT_EQ(none[at], 0) << at;

  // A long name is cut to 128 bytes.
  TLORNEXFunctions longName;
  longName.Add(QString(200, QLatin1Char('n')), ftInteger);
  // The same vector is passed again; its first block now has to describe longName, not F0.
  longName.ToDescriptors(blocks);
  EXPECT_EQ(blocks[0][0], 128);
}

// Add accepts incomplete declarations, so they can be finished step by step; the checks come with
// ToDescriptors, and each message names the function at fault.
TEST(CustomFunctions, TypesWithoutAnEngineTypeAreRefusedOnlyWhenTheEngineAsks) {
  TLORNEXFunctions functions;
  TLORNEXFunction& f = functions.Add(QStringLiteral("Later"));
  EXPECT_EQ(f.ResultType(), ftUnknown);
  std::vector<TFunctionDescriptor> blocks;
  EXPECT_EQ(DatabaseErrorOf([&] { functions.ToDescriptors(blocks); }),
            QStringLiteral("No function result type for function 'Later'"));
  f.SetResultType(ftInteger);
  f.Params().Add(ftString);
  // ftCursor can be added but cannot be passed to the engine, so the next conversion fails until
  // the type is replaced.
  f.Params().Add(ftCursor);
  EXPECT_EQ(DatabaseErrorOf([&] { functions.ToDescriptors(blocks); }),
            QStringLiteral("Function parameter data type missing for function 'Later'"));
  f.Params()[1].SetDataType(ftFloat);
  while (f.Params().Count() < TLORNEXFunctions::kMaxParams) f.Params().Add(ftInteger);
  // Exactly kMaxParams parameters are still accepted, and the next one is too many.
  EXPECT_EQ(functions.ToDescriptors(blocks), 1);
  f.Params().Add(ftInteger);
  EXPECT_EQ(DatabaseErrorOf([&] { functions.ToDescriptors(blocks); }),
            QStringLiteral("Too many parameters for function 'Later'"));
}

TEST(CustomFunctions, NamesIgnoreCaseAndCopiesAreWhole) {
  TLORNEXFunctions functions;
  TLORNEXFunction& first = functions.Add(QStringLiteral("Calc"), ftInteger);
  TLORNEXFunction& second = functions.Add(QStringLiteral("CALC"), ftFloat);
  EXPECT_EQ(&functions.FunctionByName(QStringLiteral("calc")), &first);
  // Two functions may share a name, but a lookup by name yields the earlier one. Both FunctionRef
  // and the index operator go through the name, so functions[1] is Calc until CALC is renamed.
  // Item, used on the copy below, addresses the slot itself.
  EXPECT_EQ(&second.FunctionRef(), &first);
  EXPECT_EQ(&functions[1], &first);
  second.SetName(QStringLiteral("Other"));
  EXPECT_EQ(&functions[1], &second);
  EXPECT_EQ(DatabaseErrorOf([&] { functions.FunctionByName(QStringLiteral("none")); }),
            QStringLiteral("Function 'none' not found"));
  first.Params().Add(ftString);
  TLORNEXFunctions copy;
  // The copy has to carry the parameters along with names and result types.
  copy.Assign(functions);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Item(0).Name(), QStringLiteral("Calc"));
  EXPECT_EQ(copy.Item(0).Params().Count(), 1);
  EXPECT_EQ(copy.Item(0).Params()[0].DataType(), ftString);
  EXPECT_EQ(copy.Item(1).ResultType(), ftFloat);
}

class CustomFunctionSqlTest : public OpenMembersTest {};

TEST_F(CustomFunctionSqlTest, DeclaredFunctionsAreCalledFromSqlAndFixedWhileActive) {
  // The engine must be inactive while functions are declared, so the table is closed and the
  // engine stopped first.
  fTable->Close();
  fEngine->SetActive(false);
  TLORNEXFunction& twice = fEngine->Functions().Add(QStringLiteral("Twice"), ftInteger);
  twice.Params().Add(ftInteger);
  TLORNEXFunction& tag = fEngine->Functions().Add(QStringLiteral("Tag"), ftString);
  tag.Params().Add(ftString);
  tag.Params().Add(ftInteger);
  QStringList calls;
  fEngine->SetOnCustomFunction([&](TLORNEXEngine*, const QString& name, TLORNEXParams& params, QVariant& result) {
    calls.append(name);
    // The statement spells the functions "twice", "Twice" and "TAG", so the handler compares
    // without regard to case.
    if (name.compare(QStringLiteral("Twice"), Qt::CaseInsensitive) == 0)
      result = params[0].Value().toInt() * 2;
    else
      result = params[0].Value().toString() + QLatin1Char('#') + params[1].Value().toString();
  });
  fEngine->SetActive(true);

  // Declarations are fixed while the engine runs; a stored form being read may still set them.
  EXPECT_EQ(DatabaseErrorOf([&] { twice.SetResultType(ftFloat); }),
            QStringLiteral("Cannot perform this operation when the engine is active"));
  EXPECT_EQ(DatabaseErrorOf([&] { twice.Params()[0].SetDataType(ftFloat); }),
            QStringLiteral("Cannot perform this operation when the engine is active"));
  EXPECT_EQ(DatabaseErrorOf([&] { tag.SetName(QStringLiteral("Label")); }),
            QStringLiteral("Cannot perform this operation when the engine is active"));
  fEngine->BeginLoading();
  // The name is set to the value it already has: the setter is exercised, and the query below
  // still finds Tag.
  EXPECT_EQ(DatabaseErrorOf([&] { tag.SetName(QStringLiteral("Tag")); }), QString());
  fEngine->EndLoading();

  TLORNEXQuery query;
  query.SetDatabaseName(FolderName());
  // Twice(ID) > 6 keeps IDs 4 and 5, with 8 and 10. Dee's group 30 then becomes 60 and Eve's 20
  // becomes 40, while TAG joins name and ID to "Dee#4" and "Eve#5".
  query.SetSQLText(QStringLiteral("SELECT ID, twice(Grp) AS T, TAG(Name, ID) AS N FROM Members "
                                  "WHERE Twice(ID) > 6 ORDER BY ID"));
  query.Open();
  QStringList rows;
  for (query.First(); !query.Eof(); query.Next())
    rows.append(query.FieldByName(QStringLiteral("ID"))->AsString() + QLatin1Char(' ') +
                query.FieldByName(QStringLiteral("T"))->AsString() + QLatin1Char(' ') +
                query.FieldByName(QStringLiteral("N"))->AsString());
  EXPECT_EQ(rows, (QStringList{QStringLiteral("4 60 Dee#4"), QStringLiteral("5 40 Eve#5")}));
  // The number of calls is left open, because how often an expression is evaluated is up to the
  // engine.
  EXPECT_FALSE(calls.isEmpty());
  query.Close();
  // The handler captures the local list by reference, so it is detached before that list goes out
  // of scope.
  fEngine->SetOnCustomFunction(nullptr);
}

}  // namespace
}  // namespace qvt::test

/*
 * Checks how an engine turns an error code and its details into an exception, a message text and a
 * name. Tests raise through Raised, which hands the caught exception back as a value, and then
 * compare it with what the engine itself remembers. That memory matters: GetErrorMessage takes
 * just a code and fills its template from the details of the latest raise, so the raise has to
 * come first. Native and socket codes set on the engine beforehand travel into the next exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"
#include "tableengine/storage/LORNEXEngineError.h"

namespace {

// Builds details with just the table name set, the one placeholder many of the messages need.
TEngineErrorDetails Table(const std::string& name) {
  TEngineErrorDetails details;
  details.TableName = name;
  return details;
}

// Catches by reference but returns a copy, so the exception can be examined after the handler has
// ended. If RaiseError came back normally, the logic_error would fail the test instead of letting
// it run on without a value.
ELORNEXEngineError Raised(TDataEngine& engine, std::uint16_t code, const TEngineErrorDetails& details) {
  try {
    engine.RaiseError(code, details);
  } catch (const ELORNEXEngineError& e) {
    return e;
  }
  throw std::logic_error("RaiseError returned");
}

TEST(EngineErrors, RaiseFillsTheTextFromTheTemplate) {
  TDataEngine engine;
  ELORNEXEngineError e = Raised(engine, LORNEX_TABLEOPEN, Table("members"));
  EXPECT_EQ(e.ErrorCode(), 10031);
  EXPECT_STREQ(e.what(), "LORNEX Engine Error # 10031 The table 'members' is already in use");
  EXPECT_EQ(e.Details().TableName, "members");
  EXPECT_EQ(e.Details().Code, 10031);
}

TEST(EngineErrors, MessagesFillEveryKindOfPlaceholderInOrder) {
  struct Case {
    std::uint16_t code;
    TEngineErrorDetails details;
    const char* message;
  };
  TEngineErrorDetails sql;
  sql.MessageText = "Expected FROM";
  sql.LineNumber = 3;
  sql.ColumnNumber = 14;
  TEngineErrorDetails index;
  index.FieldName = "Email";
  index.IndexName = "ByMail";
  index.TableName = "members";
  TEngineErrorDetails import = Table("groups");
  import.MessageText = "bad line";
  import.LineNumber = 7;
  import.ColumnNumber = 2;
  TEngineErrorDetails filter = sql;
  filter.TableName = "members";
  // The last three rows share one text: a code that is not in the table, the zero code, and a code
  // whose name exists but which has no message of its own.
  const Case cases[] = {
      {LORNEX_SQLPARSE, sql, "SQL parsing error - Expected FROM at line 3, column 14"},
      {LORNEX_INVALIDIDXDESC, index,
       "Invalid field number 'Email' specified in the index 'ByMail' for the table 'members'"},
      {LORNEX_IMPORTERROR, import, "An error occurred during the import into the table 'groups' - bad line"},
      {LORNEX_INVALIDFILTER, filter,
       "Filter error for the table 'members' - Expected FROM at line 3, column 14"},
      {LORNEX_COMPRESS, {}, "Error compressing data"},
      {12345, Table("x"), "An unknown error occurred"},
      {LORNEX_NONE, {}, "An unknown error occurred"},
      {LORNEX_REMOTECALLBACK, {}, "An unknown error occurred"},
  };
  TDataEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ELORNEXEngineError e = Raised(engine, c.code, c.details);
    // GetErrorMessage receives no details, so the names in its text can only come from the raise
    // just above. Swapping the two lines would read the details of the previous case.
    EXPECT_EQ(engine.GetErrorMessage(c.code), c.message);
    EXPECT_EQ(e.Message(), "LORNEX Engine Error # " + std::to_string(c.code) + " " + c.message);
  }
}

TEST(EngineErrors, NamesComeFromTheTable) {
  TDataEngine engine;
  EXPECT_EQ(engine.GetErrorName(10031), "LORNEX_TABLEOPEN");
  EXPECT_EQ(engine.GetErrorName(0), "LORNEX_NONE");
  EXPECT_EQ(engine.GetErrorName(11308), "LORNEX_REMOTEINVREQUEST");
  // A code without a name gives an empty string, not an error.
  EXPECT_EQ(engine.GetErrorName(12345), "");
  EXPECT_EQ(engine.GetErrorName(11300), "");  // a server code without a name
}

TEST(EngineErrors, TheNativeErrorIsConsumedByOneRaise) {
  TDataEngine engine;
  // Both codes are set by hand, as a failed system call would leave them. The first raise moves
  // them into its details and clears them, so the second raise of the same error reports 0 for
  // both and cannot show a stale cause.
  engine.LastNativeError = LORNEX_OSENOENT;
  engine.LastSocketError = 99;
  ELORNEXEngineError first = Raised(engine, LORNEX_OSENOENT, Table("qvt_main.dat"));
  EXPECT_EQ(first.Details().OSCode, 11010);
  EXPECT_EQ(first.Details().SocketCode, 99);
  EXPECT_EQ(engine.LastNativeError, 0);
  ELORNEXEngineError second = Raised(engine, LORNEX_OSENOENT, Table("qvt_main.dat"));
  EXPECT_EQ(second.Details().OSCode, 0);
  EXPECT_EQ(second.Details().SocketCode, 0);

  // Set again because the first raise cleared it.
  engine.LastNativeError = 11047;
  ELORNEXEngineError unknown = Raised(engine, LORNEX_OSUNKNOWN, Table("t"));
  EXPECT_EQ(unknown.Message(),
            "LORNEX Engine Error # 11047 An unknown operating system error 11047 occurred with the "
            "table or backup file 't'");
}

TEST(EngineErrors, LongMessagesAreCutTo254Bytes) {
  TDataEngine engine;
  // The full text would be 11 + 250 + 19 = 280 bytes, so the cut at 254 falls inside the name and
  // leaves 243 of its letters.
  std::string name(250, 'n');
  Raised(engine, LORNEX_TABLEOPEN, Table(name));
  std::string message = engine.GetErrorMessage(LORNEX_TABLEOPEN);
  EXPECT_EQ(message.size(), 254u);
  EXPECT_EQ(message, ("The table '" + name + "' is already in use").substr(0, 254));

  // Names longer than a short string are cut to 255 bytes in the record, and
  // a cut never splits a UTF-8 sequence.
  std::string accented;
  for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";  // 400 bytes
  ELORNEXEngineError e = Raised(engine, LORNEX_TABLEOPEN, Table(accented));
  // 255 bytes would end on the first half of the 128th pair, so the cut steps back to 127 whole
  // pairs.
  EXPECT_EQ(e.Details().TableName.size(), 254u);
  message = engine.GetErrorMessage(LORNEX_TABLEOPEN);
  // After the 11 bytes, 243 are left for the name. 121 pairs take 242 of them, and the odd byte is
  // dropped: 11 + 242 = 253.
  EXPECT_EQ(message.size(), 253u);  // "The table '" is 11 bytes, then whole pairs
}

TEST(EngineErrors, CodesOfOtherExceptionsAreUnknownOSErrors) {
  TDataEngine engine;
  ELORNEXEngineError e = Raised(engine, LORNEX_KEYVIOL, {});
  EXPECT_EQ(GetEngineErrorCode(e), 9729);
  EXPECT_EQ(GetEngineErrorCode(std::runtime_error("x")), 11047);
  EXPECT_EQ(GetEngineErrorCode(EBaseException("y")), 11047);
}

TEST(EngineErrors, RaiseEngineErrorReadsTheProcessEngine) {
  TDataEngine engine;
  engine.Activate("x.lck");
  // SetDataEngine returns the engine that was installed before. It is kept so that it can be put
  // back, since the local engine is destroyed when the test ends.
  TDataEngine* const processEngine = SetDataEngine(&engine);
  // This raise serves to leave the name 'groups' in the engine's details; the exception itself is
  // dropped.
  try {
    engine.RaiseError(LORNEX_TABLEEXISTS, Table("groups"));
  } catch (const ELORNEXEngineError&) {
  }
  try {
    // Called with a code alone, so the table name in the text proves that the details came from
    // the installed engine. ADD_FAILURE is reached if the call returns.
    RaiseEngineError(LORNEX_TABLEEXISTS);
    ADD_FAILURE();
  } catch (const ELORNEXEngineError& e) {
    EXPECT_STREQ(e.what(), "LORNEX Engine Error # 13060 The table 'groups' already exists");
  }
  // Has to run before the local engine goes out of scope, or later tests would reach a destroyed
  // object through the process-wide pointer.
  SetDataEngine(processEngine);
  EXPECT_NE(GetDataEngine(), &engine);
}

}  // namespace

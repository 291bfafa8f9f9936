/*
 * Exercises the handlers a program can set on the engine: record triggers, error events,
 * compression, text index filters and custom functions. The EngineEvents tests set a handler on
 * fEngine, change People records through a cursor or a table component, and then compare the
 * stored names with what the handler saw or did. The EngineHooks tests call the matching core
 * function directly, on an engine they get from GetEngine and end with ShutdownEngine. Most
 * handlers capture locals of the test by reference, so those locals have to live as long as
 * operations can still fire the handler.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "tableengine/cursor/CursorTypes.h"
#include "tableengine/sql/LORNEXParams.h"
#include "tableengine/sql/LORNEXRecord.h"
#include "tableengine/sql/LORNEXRecordDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/tests/ComponentTestSupport.h"
#include "tableengine/storage/CompressionRoutines.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/DataSession.h"
#include "tableengine/storage/FieldDescriptor.h"

namespace qvt::test {
namespace {

// Works on the inherited fCursor, fEngine and fDatabase. Rename drives an update from outside,
// while SetName is for use inside a trigger, on the record object the engine passes in.
class EngineEvents : public PeopleTest {
protected:
  // Changes the Name of the current (first) record.
  void Rename(const std::string& name) {
    // The first record is found by a read from the beginning, then read again with true, which
    // takes the record lock, and only then changed in the buffer. An ASSERT that fails here ends
    // Rename only, not the test that called it.
    std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
    fCursor->SetToBegin();
    ASSERT_EQ(fCursor->GetNextRecord(record.data()), 0);
    ASSERT_EQ(fCursor->GetCurrentRecord(record.data(), true), 0);
    SetText(*fCursor, record, 2, name);
    try {
      // This is the call that fires the update trigger and the error event, so an exception from
      // either comes out here. It is rethrown after the lock is dropped, which lets the caller
      // check the error and then go on using fCursor.
      fCursor->ModifyRecord(record.data());
    } catch (...) {
      fCursor->CancelRecord();  // as a dataset does: the record lock goes
      throw;
    }
  }
  static void SetName(TLORNEXRecord* record, const char* name) {
    record->DataSet().FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromLatin1(name));
  }
};

// The before-insert handler gets the record while its fields can still be set, so "typed" is seen
// first and "changed" is what reaches the table. The after-insert handler then reads "changed",
// which shows that it runs on the stored values.
TEST_F(EngineEvents, ABeforeInsertTriggerChangesTheRecordThatIsStored) {
  TLORNEXSession* seenSession = nullptr;
  TLORNEXDatabase* seenDatabase = nullptr;
  QString seenTable;
  QString afterName;
  fEngine->SetBeforeInsertTrigger([&](TLORNEXEngine*, TLORNEXSession* s, TLORNEXDatabase* d, const QString& table,
                                     TLORNEXRecord* record) {
    seenSession = s;
    seenDatabase = d;
    seenTable = table;
    EXPECT_EQ(record->DataSet().FieldByName(QStringLiteral("Name"))->AsString(), "typed");
    SetName(record, "changed");
  });
  fEngine->SetAfterInsertTrigger([&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                    TLORNEXRecord* record) {
    // By now the insert is done: the record is no longer in an editing state, unlike the one a
    // before-insert trigger or an update error handler gets.
    EXPECT_FALSE(record->IsEditing());
    afterName = record->DataSet().FieldByName(QStringLiteral("Name"))->AsString();
  });
  Append(*fCursor, 1, "typed");
  EXPECT_EQ(Names(*fCursor), (std::vector<std::string>{"changed"}));
  EXPECT_EQ(afterName, "changed");
  EXPECT_EQ(seenSession, GetDefaultSession());
  EXPECT_EQ(seenDatabase, fDatabase);
  EXPECT_EQ(seenTable, "People");
}

// Handlers are swapped between inserts, so each list entry tells which ones were set at that
// moment. Record 1 and record 5 leave no entry, record 2 only "after:one", record 3 both in the
// order before and after, and record 4 only "before:three".
TEST_F(EngineEvents, TriggersFireFromWhenTheyAreSetUntilTheyAreCleared) {
  std::vector<std::string> fired;
  const auto note = [&](const char* kind) {
    // The returned handler copies the pointer kind, which is sound because note is called with
    // string literals. Capturing kind by reference would leave it dangling once note returns.
    return [&fired, kind](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&, TLORNEXRecord* record) {
      fired.push_back(kind + record->DataSet().FieldByName(QStringLiteral("Name"))->AsString().toStdString());
    };
  };
  Append(*fCursor, 1, "none");
  fEngine->SetAfterInsertTrigger(note("after:"));
  Append(*fCursor, 2, "one");
  fEngine->SetBeforeInsertTrigger(note("before:"));
  Append(*fCursor, 3, "two");
  fEngine->SetAfterInsertTrigger(nullptr);
  Append(*fCursor, 4, "three");
  fEngine->SetBeforeInsertTrigger(nullptr);
  Append(*fCursor, 5, "four");
  EXPECT_EQ(fired, (std::vector<std::string>{"after:one", "before:two", "after:two", "before:three"}));
  EXPECT_FALSE(fEngine->BeforeInsertTrigger());
  // All five inserts are stored, whether or not a trigger was set.
  EXPECT_EQ(Names(*fCursor).size(), 5u);
}

// After Post the table component must show the stored record, not its own edit buffer, because a
// trigger may have changed the record through another cursor in between.
TEST_F(EngineEvents, APostShowsTheRecordAsAnAfterInsertTriggerLeftIt) {
  // Row: in a transaction or not, an after-insert trigger that renames the
  // new record through another cursor, or none.
  struct TCase {
    bool transaction;
    bool renaming;
  };
  // Each round starts and ends with an empty People table. Rename works on the first record, so a
  // row left over from an earlier round could be renamed in place of the new one.
  for (const TCase c : {TCase{true, true}, TCase{true, false}, TCase{false, true}, TCase{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "transaction " << c.transaction << " renaming " << c.renaming);
    TLORNEXTable table;
    table.SetDatabaseName(QStringLiteral("TestDB"));
    table.SetTableName(QStringLiteral("People"));
    table.Open();
    if (c.renaming)
      fEngine->SetAfterInsertTrigger([this](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                            TLORNEXRecord*) { Rename("renamed"); });
    if (c.transaction) fDatabase->StartTransaction();
    // With renaming set, the order is: Post stores "typed", the trigger renames the row to
    // "renamed" through fCursor, and the table then shows "renamed" with ID still 7.
    table.Append();
    table.FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
    table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("typed"));
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID"))->AsInteger(), 7);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Name"))->AsString(), c.renaming ? "renamed" : "typed");
    // The record shown is the current one: an edit of it goes through.
    table.Edit();
    table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("edited"));
    table.Post();
    // The second Post is an update, so the after-insert trigger does not fire again and "edited"
    // stays.
    EXPECT_EQ(Names(*fCursor), std::vector<std::string>{"edited"});
    if (c.transaction) fDatabase->Commit(true);
    // The engine outlives the round, so without this the next round, which may expect "typed",
    // would still run the renaming trigger.
    fEngine->SetAfterInsertTrigger(nullptr);
    table.Delete();
    table.Close();
  }
}

// The session, directory and cursor are made on the core alone, yet a trigger still receives a
// session and a database component. Their Core() must be the very objects opened here, and the
// database is named after the directory, "Raw".
TEST_F(EngineEvents, TriggersReachACoreDirectoryWithoutComponents) {
  TDataSession* raw = fEngine->Core().CreateSession();
  TDataDirectory* directory = raw->OpenDataDirectory("Raw", Folder(), false, false);
  TDataCursor* cursor = OpenCursor(directory);
  TLORNEXDatabase* seen = nullptr;
  fEngine->SetBeforeUpdateTrigger([&](TLORNEXEngine*, TLORNEXSession* s, TLORNEXDatabase* d, const QString&,
                                     TLORNEXRecord* record) {
    seen = d;
    EXPECT_EQ(s->Core(), raw);
    SetName(record, "by trigger");
  });
  Append(*cursor, 1, "a");
  std::vector<std::uint8_t> record = cursor->NewRecordBuffer();
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  // The buffer is written back as it was read, still holding "a". The new name can therefore come
  // only from the trigger.
  cursor->ModifyRecord(record.data());
  EXPECT_EQ(Names(*cursor), (std::vector<std::string>{"by trigger"}));
  // An ASSERT rather than an EXPECT, because the next lines dereference seen, which stays null if
  // the trigger never ran.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Core(), directory);
  EXPECT_EQ(seen->DatabaseName(), "Raw");
  delete cursor;
  fEngine->FreeRecordObject(cursor);
}

// A standard exception from a trigger is wrapped: the code becomes LORNEX_TRIGGERERROR and the
// message names the table and keeps the original text, here "no". An error that already carries an
// engine code, such as LORNEX_MINVALERR, keeps that code. In the first case the stored name is
// checked to be still "a".
TEST_F(EngineEvents, AnOrdinaryFailureOfATriggerBecomesTheTriggerError) {
  Append(*fCursor, 1, "a");
  fEngine->SetBeforeUpdateTrigger([](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                    TLORNEXRecord*) { throw std::runtime_error("no"); });
  try {
    Rename("b");
    ADD_FAILURE() << "no error";
  } catch (const ELORNEXEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), LORNEX_TRIGGERERROR);
    EXPECT_NE(std::string(e.what()).find("An error occurred during a trigger on the table 'People' - no"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Names(*fCursor), (std::vector<std::string>{"a"}));
  // An engine error of the handler passes unchanged.
  fEngine->SetBeforeUpdateTrigger([this](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                        TLORNEXRecord*) { fEngine->Core().RaiseError(LORNEX_MINVALERR); });
  EXPECT_EQ(EngineCodeOf([&] { Rename("c"); }), LORNEX_MINVALERR);
}

// The first attempt throws in the trigger, the error handler answers daRetry, and the engine runs
// the whole update again, trigger included. The second attempt passes, hence two trigger calls,
// one error and "b" stored.
TEST_F(EngineEvents, ARetryAnswerRepeatsTheUpdateWithItsTrigger) {
  Append(*fCursor, 1, "a");
  int triggers = 0;
  fEngine->SetBeforeUpdateTrigger([&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                     TLORNEXRecord*) {
    if (++triggers == 1) throw std::runtime_error("busy");
  });
  int errors = 0;
  fEngine->OnUpdateError = [&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString& table,
                               TLORNEXRecord* record, const std::exception& e, TDataAction& action) {
    ++errors;
    EXPECT_EQ(table, "People");
    // The record is still being edited when the error handler runs, and the error it receives is
    // already the wrapped one, not the runtime_error thrown by the trigger.
    EXPECT_TRUE(record->IsEditing());
    EXPECT_EQ(GetEngineErrorCode(e), LORNEX_TRIGGERERROR);
    action = daRetry;
  };
  Rename("b");
  EXPECT_EQ(triggers, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Names(*fCursor), (std::vector<std::string>{"b"}));
}

// Guards against an endless loop when a handler answers daRetry every time. Once the allowance is
// used up, the last error goes to the caller although the handler asked for another try.
TEST_F(EngineEvents, AHandlerThatAlwaysRetriesIsStoppedAfterTheCap) {
  Append(*fCursor, 1, "a");
  int triggers = 0;
  fEngine->SetBeforeUpdateTrigger([&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                     TLORNEXRecord*) {
    ++triggers;
    throw std::runtime_error("locked");
  });
  int errors = 0;
  fEngine->OnUpdateError = [&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&, TLORNEXRecord*,
                               const std::exception&, TDataAction& action) {
    ++errors;
    action = daRetry;
  };
  EXPECT_EQ(EngineCodeOf([&] { Rename("b"); }), LORNEX_TRIGGERERROR);
  // One first attempt plus kMaxErrorRetries repeats, each failing once, gives kMaxErrorRetries + 1
  // calls of both the trigger and the error handler.
  EXPECT_EQ(errors, TLORNEXEngine::kMaxErrorRetries + 1);
  EXPECT_EQ(triggers, TLORNEXEngine::kMaxErrorRetries + 1);
  // The next operation has its own allowance.
  errors = 0;
  EXPECT_EQ(EngineCodeOf([&] { Rename("c"); }), LORNEX_TRIGGERERROR);
  EXPECT_EQ(errors, TLORNEXEngine::kMaxErrorRetries + 1);
  EXPECT_EQ(Names(*fCursor), (std::vector<std::string>{"a"}));
}

// A second record with ID 1 breaks the key. With daAbort the caller gets EAbortOperation in place
// of the key error; with the handler cleared, the same insert reports LORNEX_KEYVIOL. Neither
// attempt adds a record.
TEST_F(EngineEvents, AnAbortAnswerEndsTheInsertSilently) {
  Append(*fCursor, 1, "a");
  fEngine->OnInsertError = [](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&, TLORNEXRecord*,
                              const std::exception&, TDataAction& action) { action = daAbort; };
  EXPECT_THROW(Append(*fCursor, 1, "duplicate"), EAbortOperation);
  fEngine->OnInsertError = nullptr;
  EXPECT_EQ(EngineCodeOf([&] { Append(*fCursor, 1, "duplicate"); }), LORNEX_KEYVIOL);
  EXPECT_EQ(Names(*fCursor), (std::vector<std::string>{"a"}));
}

// The trigger runs before the row is gone, so its field values can still be read, for example to
// log them or to clean up related data.
TEST_F(EngineEvents, ADeleteTriggerSeesTheRecordBeingDeleted) {
  Append(*fCursor, 1, "gone");
  QString seen;
  fEngine->SetBeforeDeleteTrigger([&](TLORNEXEngine*, TLORNEXSession*, TLORNEXDatabase*, const QString&,
                                     TLORNEXRecord* record) {
    seen = record->DataSet().FieldByName(QStringLiteral("Name"))->AsString();
  });
  std::vector<std::uint8_t> record = fCursor->NewRecordBuffer();
  fCursor->SetToBegin();
  ASSERT_EQ(fCursor->GetNextRecord(record.data()), 0);
  fCursor->DeleteRecord(record.data());
  EXPECT_EQ(seen, "gone");
  EXPECT_TRUE(Names(*fCursor).empty());
}

// Covers four states in turn: a handler that replaces the packing, one that throws, none at all,
// and a handler for unpacking only. Setting a handler replaces the previous one, and nullptr
// brings zlib back.
TEST(EngineHooks, ACompressionHandlerReplacesZlibUntilCleared) {
  TLORNEXEngine* engine = GetEngine();
  const std::string text(200, 'x');
  engine->SetOnCompress([](TLORNEXEngine*, const void*, int, std::uint8_t level, QByteArray& out) {
    // The level is added as one digit, so level 3 gives "packed3" and proves that the argument
    // reached the handler unchanged.
    out = QByteArray("packed") + char('0' + level);
  });
  TByteBuffer packed = engine->Core().CompressBuffer(text.data(), text.size(), 3);
  EXPECT_EQ(std::string(packed.begin(), packed.end()), "packed3");
  engine->SetOnCompress([](TLORNEXEngine*, const void*, int, std::uint8_t, QByteArray&) {
    throw std::runtime_error("bad");
  });
  // An ordinary exception from the handler surfaces as the engine error LORNEX_COMPRESS, much as
  // trigger exceptions are wrapped.
  EXPECT_EQ(EngineCodeOf([&] { engine->Core().CompressBuffer(text.data(), text.size(), 3); }), LORNEX_COMPRESS);
  engine->SetOnCompress(nullptr);
  packed = engine->Core().CompressBuffer(text.data(), text.size(), 6);
  // 200 equal characters shrink well under zlib, so a smaller result shows that real compression
  // took place; the round trip below confirms the contents.
  EXPECT_LT(packed.size(), text.size());
  const TByteBuffer back = engine->Core().DecompressBuffer(packed.data(), packed.size());
  EXPECT_EQ(std::string(back.begin(), back.end()), text);
  // This handler ignores its input, so "plain" can come only from the handler and not from
  // unpacking the data.
  engine->SetOnDecompress([](TLORNEXEngine*, const void*, int, QByteArray& out) { out = "plain"; });
  const TByteBuffer plain = engine->Core().DecompressBuffer(packed.data(), packed.size());
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "plain");
  ShutdownEngine();
}

// A token is kept when there is no handler, and also when the handler leaves the flag alone, so
// include must be true on entry. Only a handler that sets it to false drops a token.
TEST(EngineHooks, TextFiltersReachTheHandlers) {
  TLORNEXEngine* engine = GetEngine();
  EXPECT_TRUE(engine->Core().DoTextIndexTokenFilter("T", "F", "word"));
  engine->SetOnTextIndexTokenFilter([](TLORNEXEngine*, const QString&, const QString&, const QString&, bool&) {});
  EXPECT_TRUE(engine->Core().DoTextIndexTokenFilter("T", "F", "word"));
  engine->SetOnTextIndexTokenFilter(
      [](TLORNEXEngine*, const QString&, const QString&, const QString& token, bool& include) {
        include = token != QStringLiteral("skip");
      });
  EXPECT_FALSE(engine->Core().DoTextIndexTokenFilter("T", "F", "skip"));
  engine->SetOnTextIndexFilter([](TLORNEXEngine*, const QString& table, const QString&, QString& text) {
    text = table + QStringLiteral(":") + text.toUpper();
  });
  // The length is in UTF-8 bytes: g and r take one each, ü and ß two each, 6 in all. The upper
  // case of ß is SS, so the handler may return text of a different length than it was given.
  EXPECT_EQ(engine->Core().DoTextIndexFilter("Members", "Notes", "grüß", 6), "Members:GRÜSS");
  ShutdownEngine();
}

// A call of a custom function with one 32-bit integer argument.
struct TIntegerCall {
  // The call holds raw pointers into the two arrays of this same object. A copy would still point
  // into the original, so build one in place and keep it alive until the call has returned.
  explicit TIntegerCall(int resultType, std::int32_t argument) {
    TFieldDescriptor d;
    d.SetName("Param_1");
    d.SetDataType(dtInteger);
    d.SetStoredSize(4);
    d.SetOffset(0);
    d.SaveTo(descriptors.data());
    record[0] = 1;
    WriteUInt32LE(record.data() + 1, static_cast<std::uint32_t>(argument));
    call.Name = "F";
    call.ParamCount = 1;
    call.ResultType = resultType;
    call.RecordBuffer = record.data();
    call.Descriptors = descriptors.data();
  }
  std::array<std::uint8_t, TFieldDescriptor::kSize> descriptors{};
  std::array<std::uint8_t, 16> record{};
  TCustomFunctionCall call;
};

// The handler hands back whatever answer holds, and the engine turns it into the bytes of the
// declared result type. An answer that does not fit the type gives no value instead of an error.
TEST(EngineHooks, CustomFunctionResultsAreConvertedToTheDeclaredType) {
  TLORNEXEngine* engine = GetEngine();
  QVariant answer;
  QVariant argument;
  engine->SetOnCustomFunction([&](TLORNEXEngine*, const QString& name, TLORNEXParams& params, QVariant& result) {
    EXPECT_EQ(name, "F");
    ASSERT_EQ(params.Count(), 1);
    argument = params[0].Value();
    result = answer;
  });
  // The argument is 21 in each call; only the declared type and the handler's answer vary.
  auto run = [&](int type, const QVariant& value) {
    answer = value;
    TIntegerCall c(type, 21);
    std::optional<TByteBuffer> result;
    engine->Core().DoCustomFunction(c.call, result);
    return result;
  };
  EXPECT_FALSE(run(dtInteger, QVariant()).has_value());
  EXPECT_EQ(argument, QVariant(21));
  auto converted = run(dtInteger, QStringLiteral("42"));
  ASSERT_TRUE(converted.has_value());
  EXPECT_EQ(static_cast<std::int32_t>(ReadUInt32LE(converted->data())), 42);
  EXPECT_FALSE(run(dtInteger, QStringLiteral("abc")).has_value());
  // A blob result takes text but not a number. The text comes back with a closing zero, so "note"
  // is 5 bytes, which is why the expected string is built with an explicit length.
  EXPECT_FALSE(run(dtBlob, 5).has_value());
  auto memo = run(dtBlob, QStringLiteral("note"));
  ASSERT_TRUE(memo.has_value());
  EXPECT_EQ(std::string(memo->begin(), memo->end()), std::string("note\0", 5));
  auto text = run(dtString, 7);
  ASSERT_TRUE(text.has_value());
  EXPECT_STREQ(reinterpret_cast<const char*>(text->data()), "7");
  auto number = run(dtFloat, true);
  ASSERT_TRUE(number.has_value());
  EXPECT_DOUBLE_EQ(ReadDoubleLE(number->data()), 1.0);
  // An unsigned 64-bit answer is refused by its type, even though 3 would fit in an integer.
  EXPECT_FALSE(run(dtInteger, QVariant::fromValue(qulonglong(3))).has_value());
  auto longText = run(dtString, QString(600, QLatin1Char('a')));
  ASSERT_TRUE(longText.has_value());
  // Text that is too long is cut rather than refused: 600 characters come back as 513 bytes.
  EXPECT_EQ(longText->size(), 513u);
  engine->SetOnCustomFunction(nullptr);
  EXPECT_FALSE(run(dtInteger, 1).has_value());
  ShutdownEngine();
}

}  // namespace
}  // namespace qvt::test

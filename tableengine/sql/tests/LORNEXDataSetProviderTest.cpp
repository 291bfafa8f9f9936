/*
 * Checks the work a dataset does for a provider that sends changes to a database: applying an
 * update, running statements and transactions, and wrapping errors. ProviderUpdateRecord asks the
 * OnUpdateRecord handler first and then the update object's SQL for that kind; false means that
 * neither applied the change. While it works for the provider, the dataset holds its database
 * under duProvider, and the tests follow that bit to see that it is given back after success and
 * failure alike. The closing tests bind a database to a session made later and watch the events
 * around Refresh.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tableengine/sql/LORNEXDataSetUpdateObject.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// An update object that keeps the dataset it serves and one SQL text a kind.
class TStoredUpdateObject : public TLORNEXDataSetUpdateObject {
public:
  using TLORNEXDataSetUpdateObject::TLORNEXDataSetUpdateObject;

  TLORNEXDataSet* GetDataSet() const override { return fDataSet; }
  void SetDataSet(TLORNEXDataSet* dataSet) override {
    // Also called with null when the object is released. The counter shows whether a call reached
    // the object at all, which the stored pointer alone could not.
    fDataSet = dataSet;
    ++SetCalls;
  }
  // A kind without an entry yields an empty list, since operator[] creates one; the dataset then
  // treats the kind as having no SQL.
  QStringList GetSQL(TUpdateKind kind) override { return Sql[kind]; }

  std::map<TUpdateKind, QStringList> Sql;
  int SetCalls = 0;

private:
  TLORNEXDataSet* fDataSet = nullptr;
};

// DatabaseUses() keeps one bit for each reason, so a reason with the value 3 is found as bit 8.
bool HoldsUse(const TLORNEXDBDataSet& dataSet, TDatabaseUse reason) {
  return (dataSet.DatabaseUses() & (1u << reason)) != 0;
}

// Dataset and object point at each other, and both directions must change together: after each
// step the test looks at the side that was not called.
TEST_F(TableTest, AnUpdateObjectServesOneDatasetAtATime) {
  auto a = NewTable();
  auto b = NewTable();
  TStoredUpdateObject object;

  a->SetUpdateObject(&object);
  EXPECT_EQ(object.GetDataSet(), a.get());
  const int calls = object.SetCalls;
  a->SetUpdateObject(&object);  // unchanged: nothing happens
  EXPECT_EQ(object.SetCalls, calls);

  b->SetUpdateObject(&object);  // taken from a
  EXPECT_EQ(a->UpdateObject(), nullptr);
  EXPECT_EQ(b->UpdateObject(), &object);
  EXPECT_EQ(object.GetDataSet(), b.get());

  b->SetUpdateObject(nullptr);
  EXPECT_EQ(object.GetDataSet(), nullptr);

  // A destroyed dataset releases its object, a destroyed object its dataset.
  b->SetUpdateObject(&object);
  b.reset();
  EXPECT_EQ(object.GetDataSet(), nullptr);
  // Made with a plain new so that it can be deleted while a still refers to it; a must then have
  // dropped its pointer.
  auto* passing = new TStoredUpdateObject;
  a->SetUpdateObject(passing);
  delete passing;
  EXPECT_EQ(a->UpdateObject(), nullptr);
}

TEST_F(OpenMembersTest, OnUpdateRecordAnswersWhetherItAppliedTheUpdate) {
  auto provider = NewTable();
  EXPECT_FALSE(provider->ProviderUpdateRecord(ukModify, *fTable));  // no handler, no update object

  TDataSet* seen = nullptr;
  // The action arrives as uaFail, so a handler that leaves a kind alone answers false, as it does
  // here for ukModify. uaSkip counts as not applied too, and only uaApplied gives true.
  provider->OnUpdateRecord = [&](TDataSet* delta, TUpdateKind kind, TUpdateAction& action) {
    seen = delta;
    EXPECT_EQ(action, uaFail);
    if (kind == ukInsert) action = uaApplied;
    if (kind == ukDelete) action = uaSkip;
  };
  EXPECT_TRUE(provider->ProviderUpdateRecord(ukInsert, *fTable));
  EXPECT_EQ(seen, fTable.get());
  EXPECT_FALSE(provider->ProviderUpdateRecord(ukDelete, *fTable));
  EXPECT_FALSE(provider->ProviderUpdateRecord(ukModify, *fTable));
}

// The Members table as a provider's target; a delta table of the same
// layout holds the record being applied, edited and not posted.
class UpdateSqlTest : public OpenMembersTest {
protected:
  void SetUp() override {
    OpenMembersTest::SetUp();
    fTable->Close();
    fDelta = CreateMembers(QStringLiteral("Delta"));
    fDelta->Open();
    AppendMember(*fDelta, 2, QStringLiteral("Bob"), 20);
    // Left in edit mode on purpose of the tests: the record then has old values (2, Bob, 20)
    // beside the new ones a test assigns.
    fDelta->Edit();
    fProvider = NewTable();
    fProvider->SetUpdateObject(&fObject);
  }
  void TearDown() override {
    // The provider goes while fObject, a member of the fixture, is still alive.
    fProvider.reset();
    fDelta.reset();
    OpenMembersTest::TearDown();
  }

  // Name and Grp of the Members record of the ID.
  QString Row(int id) {
    // Opens and closes the table on each call, so the values come from the stored record as it is
    // now. An ID that isn't there gives an empty text.
    fTable->Open();
    QString row;
    if (fTable->Locate(QStringLiteral("ID"), id, {}))
      row = Text(*fTable, "Name") + QLatin1Char('/') + Text(*fTable, "Grp");
    fTable->Close();
    return row;
  }

  std::unique_ptr<TLORNEXTable> fDelta;
  std::unique_ptr<TLORNEXTable> fProvider;
  TStoredUpdateObject fObject;
};

TEST_F(UpdateSqlTest, TheUpdateObjectsStatementChangesExactlyTheDeltasRow) {
  // The two lines make one statement. Parameter names match fields in any case, and the OLD_
  // prefix asks for the value before the edit: here the WHERE looks for ID 2 and Bob, while SET
  // receives the new name and 25.
  fObject.Sql[ukModify] = {QStringLiteral("UPDATE Members SET Name = :NAME, Grp = :Grp, ID = :ID"),
                           QStringLiteral("WHERE ID = :OLD_ID AND Name = :old_Name")};
  // Values go as parameters: text that reads as SQL is stored as it is.
  const QString name = QStringLiteral("O'Brien\"; DELETE FROM Members; --");
  fDelta->FieldByName(QStringLiteral("Name"))->SetAsString(name);
  fDelta->FieldByName(QStringLiteral("Grp"))->SetAsInteger(25);

  EXPECT_TRUE(fProvider->ProviderUpdateRecord(ukModify, *fDelta));
  EXPECT_EQ(Row(2), name + QStringLiteral("/25"));
  const std::pair<int, const char*> others[] = {{1, "Ann/10"}, {3, "Cid/10"}, {4, "Dee/30"}, {5, "Eve/20"}};
  // The other four rows are unchanged, so the WHERE held the update to one row and the DELETE
  // inside the name was never run.
  for (const auto& [id, row] : others) EXPECT_EQ(Row(id), QString::fromLatin1(row)) << id;
  EXPECT_FALSE(HoldsUse(*fProvider, duProvider));

  // The row no longer holds the delta's old values.
  EXPECT_EQ(DatabaseErrorOf([&] { fProvider->ProviderUpdateRecord(ukModify, *fDelta); }),
            "Record not found or changed by another user");
  // The second run searched for ID 2 with the name Bob, matched no row and raised; the use is
  // given back on that path too.
  EXPECT_FALSE(HoldsUse(*fProvider, duProvider));

  // No SQL for a kind leaves it to the provider.
  fObject.Sql[ukDelete] = {QString()};
  EXPECT_FALSE(fProvider->ProviderUpdateRecord(ukDelete, *fDelta));
  // No entry was ever made for ukInsert, so there is no statement to run.
  EXPECT_FALSE(fProvider->ProviderUpdateRecord(ukInsert, *fDelta));

  // A handler that applies the update comes first.
  fProvider->OnUpdateRecord = [](TDataSet*, TUpdateKind, TUpdateAction& action) { action = uaApplied; };
  // The stored SQL would fail again as it did above, so true can only come from the handler.
  EXPECT_TRUE(fProvider->ProviderUpdateRecord(ukModify, *fDelta));
}

TEST_F(UpdateSqlTest, AnInsertTakesTheNewRecordsValues) {
  fObject.Sql[ukInsert] = {QStringLiteral("INSERT INTO Members (ID, Name, Grp) VALUES (:ID, :Name, :OLD_Grp)")};
  // Leaves the edit begun in SetUp, so that Append starts a record of its own.
  fDelta->Cancel();
  fDelta->Append();
  fDelta->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  fDelta->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Ivy"));
  fDelta->FieldByName(QStringLiteral("Grp"))->SetAsInteger(50);
  EXPECT_TRUE(fProvider->ProviderUpdateRecord(ukInsert, *fDelta));
  // Grp was set to 50, but the statement asks for OLD_Grp, which is null on an appended record, so
  // nothing follows the slash.
  EXPECT_EQ(Row(9), "Ivy/");  // a new record has no old values
}

TEST_F(UpdateSqlTest, DeltaParametersTakeOldAndNewValuesByName) {
  fDelta->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Bea"));
  fDelta->FieldByName(QStringLiteral("Grp"))->Clear();
  TLORNEXParams params;
  // Each parameter starts as a string holding "kept", which makes those that match no field easy
  // to tell: Unknown and the bare prefix OLD_ keep both text and type.
  for (const char* name : {"OLD_Name", "Name", "old_grp", "GRP", "ID", "Unknown", "OLD_"})
    params.Add(QString::fromLatin1(name), ftString, QStringLiteral("kept"));
  // A matched parameter takes the field's type along with its value: old_grp turns from a string
  // into the integer 20.
  TLORNEXDBDataSet::AssignDeltaParams(*fDelta, params);

  struct TCase {
    int Index;
    QVariant Value;
    TFieldType Type;
  } cases[] = {
      {0, QStringLiteral("Bob"), ftString}, {1, QStringLiteral("Bea"), ftString}, {2, 20, ftInteger},
      {3, QVariant(), ftInteger},  // cleared: null, not the old value
      {4, 2, ftInteger},  // unchanged: the value it had
      {5, QStringLiteral("kept"), ftString}, {6, QStringLiteral("kept"), ftString},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(params.Item(c.Index).Name.toStdString());
    EXPECT_EQ(params.Item(c.Index).DataType(), c.Type);
    // An invalid value in the table stands for an expected null. Comparing as text is enough for
    // the rest, since the type was checked just before.
    if (c.Value.isValid())
      EXPECT_EQ(params.Item(c.Index).Value().toString(), c.Value.toString());
    else
      EXPECT_TRUE(params.Item(c.Index).IsNull());
  }
}

TEST_F(OpenMembersTest, ProviderTransactionsCommitRollBackAndGiveTheirUseBack) {
  fTable->Close();
  auto provider = NewTable();
  EXPECT_FALSE(provider->ProviderInTransaction());
  const QString insert = QStringLiteral("INSERT INTO Members (ID, Name, Grp) VALUES (:ID, :Name, 40)");
  // Returns the number of rows the statement changed, 1 for each insert. The null last argument
  // means that no result set is wanted.
  auto run = [&](int id, const QString& name) {
    TLORNEXParams params;
    params.Add(QStringLiteral("ID"), ftInteger, id);
    params.Add(QStringLiteral("Name"), ftString, name);
    return provider->ProviderExecuteStatement(insert, &params, nullptr);
  };

  // Takes the duProvider use and keeps it until ProviderEndTransaction; the statements in between
  // find it held and must not give it back.
  provider->ProviderStartTransaction();
  EXPECT_TRUE(HoldsUse(*provider, duProvider));
  EXPECT_TRUE(provider->ProviderInTransaction());
  EXPECT_EQ(run(6, QStringLiteral("Fay")), 1);
  EXPECT_EQ(run(7, QStringLiteral("Gus")), 1);
  EXPECT_TRUE(HoldsUse(*provider, duProvider));  // held before the statements, held after
  // A second start fails and leaves the running transaction its use.
  EXPECT_EQ(DatabaseErrorOf([&] { provider->ProviderStartTransaction(); }),
            QStringLiteral("Database '%1' already has an active transaction").arg(provider->Database()->DatabaseName()));
  EXPECT_TRUE(HoldsUse(*provider, duProvider));
  provider->ProviderEndTransaction(true);
  EXPECT_FALSE(HoldsUse(*provider, duProvider));
  EXPECT_FALSE(provider->ProviderInTransaction());
  fTable->Open();
  // Five members plus Fay and Gus.
  EXPECT_EQ(fTable->RecordCount(), 7);
  EXPECT_TRUE(fTable->Locate(QStringLiteral("Name"), QStringLiteral("Gus"), {}));
  fTable->Close();

  provider->ProviderStartTransaction();
  run(8, QStringLiteral("Hal"));
  // False rolls back, so Hal is not stored and the count stays at 7.
  provider->ProviderEndTransaction(false);
  fTable->Open();
  EXPECT_EQ(fTable->RecordCount(), 7);
  fTable->Close();

  // Ending without a transaction raises and still gives the use back.
  provider->SetDatabaseUse(duProvider, true);
  // Read before the call, because the call gives back the last use and the dataset may then have
  // no database to ask.
  const QString databaseName = provider->Database()->DatabaseName();
  EXPECT_EQ(DatabaseErrorOf([&] { provider->ProviderEndTransaction(true); }),
            QStringLiteral("Database '%1' has no active transaction").arg(databaseName));
  EXPECT_FALSE(HoldsUse(*provider, duProvider));

  // A start that fails gives it back.
  provider->SetDatabaseUse(duTableOperation, true);
  provider->Database()->StartTransaction();
  EXPECT_NE(DatabaseErrorOf([&] { provider->ProviderStartTransaction(); }), QString());
  EXPECT_FALSE(HoldsUse(*provider, duProvider));
  provider->Database()->Rollback();
  provider->SetDatabaseUse(duTableOperation, false);
}

TEST_F(OpenMembersTest, ProviderStatementsRestoreTheUseTheyFound) {
  fTable->Close();
  auto provider = NewTable();
  TLORNEXParams params;
  params.Add(QStringLiteral("G"), ftInteger, 10);
  const QString select = QStringLiteral("SELECT Name FROM Members WHERE Grp = :G ORDER BY Name");

  // A result query belongs to the caller and outlives the call.
  std::unique_ptr<TDataSet> result;
  // With a place for a result, the statement is run as a query and handed over there; the dataset
  // keeps no use of its own although the result is still being read below.
  provider->ProviderExecuteStatement(select, &params, &result);
  EXPECT_FALSE(HoldsUse(*provider, duProvider));
  ASSERT_NE(dynamic_cast<TLORNEXQuery*>(result.get()), nullptr);
  QStringList names;
  for (result->First(); !result->Eof(); result->Next())
    names.append(result->FieldByName(QStringLiteral("Name"))->AsString());
  EXPECT_EQ(names, (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  result.reset();

  // Held before: held after, also when the statement fails.
  provider->SetDatabaseUse(duProvider, true);
  // Dee is the only member of group 30, hence one row.
  EXPECT_EQ(provider->ProviderExecuteStatement(QStringLiteral("DELETE FROM Members WHERE Grp = 30"), nullptr, nullptr),
            1);
  EXPECT_TRUE(HoldsUse(*provider, duProvider));
  EXPECT_THROW(provider->ProviderExecuteStatement(QStringLiteral("DELETE FROM Nowhere"), nullptr, nullptr),
               std::exception);
  EXPECT_TRUE(HoldsUse(*provider, duProvider));
  // The same failing statement is now run with no use held beforehand, and must leave none behind.
  provider->SetDatabaseUse(duProvider, false);
  EXPECT_THROW(provider->ProviderExecuteStatement(QStringLiteral("DELETE FROM Nowhere"), nullptr, nullptr),
               std::exception);
  // With the last use gone, the dataset has let go of its database as well.
  EXPECT_EQ(provider->DatabaseUses(), 0);
  EXPECT_EQ(provider->Database(), nullptr);
}

TEST_F(TableTest, UpdateErrorsKeepTheEngineCodeAndThePreviousCode) {
  auto table = NewTable();
  // An error that is not the engine's gets code 0, and so does the previous code when no earlier
  // error is passed.
  const EUpdateError first = table->ProviderUpdateException(
      std::make_exception_ptr(std::runtime_error("plain failure")), nullptr);
  EXPECT_EQ(first.MessageText(), "plain failure");
  EXPECT_EQ(first.ErrorCode(), 0);
  EXPECT_EQ(first.PreviousError(), 0);

  const EUpdateError engine = table->ProviderUpdateException(
      std::make_exception_ptr(ELORNEXEngineError(LORNEX_KEYVIOL, fEngine->Core())), &first);
  EXPECT_EQ(engine.ErrorCode(), LORNEX_KEYVIOL);
  EXPECT_TRUE(engine.Context().isEmpty());
  // The original exception is kept inside and can be thrown again with its type and code.
  EXPECT_EQ(EngineCodeOf([&] { std::rethrow_exception(engine.OriginalException()); }), LORNEX_KEYVIOL);
  // The previous code comes from the error passed in: key violation first, then out of range,
  // which reports the key violation as its predecessor.
  const EUpdateError next = table->ProviderUpdateException(
      std::make_exception_ptr(ELORNEXEngineError(LORNEX_OUTOFRANGE, fEngine->Core())), &engine);
  EXPECT_EQ(next.PreviousError(), LORNEX_KEYVIOL);
}

TEST_F(TableTest, ADatabaseMadeBeforeItsSessionIsFoundThroughIt) {
  auto table = CreateMembers();
  // Made in the default session, naming a session that does not exist yet.
  auto database = std::make_unique<TLORNEXDatabase>();
  database->SetDatabaseName(QStringLiteral("Early"));
  database->SetDirectory(QString::fromStdString(Folder()));
  database->SetSessionName(QStringLiteral("Later"));
  // The name alone changes nothing yet: with no session called Later, the database stays in the
  // default one.
  ASSERT_EQ(database->Session(), GetDefaultSession());
  auto session = std::make_unique<TLORNEXSession>();
  session->SetSessionName(QStringLiteral("Later"));

  auto bound = NewTable();
  bound->SetSessionName(QStringLiteral("Later"));
  bound->SetDatabaseName(QStringLiteral("Early"));
  // Opening looks for Early through the session Later, finds the database still waiting in the
  // default session and moves it over, as the checks below show.
  bound->Open();
  EXPECT_EQ(bound->Database(), database.get());
  EXPECT_EQ(database->Session(), session.get());
  EXPECT_EQ(bound->RecordCount(), 0);
  bound->Close();

  // A session nobody has: an error, and nothing held.
  auto lost = NewTable();
  lost->SetSessionName(QStringLiteral("Never"));
  lost->SetDatabaseName(QStringLiteral("Early"));
  EXPECT_EQ(DatabaseErrorOf([&] { lost->Open(); }), "Session name 'Never' is not valid");
  EXPECT_EQ(lost->DatabaseUses(), 0);
  EXPECT_EQ(lost->Database(), nullptr);
  // The table goes before its database, and the database before its session. Left to the end of
  // the scope, the session would be destroyed ahead of the database, being declared after it.
  bound.reset();
  database.reset();
}

TEST_F(OpenMembersTest, RefreshEventsComeBeforeAndAfterTheTableIsReadAgain) {
  fTable->First();
  auto other = NewTable();
  other->Open();
  // The freshly opened table stands on Ann, the same record fTable shows, so no positioning is
  // needed.
  other->Edit();
  other->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Ada"));
  other->Post();

  QStringList seen;
  fTable->BeforeRefresh = [&](TDataSet*) { seen.append(QStringLiteral("before ") + Text(*fTable, "Name")); };
  fTable->AfterRefresh = [&](TDataSet*) { seen.append(QStringLiteral("after ") + Text(*fTable, "Name")); };
  // fTable still holds Ann as it read her earlier, which the first event sees; by the second event
  // the record has been read again as Ada.
  fTable->Refresh();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("before Ann"), QStringLiteral("after Ada")}));
}

}  // namespace
}  // namespace qvt::test

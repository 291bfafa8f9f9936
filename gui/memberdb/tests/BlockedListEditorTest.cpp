#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include "gui/controls/DataGrid.h"
#include "gui/dialogs/AddressText.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/memberdb/BlockedListEditorState.h"
#include "gui/memberdb/dlgBlockedListEdit.h"
#include "memberdb/BlockedAddressList.h"
#include "memberdb/BlockedListEntries.h"
#include "foundation/DateRoutines.h"
#include <QLineEdit>
#include "memberdb/dmML.h"
#include "memberdb/tests/NewDatabaseFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"

namespace {

using qvt::test::NewDatabaseTest;

TEST(BlockedListEditorStateTest, EnablingHintsAndTheCloseRule) {
  struct Case {
    int Rows, Selected;
    bool Modified, Ticked, Older, Office;
    bool Delete, Output, Ask, Bulk, CheckOnClose;
  } cases[] = {
      {0, 0, false, true, false, false, false, false, false, false, false},
      {3, 1, false, true, false, false, true, false, false, false, false},
      {3, 2, true, true, true, false, true, true, true, false, true},
      {12, 11, true, false, false, true, true, true, true, true, false},
      {12, 10, true, true, false, true, true, true, true, false, true},
      {0, 0, true, true, true, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    TBlockedListEditorState s;
    s.Rows = c.Rows;
    s.Selected = c.Selected;
    s.Modified = c.Modified;
    s.CheckTicked = c.Ticked;
    s.UseOlderExcelExport = c.Older;
    s.OfficeOutputAvailable = c.Office;
    SCOPED_TRACE(testing::Message() << c.Rows << "/" << c.Selected);
    EXPECT_EQ(s.DeleteEnabled(), c.Delete);
    EXPECT_EQ(s.EditEnabled(), c.Delete);
    EXPECT_EQ(s.CopyEnabled(), c.Delete);
    EXPECT_EQ(s.ExportEnabled(), c.Output);
    EXPECT_EQ(s.PrintEnabled(), c.Output);
    EXPECT_EQ(s.ExportHint().endsWith("(not available yet)"), !c.Older && !c.Office);
    EXPECT_EQ(s.AskBeforeDelete(), c.Ask);
    EXPECT_EQ(s.BulkDelete(), c.Bulk);
    EXPECT_EQ(s.CheckEnabled(), c.Modified);
    EXPECT_EQ(s.StoreCheckSetting(), c.Modified);
    EXPECT_EQ(s.CheckMembersOnClose(), c.CheckOnClose);
  }
  TBlockedListEditorState many;
  many.Selected = 1234;
  EXPECT_EQ(many.DeleteQuestion(),
            "Are you sure you want to remove the " + QLocale().toString(1234) + " selected addresses?");
}

// Answers the modal boxes that open one after the other, in order.
class ModalAnswers {
public:
  using TAnswer = std::function<void(QWidget&)>;
  explicit ModalAnswers(std::deque<TAnswer> Answers) : fAnswers(std::move(Answers)) {
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->property("answered").toBool() || fAnswers.empty()) return;
      modal->setProperty("answered", true);
      TAnswer next = std::move(fAnswers.front());
      fAnswers.pop_front();
      ++fAnswered;
      next(*modal);
    });
    fTimer.start(5);
  }
  int Answered() const { return fAnswered; }
  bool Done() const { return fAnswers.empty(); }

private:
  QTimer fTimer;
  std::deque<TAnswer> fAnswers;
  int fAnswered = 0;
};

// An answer for the edit box: its text set and confirmed, or cancelled.
ModalAnswers::TAnswer EditTo(const QString& Text) {
  return [Text](QWidget& W) {
    auto* box = qobject_cast<QInputDialog*>(&W);
    ASSERT_TRUE(box) << W.metaObject()->className();
    box->setTextValue(Text);
    box->accept();
  };
}
ModalAnswers::TAnswer CancelBox() {
  return [](QWidget& W) { static_cast<QDialog&>(W).reject(); };
}

class BlockedListEditorTest : public NewDatabaseTest {
protected:
  void SetUp() override {
    NewDatabaseTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      told << text;
      return answer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    SetBrowseForImportFileHook({});
    NewDatabaseTest::TearDown();
  }
  TLORNEXTable& Blocked() { return *db->tblBlockedAddresses; }
  bool Has(const QString& entry) {
    Blocked().SetFiltered(false);
    return Blocked().Locate("Email", entry, 0);
  }
  // Selects the grid rows of the entries.
  void Select(TdlgBlockedListEdit& dlg, const QStringList& entries) {
    TXDataGrid* grid = dlg.Grid();
    grid->clearSelection();
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QModelIndex node = grid->model()->index(row, 1);
      if (!entries.contains(node.data().toString())) continue;
      grid->selectionModel()->setCurrentIndex(node, QItemSelectionModel::NoUpdate);
      grid->selectionModel()->select(node, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  QString File(const QString& name, const QByteArray& text) {
    QDir().mkpath(Folder("files"));
    QFile f(Folder("files") + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
  }

  qvt::test::ScopedFixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(8, 0))};
  QStringList told;
  TMessageAnswer answer = TMessageAnswer::No;
  TBlockedListEditorHost host;
};

TEST_F(BlockedListEditorTest, AddImportAndPasteStoreTheLinesAndEnableTheCheck) {
  host.CheckNotInDB = false;
  TdlgBlockedListEdit dlg(*db, host);
  dlg.show();
  auto* chk = dlg.findChild<QCheckBox*>("chkCheckNotInDB");
  ASSERT_TRUE(chk);
  EXPECT_FALSE(chk->isEnabled());
  EXPECT_FALSE(chk->isChecked());
  EXPECT_TRUE(dlg.findChild<QPushButton*>("btnClose")->isDefault());
  EXPECT_EQ(dlg.Grid()->model()->rowCount(), 3);  // the new database's samples
  EXPECT_EQ(dlg.Grid()->model()->headerData(2, Qt::Horizontal).toString(), "Occurrences");
  EXPECT_EQ(dlg.Grid()->model()->headerData(3, Qt::Horizontal).toString(), "Last Occurrence");
  // Without the office stand-ins the output buttons wait, saying so.
  EXPECT_FALSE(dlg.findChild<QPushButton*>("btnExport")->isEnabled());
  EXPECT_TRUE(dlg.findChild<QPushButton*>("btnPrint")->toolTip().endsWith("(not available yet)"));

  {
    ModalAnswers answers({[](QWidget& W) {
      auto* ask = qobject_cast<TdlgAskEmailList*>(&W);
      ASSERT_TRUE(ask);
      ask->SetLines({"ann@example.com", "example.net"});
      ask->accept();
    }});
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnAdd"), Qt::LeftButton);
    EXPECT_TRUE(answers.Done());
  }
  EXPECT_TRUE(Has("ann@example.com"));
  EXPECT_TRUE(Has("*@example.net"));
  EXPECT_TRUE(dlg.State().Modified);
  EXPECT_TRUE(chk->isEnabled());

  const QString file = File("list.txt", "bob@example.com\r\ncarl@example.com\r\n");
  SetBrowseForImportFileHook([&file](QWidget*, QString& name) {
    name = file;
    return true;
  });
  QTest::mouseClick(dlg.findChild<QPushButton*>("btnImport"), Qt::LeftButton);
  EXPECT_TRUE(Has("bob@example.com"));
  EXPECT_TRUE(Has("carl@example.com"));

  QApplication::clipboard()->setText("dora@example.com\r\nexample.info");
  QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton);
  EXPECT_TRUE(Has("dora@example.com"));
  EXPECT_TRUE(Has("*@example.info"));
  // With Shift only the addresses found in the text.
  QApplication::clipboard()->setText("Please write to <erin@example.com> today");
  QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(Has("erin@example.com"));
  EXPECT_EQ(Blocked().RecordCount(), 10);
  EXPECT_EQ(dlg.Grid()->model()->rowCount(), 10);
  EXPECT_FALSE(GetBlockedAddressesSummary(*db).contains("blocked addresses and domains"));
  // Quotes and markup stay plain text: stored and shown as they stand.
  QApplication::clipboard()->setText("o'brien\"&amp;@example.com");
  QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton);
  EXPECT_TRUE(Has("o'brien\"&amp;@example.com"));
  QStringList shown;
  for (int row = 0; row < dlg.Grid()->model()->rowCount(); ++row)
    shown << dlg.Grid()->model()->index(row, 1).data().toString();
  EXPECT_TRUE(shown.contains("o'brien\"&amp;@example.com")) << shown.join(",").toStdString();
  EXPECT_EQ(GetBlockedAddressesSummary(*db), "11 blocked addresses and domains");

  // The hits: the count, and its last date while the date column is hidden.
  ASSERT_TRUE(IncrementBlockedAddressHitCount(*db, "ann@example.com", QDateTimeToDateTime(QDateTime(
                                                                          QDate(2026, 5, 4), QTime(7, 0)))));
  dlg.FindNext();  // nothing to find: the grid stays as it is
  TXDataGrid* grid = dlg.Grid();
  auto hitsOf = [grid](const QString& entry) {
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      if (grid->model()->index(row, 1).data().toString() == entry)
        return grid->ColumnByName("colHitCount")->DisplayText(grid->model()->index(row, 0));
    return QString("<none>");
  };
  auto* find = dlg.findChild<QLineEdit*>("edtFind");
  find->setText("ANN@");
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_EQ(grid->model()->index(grid->FocusedSourceRow(), 1).data().toString(), "ann@example.com");
  EXPECT_EQ(hitsOf("ann@example.com"), "1");
  grid->ColumnByName("colHitDate")->SetVisible(false);
  EXPECT_EQ(hitsOf("ann@example.com"), "1, last " + DateTimeToFriendlyText(true, true, QDateTimeToDateTime(QDateTime(
                                                                             QDate(2026, 5, 4), QTime(7, 0)))));
  EXPECT_EQ(hitsOf("bob@example.com"), "0");
  grid->ColumnByName("colHitDate")->SetVisible(true);

  QApplication::processEvents();
  EXPECT_TRUE(dlg.grab().save(QStringLiteral(QVT_BUILD_DIR "/BlockedListEdit.png"), "PNG"));
}

TEST_F(BlockedListEditorTest, DeletingAsksAboveOneRowAndTheSampleDomainGoes) {
  ASSERT_TRUE(ImportBlockedList(*db, {"a@example.com", "b@example.com", "c@example.com"}, true));
  TdlgBlockedListEdit dlg(*db, host);
  dlg.show();
  dlg.Grid()->clearSelection();
  dlg.DeleteSelected();
  EXPECT_EQ(told, QStringList{"You have not selected any records."});

  told.clear();
  Select(dlg, {"*@example.org"});
  QTest::keyClick(dlg.Grid(), Qt::Key_Delete);
  EXPECT_TRUE(told.isEmpty());  // one row: no question
  EXPECT_FALSE(Has("*@example.org"));
  EXPECT_EQ(dlg.Grid()->model()->rowCount(), 5);
  EXPECT_EQ(dlg.Grid()->SelectedSourceRows().size(), 1);  // the focused row shown selected

  Select(dlg, {"a@example.com", "b@example.com"});
  QTest::keyClick(&dlg, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(told, QStringList{"Are you sure you want to remove the 2 selected addresses?"});
  EXPECT_TRUE(Has("a@example.com"));  // answered No
  answer = TMessageAnswer::Yes;
  Select(dlg, {"a@example.com", "b@example.com"});
  dlg.DeleteSelected();
  EXPECT_FALSE(Has("a@example.com"));
  EXPECT_FALSE(Has("b@example.com"));
  EXPECT_TRUE(Has("c@example.com"));

  // More than ten rows go with the bulk-change flag set, and it is cleared after.
  QStringList many;
  for (int i = 0; i < 12; ++i) many << QStringLiteral("m%1@example.com").arg(i);
  ASSERT_TRUE(ImportBlockedList(*db, many, true));
  TdlgBlockedListEdit bulk(*db, host);
  bulk.show();
  QTest::keyClick(bulk.Grid(), Qt::Key_A, Qt::ControlModifier);
  int bulkDeletes = 0;
  Blocked().BeforeDelete = [&](TDataSet*) { bulkDeletes += db->BulkOperation ? 1 : 0; };
  bulk.DeleteSelected();
  Blocked().BeforeDelete = {};
  EXPECT_EQ(Blocked().RecordCount(), 0);
  EXPECT_EQ(bulkDeletes, 15);
  EXPECT_FALSE(db->BulkOperation);
}

TEST_F(BlockedListEditorTest, EditingRewritesTheEntryAndRefusesAnotherEntrysText) {
  ASSERT_TRUE(ImportBlockedList(*db, {"ann@example.com", "bob@example.com"}, true));
  TdlgBlockedListEdit dlg(*db, host);
  dlg.show();
  Select(dlg, {"ann@example.com"});
  const int rows = Blocked().RecordCount();
  {
    // Its own text, as it stands and in another case: closed without a write or a message.
    ModalAnswers answers({EditTo("ann@example.com")});
    QTest::keyClick(dlg.Grid(), Qt::Key_Return);
    EXPECT_TRUE(answers.Done());
    ModalAnswers again({EditTo(" ANN@example.com ")});
    dlg.EditCurrent();
    EXPECT_TRUE(again.Done());
  }
  EXPECT_TRUE(told.isEmpty());
  EXPECT_TRUE(Has("ann@example.com"));
  {
    // Another entry's text (any case) is refused until the user cancels.
    ModalAnswers answers({EditTo("BOB@example.com"), EditTo("bob@EXAMPLE.com"), CancelBox()});
    dlg.EditCurrent();
    EXPECT_TRUE(answers.Done());
  }
  EXPECT_EQ(told, QStringList({"This address already exists in your block list.",
                               "This address already exists in your block list."}));
  EXPECT_TRUE(Has("ann@example.com"));
  told.clear();
  {
    ModalAnswers answers({EditTo("anna@example.com")});
    // A double-click follows a press on the same row.
    const QPoint at = dlg.Grid()->visualRect(dlg.Grid()->currentIndex().siblingAtColumn(1)).center();
    QTest::mouseClick(dlg.Grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg.Grid()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(answers.Done());
  }
  EXPECT_FALSE(Has("ann@example.com"));
  EXPECT_TRUE(Has("anna@example.com"));
  EXPECT_EQ(Blocked().RecordCount(), rows);
  EXPECT_FALSE(dlg.State().Modified);  // editing does not count as adding
}

TEST_F(BlockedListEditorTest, ClosingAfterAddsChecksTheNewEntriesAndShiftClickChecksAll) {
  QList<bool> checks;
  QList<bool> stored;
  host.CheckMembers = [&](bool all) {
    checks << all;
    return 0;
  };
  host.StoreCheckNotInDB = [&](bool value) { stored << value; };
  ASSERT_TRUE(MarkBlockedAddressesChecked(*db, true));
  auto run = [&](std::function<void(TdlgBlockedListEdit&)> Work) {
    ModalAnswers answers({[&Work](QWidget& W) {
      auto* dlg = qobject_cast<TdlgBlockedListEdit*>(&W);
      ASSERT_TRUE(dlg);
      Work(*dlg);
    }});
    EditBlockedAddressList(nullptr, *db, host);
    EXPECT_TRUE(answers.Done());
  };
  // Nothing added: no check, the setting kept.
  run([](TdlgBlockedListEdit& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
  EXPECT_TRUE(checks.isEmpty());
  EXPECT_TRUE(stored.isEmpty());

  QApplication::clipboard()->setText("new@example.com");
  run([](TdlgBlockedListEdit& dlg) {
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton);
    dlg.findChild<QPushButton*>("btnClose")->click();
  });
  EXPECT_EQ(checks, QList<bool>{false});  // only the entries not yet checked
  EXPECT_EQ(stored, QList<bool>{true});
  int unchecked = 0;
  for (Blocked().First(); !Blocked().Eof(); Blocked().Next())
    unchecked += Blocked().FieldByName("Checked")->AsVariant().toBool() ? 0 : 1;
  EXPECT_EQ(unchecked, 1);  // the new one: the check of the program marks it

  // Shift-click marks every entry unchecked, so that all are checked.
  QApplication::clipboard()->setText("newer@example.com");
  run([](TdlgBlockedListEdit& dlg) {
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton);
    auto* chk = dlg.findChild<QCheckBox*>("chkCheckNotInDB");
    QTest::mouseClick(chk, Qt::LeftButton);  // unticked
    EXPECT_FALSE(chk->isChecked());
    QTest::mouseClick(chk, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(chk->isChecked());
    dlg.accept();
  });
  EXPECT_EQ(checks, QList<bool>({false, false}));
  for (Blocked().First(); !Blocked().Eof(); Blocked().Next())
    EXPECT_FALSE(Blocked().FieldByName("Checked")->AsVariant().toBool());

  // Unticked: nothing checked, the setting stored as unticked.
  QApplication::clipboard()->setText("newest@example.com");
  run([](TdlgBlockedListEdit& dlg) {
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnPaste"), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QCheckBox*>("chkCheckNotInDB"), Qt::LeftButton);
    dlg.accept();
  });
  EXPECT_EQ(checks.size(), 2);
  EXPECT_EQ(stored, QList<bool>({true, true, false}));
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/DialogRoutines.h"
#include "testsupport/FileDialogChoice.h"

namespace {

// Runs Action on the next modal dialog once it is shown.
void WhenModalShown(std::function<void(QWidget*)> Action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, Action] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      Action(w);
    }
  });
  timer->start();
}

QPushButton* ButtonOf(QWidget* Dialog, int Result) {
  return Dialog->findChild<QPushButton*>("btn" + QString::number(Result));
}

}  // namespace

TEST(DialogRoutines, ButtonCaptionTableFollowsTheModalResults) {
  const std::pair<int, const char*> cases[] = {
      {mrYes, "&Yes"},     {mrNo, "&No"},        {mrOk, "OK"},         {mrCancel, "Cancel"},
      {mrAbort, "&Abort"}, {mrRetry, "&Retry"},  {mrIgnore, "&Ignore"}, {mrAll, "&All"},
      {mrNoToAll, "N&o to All"}, {mrYesToAll, "Yes to &All"}, {mrNone, "&Help"}, {77, "&Help"}};
  for (const auto& [result, caption] : cases) EXPECT_EQ(ButtonCaption(result), caption) << result;
  EXPECT_EQ(ButtonCaptionIndex(mrYes), 0);
  EXPECT_EQ(ButtonCaptionIndex(mrYesToAll), 9);
  EXPECT_EQ(ButtonCaptionIndex(-5), 10);
}

TEST(DialogRoutines, SelectedFilterExtensionIsTheFirstStarPattern) {
  const QString filter = "Text (*.txt;*.log)|*.txt;*.log|All|*.*|Named|readme.txt";
  EXPECT_EQ(GetSelectedFilterExt(filter, 1), ".txt");
  EXPECT_EQ(GetSelectedFilterExt(filter, 2), ".*");
  EXPECT_EQ(GetSelectedFilterExt(filter, 3), "");
  EXPECT_EQ(GetSelectedFilterExt(filter, 4), "");
  EXPECT_EQ(GetSelectedFilterExt(filter, 0), "");
  EXPECT_EQ(FilterToNameFilters(filter),
            QStringList({"Text (*.txt *.log)", "All (*.*)", "Named (readme.txt)"}));
}

TEST(DialogRoutines, PreparedDialogGetsTheTableCaptionsAndOneButtonWidth) {
  std::unique_ptr<QDialog> dlg(CreateMessageDialog("Save the changes?", TMsgDlgType::mtConfirmation,
                                                   mbYesNoCancel | mbHelp));
  EXPECT_EQ(ButtonOf(dlg.get(), mrYes)->text(), "Yes");
  PrepareMessageDialog(dlg.get(), "Closing", 12, mrNo);
  EXPECT_EQ(dlg->windowTitle(), "Closing");
  EXPECT_EQ(dlg->property("helpContext").toInt(), 12);
  EXPECT_EQ(ButtonOf(dlg.get(), mrYes)->text(), "&Yes");
  EXPECT_EQ(ButtonOf(dlg.get(), mrNo)->text(), "&No");
  EXPECT_EQ(ButtonOf(dlg.get(), mrCancel)->text(), "Cancel");
  EXPECT_EQ(ButtonOf(dlg.get(), mrNone)->text(), "&Help");
  EXPECT_TRUE(ButtonOf(dlg.get(), mrNo)->isDefault());
  EXPECT_FALSE(ButtonOf(dlg.get(), mrYes)->isDefault());
  // Equal widths, the platform's gap kept, the row centred.
  const QPushButton* yes = ButtonOf(dlg.get(), mrYes);
  const QPushButton* no = ButtonOf(dlg.get(), mrNo);
  const QPushButton* help = ButtonOf(dlg.get(), mrNone);
  EXPECT_EQ(yes->width(), no->width());
  EXPECT_EQ(no->x() - (yes->x() + yes->width()), 8);
  EXPECT_EQ(yes->x(), dlg->width() - (help->x() + help->width()) + (dlg->width() - 4 * yes->width() - 24) % 2);
}

TEST(DialogRoutines, ButtonRowTooWideWidensTheDialog) {
  std::unique_ptr<QDialog> dlg(CreateMessageDialog("x", TMsgDlgType::mtCustom, mbYes | mbNo | mbOK | mbCancel |
                                                                               mbAbort | mbRetry | mbIgnore));
  // Captions far wider than the platform's buttons force the row past the edge.
  QFont big = dlg->font();
  big.setPixelSize(40);
  dlg->setFont(big);
  const int before = dlg->width();
  PrepareMessageDialog(dlg.get(), "", 0, mrOk);
  const QPushButton* first = ButtonOf(dlg.get(), mrYes);
  const QPushButton* last = ButtonOf(dlg.get(), mrIgnore);
  const int row = last->x() + last->width() - first->x();
  EXPECT_GT(dlg->width(), before);
  EXPECT_EQ(first->x(), 8);
  EXPECT_EQ(dlg->width(), before + 2 * ((row - before) / 2) + 16);
}

TEST(DialogRoutines, DontShowAgainAlreadySetReturnsTheDefaultAtOnce) {
  bool dontShow = true;
  EXPECT_EQ(MessageDlgDontShowAgain("C", "M", TMsgDlgType::mtWarning, mbOKCancel, mrCancel, 0, dontShow), mrCancel);
  EXPECT_TRUE(dontShow);
}

TEST(DialogRoutines, TickedBoxSetsDontShowAndTheButtonIsTheResult) {
  bool dontShow = false;
  int boxTop = -1, oldBottom = -1;
  WhenModalShown([&](QWidget* dlg) {
    auto* box = dlg->findChild<QCheckBox*>("chkDontShow");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Never again");
    EXPECT_EQ(box->x(), 16);
    EXPECT_EQ(box->width(), dlg->width() - 32);
    EXPECT_EQ(dlg->height(), box->y() + box->height() + 8);
    boxTop = box->y();
    oldBottom = ButtonOf(dlg, mrYes)->geometry().bottom() + 1 + 8;
    box->click();
    ButtonOf(dlg, mrNo)->click();
  });
  EXPECT_EQ(MessageDlgDontShowAgain("C", "Go on?", TMsgDlgType::mtConfirmation, mbYesNo, mrYes, 0, dontShow,
                                    "Never again"),
            mrNo);
  EXPECT_TRUE(dontShow);
  EXPECT_EQ(boxTop, oldBottom);

  bool second = false;
  WhenModalShown([&](QWidget* dlg) {
    EXPECT_EQ(dlg->findChild<QCheckBox*>("chkDontShow")->text(), "Don't show this message again");
    ButtonOf(dlg, mrYes)->click();
  });
  EXPECT_EQ(MessageDlgDontShowAgain("C", "Go on?", TMsgDlgType::mtConfirmation, mbYesNo, mrYes, 0, second), mrYes);
  EXPECT_FALSE(second);
}

class SaveDialogs : public TempFolderTest {
protected:
  void TearDown() override { SetUserMessageHook({}); }
};

TEST_F(SaveDialogs, SaveTakesTheFilterExtensionAndAskedOverwriteNoGivesTheDefault) {
  Write("report.csv", "old");
  const QString filter = "Comma Separated (*.csv)|*.csv|Text|*.txt";
  int asked = 0;
  SetUserMessageHook([&](TMessageKind, const QString&, TMessageButtons, QWidget*) {
    ++asked;
    return TMessageAnswer::No;
  });
  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->directory().absolutePath(), Path());
    ChooseInFileDialog(*dlg, Path("report.txt"));
  });
  EXPECT_EQ(SelectFileToSave("Save", filter, true, "", Path("report.csv"), "none"), "none");
  EXPECT_EQ(asked, 1);

  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    dlg->selectNameFilter(dlg->nameFilters().at(1));
    ChooseInFileDialog(*dlg, Path("fresh.csv"));
  });
  EXPECT_EQ(SelectFileToSave("Save", filter, true, Path("x"), "", "none"), Path("fresh.txt"));
  EXPECT_EQ(asked, 1);

  WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(SelectFileToSave("Save", filter, false, "", "", "none"), "none");
}

TEST_F(SaveDialogs, FolderForEditPutsTheChoiceIntoTheEdit) {
  MakeDir("inbox");
  QLineEdit edit;
  edit.setText(Path());
  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ChooseInFileDialog(*dlg, Path("inbox"));
  });
  EXPECT_TRUE(BrowseFolderForEdit("Folder", &edit, false));
  EXPECT_EQ(edit.text(), Path("inbox"));
  WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(BrowseFolderForEdit("Folder", &edit, true));
  EXPECT_EQ(edit.text(), Path("inbox"));
}

TEST_F(SaveDialogs, OpenStartsInTheFileFolderAndCancelGivesTheDefault) {
  MakeDir("lists");
  const QString existing = Write("lists/members.txt", "x");
  QString started;
  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    started = dlg->directory().absolutePath();
    EXPECT_EQ(dlg->nameFilters(), QStringList({"Text (*.txt)"}));
    ChooseInFileDialog(*dlg, existing);
  });
  EXPECT_EQ(SelectFileToOpen("Open", "Text|*.txt", Path("lists/other.txt"), "none"), existing);
  EXPECT_EQ(started, Path("lists"));
  WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(SelectFileToOpen("Open", "Text|*.txt", "", "none"), "none");
}

TEST(DialogRoutinesColor, ColorDialogHasTheProgramsCustomColours) {
  QColor color(Qt::red);
  WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(SelectColor(color));
  EXPECT_EQ(color, QColor(Qt::red));
  EXPECT_EQ(QColorDialog::customColor(1), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(QColorDialog::customColor(4), QColor(0, 0, 0x80));   // 800000 blue-green-red: navy
  EXPECT_EQ(QColorDialog::customColor(9), QColor(0xFF, 0, 0));  // 0000FF: red
  WhenModalShown([](QWidget* w) {
    auto* dlg = qobject_cast<QColorDialog*>(w);
    dlg->setCurrentColor(QColor(1, 2, 3));
    static_cast<QDialog*>(dlg)->accept();
  });
  EXPECT_TRUE(SelectColor(color));
  EXPECT_EQ(color, QColor(1, 2, 3));
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "foundation/IniFile.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/XFormPlacement.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace {

const char* const kKey = "Software\\Vantrel\\Quorvant\\FormPos";

QString ScreenKey(const QString& Key) {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QString("%1(%2x%3)").arg(Key).arg(s.width()).arg(s.height());
}

int Ppi() { return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()); }

class FormPlacement : public TempFolderTest {
protected:
  void SetUp() override {
    store = std::make_unique<TRegistryStore>(Path("Registry.txt"));
    form.setObjectName("Main");
    form.resize(300, 200);
    placement = new TXFormPlacement(&form);
    placement->UseRegistry = true;
    placement->IniFileName = kKey;
    placement->IniSection = "Main";
    placement->Store = store.get();
  }
  void TearDown() override { TXFormPlacement::MinimizeApplication = nullptr; }
  QString Stored(const QString& Name) {
    TRegistry reg(TRegRoot::CurrentUser, store.get());
    return reg.OpenKeyReadOnly(QString(kKey) + "\\Main") ? reg.ReadString(Name) : QString("<none>");
  }
  void Store(const QString& Name, const QString& Value) {
    TRegistry reg(TRegRoot::CurrentUser, store.get());
    ASSERT_TRUE(reg.OpenKey(QString(kKey) + "\\Main", true));
    ASSERT_TRUE(reg.WriteString(Name, Value));
  }

  std::unique_ptr<TRegistryStore> store;
  QWidget form;
  TXFormPlacement* placement;  // owned by the form
};

}  // namespace

TEST_F(FormPlacement, SavedPlacementIsRestoredOnShow) {
  placement->RestoreFormPlacement();  // nothing stored yet
  form.setGeometry(40, 50, 320, 210);
  placement->SaveFormPlacement();
  EXPECT_EQ(Stored("FormVersion"), "0");
  EXPECT_EQ(Stored("NormPos"), "40,50,360,260");
  EXPECT_EQ(Stored(ScreenKey("NormPos")), "40,50,360,260");
  EXPECT_EQ(Stored("ShowCmd"), "1");
  EXPECT_EQ(Stored("PixelsPerInch"), QString::number(Ppi()));
  EXPECT_EQ(Stored("Visible"), "False");
  form.setGeometry(0, 0, 100, 100);
  form.show();  // restores
  EXPECT_EQ(form.geometry(), QRect(40, 50, 320, 210));
  form.close();  // saves
  EXPECT_EQ(Stored("NormPos"), "40,50,360,260");
}

TEST_F(FormPlacement, NothingIsSavedWhileActiveBeforeARestore) {
  placement->SaveFormPlacement();
  EXPECT_EQ(Stored("FormVersion"), "<none>");
  placement->Active = false;
  placement->SaveFormPlacement();
  EXPECT_EQ(Stored("FormVersion"), "0");
}

TEST_F(FormPlacement, LowerStoredVersionRestoresNothingAndTheNextSaveWritesTheNewOne) {
  Store("FormVersion", "1");
  Store("NormPos", "10,20,210,220");
  placement->Version = 2;
  form.setGeometry(5, 5, 300, 200);
  int restored = 0;
  placement->OnRestorePlacement = [&](QObject*) { ++restored; };
  placement->RestoreFormPlacement();
  EXPECT_EQ(form.geometry(), QRect(5, 5, 300, 200));
  EXPECT_EQ(restored, 0);
  placement->SaveFormPlacement();
  EXPECT_EQ(Stored("FormVersion"), "2");
  EXPECT_EQ(Stored("NormPos"), "5,5,305,205");
}

TEST_F(FormPlacement, OtherPixelDensityRestoresTheStateButNotThePosition) {
  Store("NormPos", "10,20,210,220");
  Store("PixelsPerInch", QString::number(Ppi() + 24));
  Store("ShowCmd", "3");
  form.setGeometry(5, 5, 300, 200);
  placement->RestoreFormPlacement();
  EXPECT_EQ(form.geometry().topLeft(), QPoint(5, 5));
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(FormPlacement, ScreenSizeKeyWinsAndTwoNumbersKeepThePresentSize) {
  Store("NormPos", "10,20,210,220");
  Store(ScreenKey("NormPos"), "30,40,130,140");
  placement->RestoreFormPlacement();
  EXPECT_EQ(form.geometry(), QRect(30, 40, 100, 100));
  Store(ScreenKey("NormPos"), "");
  Store("NormPos", "70 80");
  form.setGeometry(1, 2, 300, 200);
  placement->RestoreFormPlacement();
  // Right and bottom default to the present 1 + 300 and 2 + 200.
  EXPECT_EQ(form.geometry(), QRect(70, 80, 231, 122));
}

TEST_F(FormPlacement, FixedBorderDialogKeepsItsSize) {
  Store("NormPos", "10,20,500,500");
  form.setFixedSize(250, 150);
  placement->RestoreFormPlacement();
  EXPECT_EQ(form.geometry(), QRect(10, 20, 250, 150));
}

TEST_F(FormPlacement, MinimisedMainFormMinimisesTheApplication) {
  Store("ShowCmd", "2");
  int minimised = 0;
  TXFormPlacement::MinimizeApplication = [&] { ++minimised; };
  placement->MainForm = true;
  placement->RestoreFormPlacement();
  EXPECT_EQ(minimised, 1);
  EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
  placement->MainForm = false;
  placement->RestoreFormPlacement();
  EXPECT_EQ(minimised, 1);
  EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
}

TEST_F(FormPlacement, ActiveControlAndIniModeQuoting) {
  auto* edit = new QLineEdit(&form);
  edit->setObjectName("edtName");
  new QLineEdit(&form);
  placement->UseRegistry = false;
  placement->IniFileName = Path("Forms.ini");
  placement->Options |= fpActiveControl;
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setFocus();
  placement->WriteString("Main", "Quoted", "\"x\"");
  placement->FormDestroying();
  TMemIniFile ini(Path("Forms.ini"));
  EXPECT_EQ(ini.ReadString("Main", "ActiveControl", "-"), "edtName");
  EXPECT_EQ(ini.ReadString("Main", "Visible", "-"), "True");
  EXPECT_EQ(placement->ReadString("Main", "Quoted", "-"), "\"x\"");
  EXPECT_EQ(placement->ReadString("Main", "Missing", "-"), "-");
}

TEST_F(FormPlacement, PreventResizeAndSizeLimits) {
  TWinMinMaxInfo limits;
  EXPECT_TRUE(limits.Empty());
  limits.MinTrackWidth = 200;
  limits.MaxTrackHeight = 400;
  placement->SetMinMaxInfo(limits);
  EXPECT_EQ(form.minimumWidth(), 200);
  EXPECT_EQ(form.maximumHeight(), 400);
  placement->SetPreventResize(true);
  EXPECT_EQ(form.minimumSize(), QSize(300, 200));
  EXPECT_EQ(form.maximumSize(), QSize(300, 200));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  placement->SetPreventResize(false);
  EXPECT_EQ(form.minimumWidth(), 200);
}

TEST_F(FormPlacement, RefusedRestoreMeansNoSaveOnClose) {
  placement->OnBeforeRestorePlacement = [](QObject*, bool& allow) { allow = false; };
  form.show();
  form.close();
  EXPECT_EQ(Stored("FormVersion"), "<none>");
}

// A dialog leaves by close, accept, reject, a plain hide or its destruction
// while shown: each showing is written once, with the place it had.
TEST_F(FormPlacement, EveryWayOfLeavingSavesOnceAShowing) {
  enum TLeave { lvClose, lvAccept, lvReject, lvHide, lvDestroy };
  const struct {
    TLeave Leave;
    const char* Name;
  } cases[] = {{lvClose, "close"}, {lvAccept, "accept"}, {lvReject, "reject"}, {lvHide, "hide"}, {lvDestroy, "destroy"}};
  int top = 30;
  for (const auto& c : cases) {
    auto* dialog = new QDialog;
    auto* p = new TXFormPlacement(dialog);
    p->UseRegistry = true;
    p->IniFileName = kKey;
    p->IniSection = "Main";
    p->Store = store.get();
    int saves = 0;
    p->OnSavePlacement = [&saves](QObject*) { ++saves; };
    dialog->show();
    dialog->setGeometry(20, top, 300, 200);
    switch (c.Leave) {
      case lvClose: dialog->close(); break;
      case lvAccept: dialog->accept(); break;
      case lvReject: dialog->reject(); break;
      case lvHide: dialog->hide(); break;
      case lvDestroy: break;
    }
    if (c.Leave == lvDestroy) {
      delete dialog;
      dialog = nullptr;
    }
    EXPECT_EQ(saves, 1) << c.Name;
    EXPECT_EQ(Stored("NormPos"), QString("20,%1,320,%2").arg(top).arg(top + 200)) << c.Name;
    if (dialog) {
      // Shown again and left again: written again, once.
      dialog->show();
      dialog->hide();
      EXPECT_EQ(saves, 2) << c.Name;
      delete dialog;
      EXPECT_EQ(saves, 2) << c.Name;
    }
    top += 10;
  }
}

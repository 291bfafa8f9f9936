#pragma once

#include "memberdb/tests/ListCommandsFixture.h"
#include "outlook/tests/MailClientFixture.h"

#include <QDir>
#include <QFile>

#include "memberdb/MemberLookups.h"

namespace qvt::test {

// A member database made by the create routine and the folder store of the
// mail client on disk, its default contacts folder emptied but for the
// contact of jane@example.org; progress calls are recorded and the
// progress window's Cancel is pressed at position CancelAt.
class ExportTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    World.SetUpWorld();
    World.Env.List->Delete();
    TMainWindowServices& s = MainWindowServices();
    s.ShowProgress = [this](const QString& Caption, const QString& Text, int Position, int Max, bool, bool) {
      progress << QStringLiteral("%1|%2|%3/%4").arg(Caption, Text).arg(Position).arg(Max);
      return Position != CancelAt;
    };
    s.HideProgress = [this](bool Beep) { hidden << Beep; };
    s.ShowProgressError = [this] { ++progressErrors; };
  }
  void TearDown() override {
    World.TearDownWorld();
    ListCommandsTest::TearDown();
  }
  // A member with that name in the groups.
  int NamedMember(const QString& Email, const QString& FullName, const QList<int>& Groups = {}) {
    const int id = Member(Email, Groups);
    EXPECT_TRUE(Position(id));
    dm->tblMain->Edit();
    dm->tblMain->FieldByName("FullName")->SetAsString(FullName);
    dm->tblMain->Post();
    return id;
  }
  // The items of the folder of that kind, read anew from the disk.
  QList<PMailItem> StoreItems(int Class, const QString& Folder = QString()) {
    World.Env.Reopen();
    PMailFolder f = World.Env.Session()->GetDefaultFolder(olFolderContacts);
    if (!Folder.isEmpty()) f = f->Folder(Folder);
    QList<PMailItem> r;
    for (const PMailItem& i : f->Items())
      if (i->Class() == Class) r << i;
    return r;
  }
  // The vCard files of the default contacts folder.
  QStringList CardFiles() {
    QStringList r;
    const QString dir = World.Env.FolderDir(World.Env.Contacts) + "/cur";
    for (const QString& n : QDir(dir).entryList({"*.vcf"}, QDir::Files)) r << dir + "/" + n;
    return r;
  }
  QStringList Boxes() const { return World.Boxes->texts; }

  TMailClientWorld<TDiskMailEnv> World;
  QStringList progress;
  QList<bool> hidden;  // each HideProgress with its beep
  int progressErrors = 0;
  int CancelAt = -1;
};

}  // namespace qvt::test

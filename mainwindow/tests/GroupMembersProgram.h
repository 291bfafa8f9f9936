#pragma once

#include <QApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "gui/controls/XjvCheckTreeView.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/frmmain.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

// Replaces the members of the running program's database by members of
// "General" with these first names (e-mail: the name in lower case at
// example.org), and checks "General" in the group tree as a user would; the
// clock is set to Later, past the view's filter interval.
inline void UseNamedMembersOfGeneral(Tfrmmain& Window, TdmML& Db, const QStringList& Names, ScopedFixedClock& Clock,
                                     const QDateTime& Later) {
  const int general = GetGroupID(*Db.tblGroups, "General", false, false, false);
  TLORNEXTable& m = *Db.tblMain;
  m.SetFiltered(false);
  while (!m.IsEmpty()) {
    m.First();
    m.Delete();
  }
  for (const QString& name : Names) {
    m.Append();
    m.FieldByName("Email")->SetAsString(name.toLower() + "@example.org");
    m.FieldByName("FirstName")->SetAsString(name);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    AddUserToGroup(Db, true, m.FieldByName("Index")->AsInteger(), general, 0, QString(), false, false, false,
                   QString(), true, true);
  }
  Window.GoToMode(4);
  TXjvCheckTreeView& tree = *Window.GroupTree();
  for (TXjvTreeNode* n : tree.AllNodes())
    if (n->Text() == "General") {
      tree.SetNodeChecked(n, true, true);
      if (tree.OnNodeCheckedChange) tree.OnNodeCheckedChange(&tree, n);
    }
  Clock.Set(Later);
  Window.GroupPanel().tmrUpdateFilterTimer();
  QApplication::processEvents();
}

}  // namespace qvt::test

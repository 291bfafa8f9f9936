#pragma once

#include <QString>

#include <string>
#include <vector>

#include "bench/SqliteSession.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

// Members in overlapping groups, the same rows on the engine and on SQLite:
// member m is in group m % Groups + 1 and, every third member, also in group
// (m * 7) % Groups + 1 where that is another group (a member is in a group
// once).
struct TGroupedMembers {
  int Members;
  int Groups;

  int FirstGroup(int m) const { return m % Groups + 1; }
  // 0 when the member is in one group only.
  int SecondGroup(int m) const {
    const int g = m % 3 == 0 ? (m * 7) % Groups + 1 : 0;
    return g == FirstGroup(m) ? 0 : g;
  }

  // Groups "Group 1" to "Group <Groups>", then the members and their links,
  // in the data module's tables. The engine's IDs of the groups in order:
  // the engine numbers rows after any the new database holds.
  std::vector<int> FillEngine(TdmML& DM) const {
    TLORNEXTable& groups = *DM.tblGroups;
    std::vector<int> groupIds;
    for (int g = 1; g <= Groups; ++g) {
      groups.Append();
      groups.FieldByName("Group")->SetAsString(QStringLiteral("Group %1").arg(g));
      groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
      groups.Post();
      groupIds.push_back(groups.FieldByName("Index")->AsInteger());
    }
    DM.StartTransaction();
    TLORNEXTable& members = *DM.tblMain;
    TLORNEXTable& links = *DM.tblLinks;
    for (int m = 1; m <= Members; ++m) {
      members.Append();
      members.FieldByName("Email")->SetAsString(QStringLiteral("member%1@example.com").arg(m));
      members.Post();
      const int id = members.FieldByName("Index")->AsInteger();
      for (int g : {FirstGroup(m), SecondGroup(m)}) {
        if (g == 0) continue;
        links.Append();
        links.FieldByName("UserID")->SetAsInteger(id);
        links.FieldByName("GroupID")->SetAsInteger(groupIds[size_t(g - 1)]);
        links.Post();
      }
      if (m % 5000 == 0) DM.CommitAndRestartTransaction();
    }
    DM.CommitTransaction();
    return groupIds;
  }

  // The same members and links in SQLite tables members and links, indexed
  // as the engine's tables are for the group joins.
  void FillSqlite(TSqliteSession& Sql) const {
    Sql.Exec("CREATE TABLE members (id INTEGER PRIMARY KEY, email TEXT, grouphit INTEGER)");
    Sql.Exec("CREATE INDEX members_grouphit ON members (grouphit)");
    Sql.Exec("CREATE TABLE links (id INTEGER PRIMARY KEY, userid INTEGER, groupid INTEGER)");
    Sql.Exec("CREATE INDEX links_userid ON links (userid)");
    Sql.Exec("CREATE INDEX links_groupid ON links (groupid)");
    Sql.Exec("BEGIN");
    sqlite3_stmt* member = Sql.Prepare("INSERT INTO members (id, email) VALUES (?, ?)");
    sqlite3_stmt* link = Sql.Prepare("INSERT INTO links (userid, groupid) VALUES (?, ?)");
    for (int m = 1; m <= Members; ++m) {
      const std::string email = "member" + std::to_string(m) + "@example.com";
      sqlite3_bind_int(member, 1, m);
      sqlite3_bind_text(member, 2, email.c_str(), -1, SQLITE_TRANSIENT);
      Sql.Step(member);
      for (int g : {FirstGroup(m), SecondGroup(m)}) {
        if (g == 0) continue;
        sqlite3_bind_int(link, 1, m);
        sqlite3_bind_int(link, 2, g);
        Sql.Step(link);
      }
    }
    sqlite3_finalize(member);
    sqlite3_finalize(link);
    Sql.Exec("COMMIT");
  }
};

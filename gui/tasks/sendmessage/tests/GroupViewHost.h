#pragma once

#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "tasks/SendRecipientsHost.h"

namespace qvt::test {

// The main window's part over the test's database: a group view.
class TGroupViewHost : public TSendRecipientsHost {
public:
  TdmML* Database() override { return dm; }
  int ViewMode() const override { return 4; }
  bool GridBound() const override { return true; }
  QString CheckedGroups() const override { return groups; }
  void SetGroupSelection(const QString& Groups, bool Hide) override {
    groups = Groups;
    FilterTblMainByGroups(*dm, Groups, Hide, false);
  }
  QString SelectionCaption(bool) const override { return DescribeGroupSelection(groups, false); }
  TdmML* dm = nullptr;
  QString groups;
};

}  // namespace qvt::test

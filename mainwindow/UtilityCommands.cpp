/*
 * Converts the quick button flags to and from text, builds a personalization tag, reports on a
 * member and computes two panel layouts from measured sizes. Only the member report touches
 * outside state, the member table and its filter; the rest work from their arguments alone.
 */
#include "mainwindow/UtilityCommands.h"

#include <algorithm>

#include "foundation/MailRoutines.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipDetails.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

void SetQuickButtonFlags(TQuickButtonFlags& Flags, const QString& Text) {
  if (Text.isEmpty()) return;
  // leftJustified pads but does not cut, and the loop stops at the last flag, so extra characters
  // are ignored; "101" turns on flags 0 and 2 and turns off the rest.
  const QString padded = Text.leftJustified(int(Flags.size()), u'0');
  for (std::size_t i = 0; i < Flags.size(); ++i) Flags[i] = padded.at(qsizetype(i)) == u'1';
}

QString GetQuickButtonFlags(const TQuickButtonFlags& Flags) {
  QString text;
  for (bool on : Flags) text += on ? u'1' : u'0';
  return text;
}

QString MakeColumnFieldTag(const QString& Name) {
  if (Name.isEmpty()) return QString();
  QString name = Name.trimmed();
  name.replace(u' ', u'_');
  return QStringLiteral("%Column:") + name + u'%';
}

void GenerateUserRecord(TdmML& DM, const TSmtpAddress& Address, const QString& GroupName, QString& Text) {
  Text.clear();
  const QString email = GetSmtpAddressEmail(Address).trimmed();
  if (email.isEmpty() || !DM.tblMain || !DM.tblMain->Active()) return;
  TLORNEXTable& members = *DM.tblMain;
  const bool filtered = members.Filtered();
  struct TRestore {
    TLORNEXTable& Table;
    bool Filtered;
    // Runs on a return and on an exception alike; the catch keeps an error of SetFiltered from
    // leaving a destructor, which would end the program.
    ~TRestore() {
      try {
        if (Table.Active() && Table.Filtered() != Filtered) Table.SetFiltered(Filtered);
      } catch (...) {
      }
    }
  } restore{members, filtered};
  if (filtered) members.SetFiltered(false);
  if (LocateMemberByEmail(DM, Address, elmEmailOnly, false))
    Text = GetMembershipDetails(DM, GroupName, true);
  else
    Text = QStringLiteral("No records were found for the address, %1, in the mailing list.").arg(email);
}

TSearchPanelLayout SearchPanelLayout(const TSearchPanelMetrics& M) {
  TSearchPanelLayout L;
  const int room = M.PanelWidth - M.SearchWidth - M.ClearWidth - M.ComboLeft - 24;
  // With an 800 pixel panel, two 75 pixel buttons and the combo at 100, room is 526 and the combo
  // gets the upper limit of 350; in a narrow panel the minimum wins and Clear may no longer fit.
  L.ComboWidth = std::min(std::max(room, M.Range ? 294 : 200), 350);
  const int comboRight = M.ComboLeft + L.ComboWidth;
  const int values = comboRight - M.ValueLeft;
  if (M.Range) {
    // The 16 pixels are the gaps of 8 on both sides of the "And" label.
    L.ValueWidth = (values - M.AndLabelWidth - 16) / 2;
    L.AndLabelLeft = M.ValueLeft + L.ValueWidth + 8;
    L.SecondValueLeft = comboRight - L.ValueWidth;
  } else {
    L.ValueWidth = values;
  }
  L.SearchLeft = comboRight + 8;
  L.ClearLeft = L.SearchLeft + M.SearchWidth + 6;
  L.ClearVisible = L.ClearLeft + M.ClearWidth <= M.PanelWidth;
  L.ResultsWidth = M.PanelWidth - 16 - M.ResultsLeft;
  return L;
}

TGroupPanelLayout GroupPanelLayout(const TGroupPanelMetrics& M) {
  TGroupPanelLayout L;
  if (M.OnLeft) {
    const int top = M.Heading.bottom() + 1 + 8;
    const int bottom = M.ButtonVisible ? M.PanelHeight - M.ButtonHeight - 8 : M.PanelHeight;
    L.Display = QRect(M.Heading.left(), top, M.PanelWidth - 4 - M.Heading.left(), bottom - top);
    L.Button = QPoint(M.PanelWidth - 4 - M.ButtonWidth, M.PanelHeight - M.ButtonHeight);
    return L;
  }
  // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap of 8.
  const int left = M.Heading.right() + 1 + 8;
  const int width = std::min(M.PanelWidth - left - (M.ButtonVisible ? M.ButtonWidth + 8 : 0), 400);
  L.Display = QRect(left, M.Heading.top(), width, M.PanelHeight - 2 * M.Heading.top());
  L.Button = QPoint(L.Display.right() + 1 + 8, M.Heading.top() + M.TreeBottom + 1 - M.ButtonHeight);
  return L;
}

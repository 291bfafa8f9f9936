#include "memberdb/MembershipTags.h"

namespace {

struct TTagText {
  int Code;
  const char* Text;             // "%1" is the detail
  const char* TextWithoutDetail;  // nullptr: Text with an empty detail
};

constexpr TTagText kTagTexts[] = {
    {100, "Adjustment of group membership by Administrator", nullptr},
    {101, "Change enacted by web form posted by %1", "Change enacted by web form"},
    {102, "Reprocessing of removed address by Administrator", nullptr},
    {103, "Reprocessing of erroneous entry by Administrator", nullptr},
    {104, "Confirmed by Double Opt-In on %1", nullptr},
    {105, "Change enacted by e-mail sent by %1", "Change enacted by e-mail"},
    {106, "Auto-responder processed for address, %1", nullptr},
    {107, "Importing of members from the file, %1", nullptr},
    {108, "Manual addition of addresses by Administrator", nullptr},
    {109, "Automatic processing of messages", nullptr},
    {110, "Importing addresses into Unsubscribers list", nullptr},
    {111, "Removal of Blocked addresses", nullptr},
    {112, "Processing of Remote Admin Command sent by %1", nullptr},
    {113, "Insertion of Example Member", nullptr},
    {114, "Insertion of Outlook Contact during synchronization", nullptr},
    {115, "Insertion of member who sent to group, %1", nullptr},
    {116, "Processing of addresses by Admin", nullptr},
    {117, "Assigning orphaned member to default group", nullptr},
    {118, "Remote adjustment of group membership by Administrator", nullptr},
    {119, "Importing a list of vacationers", nullptr},
};

}  // namespace

QString MakeTildeTag(int Code, const QString& Detail) {
  QString Tag = "~" + QString::number(Code);
  if (!Detail.isEmpty()) Tag += "~" + Detail;
  return Tag;
}

QString DescribeTildeTag(const QString& Tag, int& FirstCode) {
  if (!Tag.startsWith(u'~')) return Tag;
  const QString Rest = Tag.mid(1);
  const qsizetype Split = Rest.indexOf(u'~');
  const QString CodeText = Split < 0 ? Rest : Rest.left(Split);
  const QString Detail = Split < 0 ? QString() : Rest.mid(Split + 1);
  bool Ok = false;
  const int Code = CodeText.toInt(&Ok);
  if (!Ok) return Rest;
  if (FirstCode == -1) FirstCode = Code;
  for (const TTagText& Entry : kTagTexts) {
    if (Entry.Code != Code) continue;
    if (Detail.isEmpty() && Entry.TextWithoutDetail) return QString::fromLatin1(Entry.TextWithoutDetail);
    const QString Text = QString::fromLatin1(Entry.Text);
    return Text.contains(QLatin1String("%1")) ? Text.arg(Detail) : Text;
  }
  return Rest;
}

QString DescribeInsertionInfo(const QString& Info, int& Code) {
  Code = -1;
  const qsizetype Bar = Info.indexOf(u'|');
  if (Bar < 0) return DescribeTildeTag(Info, Code);
  const QString First = DescribeTildeTag(Info.left(Bar), Code);
  return First + "\r\n" + DescribeTildeTag(Info.mid(Bar + 1), Code);
}

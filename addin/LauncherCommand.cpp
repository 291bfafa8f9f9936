#include "addin/LauncherCommand.h"

#include "addin/AddInModule.h"

namespace {

bool IsAction(int Code) {
  switch (Code) {
    case aaShowProgram: case aaAddToGroup: case aaSendToSelection: case aaForwardToGroup:
    case aaCheckForNew: case aaOptions: case aaSyncContacts: case aaOpenMessage:
      return true;
    default:
      return false;
  }
}

}  // namespace

TLauncherCommand ParseLauncherArguments(const QStringList& Args) {
  TLauncherCommand c;
  if (Args.isEmpty()) return c;
  const QString first = Args.first();
  if (Args.size() == 1 && first == QLatin1String("--register")) c.Kind = TLauncherKind::Register;
  if (Args.size() == 1 && first == QLatin1String("--unregister")) c.Kind = TLauncherKind::Unregister;
  if (Args.size() == 1 && first == QLatin1String("--options")) {
    c.Kind = TLauncherKind::Action;
    c.Action = aaOptions;
  }
  if (c.Kind != TLauncherKind::Usage) return c;
  bool ok = false;
  const int code = first.toInt(&ok);
  if (!ok || !IsAction(code)) return c;
  c.Kind = TLauncherKind::Action;
  c.Action = code;
  QStringList rest = Args.mid(1);
  if (!rest.isEmpty() && rest.first() == QLatin1String("--inspector")) {
    c.FromInspector = true;
    rest.removeFirst();
  }
  c.EntryIDs = rest.mid(0, kMaxLauncherEntryIDs);
  return c;
}

QString LauncherUsage() {
  return QStringLiteral(
      "usage: qvtotbr <action> [--inspector] [EntryID ...]\n"
      "       qvtotbr --options | --register | --unregister\n"
      "actions: 110 show the program, 120 add the items to a group, 130 send to the items,\n"
      "         140 forward the first item, 150 check for new list mail, 160 toolbar options,\n"
      "         170 synchronise contacts, 180 open the message in the editor (--inspector)\n");
}

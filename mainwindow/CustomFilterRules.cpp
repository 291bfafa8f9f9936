#include "mainwindow/CustomFilterRules.h"

#include <algorithm>

#include "mainwindow/membereditor/MemberCommandHooks.h"

namespace {

int Scaled(int Value, double Scale) { return static_cast<int>(Value * Scale); }

TOtherFilterAction Batch(int Action) {
  TOtherFilterAction a;
  a.Step = TOtherFilterStep::BatchAction;
  a.BatchAction = Action;
  return a;
}

TOtherFilterAction Step(TOtherFilterStep S) {
  TOtherFilterAction a;
  a.Step = S;
  return a;
}

TOtherFilterAction Update(const char* Field, bool Value, bool ClearsMarks = false) {
  TOtherFilterAction a;
  a.Step = TOtherFilterStep::UpdateTable;
  a.Field = QLatin1String(Field);
  a.Value = Value;
  a.ClearsDuplicateMarks = ClearsMarks;
  return a;
}

}  // namespace

TCustomFilterInputs CustomFilterControls(int Index, const TCustomFilterCatalogue* Catalogue) {
  if (!Catalogue || Index < 0 || Index >= kCustomFilterCount || !Catalogue->Inputs) return {};
  return Catalogue->Inputs(Index);
}

TOtherFilterAction OtherFilterSelectedAction(int Index) {
  switch (Index) {
    case 22: return Batch(mbaMarkMailed);
    case 28:
    case 29: return Batch(mbaDisableVacation);
    case 32:
    case 33:
    case 34: return Step(TOtherFilterStep::RemoveMembers);
    case 42: return Batch(mbaDisableSending);
    case 43: return Batch(mbaEnableSending);
    case 49: return Batch(mbaUncheckMembers);
    case 50: return Batch(mbaCheckMembers);
    case 77: return Step(TOtherFilterStep::ShowCheckboxCounts);
    case 78: return Step(TOtherFilterStep::RefreshDuplicates);
    default: return {};
  }
}

TOtherFilterAction OtherFilterAllAction(int Index) {
  switch (Index) {
    case 22: return Update("NewUser", false);
    case 28:
    case 29: return Update("Vacation", false);
    case 32:
    case 33:
    case 34: return Step(TOtherFilterStep::SelectAllAndRemove);
    case 42: return Update("SendRights", false);
    case 43: return Update("SendRights", true);
    case 49: return Update("Tagged", false, true);
    case 50: return Update("Tagged", true, true);
    case 72:
    case 73: return Step(TOtherFilterStep::ValidateAddresses);
    case 77: return Step(TOtherFilterStep::ClearCheckboxes);
    case 78: return Step(TOtherFilterStep::CopyDuplicates);
    default: return {};
  }
}

QString TableUpdateStatement(const QString& TableSQL, const QString& Field, bool Value) {
  return QStringLiteral("UPDATE %1 SET %2=%3")
      .arg(TableSQL, Field, Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

int CustomFilterComboRoom(int PanelWidth, int OthersWidth, int ComboLeft, double Scale) {
  const int room = std::max(PanelWidth - OthersWidth - 32, PanelWidth / 3) - ComboLeft;
  return std::clamp(room, Scaled(100, Scale), Scaled(350, Scale));
}

QList<QRect> PlaceCustomFilterControls(const QRect& Combo, const QList<TPanelControl>& Controls, int PanelWidth) {
  QList<QRect> places;
  int x = Combo.right() + 1 + 8;
  const int middle = Combo.top() + Combo.height() / 2;
  for (qsizetype i = 0; i < Controls.size(); ++i) {
    const TPanelControl& c = Controls[i];
    if (!c.Visible) {
      places << QRect();
      continue;
    }
    int width = c.Size.width();
    if (c.Stretch) {
      int after = 0;
      for (qsizetype j = i + 1; j < Controls.size(); ++j)
        if (Controls[j].Visible) after += Controls[j].Size.width() + 8;
      width = std::max(0, PanelWidth - 8 - after - x);
    }
    places << QRect(x, middle - c.Size.height() / 2, width, c.Size.height());
    x += width + 8;
  }
  return places;
}

QList<TAlphabetBarItem> AlphabetBarItems(double Scale) {
  QList<TAlphabetBarItem> items;
  auto button = [&](const QString& Text) {
    TAlphabetBarItem b;
    b.Name = QStringLiteral("btnAlpha") + Text;
    b.Text = Text;
    b.Hint = QStringLiteral("Show Addresses starting with \"%1\"").arg(Text);
    b.Tag = Text.at(0).unicode();
    b.Size = QSize(Scaled(30, Scale), Scaled(19, Scale));
    items << b;
  };
  button(QStringLiteral("123"));
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
    TAlphabetBarItem s;
    s.Name = QStringLiteral("AlphaSep%1").arg(int(letter));
    s.Separator = true;
    s.Size = QSize(3, 3);
    items << s;
    button(QString(QChar(letter)));
  }
  return items;
}

int AlphabetBarWidth(double Scale) { return Scaled(36, Scale); }

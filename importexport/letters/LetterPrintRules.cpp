/*
 * Turns the print dialog's choices into what a run needs: a start and an end extent, a test count,
 * and a reason to refuse OK. The dialog counts recipients from 1 while extents count from 0, so
 * both extent functions subtract 1. A bound that lies on the first or last recipient is reduced to
 * Edge, which lets IsWholeRun recognise a full selection.
 */
#include "importexport/letters/LetterPrintRules.h"

#include <QStringList>

#include <algorithm>

TLetterPrintChoice ResetLetterPrintRange(const TLetterPrintChoice& Choice, int Count) {
  TLetterPrintChoice c = Choice;
  c.What = TLetterPrintWhat::All;
  c.From = TRecipientBound::Edge;
  c.To = TRecipientBound::Edge;
  c.FromNumber = 1;
  c.ToNumber = std::max(1, Count);
  // The upper bound is raised to 1 because std::clamp needs low <= high. A test count of 5 becomes
  // 3 for 3 recipients and 1 for none.
  c.TestCount = std::clamp(c.TestCount, 1, std::max(1, Count));
  c.RecipientCount = Count;
  return c;
}

TPrintExtent GetStartExtent(const TLetterPrintChoice& Choice) {
  TPrintExtent e;
  if (Choice.What != TLetterPrintWhat::Selection) return e;
  // The cast holds only while both enums number Edge, Number and Name as 0, 1 and 2.
  e.Kind = static_cast<TPrintExtentKind>(Choice.From);
  e.Number = Choice.FromNumber - 1;
  e.Name = Choice.FromName;
  if (e.Kind == TPrintExtentKind::Number && e.Number == 0) e.Kind = TPrintExtentKind::Edge;
  return e;
}

TPrintExtent GetEndExtent(const TLetterPrintChoice& Choice) {
  TPrintExtent e;
  if (Choice.What != TLetterPrintWhat::Selection) return e;
  e.Kind = static_cast<TPrintExtentKind>(Choice.To);
  e.Number = Choice.ToNumber - 1;
  e.Name = Choice.ToName;
  // Compares the one-based number, not e.Number: with 50 recipients a to-number of 50 becomes
  // Edge, 49 stays position 48.
  if (e.Kind == TPrintExtentKind::Number && Choice.ToNumber == Choice.RecipientCount) e.Kind = TPrintExtentKind::Edge;
  return e;
}

bool IsTestPrint(const TLetterPrintChoice& Choice) { return Choice.What == TLetterPrintWhat::Test; }

int GetTestCount(const TLetterPrintChoice& Choice) { return IsTestPrint(Choice) ? Choice.TestCount : 0; }

bool IsWholeRun(const TLetterPrintChoice& Choice) {
  // A selection from 1 to the recipient count passes too, as both its extents come back as Edge.
  return !IsTestPrint(Choice) && GetStartExtent(Choice).Kind == TPrintExtentKind::Edge &&
         GetEndExtent(Choice).Kind == TPrintExtentKind::Edge;
}

QString LetterPrintCheck(const TLetterPrintChoice& Choice) {
  if (Choice.What != TLetterPrintWhat::Selection) return QString();
  if (Choice.From == TRecipientBound::Name && Choice.FromName.isEmpty())
    return QStringLiteral("You have not specified a name to start printing at");
  if (Choice.To == TRecipientBound::Name && Choice.ToName.isEmpty())
    return QStringLiteral("You have not specified a name to finish printing at");
  // Only two numbers can be compared here; where a name stands is found out by walking the
  // recipients. Equal numbers pass and print one recipient.
  if (Choice.From == TRecipientBound::Number && Choice.To == TRecipientBound::Number &&
      Choice.ToNumber < Choice.FromNumber)
    return QStringLiteral("You have specified a finishing recipient that is before your starting recipient.");
  return QString();
}

QStringList PrintOrderItems() {
  return {QStringLiteral("Default"),    QStringLiteral("Email"),      QStringLiteral("Domain"),
          QStringLiteral("TLD"),        QStringLiteral("First Name"), QStringLiteral("Last Name"),
          QStringLiteral("Company"),    QStringLiteral("City"),       QStringLiteral("State"),
          QStringLiteral("Country"),    QStringLiteral("Language"),   QStringLiteral("Birthday"),
          QStringLiteral("Mobile Phone")};
}

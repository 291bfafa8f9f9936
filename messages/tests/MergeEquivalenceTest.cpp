/*
 * Compares the template-based merge with a simple reference on thousands of random texts.
 * Fragments are strung together into valid and broken condition blocks, FieldsUsedIn lists the
 * fields, and both merges get the same fields and values and must agree exactly.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "foundation/BoolRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/TrimRoutines.h"
#include "messages/ConditionalText.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PersonalizationTemplate.h"
#include "messages/tests/MergeTestSupport.h"

namespace {

// The merge done the plain way: each field replaced in the whole text in
// list order, then the blocks resolved. With values that hold no "%" the
// parsed template must give the same text.
QString ReferenceMerge(const QString& Text, const QStringList& Fields, const QStringList& Values) {
  // The first line whose key matches wins, in any case of letters, and a missing key gives an
  // empty text. The value is all that follows the first "=".
  const auto value = [&Values](const QString& Key) {
    for (const QString& line : Values)
      if (line.section(u'=', 0, 0).compare(Key, Qt::CaseInsensitive) == 0) return line.section(u'=', 1);
    return QString();
  };
  QString result = Text;
  QStringList trueList, falseList;
  bool condition = false;
  for (const QString& field : Fields) {
    if (IsConditionField(field)) {
      condition = true;
      const QString f = TrimRightChars(RemoveConditionPrefix(field), TCharSet(" %"));
      if (f.isEmpty()) continue;
      (StrToBoolean(value(ConditionKey(f)), false) ? trueList : falseList) << f;
      continue;
    }
    // "%Field:City%" loses its percent signs and then "Field:", so City finds the line
    // "CITY=Oslo".
    QString name = field.mid(1, field.size() - 2);
    if (name.startsWith("Field:", Qt::CaseInsensitive)) name = name.mid(6);
    result = ReplaceText(result, field, value(name), false);
  }
  if (condition) ApplyConditionalTextInPlace(result, trueList, falseList, true);
  return result;
}

TEST(MergeEquivalence, RandomTextsMergeLikeTheReference) {
  // Pieces such as "%CONDITION:", "C=3" and "%" form a tag only when they happen to land in that
  // order; otherwise they give broken input.
  const QStringList fragments{"%CONDITION:", "A=1", "B=2", "C=3", "%", "%CONDITION:END%", "%CONDITION:ELSE%",
                           "%CONDITION:ELSEIF:", "%FirstName%", "%FIRSTNAME%", "%Field:City%", "x", "yz ",
                           "%CONDITION:A=1%", "%CONDITION:B=2%", "%CONDITION:END%", "\r\n", "%Email%"};
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  QRandomGenerator random(20261215);
  int resolved = 0;
  for (int round = 0; round < 4000; ++round) {
    QString text;
    const int count = 1 + int(random.bounded(24));
    for (int i = 0; i < count; ++i) text += fragments[int(random.bounded(qsizetype(fragments.size())))];
    const QStringList fields = FieldsUsedIn(text);
    QStringList values{"FIRSTNAME=Ann", "CITY=Oslo", "EMAIL=a@b.c"};
    // Keys use "~" because value() would cut "A=1" at its "=". Each key is True, False or absent,
    // with about equal chances.
    for (const char* key : {"A~1", "B~2", "C~3"})
      if (random.bounded(3) > 0) values << QString(key) + (random.bounded(2) ? "=True" : "=False");
    QString merged;
    ReplacePersonalizationFields(text, false, {"", ""}, fields, values, nullptr, {"", ""}, "", "", "", merged);
    ASSERT_EQ(merged, ReferenceMerge(text, fields, values)) << text.toStdString();
    // A tag left in the result marks a text whose blocks were not resolved.
    if (!merged.contains("%CONDITION:")) ++resolved;
  }
  EXPECT_GT(resolved, 400);  // enough texts parsed without errors to count
}

}  // namespace

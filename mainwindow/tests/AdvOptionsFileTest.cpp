/*
 * Walks the advanced options file and checks each option against the table the settings loader
 * works from. FindSetting looks the option up by section and key, KindFits compares the types, and
 * LoaderDefault turns the loader's default into text for comparison with the option's own default.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "dialogs/options/AdvancedOptionsList.h"
#include "foundation/AsciiCase.h"
#include "foundation/TextFiles.h"
#include "mainwindow/SettingsTable.h"

namespace qvt::test {
namespace {

// The lookup ignores case, but FoundSection receives the loader's spelling, so the caller can then
// insist on an exact match. FoundSection is left alone when nullptr is returned.
const TSettingEntry* FindSetting(const QString& Section, const QString& Key, QString& FoundSection) {
  for (const TSettingsSection& s : SettingsSections())
    if (SameText(QLatin1String(s.Name), Section))
      for (const TSettingEntry& e : s.Entries)
        if (SameText(QLatin1String(e.Key), Key)) {
          FoundSection = QLatin1String(s.Name);
          return &e;
        }
  return nullptr;
}

bool KindFits(TSettingKind Kind, TAdvancedOptionType Type) {
  switch (Type) {
    case TAdvancedOptionType::Boolean: return Kind == TSettingKind::Boolean;
    case TAdvancedOptionType::Integer: return Kind == TSettingKind::Integer;
    // Two loader kinds, Text and Trimmed, are both offered as a plain string.
    case TAdvancedOptionType::String: return Kind == TSettingKind::Text || Kind == TSettingKind::Trimmed;
    case TAdvancedOptionType::XString: return Kind == TSettingKind::Protected;
  }
  return false;
}

// The loader's default of an entry in the form the options file writes it.
QString LoaderDefault(const TSettingEntry& Entry) {
  TSettingsRecords defaults;
  // Entry.Field holds one of several accessors; applied to freshly built records it yields the
  // default.
  return std::visit(
      [&](auto field) -> QString {
        const auto& value = *field(defaults);
        using T = std::decay_t<decltype(value)>;
        // bool has to be tested before the integral case, because it is an integral type too and
        // true would come out as 1 instead of True.
        if constexpr (std::is_same_v<T, bool>)
          return value ? QStringLiteral("True") : QStringLiteral("False");
        else if constexpr (std::is_same_v<T, QString>)
          return value;
        else if constexpr (std::is_integral_v<T>)
          return QString::number(value);
        else
          return QStringLiteral("<not a plain value>");
      },
      Entry.Field);
}

// Every entry of the shipped options file names a setting the loader reads
// and writes, with its type and default; none is offered twice.
TEST(AdvOptionsFile, EveryEntryIsALoadedSettingWithItsDefault) {
  const QString file = QStringLiteral(QVT_SOURCE_DIR "/mainwindow/AdvOptions.ddt");
  const QStringList lines = TAdvancedOptionsList::LoadOptionsFile(file);
  TAdvancedOptionsList list(lines, QString());
  ASSERT_NO_THROW(list.List({}));
  QSet<QString> offered;
  int options = 0;
  for (int line = 1; line <= lines.size(); ++line) {
    const TAdvancedOption o = list.OptionAt(line);
    if (!o.IsValid()) continue;
    ++options;
    SCOPED_TRACE(QStringLiteral("line %1: %2/%3").arg(line).arg(o.Section, o.Key).toStdString());
    EXPECT_FALSE(o.Description.isEmpty());
    QString section;
    const TSettingEntry* entry = FindSetting(o.Section, o.Key, section);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(section, o.Section);
    EXPECT_EQ(QLatin1String(entry->Key), o.Key);
    EXPECT_EQ(entry->Access, TSettingAccess::ReadWrite);
    EXPECT_TRUE(KindFits(entry->Kind, o.Type));
    EXPECT_EQ(GetOptionDefault(o), LoaderDefault(*entry));
    // The section is part of the identity, so the same key may appear in two sections, while
    // Mail/Port and MAIL/PORT would count as one.
    const QString id = AsciiUpper(o.Section + u'/' + o.Key);
    EXPECT_FALSE(offered.contains(id));
    offered.insert(id);
  }
  // Without this check a file that yields no valid option would pass.
  EXPECT_GT(options, 0);
}

}  // namespace
}  // namespace qvt::test

/*
 * Builds the alignment and border menus of the picture tools and translates between tags, HTML
 * values and action names. Constant tables drive both the menus and the lookups, so a menu entry
 * and the value it sets cannot drift apart. Nothing is kept between calls; a caller passes the
 * picture's current state in and gets plain items or a tag back.
 */
#include "messages/editor/PictureMenus.h"

#include <utility>

namespace {

struct TAlignEntry {
  const char* Caption;  // nullptr: a separator
  int Tag;
  const char* Value;
};
// The order here is the menu order. Separators share tag 0 with "None", so the lookups below test
// Caption before they trust a row.
const TAlignEntry kAlignEntries[] = {
    {"Top", 9, "top"},         {"Text Top", 8, "texttop"},   {nullptr, 0, nullptr},
    {"Left", 5, "left"},       {"Middle", 6, "middle"},      {"Text Middle", 2, "absmiddle"},
    {"Right", 7, "right"},     {nullptr, 0, nullptr},        {"Bottom", 4, "bottom"},
    {"Text Bottom", 1, "absbottom"}, {"Uppercase Text Bottom", 3, "baseline"}, {nullptr, 0, nullptr},
    {"None", 0, ""},
};
constexpr int kBaselineTag = 3;
const int kBorderWidths[] = {1, 2, 4, 6, 8, 10};

const std::pair<const char*, int> kRotateTags[] = {
    {"actRotate180", 180},          {"actPictureRotateLeft", 90},
    {"actPictureRotateRight", 270}, {"actPictureRotateOther", kAskRotationTag},
    {"actPictureFlipVertical", kFlipVerticalTag}, {"actPictureFlipHorz", kFlipHorizontalTag},
};
const std::pair<const char*, TPictureFilter> kFilterTags[] = {
    {"actPictureAutoFix", TPictureFilter::AutoFix},   {"actPictureGray", TPictureFilter::Gray},
    {"actPictureSepia", TPictureFilter::Sepia},       {"actPictureEditColors", TPictureFilter::EditColors},
    {"actPictureSharpen", TPictureFilter::Sharpen},   {"actPictureShadow", TPictureFilter::Shadow},
    {"actPictureAddEffects", TPictureFilter::AddEffects},
};

}  // namespace

std::vector<TPictureMenuItem> PictureAlignItems(const QString& CurrentAlign) {
  const bool baseline = PictureAlignTag(CurrentAlign) == kBaselineTag;
  std::vector<TPictureMenuItem> items;
  for (const TAlignEntry& e : kAlignEntries) {
    // For "left" this gives 12 items; for " Baseline " the trimmed, lower-cased value has tag 3
    // and all 13 are listed.
    if (e.Tag == kBaselineTag && !baseline) continue;
    items.push_back({e.Caption ? QString::fromLatin1(e.Caption) : QString(), e.Tag});
  }
  return items;
}

int PictureAlignTag(const QString& Align) {
  const QString value = Align.trimmed().toLower();
  if (value.isEmpty()) return 0;
  for (const TAlignEntry& e : kAlignEntries)
    if (e.Caption && value == QLatin1String(e.Value)) return e.Tag;
  return 0;
}

QString PictureAlignValue(int Tag) {
  for (const TAlignEntry& e : kAlignEntries)
    if (e.Caption && e.Tag == Tag) return QString::fromLatin1(e.Value);
  return QString();
}

std::vector<TPictureMenuItem> PictureBorderItems() {
  std::vector<TPictureMenuItem> items;
  for (int w : kBorderWidths) items.push_back({QString::number(w), w});
  // A default item has an empty caption and so is a separator. Its tag is 0, as for "None", so
  // test IsSeparator before acting on a tag.
  items.push_back({});
  items.push_back({QStringLiteral("Custom..."), kCustomBorderTag});
  items.push_back({});
  items.push_back({QStringLiteral("None"), 0});
  return items;
}

std::optional<int> CheckedBorderTag(int Width) {
  if (Width == 0) return 0;
  // A width of 4 gives 4, while 3 gives nothing, and "Custom..." is never the answer.
  for (int w : kBorderWidths)
    if (w == Width) return w;
  return std::nullopt;
}

// Names match case-sensitively. Test the optional itself, not its number: kAskRotationTag is 0 and
// is a valid result.
std::optional<int> PictureRotateTag(const QString& Action) {
  for (const auto& [name, tag] : kRotateTags)
    if (Action == QLatin1String(name)) return tag;
  return std::nullopt;
}

std::optional<TPictureFilter> PictureFilterOf(const QString& Action) {
  for (const auto& [name, filter] : kFilterTags)
    if (Action == QLatin1String(name)) return filter;
  return std::nullopt;
}

#pragma once

#include <QString>
#include <optional>
#include <vector>

// The picture tools' menus and the operations their actions carry.

// One item of a picture menu; a separator has an empty caption.
struct TPictureMenuItem {
  QString Caption;
  int Tag = 0;
  bool IsSeparator() const { return Caption.isEmpty(); }
};

// The alignment menu for a picture aligned CurrentAlign (an HTML align
// value, any case): "Uppercase Text Bottom" is listed only for baseline.
std::vector<TPictureMenuItem> PictureAlignItems(const QString& CurrentAlign);
// The tag of an HTML align value (0, "None", when unknown or empty).
int PictureAlignTag(const QString& Align);
// The HTML align value a tag sets ('' for 0 and unknown tags: no alignment).
QString PictureAlignValue(int Tag);

constexpr int kCustomBorderTag = -1;  // "Custom...": the picture properties form
// The border menu: "1" to "10", "Custom...", "None".
std::vector<TPictureMenuItem> PictureBorderItems();
// The item checked for a border of Width pixels; nothing for widths the
// menu does not list.
std::optional<int> CheckedBorderTag(int Width);

// The operations of the rotate and flip actions (degrees, 90 a quarter
// turn to the left; 0 asks with "Transform Image").
constexpr int kFlipVerticalTag = -1008;
constexpr int kFlipHorizontalTag = -1007;
constexpr int kAskRotationTag = 0;
std::optional<int> PictureRotateTag(const QString& Action);

// The colour and effect filters, by their action's tag.
enum class TPictureFilter { AutoFix = 1, Gray = 2, Sepia = 3, EditColors = 4, Sharpen = 5, Shadow = 6, AddEffects = 7 };
std::optional<TPictureFilter> PictureFilterOf(const QString& Action);

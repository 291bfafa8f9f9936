/*
 * Checks how edited pictures keep their way back. TImageReset maps an edited file to the first
 * file of its chain, TImageUndo holds one step, and TPictureToolFiles tracks which files the tools
 * wrote and may therefore delete. The last tests cover the file name for an edited picture and the
 * size steps.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/tests/TempFolderTest.h"
#include "messages/ImageReset.h"
#include "messages/ImageUndo.h"
#include "messages/PictureSizeRules.h"
#include "messages/PictureToolFiles.h"

namespace {

class PictureUndoReset : public TempFolderTest {
 protected:
  // Read by the callback given to TImageUndo, so a test can change it after the undo object
  // exists.
  QStringList Referenced;  // the files the document points at
  TPictureToolFiles Files;
};

TEST_F(PictureUndoReset, RecordChainsToTheFirstFile) {
  const QString a = Write("a.png", "A"), b = Path("b.jpg"), c = Path("c.jpg");
  TImageReset reset;
  reset.Record(a, b);
  // The new entry takes over the start of the old one: a to b, then b to c, leaves c pointing at
  // a, and b has no entry any more.
  reset.Record(b, c);
  EXPECT_EQ(reset.GetFirstFile(c, false), a);
  EXPECT_TRUE(reset.HasFirstFile(c));
  EXPECT_FALSE(reset.HasFirstFile(b));
  EXPECT_EQ(reset.GetFirstFile(c, true), a);
  EXPECT_FALSE(reset.HasFirstFile(c)) << "a reset takes the entry out";
}

TEST_F(PictureUndoReset, RecordKeepsEqualNamesOutAndComparesExactly) {
  const QString a = Write("Pic.png", "A"), b = Path("b.jpg");
  TImageReset reset;
  reset.Record(a, a);
  EXPECT_FALSE(reset.HasFirstFile(a));
  reset.Record(a, b);
  EXPECT_FALSE(reset.HasFirstFile(Path("B.JPG"))) << "names differing in case are other files";
  EXPECT_TRUE(reset.HasFirstFile(Path("sub/../b.jpg")));
  // Undo points the picture back at the first file: the chain closes.
  reset.Record(b, a);
  EXPECT_FALSE(reset.HasFirstFile(a));
}

TEST_F(PictureUndoReset, AFirstFileThatIsGoneGivesNothingOnReset) {
  const QString a = Write("a.png", "A"), b = Path("b.jpg");
  TImageReset reset;
  reset.Record(a, b);
  ASSERT_TRUE(QFile::remove(a));
  // The entry is still reported, as the missing file is noticed on fetching it. Callers must
  // therefore expect an empty name even after HasFirstFile returned true.
  EXPECT_TRUE(reset.HasFirstFile(b));
  EXPECT_EQ(reset.GetFirstFile(b, true), QString());
}

TEST_F(PictureUndoReset, StepIsKeptUntilANewEditAndClearDeletesOnlyToolFiles) {
  const QString original = Write("original.png", "O");
  const QString first = Write("first.jpg", "1"), second = Write("second.jpg", "2"), third = Write("third.jpg", "3");
  for (const QString& file : {first, second, third}) Files.Written(file);
  {
    TImageUndo undo(Files, [this] { return Referenced; });
    EXPECT_FALSE(undo.CanUndo());
    undo.SetStep(original, first);
    EXPECT_TRUE(undo.CanUndo());
    undo.SetStep(first, second);  // a new edit clears the step before
    EXPECT_TRUE(QFile::exists(original)) << "not written by the tools: may be another message's picture";
    // Replaces the step (first, second). The file first is no longer needed and was written by the
    // tools, so it is deleted; second lives on in the new step.
    undo.SetStep(second, third);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(undo.GetStep(), std::make_pair(second, third));
    // Forget drops the step without deleting its files, unlike replacing it.
    undo.Forget();
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_TRUE(QFile::exists(second));
    Referenced = {third};
    undo.SetStep(third, Path("fourth.jpg"));
  }  // the frame's end clears the step
  EXPECT_TRUE(QFile::exists(third)) << "the document still points at it";
}

TEST_F(PictureUndoReset, FilesReleasedBySavingAreNeverDeleted) {
  const QString rotated = Write("rotated.jpg", "R");
  Files.Written(rotated);
  // Release ends the ownership, so Discard refuses the file even when nothing refers to it.
  // Calling Written again restores the ownership, and then a reference alone, compared by cleaned
  // path, prevents the deletion.
  Files.Release({rotated});  // a saved draft now uses it
  EXPECT_FALSE(Files.Owns(rotated));
  EXPECT_FALSE(Files.Discard(rotated, {}));
  EXPECT_TRUE(QFile::exists(rotated));
  Files.Written(rotated);
  EXPECT_FALSE(Files.Discard(rotated, {Path("./rotated.jpg")}));
  EXPECT_TRUE(Files.Discard(rotated, {}));
  EXPECT_FALSE(QFile::exists(rotated));
}

TEST(PictureToolFiles, EditedPictureNameKeepsWritableTypes) {
  const struct {
    const char* File;
    const char* Name;
  } cases[] = {
      {"/pics/Owl.png", "Owl.png"},
      {"/pics/photo.JPG", "photo.JPG"},
      {"/pics/anim.gif", "anim.jpg"},  // no GIF writer
      {"/pics/drawing.wmf", "drawing.jpg"},
      {"/pics/noext", "noext.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditedPictureName(c.File), c.Name) << c.File;
}

TEST(PictureSizeRules, ScaleSteps) {
  struct Case {
    QSize Shown;
    double Factor;
    std::optional<QSize> Expected;
  };
  // No side may fall below 10: 18 halved is 9 and gives no size, while 100 x 20 halved is 50 x 10
  // and is allowed.
  const Case cases[] = {
      {{10, 10}, kReduceFactor, std::nullopt},     {{11, 11}, kReduceFactor, QSize(10, 10)},
      {{100, 50}, kEnlargeFactor, QSize(110, 55)}, {{100, 18}, kReduceFastFactor, std::nullopt},
      {{100, 20}, kReduceFastFactor, QSize(50, 10)}, {{30, 40}, kEnlargeFastFactor, QSize(60, 80)},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaledPictureSize(c.Shown, c.Factor), c.Expected) << c.Shown.width() << "x" << c.Shown.height();
}

TEST(PictureSizeRules, FixAspect) {
  struct Case {
    QSize Shown, Natural;
    std::optional<QSize> Expected;
  };
  // The result is the largest size with the natural proportions that fits into the shown one: 200
  // x 50 with a natural 400 x 200 gives 100 x 50. It may exceed the natural size, and a zero side
  // gives no result.
  const Case cases[] = {
      {{200, 200}, {400, 200}, QSize(200, 100)}, {{200, 50}, {400, 200}, QSize(100, 50)},
      {{90, 90}, {30, 30}, QSize(90, 90)},       {{0, 50}, {400, 200}, std::nullopt},
      {{50, 50}, {0, 0}, std::nullopt},          {{300, 100}, {3, 1}, QSize(300, 100)},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedAspectSize(c.Shown, c.Natural), c.Expected) << c.Shown.width() << "x" << c.Shown.height();
}

}  // namespace

// "Copy the folder to…" out of a folder disc and out of an image: byte for byte into the folder
// picked, nothing replaced, and a cancelled copy leaves nothing behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "controls/folder_copy.h"
#include "disc/catalogue_error.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"
#include "latch_disc.h"
#include "qt_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_disc::readFile;

// Answers the folder dialog with `destination` once it is up; `then` runs once the copy is under
// way. Any other window is closed, so that the copy asked for ends (and the test with it) rather
// than waiting for an answer.
void pickWhenAsked(const QString& destination, std::function<void()> then = {}) {
  QTimer::singleShot(0, [destination, then] {
    const bool up = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    QWidget* dialog = QApplication::activeModalWidget();
    if (!up || dialog->objectName() != "CopyDestinationDialog") {
      ADD_FAILURE() << "no folder dialog: " << (dialog ? dialog->objectName().toStdString() : "none");
      if (dialog) dialog->close();
      return;
    }
    QPushButton* choose = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    EXPECT_EQ(choose->text(), "Выбрать папку");
    dialog->findChild<QLineEdit*>("location")->setText(destination);
    choose->click();
    if (then) QTimer::singleShot(0, then);
  });
}

// Asks where to and copies, as the window does, then waits for the copy's job to end: the copy's
// place, or nothing where it was cancelled or failed (then the error box has said why).
std::optional<fs::path> copyFolderTo(std::shared_ptr<const disc::Disc> disc, std::string_view folder) {
  std::optional<fs::path> destination;
  controls::askCopyDestination(nullptr, [&](const fs::path& chosen) { destination = chosen; });  // our dialog: answered before it returns
  if (!destination) return std::nullopt;
  std::optional<fs::path> copied;
  controls::CopyJobs jobs;
  controls::startFolderCopy(jobs, std::move(disc), std::string(folder), *destination, [&](const fs::path& copy) { copied = copy; });
  EXPECT_TRUE(jobs.running(std::string(folder)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !jobs.any(); }, 20000));
  return copied;
}

// A disc of the test's own, for the copy's job, which shares the disc it copies from.
std::shared_ptr<const disc::Disc> borrowed(const disc::Disc& disc) {
  return std::shared_ptr<const disc::Disc>(&disc, [](const disc::Disc*) {});
}

// Times a disc of 2004 would hold: the image records them to the second.
constexpr time_t kSetupTime = 1083827289;  // 2004-05-06 07:08:09 UTC
constexpr time_t kDocsTime = 1041476645;   // 2003-01-02 03:04:05 UTC

void setTime(const fs::path& path, time_t when) {
  const timespec times[2] = {{.tv_sec = when, .tv_nsec = 0}, {.tv_sec = when, .tv_nsec = 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

time_t modified(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : -1;
}

class FolderCopy : public testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < 256; ++k) binary.push_back(static_cast<char>(k));
    disc.write("Data/Soft/Prog/setup.exe", binary);
    disc.write("Data/Soft/Prog/Docs/readme.txt", "read me\r\n");
    disc.makeFolder("Data/Soft/Prog/Docs/Empty");
    setTime(disc.root() / "Data/Soft/Prog/setup.exe", kSetupTime);
    setTime(disc.root() / "Data/Soft/Prog/Docs", kDocsTime);
    testing_images::makeIso(disc.root(), disc.root() / "soft.iso", testing_images::kJolietAndRockRidge);
  }
  std::vector<std::shared_ptr<const disc::Disc>> discs() {
    return {std::make_shared<disc::FolderDisc>(disc.root()),
            std::shared_ptr<const disc::Disc>(disc::openDisc(disc.root() / "soft.iso"))};
  }

  testing_disc::TempDisc disc;
  std::string binary;
};

TEST_F(FolderCopy, FromAFolderDiscAndFromAnImageByteForByte) {
  for (const auto& from : discs()) {
    QTemporaryDir destination;
    pickWhenAsked(destination.path());
    const std::optional<fs::path> copy = copyFolderTo(from, ".\\Data\\Soft\\Prog");
    const fs::path expected = fs::path(destination.path().toStdString()) / "Prog";
    ASSERT_EQ(copy, expected);
    EXPECT_EQ(readFile(expected / "setup.exe"), binary);
    EXPECT_EQ(readFile(expected / "Docs" / "readme.txt"), "read me\r\n");
    EXPECT_TRUE(fs::is_directory(expected / "Docs" / "Empty"));
    EXPECT_TRUE(fs::is_empty(expected / "Docs" / "Empty"));
    // Each file and folder keeps its time on the disc, as cp -p keeps it.
    EXPECT_EQ(modified(expected / "setup.exe"), kSetupTime);
    EXPECT_EQ(modified(expected / "Docs"), kDocsTime) << "a folder's time stays once its files are written";
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(destination.path().toStdString())) ++entries;
    EXPECT_EQ(entries, 1) << "the copy and nothing beside it";
  }
}

// From a folder disc and an image alike: what is there stays, and the person is told where and why.
TEST_F(FolderCopy, WhatIsThereIsNeverReplaced) {
  for (const auto& from : discs()) {
    QTemporaryDir destination;
    const fs::path there = fs::path(destination.path().toStdString()) / "Prog";
    fs::create_directory(there);
    std::ofstream(there / "mine.txt") << "mine";
    pickWhenAsked(destination.path());
    qt_fixture::recorded().clear();
    EXPECT_EQ(copyFolderTo(from, ".\\Data\\Soft\\Prog"), std::nullopt) << "copied over what was there";
    EXPECT_EQ(qt_fixture::recorded().errors,
              QStringList{QString::fromStdString("В папке «" + destination.path().toStdString() + "» уже есть «Prog»: ничего не скопировано")});
    EXPECT_EQ(readFile(there / "mine.txt"), "mine");
    EXPECT_FALSE(fs::exists(there / "setup.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(destination.path().toStdString()), fs::directory_iterator()), 1);
  }
}

TEST_F(FolderCopy, CancelledLeavesNothingBehind) {
  qt_fixture::recorded().clear();
  for (const auto& from : discs()) {
    testing_disc::LatchDisc latch(from);
    latch.hold("readme.txt");
    QTemporaryDir destination;
    pickWhenAsked(destination.path(), [&] {
      ASSERT_TRUE(latch.waitUntilHeld("readme.txt"));
      // The progress window shows after half a second; cancelled there, the held read goes on.
      QProgressDialog* progress = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (top->objectName() == "CopyProgress" && top->isVisible()) progress = qobject_cast<QProgressDialog*>(top);
        }
        return progress != nullptr;
      }, 5000));
      progress->findChild<QPushButton*>()->click();  // its one button: Отмена
      latch.release("readme.txt");
    });
    EXPECT_EQ(copyFolderTo(borrowed(latch), ".\\Data\\Soft\\Prog"), std::nullopt);
    EXPECT_TRUE(QDir(destination.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  }
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

}  // namespace

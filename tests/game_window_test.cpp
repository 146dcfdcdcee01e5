// Playing a Java game from the window: F5 and the item menu's entry start a stand-in emulator
// found by the same rules as a real one (a FreeJ2ME JAR in a home of the test's own, Java from
// $JAVA_HOME), with the game's JAR where it lies on a folder disc and in the cache's copy from an
// image, the screen its descriptor states, in the emulator's own folder; a start that fails at
// once and a machine without any emulator are said in Russian; nothing is written but the copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/shell.h"
#include "controls/text_label.h"
#include "disc/disc.h"
#include "disc_fixture.h"
#include "emulator/game_command.h"
#include "image_fixture.h"
#include "jar_maker.h"
#include "main_window/main_window.h"
#include "qt_fixture.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    out.push_back(fs::relative(it->path(), root).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Sets environment variables for one test, and puts back what was there.
class Environment {
 public:
  void set(const char* name, const std::string& value) {
    remember(name);
    qputenv(name, QByteArray::fromStdString(value));
  }
  void unset(const char* name) {
    remember(name);
    qunsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : was_) value ? qputenv(name.c_str(), *value) : qunsetenv(name.c_str());
  }

 private:
  void remember(const char* name) {
    if (!was_.contains(name)) was_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
  }
  std::map<std::string, std::optional<QByteArray>> was_;
};

class GameWindow : public window_fixture::LivingWindow {
 protected:
  void SetUp() override {
    const std::string jar = jar_maker::makeJar(
        {{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "Tetris"}, {"MIDlet-1", "Tetris, , t.Main"},
                                                        {"Nokia-MIDlet-Original-Display-Size", "176x208"}})},
         {"t/Main.class", "CLASSBYTES"}});
    disc.write("Data/Java/Data/F001/F001.jad", "MIDlet-Name: Tetris\r\nMIDlet-Jar-URL: F001.jar\r\nMIDlet-Jar-Size: " +
                                                   std::to_string(jar.size()) + "\r\n");
    disc.write("Data/Java/Data/F001/F001.jar", jar);
    disc.write("Data/Java/Data/F002/readme.txt", "no game here");
    environment.set("HOME", home().string());
    environment.set("XDG_CACHE_HOME", (scratch.root() / "cache").string());
    environment.set("PATH", "/usr/bin:/bin");
    environment.unset("DISC_CATALOG_EMULATOR");
    environment.unset("JAVA_HOME");
  }
  void TearDown() override { qt_fixture::installRecorders(); }

  fs::path home() const { return scratch.root() / "Дом с пробелом"; }
  fs::path emulatorFolder() const { return home() / "Applications"; }
  // FreeJ2ME's JAR where the rules look, and a Java runtime that records how it was started, then
  // plays on (or, where `fail` is set, says why not and ends).
  void installStandIn() {
    fs::create_directories(emulatorFolder());
    std::ofstream(emulatorFolder() / "freej2me.jar") << "stand-in";
    const fs::path java = scratch.root() / "jdk/bin/java";
    fs::create_directories(java.parent_path());
    std::ofstream(java) << "#!/bin/sh\n"
                           "if [ -e \"" << (scratch.root() / "fail").string() << "\" ]; then\n"
                           "  echo 'Error: Unable to access jarfile' >&2; exit 1\n"
                           "fi\n"
                           "{ echo start; pwd; for a in \"$@\"; do echo \"$a\"; done; echo \"HOME=$HOME\"; } >> \""
                        << (scratch.root() / "starts").string() << "\"\n"
                           "exec sleep 20\n";
    fs::permissions(java, fs::perms::owner_all);
    environment.set("JAVA_HOME", (scratch.root() / "jdk").string());
  }
  // The starts the stand-in recorded, each its lines after "start".
  std::vector<std::vector<std::string>> starts() const {
    std::vector<std::vector<std::string>> out;
    std::istringstream lines(readFile(scratch.root() / "starts"));
    for (std::string line; std::getline(lines, line);) {
      if (line == "start") out.emplace_back();
      else if (!out.empty()) out.back().push_back(line);
    }
    return out;
  }
  // The shell the program has, on the disc the window reads.
  void useTheDesktopShell(std::shared_ptr<const disc::Disc> onDisc) { controls::setShell(std::make_unique<controls::DesktopShell>(std::move(onDisc))); }
  QString note() const {
    const auto* n = form_->findChild<controls::TextLabel*>("ItemNote");
    return n && n->isVisible() ? n->caption() : QString();
  }
  QAction* entry() const { return form_->findChild<QAction*>("PlayGame"); }
  void closeMenu() const { form_->findChild<QMenu*>("ItemMenu")->hide(); }
  bool openMenuAndWait() {
    QSignalSpy ready(form_.get(), &main_window::TForm1::itemMenuReady);
    form().openItemMenuAtChoice();
    const bool looked = ready.wait(10000);
    return looked;
  }

  testing_disc::TempDisc scratch;
  Environment environment;
};

TEST_F(GameWindow, F5AndTheMenuStartTheGameFromAFolderDiscWithItsScreen) {
  installStandIn();
  openWithItems({{1, 2}, {4, 1}});
  const std::vector<std::string> before = tree(disc.root());
  useTheDesktopShell(latch);
  key(Qt::Key_F5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return starts().size() == 1; }, 10000));
  const fs::path gameJar = fs::absolute(disc.root() / "Data/Java/Data/F001/F001.jar").lexically_normal();
  const std::vector<std::string> expected = {emulatorFolder().string(), "-jar", (emulatorFolder() / "freej2me.jar").string(),
                                             emulator::fileUrl(gameJar), "176", "208", "2", "HOME=" + home().string()};
  EXPECT_EQ(starts()[0], expected) << "the emulator's own folder, the JAR where it lies, the screen its manifest states";
  ASSERT_TRUE(QTest::qWaitFor([&] { return note() == QString::fromUtf8("▶ Запущено в FreeJ2ME"); }, 5000)) << note().toStdString();

  // Pressed again and again (or held) while it starts: one start; after its first seconds, another.
  for (int press = 0; press < 6; ++press) key(Qt::Key_F5);
  QTest::qWait(500);
  EXPECT_EQ(starts().size(), 1u) << "six presses while the game starts";
  QTest::qWait(3000);  // its first seconds over
  key(Qt::Key_F5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return starts().size() == 2; }, 10000));
  for (int press = 0; press < 6; ++press) key(Qt::Key_F5);
  QTest::qWait(500);
  EXPECT_EQ(starts().size(), 2u);
  QTest::qWait(3000);

  ASSERT_TRUE(openMenuAndWait());
  EXPECT_EQ(entry()->text(), QString::fromUtf8("Запустить в FreeJ2ME")) << "the entry names the emulator";
  EXPECT_TRUE(entry()->isEnabled());
  entry()->trigger();
  closeMenu();
  ASSERT_TRUE(QTest::qWaitFor([&] { return starts().size() == 3; }, 10000));
  EXPECT_EQ(starts()[2], expected);
  EXPECT_EQ(tree(disc.root()), before) << "nothing written on the disc";
  EXPECT_FALSE(fs::exists(scratch.root() / "cache")) << "a folder disc's game is never copied";
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty()) << qt_fixture::recorded().errors.join("; ").toStdString();

  key(Qt::Key_Down);  // a Java item whose folder holds no JAR
  ASSERT_TRUE(openMenuAndWait());
  EXPECT_FALSE(entry()->isEnabled());
  closeMenu();
  key(Qt::Key_F5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return note() == QString::fromUtf8("В папке нет JAR"); }, 5000)) << note().toStdString();
  EXPECT_EQ(starts().size(), 3u);
}

TEST_F(GameWindow, FromAnImageTheFolderIsCopiedFirst) {
  installStandIn();
  openWithItems({{1, 2}});
  testing_images::makeIso(disc.root(), scratch.root() / "java.iso", testing_images::kJolietAndRockRidge);
  form_.reset();
  const std::shared_ptr<const disc::Disc> image(disc::openDisc(scratch.root() / "java.iso"));
  form_ = std::make_unique<main_window::TForm1>(image);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  useTheDesktopShell(image);
  key(Qt::Key_F5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return starts().size() == 1; }, 20000));
  const fs::path jar = starts()[0][3].substr(std::string("file://").size());
  const fs::path cache = scratch.root() / "cache" / "disc-catalog";
  EXPECT_TRUE(jar.string().starts_with(cache.string())) << jar;
  EXPECT_EQ(jar.filename(), "F001.jar");
  EXPECT_EQ(starts()[0][0], emulatorFolder().string()) << "in its own folder, never in the cache";
}

TEST_F(GameWindow, AFailedStartAndNoEmulatorAreSaid) {
  openWithItems({{1, 1}});
  useTheDesktopShell(latch);
  key(Qt::Key_F5);  // nothing to play it in
  ASSERT_TRUE(QTest::qWaitFor([&] { return !qt_fixture::recorded().errors.isEmpty(); }, 10000));
  const QString none = qt_fixture::recorded().errors.takeFirst();
  for (const char* said : {"Нет эмулятора", "freej2me.jar", "microemulator.jar", "freej2me_libretro.so", "Java", "~/Applications",
                           "DISC_CATALOG_EMULATOR"}) {
    EXPECT_NE(none.indexOf(QString::fromUtf8(said)), -1) << said << ": " << none.toStdString();
  }
  ASSERT_TRUE(openMenuAndWait());
  EXPECT_EQ(entry()->text(), QString::fromUtf8("Запустить игру"));

  // Installed meanwhile: the menu after the failed start looks again.
  installStandIn();
  closeMenu();
  ASSERT_TRUE(openMenuAndWait());
  ASSERT_TRUE(QTest::qWaitFor([&] { return entry()->text() == QString::fromUtf8("Запустить в FreeJ2ME"); }, 10000));
  closeMenu();

  // An emulator that ends at once: its own last line, in the error box.
  std::ofstream(scratch.root() / "fail") << "";
  key(Qt::Key_F5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !qt_fixture::recorded().errors.isEmpty(); }, 10000));
  EXPECT_EQ(qt_fixture::recorded().errors.takeFirst(), QString::fromUtf8("FreeJ2ME не запустил игру: Error: Unable to access jarfile"));
  EXPECT_TRUE(note().isEmpty()) << note().toStdString();
}

}  // namespace

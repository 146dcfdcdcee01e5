// Playing a Java game: the emulators found by their rules in a home of the test's own, the
// command each gets (no shell, the % fields, a path with spaces, quotes and Cyrillic letters,
// the screen from the descriptor), and a stand-in emulator started for real: its arguments,
// folder and environment as given, a start that fails at once said with its own last line, a
// program that is not there, and a game that goes on in a session of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "disc_fixture.h"
#include "emulator/emulator_search.h"
#include "emulator/game_command.h"
#include "emulator/game_start.h"

namespace {

namespace fs = std::filesystem;
using emulator::Emulator;
using emulator::Environment;

// owner_all replaces the mode with 0700, so the owner may run the script its "#!/bin/sh" line
// names.
void executable(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, before the
  // permissions change.
  std::ofstream(file) << text;
  fs::permissions(file, fs::perms::owner_all);
}

// Text-mode reader of this file; an unqualified call with a path argument finds this one, not
// testing_disc::readFile. A missing file gives an empty string, which TearDown relies on.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each case lays out files in a fresh home, sets HOME and PATH to it, and checks which emulator,
// file and program the search picks, so the order of the rules shows in the cases.
TEST(EmulatorSearch, TheRulesInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;        // below the home, "!" before a name makes it executable
    std::vector<std::string> environment;  // beside HOME and PATH (the home's bin)
    // std::nullopt when nothing usable should be found.
    std::optional<Emulator::Kind> kind;
    const char* file;     // the emulator's file below the home, or ""
    const char* program;  // what runs, below the home
  };
  // "@" in an environment entry stands for the home's path, e.g. "JAVA_HOME=@/jdk" becomes the
  // home plus "/jdk".
  const Case cases[] = {
      {"nothing", {}, {}, std::nullopt, "", ""},
      {"a JAR in ~/Applications, Java from JAVA_HOME", {"Applications/freej2me.jar", "!jdk/bin/java"}, {"JAVA_HOME=@/jdk"},
       Emulator::Kind::FreeJ2ME, "Applications/freej2me.jar", "jdk/bin/java"},
      {"Java from PATH", {"Applications/freej2me.jar", "!bin/java"}, {}, Emulator::Kind::FreeJ2ME, "Applications/freej2me.jar",
       "bin/java"},
      {"~/Applications before ~/.local/share, its own folder in any letter case",
       {".local/share/freej2me.jar", "Applications/FreeJ2ME/freej2me.jar", "!bin/java"}, {}, Emulator::Kind::FreeJ2ME,
       "Applications/FreeJ2ME/freej2me.jar", "bin/java"},
      {"the home's own folder, the highest version",
       {"freej2me/freej2me-1.9.jar", "freej2me/freej2me-1.10.jar", "freej2me/freej2me-plus-notes.txt", "!bin/java"}, {},
       Emulator::Kind::FreeJ2ME, "freej2me/freej2me-1.10.jar", "bin/java"},
      {"FreeJ2ME-Plus before FreeJ2ME", {"Applications/freej2me.jar", ".local/bin/freej2me-plus.jar", "!bin/java"}, {},
       Emulator::Kind::FreeJ2MEPlus, ".local/bin/freej2me-plus.jar", "bin/java"},
      {"a wrapper in PATH before a JAR", {"Applications/freej2me.jar", "!bin/java", "!bin/freej2me"}, {}, Emulator::Kind::FreeJ2ME, "",
       "bin/freej2me"},
      {"MicroEmulator", {"microemulator/microemulator-2.0.4.jar", "!bin/java"}, {}, Emulator::Kind::MicroEmulator,
       "microemulator/microemulator-2.0.4.jar", "bin/java"},
      {"a JAR without Java is of no use", {"Applications/freej2me.jar"}, {}, std::nullopt, "", ""},
      {"RetroArch's core, with its JAR in the system folder",
       {"!bin/retroarch", ".config/retroarch/cores/freej2me_libretro.so", ".config/retroarch/system/freej2me-lr.jar"}, {},
       Emulator::Kind::RetroArch, ".config/retroarch/cores/freej2me_libretro.so", "bin/retroarch"},
      {"RetroArch's core without its JAR", {"!bin/retroarch", ".config/retroarch/cores/freej2me_libretro.so"}, {}, std::nullopt, "", ""},
      {"the person's own command first", {"Applications/freej2me.jar", "!bin/java"}, {"DISC_CATALOG_EMULATOR=kemulator %f"},
       Emulator::Kind::Own, "", ""},
  };
  for (const Case& c : cases) {
    // A new home per case, removed at the end of each turn, continue included, so no case sees
    // another's files.
    const testing_disc::TempDisc home;
    const std::string at = home.root().string();
    for (const std::string& file : c.files) {
      // A leading "!" is stripped and the file becomes an executable script; other files get one
      // byte, their folders made by write.
      if (file.starts_with("!")) executable(home.root() / file.substr(1), "#!/bin/sh\n");
      else home.write(file, "x");
    }
    // PATH holds only the home's bin, so a java or retroarch installed on the host cannot be
    // found.
    std::vector<std::string> entries = {"HOME=" + at, "PATH=" + at + "/bin"};
    for (std::string e : c.environment) {
      // Only the first "@" of an entry is replaced.
      if (const size_t mark = e.find('@'); mark != std::string::npos) e.replace(mark, 1, at);
      entries.push_back(e);
    }
    const emulator::Search search = emulator::findEmulator(Environment(entries));
    // ASSERT ends the whole test at the first case that differs, since all cases share one test.
    ASSERT_EQ(search.found.has_value(), c.kind.has_value()) << c.name;
    if (!c.kind) {
      // Only the cases named "of no use" or "without" (a JAR with no Java, a core with no JAR)
      // must report one unusable find; "nothing" reports none.
      if (std::string(c.name).find("of no use") != std::string::npos || std::string(c.name).find("without") != std::string::npos) {
        ASSERT_EQ(search.unusable.size(), 1u) << c.name;  // said, not passed over in silence
      }
      continue;
    }
    EXPECT_EQ(search.found->kind, *c.kind) << c.name;
    // An empty expected file means an empty path, as for the PATH wrapper and the own command.
    EXPECT_EQ(search.found->file, *c.file ? home.root() / c.file : fs::path()) << c.name;
    // The own command's case gives no program, so it is not checked.
    if (*c.program) {
      EXPECT_EQ(search.found->program, home.root() / c.program) << c.name;
    }
  }
}

TEST(GameCommand, EachEmulatorsArgumentsAndFolder) {
  // A path with Cyrillic letters, a space, an apostrophe and double quotes checks that each
  // argument passes unquoted.
  const fs::path jar = "/media/ДИСК 1/Data/Java/Data/It's \"Tetris\"/Tetris.jar";
  const fs::path jad = jar.parent_path() / "Tetris.jad";
  const emulator::Game game{.jar = jar, .jad = jad, .screen = {176, 208}};
  // Environment takes "NAME=value" entries as in environ.
  const Environment environment({"HOME=/home/p", "PATH=/usr/bin:/bin"});
  std::string why;
  const std::string url = emulator::fileUrl(jar);
  // The expected URL keeps the slashes and escapes the path's non-ASCII bytes, spaces and quotes.
  EXPECT_EQ(url, "file:///media/%D0%94%D0%98%D0%A1%D0%9A%201/Data/Java/Data/It%27s%20%22Tetris%22/Tetris.jar");

  const auto freej2me = emulator::commandFor(
      {.kind = Emulator::Kind::FreeJ2ME, .name = "FreeJ2ME", .program = "/usr/bin/java", .file = "/home/p/Applications/freej2me.jar", .ownCommand = {}},
      game, environment, why);
  ASSERT_TRUE(freej2me) << why;
  EXPECT_EQ(freej2me->program, "/usr/bin/java");
  EXPECT_EQ(freej2me->arguments, (std::vector<std::string>{"-jar", "/home/p/Applications/freej2me.jar", url, "176", "208", "2"}));
  // The folder is the emulator JAR's parent folder.
  EXPECT_EQ(freej2me->folder, "/home/p/Applications") << "the emulator's own folder: its config/ goes there";

  // With no .file the wrapper program runs itself, without java or -jar; its folder is the
  // program's own.
  const auto wrapper = emulator::commandFor(
      {.kind = Emulator::Kind::FreeJ2MEPlus, .name = "FreeJ2ME-Plus", .program = "/opt/fj/freej2me-plus", .file = {}, .ownCommand = {}},
      {.jar = jar, .jad = std::nullopt, .screen = {480, 800}}, environment, why);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->arguments, (std::vector<std::string>{url, "480", "800", "1"})) << "a tall screen at its own size";
  EXPECT_EQ(wrapper->folder, "/opt/fj");

  const auto micro = emulator::commandFor(
      {.kind = Emulator::Kind::MicroEmulator, .name = "MicroEmulator", .program = "/usr/bin/java", .file = "/opt/me/microemulator.jar", .ownCommand = {}},
      game, environment, why);
  ASSERT_TRUE(micro);
  // MicroEmulator gets the JAD path, not the JAR URL.
  EXPECT_EQ(micro->arguments, (std::vector<std::string>{"-jar", "/opt/me/microemulator.jar", jad.string()}));

  const auto retro = emulator::commandFor({.kind = Emulator::Kind::RetroArch, .name = "RetroArch", .program = "/usr/bin/retroarch",
                                           .file = "/usr/lib/x86_64-linux-gnu/libretro/freej2me_libretro.so", .ownCommand = {}},
                                          game, environment, why);
  ASSERT_TRUE(retro);
  // RetroArch gets its core after -L and the plain JAR path rather than a URL; it runs in HOME.
  EXPECT_EQ(retro->arguments, (std::vector<std::string>{"-L", "/usr/lib/x86_64-linux-gnu/libretro/freej2me_libretro.so", jar.string()}));
  EXPECT_EQ(retro->folder, "/home/p");

  // why is cleared first so a message checked afterwards comes from this call.
  auto own = [&](const std::string& line) {
    why.clear();
    return emulator::commandFor({.kind = Emulator::Kind::Own, .name = {}, .program = {}, .file = {}, .ownCommand = line}, game, environment, why);
  };
  // '%f' quoted, %w and %h inside one double-quoted word, %d the JAD, %% a literal percent, \$ an
  // escaped dollar. The expected words keep the JAR path whole despite its quotes, so the fields
  // are filled after the line is split.
  const auto mine = own(R"(sh -x '%f' "screen %wx%h" %d 100%% \$HOME)");
  ASSERT_TRUE(mine) << why;
  // The program is resolved through the given PATH, /usr/bin:/bin.
  EXPECT_EQ(mine->program, emulator::inPath("sh", environment)) << "found in the PATH given";
  EXPECT_EQ(mine->arguments, (std::vector<std::string>{"-x", jar.string(), "screen 176x208", jad.string(), "100%", "$HOME"}));
  EXPECT_FALSE(own("sh 'open")) << "a quote left open";
  EXPECT_NE(why.find("кавычка"), std::string::npos);
  // A program not found in PATH fails with its name in why.
  EXPECT_FALSE(own("no-such-emulator-here %f"));
  EXPECT_NE(why.find("no-such-emulator-here"), std::string::npos);
  // Refused with -jar in why: -jar directly before %f would have java run the game's JAR; the next
  // command, where another JAR follows the first -jar, is accepted.
  EXPECT_FALSE(own("sh -jar %f")) << "the game's JAR run as a program";
  EXPECT_NE(why.find("-jar"), std::string::npos);
  EXPECT_TRUE(own("sh -jar /opt/KEmulator.jar -jar %f")) << "an emulator's own -jar, after the one java reads";
}

TEST(GameCommand, ScreenAndWords) {
  // Accepted separators are x, comma, × and *, with blanks around; a word, 1x1, a lone number and
  // an oversized width give no screen.
  const std::pair<const char*, std::optional<emulator::Screen>> screens[] = {
      {"176x208", emulator::Screen{176, 208}}, {"176,208", emulator::Screen{176, 208}}, {"240 × 320", emulator::Screen{240, 320}},
      {" 128*160 ", emulator::Screen{128, 160}}, {"big", std::nullopt}, {"1x1", std::nullopt}, {"176", std::nullopt},
      {"99999999999999x2", std::nullopt}};
  for (const auto& [stated, screen] : screens) EXPECT_EQ(emulator::screenOf(stated), screen) << stated;
  // Double quotes group words and allow \" inside, single quotes keep double quotes as they are,
  // and a backslash keeps a space inside a word.
  EXPECT_EQ(emulator::splitWords(R"(a "b c" 'd "e"' f\ g "h\"i")"), (std::vector<std::string>{"a", "b c", "d \"e\"", "f g", "h\"i"}));
  // Blanks only give an empty list, but an unclosed quote gives std::nullopt.
  EXPECT_EQ(emulator::splitWords("  "), std::vector<std::string>{});
  EXPECT_EQ(emulator::splitWords("\"open"), std::nullopt);
}

// A stand-in emulator: records its folder, arguments, environment, session and parent, then
// plays for a while (or says something and ends at once).
class GameStart : public testing::Test {
 protected:
  void TearDown() override {
    const std::string pid = readFile(folder / "pid");
    if (!pid.empty()) ::kill(std::stoi(pid), SIGTERM);
  }
  // Polls every 10 ms, up to 500 times (about 5 s), for the ".done" marker touched after the file
  // is complete, so a half-written file is never read.
  std::optional<std::string> waitFor(const fs::path& file) {
    for (int k = 0; k < 500; ++k) {
      if (fs::exists(file.string() + ".done")) return readFile(file);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  // scratch is declared first because members start in declaration order and folder and program
  // both use scratch.root().
  testing_disc::TempDisc scratch;
  fs::path folder = scratch.root() / "Эмулятор с пробелом";
  fs::path program = scratch.root() / "bin/stand-in";
};

TEST_F(GameStart, ArgumentsFolderAndEnvironmentAsGivenAndTheGameGoesOn) {
  fs::create_directories(folder);
  // Records its pid for TearDown, its folder and each argument in brackets, its environment, and
  // fields 4 and 6 of /proc/$$/stat (parent pid and session id), then execs sleep so the same pid
  // keeps running.
  executable(program,
             "#!/bin/sh\n"
             "echo $$ > pid\n"
             "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > args\n"
             "env > environment\n"
             "cut -d' ' -f4,6 /proc/$$/stat > session\n"
             "touch args.done\n"
             "echo started\n"
             "exec sleep 30\n");
  // Each argument is one a shell would change: a space, a command substitution, quotes, Cyrillic
  // letters and a glob.
  const emulator::Command command{.program = program,
                                  .arguments = {"a b", "$(touch hacked)", "'q'", "Кириллица", "*"},
                                  .folder = folder};
  emulator::GameStart start(command, Environment({"ONLY=this", "PATH=/usr/bin:/bin"}));
  ASSERT_TRUE(start.outcome().started) << start.outcome().error;
  const emulator::Started& watched = start.watch(std::chrono::milliseconds(400));
  EXPECT_FALSE(watched.endedAtOnce) << watched.lastLine;

  const std::optional<std::string> args = waitFor(folder / "args");
  ASSERT_TRUE(args);
  // The first line is pwd, the folder the command named.
  EXPECT_EQ(*args, folder.string() + "\n[a b]\n[$(touch hacked)]\n['q']\n[Кириллица]\n[*]\n") << "no shell: each argument as it is";
  // No "hacked" file means the $(...) was never run.
  EXPECT_FALSE(fs::exists(folder / "hacked"));
  const std::string environment = readFile(folder / "environment");
  EXPECT_NE(environment.find("ONLY=this\n"), std::string::npos);
  EXPECT_EQ(environment.find("HOME="), std::string::npos) << "the environment given, nothing of ours beside it";
  std::istringstream session(readFile(folder / "session"));
  long parent = 0, sid = 0;
  // parent is field 4, sid field 6.
  session >> parent >> sid;
  EXPECT_NE(parent, ::getpid()) << "the game is not our child: it goes on when the window closes";
  EXPECT_NE(sid, ::getsid(0)) << "a session of its own";
}

TEST_F(GameStart, AStartThatFailsAtOnceSaysItsLastLine) {
  fs::create_directories(folder);
  // Writes one line to stdout, an error and then tab-indented trace lines and a blank line to
  // stderr, and exits 1; the expected last line passes over the blank and trace lines.
  executable(program,
             "#!/bin/sh\n"
             "echo 'Loading Tetris.jar'\n"
             "echo 'Error: Unable to access jarfile /no/such.jar' >&2\n"
             "printf '\\tat org.recompile.Main.main(Main.java:36)\\n\\t... 3 more\\n\\n' >&2\n"
             "exit 1\n");
  // An empty environment; the program is given by its full path.
  emulator::GameStart start({.program = program, .arguments = {}, .folder = folder}, Environment({}));
  ASSERT_TRUE(start.outcome().started);
  const auto began = std::chrono::steady_clock::now();
  const emulator::Started& watched = start.watch(std::chrono::seconds(10));
  // Asked to watch for 10 s, the watch must return within 5 s: on the process's end, not when its
  // time runs out.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << "its end is seen as it comes";
  EXPECT_TRUE(watched.endedAtOnce);
  EXPECT_EQ(watched.lastLine, "Error: Unable to access jarfile /no/such.jar");

  // A wrapper that sends the emulator's output elsewhere has not ended for that: its process goes on.
  executable(scratch.root() / "bin/quiet", "#!/bin/sh\necho $$ > \"" + (folder / "pid").string() + "\"\nexec sleep 30 >/dev/null 2>&1\n");
  // Writes its pid for TearDown, then execs sleep with its output sent to /dev/null, closing the
  // output the watch reads while the process goes on.
  emulator::GameStart quiet({.program = scratch.root() / "bin/quiet", .arguments = {}, .folder = folder}, Environment({}));
  ASSERT_TRUE(quiet.outcome().started);
  EXPECT_FALSE(quiet.watch(std::chrono::milliseconds(500)).endedAtOnce) << "its output closed, its process still running";

  // The first seconds are counted from the start: a watch that begins late (its thread busy)
  // does not take an end after them for an end at once.
  emulator::GameStart late({.program = scratch.root() / "bin/quiet", .arguments = {}, .folder = folder}, Environment({}));
  ASSERT_TRUE(late.outcome().started);
  // 300 ms of waiting already uses up a 200 ms window counted from the start, so the watch must
  // return at once, under 150 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto watchBegan = std::chrono::steady_clock::now();
  late.watch(std::chrono::milliseconds(200));
  EXPECT_LT(std::chrono::steady_clock::now() - watchBegan, std::chrono::milliseconds(150)) << "its seconds were over before it looked";

  // A launcher that ends while what it started in the background keeps its output open: its end
  // is said as it comes, whatever still holds the output, and the watch never waits for that.
  executable(scratch.root() / "bin/launcher",
             "#!/bin/sh\nsleep 30 &\necho $! > \"" + (folder / "pid").string() + "\"\necho 'Launcher: no display'\nexit 1\n");
  // Starts sleep in the background, which inherits the output, records its pid for TearDown,
  // prints a line and exits 1.
  emulator::GameStart launcher({.program = scratch.root() / "bin/launcher", .arguments = {}, .folder = folder}, Environment({}));
  ASSERT_TRUE(launcher.outcome().started);
  const auto launched = std::chrono::steady_clock::now();
  const emulator::Started& ended = launcher.watch(std::chrono::seconds(10));
  // The background sleep holds the output open for 30 s, yet the watch must end within 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - launched, std::chrono::seconds(5)) << "waited for the background child's output";
  EXPECT_TRUE(ended.endedAtOnce);
  EXPECT_EQ(ended.lastLine, "Launcher: no display");

  emulator::GameStart missing({.program = scratch.root() / "no-such-program", .arguments = {}, .folder = folder}, Environment({}));
  EXPECT_FALSE(missing.outcome().started);
  // A program that does not exist is not started, and error holds the errno value.
  EXPECT_EQ(missing.outcome().error, ENOENT);
  // A folder that does not exist also keeps the program from starting.
  emulator::GameStart nowhere({.program = program, .arguments = {}, .folder = scratch.root() / "no-such-folder"}, Environment({}));
  EXPECT_FALSE(nowhere.outcome().started);
}

}  // namespace

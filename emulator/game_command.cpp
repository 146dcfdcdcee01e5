/*
 * Builds the Command that runs a game: a resolved program, its arguments and a starting folder.
 * For the own command, splitWords breaks the variable into words, inPath resolves the first, and
 * fields expands the % codes in the rest. The Java emulators get the JAR or wrapper, then the JAD
 * or JAR (MicroEmulator) or a file URL, width, height and scale. RetroArch gets its core and the
 * JAR. Last, any command whose first -jar names the game's JAR is refused, with `why` set.
 */
#include "emulator/game_command.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace emulator {
namespace {

namespace fs = std::filesystem;

// FreeJ2ME's scale: twice the phone's pixels where that still fits a laptop's screen.
int scaleFor(const Screen& screen) { return screen.width * 2 <= 800 && screen.height * 2 <= 800 ? 2 : 1; }

// What is given where a JAD is asked for: the JAD, else the JAR.
const fs::path& jadOrJar(const Game& game) { return game.jad ? *game.jad : game.jar; }

// Example: "%wx%h" with a 176×208 screen gives "176x208". An unknown code such as "%x" is copied
// as written.
std::string fields(const std::string& word, const Game& game) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    // A '%' at the end of the word is kept as it is.
    if (word[i] != '%' || i + 1 == word.size()) {
      out += word[i];
      continue;
    }
    switch (word[++i]) {
      case 'f': out += game.jar.string(); break;
      case 'd': out += jadOrJar(game).string(); break;
      case 'w': out += std::to_string(game.screen.width); break;
      case 'h': out += std::to_string(game.screen.height); break;
      case '%': out += '%'; break;
      default: out += '%', out += word[i];
    }
  }
  return out;
}

// A folder of the emulator's own: the one holding `file`, else the person's home.
fs::path ownFolder(const fs::path& file, const Environment& environment) {
  // A bare program name falls back to HOME, and to "/" when HOME is unset.
  if (file.has_parent_path() && file.is_absolute()) return file.parent_path();
  const std::string home = environment.nonEmpty("HOME");
  return home.empty() ? fs::path("/") : fs::path(home);
}

}  // namespace

// Example: "240 × 320". Non-digits are skipped, 240 is read, " × " is skipped, then 320 is read.
std::optional<Screen> screenOf(std::string_view stated) {
  int numbers[2] = {0, 0};
  int found = 0;
  for (size_t i = 0; i < stated.size() && found < 2;) {
    if (!std::isdigit(static_cast<unsigned char>(stated[i]))) {
      ++i;
      continue;
    }
    // Parsing starts on a digit, so from_chars fails here only when the number overflows an int.
    const auto [end, error] = std::from_chars(stated.data() + i, stated.data() + stated.size(), numbers[found]);
    if (error != std::errc()) return std::nullopt;
    i = static_cast<size_t>(end - stated.data());
    ++found;
  }
  // A third or later number is ignored ("176x208x16" gives 176×208). Both sides must be within
  // 64…2048.
  if (found < 2 || numbers[0] < 64 || numbers[1] < 64 || numbers[0] > 2048 || numbers[1] > 2048) return std::nullopt;
  return Screen{numbers[0], numbers[1]};
}

std::optional<std::vector<std::string>> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside single quotes, everything up to the closing quote is literal.
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
    } else if (quote == '"') {
      // Inside double quotes, a backslash escapes only '"' or '\'. Any other backslash is kept.
      if (c == '"') quote = 0;
      else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word += line[++i];
      else word += c;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else {
      // A quote starts a word, so '' yields an empty word.
      inWord = true;
      if (c == '\'' || c == '"') quote = c;
      else if (c == '\\' && i + 1 < line.size()) word += line[++i];
      else word += c;
    }
  }
  // A quote left open makes the whole line unusable.
  if (quote) return std::nullopt;
  if (inWord) words.push_back(word);
  return words;
}

std::string fileUrl(const fs::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::optional<Command> commandFor(const Emulator& emulator, const Game& game, const Environment& environment, std::string& why) {
  Command command;
  const std::string width = std::to_string(game.screen.width), height = std::to_string(game.screen.height);
  switch (emulator.kind) {
    case Emulator::Kind::Own: {
      const std::optional<std::vector<std::string>> words = splitWords(emulator.ownCommand);
      if (!words || words->empty()) {
        why = std::string("В ") + kOwnCommandVariable + " не команда: кавычка не закрыта или она пуста";
        return std::nullopt;
      }
      const std::optional<fs::path> program = inPath(words->front(), environment);
      if (!program) {
        why = "Нет программы «" + words->front() + "», названной в " + kOwnCommandVariable;
        return std::nullopt;
      }
      command.program = *program;
      for (size_t k = 1; k < words->size(); ++k) command.arguments.push_back(fields((*words)[k], game));
      // The program's own folder is used only when the word named a path. A program found through
      // $PATH starts in HOME.
      command.folder = ownFolder(words->front().find('/') != std::string::npos ? *program : fs::path(), environment);
      break;
    }
    case Emulator::Kind::FreeJ2MEPlus:
    case Emulator::Kind::FreeJ2ME:
    case Emulator::Kind::MicroEmulator:
      // java -jar with the emulator's JAR, or its wrapper, in the folder that holds it.
      command.program = emulator.program;
      // A wrapper has no file, so it gets no -jar.
      if (!emulator.file.empty()) command.arguments = {"-jar", emulator.file.string()};
      if (emulator.kind == Emulator::Kind::MicroEmulator) {
        command.arguments.push_back(jadOrJar(game).string());
      } else {
        // FreeJ2ME's arguments in order: the game as a URL, then width, height and scale.
        for (const std::string& a : {fileUrl(game.jar), width, height, std::to_string(scaleFor(game.screen))}) command.arguments.push_back(a);
      }
      command.folder = ownFolder(emulator.file.empty() ? emulator.program : emulator.file, environment);
      break;
    case Emulator::Kind::RetroArch:
      command.program = emulator.program;
      command.arguments = {"-L", emulator.file.string(), game.jar.string()};
      // RetroArch starts in HOME.
      command.folder = ownFolder(fs::path(), environment);
      break;
  }
  // The game's JAR run as a program of its own would leave every emulator's bounds: the first
  // -jar names what java runs (what follows it is that program's own).
  for (size_t k = 0; k + 1 < command.arguments.size(); ++k) {
    if (command.arguments[k] != "-jar") continue;
    // Paths are compared, so an own command like "java -jar %f" is caught after expansion.
    if (fs::path(command.arguments[k + 1]) == game.jar) {
      why = "Команда запустила бы JAR игры как программу («-jar» перед самой игрой): так игры не запускаются";
      return std::nullopt;
    }
    // Only the first -jar is checked.
    break;
  }
  return command;
}

}  // namespace emulator

#include "main_window/window_game.h"

#include <algorithm>
#include <chrono>

#include "controls/error_box.h"
#include "controls/shell.h"
#include "emulator/game_start.h"
#include "java/midlet.h"

namespace main_window {
namespace {

// An emulator that ends within these has not started the game.
constexpr std::chrono::seconds kFirstSeconds{3};

// "в FreeJ2ME", "своей командой": where a game is started, as the entry and the note say it.
QString inEmulator(const emulator::Emulator& emulator) {
  if (emulator.kind == emulator::Emulator::Kind::Own) return QString::fromUtf8("своей командой");
  return QString::fromUtf8("в %1").arg(QString::fromStdString(emulator.name));
}

QString emulatorName(const emulator::Emulator& emulator) {
  if (emulator.kind == emulator::Emulator::Kind::Own) return QString::fromUtf8("Своя команда (%1)").arg(QString::fromLatin1(emulator::kOwnCommandVariable));
  return QString::fromStdString(emulator.name);
}

// What the person is told where no emulator is found: which are known, where they are looked for.
QString noEmulatorText(const std::vector<std::string>& unusable) {
  QString text = QString::fromUtf8(
      "Нет эмулятора для Java-игр.\n\n"
      "Ищутся, по порядку: своя команда в переменной %1; FreeJ2ME-Plus, FreeJ2ME и MicroEmulator "
      "(freej2me-plus.jar, freej2me.jar, microemulator.jar или их сценарии запуска в $PATH) — им нужна Java: "
      "java в $PATH или в $JAVA_HOME; RetroArch с ядром FreeJ2ME (freej2me_libretro.so, а в папке system RetroArch — "
      "freej2me-lr.jar).\n\n"
      "Где: $PATH, ~/Applications, ~/.local/share, ~/.local/bin, папки с их именами в домашней папке, /opt, "
      "/usr/local/share, /usr/share; ядро — в папке cores RetroArch и в папках libretro системы.")
                     .arg(QString::fromLatin1(emulator::kOwnCommandVariable));
  if (!unusable.empty()) {
    text += QString::fromUtf8("\n\nНайдено, но не годится:");
    for (const std::string& u : unusable) text += QString::fromUtf8("\n• ") + QString::fromStdString(u);
  }
  return text;
}

QString startError(int error) {
  switch (error) {
    case ENOENT: return QString::fromUtf8("нет такой программы или папки");
    case EACCES: return QString::fromUtf8("нет права её запустить");
    case ENOEXEC: return QString::fromUtf8("это не программа");
    default: return QString::fromUtf8("ошибка %1").arg(error);
  }
}

}  // namespace

// One start: the process made on the game's pool (where nothing waits long), then its first
// seconds watched on the watches' pool, so that a start never queues behind another's watch.
struct WindowGame::Run {
  struct Answer {
    std::shared_ptr<emulator::GameStart> start;
  };
  Run(ListedItem item, emulator::Emulator emulator, QThreadPool* starts, QThreadPool* watches, std::function<void(Run*)> started,
      std::function<void(Run*)> watched)
      : item(item),
        emulator(std::move(emulator)),
        starting([this, started](Answer a) {
          answer = std::move(a);
          started(this);
        }, starts),
        watching([this, watched](Answer) { watched(this); }, watches) {}
  ListedItem item;
  emulator::Emulator emulator;
  Answer answer;
  bool done = false;  // its first seconds are over: it goes at the next start
  std::optional<std::chrono::steady_clock::time_point> startedAt;  // its emulator's process started then
  controls::NewestAnswer<Answer> starting, watching;  // last: their work goes first
};

WindowGame::WindowGame(ItemHost& host, std::function<void()> known)
    : host_(host),
      known_(std::move(known)),
      searches_([this](emulator::Search search) { found(std::move(search)); }, &pool_),
      preparing_([this](Prepared p) { prepared(std::move(p)); }, &pool_) {
  pool_.setMaxThreadCount(1);
  // Each waits for its emulator, not for the processor; and one queued behind others would see an
  // emulator that ended after its first seconds as one that ended at once.
  watches_.setMaxThreadCount(64);
}

WindowGame::~WindowGame() = default;

void WindowGame::menuOpened() {
  if (search_ && search_->found && !searchAgain_) return;  // none found is looked for again each time
  searchAgain_ = false;
  searches_.ask([](std::stop_token) { return emulator::findEmulator(emulator::Environment::persons()); });
}

QString WindowGame::entryText() const {
  if (!search_ || !search_->found) return QString::fromUtf8("Запустить игру");
  return QString::fromUtf8("Запустить %1").arg(inEmulator(*search_->found));
}

bool WindowGame::starting(ListedItem item) const {
  // By the clock, not by the watch: a watch may wait for a free thread after its seconds began.
  const auto now = std::chrono::steady_clock::now();
  return std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) {
    return !r->done && r->item == item && (!r->startedAt || now - *r->startedAt < kFirstSeconds);
  });
}

void WindowGame::play(ListedItem item, const std::string& folder) {
  // A key held down or pressed again while the game starts starts it once; after its first
  // seconds, another press starts another.
  if (starting(item)) return;
  const bool searched = search_ && search_->found && !searchAgain_;
  searchAgain_ = false;
  preparing_.ask([item, folder, searched, disc = host_.sharedDisc()](std::stop_token stop) {
    Prepared p{.item = item, .folder = folder, .search = std::nullopt, .jarName = {}, .jadName = {}, .screen = {}, .failure = {}};
    if (!searched) p.search = emulator::findEmulator(emulator::Environment::persons());
    try {
      const java::MidletFacts facts = java::readMidlet(*disc, disc->resolve(folder), {.icon = false, .entries = false, .hash = false, .stop = stop});
      p.jarName = facts.jarName;
      p.jadName = facts.jadName;
      if (const std::optional<emulator::Screen> screen = emulator::screenOf(facts.screen)) p.screen = *screen;
    } catch (const std::exception& e) {
      p.failure = QString::fromUtf8("Файлы игры не читаются: %1").arg(QString::fromUtf8(e.what()));
    }
    return p;
  });
}

void WindowGame::found(emulator::Search search) {
  search_ = std::move(search);
  if (known_) known_();
}

void WindowGame::prepared(Prepared p) {
  if (p.search) found(std::move(*p.search));
  if (!p.failure.isEmpty()) return failed(p.failure);
  if (p.jarName.empty()) {
    host_.noteItem(p.item, QString::fromUtf8("В папке нет JAR"), QString::fromUtf8("В папке нет игры: нет файла .jar"), QString());
    return;
  }
  if (!search_->found) return failed(noEmulatorText(search_->unusable));
  // From an image, the copy Enter opens: made once, and the game started when it is whole.
  // The shell's copy may outlive this feature (a window closed meanwhile): then it starts nothing.
  controls::shell().folderOnHost(p.folder, [this, p, alive = std::weak_ptr<int>(alive_)](const std::filesystem::path& place) {
    if (alive.lock()) launch(p, place);
  });
}

void WindowGame::launch(const Prepared& p, const std::filesystem::path& place) {
  const emulator::Environment environment = emulator::Environment::persons();
  const emulator::Game game{.jar = place / p.jarName,
                            .jad = p.jadName.empty() ? std::nullopt : std::optional(place / p.jadName),
                            .screen = p.screen};
  std::string why;
  const std::optional<emulator::Command> command = emulator::commandFor(*search_->found, game, environment, why);
  if (!command) return failed(QString::fromStdString(why));
  if (starting(p.item)) return;
  runs_.remove_if([](const auto& r) { return r->done; });  // never from inside a run's own answer
  auto& run = runs_.emplace_back(std::make_unique<Run>(p.item, *search_->found, &pool_, &watches_, [this](Run* r) { started(r); },
                                                      [this](Run* r) { watched(r); }));
  run->starting.ask([command = *command, environment](std::stop_token) {
    return Run::Answer{.start = std::make_shared<emulator::GameStart>(command, environment)};
  });
}

void WindowGame::started(Run* run) {
  const emulator::Started& outcome = run->answer.start->outcome();
  if (!outcome.started) {
    const QString why = QString::fromUtf8("%1 не запущен: %2").arg(emulatorName(run->emulator), startError(outcome.error));
    run->done = true;
    return failed(why);
  }
  run->startedAt = std::chrono::steady_clock::now();
  // Named after the emulator that started it: the search may have found another since.
  host_.noteItem(run->item, QString::fromUtf8("▶ Запущено %1").arg(inEmulator(run->emulator)), QString::fromUtf8("Игра запущена: %1").arg(host_.itemTitle(run->item)), QString());
  run->watching.ask([start = run->answer.start](std::stop_token stop) {
    start->watch(kFirstSeconds, stop);
    return Run::Answer{.start = start};
  });
}

void WindowGame::watched(Run* run) {
  run->done = true;
  const emulator::Started& outcome = run->answer.start->outcome();
  if (!outcome.endedAtOnce) return;
  const QString name = emulatorName(run->emulator);
  host_.dropItemNote(run->item, QString::fromUtf8("Игра не запустилась"));
  failed(outcome.lastLine.empty() ? QString::fromUtf8("%1 закрылся сразу после запуска").arg(name)
                                        : QString::fromUtf8("%1 не запустил игру: %2").arg(name, QString::fromStdString(outcome.lastLine)));
}

void WindowGame::failed(const QString& why) {
  searchAgain_ = true;
  controls::reportError(why);
}

}  // namespace main_window

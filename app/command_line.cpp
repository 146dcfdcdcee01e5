#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/app_info.h"
#include "app/qt_options.h"
#include "main_window/keyboard_help.h"

namespace app {
namespace {

const char* const kDescription =
    "Browses a content disc for mobile telephones: its applications, games, manuals, melodies,\n"
    "articles, pictures and video, as the catalogue in the disc's DB folder lists them.\n"
    "\n"
    "DISC is the disc's root folder (a mounted CD, a copy), or an image file of the disc, read\n"
    "in place without mounting: ISO 9660 with Joliet and Rock Ridge (.iso), raw 2,352-byte\n"
    "sectors with or without a cue sheet (.bin/.cue, .img, .mdf), and Nero images (.nrg); the\n"
    "kind is found from the content. Without DISC the current directory is the disc.\n"
    "\n"
    "For the people who make and keep discs, with no window and no display:\n"
    "  disc-catalog --check /media/cd        every fault, e.g.\n"
    "      section 1 \"Java\", tab 1 \"Игры\", category 1:\n"
    "        item 3 \"Alarm\", .\\Data\\Java\\Data\\Alarm\\pic1.jpg: the thumbnail cannot be shown: ...\n"
    "      summary: 1 fault (0 in files, 0 in lines, 0 in categories, 1 in items), 0 notes; the disc has faults\n"
    "  disc-catalog --list --format csv disc.iso\n"
    "      section,section_caption,tab,tab_caption,category,item,title,description,folder,...,files\n"
    "      1,Java,1,Игры,1,1,Alarm,...,.\\Data\\Java\\Data\\Alarm,Data/Java/Data/Alarm,...,\"Alarm.jad 115; ...\"\n";

// One line: what is wrong, and where to read how it is right.
CommandLine refuse(QString message) {
  while (message.endsWith(QLatin1Char('.'))) message.chop(1);
  return {CommandLine::Action::Print, {}, "disc-catalog: " + message + ". Try 'disc-catalog --help'.", 2};
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // -display, -platform: single-dash words are options, as Qt reads them, not runs of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromUtf8(kDescription) + QLatin1Char('\n') + main_window::keyboardHelp());
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption helpAll(QStringLiteral("help-all"));  // added by addHelpOption
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption findDisc(QStringLiteral("find-disc"),
                                    QStringLiteral("Without DISC: look for the disc among the mounted volumes; "
                                                   "with several, ask which; with none, ask for its folder."));
  parser.addOption(findDisc);
  const QCommandLineOption check(QStringLiteral("check"),
                                 QStringLiteral("Report every fault of the disc a person browsing it would meet, and end: "
                                                "status 0 when it is clean, 1 with faults, 2 when it cannot be read."));
  const QCommandLineOption list(QStringLiteral("list"),
                                QStringLiteral("Print the disc's catalogue, one record per item, and end."));
  const QCommandLineOption format(QStringLiteral("format"),
                                  QStringLiteral("With --check: text (the default) or json; with --list: csv (the default) or json."),
                                  QStringLiteral("FORMAT"));
  parser.addOption(check);
  parser.addOption(list);
  parser.addOption(format);
  parser.addPositionalArgument(QStringLiteral("DISC"), QStringLiteral("The disc's root folder, or an image file of it."),
                               QStringLiteral("[DISC]"));

  if (!parser.parse(withoutQtOptions(arguments))) return refuse(parser.errorText());
  if (parser.isSet(helpAll)) return {CommandLine::Action::Print, {}, parser.helpText() + QLatin1Char('\n') + qtOptionsHelp(), 0};
  if (parser.isSet(help)) return {CommandLine::Action::Print, {}, parser.helpText(), 0};
  if (parser.isSet(version)) return {CommandLine::Action::Print, {}, QStringLiteral("disc-catalog %1").arg(kVersion), 0};

  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) return refuse(QStringLiteral("one disc folder at most, given %1").arg(positional.size()));
  if (parser.isSet(check) && parser.isSet(list)) return refuse(QStringLiteral("--check and --list do not go together"));
  if (parser.isSet(check) || parser.isSet(list)) {
    CommandLine tool{parser.isSet(check) ? CommandLine::Action::Check : CommandLine::Action::List,
                     positional.isEmpty() ? QStringLiteral(".") : positional.front(), {}, 0};
    const QString wanted = parser.value(format);
    if (wanted.isEmpty()) {
      tool.format = parser.isSet(check) ? CommandLine::Format::Text : CommandLine::Format::Csv;
    } else if (wanted == QLatin1String("json")) {
      tool.format = CommandLine::Format::Json;
    } else if (wanted == QLatin1String(parser.isSet(check) ? "text" : "csv")) {
      tool.format = parser.isSet(check) ? CommandLine::Format::Text : CommandLine::Format::Csv;
    } else {
      return refuse(QStringLiteral("--format %1: %2 takes %3 or json")
                        .arg(wanted, parser.isSet(check) ? QStringLiteral("--check") : QStringLiteral("--list"),
                             parser.isSet(check) ? QStringLiteral("text") : QStringLiteral("csv")));
    }
    if (!QFileInfo::exists(tool.disc)) return refuse(QStringLiteral("%1: no such folder or disc image").arg(tool.disc));
    return tool;
  }
  if (parser.isSet(format)) return refuse(QStringLiteral("--format goes with --check or --list"));
  if (positional.isEmpty()) return {parser.isSet(findDisc) ? CommandLine::Action::FindDisc : CommandLine::Action::Run, {}, {}, 0};

  const QString disc = positional.front();
  // A folder, or an image file, which is read before the window opens.
  if (!QFileInfo::exists(disc)) return refuse(QStringLiteral("%1: no such folder or disc image").arg(disc));
  return {CommandLine::Action::Run, disc, {}, 0};
}

}  // namespace app

/*
 * Turns the program's arguments into one CommandLine value that tells main what to do: print a
 * text and end, open the window, look for a disc, or run one of the three tools that need no
 * window. readCommandLine first takes Qt's own options out, parses the rest with
 * QCommandLineParser, and answers --help-all, --help and --version before it checks the tools or
 * DISC. Every wrong use goes through refuse, so it comes back as a Print with exit status 2 and
 * one line that points at --help. Only the plain window run checks that its DISC exists; the tools
 * report missing locations themselves.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/app_info.h"
#include "app/qt_options.h"
#include "main_window/keyboard_help.h"

namespace app {
namespace {

// Shown by --help above the options; readCommandLine appends the window's keyboard help after it.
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
    "      1,Java,1,Игры,1,1,Alarm,...,.\\Data\\Java\\Data\\Alarm,Data/Java/Data/Alarm,...,Alarm.jad,Alarm.jar,...,\"Alarm.jad 219; ...\"\n"
    "  disc-catalog --search 'тетрис 3d' ~/discs\n"
    "      /home/me/discs/games.iso: Java › Игры, category 2, item 14: Тетрис 3D [.\\Data\\Java\\Data\\Tetris3D]\n"
    "--check, --list and --search take many discs, and folders that hold discs and images at any\n"
    "depth (a shelf): --list then puts the disc first in each record, --check gives a report a\n"
    "disc. Their exit status is grep's: 2 where anything could not be read.\n";

// One line: what is wrong, and where to read how it is right.
CommandLine refuse(QString message) {
  while (message.endsWith(QLatin1Char('.'))) message.chop(1);
  // Trailing full stops are chopped first, so any message, Qt's error text included, ends in
  // exactly one before the hint. For example "Unknown option 'x'." becomes "disc-catalog: Unknown
  // option 'x'. Try 'disc-catalog --help'." The exit code 2 makes main write it to stderr.
  return {.action = CommandLine::Action::Print, .text = "disc-catalog: " + message + ". Try 'disc-catalog --help'.", .exitCode = 2};
}

}  // namespace

// The order of the checks matters: a parse error comes first, then help-all, help and version,
// then the tool clash, then the count of DISC arguments, and only then the format and whether the
// disc exists.
CommandLine readCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // -display, -platform: single-dash words are options, as Qt reads them, not runs of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The description carries the keyboard help too, so --help shows both above the list of options.
  parser.setApplicationDescription(QString::fromUtf8(kDescription) + QLatin1Char('\n') + main_window::keyboardHelp());
  const QCommandLineOption help = parser.addHelpOption();
  // isSet matches options by name, so this separate object of the same name is enough to ask for
  // the option that addHelpOption registered.
  const QCommandLineOption helpAll(QStringLiteral("help-all"));  // added by addHelpOption
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption findDisc(QStringLiteral("find-disc"),
                                    QStringLiteral("Without DISC: look for the disc among the mounted volumes; "
                                                   "with several, ask which; with none, ask for its folder."));
  parser.addOption(findDisc);
  const QCommandLineOption check(QStringLiteral("check"),
                                 QStringLiteral("Report every fault of the disc a person browsing it would meet, and end: "
                                                "status 0 when it is clean, 1 with faults, 2 when anything cannot be read."));
  const QCommandLineOption list(QStringLiteral("list"),
                                QStringLiteral("Print the disc's catalogue, one record per item, and end."));
  const QCommandLineOption search(
      QStringLiteral("search"),
      QStringLiteral("Print the items whose title, or else description, holds every one of WORDS (letter case, "
                     "punctuation and the difference of \u0451 and \u0435 aside), one line each, and end: status 0 "
                     "with finds, 1 without, 2 when anything could not be read (the finds elsewhere still printed)."),
      QStringLiteral("WORDS"));
  const QCommandLineOption format(QStringLiteral("format"),
                                  QStringLiteral("With --check: text (the default) or json; with --list: csv (the "
                                                 "default) or json; with --search: text (the default), csv or json."),
                                  QStringLiteral("FORMAT"));
  parser.addOption(check);
  parser.addOption(list);
  parser.addOption(search);
  parser.addOption(format);
  parser.addPositionalArgument(QStringLiteral("DISC"),
                               QStringLiteral("The disc's root folder, or an image file of it; with --check, --list "
                                              "and --search, any number of them and of folders that hold them."),
                               QStringLiteral("[DISC...]"));

  // Qt's options are taken out first so that -platform offscreen or -display :1 are not refused as
  // unknown; the application object still reads them from argv.
  if (!parser.parse(withoutQtOptions(arguments))) return refuse(parser.errorText());
  // The Qt options are appended by hand because the parser never saw them: withoutQtOptions
  // removed them.
  if (parser.isSet(helpAll)) return {.action = CommandLine::Action::Print, .text = parser.helpText() + QLatin1Char('\n') + qtOptionsHelp()};
  if (parser.isSet(help)) return {.action = CommandLine::Action::Print, .text = parser.helpText()};
  if (parser.isSet(version)) return {.action = CommandLine::Action::Print, .text = QStringLiteral("disc-catalog %1").arg(kVersion)};

  const QStringList positional = parser.positionalArguments();
  // Each isSet counts 0 or 1, so a total of 2 or 3 means tools were combined.
  const int tools = int(parser.isSet(check)) + int(parser.isSet(list)) + int(parser.isSet(search));
  if (tools > 1) return refuse(QStringLiteral("--check, --list and --search do not go together"));
  // Without a tool the window opens a single disc, so two or more DISC arguments are refused, e.g.
  // "one disc folder at most, given 2".
  if (positional.size() > 1 && tools == 0) {
    return refuse(QStringLiteral("one disc folder at most, given %1").arg(positional.size()));
  }
  if (tools == 1) {
    const CommandLine::Action action = parser.isSet(check) ? CommandLine::Action::Check
                                       : parser.isSet(list) ? CommandLine::Action::List
                                                            : CommandLine::Action::Search;
    // An empty DISC list becomes "." so that every tool has at least one location. .words holds
    // the --search value and stays empty for --check and --list.
    CommandLine tool{.action = action,
                     .discs = positional.isEmpty() ? QStringList{QStringLiteral(".")} : positional,
                     .words = parser.value(search)};
    // discs is never empty here, so front() is defined; disc mirrors the first location.
    tool.disc = tool.discs.front();
    // Each tool's formats, its default first.
    const QStringList formats = action == CommandLine::Action::Check  ? QStringList{"text", "json"}
                                : action == CommandLine::Action::List ? QStringList{"csv", "json"}
                                                                      : QStringList{"text", "csv", "json"};
    // Without --format the tool's default is used, which is the first entry of its list.
    const QString wanted = parser.isSet(format) ? parser.value(format) : formats.front();
    if (!formats.contains(wanted)) {
      const QString name = action == CommandLine::Action::Check ? QStringLiteral("--check")
                           : action == CommandLine::Action::List ? QStringLiteral("--list")
                                                                  : QStringLiteral("--search");
      // Joins all but the last choice with commas and the last with "or": "text, csv or json" for
      // three choices, and "text or json" for two.
      const QString choices = formats.mid(0, formats.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + formats.back();
      // For example, --list --format xml gives "--format xml: --list takes csv or json".
      return refuse(QStringLiteral("--format %1: %2 takes %3").arg(wanted, name, choices));
    }
    // Only names in the tool's list reach this point, so the fallback to Text stands for "text"
    // alone.
    tool.format = wanted == QLatin1String("json") ? report::ReportFormat::Json
                  : wanted == QLatin1String("csv") ? report::ReportFormat::Csv
                                                   : report::ReportFormat::Text;
    // A location that is not there is said by the tool, which goes on with the others.
    return tool;
  }
  // This is reached only without a tool, so --format here has nothing to apply to.
  if (parser.isSet(format)) return refuse(QStringLiteral("--format goes with --check, --list or --search"));
  // With no DISC, Run leaves disc empty, which main treats as the current directory; --find-disc
  // turns it into FindDisc instead.
  if (positional.isEmpty()) return {.action = parser.isSet(findDisc) ? CommandLine::Action::FindDisc : CommandLine::Action::Run};

  // The count check above leaves exactly one DISC here.
  const QString disc = positional.front();
  // A folder, or an image file, which is read before the window opens.
  if (!QFileInfo::exists(disc)) return refuse(QStringLiteral("%1: no such folder or disc image").arg(disc));
  return {.action = CommandLine::Action::Run, .disc = disc};
}

}  // namespace app

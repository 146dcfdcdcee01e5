/*
 * Reads the program's arguments into one CommandLine: what to do, which disc, and any text to
 * print with its exit code. Qt's own options are taken out first, then QCommandLineParser reads
 * the rest. --help-all, --help and --version win, in that order, over everything else. Every error
 * comes back through `refuse` as a Print with exit code 2.
 */
#include "main_window/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "main_window/app_info.h"
#include "main_window/keyboard_help.h"
#include "main_window/qt_options.h"

namespace main_window {
namespace {

const char* const kDescription =
    "Browses a content disc for mobile telephones: its applications, games, manuals, melodies,\n"
    "articles, pictures and video, as the catalogue in the disc's DB folder lists them.\n"
    "\n"
    "DISC is the disc's root folder (a mounted CD, a copy), or an image file of the disc, read\n"
    "in place without mounting: ISO 9660 with Joliet and Rock Ridge (.iso), raw 2,352-byte\n"
    "sectors with or without a cue sheet (.bin/.cue, .img, .mdf), and Nero images (.nrg); the\n"
    "kind is found from the content. Without DISC the current directory is the disc.\n";

// One line: what is wrong, and where to read how it is right.
CommandLine refuse(QString message) {
  while (message.endsWith(QLatin1Char('.'))) message.chop(1);
  // Exit code 2 marks a usage error: "no such file." comes out as "disc-catalog: no such file. Try
  // 'disc-catalog --help'."
  return {CommandLine::Action::Print, {}, "disc-catalog: " + message + ". Try 'disc-catalog --help'.", 2};
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // -display, -platform: single-dash words are options, as Qt reads them, not runs of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The help text lists the window's keys after the description.
  parser.setApplicationDescription(QString::fromUtf8(kDescription) + QLatin1Char('\n') + keyboardHelp());
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption helpAll(QStringLiteral("help-all"));  // added by addHelpOption
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption findDisc(QStringLiteral("find-disc"),
                                    QStringLiteral("Without DISC: look for the disc among the mounted volumes; "
                                                   "with several, ask which; with none, ask for its folder."));
  parser.addOption(findDisc);
  parser.addPositionalArgument(QStringLiteral("DISC"), QStringLiteral("The disc's root folder, or an image file of it."),
                               QStringLiteral("[DISC]"));

  // Without Qt's options in the list, -platform and the like are not refused as unknown.
  if (!parser.parse(withoutQtOptions(arguments))) return refuse(parser.errorText());
  // Checked before --help, so given both, the longer text with Qt's options is printed.
  if (parser.isSet(helpAll)) return {CommandLine::Action::Print, {}, parser.helpText() + QLatin1Char('\n') + qtOptionsHelp(), 0};
  if (parser.isSet(help)) return {CommandLine::Action::Print, {}, parser.helpText(), 0};
  if (parser.isSet(version)) return {CommandLine::Action::Print, {}, QStringLiteral("disc-catalog %1").arg(kVersion), 0};

  const QStringList positional = parser.positionalArguments();
  // Two paths give "one disc folder at most, given 2".
  if (positional.size() > 1) return refuse(QStringLiteral("one disc folder at most, given %1").arg(positional.size()));
  // --find-disc matters only with no DISC; given a disc, it is ignored.
  if (positional.isEmpty()) return {parser.isSet(findDisc) ? CommandLine::Action::FindDisc : CommandLine::Action::Run, {}, {}, 0};

  const QString disc = positional.front();
  // A folder, or an image file, which is read before the window opens.
  if (!QFileInfo::exists(disc)) return refuse(QStringLiteral("%1: no such folder or disc image").arg(disc));
  // Only existence is checked, so a file of any kind passes as DISC.
  return {CommandLine::Action::Run, disc, {}, 0};
}

}  // namespace main_window

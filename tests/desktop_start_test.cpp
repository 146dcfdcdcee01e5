// Starting on a disc: the command line, the search of the mounted volumes, the chooser of
// several discs and the folder dialog when none is found.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QKeySequence>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

#include "app/command_line.h"
#include "app/desktop_integration.h"
#include "app/disc_finder.h"
#include "disc_fixture.h"

namespace {

using app::CommandLine;
using app::Volume;
using Action = CommandLine::Action;

// One command line and what readCommandLine must make of it.
struct ArgumentCase {
  const char* name;
  std::vector<QString> arguments;  // after the program's name; "<disc>" stands for a disc folder
  // The action the parsed command carries; Print goes with a text to show and an exit code.
  Action action;
  // 2 for every refused command line in the table, 0 for every other.
  int exitCode;
  // An empty text holds for any output, since every string contains the empty one.
  const char* text;  // what the printed text contains
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class Arguments : public testing::TestWithParam<ArgumentCase> {
 protected:
  testing_disc::TempDisc disc;
};

// This makes "<disc>/a file" a plain file, so the image case names a file that is there rather
// than a missing path.
TEST_P(Arguments, ReadAsTheTableSays) {
  disc.write("a file", "x");
  // The program's name comes first, as in argv; the cases list only what follows it.
  QStringList arguments{QStringLiteral("disc-catalog")};
  for (QString argument : GetParam().arguments) {
    // Replaced anywhere in the argument, so "<disc>/none" becomes a path that does not exist under
    // the temporary folder.
    argument.replace(QStringLiteral("<disc>"), QString::fromStdString(disc.root().string()));
    arguments << argument;
  }
  const CommandLine command = app::readCommandLine(arguments);
  EXPECT_EQ(command.action, GetParam().action);
  EXPECT_EQ(command.exitCode, GetParam().exitCode);
  EXPECT_TRUE(command.text.contains(QString::fromUtf8(GetParam().text))) << command.text.toStdString();
  // Each refusal is one line ending with the pointer to --help; the text is trimmed first so a
  // final newline does not count.
  if (command.action == Action::Print && command.exitCode != 0) {
    EXPECT_FALSE(command.text.trimmed().contains(QLatin1Char('\n'))) << "one line";
    EXPECT_TRUE(command.text.endsWith(". Try 'disc-catalog --help'.")) << command.text.toStdString();
  }
  // Where the last argument is the disc folder and the command does more than print, that folder
  // is the command's disc, spelled as given.
  if (command.action != Action::Print && !GetParam().arguments.empty() && GetParam().arguments.back() == "<disc>") {
    EXPECT_EQ(command.disc.toStdString(), disc.root().string());
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Arguments,
    testing::Values(ArgumentCase{"none", {}, Action::Run, 0, ""},
                    ArgumentCase{"a_disc", {"<disc>"}, Action::Run, 0, ""},
                    ArgumentCase{"find_without_a_disc", {"--find-disc"}, Action::FindDisc, 0, ""},
                    ArgumentCase{"find_with_a_disc_opens_it", {"--find-disc", "<disc>"}, Action::Run, 0, ""},
                    ArgumentCase{"missing", {"<disc>/none"}, Action::Print, 2, "no such folder or disc image"},
                    ArgumentCase{"a_file_is_read_as_an_image", {"<disc>/a file"}, Action::Run, 0, ""},
                    ArgumentCase{"two", {"<disc>", "<disc>"}, Action::Print, 2, "one disc folder at most"},
                    ArgumentCase{"unknown_option", {"--bogus"}, Action::Print, 2, "bogus"},
                    ArgumentCase{"help", {"--help"}, Action::Print, 0, "--find-disc"},
                    ArgumentCase{"help_tells_the_keys", {"-h"}, Action::Print, 0, "Alt+1"},
                    ArgumentCase{"version", {"--version"}, Action::Print, 0, "disc-catalog 0."},
                    ArgumentCase{"help_all_adds_qt_options", {"--help-all"}, Action::Print, 0, "-platform <value>"},
                    ArgumentCase{"qt_options_are_qt_s", {"-platform", "offscreen", "-display", ":1", "<disc>"}, Action::Run, 0, ""},
                    ArgumentCase{"qt_options_with_values_attached", {"--style=fusion", "-reverse", "<disc>"}, Action::Run, 0, ""},
                    ArgumentCase{"only_qt_options", {"-platform", "offscreen"}, Action::Run, 0, ""},
                    ArgumentCase{"unknown_single_dash", {"-bogus"}, Action::Print, 2, "bogus"},
                    ArgumentCase{"check", {"--check", "<disc>"}, Action::Check, 0, ""},
                    ArgumentCase{"check_the_current_directory", {"--check"}, Action::Check, 0, ""},
                    ArgumentCase{"list_as_json", {"--list", "--format", "json", "<disc>"}, Action::List, 0, ""},
                    ArgumentCase{"check_and_list", {"--check", "--list"}, Action::Print, 2, "do not go together"},
                    ArgumentCase{"check_as_csv", {"--check", "--format=csv"}, Action::Print, 2, "--check takes text or json"},
                    ArgumentCase{"format_alone", {"--format", "json"}, Action::Print, 2, "--format goes with --check, --list or --search"},
                    ArgumentCase{"list_many", {"--list", "<disc>", "<disc>/a file"}, Action::List, 0, ""},
                    ArgumentCase{"check_many", {"--check", "<disc>", "<disc>"}, Action::Check, 0, ""},
                    ArgumentCase{"search", {"--search", "тетрис 3d", "<disc>", "<disc>"}, Action::Search, 0, ""},
                    ArgumentCase{"search_the_current_directory", {"--search=игра"}, Action::Search, 0, ""},
                    ArgumentCase{"search_as_csv", {"--search", "x", "--format", "csv"}, Action::Search, 0, ""},
                    ArgumentCase{"search_as_xml", {"--search", "x", "--format", "xml"}, Action::Print, 2, "--search takes text, csv or json"},
                    ArgumentCase{"search_without_words", {"--search"}, Action::Print, 2, "Missing value after '--search'"},
                    ArgumentCase{"search_and_list", {"--search", "x", "--list"}, Action::Print, 2, "do not go together"},
                    // A location that is not there is the tool's to say, and the others are still read.
                    ArgumentCase{"search_a_missing_disc", {"--search", "x", "<disc>", "<disc>/none"}, Action::Search, 0, ""},
                    ArgumentCase{"check_a_missing_disc", {"--check", "<disc>/none"}, Action::Check, 0, ""}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

// Builds volumes from temporary folders and answers the modal dialogs that findDisc raises.
class FindingTheDisc : public testing::Test {
 protected:
  // The volume's display name comes first and its mount path second.
  Volume volume(const testing_disc::TempDisc& folder, const char* name) {
    return {QString::fromUtf8(name), QString::fromStdString(folder.root().string())};
  }
  // Runs `answer` on the modal dialog once it is up.
  void whenADialogIsUp(std::function<void(QWidget*)> answer) {
    // Queued with no delay so it runs once the dialog's event loop spins; it then polls up to 200
    // times at 10 ms, two seconds in all, since the dialog may not be active yet.
    QTimer::singleShot(0, [answer] {
      QWidget* dialog = nullptr;
      for (int tries = 0; tries < 200 && !dialog; ++tries) {
        dialog = QApplication::activeModalWidget();
        if (!dialog) QTest::qWait(10);
      }
      // A failed ASSERT here only leaves the lambda, so nothing answers the dialog.
      ASSERT_NE(dialog, nullptr);
      answer(dialog);
    });
  }

  // A fresh set of folders for each test; each test writes into them what it needs.
  testing_disc::TempDisc first, second, plain, lowerCase;
};

TEST_F(FindingTheDisc, VolumesHoldingACatalogue) {
  first.write("DB/Menu.mob", "x");
  second.write("DB/Menu.mob", "x");
  lowerCase.write("db/MENU.MOB", "x");  // letter case as the disc paths ignore it
  plain.write("Music/a.mp3", "x");      // a volume without DB
  plain.makeFolder("DB/Menu.mob");      // nor a folder named like the menu file
  EXPECT_TRUE(app::volumesWithCatalogue({}).empty());
  EXPECT_TRUE(app::volumesWithCatalogue({volume(plain, "Music")}).empty());
  // Three of the four volumes hold a catalogue file; they come back in the order given, with the
  // plain volume dropped.
  const auto found = app::volumesWithCatalogue(
      {volume(plain, "Music"), volume(first, "CD 1"), volume(lowerCase, "cd"), volume(second, "CD 2")});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "CD 1");
  EXPECT_EQ(found[1].name, "cd");
  EXPECT_EQ(found[2].name, "CD 2");
}

// What the finding comes to, once it has come (at once with our own dialogs, later through a portal).
std::optional<QString> findDiscFrom(const std::vector<app::Volume>& volumes) {
  // Two layers: the outer one is empty until the callback has run, and the inner one is empty when
  // it ran with no disc chosen.
  std::optional<std::optional<QString>> answer;
  app::findDisc(volumes, [&](const std::optional<QString>& found) { answer = found; });
  // qWaitFor keeps the event loop running for up to 20 seconds, which the dialogs and a portal's
  // reply both need.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
  // If no answer came, the test has already failed above, and no disc is returned.
  return answer.value_or(std::nullopt);
}

TEST_F(FindingTheDisc, OneDiscIsOpenedWithoutAsking) {
  first.write("DB/Menu.mob", "x");
  // Only one volume holds a catalogue and no answer is queued, so the test relies on no dialog
  // coming.
  const auto found = findDiscFrom({volume(plain, "Music"), volume(first, "CD")});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->toStdString(), first.root().string());
}

TEST_F(FindingTheDisc, AmongSeveralTheUserChooses) {
  first.write("DB/Menu.mob", "x");
  second.write("DB/Menu.mob", "x");
  // Queued before findDisc, which only then raises the chooser; its list is named "discs" and
  // shows each disc as "name (path)".
  whenADialogIsUp([](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("discs");
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(1)->text().startsWith("CD 2 ("));
    // Row 1 is the second volume, so the second folder must come back.
    list->setCurrentRow(1);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
  });
  const auto found = findDiscFrom({volume(first, "CD 1"), volume(second, "CD 2")});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->toStdString(), second.root().string());

  // Cancel on the same chooser gives no disc at all.
  whenADialogIsUp([](QWidget* dialog) { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); });
  EXPECT_FALSE(findDiscFrom({volume(first, "CD 1"), volume(second, "CD 2")}));
}

// The user types or picks a folder; one that is no disc is refused with a word why, and the
// question comes again.
TEST_F(FindingTheDisc, WithNoneTheUserIsAskedForTheFolderUntilItIsADisc) {
  first.write("DB/Menu.mob", "x");
  // Makes an answer that types the folder's path into the "location" field and presses Open; the
  // path is captured by value because the answer runs after this call has returned.
  auto answerWith = [](const testing_disc::TempDisc& folder) {
    return [path = QString::fromStdString(folder.root().string())](QWidget* dialog) {
      ASSERT_EQ(dialog->objectName(), "DiscLocationDialog");
      dialog->findChild<QLineEdit*>("location")->setText(path);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    };
  };
  QString refusal;
  // Each answer queues the next before it acts, so the chain follows the dialogs as they come: the
  // location dialog, then the NoDiscBox refusal, then the location dialog again.
  whenADialogIsUp([&](QWidget* dialog) {
    answerWith(plain)(dialog);
    whenADialogIsUp([&](QWidget* box) {
      ASSERT_EQ(box->objectName(), "NoDiscBox");
      refusal = qobject_cast<QMessageBox*>(box)->text();
      // Accepting the refusal brings the location question back, and the queued answer fills it
      // with the real disc.
      qobject_cast<QMessageBox*>(box)->accept();
      whenADialogIsUp(answerWith(first));
    });
  });
  // The only volume has no catalogue, so findDisc goes straight to asking for a folder.
  const auto found = findDiscFrom({volume(plain, "Music")});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->toStdString(), first.root().string());
  // The refusal names both the folder that was tried and the file it lacks.
  EXPECT_TRUE(refusal.contains(QString::fromStdString(plain.root().string()))) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains("Menu.mob")) << refusal.toStdString();

  // Rejecting the location dialog ends the finding with no disc, here with no volumes at all.
  whenADialogIsUp([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  EXPECT_FALSE(findDiscFrom({}));
}

// Qt's own buttons speak Russian as the window does, and the window has an icon even where no
// icon theme holds the installed one.
TEST(Desktop, DialogsInRussianAndAnIcon) {
  // Holds the translators that are installed into the application; they are removed at the end so
  // later tests in the same process are not translated.
  app::Translations translations;
  app::integrateWithDesktop(*qApp, translations);
  const QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QString::fromUtf8("Открыть"));
  EXPECT_FALSE(qApp->windowIcon().isNull());
  // The keys the item menu names, as a Russian window names them.
  EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), QString::fromUtf8("Ввод"));
  EXPECT_EQ(QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText), QString::fromUtf8("Пробел"));
  // F4 has no Russian name and stays as it is.
  EXPECT_EQ(QKeySequence(Qt::Key_F4).toString(QKeySequence::NativeText), QStringLiteral("F4"));
  // Removed before `translations` goes out of scope and destroys the translators.
  QCoreApplication::removeTranslator(&translations.keys);
  QCoreApplication::removeTranslator(&translations.qtbase);
}

TEST_F(FindingTheDisc, TheChooserNamesAVolumeByItsPathOnlyWhenItHasNoOtherName) {
  first.write("DB/Menu.mob", "x");
  second.write("DB/Menu.mob", "x");
  const QString path = QString::fromStdString(second.root().string());
  // The second volume is named by its own path.
  const app::DiscChooser chooser({volume(first, "CD 1"), {path, path}});
  auto* list = chooser.findChild<QListWidget*>("discs");
  // A named volume shows its path in brackets; the one named by its path shows that path once, not
  // twice.
  EXPECT_EQ(list->item(0)->text(), "CD 1 (" + QString::fromStdString(first.root().string()) + ")");
  EXPECT_EQ(list->item(1)->text(), path);
}

}  // namespace

#pragma once
// TForm1: the program's one main window. Borderless, fixed at 800 x 600, moved by its header
// band; its controls are built from the layout table in window_layout.cpp, and its handlers keep
// the names of the design.
#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalog/catalogue.h"
#include "catalog/catalogue_search.h"
#include "disc/disc.h"
#include "item_list/row_model.h"
#include "item_list/type_ahead.h"
#include "main_window/item_host.h"
#include "main_window/listed_item.h"
#include "main_window/window_commands.h"
#include "main_window/window_controls.h"
#include "melody/melody_player.h"
#include "picture/picture_loader.h"

namespace controls {
class SearchLine;
}

namespace main_window {

class FoundItems;
class ItemMenu;
class JavaFacts;
class TForm2;
class WindowCopy;
class WindowGame;
class WindowMelody;
class WindowReader;
class WindowSearch;

// The features reach the window through ItemHost alone; the search, a mode of the list itself,
// is the one part that works on the list's own state.
class TForm1 : public QWidget, private ItemHost {
  Q_OBJECT
 public:
  // The window works on `disc`, opened by the program's start and shared with the desktop's shell.
  explicit TForm1(std::shared_ptr<const disc::Disc> disc, QWidget* parent = nullptr);
  ~TForm1() override;

  const WindowControls& controls() const { return c_; }
  const catalog::Catalogue& catalogue() const { return catalogue_; }
  const item_list::RowModel& grid() const { return grid_; }
  const disc::Disc& disc() const { return *disc_; }

  // The state the handlers share.
  int CurrentSection = 1;
  int CurrentCategory = 1;
  int SelectedLine = 1;              // 1..25, the list line chosen last
  std::string LastThumbnailPath;     // the thumbnail path last asked for (disc path, windows-1251)
  std::string ScreenshotFile;        // the full-size screenshot of the chosen item (disc path)
  QPointer<TForm2> Form2;            // the screenshot viewer opened last

  // First activation: loads the catalogue and puts the window into its first state, once.
  void FormActivate();

  // The list.
  void ReloadList();
  void RefreshLines();
  void ChooseLine(int line);
  void MarkChosenLine();
  void ResetLineMarks();
  void SetLineCursors();
  void LabelClick(int line);     // Label1Click..Label25Click
  void LabelDblClick(int line);  // Label1DblClick..Label25DblClick
  void bsSkinStringGrid1Click();
  void bsSkinStringGrid1TopLeftChanged();
  void bsSkinStringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // The chosen item.
  void ShowItemDetails();
  void OpenItem();
  // True while the chosen item's thumbnail is on its way from the disc.
  bool thumbnailAwaited() const;
  // How long a step waits for a picture from a disc that answers quickly: within the frame the
  // step is drawn in. A click on the thumbnail waits at least kClickWait before it shows the busy
  // cursor. Tests on a loaded machine wait longer.
  static constexpr std::chrono::milliseconds kSameFrame{12};
  static constexpr std::chrono::milliseconds kClickWait{50};
  void setQuickDiscWait(std::chrono::milliseconds wait);

  // The search, over every category (Ctrl+F): a line where the tab strip is, the list over the
  // finds. Escape puts back what was shown before; Enter or a double click on a find goes to it as
  // a person would, its section, tab and line.
  void openSearch();
  void closeSearch();
  void goToFind();
  bool searching() const;

  // The item on a row of the list: of the current category, or while searching the find there
  // ({0, 0} past the last).
  ListedItem itemOfRow(int row) const;
  ListedItem chosenItem() const override { return itemOfRow(grid_.TopRow() + SelectedLine - 1); }

  // The chosen item's melody (Space, window_melody.h); tests make their player, with an audio
  // output of their own.
  void setMelodyPlayerMaker(melody::PlayerMaker make) { makeMelodyPlayer_ = std::move(make); }
  void playOrStopMelody();
  void stopMelody();
  // From Space until the melody is over, stopped or refused.
  bool melodyAsked() const;

  // The item menu (a right click on a line, the Menu key, Shift+F10), at `globalPosition`
  // (item_menu.h); the copy of the chosen folder (window_copy.h).
  void openItemMenu(QPoint globalPosition);
  void openItemMenuAtChoice();
  void copyChosenFolder();
  void copyChosenTitle();
  // The chosen item's own text in the reader (F4; window_reader.h).
  void readChosenText();
  // The chosen Java game in the person's emulator (F5; window_game.h).
  void playChosenGame();

  // As the window's design has it: one viewer made right after the main window, never shown.
  void makeUnshownViewer();

  // The full-size screenshot.
  void ImageShotMouseMove();
  void ImageShotClick();

  // The section menu.
  void MenuMouseDown(int section);  // Menu1MouseDown..Menu7MouseDown
  void MenuMouseMove(int section);  // Menu1MouseMove..Menu7MouseMove
  void Image2MouseMove();           // the menu's background and its row pictures

  // The tabs.
  void ppunkt1Click();
  void ppunkt2Click();
  void ppunkt3Click();
  void ppunkt4Click();
  void DetailsLayout();
  void WideListLayout();

  void Image4Click();
  // Closing the main window ends the program: it is the last window shown.
  void Image5Click();
  void ImageLinkClick();
  void PlaceTabs();

  void Timer1Timer();
  void Timer2Timer();
  void ppunkt2MouseMove();

 signals:
  // After every ShowItemDetails, for whoever wants to follow the choices.
  void itemDetailsShown();
  // After the list was filled with the finds of a search.
  void findsShown();
  // The item menu knows whether the chosen item's folder is there and holds a melody.
  void itemMenuReady();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class WindowSearch;  // a mode of the list: it works on the list's state

  // What the features get of the window (item_host.h).
  ItemHost& host() { return *this; }
  std::shared_ptr<const disc::Disc> sharedDisc() const override { return disc_; }
  std::string chosenFolderPath() const override;
  QString itemTitle(ListedItem item) const override;
  void noteItem(ListedItem item, const QString& text, const QString& spoken, const QString& hint) override;
  void dropItemNote(ListedItem item, const QString& spoken) override;
  void placeItemNote() override;
  QWidget& window() override { return *this; }
  void giveListTheFocus() override;

  // Marks a choice under way; failures found meanwhile wait until the outermost one is complete.
  class ChoiceInProgress {
   public:
    explicit ChoiceInProgress(TForm1& form);
    ~ChoiceInProgress();
    ChoiceInProgress(const ChoiceInProgress&) = delete;
    ChoiceInProgress& operator=(const ChoiceInProgress&) = delete;

   private:
    TForm1& form_;
  };
  // The end of a choice: the screen reader hears of the chosen line, then the failures are shown.
  void completeChoice();
  // Runs a move of the list (a key, the wheel, the scroll bar, typing) as one choice, however many
  // times the row model's events choose a line on the way.
  template <typename Move>
  void asOneChoice(Move&& move) {
    {
      const ChoiceInProgress choice(*this);
      move();
    }
    completeChoice();
  }
  void announceChoice();
  void announceSectionAndTab();
  void bsSkinStringGrid1TypeAhead(const QString& text);
  bool lineHasRow(int line) const;
  int lineOfRow() const;

  void runFirstActivation();
  void connectHandlers();
  void connectList();
  void connectSectionsAndTabs();
  void connectKeys();
  void describeForScreenReaders();
  void chooseSectionByKey(int section);
  void stepTab(int step);  // +1 the next captioned tab, -1 the previous one
  void openScreenshotByKey();
  void runTab(int tab);
  void finishTab(int tab);
  void forgetThumbnail();
  void clearThumbnail();
  void applyLayout(bool wide);
  void runCommand(WindowCommands::Command command);
  WindowGame& game();
  void buildScreenshotFile();
  bool onHeaderBand(QPoint windowPosition) const;
  void setTabColour(int tColour);
  void followGridScroll();
  void setDescription(const QString& caption, const QString& hint);
  void startThumbnailLoading();
  picture::PictureLoader::Request thumbnailRequest(const std::string& path) const;
  void loadThumbnail(const std::string& path);
  void showThumbnail(picture::PictureLoader::Result result);
  void thumbnailReady();
  void blankStaleThumbnail();
  void stopAwaitingThumbnail();
  void readAheadAroundChoice();
  void screenshotReady();
  void openScreenshot(picture::PictureLoader::Result picture);
  std::string_view chosenFolder() const;
  const FoundItems* searchFinds() const;  // while searching, once found
  void showHomeTabLook(int category);
  QString whereItLives(int category) const;
  bool typeAheadUnderWay() const;
  // The item's note on the thumbnail pane: what became of the chosen item's melody, text or copy.
  void showItemNote(const QString& text, const QString& spoken, const QString& hint);
  void hideItemNote();
  void stopMelodyOnOtherChoice();
  void showJavaFacts();

  WindowControls c_;
  std::shared_ptr<const disc::Disc> disc_;
  catalog::Catalogue catalogue_;
  item_list::RowModel grid_;
  int lastTab_ = 1;  // the tab run last (by click, section or key), where Ctrl+Tab steps on from
  item_list::TypeAhead typeAhead_;
  QElapsedTimer sinceLastTyped_;
  int choicesInProgress_ = 0;
  bool chosenSinceAnnounced_ = false;  // a line was chosen since the screen reader last heard
  QStringList deferredFailures_;  // thumbnails that could not be shown, waiting for the choice
  std::unique_ptr<picture::PictureLoader> thumbnails_;
  std::optional<picture::PictureLoader::Request> awaitedThumbnail_;  // the chosen item's, on its way
  QTimer staleThumbnail_;  // the pane stands empty when it runs out before the picture comes
  QTimer restOnLine_;      // the lines around the chosen one are read ahead when it runs out
  bool discAnswersQuickly_ = true;  // the last picture came within a frame: a step waits for the next
  std::chrono::milliseconds quickDiscWait_ = kSameFrame;
  std::unique_ptr<picture::PictureLoader> screenshots_;  // made at the first click
  std::optional<picture::PictureLoader::Request> awaitedScreenshot_;  // clicked, on its way
  bool activated_ = false;
  bool catalogueLoaded_ = false;
  // The window's first frame is drawn: what only adds to the chosen item (its suite's facts) waits
  // for it, so that the start carries neither its reading nor its libraries.
  bool firstFrameDrawn_ = false;
  std::unique_ptr<WindowSearch> search_;  // made at the first Ctrl+F
  bool wideLayout_ = false;  // the list spans the content area; the details pane is not laid out
  // Set while the window follows the mouse itself, where the platform offers no system move.
  bool dragging_ = false;
  QPoint dragOffset_;
  melody::PlayerMaker makeMelodyPlayer_;
  std::optional<ListedItem> notedItem_;  // whose note shows (a melody that could not play, a copy made)
  controls::TextLabel* itemNote_ = nullptr;  // the item's note, made when first shown
  std::unique_ptr<TForm2> unshownViewer_;
  std::unique_ptr<WindowCommands> commands_;  // made with the window's keys
  // The features, made when first used; they go before what they use.
  std::unique_ptr<WindowMelody> melody_;
  std::unique_ptr<ItemMenu> itemMenu_;
  std::unique_ptr<WindowCopy> copies_;
  std::unique_ptr<JavaFacts> javaFacts_;  // made at the first Java item chosen
  std::unique_ptr<WindowReader> reader_;  // made at the first F4
  std::unique_ptr<WindowGame> game_;      // made at the first F5, or the first menu of a Java item
};

}  // namespace main_window

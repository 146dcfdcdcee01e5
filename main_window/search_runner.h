#pragma once
// Runs the window's searches off the window thread, one at a time: a newer text stops the one
// under way, and only the newest one's finds come back, queued to the window thread. The search's
// index over the catalogue is made on the worker too, as it starts.
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "catalog/catalogue_search.h"

namespace main_window {

class SearchRunner : public QObject {
  Q_OBJECT
 public:
  // The catalogue must outlive the runner.
  explicit SearchRunner(const catalog::Catalogue& catalogue, QObject* parent = nullptr);
  ~SearchRunner() override;

  // Never waits: the text is handed over and the call returns. Its finds come with `found`.
  void search(const QString& text);
  // The search under way, and any waiting, end with no finds.
  void cancel();
  // The number the finds of the text handed over last will carry.
  quint64 latest() const { return generation_; }

  // The index the finds' places are of: null until the worker made it (at once on its start).
  std::shared_ptr<const catalog::CatalogueSearch> index() const;

 signals:
  void found(quint64 generation, std::shared_ptr<const catalog::SearchFinds> finds);

 private:
  struct Asked {
    quint64 generation;
    std::string text;  // UTF-8
  };
  void run(std::stop_token stop);

  const catalog::Catalogue& catalogue_;
  quint64 generation_ = 0;  // window thread only
  mutable std::mutex lock_;
  std::condition_variable_any wake_;
  std::optional<Asked> asked_;      // under lock_
  std::stop_source currentSearch_;  // under lock_: stops the search under way
  std::shared_ptr<const catalog::CatalogueSearch> index_;  // made by the worker, then read-only
  std::jthread worker_;             // last: it goes first
};

}  // namespace main_window

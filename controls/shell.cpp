#include "controls/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace controls {
namespace {

std::unique_ptr<Shell>& currentShell() {
  static std::unique_ptr<Shell> instance;
  return instance;
}

}  // namespace

DesktopShell::DesktopShell(std::shared_ptr<const disc::Disc> disc) : disc_(std::move(disc)) {}

void DesktopShell::openDiscPath(std::string_view windowsPath) {
  const disc::DiscPath path = disc_->resolve(windowsPath);
  // A file named as the folder is never handed to the desktop, which would run what it holds.
  if (path.state == disc::DiscPath::State::Outside || (path.exists() && !path.folder)) return;
  onHost(path, [](const std::filesystem::path& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
  });
}

void DesktopShell::folderOnHost(std::string_view windowsPath, Whole whole) {
  const disc::DiscPath path = disc_->resolve(windowsPath);
  if (!path.exists() || !path.folder) return;
  onHost(path, std::move(whole));
}

void DesktopShell::onHost(const disc::DiscPath& path, Whole whole) {
  if (const std::optional<std::filesystem::path> host = disc_->hostPath(path)) return whole(std::filesystem::absolute(*host).lexically_normal());
  // An image has no host path: our copy, or nothing when there is nothing to copy.
  if (path.exists()) copies_.copyOf(disc_, path, std::move(whole));
}

void DesktopShell::openAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) return;
  QDesktopServices::openUrl(url);
}

void setShell(std::unique_ptr<Shell> shell) { currentShell() = std::move(shell); }

Shell& shell() {
  // Until the program hands it the disc's shell, nothing is opened.
  struct NoShell : Shell {
    void openDiscPath(std::string_view) override {}
    void openAddress(const QString&) override {}
  };
  auto& instance = currentShell();
  if (!instance) instance = std::make_unique<NoShell>();
  return *instance;
}

}  // namespace controls

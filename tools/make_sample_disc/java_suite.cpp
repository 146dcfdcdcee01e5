/*
 * Builds each Java item's JAD text and JAR from the item's title and folder and its index among
 * the Java items. The manifest and the JAD draw on the same version and profile rules. The index
 * alone picks five faults: a JAD size off by 1234 at 7, a bad CRC at 17, a manifest version that
 * disagrees with the JAD at 27, no icon at 33, and a JAR cut to two thirds at 37.
 */
#include "java_suite.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "jar_maker.h"

namespace sample {
namespace {

std::string drawIcon(unsigned seed) {
  QImage icon(24, 24, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  // The hue comes from the seed, which the caller makes index * 37, so successive items stand 37
  // degrees of hue apart.
  painter.setBrush(QColor::fromHsv(static_cast<int>(seed % 360), 170, 220));
  painter.setPen(QPen(QColor(40, 40, 60), 1.5));
  painter.drawRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(8, 8, 8, 8));
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  icon.save(&buffer, "PNG");
  return png.toStdString();
}

std::string classStandIn(const std::string& name) {
  // The class file's magic and version, then its name: enough to look like one in a listing.
  std::string bytes("\xCA\xFE\xBA\xBE\x00\x00\x00\x2E", 8);
  for (int k = 0; k < 8; ++k) bytes += "stand-in for the class " + name + " of the sample disc\n";
  return bytes;
}

}  // namespace

Suite makeSuite(const Entry& e, int index) {
  // Cycles 1.0 to 1.3 by index, and the same value goes into the JAD.
  const std::string version = "1." + std::to_string(index % 4);
  const std::string className = e.folder + ".Main";
  const std::string jarName = e.folder + ".jar";
  // At 27 the manifest says 2.0 while the JAD keeps 1.3, since 27 % 4 = 3.
  const std::string manifest = jar_maker::manifest({{"MIDlet-Name", e.title},
                                                    {"MIDlet-Vendor", "Sample Disc"},
                                                    {"MIDlet-Version", index == 27 ? "2.0" : version},
                                                    {"MIDlet-1", e.title + ", /icon.png, " + className},
                                                    {"MicroEdition-Profile", index % 3 ? "MIDP-2.0" : "MIDP-1.0"},
                                                    {"MicroEdition-Configuration", "CLDC-1.0"},
                                                    {"Nokia-MIDlet-Original-Display-Size", index % 2 ? "176,208" : "128,160"}});
  const std::string classBytes = classStandIn(className);
  // The class bytes are stored, not deflated, so withWrongCrc can find their text in the archive.
  std::vector<jar_maker::Entry> entries = {{"META-INF/MANIFEST.MF", manifest}, {e.folder + "/Main.class", classBytes, true}};
  // Item 33 gets no icon.png, although MIDlet-1 still names /icon.png.
  if (index != 33) entries.push_back({"icon.png", drawIcon(static_cast<unsigned>(index) * 37)});
  std::string jar = jar_maker::makeJar(entries);
  if (index == 17) jar = jar_maker::withWrongCrc(jar, "stand-in for the class");  // a disc that rotted
  if (index == 37) jar.resize(jar.size() * 2 / 3);                                  // a copy cut short
  // Only the JAD states this size; the JAR itself is unchanged by it.
  const uint64_t statedSize = index == 7 ? jar.size() + 1234 : jar.size();        // a JAD of another build
  Suite suite;
  suite.jad = "MIDlet-Name: " + e.title + "\nMIDlet-Vendor: Sample Disc\nMIDlet-Version: " + version +
              "\nMicroEdition-Profile: " + (index % 3 ? "MIDP-2.0" : "MIDP-1.0") + "\nMIDlet-Jar-URL: " + jarName +
              "\nMIDlet-Jar-Size: " + std::to_string(statedSize) + "\nMIDlet-1: " + e.title + ", /icon.png, " + className;
  suite.jar = std::move(jar);
  return suite;
}

}  // namespace sample

#include "ui/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace veltora::ui {

void installFonts() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::families().contains(tahoma)) return;
    bool added = false;
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString file = QString::fromLatin1(path);
        if (QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0) added = true;
    }
    if (!added) QFont::insertSubstitution(tahoma, QStringLiteral("DejaVu Sans"));
}

}  // namespace veltora::ui

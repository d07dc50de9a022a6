#include "app_icon.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <array>

QIcon pikoraAppIcon(int largest) {
    // The icons live in a static library, where nothing else would pull the
    // resource's object file into the program; this reference does.
    // Registering twice is harmless.
    Q_INIT_RESOURCE(icons);

    static constexpr std::array sizes{16, 32, 48, 64, 128, 256};
    QIcon icon;
    for (const int size : sizes) {
        if (size > largest)
            break;
        // Read as the PNG it is. A reader left to find the format itself asks
        // every image plugin first, and loading them (libjpeg among them) held
        // up the program's start.
        QImageReader reader(QStringLiteral(":/icons/%1x%1/io.github.pikora.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

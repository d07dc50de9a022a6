#include "app_icon.h"

#include "app_icon_pixels.h"

#include <QImage>
#include <QPixmap>

QIcon pikoraWindowIcon() {
    // Title bars and task switchers draw it at 64 pixels at most, and every
    // window hands the display each image of its icon, so the window icon
    // stops there; the launcher takes the larger ones from the icon theme.
    // The pixels are ready: decoding PNGs at start, and the image plugins a
    // reader looks through first, held up the first window.
    QIcon icon;
    for (const IconPixels& image : kWindowIconPixels) {
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.argb), image.size, image.size,
                                      image.size * 4, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

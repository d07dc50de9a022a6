#include "application.h"

#include "app_icon.h"
#include "fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace toolkit {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("pikora"));
    QApplication::setApplicationDisplayName(QStringLiteral("ぴ　こ　ら"));
    QApplication::setApplicationVersion(QStringLiteral(PIKORA_DISPLAY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.pikora"));

    // The designs fix every colour; a dark desktop theme must not turn the
    // captions white on the pale backgrounds. Fusion draws the designed
    // colours the same on every desktop.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(QApplication::style()->standardPalette());

    // One icon for the whole program; no window sets its own.
    QApplication::setWindowIcon(pikoraAppIcon());

    installFontSubstitutions();
    QApplication::setFont(defaultWindowFont());
}

} // namespace toolkit

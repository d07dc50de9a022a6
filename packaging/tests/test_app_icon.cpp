#include "app_icon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

// The icon's PNGs go to the desktop's icon theme, and the window's sizes are
// built into the program from the same files; a PNG stored at the wrong size
// or saved without its transparent corners, or pixels that drift from their
// PNG, would only show as a wrong or missing icon on screen.
class TestAppIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First, before anything here reads an image the usual way: the window's
    // icon is made without loading an image plugin, each of which would bring
    // its own libraries into every start.
    void theWindowIconLoadsNoImagePlugin() {
        const QIcon icon = pikoraWindowIcon();
        for (const QSize& size : icon.availableSizes())
            QVERIFY(!icon.pixmap(size).isNull());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/imageformats/"),
                 mapped.constData() + qMax(0, mapped.indexOf("/imageformats/") - 80));
    }

    void theWindowHasTheSizesItShows() {
        const QList<QSize> sizes = pikoraWindowIcon().availableSizes();
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    }

    void eachSizeIsItsOwnDrawing_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void eachSizeIsItsOwnDrawing() {
        QFETCH(int, size);
        const QString path = QStringLiteral(PIKORA_ICON_DIR "/%1x%1/apps/" PIKORA_APP_ID ".png").arg(size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());

        // The window's rounded frame leaves the corner see-through, and the
        // middle of the window is solid.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);

        // The window asks its icon for this size and must get this very
        // image, not a neighbour scaled to fit. Pixmaps keep premultiplied
        // pixels, so compare in that form to stay clear of rounding at the
        // soft edges.
        if (size > 64)
            return;
        const QImage fromIcon = pikoraWindowIcon().pixmap(QSize(size, size)).toImage();
        QCOMPARE(fromIcon.size(), QSize(size, size));
        QCOMPARE(fromIcon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestAppIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_app_icon.moc"

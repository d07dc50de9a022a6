// Build-time tool: turns the window icon's PNGs into pixels the program holds
// ready, so that showing its first window decodes no image.
//
//   pikora_icon_pixels OUTPUT.cpp PNG...     one PNG per size, square

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pikora_icon_pixels OUTPUT.cpp PNG...\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    // Opening empties the old output before any PNG is read, so a run that fails later leaves an
    // incomplete file and tells the build by exit code 1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "pikora_icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by pikora_icon_pixels from the icon's PNGs at build time.\n"
           "#include \"app_icon_pixels.h\"\n\nnamespace {\n";
    // Kept in argument order, which becomes the table's order: the header wants four entries,
    // smallest first, so the command line must name four PNGs in that order.
    QList<int> sizes;
    for (int i = 2; i < argc; ++i) {
        // An unreadable PNG gives a null image, which stays null through the conversion, so the
        // check below catches it too.
        const QImage image =
            QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "pikora_icon_pixels: %s is no square image\n", argv[i]);
            return 1;
        }
        const int size = image.width();
        sizes.append(size);
        // The width names the array, as in pixels16; two PNGs of one size would define the same
        // name twice.
        out << "const std::uint32_t pixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                out << ((x % 8) ? " " : "\n    ") << "0x"
                    << QString::number(row[x], 16).rightJustified(8, u'0') << ",";
        }
        out << "\n};\n";
    }
    out << "} // namespace\n\nconst std::array<IconPixels, " << sizes.size() << "> kWindowIconPixels{{";
    for (const int size : sizes)
        out << "{" << size << ", pixels" << size << "}, ";
    out << "}};\n";
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}

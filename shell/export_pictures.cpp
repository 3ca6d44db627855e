// Writes the toolbar's pictures and the about window's picture as Windows
// bitmaps for the Windows window's resources (shell_win32/pictures/), so that
// both windows show the same drawings: quelm-export-pictures FOLDER.
// The toolbar strip is 32-bit with premultiplied alpha, as image lists take
// it; the about picture is 24-bit. Rows are stored bottom first.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "shell/pictures.h"

namespace {

void Put(QByteArray& bytes, quint32 value, int size) {
    for (int at = 0; at < size; ++at) bytes.append(static_cast<char>((value >> (8 * at)) & 0xFF));
}

// A bitmap file of the picture, in 32 bits (premultiplied alpha) or 24 bits.
QByteArray Bitmap(const QImage& picture, bool alpha) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int bytesPerPixel = alpha ? 4 : 3;
    const int rowSize = (pixels.width() * bytesPerPixel + 3) / 4 * 4;
    const quint32 dataSize = static_cast<quint32>(rowSize * pixels.height());
    QByteArray file("BM");
    Put(file, 14 + 40 + dataSize, 4);
    Put(file, 0, 4);
    Put(file, 14 + 40, 4);
    Put(file, 40, 4);
    Put(file, static_cast<quint32>(pixels.width()), 4);
    Put(file, static_cast<quint32>(pixels.height()), 4);
    Put(file, 1, 2);
    Put(file, static_cast<quint32>(bytesPerPixel * 8), 2);
    for (int field = 0; field < 6; ++field) Put(file, 0, 4);  // BI_RGB, sizes and palettes left to the reader
    for (int y = pixels.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < pixels.width(); ++x) Put(row, line[x], bytesPerPixel);
        row.append(rowSize - row.size(), '\0');
        file.append(row);
    }
    return file;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quelm-export-pictures FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const auto pictures = quelm::shell::ToolbarPictures();
    const int size = quelm::shell::kToolbarPictureSize;
    QImage strip(size * static_cast<int>(pictures.size()), size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (std::size_t at = 0; at < pictures.size(); ++at) painter.drawPixmap(static_cast<int>(at) * size, 0, pictures[at]);
    painter.end();
    const bool written = Write(folder + QStringLiteral("/toolbar.bmp"), Bitmap(strip, true)) &&
                         Write(folder + QStringLiteral("/about.bmp"), Bitmap(quelm::shell::AboutPicture(), false));
    return written ? 0 : 1;
}

// A small window-system probe for the real-input test: it runs as its own
// X client beside the program under test.
//
//   x11_peek grab X Y W H FILE   saves that part of the screen (PPM or PNG by FILE's suffix)
//   x11_peek clip                prints the clipboard's text
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "grab") == 0) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
        const QImage shot =
            app.primaryScreen()->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB888);
        if (shot.width() != w || shot.height() != h) return 1;
        return shot.save(QString::fromLocal8Bit(argv[6])) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "clip") == 0) {
        const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return 0;
    }
    std::fprintf(stderr, "usage: x11_peek grab X Y W H FILE | x11_peek clip\n");
    return 2;
}

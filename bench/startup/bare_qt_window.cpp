// The yardstick for start-up time: a bare Qt program that shows one empty
// window and quits as soon as it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

class Window : public QWidget {
protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.show();
    return app.exec();
}

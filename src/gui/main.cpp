#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel banner("DRAV ZEROZ HD Channel Editor v4.08");
    banner.show();
    return app.exec();
}

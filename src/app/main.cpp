// Placeholder until the window lands.
#include <QApplication>
#include <QLabel>
int main(int argc, char** argv) { QApplication app(argc, argv); QLabel l("Vorkelan: the window is not built yet"); l.show(); return app.exec(); }

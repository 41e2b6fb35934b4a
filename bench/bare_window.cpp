// The yardstick for the editor's start: a bare Qt window with one text button.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPushButton button("A button");
    button.setWindowTitle("Bare Qt window");
    button.show();
    return application.exec();
}

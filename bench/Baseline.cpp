// SPDX-License-Identifier: MIT
// The floor for start-up: a bare Qt program with the same five widgets at the same places,
// doing nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication Platform(argc, argv);
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Брывен"));
    Window.resize(135, 100);
    Window.move(257, 202);
    QLabel Label(QStringLiteral("Result"), &Window);
    Label.setGeometry(8, 56, 121, 13);
    QToolButton Button(&Window);
    Button.setText(QStringLiteral("Calculate"));
    Button.setGeometry(8, 34, 121, 17);
    QLineEdit Amount(QStringLiteral("0"), &Window);
    Amount.setGeometry(8, 8, 121, 21);
    QLineEdit Cry(QStringLiteral("2820"), &Window);
    Cry.setGeometry(8, 72, 57, 21);
    QLineEdit Ore(QStringLiteral("275"), &Window);
    Ore.setGeometry(72, 72, 57, 21);
    Window.show();
    return QApplication::exec();
}

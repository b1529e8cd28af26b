// SPDX-License-Identifier: MIT
// The window at the device pixel ratio the environment sets (QT_SCALE_FACTOR): run at 1
// and at 2, the same checks must hold.
#include "Platform.h"
#include "QtWidgetSet.h"
#include "Unit1.h"

#include <QtTest>

class HiDpiTest : public QObject
{
    Q_OBJECT

    qreal Ratio = 1;
    QWidget* Window = nullptr;

private slots:
    void initTestCase()
    {
        Ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        Application->Initialize();
        Application->CreateForm(Form1);
        Window = QtWidget(Form1);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window));
        QCOMPARE(Window->devicePixelRatio(), Ratio);
    }

    void cleanupTestCase() { Application->DestroyComponents(); }

    void everyControlScalesInProportion()
    {
        QCOMPARE(Window->grab().size(),
                 QSize(TForm1::Description.ClientWidth, TForm1::Description.ClientHeight) * Ratio);
        for (QWidget* Control : Window->findChildren<QWidget*>()) {
            const QPixmap Shot = Control->grab();
            QCOMPARE(Shot.size(), Control->geometry().size() * Ratio);
        }
    }

    void textsFitTheirControls()
    {
        const struct
        {
            QWidget* Control;
            String Text;
            int Room; // what frame and margins leave of the width
        } Cases[] = {
            {QtWidget(Form1->SpeedButton1), Form1->SpeedButton1->Text(), 8},
            {QtWidget(Form1->Label1), Form1->Label1->Text(), 0},
            {QtWidget(Form1->Edit1), Form1->Edit1->Text(), 8},
            {QtWidget(Form1->Edit2), Form1->Edit2->Text(), 8},
            {QtWidget(Form1->Edit3), Form1->Edit3->Text(), 8},
        };
        for (const auto& Case : Cases) {
            const int Width =
                Case.Control->fontMetrics().horizontalAdvance(QString::fromStdU16String(Case.Text));
            QVERIFY2(Width <= Case.Control->width() - Case.Room, qPrintable(Case.Control->objectName()));
            QVERIFY(Case.Control->fontMetrics().height() <= Case.Control->height());
        }
    }

    // Text drawn at the device's resolution, not a small picture blown up: some 2 x 2 block
    // of the result line is not of one colour.
    void textIsDrawnAtDeviceResolution()
    {
        if (Ratio < 2)
            QSKIP("only at a ratio of 2 or more");
        const QImage Shot = QtWidget(Form1->Label1)->grab().toImage();
        bool Sharp = false;
        for (int Y = 0; Y + 1 < Shot.height() && !Sharp; Y += 2)
            for (int X = 0; X + 1 < Shot.width() && !Sharp; X += 2) {
                const QRgb P = Shot.pixel(X, Y);
                Sharp =
                    Shot.pixel(X + 1, Y) != P || Shot.pixel(X, Y + 1) != P || Shot.pixel(X + 1, Y + 1) != P;
            }
        QVERIFY(Sharp);
    }
};

int main(int argc, char* argv[])
{
    const TPlatform Platform(argv[0]);
    HiDpiTest Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "HiDpiTest.moc"

// SPDX-License-Identifier: MIT
// Ten thousand clicks in one process, good and bad texts in turn.
#include "Platform.h"
#include "QtButtons.h"
#include "QtStdCtrls.h"
#include "QtWidgetSet.h"
#include "Unit1.h"

#include <QtTest>

#include <unistd.h>

// Clicks one form's button over and over with an amount that is valid on even turns and invalid on
// odd ones, and checks the label, the last message and the number of exceptions after each click.
// The OnException handler carries the form's errors to the loop through two locals. Resident
// memory is read after the warm-up and again after the loop, so what the first clicks allocate
// does not count as growth.
class EnduranceTest : public QObject
{
    Q_OBJECT

    static qint64 residentBytes()
    {
        QFile Statm(QStringLiteral("/proc/self/statm"));
        if (!Statm.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> Fields = Statm.readAll().split(' ');
        // The second field of statm is the resident size in pages: 2500 pages of 4096 bytes give
        // 10240000. If the field is missing, value(1) is empty and the result is 0.
        return Fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }

private slots:
    void tenThousandClicksStayRightAndFlat()
    {
        Application->Initialize();
        Application->CreateForm(Form1);
        QWidget* Window = QtWidget(Form1);
        Window->show();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        auto* Button = QtWidget(Form1->SpeedButton1);

        int Failures = 0;
        QString Message;
        // The handler holds references to locals of this method, so it is cleared before they go.
        Application->OnException = [&](TObject*, const Exception& E) {
            ++Failures;
            Message = ToQString(E.Message());
        };
        Form1->Edit2->SetText(u"2");
        Form1->Edit3->SetText(u"1");

        constexpr int Clicks = 10000;
        constexpr int WarmUp = 1000;
        [[maybe_unused]] qint64 WarmResident = 0;
        QString Line = ToQString(Form1->Label1->Text()); // as it starts
        for (int I = 0; I < Clicks; ++I) {
            if (I == WarmUp)
                WarmResident = residentBytes();
            const bool Good = I % 2 == 0;
            // Turn 2 types "2", turn 3 types "3" with a space after it, which is refused.
            const QString Amount = QString::number(I) + (Good ? QString() : QStringLiteral(" "));
            Form1->Edit1->SetText(FromQString(Amount));
            QTest::mouseClick(Button, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (Good) {
                // Turn 100 gives 100 / 17 = 5, so "5 Cry, 75 S.Ore". A bad turn leaves Line alone,
                // since the label must then keep the earlier result.
                Line = QStringLiteral("%1 Cry, %2 S.Ore").arg(I / 17).arg(15 * (I / 17));
            } else {
                QCOMPARE(Message, QStringLiteral("'%1' is not a valid integer value").arg(Amount));
            }
            QCOMPARE(ToQString(Form1->Label1->Text()), Line);
            // Turns 0, 1, 2 and 3 expect 0, 1, 1 and 2 failures.
            QCOMPARE(Failures, (I + 1) / 2);
        }

#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizers' own bookkeeping grows; their build checks for leaks instead.
        const qint64 Growth = residentBytes() - WarmResident;
        qInfo("resident size after warm-up grew by %lld bytes", Growth);
        QVERIFY2(Growth < 1024 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(Growth)));
#endif
        Application->DestroyComponents();
        Application->OnException = nullptr;
    }
};

int main(int argc, char* argv[])
{
    const TPlatform Platform(argv[0]);
    EnduranceTest Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "EnduranceTest.moc"

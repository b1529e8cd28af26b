// SPDX-License-Identifier: MIT
// Drives the real window on the offscreen platform with mouse and key events.
#include "Unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

// Runs each test, and each row of a table, on a newly made form: init creates and shows Form1,
// cleanup destroys it. A test fills the fields through real input events, clicks the button, and
// then reads the result from Label1 or the error from Failures, where the handler set in init
// records it. Tests of the error box go through clickIntoErrorBox, which removes that handler so
// that the box appears. A slot whose name ends in _data supplies the rows for the slot of the same
// name without the ending.
class Form1Test : public QObject
{
    Q_OBJECT

    struct Failure
    {
        TObject* Sender;
        QString Message;
        // True for an EConvertError, which a field that is no integer causes; false for the plain
        // Exception with which ZelbrinCalc refuses a batch cost.
        bool Converting;
    };
    QList<Failure> Failures;

    // Ctrl+A selects the old text so that the first key replaces it. An empty Text sends no keys,
    // so Delete has to remove the selection instead.
    static void type(TEdit* Edit, const QString& Text)
    {
        QTest::mouseClick(Edit, Qt::LeftButton);
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        if (Text.isEmpty())
            QTest::keyClick(Edit, Qt::Key_Delete);
        else
            QTest::keyClicks(Edit, Text);
        // A failed comparison returns only from this helper: the test is marked as failed, but its
        // caller runs on.
        QCOMPARE(Edit->text(), Text);
    }

    static void fill(const QString& Amount, const QString& Cry, const QString& Ore)
    {
        type(Form1->Edit1, Amount);
        type(Form1->Edit2, Cry);
        type(Form1->Edit3, Ore);
    }

    // Goes through the button's mouse handling, not straight to SpeedButton1Click, so the binding
    // of the click to the method is tested too.
    static void clickCalculate(Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseClick(Form1->SpeedButton1, Button);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // A table row of texts, kept on one line so that it reads as a row.
    static void row(const char* Name, const QStringList& Columns)
    {
        // Each << fills the next column, so Columns must have as many texts as the table has
        // columns, in the same order, and every column must be a QString.
        QTestData& Row = QTest::newRow(Name);
        for (const QString& Column : Columns)
            Row << Column;
    }

    // Glyphs at another offset may differ in antialiasing; a shifted text differs everywhere.
    static double meanDifference(const QImage& A, const QImage& B)
    {
        // Sums the differences of the red, green and blue values over all pixels. B is read at A's
        // coordinates, so the caller checks first that the sizes are equal.
        qint64 Sum = 0;
        for (int Y = 0; Y < A.height(); ++Y)
            for (int X = 0; X < A.width(); ++X) {
                const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
                Sum += qAbs(qRed(P) - qRed(Q)) + qAbs(qGreen(P) - qGreen(Q)) + qAbs(qBlue(P) - qBlue(Q));
            }
        // The mean per colour channel, from 0 for equal images to 255 for black against white.
        return double(Sum) / (3.0 * A.width() * A.height());
    }

    // What the error box showed, copied out because the box is already closed when the test looks
    // at it.
    struct Box
    {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons Buttons;
        Qt::TextFormat Format = Qt::AutoText;
        QRect Frame;
        bool RunsFit = false; // every run without a break fits the label, so nothing is cut
        QAccessible::Role Role = QAccessible::NoRole;
    };

    // Clicks "Calculate" with no OnException set, and closes the error box it shows with
    // its OK button once the box is on the screen.
    Box clickIntoErrorBox()
    {
        // Stays unset after the return, so a test that wants to record failures again has to set
        // its own handler.
        Application->OnException = nullptr;
        Box Seen;
        QTimer Watch;
        // The click below does not return while the modal box is open, so the box is read and
        // closed from this timer, which the box's event loop keeps running.
        connect(&Watch, &QTimer::timeout, this, [&] {
            auto* Shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Not there or not yet visible: the next tick, 10 ms later, looks again.
            if (!Shown || !Shown->isVisible())
                return;
            // Also the sign for the check after the click that a box was found.
            Watch.stop();
            // The values follow the order of Box's fields; RunsFit and Role keep their defaults
            // until they are set below.
            Seen = {Shown->windowTitle(),     Shown->text(),       Shown->icon(),
                    Shown->standardButtons(), Shown->textFormat(), Shown->frameGeometry()};
            // The name Qt itself gives to the label with the message. If it is not found, RunsFit
            // stays false and the test fails.
            const auto* Label = Shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            const QStringList Runs = Seen.Text.split(QRegularExpression(QStringLiteral("\\s")));
            Seen.RunsFit = Label && std::ranges::all_of(Runs, [&](const QString& Run) {
                               return Label->fontMetrics().horizontalAdvance(Run) <= Label->width();
                           });
            Seen.Role = QAccessible::queryAccessibleInterface(Shown)->role();
            // Comes last, since the click closes the box that everything above reads from.
            QTest::mouseClick(Shown->button(QMessageBox::Ok), Qt::LeftButton);
        });
        // Has to start before the click, which blocks until the box is closed.
        Watch.start(10);
        clickCalculate();
        // QTRY_VERIFY leaves its function with a bare return when it fails, which a function
        // returning a Box does not allow; the lambda gives it a void one. After a timeout the test
        // is marked as failed and Seen holds its defaults.
        [&] { QTRY_VERIFY(!Watch.isActive()); }();
        return Seen;
    }

private slots:
    void initTestCase() { Application->Initialize(); }

    // Qt Test calls this before each test and each table row, so no row sees the texts or failures
    // of another.
    void init()
    {
        Failures.clear();
        // Keeps the message and the kind of the exception, not a reference to it, since the
        // exception is gone once the handler has returned.
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            Failures.append({Sender, E.Message(), dynamic_cast<const EConvertError*>(&E) != nullptr});
        };
        Application->CreateForm(Form1);
        Form1->show();
        // Focus and key handling depend on an active window, so no test may start before this.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanup()
    {
        Application->DestroyComponents();
        Application->OnException = nullptr;
    }

    void startsWithTheInitialTexts()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Брывен"));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("0"));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("2820"));
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("275"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));
        QCOMPARE(Form1->SpeedButton1->text(), QStringLiteral("Calculate"));
        // Nothing may filter the input: a bad text has to reach StrToInt, whose message tells the
        // user what is wrong.
        for (TEdit* Edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
            QVERIFY(Edit->placeholderText().isEmpty());
            QVERIFY(Edit->toolTip().isEmpty());
            QVERIFY(!Edit->validator());
        }
        // Holds in each test, so a form created after DestroyComponents becomes the main form
        // again.
        QCOMPARE(Form1, Application->MainForm());
    }

    void laysOutTheControls_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QRect>("Geometry");
        // Left, top, width and height within the form. The plain literal is stored as a QString,
        // which the column's type requires.
        QTest::newRow("Label1") << "Label1" << QRect(8, 56, 121, 13);
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(8, 34, 121, 17);
        QTest::newRow("Edit1") << "Edit1" << QRect(8, 8, 121, 21);
        QTest::newRow("Edit2") << "Edit2" << QRect(8, 72, 57, 21);
        QTest::newRow("Edit3") << "Edit3" << QRect(72, 72, 57, 21);
    }

    void laysOutTheControls()
    {
        QFETCH(QString, Name);
        QFETCH(QRect, Geometry);
        // Looks the control up by its object name, so the name is checked along with the place.
        auto* Control = Form1->findChild<QWidget*>(Name);
        QVERIFY(Control);
        QCOMPARE(Control->geometry(), Geometry);
        QCOMPARE(Control->font(), Form1->font());
    }

    void isAFixedDialogAtItsPlace()
    {
        QCOMPARE(Form1->size(), QSize(135, 100));
        // The position counts from the outer corner of the frame, while the size above is that of
        // the client area.
        QCOMPARE(Form1->frameGeometry().topLeft(), QPoint(257, 202));
        QCOMPARE(Form1->minimumSize(), QSize(135, 100));
        QCOMPARE(Form1->maximumSize(), QSize(135, 100));
        const Qt::WindowFlags Flags = Form1->windowFlags();
        // The mask leaves only the window type: an ordinary window, not a Qt::Dialog, though it
        // looks like a dialog.
        QCOMPARE(Flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(Flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(Flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(Flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes hold the form at 135 x 100, whatever size is asked for.
        Form1->resize(300, 200);
        QCOMPARE(Form1->size(), QSize(135, 100));
        QCOMPARE(Form1->palette().color(QPalette::Window), Form1->palette().color(QPalette::Button));
    }

    void usesTheDialogFontAtElevenPixels()
    {
        QCOMPARE(Form1->font().pixelSize(), 11);
        // QFontInfo tells which font was really found, not which was asked for, so this needs
        // Liberation Sans to be installed.
        QCOMPARE(QFontInfo(Form1->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void calculates_data()
    {
        QTest::addColumn<QString>("Amount");
        QTest::addColumn<QString>("Cry");
        QTest::addColumn<QString>("Ore");
        QTest::addColumn<QString>("Line");
        // Null texts, unlike empty ones, tell the test to type nothing and calculate with what the
        // form starts with.
        row("initial texts", {QString(), QString(), QString(), "0 Cry, 0 S.Ore"});
        // One batch costs 15 x 1 + 2 = 17, so 34 buys exactly 2 batches: 2 Cry and 30 S.Ore.
        row("34", {"34", "2", "1", "2 Cry, 30 S.Ore"});
        row("leading spaces", {"   34", "2", "1", "2 Cry, 30 S.Ore"});
        row("plus sign", {"+34", "2", "1", "2 Cry, 30 S.Ore"});
        // Hexadecimal 22 is 34, so this and the next two rows give the same line as the decimal
        // one.
        row("hex $", {"$22", "2", "1", "2 Cry, 30 S.Ore"});
        row("hex x", {"x22", "2", "1", "2 Cry, 30 S.Ore"});
        row("hex 0x", {"0x22", "2", "1", "2 Cry, 30 S.Ore"});
        // 100 / 17 leaves a remainder of 15, which is dropped: 5 batches.
        row("100", {"100", "2", "1", "5 Cry, 75 S.Ore"});
        // An amount below the cost of one batch, negative ones included, gives 0 batches, not a
        // negative count.
        row("most negative", {"-2147483648", "2", "1", "0 Cry, 0 S.Ore"});
        // A single cost may be negative as long as the batch is above 0: 15 x 2 - 5 = 25, and 50 /
        // 25 = 2.
        row("negative cost", {"50", "-5", "2", "2 Cry, 30 S.Ore"});
        // The batch costs 15 - 14 = 1, so the count is the whole amount, and 15 times that no
        // longer fits in 32 bits.
        row("64-bit ore", {"2147483647", "-14", "1", "2147483647 Cry, 32212254705 S.Ore"});
    }

    void calculates()
    {
        QFETCH(QString, Amount);
        QFETCH(QString, Cry);
        QFETCH(QString, Ore);
        QFETCH(QString, Line);
        if (!Amount.isNull())
            fill(Amount, Cry, Ore);
        clickCalculate();
        QCOMPARE(Form1->Label1->text(), Line);
        QVERIFY(Failures.isEmpty());
    }

    void namesTheFirstBadField_data()
    {
        QTest::addColumn<QString>("Amount");
        QTest::addColumn<QString>("Cry");
        QTest::addColumn<QString>("Ore");
        QTest::addColumn<QString>("Message");
        row("trailing space", {"34 ", "2", "1", "'34 ' is not a valid integer value"});
        row("empty", {"", "2", "1", "'' is not a valid integer value"});
        row("fraction", {"3.5", "2", "1", "'3.5' is not a valid integer value"});
        row("group separator", {"1,000", "2", "1", "'1,000' is not a valid integer value"});
        // One more than the largest 32-bit integer.
        row("above range", {"2147483648", "2", "1", "'2147483648' is not a valid integer value"});
        row("bad cry", {"34", "2 ", "1", "'2 ' is not a valid integer value"});
        row("bad ore", {"34", "2", "1x", "'1x' is not a valid integer value"});
        // With several bad fields, this row and the next two fix the order in which the click
        // reads them: Cry, Ore, then the amount. Reordering the conversions in SpeedButton1Click
        // would change the message.
        row("cry before amount", {"bad1", "bad2", "1", "'bad2' is not a valid integer value"});
        row("ore before amount", {"bad1", "2", "bad3", "'bad3' is not a valid integer value"});
        row("cry before ore", {"bad1", "bad2", "bad3", "'bad2' is not a valid integer value"});
    }

    void namesTheFirstBadField()
    {
        QFETCH(QString, Amount);
        QFETCH(QString, Cry);
        QFETCH(QString, Ore);
        QFETCH(QString, Message);
        // A good calculation first, so that the last check can tell a label left alone from one
        // that was cleared or rewritten.
        fill("100", "2", "1");
        clickCalculate();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("5 Cry, 75 S.Ore"));

        fill(Amount, Cry, Ore);
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, Message);
        QVERIFY(Failures[0].Converting);
        QCOMPARE(Failures[0].Sender, Form1->SpeedButton1);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("5 Cry, 75 S.Ore"));
    }

    void refusesABatchCostOfZeroOrBelow_data()
    {
        QTest::addColumn<QString>("Cry");
        QTest::addColumn<QString>("Ore");
        QTest::addColumn<QString>("Message");
        row("zero", {"0", "0", "The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not 0"});
        // 15 x 1 - 16 = -1: the message gives the cost of the batch, not the text of a field.
        row("negative", {"-16", "1", "The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not -1"});
    }

    void refusesABatchCostOfZeroOrBelow()
    {
        QFETCH(QString, Cry);
        QFETCH(QString, Ore);
        QFETCH(QString, Message);
        fill("100", Cry, Ore);
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, Message);
        // All three fields were converted; the refusal comes from ZelbrinCalc, before the label is
        // set.
        QVERIFY(!Failures[0].Converting);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));
    }

    void worksOnAfterAFailure()
    {
        fill("34 ", "2", "1");
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        type(Form1->Edit1, "34");
        clickCalculate();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("2 Cry, 30 S.Ore"));
        // Still the one failure of the first click, so the second added none.
        QCOMPARE(Failures.size(), 1);
    }

    void showsTheErrorBox()
    {
        // Shown as rich text, the tags would vanish and the number turn bold; the box has to show
        // them as typed.
        type(Form1->Edit1, "<b>34</b>");
        const Box Seen = clickIntoErrorBox();
        // The box ends the message with a full stop that the exception's own text does not have.
        QCOMPARE(Seen.Text, QStringLiteral("'<b>34</b>' is not a valid integer value."));
        QCOMPARE(Seen.Title, QGuiApplication::applicationDisplayName());
        QCOMPARE(Seen.Icon, QMessageBox::Critical);
        QCOMPARE(Seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Seen.Format, Qt::PlainText);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));
        QVERIFY(Form1->isVisible());

        // The form still calculates after the box has been closed.
        type(Form1->Edit1, "0");
        clickCalculate();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("0 Cry, 0 S.Ore"));
    }

    void errorBoxShortensOnlyLongTexts_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Shown");
        // 200 characters, the longest text that is shown whole.
        const QString Whole = QString(199, u'9') + u'x';
        QTest::newRow("200 without spaces") << Whole << Whole;
        // One character too many: the first 100 and the last 100 stay, and the 2 between them
        // gives way to the ellipsis.
        const QString Longer = QString(100, u'1') + u'2' + QString(100, u'3');
        QTest::newRow("201") << Longer << QString(100, u'1') + QStringLiteral(" … ") + QString(100, u'3');
        const QString Huge = u'<' + QString(999998, u'5') + u'>';
        QTest::newRow("1000000") << Huge
                                 << u'<' + QString(99, u'5') + QStringLiteral(" … ") + QString(99, u'5') +
                                        u'>';
        // Lengths count UTF-16 units, of which an emoji takes two: 100 + 2 + 99 + 2 = 203. The
        // last 100 units are therefore 98 times b and the closing emoji.
        const QString Pairs =
            QString(100, u'a') + QStringLiteral("😀") + QString(99, u'b') + QStringLiteral("😀");
        QTest::newRow("no surrogate pair split")
            << Pairs << QString(100, u'a') + QStringLiteral(" … ") + QString(98, u'b') + QStringLiteral("😀");
    }

    void errorBoxShortensOnlyLongTexts()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Shown);
        // Pasted, since typing a million characters as single key events would take far too long.
        QGuiApplication::clipboard()->setText(Typed);
        QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
        QTest::keyClick(Form1->Edit2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form1->Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->Edit2->text(), Typed);

        const Box Seen = clickIntoErrorBox();
        // Line breaks are taken out before comparing, so the box is free to break a long text;
        // RunsFit checks that the pieces fit.
        QCOMPARE(QString(Seen.Text).remove(u'\n'),
                 u'\'' + Shown + QStringLiteral("' is not a valid integer value."));
        QVERIFY(Seen.RunsFit);
        const QRect Screen = Form1->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Seen.Frame), qPrintable(QStringLiteral("box at %1,%2 %3 x %4")
                                                             .arg(Seen.Frame.x())
                                                             .arg(Seen.Frame.y())
                                                             .arg(Seen.Frame.width())
                                                             .arg(Seen.Frame.height())));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));

        // The exception itself still carries the whole text.
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            Failures.append({Sender, E.Message(), true});
        };
        // The same bad text again, now recorded instead of shown: only the box shortens it.
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, u'\'' + Typed + QStringLiteral("' is not a valid integer value"));
    }

    void namesEachControlForScreenReaders()
    {
        // Asks the accessibility interface, as a screen reader does, not the widget's own
        // properties.
        const auto Name = [](QWidget* Control) {
            return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
        };
        QCOMPARE(Name(Form1->Edit1), QStringLiteral("Amount"));
        QCOMPARE(Name(Form1->Edit2), QStringLiteral("Cost of one Cry"));
        QCOMPARE(Name(Form1->Edit3), QStringLiteral("Cost of one S.Ore"));
        QCOMPARE(Name(Form1->SpeedButton1), QStringLiteral("Calculate"));
        QCOMPARE(Name(Form1->Label1), QStringLiteral("Result"));
        clickCalculate();
        // The label's accessible name follows its text, so a new result can be read out.
        QCOMPARE(Name(Form1->Label1), QStringLiteral("0 Cry, 0 S.Ore"));

        type(Form1->Edit1, "x");
        QCOMPARE(clickIntoErrorBox().Role, QAccessible::AlertMessage);
    }

    void buttonFiresOnlyOnALeftClickReleasedOverIt()
    {
        TSpeedButton* Button = Form1->SpeedButton1;
        clickCalculate(Qt::RightButton);
        clickCalculate(Qt::MiddleButton);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));

        // 20 pixels beyond the right edge, at half the button's height.
        const QPoint Outside(Button->width() + 20, Button->height() / 2);
        QTest::mousePress(Button, Qt::LeftButton);
        QVERIFY(Button->isDown());
        QTest::mouseMove(Button, Outside);
        // Dragging off the button lifts it while the mouse button is still held, and the release
        // out there must not calculate.
        QVERIFY(!Button->isDown());
        QTest::mouseRelease(Button, Qt::LeftButton, {}, Outside);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));

        QTest::mousePress(Button, Qt::LeftButton);
        // With no position given, the release lands in the middle of the button, so this one
        // counts as a click.
        QTest::mouseRelease(Button, Qt::LeftButton);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("0 Cry, 0 S.Ore"));
        QVERIFY(!Button->autoRaise());
        QVERIFY(Button->shortcut().isEmpty());
    }

    void buttonTakesNoFocus()
    {
        QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
        QCOMPARE(focused(), Form1->Edit2);
        clickCalculate();
        QCOMPARE(Form1->Label1->text(), QStringLiteral("0 Cry, 0 S.Ore"));
        // The field being edited keeps the focus through the click, so the user can go on typing
        // in it.
        QCOMPARE(focused(), Form1->Edit2);
        QCOMPARE(Form1->SpeedButton1->focusPolicy(), Qt::NoFocus);
    }

    void keysCalculateNothing_data()
    {
        QTest::addColumn<int>("Key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // No key acts as a default button, and Escape does not close the form as it would a dialog.
    void keysCalculateNothing()
    {
        QFETCH(int, Key);
        for (TEdit* Edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
            QTest::mouseClick(Edit, Qt::LeftButton);
            QTest::keyClick(Edit, Qt::Key(Key));
        }
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Result"));
        QVERIFY(Form1->isVisible());
        QVERIFY(Failures.isEmpty());
    }

    void focusStartsInTheAmountWithItsTextSelected()
    {
        QCOMPARE(focused(), Form1->Edit1);
        QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("0"));
        // The selected 0 is replaced, so the result is 5 and not 05 or 50.
        QTest::keyClicks(Form1->Edit1, "5");
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("5"));
    }

    void tabWalksTheFieldsSelectingEach()
    {
        // Each step starts from the field where the one before ended. Tab goes from the amount to
        // Cry to Ore and back round, passing over the button, and Shift+Tab from the amount wraps
        // to Ore.
        const struct
        {
            Qt::Key Key;
            TEdit* Next;
            const char* Selected;
        } Steps[] = {
            {Qt::Key_Tab, Form1->Edit2, "2820"},
            {Qt::Key_Tab, Form1->Edit3, "275"},
            {Qt::Key_Tab, Form1->Edit1, "0"},
            {Qt::Key_Backtab, Form1->Edit3, "275"},
        };
        for (const auto& Step : Steps) {
            QTest::keyClick(focused(), Step.Key);
            QCOMPARE(focused(), Step.Next);
            QCOMPARE(Step.Next->selectedText(), QString::fromLatin1(Step.Selected));
        }
    }

    void mouseClickPlacesTheCaret()
    {
        TEdit* Edit = Form1->Edit2;
        // Near the right edge, past the end of 2820, so the caret goes behind the fourth
        // character. Unlike Tab, a click selects nothing.
        QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(Edit->width() - 4, Edit->height() / 2));
        QCOMPARE(focused(), Edit);
        QVERIFY(!Edit->hasSelectedText());
        QCOMPARE(Edit->cursorPosition(), 4);
        QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(3, Edit->height() / 2));
        QCOMPARE(Edit->cursorPosition(), 0);
        QVERIFY(!Edit->hasSelectedText());
    }

    void fieldsTakeALongPastedTextWhole()
    {
        // Longer than the 32767 characters a QLineEdit takes by default, so the text would be cut
        // if the limit were not raised.
        const QString Long(100000, u'7');
        QGuiApplication::clipboard()->setText(Long);
        QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
        QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->Edit1->text(), Long);
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, QStringLiteral("'%1' is not a valid integer value").arg(Long));
    }

    void longLineStaysCentredAndIsCutAtBothEdges()
    {
        // A batch cost of 1 with the largest amount gives the line below, far wider than the
        // label.
        fill("2147483647", "1", "0");
        clickCalculate();
        const QString Line = QStringLiteral("2147483647 Cry, 32212254705 S.Ore");
        QCOMPARE(Form1->Label1->text(), Line);
        // Neither the label nor the form may grow to fit the text.
        QCOMPARE(Form1->Label1->size(), QSize(121, 13));
        QCOMPARE(Form1->size(), QSize(135, 100));

        // The same line centred in a label wide enough for all of it, seen through the middle.
        QWidget Wide;
        // Same palette, font and alignment as the real label, so that only the width differs.
        Wide.setPalette(Form1->palette());
        Wide.setFont(Form1->font());
        TLabel Full(&Wide);
        Full.setAlignment(Form1->Label1->alignment());
        Full.setText(Line);
        Full.setGeometry(0, 0, 401, 13);
        Wide.resize(401, 13);
        // If the line did fit, nothing would be cut and the comparison would prove nothing.
        QVERIFY(Full.fontMetrics().horizontalAdvance(Line) > 121);
        // (401 - 121) / 2 = 140, so this is exactly the middle; the odd width of 401 keeps the
        // margins whole pixels.
        const QImage Middle = Wide.grab(QRect(140, 0, 121, 13)).toImage();
        const QImage Shown = Form1->grab(Form1->Label1->geometry()).toImage();
        QCOMPARE(Shown.size(), Middle.size());
        // Allows an average of 2 levels out of 255 per channel for the antialiasing.
        QVERIFY2(meanDifference(Shown, Middle) < 2.0, "the label does not show the middle of the line");
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"

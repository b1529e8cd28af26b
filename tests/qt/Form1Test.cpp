// SPDX-License-Identifier: MIT
// Drives the real window on the offscreen platform with mouse and key events.
#include "InputTable.h"
#include "Platform.h"
#include "QtButtons.h"
#include "QtStdCtrls.h"
#include "QtWidgetSet.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

// Tests the form from outside: synthetic mouse, key, touch and focus events go in, and the label,
// the focus, the recorded exceptions or the error box are checked. QTest calls init and cleanup
// around each test and each data row, so a test starts with a new form, an empty Failures list and
// a handler that fills it. Expected texts and places come mostly from the form's own description,
// not from copies here. Two tests put recording controls into the real window to see which core
// calls an event makes.
class Form1Test : public QObject
{
    Q_OBJECT

    struct Failure
    {
        TObject* Sender;
        QString Message;
        bool Converting;
    };
    // Filled by the OnException handler while a click is handled. A test that needs the error box
    // takes that handler away, and then nothing is added here.
    QList<Failure> Failures;

    // The form's facts, as the form compiler made them of Unit1.ui.
    static const TFormDescription& form() { return TForm1::Description; }
    // Name must be one of the form's controls, because the search result is dereferenced without a
    // look at the end of the list.
    static const TControlDescription& described(std::u16string_view Name)
    {
        const auto& Controls = TForm1::Description.Controls;
        return *std::find_if(Controls.begin(), Controls.end(), [&](const auto& C) { return C.Name == Name; });
    }
    static QString q(std::u16string_view Text)
    {
        // The length is passed along, so the view need not end in a null character.
        return QString::fromUtf16(Text.data(), qsizetype(Text.size()));
    }
    static QString initial(std::u16string_view Name) { return q(described(Name).Text); }
    static QRect geometry(std::u16string_view Name)
    {
        const TControlDescription& C = described(Name);
        return QRect(C.Left, C.Top, C.Width, C.Height);
    }
    static QSize clientSize() { return QSize(form().ClientWidth, form().ClientHeight); }

    // This and the accessors below look the widget up on each call. A pointer kept from one test
    // to the next would dangle, as cleanup destroys the form.
    static QWidget* window() { return QtWidget(Form1); }
    static QLineEdit* edit1() { return QtWidget<QLineEdit>(Form1->Edit1); }
    static QLineEdit* edit2() { return QtWidget<QLineEdit>(Form1->Edit2); }
    static QLineEdit* edit3() { return QtWidget<QLineEdit>(Form1->Edit3); }
    static QLabel* label1() { return QtWidget<QLabel>(Form1->Label1); }
    static QToolButton* button() { return QtWidget<QToolButton>(Form1->SpeedButton1); }

    // The recorded calls as the table writes them.
    static QString joined(const std::vector<std::string>& Calls)
    {
        QStringList Out;
        for (const std::string& Call : Calls)
            Out << QString::fromStdString(Call);
        return Out.join(QStringLiteral(", "));
    }

    // The click brings the focus and Ctrl+A selects the old text, so the first key typed replaces
    // it. An empty text has no key to do that, hence Delete. By default a failed QCOMPARE returns
    // from this helper only: the test is marked as failed, but its next line still runs.
    static void type(QLineEdit* Edit, const QString& Text)
    {
        QTest::mouseClick(Edit, Qt::LeftButton);
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        if (Text.isEmpty())
            QTest::keyClick(Edit, Qt::Key_Delete);
        else
            QTest::keyClicks(Edit, Text);
        QCOMPARE(Edit->text(), Text);
    }

    // Leaves the focus in Edit3, the last one typed into. Each text replaces what was there, so a
    // test can call this more than once.
    static void fill(const QString& Amount, const QString& Cry, const QString& Ore)
    {
        type(edit1(), Amount);
        type(edit2(), Cry);
        type(edit3(), Ore);
    }

    static void clickCalculate(Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseClick(button(), Button);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Another window takes the activation, as a popup or a second program's window would;
    // then the form has it back.
    struct TAway
    {
        // The time away is the lifetime of the object: the constructor waits until Other is
        // active, the destructor until the form is active again. Tests therefore put it in a block
        // of its own and go on after the closing brace.
        QWidget Other;
        TAway()
        {
            Other.resize(50, 50);
            Other.show();
            Other.activateWindow();
            // QVERIFY returns when it fails; inside the lambda that ends the lambda and not the
            // constructor.
            [&] { QVERIFY(QTest::qWaitForWindowActive(&Other)); }();
        }
        ~TAway()
        {
            // Other is hidden first, so that it no longer competes for the activation the form
            // asks for.
            Other.hide();
            window()->activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(window())); }();
        }
    };

    // The rows of a case table shared with the Windows tests: a name, then texts, a tab apart.
    static void loadTable(const char* File, std::initializer_list<const char*> Columns)
    {
        for (const char* Column : Columns) // QTest keeps the pointer: string literals only
            QTest::addColumn<QString>(Column);
        QFile Table(QStringLiteral(BRYWEN_CASES_DIR "/") + QLatin1String(File));
        QVERIFY(Table.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QString& Line : QString::fromUtf8(Table.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (Line.startsWith(u'#'))
                continue;
            // Empty cells are kept here, unlike empty lines above, so a row can give an empty text
            // for a field. With four columns a line must split into five cells, the first being
            // the row's name.
            const QStringList Cells = Line.split(u'\t');
            QCOMPARE(Cells.size(), qsizetype(Columns.size()) + 1);
            QTestData& Row = QTest::newRow(Cells[0].toUtf8().constData());
            for (const QString& Cell : Cells.mid(1))
                Row << Cell;
        }
    }

    // Glyphs at another offset may differ in antialiasing; a shifted text differs everywhere.
    static double meanDifference(const QImage& A, const QImage& B)
    {
        // The result is the mean difference per colour channel, from 0 to 255: two pixels with a
        // single channel off by 6 give 6 / (3 * 2) = 1. Both images must have the same size, since
        // the loops run over A and read B at the same places.
        qint64 Sum = 0;
        for (int Y = 0; Y < A.height(); ++Y)
            for (int X = 0; X < A.width(); ++X) {
                const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
                Sum += qAbs(qRed(P) - qRed(Q)) + qAbs(qGreen(P) - qGreen(Q)) + qAbs(qBlue(P) - qBlue(Q));
            }
        return double(Sum) / (3.0 * A.width() * A.height());
    }

    // A copy of what the error box showed, taken while it was open, so that a test can check it
    // after the box is gone.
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
        // Without a handler the exception ends in the error box instead of in Failures. The
        // handler stays unset on return, so a test that wants to record again must set one.
        Application->OnException = nullptr;
        Box Seen;
        QTimer Watch;
        connect(&Watch, &QTimer::timeout, this, [&] {
            // Each tick looks for a visible message box and otherwise leaves the work to the next
            // one, 10 ms later.
            auto* Shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Shown || !Shown->isVisible())
                return;
            // Stopping first keeps a later tick from handling the same box again, and an inactive
            // timer is also the sign the wait below looks for.
            Watch.stop();
            // The values fill the members of Box in the order they are declared. RunsFit and Role
            // go back to their defaults here and are set below, so a new member belongs after
            // Frame or needs a value in this list.
            Seen = {Shown->windowTitle(),     Shown->text(),       Shown->icon(),
                    Shown->standardButtons(), Shown->textFormat(), Shown->frameGeometry()};
            const auto* Label = Shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // A label can wrap at white space but not inside a run, so a run wider than the label
            // would lose its end. If the label is not found, RunsFit stays false.
            const QStringList Runs = Seen.Text.split(QRegularExpression(QStringLiteral("\\s")));
            Seen.RunsFit = Label && std::ranges::all_of(Runs, [&](const QString& Run) {
                               return Label->fontMetrics().horizontalAdvance(Run) <= Label->width();
                           });
            Seen.Role = QAccessible::queryAccessibleInterface(Shown)->role();
            // The click comes last, since all that is read from Shown above needs the box still
            // open.
            QTest::mouseClick(Shown->button(QMessageBox::Ok), Qt::LeftButton);
        });
        // The timer must run before the click: a box with its own event loop holds up
        // clickCalculate until it is closed, and only the timer can close it.
        Watch.start(10);
        clickCalculate();
        // Handles events until the timer has seen a box. If none comes in time the test fails, and
        // the Box returned still has its defaults. The lambda is needed because the macro returns
        // without a value, which this method cannot do.
        [&] { QTRY_VERIFY(!Watch.isActive()); }();
        return Seen;
    }

private slots:
    void init()
    {
        Failures.clear();
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            // The cast looks at the exception's real type, so Converting tells a failed conversion
            // from other errors independently of the message.
            Failures.append(
                {Sender, ToQString(E.Message()), dynamic_cast<const EConvertError*>(&E) != nullptr});
        };
        // Sets up Form1, which the accessors above go through, so none of them can be used
        // earlier.
        Application->CreateForm(Form1);
        window()->show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    void cleanup()
    {
        // The form goes while the handler is still set; the next init then makes both anew.
        Application->DestroyComponents();
        Application->OnException = nullptr;
    }

    void startsWithTheInitialTexts()
    {
        QCOMPARE(window()->windowTitle(), q(form().Caption));
        QCOMPARE(edit1()->text(), initial(u"Edit1"));
        QCOMPARE(edit2()->text(), initial(u"Edit2"));
        QCOMPARE(edit3()->text(), initial(u"Edit3"));
        QCOMPARE(label1()->text(), initial(u"Label1"));
        QCOMPARE(button()->text(), initial(u"SpeedButton1"));
        for (QLineEdit* Edit : {edit1(), edit2(), edit3()}) {
            QVERIFY(Edit->placeholderText().isEmpty());
            QVERIFY(Edit->toolTip().isEmpty());
            // A validator could keep bad texts from being typed, and then the refusals would not
            // be tested.
            QVERIFY(!Edit->validator());
        }
        QCOMPARE(static_cast<TForm*>(Form1), Application->MainForm());
    }

    void laysOutTheControls_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QRect>("Geometry");
        // One row for each control in the description, so a control added to the form is checked
        // with no change here.
        for (const TControlDescription& C : form().Controls)
            QTest::newRow(q(C.Name).toUtf8().constData()) << q(C.Name) << geometry(C.Name);
    }

    void laysOutTheControls()
    {
        QFETCH(QString, Name);
        QFETCH(QRect, Geometry);
        // Found by object name, so this also checks that the widget carries the control's name.
        auto* Control = window()->findChild<QWidget*>(Name);
        QVERIFY(Control);
        QCOMPARE(Control->geometry(), Geometry);
        QCOMPARE(Control->font(), window()->font());
    }

    void isAFixedDialogAtItsPlace()
    {
        QCOMPARE(window()->size(), clientSize());
        // The frame's corner is compared with the described place, but the size without the frame
        // with the client size.
        QCOMPARE(window()->frameGeometry().topLeft(), QPoint(form().Left, form().Top));
        QCOMPARE(window()->minimumSize(), clientSize());
        QCOMPARE(window()->maximumSize(), clientSize());
        const Qt::WindowFlags Flags = window()->windowFlags();
        // The mask leaves only the bits for the kind of window, so a dialog or tool window fails
        // here although it may have the same hints.
        QCOMPARE(Flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(Flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(Flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(Flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!Flags.testFlag(Qt::WindowMaximizeButtonHint));
        // With the minimum and maximum both at the client size, a resize must change nothing.
        window()->resize(300, 200);
        QCOMPARE(window()->size(), clientSize());
        QCOMPARE(window()->palette().color(QPalette::Window), window()->palette().color(QPalette::Button));
    }

    void usesTheDialogFontAtElevenPixels()
    {
        // The description holds the height as a negative number: a FontHeight of -11 means 11
        // pixels.
        QCOMPARE(window()->font().pixelSize(), -form().FontHeight);
        // QFontInfo names the font in use, while font() names the one asked for, so a silent
        // substitute is noticed.
        QCOMPARE(QFontInfo(window()->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void calculates_data() { loadTable("Calculate.tsv", {"Amount", "Cry", "Ore", "Line"}); }

    void calculates()
    {
        QFETCH(QString, Amount);
        QFETCH(QString, Cry);
        QFETCH(QString, Ore);
        QFETCH(QString, Line);
        fill(Amount, Cry, Ore);
        clickCalculate();
        QCOMPARE(label1()->text(), Line);
        QVERIFY(Failures.isEmpty());
    }

    void refusesAndKeepsTheLine_data() { loadTable("Refused.tsv", {"Amount", "Cry", "Ore", "Message"}); }

    void refusesAndKeepsTheLine()
    {
        QFETCH(QString, Amount);
        QFETCH(QString, Cry);
        QFETCH(QString, Ore);
        QFETCH(QString, Message);
        // A good calculation first gives the label a text other than its initial one: 100 / 17 = 5
        // and 5 * 15 = 75. The last check can then tell a kept line from one that was reset.
        fill("100", "2", "1");
        clickCalculate();
        QCOMPARE(label1()->text(), QStringLiteral("5 Cry, 75 S.Ore"));

        fill(Amount, Cry, Ore);
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, Message);
        // The expected kind follows from the message in the table: an invalid integer must come as
        // a conversion error, and a row with another message must not.
        QCOMPARE(Failures[0].Converting, Message.endsWith(u"is not a valid integer value"));
        QCOMPARE(Failures[0].Sender, static_cast<TObject*>(Form1->SpeedButton1));
        QCOMPARE(label1()->text(), QStringLiteral("5 Cry, 75 S.Ore"));
    }

    void worksOnAfterAFailure()
    {
        fill("34 ", "2", "1");
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        // Only the amount is typed again, so the other fields must have kept their texts. 34 / 17
        // gives 2, and the count of failures stays at 1.
        type(edit1(), "34");
        clickCalculate();
        QCOMPARE(label1()->text(), QStringLiteral("2 Cry, 30 S.Ore"));
        QCOMPARE(Failures.size(), 1);
    }

    void showsTheErrorBox()
    {
        // The tags must show as typed. If the box took the text for markup, they would vanish and
        // 34 would be bold.
        type(edit1(), "<b>34</b>");
        const Box Seen = clickIntoErrorBox();
        // The box ends the sentence with a full stop that the exception's message does not have.
        QCOMPARE(Seen.Text, QStringLiteral("'<b>34</b>' is not a valid integer value."));
        QCOMPARE(Seen.Title, QGuiApplication::applicationDisplayName());
        QCOMPARE(Seen.Icon, QMessageBox::Critical);
        QCOMPARE(Seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Seen.Format, Qt::PlainText);
        QCOMPARE(label1()->text(), initial(u"Label1"));
        QVERIFY(window()->isVisible());

        type(edit1(), "0");
        clickCalculate();
        QCOMPARE(label1()->text(), QStringLiteral("0 Cry, 0 S.Ore"));
    }

    void errorBoxShortensOnlyLongTexts_data()
    {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Shown");
        // 199 nines and an x make 200 characters, the longest text shown whole.
        const QString Whole = QString(199, u'9') + u'x';
        QTest::newRow("200 without spaces") << Whole << Whole;
        // 100 + 1 + 100 characters: the 2 in the middle gives way to the ellipsis, and 100
        // characters stay on each side.
        const QString Longer = QString(100, u'1') + u'2' + QString(100, u'3');
        QTest::newRow("201") << Longer << QString(100, u'1') + QStringLiteral(" … ") + QString(100, u'3');
        // The two brackets take part in the count, so 99 fives stay next to each.
        const QString Huge = u'<' + QString(999998, u'5') + u'>';
        QTest::newRow("1000000") << Huge
                                 << u'<' + QString(99, u'5') + QStringLiteral(" … ") + QString(99, u'5') +
                                        u'>';
        // Counted in UTF-16 units this is 100 + 2 + 99 + 2 = 203. The last 100 units are 98
        // letters and the two halves of the last emoji, so one b is dropped along with the first
        // emoji.
        const QString Pairs =
            QString(100, u'a') + QStringLiteral("😀") + QString(99, u'b') + QStringLiteral("😀");
        QTest::newRow("no surrogate pair split")
            << Pairs << QString(100, u'a') + QStringLiteral(" … ") + QString(98, u'b') + QStringLiteral("😀");
    }

    void errorBoxShortensOnlyLongTexts()
    {
        QFETCH(QString, Typed);
        QFETCH(QString, Shown);
        // Pasted, because typing a million keys one by one would take far too long. Edit1 keeps
        // its valid initial text, so the refusal is about Edit2.
        QGuiApplication::clipboard()->setText(Typed);
        QTest::mouseClick(edit2(), Qt::LeftButton);
        QTest::keyClick(edit2(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit2(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit2()->text(), Typed);

        const Box Seen = clickIntoErrorBox();
        // The box may break a long text over several lines; the breaks are taken out so that only
        // the wording is compared.
        QCOMPARE(QString(Seen.Text).remove(u'\n'),
                 u'\'' + Shown + QStringLiteral("' is not a valid integer value."));
        QVERIFY(Seen.RunsFit);
        const QRect Screen = window()->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Seen.Frame), qPrintable(QStringLiteral("box at %1,%2 %3 x %4")
                                                             .arg(Seen.Frame.x())
                                                             .arg(Seen.Frame.y())
                                                             .arg(Seen.Frame.width())
                                                             .arg(Seen.Frame.height())));
        QCOMPARE(label1()->text(), initial(u"Label1"));

        // The exception itself still carries the whole text.
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            Failures.append({Sender, ToQString(E.Message()), true});
        };
        clickCalculate();
        // The first click went to the box and left no entry, so only this second click counts.
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, u'\'' + Typed + QStringLiteral("' is not a valid integer value"));
    }

    void namesEachControlForScreenReaders()
    {
        const auto Name = [](QWidget* Control) {
            return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
        };
        QCOMPARE(Name(edit1()), q(described(u"Edit1").AccessibleName));
        QCOMPARE(Name(edit2()), q(described(u"Edit2").AccessibleName));
        QCOMPARE(Name(edit3()), q(described(u"Edit3").AccessibleName));
        QCOMPARE(Name(button()), initial(u"SpeedButton1"));
        QCOMPARE(Name(label1()), initial(u"Label1"));
        clickCalculate();
        // The name must follow the label's text, or a screen reader would go on reading the old
        // result.
        QCOMPARE(Name(label1()), QStringLiteral("0 Cry, 0 S.Ore"));

        type(edit1(), "x");
        QCOMPARE(clickIntoErrorBox().Role, QAccessible::AlertMessage);
    }

    void buttonFiresOnlyOnALeftClickReleasedOverIt()
    {
        QToolButton* Button = button();
        clickCalculate(Qt::RightButton);
        clickCalculate(Qt::MiddleButton);
        QCOMPARE(label1()->text(), initial(u"Label1"));

        // A point 20 pixels beyond the right edge, at half height.
        const QPoint Outside(Button->width() + 20, Button->height() / 2);
        QTest::mousePress(Button, Qt::LeftButton);
        QVERIFY(Button->isDown());
        // Dragging off the button raises it, and the release out there must not calculate.
        QTest::mouseMove(Button, Outside);
        QVERIFY(!Button->isDown());
        QTest::mouseRelease(Button, Qt::LeftButton, {}, Outside);
        QCOMPARE(label1()->text(), initial(u"Label1"));

        // A press and release over the button must still work after the abandoned one.
        QTest::mousePress(Button, Qt::LeftButton);
        QTest::mouseRelease(Button, Qt::LeftButton);
        QCOMPARE(label1()->text(), QStringLiteral("0 Cry, 0 S.Ore"));
        QVERIFY(!Button->autoRaise());
        QVERIFY(Button->shortcut().isEmpty());
    }

    // A press taken away by the window's deactivation or by its hiding clicks nothing when
    // its release comes.
    void buttonForgetsAPressTheWindowTakesAway_data()
    {
        QTest::addColumn<bool>("Hide");
        QTest::newRow("deactivated") << false;
        QTest::newRow("hidden") << true;
    }

    void buttonForgetsAPressTheWindowTakesAway()
    {
        QFETCH(bool, Hide);
        QToolButton* Button = button();
        QTest::mousePress(Button, Qt::LeftButton);
        QVERIFY(Button->isDown());
        if (Hide) {
            window()->hide();
            window()->show();
            QVERIFY(QTest::qWaitForWindowActive(window()));
        } else {
            // Ends with this block, so the form is active again before the release is sent.
            const TAway Away;
        }
        QVERIFY(!Button->isDown());
        QTest::mouseRelease(Button, Qt::LeftButton);
        QCOMPARE(label1()->text(), initial(u"Label1"));
        // The core keeps a pressed state apart from Qt's isDown, and both must have dropped the
        // press.
        QVERIFY(!Form1->SpeedButton1->Pressed());
    }

    // A double-click is two clicks: Qt sends the second press as a double-click alone.
    void buttonCountsADoubleClickAsAPress()
    {
        int Clicks = 0;
        // Takes the place of the form's own handler, so clicks are counted and nothing is
        // calculated.
        Form1->SpeedButton1->OnClick = [&](TObject*) { ++Clicks; };
        QTest::mouseClick(button(), Qt::LeftButton);
        // mouseClick makes the first click; the double-click event and the release after it must
        // make the second.
        QTest::mouseDClick(button(), Qt::LeftButton);
        QTest::mouseRelease(button(), Qt::LeftButton);
        QCOMPARE(Clicks, 2);
    }

    // A finger on the button: Qt makes a press and a release of the touch no widget takes,
    // which click as a mouse's do.
    void buttonClicksOnATouch()
    {
        // Face covers the real button, at the same bounds, and reports to Button. Being declared
        // later it is destroyed first, and as it goes before the window does, the window never
        // deletes it as a child.
        TRecordingButton Button(*Form1->SpeedButton1);
        int Clicks = 0;
        Button.OnClick = [&](TObject*) { ++Clicks; };
        TQtSpeedButton Face(window(), Button);
        Face.setGeometry(Button.Left, Button.Top, Button.Width, Button.Height);
        Face.show();
        // Static, so the touch device is registered only once in the process.
        static QPointingDevice* const Screen = QTest::createTouchDevice();
        const QPoint In = Face.rect().center();
        // The event is sent when the temporary is destroyed at the end of the statement, so the
        // press and the release arrive as two events.
        QTest::touchEvent(&Face, Screen).press(0, In);
        QTest::touchEvent(&Face, Screen).release(0, In);
        QCOMPARE(joined(Button.Calls), QStringLiteral("down left in, up left in"));
        QCOMPARE(Clicks, 1);
    }

    // The native events of the shared table, sent to a button and a field of the table's own
    // in the real window, and the core's calls each makes.
    void turnsEachNativeEventOfTheTableIntoItsCoreCall()
    {
        TRecordingButton Button(*Form1->SpeedButton1);
        TQtSpeedButton Face(window(), Button);
        Face.setGeometry(Button.Left, Button.Top, Button.Width, Button.Height);
        Face.show();
        TRecordingEdit Edit;
        TQtEdit Field(window(), Edit);
        Field.setGeometry(8, 76, 40, 21);
        Field.show();
        // Tab from Edit3 now reaches Field, and so does Backtab from Edit1, because the tab order
        // is a ring.
        QWidget::setTabOrder(edit3(), &Field); // the next stop after the last field, before the first
        const QPoint In = Face.rect().center(), Out(Face.width() + 20, Face.height() / 2);
        const auto Mouse = [](const std::string& Name) {
            return Name == "right" ? Qt::RightButton : Name == "middle" ? Qt::MiddleButton : Qt::LeftButton;
        };
        const auto Send = [&](const std::string& Event) {
            std::istringstream Words(Event);
            std::string Verb, What, Where;
            Words >> Verb >> What >> Where;
            // Some events have only two words, such as "move in", so the place is looked for in
            // the second word too. "press left in" gives the middle of the button; without an "in"
            // the point lies outside.
            const QPoint At = Where == "in" || What == "in" ? In : Out;
            if (Verb == "press") {
                QTest::mousePress(&Face, Mouse(What), {}, At);
            } else if (Verb == "doubleclick") {
                QTest::mouseDClick(&Face, Mouse(What), {}, At);
            } else if (Verb == "release") {
                QTest::mouseRelease(&Face, Mouse(What), {}, At);
            } else if (Verb == "move") {
                QTest::mouseMove(&Face, At);
            } else if (Verb == "deactivate") {
                const TAway Away;
            } else if (Verb == "hide") {
                Face.hide();
                Face.show();
            } else if (Verb == "assistive") {
                QAccessible::queryAccessibleInterface(&Face)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            } else if (Verb == "focus" && What == "tab") {
                edit3()->setFocus();
                QTest::keyClick(edit3(), Qt::Key_Tab);
            } else if (Verb == "focus" && What == "backtab") {
                // Relies on the focus being in Edit1, where the loop below puts it before each
                // row.
                QTest::keyClick(edit1(), Qt::Key_Backtab);
            } else if (Verb == "focus" && What == "click") {
                QTest::mouseClick(&Field, Qt::LeftButton);
            } else if (Verb == "focus" && What == "activate") {
                // Gives the reason Qt uses when a window is activated, without a second window.
                Field.setFocus(Qt::ActiveWindowFocusReason);
            } else if (Verb == "focus" && What == "program") {
                Field.setFocus(Qt::OtherFocusReason);
            } else {
                // Returns from the lambda only, but the test is already marked as failed, so an
                // unknown word in the table cannot pass unnoticed.
                QFAIL(("no such event here: " + Event).c_str());
            }
        };
        const std::vector<TInputRow> Rows = InputRows("qt");
        // With no rows the loop would check nothing and still pass.
        QVERIFY(!Rows.empty());
        for (const TInputRow& Row : Rows) {
            // Takes the focus out of Field, so that a focus event in the row is a real change.
            edit1()->setFocus();
            const std::vector<std::string> Calls = PlayRow(Row, Button, Edit, Send);
            // The calls must match in number and order, not just in kind.
            QVERIFY2(Calls == Row.Core,
                     qPrintable(QString::fromStdString(Row.Name) + QStringLiteral(": ") + joined(Calls) +
                                QStringLiteral(" for ") + joined(Row.Core)));
            QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(1, 1)); // what a cancel left held
            // All rows share one Button, so a press left over from one would spoil the next.
            QVERIFY(!Button.Pressed());
        }
    }

    void buttonTakesNoFocus()
    {
        // Starts in Edit2 and not in Edit1, where the focus is at the start, so a reset of the
        // focus would show as well.
        QTest::mouseClick(edit2(), Qt::LeftButton);
        QCOMPARE(focused(), edit2());
        clickCalculate();
        QCOMPARE(label1()->text(), QStringLiteral("0 Cry, 0 S.Ore"));
        QCOMPARE(focused(), edit2());
        QCOMPARE(button()->focusPolicy(), Qt::NoFocus);
    }

    void keysCalculateNothing_data()
    {
        QTest::addColumn<int>("Key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void keysCalculateNothing()
    {
        QFETCH(int, Key);
        for (QLineEdit* Edit : {edit1(), edit2(), edit3()}) {
            QTest::mouseClick(Edit, Qt::LeftButton);
            QTest::keyClick(Edit, Qt::Key(Key));
        }
        QCOMPARE(label1()->text(), initial(u"Label1"));
        // Escape closes a dialog by default; this window must stay.
        QVERIFY(window()->isVisible());
        QVERIFY(Failures.isEmpty());
    }

    void focusStartsInTheAmountWithItsTextSelected()
    {
        QCOMPARE(focused(), edit1());
        QCOMPARE(edit1()->selectedText(), QStringLiteral("0"));
        // The typed key replaces the selected 0; without the selection the text would have two
        // digits.
        QTest::keyClicks(edit1(), "5");
        QCOMPARE(edit1()->text(), QStringLiteral("5"));
    }

    void tabWalksTheFieldsSelectingEach()
    {
        // The steps build on each other, starting from Edit1, which has the focus at first. The
        // third Tab wraps round from Edit3 to Edit1, and Backtab then wraps the other way.
        const struct
        {
            Qt::Key Key;
            QLineEdit* Next;
            QString Selected;
        } Steps[] = {
            {Qt::Key_Tab, edit2(), initial(u"Edit2")},
            {Qt::Key_Tab, edit3(), initial(u"Edit3")},
            {Qt::Key_Tab, edit1(), initial(u"Edit1")},
            {Qt::Key_Backtab, edit3(), initial(u"Edit3")},
        };
        for (const auto& Step : Steps) {
            QTest::keyClick(focused(), Step.Key);
            QCOMPARE(focused(), Step.Next);
            QCOMPARE(Step.Next->selectedText(), Step.Selected);
        }
    }

    // Back from another window, the field is as it was left: the caret where it was clicked.
    void returnToTheWindowKeepsTheField()
    {
        QLineEdit* Edit = edit2();
        // Four pixels from the right edge lies past the short text, so the caret lands at its end
        // and the selection goes.
        QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(Edit->width() - 4, Edit->height() / 2));
        QCOMPARE(focused(), Edit);
        QVERIFY(!Edit->hasSelectedText());
        {
            const TAway Away;
        }
        QCOMPARE(focused(), Edit);
        // Arriving by Tab selects the whole text; coming back with the window must not.
        QVERIFY(!Edit->hasSelectedText());
        QCOMPARE(Edit->cursorPosition(), initial(u"Edit2").size());
    }

    void mouseClickPlacesTheCaret()
    {
        QLineEdit* Edit = edit2();
        QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(Edit->width() - 4, Edit->height() / 2));
        QCOMPARE(focused(), Edit);
        QVERIFY(!Edit->hasSelectedText());
        QCOMPARE(Edit->cursorPosition(), initial(u"Edit2").size());
        // Three pixels from the left edge lies before the first character, so the caret goes to 0.
        QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(3, Edit->height() / 2));
        QCOMPARE(Edit->cursorPosition(), 0);
        QVERIFY(!Edit->hasSelectedText());
    }

    void fieldsTakeALongPastedTextWhole()
    {
        // A plain QLineEdit holds 32767 characters by default and would cut this text, so the
        // field's limit must be higher.
        const QString Long(100000, u'7');
        QGuiApplication::clipboard()->setText(Long);
        QTest::mouseClick(edit1(), Qt::LeftButton);
        QTest::keyClick(edit1(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit1()->text(), Long);
        clickCalculate();
        QCOMPARE(Failures.size(), 1);
        QCOMPARE(Failures[0].Message, QStringLiteral("'%1' is not a valid integer value").arg(Long));
    }

    void longLineStaysCentredAndIsCutAtBothEdges()
    {
        // The largest signed 32-bit number: times 15 it is 32212254705, which needs more than 32
        // bits.
        fill("2147483647", "1", "0");
        clickCalculate();
        const QString Line = QStringLiteral("2147483647 Cry, 32212254705 S.Ore");
        QCOMPARE(label1()->text(), Line);
        // Neither the label nor the window may grow to make room for the line.
        QCOMPARE(label1()->size(), geometry(u"Label1").size());
        QCOMPARE(window()->size(), clientSize());

        // The same line centred in a label wide enough for all of it, seen through the middle.
        QWidget Wide;
        // Same colours and font as the form, since the two pictures are compared pixel by pixel.
        Wide.setPalette(window()->palette());
        Wide.setFont(window()->font());
        QLabel Full(&Wide);
        Full.setTextFormat(Qt::PlainText);
        Full.setAlignment(label1()->alignment());
        Full.setText(Line);
        Full.setGeometry(0, 0, 401, 13);
        Wide.resize(401, 13);
        const QSize Label = geometry(u"Label1").size();
        // If the line fitted the label, nothing would be cut and the comparison would prove
        // nothing.
        QVERIFY(Full.fontMetrics().horizontalAdvance(Line) > Label.width());
        const QImage Middle =
            Wide.grab(QRect((401 - Label.width()) / 2, 0, Label.width(), Label.height())).toImage();
        const QImage Shown = window()->grab(label1()->geometry()).toImage();
        // Must come before meanDifference, which needs both pictures to be of one size.
        QCOMPARE(Shown.size(), Middle.size());
        QVERIFY2(meanDifference(Shown, Middle) < 2.0, "the label does not show the middle of the line");
    }
};

int main(int argc, char* argv[])
{
    // Made before the test object and so destroyed after it.
    const TPlatform Platform(argv[0]);
    Form1Test Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "Form1Test.moc"

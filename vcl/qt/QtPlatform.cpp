// SPDX-License-Identifier: MIT
#include "Platform.h"
#include "QtAccessible.h"
#include "QtControls.h"
#include "QtDisplayOpening.h"
#include "QtTermination.h"
#include "QtWidgetSet.h"
#include "QtXpmResource.h"

#include <QApplication>
#include <QPixmap>

#include <string>

struct TPlatform::TState
{
    // Qt keeps references to these for the application's life.
    std::string Name;
    int Argc = 1;
    char* Argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> Qt;
    TQtWidgetSet WidgetSet;
};

TPlatform::TPlatform(const char* ProgramName) : FState(std::make_unique<TState>())
{
    // Only the name: Qt's own options (-qwindowgeometry, -stylesheet FILE ...) would change
    // the window or read files the program never asked for.
    FState->Name = ProgramName ? ProgramName : "brywen";
    FState->Argv[0] = FState->Name.data();
    if (!QCoreApplication::instance())
        FState->Qt = OpenQApplication(FState->Argc, FState->Argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(BRYWEN_APP_ID)); // ties the window to its menu entry
    // Windows' dialog font; Liberation Sans is the nearest in metrics that Debian ships.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    CloseWindowsOnTermination();
    InstallQtAccessibility();
    const QImage Icon = ReadXpmResource(QStringLiteral(":/MAINICON"));
    if (!Icon.isNull())
        QApplication::setWindowIcon(QPixmap::fromImage(Icon));
    Application->Title = FromQString(QGuiApplication::applicationDisplayName());
    Application->SetWidgetSet(&FState->WidgetSet);
}

TPlatform::~TPlatform()
{
    Application->DestroyComponents();
    Application->SetWidgetSet(nullptr);
}

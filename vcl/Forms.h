// SPDX-License-Identifier: MIT
// The application object and the form base class.
#pragma once

#include "SysUtils.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

using TObject = QObject;

class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* Parent = nullptr);

    // Applies what the form description holds beyond Qt's own properties (the frame, its
    // place on the screen, colour, font height) and binds each OnClick to its handler.
    void Loaded();

private:
    void BindClick(QObject* Control, const QByteArray& Handler);
    void Dispatch(TObject* Sender, const QMetaObject* Declarer, int LocalIndex) noexcept;
};

class TApplication
{
public:
    using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

    // Called in place of the error box when set; tests capture failures with it.
    TExceptionEvent OnException;

    void Initialize();

    template <class T> void CreateForm(T*& Reference)
    {
        auto* Form = new T;
        Form->setupUi(Form);
        Form->Loaded();
        Reference = Form;
        Adopt(Form);
    }

    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until the main form closes.
    void Run();

    void HandleException(TObject* Sender, const Exception& E);
    void ShowException(const Exception& E);

    // Frees the forms the application owns; Run does it once the loop has ended.
    void DestroyComponents();

private:
    void Adopt(TForm* Form);

    std::vector<QPointer<TForm>> FForms;
    QPointer<TForm> FMainForm;
};

extern TApplication* const Application;

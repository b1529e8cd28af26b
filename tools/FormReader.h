// SPDX-License-Identifier: MIT
// A Qt Designer form as the form compiler reads it, for the writers that turn it into the C++
// the core loads, the facts table and the page (PageWriter.h).
#pragma once

#include "FormDescription.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Rect
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct Control
{
    QString Class;
    TControlKind Kind = TControlKind::ckEdit;
    QString Name;
    std::optional<Rect> Geometry;
    QString Text;
    QString AccessibleName;
    QString AccessibleDescription;
    QString Alignment = QStringLiteral("taLeftJustify");
    QString OnClick;
};

struct Form
{
    QString ClassName;
    QString Name;
    std::optional<Rect> Geometry;
    QString Caption;
    QString FontName;
    int FontHeight = 0;
    QString BorderStyle = QStringLiteral("bsSizeable");
    QString Color = QStringLiteral("clDefault");
    QList<Control> Controls;
    QStringList TabOrder;
};

// The form in the file at Path, or a std::runtime_error naming the file, the line and what was
// expected there: whatever would not become data is refused, not dropped.
Form ReadForm(const QString& Path);
// The same for a description already read, Path naming it in the messages.
Form ReadForm(const QString& Path, const QByteArray& Bytes);

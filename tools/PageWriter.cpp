// SPDX-License-Identifier: MIT
#include "PageWriter.h"
#include "Forms.h"
#include "Look.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace {

QString Latin1(std::string_view Text)
{
    return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The back-end's fixed colours, not the system's.
QString Background(const Form& F)
{
    return F.Color == u"clBtnFace" ? Latin1(ButtonFaceColour) : QStringLiteral("#ffffff");
}

// Text in an element or an attribute's quotes.
QString Html(QString Text)
{
    return Text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// A CSS string: quotes, backslashes and '<' dropped, so that no font name ends the string or
// the page's style element.
QString CssString(QString Text)
{
    return u'"' + Text.remove(u'"').remove(u'\\').remove(u'<') + u'"';
}

// The form's size, font and colour, and each control's place.
QString Rules(const Form& F)
{
    const Rect& R = *F.Geometry;
    QString Font = F.FontName.isEmpty() ? QString() : CssString(F.FontName) + QStringLiteral(", ");
    QString Out =
        QStringLiteral("#%1 {\n  width: %2px;\n  height: %3px;\n  font-family: %4%5;\n")
            .arg(F.Name, QString::number(R.Width), QString::number(R.Height), Font, Latin1(FallbackFonts));
    if (F.FontHeight != 0)
        Out += QStringLiteral("  font-size: %1px;\n").arg(F.FontHeight < 0 ? -F.FontHeight : F.FontHeight);
    Out += QStringLiteral("  background-color: %1;\n}\n").arg(Background(F));
    for (const Control& C : F.Controls) {
        const Rect& G = *C.Geometry;
        Out += QStringLiteral("\n#%1 {\n  position: absolute;\n  left: %2px;\n  top: %3px;\n  width: %4px;\n"
                              "  height: %5px;\n")
                   .arg(C.Name, QString::number(G.X), QString::number(G.Y), QString::number(G.Width),
                        QString::number(G.Height));
        switch (C.Kind) {
        case TControlKind::ckLabel:
            Out += QStringLiteral("  justify-content: %1;\n")
                       .arg(C.Alignment == u"taCenter"         ? QStringLiteral("center")
                            : C.Alignment == u"taRightJustify" ? QStringLiteral("flex-end")
                                                               : QStringLiteral("flex-start"));
            break;
        case TControlKind::ckEdit:
        case TControlKind::ckSpeedButton:
            break;
        }
        Out += QStringLiteral("}\n");
    }
    return Out;
}

// A CMake quoted argument.
QString CMakeString(QString Text)
{
    return u'"' +
           Text.replace(u'\\', QStringLiteral("\\\\"))
               .replace(u'"', QStringLiteral("\\\""))
               .replace(u'$', QStringLiteral("\\$"))
               .replace(u'\t', QStringLiteral("\\t"))
               .replace(u'\n', QStringLiteral("\\n"))
               .replace(u'\r', QStringLiteral("\\r")) +
           u'"';
}

// The DOM's number for a mouse button, which the page's pointer events carry.
int DomButton(TMouseButton Button)
{
    switch (Button) {
    case TMouseButton::mbLeft:
        return 0;
    case TMouseButton::mbMiddle:
        return 1;
    case TMouseButton::mbRight:
        return 2;
    }
    throw std::logic_error("a mouse button without a number");
}

// What the early script needs of the core's rules, which it applies until the program comes:
// what a field's entry selects (TForm::SelectsOnEntry), as a 1 or a 0 for a first entry and
// then a later one, for each of the page's causes in turn (0 Tab, 1 a press on the field,
// 2 the window, 3 unknown); and the button that presses the button.
QString EarlyRules()
{
    QString Selects;
    for (const TFocusEntry How :
         {TFocusEntry::feKeyboard, TFocusEntry::fePointer, TFocusEntry::feWindow, TFocusEntry::feUnknown})
        for (const bool First : {true, false})
            Selects += TForm::SelectsOnEntry(How, First) ? u'1' : u'0';
    return QStringLiteral(" data-selects=\"%1\" data-press-button=\"%2\"")
        .arg(Selects, QString::number(DomButton(TSpeedButton::PressButton)));
}

} // namespace

// The elements carry the facts the core decides (a label's live region, the tab stops) from
// the start; the back-end sets them again on adoption.
QString Fragment(const Form& F)
{
    // The first stop, for the early script to give the focus to before the core can.
    const QString FirstStop = F.TabOrder.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" data-first-stop=\"%1\"").arg(Html(F.TabOrder.first()));
    QString Out = QStringLiteral("<main id=\"%1\" class=\"brywen-form\" aria-label=\"%2\"%3%4>\n"
                                 "<h1 class=\"brywen-heading\">%5</h1>\n")
                      .arg(Html(F.Name), Html(F.Caption), FirstStop, EarlyRules(), Html(F.Caption));
    // Reading order: top to bottom, then left to right. The back-end adopts the elements in the
    // order they come, so this is the order a screen reader reads them in.
    QList<const Control*> Order;
    for (const Control& C : F.Controls)
        Order << &C;
    std::stable_sort(Order.begin(), Order.end(), [](const Control* A, const Control* B) {
        return A->Geometry->Y != B->Geometry->Y ? A->Geometry->Y < B->Geometry->Y
                                                : A->Geometry->X < B->Geometry->X;
    });
    QString Notes;
    for (const Control* C : Order) {
        QString Aria;
        if (!C->AccessibleName.isEmpty())
            Aria += QStringLiteral(" aria-label=\"%1\"").arg(Html(C->AccessibleName));
        if (!C->AccessibleDescription.isEmpty()) {
            Aria += QStringLiteral(" aria-describedby=\"%1-description\"").arg(Html(C->Name));
            Notes += QStringLiteral("<span hidden id=\"%1-description\">%2</span>\n")
                         .arg(Html(C->Name), Html(C->AccessibleDescription));
        }
        const Rect& G = *C->Geometry;
        switch (C->Kind) {
        // Whatever is typed is the program's to judge: no filter, no digits-only keyboard,
        // nothing remembered or corrected.
        case TControlKind::ckEdit:
            Out +=
                QStringLiteral(
                    "<input id=\"%1\" class=\"brywen-edit\" type=\"text\" value=\"%2\" autocomplete=\"off\" "
                    "spellcheck=\"false\" autocapitalize=\"off\" autocorrect=\"off\" tabindex=\"%3\"%4>\n")
                    .arg(Html(C->Name), Html(C->Text),
                         F.TabOrder.contains(C->Name) ? QStringLiteral("0") : QStringLiteral("-1"), Aria);
            break;
        // A live label is read where it stands, as text; the program tells its new texts
        // through live regions of its own beside it (WebStdCtrls.js).
        case TControlKind::ckLabel:
            Out += QStringLiteral("<div id=\"%1\" class=\"brywen-label\"%2>%3</div>\n")
                       .arg(Html(C->Name), Aria, Html(C->Text));
            break;
        // Its bounds in the form's units, for the early script's hit test (TSpeedButton::Contains).
        case TControlKind::ckSpeedButton:
            Out += QStringLiteral(
                       "<div id=\"%1\" class=\"brywen-button\" role=\"button\" data-bounds=\"%2 %3 %4 %5\"%6>"
                       "<span>%7</span></div>\n")
                       .arg(Html(C->Name), QString::number(G.X), QString::number(G.Y),
                            QString::number(G.Width), QString::number(G.Height), Aria, Html(C->Text));
            break;
        }
    }
    return Out + Notes + QStringLiteral("</main>\n");
}

QString Style(const Form& F, const QString& Sheet, const QString& SheetPath)
{
    const QList<std::pair<QString, QString>> Values = {
        {QStringLiteral("ButtonFaceColour"), Latin1(ButtonFaceColour)},
        {QStringLiteral("BoxLineWidthAt96"), QString::number(BoxLineWidthAt96)},
        {QStringLiteral("BoxFonts"), Latin1(BoxFont) + QStringLiteral(", ") + Latin1(FallbackFonts)},
    };
    static const QRegularExpression Name(QStringLiteral("@([A-Za-z0-9]+)@"));
    QString Out;
    qsizetype At = 0;
    for (const QRegularExpressionMatch& M : Name.globalMatch(Sheet)) {
        const auto Value = std::find_if(Values.begin(), Values.end(),
                                        [&](const auto& V) { return V.first == M.captured(1); });
        if (Value == Values.end())
            throw std::runtime_error(QStringLiteral("%1:%2: %3 is no value of Look.h")
                                         .arg(SheetPath,
                                              QString::number(Sheet.left(M.capturedStart()).count(u'\n') + 1),
                                              M.captured())
                                         .toStdString());
        Out += Sheet.mid(At, M.capturedStart() - At) + Value->second;
        At = M.capturedEnd();
    }
    Out += Sheet.mid(At);
    return Out + QStringLiteral("\n/* The form's geometry, from its description. */\n") + Rules(F);
}

QString PageValues(const Form& F)
{
    return QStringLiteral("# Written by FormCompiler --page: edit the form, not this file.\n"
                          "set(caption %1)\nset(background %2)\n")
        .arg(CMakeString(F.Caption), CMakeString(Background(F)));
}

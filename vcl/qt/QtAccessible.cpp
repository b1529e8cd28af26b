// SPDX-License-Identifier: MIT
#include "QtAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

bool GInstalled = false;
bool GBuiltIn = false;            // while Qt's own interface of a field is made, for ours to wrap
const QWidget* GMoving = nullptr; // the field whose selection is not told, if any

// Qt 6.4's field reports the attribute run at each offset as empty (it starts and ends
// there), and Orca reads a field only up to the end of the last run: one character short.
// Qt's own interface with one run over the whole text, as a field has no attributes.
class TQtEditAccessible : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    explicit TQtEditAccessible(QAccessibleInterface* Inner) : FInner(Inner), FText(*Inner->textInterface()) {}
    ~TQtEditAccessible() override { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FInner)); }

    bool isValid() const override { return FInner->isValid(); }
    QObject* object() const override { return FInner->object(); }
    QWindow* window() const override { return FInner->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override
    {
        return FInner->relations(Match);
    }
    QAccessibleInterface* focusChild() const override { return FInner->focusChild(); }
    QAccessibleInterface* childAt(int X, int Y) const override { return FInner->childAt(X, Y); }
    QAccessibleInterface* parent() const override { return FInner->parent(); }
    QAccessibleInterface* child(int Index) const override { return FInner->child(Index); }
    int childCount() const override { return FInner->childCount(); }
    int indexOfChild(const QAccessibleInterface* Child) const override { return FInner->indexOfChild(Child); }
    QString text(QAccessible::Text T) const override { return FInner->text(T); }
    void setText(QAccessible::Text T, const QString& Text) override { FInner->setText(T, Text); }
    QRect rect() const override { return FInner->rect(); }
    QAccessible::Role role() const override { return FInner->role(); }
    QAccessible::State state() const override { return FInner->state(); }
    QColor foregroundColor() const override { return FInner->foregroundColor(); }
    QColor backgroundColor() const override { return FInner->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return FInner->interface_cast(Type);
    }

    void selection(int Index, int* Start, int* End) const override { FText.selection(Index, Start, End); }
    int selectionCount() const override { return FText.selectionCount(); }
    void addSelection(int Start, int End) override { FText.addSelection(Start, End); }
    void removeSelection(int Index) override { FText.removeSelection(Index); }
    void setSelection(int Index, int Start, int End) override { FText.setSelection(Index, Start, End); }
    int cursorPosition() const override { return FText.cursorPosition(); }
    void setCursorPosition(int Position) override { FText.setCursorPosition(Position); }
    QString text(int Start, int End) const override { return FText.text(Start, End); }
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                             int* End) const override
    {
        return FText.textBeforeOffset(Offset, Boundary, Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                            int* End) const override
    {
        return FText.textAfterOffset(Offset, Boundary, Start, End);
    }
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                         int* End) const override
    {
        return FText.textAtOffset(Offset, Boundary, Start, End);
    }
    int characterCount() const override { return FText.characterCount(); }
    QRect characterRect(int Offset) const override { return FText.characterRect(Offset); }
    int offsetAtPoint(const QPoint& Point) const override { return FText.offsetAtPoint(Point); }
    void scrollToSubstring(int Start, int End) override { FText.scrollToSubstring(Start, End); }
    QString attributes(int Offset, int* Start, int* End) const override
    {
        *Start = 0;
        *End = FText.characterCount();
        if (Offset < 0 || Offset >= *End)
            *Start = *End = Offset; // no run outside the text
        return QString();
    }

private:
    QAccessibleInterface* const FInner; // Qt's own, which the cache holds beside this one
    QAccessibleTextInterface& FText;
};

// A live label's notification. Orca 43 speaks a notification wherever the focus is and reads
// none of a label's renames; one inside a status bar, which the live label is made (Factory),
// it speaks by its text alone.
class TQtNotification : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

QAccessibleInterface* Factory(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("TQtEdit") && !GBuiltIn) {
        GBuiltIn = true;
        QAccessibleInterface* Inner = QAccessible::queryAccessibleInterface(Object);
        GBuiltIn = false;
        return Inner && Inner->textInterface() ? new TQtEditAccessible(Inner) : nullptr;
    }
    if (ClassName == QLatin1String("TQtLabel") && Object->findChild<TQtNotification*>())
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::StatusBar);
    if (ClassName == QLatin1String("TQtForm")) // a top-level window is a frame, not a filler
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
    if (ClassName == QLatin1String("TQtNotification"))
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Notification);
    return nullptr;
}

void Update(QAccessibleEvent* Event)
{
    const auto Type = Event->type();
    if (GMoving && Event->object() == GMoving &&
        (Type == QAccessible::TextSelectionChanged || Type == QAccessible::TextCaretMoved))
        return;
    // Qt's own dispatch is what runs with no handler installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(Event);
    QAccessible::installUpdateHandler(Update);
}

} // namespace

void InstallQtAccessibility()
{
    if (GInstalled)
        return;
    GInstalled = true;
    QAccessible::installFactory(Factory);
    QAccessible::installUpdateHandler(Update);
}

TQtFocusMove::TQtFocusMove(const QWidget* Field) : FOuter(GMoving)
{
    GMoving = Field;
}

TQtFocusMove::~TQtFocusMove()
{
    GMoving = FOuter;
}

void MakeQtLabelLive(QWidget& Label)
{
    auto* Notification = new TQtNotification(&Label);
    Notification->setGeometry(0, 0, 0, 0);
    Notification->hide();
}

void AnnounceQtLabel(QWidget& Label, const QString& Text)
{
    auto* Notification = Label.findChild<TQtNotification*>();
    if (!Notification)
        return;
    // Shown again, even with the same text: the showing is what is spoken.
    Notification->hide();
    Notification->setAccessibleName(Text);
    Notification->show();
}

#include "QtAccessible.moc"

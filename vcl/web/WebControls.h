// SPDX-License-Identifier: MIT
// What every peer of the page is: an element the page was built with, known by its number.
#pragma once

#include "Controls.h"
#include "WebImports.h"

inline int Length(std::u16string_view Text)
{
    return static_cast<int>(Text.size());
}

// One element of the page, removed with its owner.
class TElement
{
public:
    explicit TElement(int Id) : Id(Id) {}
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;
    ~TElement()
    {
        if (Id)
            brywen_destroy(Id);
    }

    String Text() const
    {
        String Text(static_cast<std::size_t>(brywen_text_length(Id)), u'\0');
        brywen_copy_text(Id, Text.data());
        return Text;
    }
    void SetText(const String& Text) const { brywen_set_text(Id, Text.data(), Length(Text)); }

    const int Id;
};

// A control's element, whatever the kind of its peer.
class TWebElement
{
public:
    explicit TWebElement(int Id) : FElement(Id) {}
    virtual ~TWebElement() = default;
    int Id() const { return FElement.Id; }

protected:
    TElement FElement;
};

template <class TPeer> class TWebPeer : public TPeer, public TWebElement
{
public:
    explicit TWebPeer(int Id) : TWebElement(Id) {}
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
};

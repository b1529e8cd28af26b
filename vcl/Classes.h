// SPDX-License-Identifier: MIT
// The roots of the class tree: objects, named components and the notify event.
#pragma once

#include "SysUtils.h"

#include <functional>

class TObject
{
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject
{
public:
    String Name;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

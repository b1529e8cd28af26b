// SPDX-License-Identifier: MIT
// The platform's start-up: each back-end defines it. It starts the toolkit, hands it
// nothing of the command line but the program's name, and installs its widget set.
#pragma once

#include <memory>

class TPlatform
{
public:
    explicit TPlatform(const char* ProgramName);
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;
    ~TPlatform();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

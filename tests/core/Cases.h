// SPDX-License-Identifier: MIT
// The shared case tables of tests/cases: a row's name, then its texts, one tab apart.
#pragma once

#include "SysUtils.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct TCase
{
    std::string Name;
    std::vector<String> Cells;
};

inline String FromUtf8(const std::string& Bytes)
{
    String Out;
    for (std::size_t I = 0; I < Bytes.size();) {
        const auto Byte = static_cast<unsigned char>(Bytes[I]);
        const int Length = Byte < 0x80 ? 1 : Byte >= 0xF0 ? 4 : Byte >= 0xE0 ? 3 : 2;
        char32_t C = Length == 1 ? Byte : Byte & (0x3F >> (Length - 1));
        for (int K = 1; K < Length && I + K < Bytes.size(); ++K)
            C = (C << 6) | (static_cast<unsigned char>(Bytes[I + K]) & 0x3F);
        I += static_cast<std::size_t>(Length);
        if (C >= 0x10000) {
            Out += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
            Out += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
        } else {
            Out += static_cast<char16_t>(C);
        }
    }
    return Out;
}

// A table of rows, a tab between columns, after a first row of column names where there is one.
inline std::vector<TCase> ReadTable(const std::string& File, std::size_t Columns, bool Header = true)
{
    std::ifstream In(File, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + File);
    if (std::string Names; Header)
        std::getline(In, Names);
    std::vector<TCase> Cases;
    for (std::string Line; std::getline(In, Line);) {
        if (Line.empty() || Line[0] == '#')
            continue;
        TCase Row;
        std::istringstream Cells(Line);
        std::getline(Cells, Row.Name, '\t');
        for (std::string Cell; std::getline(Cells, Cell, '\t');)
            Row.Cells.push_back(FromUtf8(Cell));
        if (Line.back() == '\t')
            Row.Cells.emplace_back(); // getline drops a last, empty column
        if (Row.Cells.size() != Columns)
            throw std::runtime_error(File + ": row " + Row.Name + " has another number of columns");
        Cases.push_back(std::move(Row));
    }
    return Cases;
}

inline std::vector<TCase> ReadCases(const char* File, std::size_t Columns)
{
    return ReadTable(std::string(BRYWEN_CASES_DIR) + '/' + File, Columns, false);
}

#pragma once
// Text helpers of the run-time library: numbers to and from text, one-argument formatting.

#include <QString>
#include <QStringView>

#include <cstdint>

// The integer a text stands for, or Default when it stands for none. The text may begin with
// spaces and one sign, followed by decimal digits whose value fits 32 signed bits, or by up to
// eight hexadecimal digits behind "$", "x", "X", "0x" or "0X", whose 32 bits are read as a
// signed value. Nothing may follow the digits, not even a space.
std::int32_t StrToIntDef(QStringView S, std::int32_t Default);

QString IntToStr(std::int64_t Value);

// The format with Arg in place of its "%s" or "%S"; "%%" stands for one percent sign.
QString Format(QStringView Fmt, const QString &Arg);

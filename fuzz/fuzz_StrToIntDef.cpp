// Text to integer, against a second reading of the same grammar written another way: a
// regular expression for the shape, digit strings compared as text for the range.

#include "platform/SysUtils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

std::int32_t Reference(const std::wstring &text, std::int32_t fallback) {
    static const std::wregex shape(L"^ *([+-]?)(?:(?:\\$|x|X|0x|0X)([0-9A-Fa-f]{1,8})|([0-9]+))$");
    std::wsmatch parts;
    if (!std::regex_match(text, parts, shape))
        return fallback;
    const bool negative = parts[1] == L"-";
    if (parts[2].matched) {
        const auto bits = static_cast<std::uint32_t>(std::stoul(parts[2].str(), nullptr, 16));
        return static_cast<std::int32_t>(negative ? ~bits + 1 : bits);
    }
    std::wstring digits = parts[3].str();
    digits.erase(0, std::min(digits.find_first_not_of(L'0'), digits.size() - 1));
    // Equal lengths compare as numbers when compared as text.
    const std::wstring limit = negative ? L"2147483648" : L"2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return fallback;
    const long long magnitude = std::stoll(digits);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto fallback = input.ConsumeIntegral<std::int32_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::int32_t got = StrToIntDef(text, fallback);
    const std::int32_t want = Reference(text.toStdWString(), fallback);
    if (got != want) {
        std::fprintf(stderr, "StrToIntDef(\"%s\", %d) gave %d, expected %d\n",
                     text.toUtf8().constData(), fallback, got, want);
        std::abort();
    }
    return 0;
}

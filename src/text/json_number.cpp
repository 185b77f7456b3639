#include "text/json_number.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace brimlet {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Out of range means overflow or underflow; which one follows from the decimal exponent of the
// first significant digit, since the float range lies well inside 1e-325 to 1e309.
bool is_below_float_range(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t integer_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const std::size_t integer_end = i;
    std::optional<long long> lead;  // the power of ten of the first non-zero digit
    for (std::size_t j = integer_start; j < integer_end && !lead; ++j) {
        if (text[j] != '0') lead = static_cast<long long>(integer_end - 1 - j);
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction_start = ++i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            if (!lead && text[i] != '0') lead = -static_cast<long long>(i - fraction_start + 1);
        }
    }
    if (!lead) return true;  // zero cannot overflow
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const bool negative = ++i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');  // saturates
        }
        if (negative) exponent = -exponent;
    }
    return *lead + exponent < 0;
}

// Numbers as capture writes them (up to 15 digits, a point, no exponent) are the quotient of two
// integers that a double holds exactly, and one division rounds that correctly (Clinger).
std::optional<double> read_short_decimal(std::string_view text) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                              1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.starts_with('-');
    std::uint64_t mantissa = 0;
    int digits = 0, fraction_digits = 0;
    bool point = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (is_digit(c) && digits < 15) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            fraction_digits += point;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    double value = static_cast<double>(mantissa) / kPowersOfTen[fraction_digits];
    return negative ? -value : value;
}

}  // namespace

std::optional<double> read_json_number(std::string_view text) {
    // from_chars would also take "inf" and "nan", which are no JSON numbers.
    const std::size_t first = text.starts_with('-') ? 1 : 0;
    if (first >= text.size() || !is_digit(text[first])) return std::nullopt;
    if (auto value = read_short_decimal(text)) return value;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end) return std::nullopt;
    if (error == std::errc()) return value;
    if (error == std::errc::result_out_of_range && is_below_float_range(text)) {
        return text.starts_with('-') ? -0.0 : 0.0;
    }
    return std::nullopt;
}

JsonNumberText json_number_text(double value) {
    JsonNumberText out;
    auto put = [&out](std::string_view text) {
        text.copy(out.chars + out.size, text.size());
        out.size += text.size();
    };
    auto put_zeros = [&out](int count) {
        for (; count > 0; --count) out.chars[out.size++] = '0';
    };

    // The scientific form gives the shortest digits as d.ddd and the exponent: "-1.25e+20".
    char sci[32];
    auto [sci_end, error] = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    if (error != std::errc()) return out;
    std::string_view text(sci, static_cast<std::size_t>(sci_end - sci));
    if (text.starts_with('-')) {
        put("-");
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    char digits[20];
    std::size_t k = 0;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits[k++] = c;
    }
    std::string_view exponent_text = text.substr(e + 1);
    if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    // As in JavaScript: the decimal point falls after the first n of the k digits.
    const std::string_view all(digits, k);
    const int n = exponent + 1;
    const int count = static_cast<int>(k);
    if (count <= n && n <= 21) {
        put(all);
        put_zeros(n - count);
        put(".0");
    } else if (0 < n && n <= 21) {
        put(all.substr(0, static_cast<std::size_t>(n)));
        put(".");
        put(all.substr(static_cast<std::size_t>(n)));
    } else if (-6 < n && n <= 0) {
        put("0.");
        put_zeros(-n);
        put(all);
    } else {
        put(all.substr(0, 1));
        if (k > 1) {
            put(".");
            put(all.substr(1));
        }
        put(n - 1 < 0 ? "e-" : "e+");
        char* end = std::to_chars(out.chars + out.size, out.chars + sizeof out.chars, n - 1 < 0 ? 1 - n : n - 1).ptr;
        out.size = static_cast<std::size_t>(end - out.chars);
    }
    return out;
}

}  // namespace brimlet
